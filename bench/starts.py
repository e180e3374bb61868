#!/usr/bin/env python3
"""The start among other programs' windows: from before CreateProcess until the window is visible
with a caption, with 0, 2,000 and 10,000 other top-level windows present. The start looks at every
window for the marks a killed run left, so this is where many windows could cost. Part of the full
run (bench.py); on its own, in a few minutes:

    bench/run.sh --starts [--quick] [--baseline <another WindowHider.exe>]

--baseline alternates another build of the tool (one of an earlier commit, say) with this one, so
that a change is compared within one run on a noisy machine. It prints figures, never pass/fail."""
import os
import statistics
import subprocess
import time

from bench_common import (QUIET_SECONDS, BenchError, Lines, cell, linux_exe_of, linux_processes,
                          log, runs_natively, settle)

COUNTS = (0, 2000, 10000)
# Windows per helper process: real Windows allows a process 10,000 USER handles by default.
PER_PROCESS = 2500
CROWD_SECONDS = 600  # making 10,000 windows under Wine takes some seconds, more under qemu
# The goal for the tool, as a multiple of its own start with no other windows.
GOALS = {2000: 1.2, 10000: 2.0}


class Crowd:
    """count hidden top-level popups of other processes (wh_bench_target.exe --crowd)."""

    def __init__(self, exe, count):
        self.processes, self.made_ms = [], []
        sizes = [PER_PROCESS] * (count // PER_PROCESS) + [count % PER_PROCESS]
        for size in (s for s in sizes if s > 0):
            process = subprocess.Popen(["wine", exe, "--crowd", str(size)],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            self.processes.append((process, Lines(process)))
        end = time.monotonic() + CROWD_SECONDS
        for _, lines in self.processes:
            _, line = lines.get(max(0.01, end - time.monotonic()))
            if not line.startswith("crowd="):
                raise BenchError("crowd helper: %s" % line)
            self.made_ms.append(int(line.split("ms=")[1]))
        # The helpers and the wineserver finish what the making left before a start is timed.
        for pid in linux_processes(exe) + wineserver():
            settle(pid)

    def end(self):
        for process, _ in self.processes:
            process.kill()
        for process, _ in self.processes:
            process.wait(timeout=120)


def wineserver():
    """The wineserver of this prefix, as a list of its pid (empty if not found)."""
    prefix = ("WINEPREFIX=" + os.environ["WINEPREFIX"]).encode()
    for entry in (e for e in os.listdir("/proc") if e.isdigit()):
        try:
            with open("/proc/%s/comm" % entry) as f:
                name = f.read().strip()
            with open("/proc/%s/environ" % entry, "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        if name == "wineserver" and prefix in environ:
            return [int(entry)]
    return []


def measure(driver, programs, target_exe, rounds, runs, results):
    """Rounds of: for each count a crowd, then starts alternating the programs, each settled and
    closed. The counts take turns as the programs do, so that a slow drift of the machine's load
    falls on all of them."""
    for round_index in range(rounds):
        for count in COUNTS:
            crowd = Crowd(target_exe, count)
            results.add("crowd_made_ms", count, max(crowd.made_ms, default=0))
            results.add("crowd_seen", count, int(driver.ask("windows")["n"]))
            try:
                for program in programs:  # warm-up, so that no cache is filled during the runs
                    program.start(driver)
                    settle(program.pid)
                    program.close(driver)
                for _ in range(runs):
                    for program in programs:
                        start_once(driver, program, count, results)
                log("round %d/%d among %d windows: %s" % (
                    round_index + 1, rounds, count, ", ".join(
                        "%s %.0f ms" % (p.name, statistics.median(
                            results.of(("start", count), p.name)[-runs:])) for p in programs)))
            finally:
                crowd.end()


def start_once(driver, program, count, results):
    results.add(("start", count), program, program.start(driver))
    shown = time.monotonic()
    results.linux_exe = linux_exe_of(program.pid)
    used = settle(program.pid)
    quiet = time.monotonic() - shown - QUIET_SECONDS
    results.add(("quiet", count), program, max(0.0, quiet) * 1000.0)
    results.add(("cpu", count), program, used)
    results.add(("exit_code", count), program, program.close(driver))


def table(results, programs, rounds, runs):
    r = results.of
    header = ("other top-level windows", "program", "start, ms: median (IQR, min–max)",
              "/ its start with 0", "goal", "/ floor's start here", "visible to quiet, ms",
              "CPU until quiet, ms", "n")
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for count in COUNTS:
        for program in programs:
            starts = r(("start", count), program.name)
            alone = r(("start", 0), program.name)
            factor = (statistics.median(starts) / statistics.median(alone)
                      if starts and alone else None)
            tool_build = count in GOALS and program.name != "floor"
            goal = "≤ %.1f×" % GOALS[count] if tool_build else "—"
            floor = r(("start", count), "floor")
            paired = (statistics.median(starts) / statistics.median(floor)
                      if starts and floor and program.name != "floor" else None)
            lines.append("| " + " | ".join((
                "{:,}".format(count), program.name, cell(starts, 1),
                "—" if factor is None or count == 0 else "%.2f×" % factor, goal,
                "—" if paired is None else "%.2f×" % paired,
                cell(r(("quiet", count), program.name), 0),
                cell(r(("cpu", count), program.name), 0), str(len(starts)))) + " |")
    codes = [c for count in COUNTS for p in programs for c in r(("exit_code", count), p.name)]
    made = ", ".join("{:,}: {:.1f} s".format(count, max(r("crowd_made_ms", count)) / 1000.0)
                     for count in COUNTS if r("crowd_made_ms", count))
    seen = ", ".join("{:,}".format(r("crowd_seen", count)[0]) for count in COUNTS
                     if r("crowd_seen", count))
    native = runs_natively(results.linux_exe)
    notes = [
        "", "Notes:", "",
        "- 32-bit code runs %s on this machine (the Linux process of a program is `%s`)."
        % ("natively" if native else "under qemu's user-mode emulator", results.linux_exe),
        "- The other windows are hidden WS_POPUP top-level windows of helper processes "
        "(`wh_bench_target.exe --crowd`, at most %d a process); EnumWindows in the driver saw "
        "%s top-level windows in all; the slowest helper made its share in at most %s." % (
            PER_PROCESS, seen, made),
        "- Start: as in the main table, timed inside Wine by bench_driver. %d rounds; in each, "
        "for each count in turn, a fresh crowd, one warm-up start per program, then %d starts "
        "per program, the programs taking turns. The goal is the tool's, against its own start "
        "with no other windows. The floor walks no windows: its start among them shows what the "
        "machine's load and the crowd cost every program at that moment, so the tool over the "
        "floor at the same count is the steadier comparison on a busy machine." % (rounds, runs),
        "- Visible to quiet: from the window being visible until the process's CPU time stops "
        "moving (it counts as quiet after %.1f s without a tick, subtracted; good to about 60 ms):"
        " work the start leaves for later, such as a walk over the windows, ends here. CPU until"
        " quiet: utime+stime of the process from its start; the wineserver's share of each "
        "request is not in it." % QUIET_SECONDS,
        "- Exit codes of all closes: %s." % ("all 0" if codes and not any(codes)
                                             else sorted(set(codes))),
    ]
    return "\n".join(lines + notes) + "\n"
