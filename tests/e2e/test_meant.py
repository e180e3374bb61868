#!/usr/bin/env python3
"""The tool acts only on the window the user meant, with the real WindowHider.exe under Wine and
real input: a handle that the system has given to another program's window since the pick, and a
window that its own program showed and hid again after F1 (closed to its tray icon), at close and
after a kill and a new start. Runs inside tests/wine/wine-env.sh.

    python3 test_meant.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor wh_poke.exe
"""
import e2e_support as support
import test_hotkeys as hk
import test_pick as pick
from e2e_support import (Target, caller_line, check_window, kill_tool, mark_of, ok,
                         start_tool, unmarked, wait_mark, wait_value, win)


def seen(mark):
    return mark is not None and mark.endswith(",seen")


def program(verb, handle, label):
    answer = hk.poke(verb, handle)
    ok(answer.get("done") == "1", "%s: %s answered %s" % (label, verb, answer), caller_line())


def run_reused_handle():
    """A picked window closes and another program's new window gets its handle: F1 and F2 leave
    the new window as it is; F1 says the picked window has gone and greys nothing."""
    old = Target(pick.LEFT, "旧窗口")
    tool = start_tool()
    if tool is None or old.window is None:
        return
    pick.drag_onto(pick.client_centre(pick.LEFT), "旧窗口", "pick the old window")
    old.close()
    new = Target(pick.LEFT, "新窗口", "--take-handle", old.window)
    if not ok(new.window == old.window, "the new window has the old handle: %s, old %s"
              % (new.window, old.window)):
        new.kill()
        pick.close_with_esc(tool, "Esc")
        return
    rect = win(new.window).get("rect")
    hk.press("F1")
    box = wait_value(pick.message_box, lambda facts: facts.get("box") == "1")
    ok(box.get("box_text") == pick.PICKED_GONE, "F1 on the reused handle: the box says %r"
       % box.get("box_text"))
    pick.check_enabled("1", "F1 on the reused handle")
    if box.get("box") == "1":
        hk.close_box()
        hk.wait_boxes("0", "after OK")
    check_window("the new window", new.window, True, rect, "F1 on the reused handle")
    ok(unmarked(mark_of(new.window)), "F1 left no mark on the new window: %s" % mark_of(new.window))
    program("program-hides", new.window, "its program hides the new window")
    hk.press("F2")
    pick.check_enabled("1", "F2 on the reused handle")
    check_window("the new window", new.window, False, rect, "F2 on the reused handle")
    program("program-shows", new.window, "its program shows it again")
    pick.close_with_esc(tool, "Esc")
    check_window("the new window", new.window, True, rect, "after the tool closed")
    new.close()


def hide_then_taken_back(target, rect, label):
    """F1 hides the target; once the tool has seen it hidden, its program shows it, the tool lets
    it go (the mark goes), and its program hides it again."""
    hk.press("F1")
    check_window("the target", target.window, False, rect, "%s: F1" % label)
    wait_mark(target.window, seen, "%s: the tool has seen its hide done" % label)
    program("program-shows", target.window, "%s: its program shows it" % label)
    check_window("the target", target.window, True, rect, "%s: shown by its program" % label)
    wait_mark(target.window, unmarked, "%s: the tool has let it go" % label)
    program("program-hides", target.window, "%s: its program hides it again" % label)
    check_window("the target", target.window, False, rect, "%s: hidden by its program" % label)


def run_closed_to_tray_then_tool_closed():
    """Closing the tool leaves a window that its program took back as that program left it."""
    target = Target(pick.LEFT, "托盘程序")
    rect = win(target.window).get("rect")
    tool = start_tool()
    if tool is None:
        return
    pick.drag_onto(pick.client_centre(pick.LEFT), "托盘程序", "pick")
    hide_then_taken_back(target, rect, "before closing")
    pick.close_with_esc(tool, "Esc")
    ok(win(target.window).get("visible") == "0", "after the tool closed the window is still "
       "hidden, as its program left it: visible %s" % win(target.window).get("visible"))
    target.close()


def run_closed_to_tray_then_tool_killed():
    """After a kill the next start shows what the tool hid, but not a window that its program
    took back and hid again."""
    kept = Target(pick.RIGHT, "仍由工具隐藏")
    target = Target(pick.LEFT, "托盘程序")
    kept_rect = win(kept.window).get("rect")
    rect = win(target.window).get("rect")
    tool = start_tool()
    if tool is None:
        return
    pick.drag_onto(pick.client_centre(pick.RIGHT), "仍由工具隐藏", "pick the kept window")
    hk.press("F1")
    check_window("the kept window", kept.window, False, kept_rect, "F1")
    pick.drag_onto(pick.client_centre(pick.LEFT), "托盘程序", "pick")
    hide_then_taken_back(target, rect, "before the kill")
    kill_tool(tool)
    tool = start_tool()
    if tool is None:
        return
    check_window("the kept window", kept.window, True, kept_rect, "shown by the next start")
    facts = win(target.window)
    ok(facts.get("visible") == "0" and unmarked(facts.get("mark")),
       "the window its program took back stays hidden (visible %s, mark %s)"
       % (facts.get("visible"), facts.get("mark")))
    pick.close_with_esc(tool, "Esc")
    kept.close()
    target.close()


def main():
    if not hk.configure("e2e_meant"):
        return 2
    return support.run_each((run_reused_handle, run_closed_to_tray_then_tool_closed,
                             run_closed_to_tray_then_tool_killed), fresh=True)


if __name__ == "__main__":
    support.finish(main)
