"""Shared by the end-to-end tests: checks that count and report the test's own line, the probe,
X screenshots, xdotool input, and the tool's process. Runs inside tests/wine/wine-env.sh (DISPLAY
and WINEPREFIX set). A test calls configure() first and ends with finish()."""
import inspect
import os
import re
import select
import subprocess
import sys
import time

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def source_constant(header, name):
    """A constant from the program's own header, so that the tests and the code share one home:
    an integer, or the text of a wide string."""
    with open(os.path.join(SOURCE, header), encoding="utf-8") as f:
        found = re.search(r"\b%s(?:\[\])?\s*=\s*(L\"[^\"]*\"|[0-9x]+)" % name, f.read())
    if found is None:
        raise LookupError("%s not found in %s" % (name, header))
    value = found.group(1)
    return value[2:-1] if value.startswith('L"') else int(value, 0)


def action_value_names():
    """The registry value that keeps each action's key, in the order of the actions' rows."""
    with open(os.path.join(SOURCE, "hotkeys", "hotkey_actions.cpp"), encoding="utf-8") as f:
        rows = re.search(r"\bkHotkeyActions\[\]\s*=\s*\{(.*?)\n\};", f.read(), re.S)
    if rows is None:
        raise LookupError("kHotkeyActions not found in hotkeys/hotkey_actions.cpp")
    return re.findall(r'L"([^"]*)"', rows.group(1))


SCREEN_W, SCREEN_H = 1024, 768  # wine-env.sh's virtual desktop
WINDOW_W, WINDOW_H = 254, 134

# COLORREF 0x00BBGGRR from the window definition, as (r, g, b).
NORMAL_BACK = (0xDF, 0xFD, 0xFC)  # 0xFCFDDF
HOT_BACK = (0x99, 0xF9, 0xF7)  # 0xF7F999
OUTLINE = (0, 0, 0)
EDIT_BACK = (0xEC, 0xEC, 0xEC)  # 0xECECEC
EDIT_TEXT = (0x00, 0x00, 0x80)  # 0x800000

PICTURE, LABEL1, EDIT1, BUTTON1, BUTTON2, BUTTON3 = (
    source_constant("ui/window_definition.h", name)
    for name in ("kChildCrossHairBox", "kChildHotkeyReceiver", "kChildTitleBox",
                 "kChildHideButton", "kChildShowButton", "kChildHideToolButton"))
TOOL_TITLE = source_constant("app/runtime.h", "kProgramTitle")

START_SECONDS = 60  # the first start in a fresh prefix is the slowest
PAINT_SECONDS = 8
EXIT_SECONDS = 15
# An Esc that ended a drag or the key dialog keeps Esc from closing the tool until it has been let go
# for the double-click time (Wine's: 500 ms): a later press waits longer than that.
ESC_QUIET_SECONDS = 1.0
POLL = 0.15

CROSS_HAIR_TEXT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui",
                               "images", "crosshair.txt")

passed = 0
failed = 0
tool_exe = probe_exe = out_dir = xcursor_exe = target_exe = None
shot_prefix = "e2e"
started = []  # every process a test started, ended at the end if still running


def configure(tool, probe_program, xcursor=None, prefix="e2e", target=None):
    """The programs under test (target: wh_target_app.exe); screenshots go beside the tool as
    <prefix>_<name>.png."""
    global tool_exe, probe_exe, out_dir, xcursor_exe, shot_prefix, target_exe
    tool_exe, probe_exe = os.path.abspath(tool), os.path.abspath(probe_program)
    target_exe = os.path.abspath(target) if target else None
    xcursor_exe = os.path.abspath(xcursor) if xcursor else None
    out_dir = os.path.dirname(tool_exe)
    shot_prefix = prefix


def caller_line(depth=2):
    """file:line of the test code that called: depth frames up, then past this module's frames."""
    frame = inspect.currentframe()
    for _ in range(depth):
        frame = frame.f_back
    while frame.f_back is not None and frame.f_code.co_filename == __file__:
        frame = frame.f_back
    return "%s:%d" % (os.path.basename(frame.f_code.co_filename), frame.f_lineno)


def ok(condition, message, line=None):
    global passed, failed
    line = line or caller_line()
    if condition:
        passed += 1
        print("%s: ok: %s" % (line, message), flush=True)
    else:
        failed += 1
        print("%s: FAIL: %s" % (line, message), flush=True)
    return condition


def run_each(runs, fresh=False):
    """A test script's runs, each after a line naming it. With `fresh`, first checks that no tool's
    window is left from before (1 when one is)."""
    if fresh:
        code, lines = probe("wait-gone", "10")
        if not ok(code == 0, "no WindowHider window before the test (%s)" % " ".join(lines)):
            return 1
    for run in runs:
        print("--- %s" % run.__name__, flush=True)
        run()
    return None


