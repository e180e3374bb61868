#!/bin/sh
# Makes the Debian 13 root that the Wine 10 tests run in (tests/wine/wine10-env.sh):
#   debian13-root.sh        make it once; complete it when the package list below has changed
# It lives in $WH_DEBIAN13_ROOT (default /var/cache/windowhider/debian13), outside the checkout,
# so that later runs and other checkouts on this machine reuse it. Needs root, debootstrap, and
# the Debian package source that this machine's apt already uses. Prints the root's path.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=${WH_DEBIAN13_ROOT:-/var/cache/windowhider/debian13}
suite=trixie
# The stamp holds the list that was installed, so a root whose list differs is completed.
stamp=etc/windowhider-packages

# Wine 10 and its 32-bit side; the emulator that runs that side on machines whose kernel cannot
# (scripts/setup.sh); what the end-to-end tests run besides the tool (Xvfb, xdotool, xdpyinfo,
# ImageMagick's import, python3); the code pages' locales; a CJK font; Wine's own fonts
# (Marlett); and the libraries of the host-built helper build/win32/xcursor.
PACKAGES="wine wine32:i386 wine64 libwine:i386 wine32-preloader:i386 wine64-preloader \
qemu-user-static fonts-wine xvfb xdotool x11-utils imagemagick python3 locales fonts-wqy-microhei \
libx11-6 libxfixes3"
LOCALES="zh_CN.UTF-8 en_US.UTF-8"

log() { echo "debian13-root: $*" >&2; }

if [ -f "$root/$stamp" ] && [ "$(cat "$root/$stamp")" = "$PACKAGES $LOCALES" ]; then
    echo "$root"
    exit 0
fi
[ "$(id -u)" -eq 0 ] || { log "run as root"; exit 1; }

# The host's own Debian source; it is the only one this machine may reach.
source_uri() {
    apt-get indextargets --format '$(REPO_URI)' 'Origin: Debian' 'Label: Debian' \
        'Created-By: Packages' | sort -u | head -n 1
}
uri=$(source_uri)
if [ -z "$uri" ]; then
    apt-get update -qq
    uri=$(source_uri)
fi
[ -n "$uri" ] || { log "no Debian package source in this machine's apt sources"; exit 1; }

if [ ! -d "$root" ]; then
    # debootstrap works in a folder of its own, renamed only when it has finished: an
    # interrupted one leaves no root that looks made.
    mkdir -p "$(dirname "$root")"
    rm -rf "$root.partial"
    log "debootstrap $suite from $uri into $root"
    debootstrap --variant=minbase "$suite" "$root.partial" "$uri" >"$root.log" 2>&1 ||
        { tail -n 20 "$root.log" >&2; log "debootstrap failed (log: $root.log)"; exit 1; }
    mv "$root.partial" "$root"
fi

cat >"$root/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $uri
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
rm -f "$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# No service starts inside the root while packages install.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
for loc in $LOCALES; do
    grep -qx "$loc ${loc#*.}" "$root/etc/locale.gen" 2>/dev/null ||
        echo "$loc ${loc#*.}" >>"$root/etc/locale.gen"
done

log "installing $PACKAGES"
"$here/chroot-run.sh" "$root" -- /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive sh -eu -c '
        dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
        dpkg --configure -a
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends '"$PACKAGES"'
        locale-gen
        apt-get clean' >>"$root.log" 2>&1 ||
    { tail -n 20 "$root.log" >&2; log "installing failed (log: $root.log)"; exit 1; }

echo "$PACKAGES $LOCALES" >"$root/$stamp"
log "ready"
echo "$root"
