#!/bin/sh
# Makes one of the README's pictures from the real tool under Wine, in a private
# virtual display:  scripts/picture.sh tools/<maker>.py <out>
set -eu
cd "$(dirname "$0")/.."
maker=$1 out=$2
./scripts/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target WindowHider wh_probe wh_target_app xcursor_tool
export WH_WINE_STATE="$PWD/build/picture-env"
env=tests/wine/wine-env.sh
$env start
trap '$env stop >/dev/null' EXIT
b=build/win32
$env run python3 "$maker" $b/WindowHider.exe $b/wh_probe.exe $b/wh_target_app.exe $b/xcursor "$out"
