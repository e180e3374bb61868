#!/usr/bin/env python3
"""The window menu's "开机时启动" under real input (xdotool), with the real WindowHider.exe under
Wine: the start and the close write nothing; Alt+Space, B adds the tool's quoted path to the user's
start-up programs and the item shows checked the next time the menu opens; again removes the
value; a value naming another copy of the tool shows unchecked, and choosing the item then names
this one; what `reg add` and `reg delete` change while the tool runs shows the next time the menu
opens (by Alt+Space or a right click on the caption). The item's check mark is read from a
screenshot of the open menu (a menu of another process is out of Wine's reach). Runs inside
tests/wine/wine-env.sh.

    python3 test_start_with_windows.py WindowHider.exe wh_probe.exe xcursor
"""
import os
import subprocess
import sys

import e2e_support as support
from e2e_support import Shot, caller_line, numbers, ok, probe_facts, start_tool, wait_value, xdotool

RUN_PATH = "HKCU\\" + support.source_constant("hotkeys/startup_entry.h",
                                              "kRunKeyPath").replace("\\\\", "\\")
VALUE = support.source_constant("hotkeys/startup_entry.h", "kRunValueName")
OTHER_COPY = "\"D:\\Old\\WindowHider.exe\""


def stored():
    """The tool's value under the Run key as `reg query` prints it: (type, text), or None."""
    out = subprocess.run(["wine", "reg", "query", RUN_PATH, "/v", VALUE], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=120)
    for line in out.stdout.decode("utf-8", "replace").splitlines():
        parts = line.strip().split(None, 2)
        if out.returncode == 0 and len(parts) >= 2 and parts[0] == VALUE:
            return parts[1], parts[2] if len(parts) > 2 else ""
    return None


def this_path():
    """The tool as Wine names it to the program: its Unix path on drive Z:."""
    return "Z:" + os.path.abspath(support.tool_exe).replace("/", "\\")


def check_stored(want, label):
    found = stored()
    if want is None:
        good = found is None
    else:
        good = found == ("REG_SZ", want)
    ok(good, "%s: the Run value is %s, expected %s" % (label, found, want), caller_line())


def check_mark(shot, rect, dpi):
    """Dark pixels where the last item's check mark goes: in its row, left of its text, inside the
    menu's frame."""
    left, top, right, bottom = rect
    scale = dpi / 96.0
    inside = int(round(4 * scale))
    row = int(round(16 * scale))
    strip = (left + inside, bottom - inside - row, left + inside + row, bottom - inside)
    return sum(1 for r, g, b in shot.pixels_in(strip) if r + g + b < 3 * 96), strip


def open_menu(label, right_click):
    """Alt+Space with the tool active, or a right click on its caption: the window menu up, and its
    rect."""
    line = caller_line()
    wait_value(support.tool_is_active, lambda facts: facts is not None)
    if right_click:
        left, top, right, _ = numbers(probe_facts("window")["rect"])
        xdotool("mousemove", str((left + right) // 2), str(top + 12), "click", "3")
    else:
        xdotool("key", "alt+space")
    facts = wait_value(lambda: probe_facts("menu"), lambda f: f.get("exists") == "1")
    ok(facts.get("exists") == "1", "%s: %s opens the window menu"
       % (label, "a right click on the caption" if right_click else "Alt+Space"), line)
    return numbers(facts["rect"]) if "rect" in facts else None


def check_item(checked, label, right_click=False):
    """Opens the menu, reads the item's check mark, and chooses the item with B."""
    line = caller_line()
    rect = open_menu(label, right_click)
    if rect is None:
        return
    dpi = int(probe_facts("dpi").get("dpi", "96"))

    def read():
        shot = Shot()
        return shot, check_mark(shot, rect, dpi)

    shot, (dark, strip) = wait_value(read, lambda found: (found[1][0] > 0) == checked)
    if not ok((dark > 0) == checked, "%s: the item shows %s (%d dark pixels in %s of the menu %s)"
              % (label, "checked" if checked else "unchecked", dark, strip, rect), line):
        shot.save_crop(rect, "start_with_windows_menu", 3)
    xdotool("key", "b")
    gone = wait_value(lambda: probe_facts("menu"), lambda f: f.get("exists") == "0")
    ok(gone.get("exists") == "0", "%s: B chooses the item and closes the menu" % label, line)


def reg(*args):
    subprocess.run(["wine", "reg", *args, "/f"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)


def reg_add(text):
    reg("add", RUN_PATH, "/v", VALUE, "/t", "REG_SZ", "/d", text)


def run_check_uncheck_and_changes_meanwhile():
    reg("delete", RUN_PATH, "/v", VALUE)
    tool = start_tool()
    if tool is None:
        return
    check_stored(None, "after the start")
    quoted = "\"%s\"" % this_path()
    check_item(False, "at first")
    check_stored(quoted, "checked")
    check_item(True, "with the value naming this executable")
    check_stored(None, "unchecked")
    # Each change below is made with the item shown the other way: the menu must read it afresh.
    reg_add(this_path().upper())
    check_item(True, "with this path unquoted in upper case, added meanwhile", right_click=True)
    check_stored(None, "unchecked over this path in upper case")
    reg_add(OTHER_COPY)
    check_stored(OTHER_COPY, "another copy written by reg add")
    check_item(False, "with the value naming another copy")
    check_stored(quoted, "checked over another copy")
    reg_add(OTHER_COPY)
    check_item(False, "with another copy written over this path meanwhile")
    check_stored(quoted, "checked over another copy again")
    reg("delete", RUN_PATH, "/v", VALUE)
    check_item(False, "with the value deleted meanwhile")
    check_stored(quoted, "checked after the delete")
    check_item(True, "checked, once more")
    check_stored(None, "unchecked at the end")
    support.probe("close", str(int(probe_facts("window")["hwnd"], 16)))
    support.wait_exit(tool, "WM_CLOSE")
    check_stored(None, "after the close")


def main():
    if len(sys.argv) != 4:
        print("usage: %s WindowHider.exe wh_probe.exe xcursor" % os.path.basename(sys.argv[0]))
        return 2
    support.configure(sys.argv[1], sys.argv[2], sys.argv[3], prefix="e2e_start_with_windows")
    return support.run_each((run_check_uncheck_and_changes_meanwhile,), fresh=True)


if __name__ == "__main__":
    support.finish(main)
