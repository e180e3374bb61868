#!/usr/bin/env python3
"""The benchmark's measurements: WindowHider.exe against the floor program, under Wine in Xvfb.
Runs inside tests/wine/wine-env.sh (DISPLAY and WINEPREFIX set); bench/run.sh builds, starts the
environment and calls it:

    python3 bench.py <bench build dir> [--quick] [--starts] [--baseline <WindowHider.exe>]

Prints a markdown table and writes it to <build dir>/results.md. It passes or fails nothing.
--starts measures only the start among other programs' windows (starts.py); --keys only the
start, F1 and F2, with each --baseline in the sessions too (results-keys.md). --popups <n>
measures only F1 and F2 on a target that owns n popups, until the last of them is hidden or
shown, for the tool and each --baseline (results-popups.md)."""
import ctypes
import ctypes.util
import datetime
import os
import platform
import statistics
import subprocess
import sys
import time

import starts
from bench_common import (QUIET_SECONDS, TARGET_PLACE, TARGET_TITLE, BenchError, Driver, Program,
                          Results, Target, cell, cpu_ms, linux_exe_of, log, publish, ratio, rss_kib,
                          runs_natively, settle)

FULL = dict(start_runs=20, rounds=5, drags=4, moves=1000, move_pause="0.005", presses=5,
            idle_rounds=3, idle_slices=20, cycles=10000, checkpoints=20, crowd_rounds=3,
            crowd_runs=5)
QUICK = dict(start_runs=3, rounds=1, drags=2, moves=1000, move_pause="0.005", presses=3,
             idle_rounds=1, idle_slices=4, cycles=1000, checkpoints=4, crowd_rounds=1,
             crowd_runs=3)
# --keys: only the start, F1 and F2, with more presses than --quick.
KEYS = dict(QUICK, start_runs=5, rounds=4, drags=1, presses=8, idle_rounds=0)
SLICE_SECONDS = 1.5

AWAY = (900, 700)  # over the empty desktop
KEY_SECONDS = 5  # deadline for one press to take effect


# --- input -------------------------------------------------------------------------------------

class Keys:
    """Key presses by XTEST, the request `xdotool key` makes, over one connection kept open so
    that starting xdotool (tens of ms) is not part of the latency."""

    def __init__(self):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise BenchError("cannot open the X display")

    def press(self, name):
        """Presses and releases the key; gives the time just before the press was sent."""
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        stamp = time.monotonic()
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.x11.XSync(self.display, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XSync(self.display, 0)
        return stamp


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=300)


