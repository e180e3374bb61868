#!/bin/sh
# Installs everything the build and the tests need on Debian 12 or 13, and makes the Debian 13
# root that the tests' second runtime (Wine 10) runs in. Safe to run again: each step checks
# first and does nothing when its work is already done.
set -eu

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then exec sudo -E sh "$0" "$@"; fi
    echo "setup: run as root" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive

PACKAGES="mingw-w64 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix cmake ninja-build make \
 wine wine32 wine64 wine32-preloader wine64-preloader qemu-user-static fonts-wine xvfb xdotool x11-utils imagemagick locales fonts-wqy-microhei \
 googletest clang python3 binutils-mingw-w64-i686 gcc libx11-dev libxfixes-dev debootstrap"

# clang's sanitizer runtime is packaged per LLVM version: the one of this release's clang (14 on
# Debian 12, 19 on 13). It is read from the installed clang, else from the package lists; on a new
# machine clang is not installed yet, and the lists may not have been read.
clang_major() {
    deps=$(dpkg-query -W -f='${Depends}' clang 2>/dev/null) || deps=""
    [ -n "$deps" ] || deps=$(apt-cache depends clang 2>/dev/null) || deps=""
    printf '%s\n' "$deps" | sed -n 's/.*clang-\([0-9][0-9]*\).*/\1/p' | head -n 1
}
major=$(clang_major)
if [ -z "$major" ]; then
    apt-get update -qq
    major=$(clang_major)
fi
[ -n "$major" ] || {
    echo "setup: the package lists name no clang (looked for its dependency clang-N with" \
        "apt-cache depends clang); is a Debian 12 or 13 'main' source in /etc/apt/sources.list.d?" >&2
    exit 1
}
PACKAGES="$PACKAGES libclang-rt-$major-dev"

# wine32 must come from the i386 architecture.
qualified() {
    case "$1" in
        wine32|wine32-preloader) echo "$1:i386" ;;
        *) echo "$1" ;;
    esac
}

missing=""
for p in $PACKAGES; do
    q=$(qualified "$p")
    if ! dpkg-query -W -f='${Status}' "$q" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

# --dry-run resolves the choice and asks apt what it would install, and changes nothing else (the
# i386 architecture and the package lists aside); the set-up check runs it in a minimal root.
dry_run=false
[ "${1:-}" = --dry-run ] && dry_run=true

if [ -n "$missing" ] || $dry_run; then
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
    fi
    apt-get update -qq
    list=""
    unknown=""
    for p in $missing; do
        q=$(qualified "$p")
        list="$list $q"
        # A package that no source offers is named here, not in apt's long refusal.
        [ -n "$(apt-cache madison "$q" 2>/dev/null)" ] || unknown="$unknown $q"
    done
    [ -z "$unknown" ] || { echo "setup: not in the package lists:$unknown" >&2; exit 1; }
    if $dry_run; then
        apt-get install --dry-run -qq --no-install-recommends $list >/dev/null
        echo "setup: every package resolves ($(echo $list | wc -w) to install, clang $major's runtime among them)"
        exit 0
    fi
    apt-get install -y -qq --no-install-recommends $list
fi

# Wine takes its ANSI code page from the locale: 936 for the Chinese one the
# tests run in, 1252 for the English one that checks the texts elsewhere.
for loc in zh_CN en_US; do
    if ! locale -a 2>/dev/null | grep -qi "^$loc\.utf8\$"; then
        sed -i "s/^# *$loc.UTF-8 UTF-8/$loc.UTF-8 UTF-8/" /etc/locale.gen
        grep -q "^$loc.UTF-8 UTF-8" /etc/locale.gen || echo "$loc.UTF-8 UTF-8" >>/etc/locale.gen
        locale-gen >/dev/null
    fi
done

# Some machines (this sandbox among them) run a kernel that cannot execute 32-bit
# x86 code. Wine's 32-bit side then runs under qemu's user-mode emulator instead.
# The emulator is found by its path in each program's own root, so the Debian 13 root runs its
# own (qemu 10): bookworm's qemu 7.2 spends more than ten minutes in Wine 10's first start,
# committing and freeing the same pages. An earlier setup opened it once for every root (F).
qemu_entry=/proc/sys/fs/binfmt_misc/wh-qemu-i386
if [ -e "$qemu_entry" ] && grep -q '^flags:.*F' "$qemu_entry"; then
    echo -1 >"$qemu_entry"
fi
if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
        mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    fi
    if [ ! -e "$qemu_entry" ]; then
        printf '%s' ':wh-qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:' \
            >/proc/sys/fs/binfmt_misc/register
    fi
    /lib/ld-linux.so.2 --version >/dev/null 2>&1 || { echo "setup: cannot run 32-bit x86 code" >&2; exit 1; }
fi

# The second runtime of the end-to-end tests: Wine 10 in a Debian 13 root, made once per machine.
"$(dirname "$0")/../tests/wine/debian13-root.sh" >/dev/null

echo "setup: ready"
