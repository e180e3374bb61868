#!/usr/bin/env python3
"""What a pick takes where Windows has shapes of its own, with the real WindowHider.exe under
Wine and real input, with and without Shift: a store app's content is taken as its frame
(ApplicationFrameWindow), which F1 hides and F2 shows; the shell's desktop (Progman, or a WorkerW
holding the icons' view) and the empty desktop are no window: F1 says so, greys nothing, and
hides or marks nothing. Runs inside tests/wine/wine-env.sh.

    python3 test_shapes.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor wh_poke.exe
"""
import e2e_support as support
import test_hotkeys as hk
import test_pick as pick
import test_what_hides as hides
from e2e_support import (Target, caller_line, check_window, ok, start_tool, unmarked,
                         wait_value, win, xdotool)

NOTHING_PICKED = "没有指定窗口"
EMPTY_DESKTOP = (860, 620)  # clear of the tool and of every target


def drag(point, shift, expected, label):
    """A drag from the cross-hair to point, Shift held from the press to after the release if
    asked; the title box shows expected during the drag and after it."""
    if not shift:
        pick.drag_onto(point, expected, label)
        return
    line = caller_line()
    sx, sy = hides.press_on_the_picture_box()
    xdotool("keydown", "shift")
    pick.move_in_steps((sx, sy), point)
    shown = pick.wait_caption(expected)
    ok(shown == expected, "%s: during the drag 编辑框1 shows %r" % (label, shown), line)
    pick.let_go("shift")  # the key after the button, with a pause: Wine can lose it otherwise
    pick.wait_capture(-1)
    pick.check_edit_text(expected, label + ", after the release")


def check_no_window(windows, label):
    """F1 after a pick of no window: the box says so, nothing greys, and each window of windows
    stays shown and unmarked."""
    line = caller_line()
    hk.press("F1")
    box = wait_value(pick.message_box, lambda facts: facts.get("box") == "1")
    ok(box.get("box") == "1" and box.get("box_text") == NOTHING_PICKED,
       "%s: F1 opens a box saying %r: box=%s %r" % (label, NOTHING_PICKED, box.get("box"),
                                                     box.get("box_text")), line)
    if box.get("box") == "1":
        hk.close_box()
    pick.check_enabled("1", label + ", F1")
    for name, handle in windows.items():
        facts = win(handle)
        ok(facts.get("visible") == "1" and unmarked(facts.get("mark")),
           "%s: after F1 %s is visible %s, mark %s" % (label, name, facts.get("visible"),
                                                        facts.get("mark")), line)


def run_store_app():
    """A pick on the app's content, with or without Shift, takes the frame: F1 hides the frame,
    F2 shows it."""
    target = Target(pick.LEFT, "Store app", "--shape", "store")
    if not ok(target.content is not None, "a frame holding the app's window: %s"
              % target.handles):
        target.kill()
        return
    rect = win(target.window).get("rect")
    at = support.probe_facts("at", *map(str, pick.client_centre(pick.LEFT)))
    ok(at.get("at") == target.content and at.get("at_class") == "Windows.UI.Core.CoreWindow",
       "under the point is the app's window: %s (%s)" % (at.get("at"), at.get("at_class")))
    tool = start_tool()
    if tool is None:
        return
    for shift in (False, True):
        label = "Shift" if shift else "no Shift"
        drag(pick.client_centre(pick.LEFT), shift, "Store app", label + ", the app's content")
        hk.press("F1")
        check_window("the frame", target.window, False, rect, label + ", F1")
        pick.check_enabled("0", label + ", F1")
        hk.press("F2")
        check_window("the frame", target.window, True, rect, label + ", F2")
        pick.check_enabled("1", label + ", F2")
    pick.close_with_esc(tool, "Esc")
    target.close()


def run_shell_desktop():
    """The icons' list view on Progman and on a WorkerW, with or without Shift, is a pick of no
    window."""
    tool = start_tool()
    if tool is None:
        return
    for shape in ("progman", "workerw"):
        target = Target(pick.LEFT, "Desktop " + shape, "--shape", shape)
        if not ok(target.content is not None, "%s holding the icons' view: %s"
                  % (shape, target.handles)):
            target.kill()
            continue
        at = support.probe_facts("at", *map(str, pick.client_centre(pick.LEFT)))
        ok(at.get("at") == target.content and at.get("at_class") == "SysListView32",
           "under the point is the icons' list view: %s (%s)" % (at.get("at"),
                                                                 at.get("at_class")))
        windows = {shape: target.window, "the icons": target.content}
        for shift in (False, True):
            label = "%s, %s" % (shape, "Shift" if shift else "no Shift")
            drag(pick.client_centre(pick.LEFT), shift, "", label)
            check_no_window(windows, label)
        target.close()
    pick.close_with_esc(tool, "Esc")


def run_empty_desktop():
    """The empty desktop (the desktop window under Wine), with or without Shift, is a pick of no
    window, and the desktop window carries no mark after F1, nor after a kill."""
    at = support.probe_facts("at", *map(str, EMPTY_DESKTOP))
    if not ok(at.get("at_class") == "#32769", "under %s is the desktop window: %s (%s)"
              % (EMPTY_DESKTOP, at.get("at"), at.get("at_class"))):
        return
    tool = start_tool()
    if tool is None:
        return
    windows = {"the desktop window": at.get("at")}
    for shift in (False, True):
        label = "the empty desktop, %s" % ("Shift" if shift else "no Shift")
        drag(EMPTY_DESKTOP, shift, "", label)
        check_no_window(windows, label)
    support.kill_tool(tool)
    mark = win(at.get("at")).get("mark")
    ok(unmarked(mark), "after the kill the desktop window carries no mark: %s" % mark)


def main():
    if not hk.configure("e2e_shapes"):
        return 2
    return support.run_each((run_store_app, run_shell_desktop, run_empty_desktop), fresh=True)


if __name__ == "__main__":
    support.finish(main)