def wait_until(predicate, seconds):
    """Polls predicate until it gives a true value or the deadline passes; gives the last value."""
    end = time.monotonic() + seconds
    while True:
        value = predicate()
        if value or time.monotonic() >= end:
            return value
        time.sleep(POLL)


def wait_value(read, accept, seconds=PAINT_SECONDS):
    """Reads until accept(value) holds or the deadline passes; gives the last value read."""
    end = time.monotonic() + seconds
    while True:
        value = read()
        if accept(value) or time.monotonic() >= end:
            return value
        time.sleep(POLL)


def finish(main):
    """Runs main, ends every process it left running, prints the count and exits."""
    status = 1
    try:
        status = main()
        if status is None:
            print("%d passed, %d failed" % (passed, failed), flush=True)
            status = 1 if failed else 0
    finally:
        for leftover in started:
            if leftover.poll() is None:
                leftover.kill()
                leftover.wait()
    sys.exit(status)


# --- the probe ---------------------------------------------------------------------------------

def probe(*args):
    result = subprocess.run(["wine", probe_exe, *args], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, timeout=120)
    return result.returncode, result.stdout.decode("utf-8", "replace").splitlines()


def fields(items):
    pairs = (item.rstrip("\r").split("=", 1) for item in items if "=" in item)
    return {key: value for key, value in pairs}


def probe_facts(*args):
    return fields(probe(*args)[1])


def probe_controls():
    _, lines = probe("controls")
    return [fields(line.split("\t")) for line in lines if line.startswith("z=")]


def numbers(text):
    return tuple(int(n) for n in text.split(","))


def rect_of(controls, child_id):
    return numbers(control_of(controls, child_id)["rect"])


def control_of(controls, child_id):
    for control in controls:
        if control.get("id") == str(child_id):
            return control
    raise RuntimeError("no child %d in %r" % (child_id, controls))


# --- the screen and input ----------------------------------------------------------------------

class Shot:
    """One screenshot of the X root window."""

    def __init__(self):
        command = ["import", "-window", "root", "-depth", "8", "ppm:-"]
        data = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              check=True, timeout=60).stdout
        tokens, at = [], 0
        while len(tokens) < 4:  # P6 width height maxval, then one whitespace byte
            while data[at:at + 1].isspace():
                at += 1
            start = at
            while not data[at:at + 1].isspace():
                at += 1
            tokens.append(data[start:at])
        if tokens[0] != b"P6" or tokens[3] != b"255":
            raise RuntimeError("unexpected screenshot header %r" % tokens)
        self.width, self.height = int(tokens[1]), int(tokens[2])
        self.data = data
        self.pixels = data[at + 1:]

    def pixel(self, x, y):
        k = 3 * (y * self.width + x)
        return tuple(self.pixels[k:k + 3])

    def pixels_in(self, rect):
        """The pixels inside rect (left, top, right, bottom; right and bottom excluded), row by
        row."""
        left, top, right, bottom = rect
        return [self.pixel(x, y) for y in range(top, bottom) for x in range(left, right)]

    def colours_in(self, rect):
        """The set of colours inside rect."""
        return set(self.pixels_in(rect))

    def save_crop(self, rect, name, scale):
        """The screenshot saved, and rect cut out of it and enlarged scale times as name.png."""
        left, top, right, bottom = rect
        path = os.path.join(out_dir, "%s.png" % name)
        subprocess.run(["convert", self.save(name), "-crop", "%dx%d+%d+%d"
                        % (right - left, bottom - top, left, top), "+repage", "-scale",
                        "%d%%" % (scale * 100), path], check=True, timeout=60)
        print("    crop saved: %s" % path, flush=True)

    def save(self, name):
        path = os.path.join(out_dir, "%s_%s.ppm" % (shot_prefix, name))
        with open(path, "wb") as f:
            f.write(self.data)
        png = path[:-4] + ".png"
        if subprocess.run(["convert", path, png], stderr=subprocess.DEVNULL).returncode == 0:
            os.remove(path)
            path = png
        print("    screenshot saved: %s" % path, flush=True)
        return path


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=30)


def click(x, y):
    xdotool("mousemove", str(x), str(y), "click", "1")


def key(name):
    return lambda: xdotool("key", name)


# --- the tool ----------------------------------------------------------------------------------

def launch(*command, stdout=subprocess.DEVNULL):
    process = subprocess.Popen(command, cwd=out_dir, stdout=stdout, stderr=subprocess.DEVNULL)
    started.append(process)
    return process


def start_tool():
    process = launch("wine", tool_exe)
    code, lines = probe("wait-window", str(START_SECONDS))
    if not ok(code == 0, "the tool's window appeared (%s)" % " ".join(lines), caller_line()):
        process.kill()
        process.wait()
        return None
    return process


