#!/usr/bin/env python3
"""What the user picks is what hides, with the real WindowHider.exe under Wine and real input:
the outline during a drag and its end at the release, at a lost capture and at Esc; Shift for the
whole window; a target's owned popup hidden and shown with it, through F1, F2, Esc and a kill;
and the end of the session. Runs inside tests/wine/wine-env.sh.

    python3 test_what_hides.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor wh_poke.exe
"""

import time

import e2e_support as support
import test_hotkeys as hk
import test_pick as pick
from e2e_support import (PICTURE, Shot, Target, caller_line, check_window, ok, probe,
                         probe_controls, probe_facts, rect_of, start_tool, wait_exit, wait_until,
                         wait_value, win, xdotool)

RED = (255, 0, 0)
POPUP = (40, 260, 220, 120)  # the owned popup, below the target and clear of the tool


def edge_points(rect):
    """A point in the middle of each side, one pixel inside the window's rectangle: on the
    outline while it is drawn."""
    left, top, right, bottom = support.numbers(rect)
    mx, my = (left + right) // 2, (top + bottom) // 2
    return [(mx, top + 1), (mx, bottom - 2), (left + 1, my), (right - 2, my)]


def tool_windows():
    return probe_facts("tool-windows").get("tool_windows")


def press_on_the_picture_box():
    sx, sy = pick.beside_the_last(*pick.centre(rect_of(probe_controls(), PICTURE)))
    xdotool("mousemove", str(sx), str(sy))
    xdotool("mousedown", "1")
    facts = pick.wait_capture(PICTURE)
    ok(facts.get("capture_id") == str(PICTURE), "the press on the picture box started a pick "
       "(capture on child %s)" % facts.get("capture_id"), caller_line())
    return sx, sy


def drag_over(target, title, label):
    """Presses on the picture box and moves onto the target's client area, holding the button;
    checks the outline on the screen, that other programs' WindowFromPoint passes through it,
    and the title shown. Returns the screenshot taken before the press."""
    line = caller_line()
    rect = win(target.window).get("rect")
    points = edge_points(rect)
    before = Shot()
    sx, sy = press_on_the_picture_box()
    pick.move_in_steps((sx, sy), pick.client_centre(pick.LEFT))
    shown = pick.wait_caption(title)
    ok(shown == title, "%s: during the drag 编辑框1 shows %r" % (label, shown), line)
    drawn = wait_until(lambda: all(Shot().pixel(x, y) == RED for x, y in points),
                       support.PAINT_SECONDS)
    during = Shot()
    ok(drawn, "%s: the outline is on the target's edges: %s" % (
        label, [(p, before.pixel(*p), during.pixel(*p)) for p in points]), line)
    if not drawn:
        during.save("outline_missing")
    for x, y in points:
        facts = probe_facts("at", str(x), str(y))
        ok(facts.get("at_is_tool") == "0" and facts.get("at_root") == target.window,
           "%s: WindowFromPoint at %d,%d on the outline finds %s (root %s, class %s), the "
           "target is %s" % (label, x, y, facts.get("at"), facts.get("at_root"),
                             facts.get("at_class"), target.window), line)
    return before, points


def check_outline_gone(before, points, label, tool_running=True):
    line = caller_line()
    back = wait_until(lambda: all(Shot().pixel(*p) == before.pixel(*p) for p in points),
                      support.PAINT_SECONDS)
    after = Shot()
    ok(back, "%s: the target's edges are as before the drag: %s" % (
        label, [(p, before.pixel(*p), after.pixel(*p)) for p in points]), line)
    if tool_running:
        count = wait_value(tool_windows, lambda n: n == "1")
        ok(count == "1", "%s: the tool has %s visible top-level windows" % (label, count), line)


def run_outline_ends():
    """The outline during a drag, and gone again after the release, a lost capture and Esc,
    which ends the drag and leaves the tool running."""
    target = Target(pick.LEFT, "Outlined")
    tool = start_tool()
    ends = [
        ("the release", lambda: xdotool("mouseup", "1")),
        ("a lost capture", lambda: ok(hk.poke("take-capture").get("taken") == "1",
                                      "another window took the capture", caller_line())),
        ("Esc", lambda: xdotool("key", "Escape")),
    ]
    for how, end in ends:
        before, points = drag_over(target, "Outlined", how)
        end()
        facts = pick.wait_capture(-1)
        ok(facts.get("capture") == pick.NO_PICK, "%s ended the pick (capture %s)"
           % (how, facts.get("capture")))
        check_outline_gone(before, points, "after " + how)
        xdotool("mouseup", "1")
    # The Esc that ended the last drag keeps a quick second one from closing the tool.
    time.sleep(support.ESC_QUIET_SECONDS)
    pick.close_with_esc(tool, "Esc after the drags")
    target.close()


def run_shift_picks_the_whole_window():
    """Without Shift the child button under the pointer is picked; with Shift, its window."""
    target = Target(pick.LEFT, "Whole window", "--child-button", "按钮 A")
    tool = start_tool()
    button = pick.centre(win(target.button).get("rect"))
    top_rect = win(target.window).get("rect")
    for shift, picked, title in ((False, target.button, "按钮 A"),
                                 (True, target.window, "Whole window")):
        label = "Shift" if shift else "no Shift"
        sx, sy = press_on_the_picture_box()
        if shift:
            xdotool("keydown", "shift")
        pick.move_in_steps((sx, sy), button)
        shown = pick.wait_caption(title)
        ok(shown == title, "%s: during the drag 编辑框1 shows %r" % (label, shown))
        # The key after the button, with a pause: Wine can lose a release sent right after it.
        pick.let_go(*(["shift"] if shift else []))
        pick.wait_capture(-1)
        pick.check_edit_text(title, label + ", after the release")
    hk.press("F1")
    check_window("the whole window", target.window, False, top_rect, "F1 after a Shift pick")
    hk.press("F2")
    check_window("the whole window", target.window, True, top_rect, "F2 after a Shift pick")
    pick.close_with_esc(tool, "Esc")
    target.close()


