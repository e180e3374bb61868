#!/bin/sh
# Makes the Debian 13 root that the Wine 10 tests run in (tests/wine/wine10-env.sh):
#   debian13-root.sh            make it once; complete it when the package list below has changed
#   debian13-root.sh --packages print that list (the set-up check resolves it in a minimal root)
# It lives in $WH_DEBIAN13_ROOT (default /var/cache/windowhider/debian13), outside the checkout,
# so that later runs and other checkouts on this machine reuse it. It begins as a copy of the
# minimal Debian 13 root (tests/setup/minbase-root.sh), which stays as it was made. Needs root,
# debootstrap, and the Debian package source that this machine's apt already uses. Prints the
# root's path.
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

if [ "${1:-}" = --packages ]; then
    echo "$PACKAGES"
    exit 0
fi

if [ -f "$root/$stamp" ] && [ "$(cat "$root/$stamp")" = "$PACKAGES $LOCALES" ]; then
    echo "$root"
    exit 0
fi
[ "$(id -u)" -eq 0 ] || { log "run as root"; exit 1; }

if [ ! -d "$root" ]; then
    # Copied in a folder of its own, renamed only when done: an interrupted copy leaves no root
    # that looks made.
    base=$(WH_ROOTS=$(dirname "$root") "$here/../setup/minbase-root.sh" "$suite")
    rm -rf "$root.partial"
    cp -a "$base" "$root.partial"
    mv "$root.partial" "$root"
fi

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