def kill_tool(process):
    """SIGKILL: no clean-up of any kind runs; then the tool's window is gone."""
    process.kill()
    process.wait()
    code, _ = probe("wait-gone", str(EXIT_SECONDS))
    ok(code == 0, "the killed tool's window is gone", caller_line())


def wait_exit(process, how):
    line = caller_line()
    try:
        code = process.wait(timeout=EXIT_SECONDS)
    except subprocess.TimeoutExpired:
        ok(False, "%s: the process still runs after %d s" % (how, EXIT_SECONDS), line)
        Shot().save("end_" + how.replace(" ", "_").replace("+", ""))
        process.kill()
        process.wait()
        return
    ok(code == 0, "%s: the process ended with exit code %d" % (how, code), line)


def tool_is_active():
    facts = probe_facts("focus")
    active = facts.get("active_is_tool") == "1" and facts.get("focus_in_tool") == "1"
    return facts if active else None


def check_focus_on(child_id, label):
    def focused():
        facts = probe_facts("focus")
        return facts if facts.get("focus_id") == str(child_id) else None

    facts = wait_until(focused, PAINT_SECONDS) or probe_facts("focus")
    ok(facts.get("focus_id") == str(child_id), "focus is on child %s (%s), expected %d (%s)"
       % (facts.get("focus_id"), facts.get("focus_caption"), child_id, label), caller_line())


# --- windows of other programs ---------------------------------------------------------------

class Target:
    """One wh_target_app.exe: a top-level window, and a child button, an owned popup, a chain of
    popups or many popups if asked for."""

    def __init__(self, place, title, *extra):
        line = caller_line()
        x, y, w, h = place
        self.process = launch("wine", target_exe, str(x), str(y), str(w), str(h), title,
                                      *extra, stdout=subprocess.PIPE)
        want = 1 + sum(extra.count(option) for option in
                       ("--child-button", "--owned-popup", "--popup-chain", "--popups",
                        "--app-forms", "--three-buttons", "--shape"))
        self.handles = read_handles(self.process, want)
        self.window = self.handles.get("window")
        self.button = self.handles.get("button")
        self.popup = self.handles.get("popup")
        self.chain = self.handles.get("chain", "").split(",") if "chain" in self.handles else []
        self.popups = self.handles.get("popups", "").split(",") if "popups" in self.handles else []
        self.forms = self.handles.get("forms", "").split(",") if "forms" in self.handles else []
        self.buttons = (self.handles.get("buttons", "").split(",") if "buttons" in self.handles
                        else [])
        self.content = self.handles.get("content")
        ok(len(self.handles) == want, "wh_target_app %r printed %s" % (title[:40], self.handles),
           line)

    def close(self):
        """Posts WM_CLOSE and waits until the process has ended."""
        line = caller_line()
        probe("close", self.window)
        try:
            code = self.process.wait(timeout=EXIT_SECONDS)
        except subprocess.TimeoutExpired:
            ok(False, "the target did not end after WM_CLOSE", line)
            self.kill()
            return
        ok(code == 0, "the target ended with exit code %d after WM_CLOSE" % code, line)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def read_handles(process, want):
    """name=decimal lines from the target's output, until there are want of them."""
    handles, pending = {}, b""
    end = time.monotonic() + START_SECONDS
    while len(handles) < want and time.monotonic() < end:
        ready, _, _ = select.select([process.stdout], [], [], end - time.monotonic())
        if not ready:
            break
        chunk = os.read(process.stdout.fileno(), 4096)
        if not chunk:
            break
        pending += chunk
        *lines, pending = pending.split(b"\n")
        handles.update(fields_of(lines))
    return handles


def fields_of(lines):
    pairs = (line.decode().strip().split("=", 1) for line in lines if b"=" in line)
    return {key: value for key, value in pairs}


def win(handle):
    return probe_facts("win", handle)


def mark_of(handle):
    """The mark a run of the tool left on the window: "none", or "process,start,seen" once that
    run saw its hide done, "process,start,on-its-way" before."""
    return win(handle).get("mark")


def unmarked(mark):
    return mark == "none"


def wait_mark(handle, accept, label):
    """Waits until the window's mark is accepted; reports it and returns it."""
    mark = wait_value(lambda: mark_of(handle), accept)
    ok(accept(mark), "%s: mark %s" % (label, mark), caller_line())
    return mark



def check_window(target, handle, visible, rect, label):
    """A window of another program: shown or hidden as expected, and still at rect."""
    line = caller_line()
    want = "1" if visible else "0"
    facts = wait_value(lambda: win(handle), lambda f: f.get("visible") == want)
    ok(facts.get("visible") == want, "%s: %s visible %s, expected %s"
       % (label, target, facts.get("visible"), want), line)
    ok(facts.get("rect") == rect, "%s: %s at %s, expected %s"
       % (label, target, facts.get("rect"), rect), line)