def popup_target():
    target = Target(pick.LEFT, "Has a popup", "--owned-popup", *map(str, POPUP), "Find")
    rects = {name: win(handle).get("rect")
             for name, handle in (("window", target.window), ("popup", target.popup))}
    return target, rects


def check_both(target, rects, visible, label):
    line = caller_line()
    for name, handle in (("the window", target.window), ("its popup", target.popup)):
        want = "1" if visible else "0"
        facts = wait_value(lambda: win(handle), lambda f: f.get("visible") == want)
        ok(facts.get("visible") == want, "%s: %s visible %s, expected %s"
           % (label, name, facts.get("visible"), want), line)
        ok(facts.get("rect") == rects["window" if handle == target.window else "popup"],
           "%s: %s at %s" % (label, name, facts.get("rect")), line)
        ok(facts.get("mark") == "none" or visible is False,
           "%s: %s carries mark %s" % (label, name, facts.get("mark")), line)


def run_owned_popup():
    """F1 hides a window and its owned popup, F2 shows both; Esc shows both; a kill leaves both
    hidden until the next start."""
    target, rects = popup_target()
    tool = start_tool()
    pick.drag_onto(pick.client_centre(pick.LEFT), "Has a popup", "the window with a popup")
    hk.press("F1")
    check_both(target, rects, False, "F1")
    hk.press("F2")
    check_both(target, rects, True, "F2")
    hk.press("F1")
    check_both(target, rects, False, "F1 before Esc")
    pick.close_with_esc(tool, "Esc")
    check_both(target, rects, True, "after Esc")

    tool = start_tool()
    pick.drag_onto(pick.client_centre(pick.LEFT), "Has a popup", "the window with a popup")
    hk.press("F1")
    check_both(target, rects, False, "F1 before the kill")
    tool.kill()  # SIGKILL: no clean-up of any kind runs
    tool.wait()
    ok(probe("wait-gone", "10")[0] == 0, "the killed tool's window is gone")
    for name, handle in (("the window", target.window), ("its popup", target.popup)):
        ok(win(handle).get("visible") == "0", "after the kill %s is still hidden" % name)
    tool = start_tool()
    for name, handle in (("the window", target.window), ("its popup", target.popup)):
        # The start's walk sends the show to the target's thread and goes on: wait for it.
        facts = wait_value(lambda: win(handle),
                           lambda f: f.get("visible") == "1" and f.get("mark") == "none")
        ok(facts.get("visible") == "1" and facts.get("mark") == "none",
           "when the next start's window exists, %s is visible (%s) with mark %s"
           % (name, facts.get("visible"), facts.get("mark")))
    pick.close_with_esc(tool, "Esc")
    target.close()


def run_end_of_session():
    """WM_QUERYENDSESSION alone shows the hidden target again, before any program ends, and is
    answered yes; the tool goes on and F1 hides it again. WM_ENDSESSION(TRUE) shows it. An
    installer's close (ENDSESSION_CLOSEAPP) ends the tool with exit code 0, the target shown."""
    target = Target(pick.LEFT, "Session")
    rect = win(target.window).get("rect")
    tool = start_tool()
    pick.drag_onto(pick.client_centre(pick.LEFT), "Session", "the session's window")
    hk.press("F1")
    check_window("the target", target.window, False, rect, "F1")
    answer = hk.poke("query-end-session")
    ok(answer.get("query_answered") == "1" and answer.get("query_answer") == "1",
       "WM_QUERYENDSESSION alone answered yes: %s" % answer)
    check_window("the target", target.window, True, rect, "after WM_QUERYENDSESSION alone")
    hk.press("F1")
    check_window("the target", target.window, False, rect, "F1 after the question")
    answer = hk.poke("end-session")
    ok(answer.get("query_answered") == "1" and answer.get("query_answer") == "1",
       "WM_QUERYENDSESSION answered yes: %s" % answer)
    check_window("the target", target.window, True, rect, "after WM_ENDSESSION(TRUE)")
    ok(win(target.window).get("mark") == "none", "the mark is gone: %s"
       % win(target.window).get("mark"))
    pick.close_with_esc(tool, "Esc")

    tool = start_tool()
    pick.drag_onto(pick.client_centre(pick.LEFT), "Session", "the session's window again")
    hk.press("F1")
    check_window("the target", target.window, False, rect, "F1 before the installer's close")
    answer = hk.poke("close-app")
    ok(answer.get("query_answer") == "1", "ENDSESSION_CLOSEAPP asked and told: %s" % answer)
    wait_exit(tool, "ENDSESSION_CLOSEAPP")
    check_window("the target", target.window, True, rect, "after ENDSESSION_CLOSEAPP")
    target.close()


def main():
    if not hk.configure("e2e_what_hides"):
        return 2
    return support.run_each((run_outline_ends, run_shift_picks_the_whole_window, run_owned_popup,
                             run_end_of_session), fresh=True)


if __name__ == "__main__":
    support.finish(main)
