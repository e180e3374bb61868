#!/usr/bin/env python3
"""What the benchmark's measurements share: the programs inside Wine as Linux processes (their
CPU time, memory and quiet moments), the driver's and the target's lines, and the figures'
medians and quartiles. Imported by bench.py and starts.py."""
import os
import queue
import statistics
import subprocess
import sys
import threading
import time

QUIET_SECONDS = 0.5  # a process counts as settled after this long without a CPU tick
SETTLE_SECONDS = 15
TARGET_PLACE = (20, 30, 320, 200)  # clear of the centred programs (385,317 to 639,451)
TARGET_TITLE = "bench target"
CLOCK_TICK = os.sysconf("SC_CLK_TCK")


class BenchError(Exception):
    pass


def wait_value(read, accept, seconds, pause=0.05):
    """Reads until accept(value) holds or the deadline passes; gives the last value read."""
    end = time.monotonic() + seconds
    while True:
        value = read()
        if accept(value) or time.monotonic() >= end:
            return value
        time.sleep(pause)


# --- processes ---------------------------------------------------------------------------------

class Lines:
    """The lines a process writes, each stamped with time.monotonic() as it arrives."""

    def __init__(self, process):
        self.queue = queue.Queue()
        threading.Thread(target=self._read, args=(process.stdout,), daemon=True).start()

    def _read(self, stream):
        for raw in stream:
            self.queue.put((time.monotonic(), raw.decode("utf-8", "replace").strip()))
        self.queue.put((time.monotonic(), None))

    def get(self, seconds):
        try:
            stamp, line = self.queue.get(timeout=seconds)
        except queue.Empty:
            raise BenchError("no line within %s s" % seconds) from None
        if line is None:
            raise BenchError("the process ended")
        return stamp, line

    def drain(self):
        while True:
            try:
                self.queue.get_nowait()
            except queue.Empty:
                return


def fields(line):
    """'word a=1 b=2' as {'a': '1', 'b': '2'}; a title= field runs to the end of the line."""
    head, _, title = line.partition(" title=")
    found = dict(item.split("=", 1) for item in head.split()[1:] if "=" in item)
    if title or line.endswith(" title="):
        found["title"] = title
    return found


class Driver:
    """bench_driver.exe: starts and closes the programs and talks to their windows."""

    def __init__(self, exe):
        self.process = subprocess.Popen(["wine", exe], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.lines = Lines(self.process)
        self.lines.get(120)

    def ask(self, command, seconds=120):
        self.process.stdin.write((command + "\n").encode("utf-8"))
        self.process.stdin.flush()
        _, line = self.lines.get(seconds)
        if line.startswith("error"):
            raise BenchError("driver: %s: %s" % (command, line))
        return fields(line)

    def quit(self):
        self.ask("quit")
        self.process.wait(timeout=60)


class Target:
    """bench_target.exe: a window of another program that says when it is hidden and shown."""

    def __init__(self, exe, *extra):
        x, y, w, h = TARGET_PLACE
        self.process = subprocess.Popen(["wine", exe, str(x), str(y), str(w), str(h),
                                         TARGET_TITLE, *extra], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        self.lines = Lines(self.process)
        end = time.monotonic() + 120
        while not self.lines.get(max(0.01, end - time.monotonic()))[1].startswith("window="):
            pass

    def wait_for(self, word, seconds):
        """The arrival time of the next line that is word."""
        end = time.monotonic() + seconds
        while True:
            stamp, line = self.lines.get(max(0.01, end - time.monotonic()))
            if line == word:
                return stamp

    def end(self):
        """Ends the process at once, with whatever backlog of messages it still has."""
        self.process.kill()
        self.process.wait(timeout=60)


class Program:
    def __init__(self, name, exe, window_class):
        self.name, self.exe, self.window_class = name, exe, window_class
        self.windows_path = "Z:" + exe.replace("/", "\\")
        self.pid = None

    def start(self, driver):
        """Starts it through the driver; gives the start time in ms measured inside Wine."""
        stale = linux_processes(self.windows_path)
        if stale:
            raise BenchError("%s already runs in this prefix: %s" % (self.name, stale))
        facts = driver.ask('start %s "%s"' % (self.window_class, self.windows_path))
        found = wait_value(lambda: linux_processes(self.windows_path), lambda p: len(p) == 1, 30)
        if len(found) != 1:
            raise BenchError("%s: Linux processes %s" % (self.name, found))
        self.pid = found[0]
        return int(facts["us"]) / 1000.0

    def close(self, driver):
        facts = driver.ask("close", 60)
        self.pid = None
        return int(facts["code"])


def linux_processes(windows_path):
    """The Linux processes of this prefix that run the executable (qemu-i386 under emulation)."""
    prefix = os.environ["WINEPREFIX"].encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                argv = f.read().split(b"\0")
            with open("/proc/%s/environ" % entry, "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        if windows_path.encode() in argv and b"WINEPREFIX=" + prefix in environ:
            found.append(int(entry))
    return found


def linux_exe_of(pid):
    """What the Linux process that runs an .exe is: wine's loader, or qemu-i386 under emulation."""
    return os.path.basename(os.readlink("/proc/%d/exe" % pid))


def runs_natively(linux_exe):
    emulated = "qemu" in linux_exe or os.path.exists("/proc/sys/fs/binfmt_misc/wh-qemu-i386")
    return not emulated


def cpu_ms(pid):
    """utime + stime of the whole process, all threads, in ms (10 ms steps)."""
    with open("/proc/%d/stat" % pid) as f:
        after_name = f.read().rsplit(")", 1)[1].split()
    return (int(after_name[11]) + int(after_name[12])) * 1000.0 / CLOCK_TICK


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise BenchError("no VmRSS for %d" % pid)


def settle(pid):
    """Waits until the process has used no CPU for QUIET_SECONDS (deadline SETTLE_SECONDS)."""
    last, since = cpu_ms(pid), time.monotonic()
    end = since + SETTLE_SECONDS
    while time.monotonic() < end:
        time.sleep(0.05)
        now = cpu_ms(pid)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= QUIET_SECONDS:
            break
    return last



class Results:
    def __init__(self):
        self.values = {}  # (figure, program name) -> [values]
        self.linux_exe = "?"  # what the Linux process that runs an .exe is

    def add(self, figure, who, value):
        """who: a Program or a program's name."""
        name = getattr(who, "name", who)
        self.values.setdefault((figure, name), []).append(value)

    def of(self, figure, name):
        return self.values.get((figure, name), [])


def publish(build, name, text):
    """Prints a results table and writes it to build/name."""
    print(text, end="", flush=True)
    with open(os.path.join(build, name), "w", encoding="utf-8") as f:
        f.write(text)


def log(text):
    print(text, file=sys.stderr, flush=True)


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], q[2]


def cell(values, digits):
    if not values:
        return "—"
    fmt = "%%.%df" % digits
    med = statistics.median(values)
    if len(values) == 1:
        return (fmt + " (n=1)") % med
    lo, hi = quartiles(values)
    return (fmt + " (IQR " + fmt + "–" + fmt + ", " + fmt + "–" + fmt + ")") % (
        med, lo, hi, min(values), max(values))


def ratio(tool, floor):
    if not tool or not floor:
        return None
    t, f = statistics.median(tool), statistics.median(floor)
    if f == 0:
        return None if t == 0 else float("inf")
    return t / f
