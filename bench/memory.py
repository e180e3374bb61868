#!/usr/bin/env python3
"""Where the resident memory goes: each program's VmRSS once quiet after start, split by what is
mapped (/proc/<pid>/smaps: Wine's and the system's libraries, the PE images, anonymous memory by
region size), with its threads, for the tool, the floor and each --baseline in turns. Runs inside
tests/wine/wine-env.sh; bench/run.sh --memory calls it:

    python3 memory.py <bench build dir> [--baseline <WindowHider.exe>] [--rounds <n>]

It prints figures and passes or fails nothing."""
import collections
import os
import statistics
import sys

from bench_common import Driver, Program, log, publish, rss_kib, settle

ROUNDS = 3


def kind_of(name, size_kib):
    """The group a mapping counts in: the file's name, or anonymous memory by its size (a
    thread's stack is a region of its own)."""
    if not name:
        return "anonymous, regions of %s" % (
            "≥ 1 MiB" if size_kib >= 1024 else "256 KiB–1 MiB" if size_kib >= 256
            else "< 256 KiB")
    if name.startswith("["):
        return name
    base = os.path.basename(name)
    if base.lower().endswith((".exe", ".dll", ".drv", ".so", ".nls")) or ".so." in base:
        return base
    return name


def breakdown(pid):
    """{group: resident KiB} and the number of mappings with resident pages."""
    groups = collections.Counter()
    size = 0
    name = ""
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            first = line.split()
            if not first:
                continue
            if "-" in first[0] and not first[0].endswith(":"):
                start, end = (int(v, 16) for v in first[0].split("-"))
                size = (end - start) // 1024
                name = line.split(None, 5)[5].strip() if len(first) >= 6 else ""
            elif first[0] == "Rss:":
                groups[kind_of(name, size)] += int(first[1])
    return groups


def threads(pid):
    return len(os.listdir("/proc/%d/task" % pid))


def main():
    args = sys.argv[2:]
    build = os.path.abspath(sys.argv[1])
    rounds = int(args[args.index("--rounds") + 1]) if "--rounds" in args else ROUNDS
    programs = [Program("tool", os.path.join(build, "WindowHider.exe"), "WindowHiderMain")]
    others = [os.path.abspath(args[k + 1]) for k, a in enumerate(args[:-1]) if a == "--baseline"]
    programs += [Program("baseline %d" % (k + 1), path, "WindowHiderMain")
                 for k, path in enumerate(others)]
    programs.append(Program("floor", os.path.join(build, "wh_floor.exe"), "WhFloorMain"))
    driver = Driver(os.path.join(build, "wh_bench_driver.exe"))
    seen = {p.name: [] for p in programs}
    for program in programs:  # warm-up
        program.start(driver)
        settle(program.pid)
        program.close(driver)
    for round_index in range(rounds):
        for program in programs:
            program.start(driver)
            settle(program.pid)
            seen[program.name].append((rss_kib(program.pid), threads(program.pid),
                                       breakdown(program.pid)))
            program.close(driver)
        log("memory round %d/%d done" % (round_index + 1, rounds))
    driver.quit()

    med = statistics.median
    names = [p.name for p in programs]
    groups = sorted({g for runs in seen.values() for _, _, b in runs for g in b})
    rows = []
    for group in groups:
        values = [med([b.get(group, 0) for _, _, b in seen[n]]) for n in names]
        if max(values) > 0:
            rows.append((group, values))
    # The groups where the programs differ first, the largest difference first.
    floor = names.index("floor")
    rows.sort(key=lambda row: -abs(row[1][0] - row[1][floor]))
    head = ["VmRSS once quiet after start, KiB (median of %d starts)" % rounds] + names + \
        ["tool − floor"]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    lines.append("| **VmRSS** | " + " | ".join("**%.0f**" % med([r for r, _, _ in seen[n]])
                                                for n in names)
                 + " | **%+.0f** |" % (med([r for r, _, _ in seen["tool"]])
                                       - med([r for r, _, _ in seen["floor"]])))
    lines.append("| threads | " + " | ".join("%.0f" % med([t for _, t, _ in seen[n]])
                                             for n in names) + " | |")
    for group, values in rows:
        if abs(values[0] - values[floor]) < 8 and all(abs(v - values[floor]) < 8 for v in values):
            continue  # the same in every program
        lines.append("| %s | %s | %+.0f |" % (group, " | ".join("%.0f" % v for v in values),
                                              values[0] - values[floor]))
    text = "\n".join(lines) + "\n\nGroups that differ by less than 8 KiB in every program are " \
        "left out. Anonymous memory is Wine's heaps, thread stacks and per-thread state.\n"
    publish(build, "results-memory.md", text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
