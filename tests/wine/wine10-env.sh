#!/bin/sh
# The tests' private display and Wine prefix as wine-env.sh makes them, with Wine 10 from the
# Debian 13 root (tests/wine/debian13-root.sh, made by scripts/setup.sh):
#   wine10-env.sh start         start Xvfb, make a fresh prefix (WH_WINE_DPI: its DPI, default 96)
#   wine10-env.sh run CMD ...   run CMD inside it (a .exe goes through wine); keeps CMD's exit code
#   wine10-env.sh stop          end the prefix's wineserver and the display
# Each call enters the root in a mount namespace of its own, with this checkout, the state folder
# and every folder in WH_WINE10_BIND (colon-separated; the build folder) at the same paths, so
# absolute paths mean the same inside. Xvfb and wineserver outlive the call that started them:
# their sockets are in the root's /tmp. The state lives in $WH_WINE_STATE (default:
# build/wine10-env beside this checkout); WH_DEBIAN13_ROOT names another root.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
root=${WH_DEBIAN13_ROOT:-/var/cache/windowhider/debian13}
state=${WH_WINE_STATE:-$checkout/build/wine10-env}
mkdir -p "$state"
state=$(cd "$state" && pwd)

if [ ! -f "$root/etc/windowhider-packages" ]; then
    echo "wine10-env: no Debian 13 root at $root (scripts/setup.sh makes it)" >&2
    exit 1
fi

# The folders and wine-env.sh go after the command's arguments, which then move to the end.
count=$#
set -- "$@" "$checkout" "$state"
old_ifs=$IFS
IFS=:
for dir in ${WH_WINE10_BIND:-}; do
    [ -z "$dir" ] || set -- "$@" "$dir"
done
IFS=$old_ifs
set -- "$@" -- "$here/wine-env.sh"
while [ "$count" -gt 0 ]; do
    set -- "$@" "$1"
    shift
    count=$((count - 1))
done

export WH_WINE_STATE="$state"
exec "$here/chroot-run.sh" "$root" "$@"
