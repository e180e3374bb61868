#!/bin/sh
# Runs one command in a Wine environment of its own, started fresh and stopped after:
#   own-env.sh STATE-DIR LANG CMD ...
# LANG picks the prefix's code page (zh_CN.UTF-8: 936, en_US.UTF-8: 1252). Keeps CMD's exit code.
set -u
here=$(cd "$(dirname "$0")" && pwd)
WH_WINE_STATE=$1 WH_WINE_LANG=$2
export WH_WINE_STATE WH_WINE_LANG
shift 2
"$here/wine-env.sh" start >/dev/null || exit 1
"$here/wine-env.sh" run "$@"
code=$?
"$here/wine-env.sh" stop >/dev/null
exit $code
