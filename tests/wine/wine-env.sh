#!/bin/sh
# A private X display and Wine prefix for the tests, shared by every test of one run.
#   wine-env.sh start         start Xvfb, make a fresh prefix with a 1024x768 virtual desktop
#                             (WH_WINE_DPI: the prefix's DPI, e.g. 120 or 144; default 96)
#   wine-env.sh run CMD ...   run CMD inside it (a .exe goes through wine); keeps CMD's exit code
#   wine-env.sh stop          end the prefix's wineserver and the display
# The state lives in $WH_WINE_STATE (default: build/wine-env beside this checkout).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
state=${WH_WINE_STATE:-$here/../../build/wine-env}
mkdir -p "$state"
state=$(cd "$state" && pwd)
marlett=/usr/share/wine/fonts/marlett.ttf # fonts-wine

common_env() {
    export WINEPREFIX="$state/prefix"
    export WINEDEBUG=-all
    # No crash debugger (it hangs under emulation), no Mono or Gecko installers.
    export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
    # Code page 936, as on the Chinese systems the tool is made for; WH_WINE_LANG
    # (en_US.UTF-8: code page 1252) gives a prefix of another code page.
    export LANG=${WH_WINE_LANG:-zh_CN.UTF-8} LC_ALL=${WH_WINE_LANG:-zh_CN.UTF-8}
}

wait_for() { # deadline-seconds command...
    limit=$1; shift
    end=$(($(date +%s) + limit))
    while ! "$@" >/dev/null 2>&1; do
        if [ "$(date +%s)" -ge "$end" ]; then return 1; fi
        sleep 0.2
    done
}

start() {
    stop_env quiet
    # Xvfb takes a free display itself and writes its number: two runs started at
    # the same moment would otherwise both see one number free and share a display.
    rm -f "$state/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display" >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    wait_for 30 grep -q '^[0-9][0-9]*$' "$state/display" || { echo "wine-env: Xvfb took no display" >&2; exit 1; }
    n=$(cat "$state/display")
    export DISPLAY=":$n"
    wait_for 30 xdpyinfo || { echo "wine-env: Xvfb did not start" >&2; exit 1; }
    common_env
    rm -rf "$WINEPREFIX"
    wineboot -i >"$state/wineboot.log" 2>&1 || true
    # Debian's Wine looks for its own fonts under an invalid path ("...\share\wine\../fonts") and
    # never loads them. Without Marlett the caption buttons fall back to a CJK face and show the
    # letters "0 1 r", so Marlett goes where Windows keeps it.
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >>"$state/wineboot.log" 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >>"$state/wineboot.log" 2>&1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >>"$state/wineboot.log" 2>&1
    # Wine links CJK faces behind its own Tahoma only by Windows file names (SIMSUN.TTC, MSYH.TTC,
    # ...) that this system has none of. A Wine that loads its Tahoma (10 does, 8 cannot; see
    # above) then draws the Chinese of captions and message boxes as empty boxes.
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
        /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >>"$state/wineboot.log" 2>&1
    if [ -n "${WH_WINE_DPI:-}" ]; then
        # Wine reads the user's value first, the machine's when the user has none; both agree.
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$WH_WINE_DPI" /f \
            >>"$state/wineboot.log" 2>&1
        wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
            /v LogPixels /t REG_DWORD /d "$WH_WINE_DPI" /f >>"$state/wineboot.log" 2>&1
    fi
    wineserver -w
    printf 'DISPLAY=:%s\nWH_WINE_LANG=%s\nWH_WINE_DPI=%s\n' "$n" "$LANG" "${WH_WINE_DPI:-96}" \
        >"$state/env"
    echo "wine-env: display :$n, prefix $WINEPREFIX, $(wine --version), ${WH_WINE_DPI:-96} dpi"
}

stop_env() {
    if [ -f "$state/env" ]; then
        . "$state/env"
        export DISPLAY WH_WINE_LANG
        common_env
        wineserver -k >/dev/null 2>&1 || true
    fi
    if [ -f "$state/xvfb.pid" ]; then
        kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
        rm -f "$state/xvfb.pid"
    fi
    rm -f "$state/env"
    [ "${1:-}" = quiet ] || echo "wine-env: stopped"
}

run() {
    [ -f "$state/env" ] || { echo "wine-env: not started (wine-env.sh start)" >&2; exit 1; }
    . "$state/env"
    export DISPLAY WH_WINE_LANG WH_WINE_DPI
    common_env
    export WH_WINE_STATE="$state"
    case "$1" in
        *.exe) exec wine "$@" ;;
        *) exec "$@" ;;
    esac
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
    start) start ;;
    stop) stop_env ;;
    run) run "$@" ;;
    *) echo "usage: wine-env.sh start|run CMD...|stop" >&2; exit 2 ;;
esac
