#!/bin/sh
# Runs the README's two commands as a new user would: in a copy of the minimal Debian 12 root, as
# root, with only git installed, from a clean clone of this checkout's HEAD. Prints the time of
# each. Not part of the test run (it takes the time of a whole set-up and test run):
#   tests/setup/from-scratch.sh [WORK]       WORK: where the copy goes (default /var/tmp/wh-scratch)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
work=${1:-/var/tmp/wh-scratch}

[ "$(id -u)" -eq 0 ] || { echo "from-scratch: run as root" >&2; exit 1; }
base=$("$here/minbase-root.sh" bookworm)
rm -rf "$work"
mkdir -p "$work"
cp -a "$base" "$work/root"
cp /etc/resolv.conf "$work/root/etc/resolv.conf"

in_root() {
    "$top/tests/wine/chroot-run.sh" "$work/root" "$top" -- /usr/bin/env -i \
        PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive "$@"
}
in_root sh -eu -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends git ca-certificates >/dev/null'
in_root git clone -q "$top" /root/WindowHider

for step in run test; do
    start=$(date +%s)
    rc=0
    in_root sh -c "cd /root/WindowHider && ./scripts/$step.sh" >"$work/$step.log" 2>&1 || rc=$?
    echo "from-scratch: scripts/$step.sh exit $rc in $(( $(date +%s) - start )) s (log: $work/$step.log)"
done
