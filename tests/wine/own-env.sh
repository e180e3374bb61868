#!/bin/sh
# Runs one command in a Wine environment of its own, started fresh and stopped after:
#   own-env.sh STATE-DIR LANG CMD ...
# LANG picks the prefix's code page (zh_CN.UTF-8: 936, en_US.UTF-8: 1252). Keeps CMD's exit code.
# WH_WINE_RUNTIME=wine10 makes it with Wine 10 (wine10-env.sh) instead of the host's Wine.
set -u
here=$(cd "$(dirname "$0")" && pwd)
env_sh=$here/${WH_WINE_RUNTIME:-wine}-env.sh
WH_WINE_STATE=$1 WH_WINE_LANG=$2
export WH_WINE_STATE WH_WINE_LANG
shift 2
"$env_sh" start >/dev/null || exit 1
"$env_sh" run "$@"
code=$?
"$env_sh" stop >/dev/null
exit $code
