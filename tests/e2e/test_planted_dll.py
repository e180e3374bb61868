#!/usr/bin/env python3
"""No DLL planted beside WindowHider.exe is loaded, with the real tool under Wine: the tool loads
shcore.dll at start, for the display scale, and dwmapi.dll at its first drag, and files of those
names that record who loads them lie beside a copy of the tool, with Wine told to prefer such
files to its own. A program beside them that loads each by its name alone is the control: it
takes the planted file. Runs inside tests/wine/wine-env.sh.

    python3 test_planted_dll.py WindowHider.exe wh_probe.exe wh_target_app.exe wh_load_dll.exe \\
        DLL...
"""
import os
import shutil
import subprocess
import sys

import e2e_support as support
import test_pick as pick
import test_what_hides as what
from e2e_support import Target, caller_line, ok, probe, xdotool

TITLE = "Planted"


def record_of(dll):
    """The programs that loaded the planted file, one path a line."""
    try:
        with open(dll + ".loaded", encoding="utf-8") as f:
            return f.read().split()
    except FileNotFoundError:
        return []


def check_the_control(control, dlls, env):
    """A load by name alone from the tool's folder takes each planted file."""
    for dll in dlls:
        name = os.path.basename(dll)
        answer = subprocess.run(["wine", control, name], cwd=os.path.dirname(control), env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=120)
        loaded = support.fields(answer.stdout.decode("utf-8", "replace").splitlines())
        record = record_of(dll)
        ok(len(record) == 1 and record[0].lower().endswith("wh_load_dll.exe"),
           "a load of %s by name alone takes the planted file (%s; its record: %s)"
           % (name, loaded, record))
        if record:
            os.remove(dll + ".loaded")


def check_no_record(dlls, when):
    line = caller_line()
    for dll in dlls:
        ok(record_of(dll) == [], "%s: the tool loaded no planted %s (its record: %s)"
           % (when, os.path.basename(dll), record_of(dll)), line)


def main():
    if len(sys.argv) < 6:
        print("usage: %s WindowHider.exe wh_probe.exe wh_target_app.exe wh_load_dll.exe DLL..."
              % os.path.basename(sys.argv[0]))
        return 2
    support.configure(sys.argv[1], sys.argv[2], prefix="e2e_planted_dll", target=sys.argv[3])
    code, lines = probe("wait-gone", "10")
    if not ok(code == 0, "no WindowHider window before the test (%s)" % " ".join(lines)):
        return 1
    folder = os.path.join(support.out_dir, "planted_dll")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    tool = shutil.copy(support.tool_exe, folder)
    control = shutil.copy(sys.argv[4], folder)
    dlls = [shutil.copy(dll, folder) for dll in sys.argv[5:]]
    names = [os.path.splitext(os.path.basename(dll))[0] for dll in dlls]
    env = dict(os.environ)
    env["WINEDLLOVERRIDES"] = env.get("WINEDLLOVERRIDES", "") + ";%s=n,b" % ",".join(names)
    print("WINEDLLOVERRIDES=%s" % env["WINEDLLOVERRIDES"], flush=True)
    check_the_control(control, dlls, env)

    target = Target(pick.LEFT, TITLE)
    process = subprocess.Popen(["wine", tool], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    support.started.append(process)
    code, lines = probe("wait-window", str(support.START_SECONDS))
    if ok(code == 0, "the copy of the tool started (%s)" % " ".join(lines)):
        check_no_record(dlls, "at start")
        # The outline lies on the frame the tool read, and reading it loads dwmapi.dll.
        before, points = what.drag_over(target, TITLE, "the first drag")
        xdotool("mouseup", "1")
        what.check_outline_gone(before, points, "after the release")
        check_no_record(dlls, "after a drag")
        pick.close_with_esc(process, "Esc")
    target.close()
    return None


if __name__ == "__main__":
    support.finish(main)
