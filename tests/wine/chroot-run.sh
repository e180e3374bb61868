#!/bin/sh
# Runs a command inside a root folder, in a mount namespace of its own:
#   chroot-run.sh ROOT [DIR...] -- CMD ...
# /proc, /dev (with /dev/shm and /dev/pts) and /sys are mounted in the root, and each DIR at the
# same absolute path, so that paths given to CMD, and the working folder, mean the same inside.
# Every mount belongs to the namespace and goes with its last process, however CMD ends; none is
# left on the host.
# Keeps CMD's exit code.
set -eu

if [ "${WH_CHROOT_NS:-}" != "$$" ]; then
    # The new namespace's first process keeps our pid (exec), so it knows it is already inside.
    exec unshare --mount --propagation private \
        sh -c 'export WH_CHROOT_NS=$$; exec "$0" "$@"' "$0" "$@"
fi
unset WH_CHROOT_NS

root=$(cd "$1" && pwd)
shift
# The root a mount of its own, so that a program inside may make its own namespace in turn
# (unshare --propagation needs / to be a mount point): the set-up run inside a minimal root makes
# the Wine 10 root there.
mount --bind "$root" "$root"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    dir=$(cd "$1" && pwd)
    mkdir -p "$root$dir"
    mount --bind "$dir" "$root$dir"
    shift
done
[ "${1:-}" = -- ] || { echo "usage: chroot-run.sh ROOT [DIR...] -- CMD ..." >&2; exit 2; }
shift
# The same working folder inside, where it is one of the folders mounted.
exec chroot "$root" /bin/sh -c 'cd "$0" 2>/dev/null || cd /; exec "$@"' "$PWD" "$@"
