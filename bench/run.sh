#!/bin/sh
# The benchmark: WindowHider.exe against the floor program, under Wine in Xvfb.
#   bench/run.sh [--quick] [--starts | --popups <n> | --memory] [--baseline <another WindowHider.exe>]
# Builds into build/bench, runs in a Wine environment of its own (build/bench/wine-env),
# prints the table and writes it to build/bench/results.md (--starts: only the start among
# other programs' windows, to results-starts.md; --popups: only F1 and F2 on a target with n
# popups, to results-popups.md; --memory: only where each program's resident memory goes, to
# results-memory.md). It passes or fails nothing.
set -eu
cd "$(dirname "$0")/.."
BENCH_T0=$(date +%s)
export BENCH_T0
build=$PWD/build/bench
mkdir -p "$build"
# The sources as built, for the table: the checkout may change while the benchmark runs.
BENCH_SOURCES="commit $(git rev-parse --short HEAD)"
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    BENCH_SOURCES="$BENCH_SOURCES with uncommitted changes"
fi
export BENCH_SOURCES
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=MinSizeRel >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --target WindowHider wh_floor wh_bench_driver wh_bench_target \
    >"$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }

# Its own prefix and display: hotkeys are global to one wineserver.
export WH_WINE_STATE="$build/wine-env"
env=tests/wine/wine-env.sh
$env start >/dev/null
trap '$env stop >/dev/null' EXIT
case " $* " in
*" --memory "*)
    # Only where the resident memory goes (memory.py), to results-memory.md.
    shift_args=$(printf '%s\n' "$@" | grep -vx -- --memory | tr '\n' ' ')
    # shellcheck disable=SC2086
    $env run python3 bench/memory.py "$build" $shift_args ;;
*)
    $env run python3 bench/bench.py "$build" "$@"
    case " $* " in
    *" --starts "* | *" --popups "*) ;;
    *)
        # Beside the times, what each key asks of the wineserver (requests.sh, a traced
        # wineserver of its own), in the table too.
        requests=$(bench/requests.sh 2>/dev/null | grep -E '^(floor|tool) ' || true)
        table=$build/results.md
        case " $* " in *" --keys "*) table=$build/results-keys.md ;; esac
        printf '\n### Wineserver requests of a key press (bench/requests.sh)\n\n```\n%s\n```\n' \
            "$requests" | tee -a "$table"
        ;;
    esac
    ;;
esac
