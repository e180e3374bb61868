#!/bin/sh
# Makes a minimal Debian root (debootstrap --variant=minbase) once per machine and prints its path:
#   minbase-root.sh SUITE        bookworm (Debian 12) or trixie (Debian 13)
# Nothing of the project is installed in it, and nothing may be: it is what a new user starts from.
# The set-up check runs in a copy of it, and the Wine 10 root begins as a copy of trixie's. It lives
# in $WH_ROOTS (default /var/cache/windowhider) as SUITE-minbase, outside the checkout, so that later
# runs and other checkouts reuse it. Needs root, debootstrap, and the Debian package source that
# this machine's apt already uses.
set -eu

suite=${1:?usage: minbase-root.sh SUITE}
roots=${WH_ROOTS:-/var/cache/windowhider}
root=$roots/$suite-minbase

log() { echo "minbase-root: $*" >&2; }

made() { [ -f "$root/etc/debian_version" ]; }
if made; then
    echo "$root"
    exit 0
fi
[ "$(id -u)" -eq 0 ] || { log "run as root"; exit 1; }
# One maker at a time: a second one would remove the first one's folder under its feet.
mkdir -p "$roots"
exec 9>"$root.lock"
flock 9
if made; then
    echo "$root"
    exit 0
fi
command -v debootstrap >/dev/null 2>&1 || { log "debootstrap is not installed"; exit 1; }

# The host's own Debian source; it is the only one this machine may reach.
source_uri() {
    apt-get indextargets --format '$(REPO_URI)' 'Origin: Debian' 'Label: Debian' \
        'Created-By: Packages' 2>/dev/null | sort -u | head -n 1
}
uri=$(source_uri)
if [ -z "$uri" ]; then
    apt-get update -qq
    uri=$(source_uri)
fi
[ -n "$uri" ] || { log "no Debian package source in this machine's apt sources"; exit 1; }

# debootstrap works in a folder of its own, renamed only when it has finished: an interrupted one
# leaves no root that looks made.
rm -rf "$root.partial"
log "debootstrap $suite from $uri into $root"
debootstrap --variant=minbase "$suite" "$root.partial" "$uri" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log" >&2; log "debootstrap failed (log: $root.log)"; exit 1; }
cat >"$root.partial/etc/apt/sources.list.d/debian.sources" <<SOURCES
Types: deb
URIs: $uri
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
rm -f "$root.partial/etc/apt/sources.list"
mv "$root.partial" "$root"
echo "$root"