def drag_points(count):
    """count distinct points over the target's client area, each next to the one before."""
    x, y, _, _ = TARGET_PLACE
    return [(x + 20 + (k % 100) * 2, y + 50 + (k // 100) * 10) for k in range(count)]


def drag(driver, moves, pause):
    """Press on the program's drag source, moves over the target, release. The press and the
    first move are apart so that the program holds the capture when the moves come."""
    source = driver.ask("source")
    xdotool("mousemove", source["x"], source["y"])
    time.sleep(0.3)  # pacing: the program sees the pointer arrive before the press
    command = ["mousedown", "1", "sleep", "0.3"]
    for x, y in drag_points(moves):
        command += ["mousemove", str(x), str(y), "sleep", pause]
    command += ["mouseup", "1"]
    xdotool(*command)


# --- the figures -------------------------------------------------------------------------------

def measure_starts(driver, programs, runs, results):
    """Start to visible window with caption, and RSS once settled, alternating the programs."""
    for program in programs:  # warm-up: the first start after the prefix is made is slower
        program.start(driver)
        settle(program.pid)
        program.close(driver)
    for run in range(runs):
        for program in programs:
            results.add("start", program, program.start(driver))
            settle(program.pid)
            results.add("rss_start", program, rss_kib(program.pid))
            results.add("exit_code", program, program.close(driver))
        log("start run %d/%d: %s" % (run + 1, runs, ", ".join(
            "%s %.0f ms" % (p.name, results.of("start", p.name)[-1]) for p in programs)))


def measure_session(driver, keys, target, program, mode, with_idle, results):
    """One program running with the target: drags, key presses, and perhaps an idle window."""
    program.start(driver)
    pid = program.pid
    results.linux_exe = linux_exe_of(pid)
    settle(pid)
    for _ in range(mode["drags"]):
        before = settle(pid)
        began = time.monotonic()
        drag(driver, mode["moves"], mode["move_pause"])
        wall = time.monotonic() - began
        used = settle(pid) - before
        results.add("pick_cpu", program, used)
        results.add("pick_wall", program, wall * 1000.0)
        picked = driver.ask("target").get("title")
        results.add("pick_ok", program, picked == TARGET_TITLE)
        if program.name == "floor":
            results.add("pick_moves", program, int(driver.ask("moves")["n"]))
    xdotool("mousemove", str(AWAY[0]), str(AWAY[1]))
    for _ in range(mode["presses"]):
        for key, word, figure in (("F1", "hidden", "hide"), ("F2", "shown", "show")):
            settle(pid)
            target.lines.drain()
            pressed = keys.press(key)
            try:
                seen = target.wait_for(word, KEY_SECONDS)
                results.add(figure, program, (seen - pressed) * 1000.0)
            except BenchError:
                results.add(figure + "_missed", program, 1)
                log("%s: %s had no effect within %d s" % (program.name, key, KEY_SECONDS))
                if word == "hidden":
                    break
    if with_idle:
        settle(pid)
        began = time.monotonic()
        used = [cpu_ms(pid)]
        for k in range(1, mode["idle_slices"] + 1):
            time.sleep(max(0.0, began + k * SLICE_SECONDS - time.monotonic()))  # the idle window
            used.append(cpu_ms(pid))
        results.add("idle_window", program, used[-1] - used[0])
        for a, b in zip(used, used[1:]):
            results.add("idle_slice", program, b - a)
    results.add("exit_code", program, program.close(driver))


def measure_cycles(driver, target_exe, program, mode, results):
    """RSS before and after hide and show cycles sent as WM_HOTKEY, with a picked target of its
    own (ended afterwards with its backlog, so that no later figure waits for it)."""
    target = Target(target_exe)
    program.start(driver)
    pid = program.pid
    settle(pid)
    drag(driver, 20, "0.02")
    picked = driver.ask("target").get("title")
    if picked != TARGET_TITLE:
        raise BenchError("%s picked %r for the cycles" % (program.name, picked))
    xdotool("mousemove", str(AWAY[0]), str(AWAY[1]))
    settle(pid)
    results.add("rss_before_cycles", program, rss_kib(pid))
    step = mode["cycles"] // mode["checkpoints"]
    began = time.monotonic()
    for _ in range(mode["checkpoints"]):
        driver.ask("cycles %d" % step, 900)
        results.add("rss_checkpoint", program, rss_kib(pid))
    results.add("cycles_seconds", program, time.monotonic() - began)
    settle(pid)
    results.add("rss_after_cycles", program, rss_kib(pid))
    results.add("exit_code", program, program.close(driver))
    target.end()
    log("cycles: %s %d in %.0f s" % (program.name, mode["cycles"],
                                     results.of("cycles_seconds", program.name)[-1]))


def measure_popups(driver, keys, target_exe, programs, count, mode, results):
    """F1 and F2 on a target that owns count popups: from the press until the target's thread
    sees the last of them hidden or shown. The programs take turns, once a round."""
    target = Target(target_exe, "--popups", str(count))
    for round_index in range(mode["rounds"]):
        for program in programs:
            program.start(driver)
            results.linux_exe = linux_exe_of(program.pid)
            settle(program.pid)
            drag(driver, 20, "0.02")
            picked = driver.ask("target").get("title")
            if picked != TARGET_TITLE:
                raise BenchError("%s picked %r for the popups" % (program.name, picked))
            xdotool("mousemove", str(AWAY[0]), str(AWAY[1]))
            for _ in range(mode["presses"]):
                for key, word, figure in (("F1", "hidden", "popups_hide"),
                                          ("F2", "shown", "popups_show")):
                    settle(program.pid)
                    target.lines.drain()
                    pressed = keys.press(key)
                    try:
                        seen = target.wait_for(word, KEY_SECONDS)
                        results.add(figure, program, (seen - pressed) * 1000.0)
                    except BenchError:
                        results.add(figure + "_missed", program, 1)
                        log("%s: after %s not all %d popups were %s within %d s"
                            % (program.name, key, count, word, KEY_SECONDS))
            results.add("exit_code", program, program.close(driver))
        log("popups round %d/%d done" % (round_index + 1, mode["rounds"]))
    target.end()


def popups_table(results, programs, count, mode):
    r = results.of
    header = ("program", "F1 press to the last of %d popups hidden, ms" % count,
              "F2 press to the last shown, ms", "presses without that effect (F1 / F2)")
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for program in programs:
        lines.append("| %s | %s | %s | %d / %d |" % (
            program.name, cell(r("popups_hide", program.name), 1),
            cell(r("popups_show", program.name), 1), sum(r("popups_hide_missed", program.name)),
            sum(r("popups_show_missed", program.name))))
    return "\n".join(lines) + "\n\nMedian (IQR, min–max) of %d presses of each key per program " \
        "in %d rounds; the programs take turns. A press counts when the target's own thread sees " \
        "the last of its windows hidden (or shown) within %d s.\n" % (
            mode["presses"], mode["rounds"], KEY_SECONDS)


# --- the table ---------------------------------------------------------------------------------

def table(results, mode_name, mode, elapsed):
    r = results.of
    rows = []

    def row(label, figure, digits, target, meets):
        tool, floor = r(figure, "tool"), r(figure, "floor")
        q = ratio(tool, floor)
        q_text = "—" if q is None else ("∞" if q == float("inf") else "%.3f" % q)
        n = "%d / %d" % (len(tool), len(floor))
        rows.append((label, cell(tool, digits), cell(floor, digits), q_text, target,
                     "—" if meets is None else ("yes" if meets(tool, floor, q) else "no"), n))

    within = lambda limit: lambda t, f, q: q is not None and q <= limit  # noqa: E731
    med = statistics.median
    row("start to visible window with caption, ms", "start", 1, "≤ 1.1× floor", within(1.1))
    row("F1 press to target hidden, ms", "hide", 1, "≤ 1.02× floor", within(1.02))
    row("F2 press to target shown, ms", "show", 1, "≤ 1.1× floor", within(1.1))
    row("pick: CPU for a %d-move drag, ms" % mode["moves"], "pick_cpu", 0, "—", None)
    row("idle: CPU per %.0f s window, ms" % (mode["idle_slices"] * SLICE_SECONDS), "idle_window",
        0, "≤ floor", lambda t, f, q: t and f and med(t) <= med(f))
    row("idle: CPU per %.1f s slice, ms" % SLICE_SECONDS, "idle_slice", 0, "≤ floor",
        lambda t, f, q: t and f and med(t) <= med(f))
    row("memory: VmRSS after start, KiB", "rss_start", 0, "≤ 1.05× floor", within(1.05))
    row("memory: VmRSS before the cycles, KiB", "rss_before_cycles", 0, "—", None)
    row("memory: VmRSS after %d hide/show cycles, KiB" % mode["cycles"], "rss_after_cycles", 0,
        "≤ 1.05× floor", within(1.05))
    for name in ("tool", "floor"):
        before, after = r("rss_before_cycles", name), r("rss_after_cycles", name)
        points = r("rss_checkpoint", name)
        if before and after:
            results.add("rss_growth", name, after[-1] - before[-1])
            every = points + before + after
            results.add("rss_spread", name, max(every) - min(every))
    row("memory: growth over the cycles, KiB", "rss_growth", 0, "flat: ≤ floor's + 64",
        lambda t, f, q: t and f and med(t) <= med(f) + 64)
    row("memory: max−min over the cycles (%d checkpoints), KiB" % mode["checkpoints"],
        "rss_spread", 0, "—", None)
    row("executable size, bytes", "size", 0, "tool ≤ 65536", lambda t, f, q: t and t[0] <= 65536)

    header = ("figure", "tool: median (IQR, min–max)", "floor: median (IQR, min–max)",
              "tool/floor", "target", "meets", "n tool / floor")
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(cells) + " |" for cells in rows]

    notes = notes_of(results, mode)
    return "\n".join(head_of("WindowHider benchmark (%s run)" % mode_name, results, elapsed)
                     + lines + [""] + notes) + "\n"


def head_of(title, results, elapsed):
    cpu = next((l for l in open("/proc/cpuinfo") if l.startswith("model name")), ": ?")
    wine = subprocess.run(["wine", "--version"], stdout=subprocess.PIPE).stdout.decode().strip()
    sources = os.environ.get("BENCH_SOURCES") or "not recorded (run through bench/run.sh)"
    return [
        "## %s" % title, "",
        "- date: %s" % datetime.datetime.now().astimezone().strftime("%Y-%m-%d %H:%M %Z"),
        "- machine: `uname -m` %s, CPU %s, %d CPUs" % (platform.machine(),
                                                        cpu.split(":", 1)[1].strip(),
                                                        os.cpu_count()),
        "- %s; the Linux process of a 32-bit program is `%s`%s"
        % (wine, results.linux_exe,
           "" if runs_natively(results.linux_exe) else " (qemu user-mode emulation)"),
        "- sources at build time: %s; MinSizeRel, the same flags for the tool and the floor"
        % sources,
        "- run time: %.1f min" % (elapsed / 60.0), "",
    ]


def notes_of(results, mode):
    r = results.of
    med = lambda v: statistics.median(v) if v else float("nan")  # noqa: E731
    codes = r("exit_code", "tool") + r("exit_code", "floor")
    missed = sum(r("hide_missed", "tool") + r("show_missed", "tool") + r("hide_missed", "floor")
                 + r("show_missed", "floor"))
    picks_ok = r("pick_ok", "tool") + r("pick_ok", "floor")

    def busy(name):
        cpu, wall = r("pick_cpu", name), r("pick_wall", name)
        return 100.0 * sum(cpu) / sum(wall) if wall else float("nan")
    notes = [
        "Notes:", "",
        "- Runs alternate tool, floor, tool, floor. Start: %d runs each after one warm-up start "
        "each, timed inside Wine by bench_driver (QueryPerformanceCounter from before "
        "CreateProcess until the window of the class is visible with a caption, polled every "
        "~1 ms); it includes Wine's process start under qemu, shared by both programs."
        % mode["start_runs"],
        "- Key latency: from the XTEST key press (the request `xdotool key` sends, made from one "
        "open X connection so that xdotool's own start is not counted) until the target "
        "program's line saying it is hidden or shown reaches Python. It includes X to Wine's "
        "desktop process, wineserver's hotkey, the program's handling, the SetWindowPos request "
        "to the target's thread and the target's write to its pipe; nothing is subtracted. "
        "Presses per program: %d per round in %d rounds; presses without effect within %d s: %d."
        % (mode["presses"], mode["rounds"], KEY_SECONDS, missed),
        "- Pick: utime+stime (/proc/<pid>/stat, 10 ms steps) of the Linux process that runs "
        "the .exe (`%s` running Wine's loader), from before the press until the "
        "process is quiet after the release: xdotool mousedown on the drag source, %d "
        "mousemoves %s s apart over the target, mouseup. Drag wall time median %.1f s (tool) / "
        "%.1f s (floor); CPU over wall time %.0f%% (tool) / %.0f%% (floor). Wine merges moves "
        "that a program has not read yet, so one that falls behind sees fewer and looks "
        "cheaper; the floor counted %s of the %d moves (median; min %s). Drags that picked "
        "the target: %d of %d." % (
            results.linux_exe, mode["moves"], mode["move_pause"],
            med(r("pick_wall", "tool")) / 1000.0,
            med(r("pick_wall", "floor")) / 1000.0, busy("tool"), busy("floor"),
            "%.0f" % med(r("pick_moves", "floor")), mode["moves"],
            min(r("pick_moves", "floor"), default="?"), sum(picks_ok), len(picks_ok)),
        "- Idle: one window of %d × %.1f s per program in each of the first %d rounds, after "
        "the key presses and once the process was quiet for %.1f s; nothing moves or is pressed."
        % (mode["idle_slices"], SLICE_SECONDS, mode["idle_rounds"], QUIET_SECONDS),
        "- Memory: VmRSS (/proc/<pid>/status) of the same process; after start once quiet, in "
        "every start run; for the cycles one run per program: a fresh target picked by a short "
        "drag, then bench_driver sends WM_HOTKEY 33001 and 33002 alternately (each "
        "SendMessage waits for the program), %d cycles in %d steps with VmRSS read after "
        "each step; %.0f s (tool) / %.0f s (floor)." % (
            mode["cycles"], mode["checkpoints"], med(r("cycles_seconds", "tool")),
            med(r("cycles_seconds", "floor"))),
        "- Exit codes of all closes (WM_CLOSE): %s." % (
            "all 0" if codes and not any(codes) else sorted(set(codes))),
        "- The floor (bench/floor.cpp) is the least program doing the same work: topmost "
        "254×134 window with the tool's three owner-drawn buttons, its Common Controls 6 "
        "manifest and InitCommonControlsEx, RegisterHotKey F1–F3, SetWindowPos hide/show, "
        "SetCapture drag with WindowFromPoint and GetWindowTextA; built with the tool's compile "
        "and link flags.",
    ]
    return notes


def main():
    args = sys.argv[2:]
    if len(sys.argv) < 2 or any(option in args and args.index(option) + 1 >= len(args)
                                for option in ("--baseline", "--popups")):
        print("usage: bench.py <bench build dir> [--quick] [--starts | --popups <n> | --keys] "
              "[--baseline <exe>]", file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    quick = "--quick" in args
    mode, mode_name = (QUICK, "quick") if quick else (FULL, "full")
    if "--keys" in args:
        mode, mode_name = KEYS, "keys"
    began = float(os.environ.get("BENCH_T0", time.time()))
    tool = Program("tool", os.path.join(build, "WindowHider.exe"), "WindowHiderMain")
    floor = Program("floor", os.path.join(build, "wh_floor.exe"), "WhFloorMain")
    programs = (tool, floor)
    target_exe = os.path.join(build, "wh_bench_target.exe")
    results = Results()
    # Each --baseline is another build of the tool, taking its turn beside this one.
    others = [os.path.abspath(args[k + 1]) for k, a in enumerate(args[:-1]) if a == "--baseline"]
    crowd_programs = (tool,) + tuple(
        Program("baseline" + (" %d" % (k + 1) if len(others) > 1 else ""), path,
                "WindowHiderMain") for k, path in enumerate(others)) + (floor,)

    def among_windows(driver):
        starts.measure(driver, crowd_programs, target_exe, mode["crowd_rounds"],
                       mode["crowd_runs"], results)
        return starts.table(results, crowd_programs, mode["crowd_rounds"], mode["crowd_runs"])

    if "--popups" in args:
        count = int(args[args.index("--popups") + 1])
        xdotool("mousemove", str(AWAY[0]), str(AWAY[1]))
        keys = Keys()
        driver = Driver(os.path.join(build, "wh_bench_driver.exe"))
        with_popups = crowd_programs[:-1]  # the floor hides no popups
        measure_popups(driver, keys, target_exe, with_popups, count, mode, results)
        driver.quit()
        text = "\n".join(head_of("WindowHider F1 and F2 with %d popups (%s run)"
                                  % (count, mode_name), results, time.time() - began)) + "\n" \
            + popups_table(results, with_popups, count, mode)
        publish(build, "results-popups.md", text)
        return 0
    if "--starts" in args:
        xdotool("mousemove", str(AWAY[0]), str(AWAY[1]))
        driver = Driver(os.path.join(build, "wh_bench_driver.exe"))
        crowd_table = among_windows(driver)
        driver.quit()
        text = "\n".join(head_of("WindowHider start among other windows (%s run)" % mode_name,
                                  results, time.time() - began)) + "\n" + crowd_table
        publish(build, "results-starts.md", text)
        return 0
    for program in programs:
        results.add("size", program, os.path.getsize(program.exe))

    xdotool("mousemove", str(AWAY[0]), str(AWAY[1]))
    keys = Keys()
    driver = Driver(os.path.join(build, "wh_bench_driver.exe"))
    measure_starts(driver, programs, mode["start_runs"], results)
    target = Target(target_exe)
    # --keys takes each --baseline in turns too.
    session_programs = crowd_programs if "--keys" in args else programs
    for round_index in range(mode["rounds"]):
        for program in session_programs:
            measure_session(driver, keys, target, program, mode,
                            round_index < mode["idle_rounds"], results)
        log("round %d/%d done" % (round_index + 1, mode["rounds"]))
    target.end()
    if "--keys" in args:
        driver.quit()
        text = table(results, mode_name, mode, time.time() - began)
        for program in crowd_programs[1:-1]:
            text += "\n%s: F1 %s ms, F2 %s ms (tool/%s: %.3f, %.3f)\n" % (
                program.name, cell(results.of("hide", program.name), 1),
                cell(results.of("show", program.name), 1), program.name,
                ratio(results.of("hide", "tool"), results.of("hide", program.name)),
                ratio(results.of("show", "tool"), results.of("show", program.name)))
        publish(build, "results-keys.md", text)
        return 0
    for program in programs:
        measure_cycles(driver, target_exe, program, mode, results)
    crowd_table = among_windows(driver)
    driver.quit()

    text = table(results, mode_name, mode, time.time() - began)
    text += "\n### Start among other programs' windows\n\n" + crowd_table
    publish(build, "results.md", text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
