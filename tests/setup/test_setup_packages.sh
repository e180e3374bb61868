#!/bin/sh
# Checks the set-up's package choice where nothing of the project is installed: scripts/setup.sh
# --dry-run in a throwaway copy of a minimal Debian 12 and a minimal Debian 13 root, up to
# apt-get's dry run of every package it would install, and the Wine 10 root's own list in the
# Debian 13 one. The machines the tests run on have most of the packages already, so a set-up that
# only works where they are would pass everywhere else.
set -u

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)

if [ "$(id -u)" -ne 0 ]; then
    echo "setup_packages: needs root (debootstrap and chroot); skipped"
    exit 77
fi

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# Runs "$@" as a shell script inside ROOT with a clean environment; its output goes to LOG.
in_root() {
    root=$1 log=$2
    shift 2
    "$top/tests/wine/chroot-run.sh" "$root" -- /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive "$@" >"$log" 2>&1
}

check_suite() {
    suite=$1
    base=$("$here/minbase-root.sh" "$suite") || { fail "$suite: no minimal root"; return; }
    work=$(mktemp -d "${TMPDIR:-/var/tmp}/wh-setup-check.XXXXXX")
    cp -a "$base" "$work/root"
    cp /etc/resolv.conf "$work/root/etc/resolv.conf" 2>/dev/null || true
    mkdir -p "$work/root/check/scripts" "$work/root/check/tests/wine"
    cp "$top/scripts/setup.sh" "$work/root/check/scripts/"
    cp "$top/tests/wine/debian13-root.sh" "$work/root/check/tests/wine/"

    if in_root "$work/root" "$work/setup.log" sh /check/scripts/setup.sh --dry-run; then
        if grep -q '^setup: every package' "$work/setup.log"; then
            echo "ok $suite: $(grep '^setup: every package' "$work/setup.log")"
        else
            fail "$suite: setup.sh --dry-run ended without its dry run:"
            tail -n 15 "$work/setup.log"
        fi
    else
        fail "$suite: setup.sh --dry-run stopped (exit $?):"
        tail -n 15 "$work/setup.log"
    fi

    if [ "$suite" = trixie ]; then
        # The Wine 10 root starts from this same minimal root.
        list=$(sh "$top/tests/wine/debian13-root.sh" --packages)
        if in_root "$work/root" "$work/root.log" sh -c \
            'dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
             apt-get update -qq && apt-get install --dry-run -qq --no-install-recommends "$@"' \
            sh $list; then
            echo "ok trixie: the Wine 10 root's $(echo $list | wc -w) packages resolve"
        else
            fail "trixie: the Wine 10 root's packages do not resolve:"
            tail -n 15 "$work/root.log"
        fi
    fi
    rm -rf "$work"
}

check_suite bookworm
check_suite trixie

if [ "$failures" -ne 0 ]; then
    echo "setup_packages: $failures failed"
    exit 1
fi
echo "setup_packages: passed"
