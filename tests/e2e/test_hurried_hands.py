#!/usr/bin/env python3
"""The drag and the pick under hurried hands, with the real WindowHider.exe under Wine and real
input (xdotool): Esc and F3 in the middle of a drag, Shift pressed and let go without a move, a
quick click on the cross-hair, F1 after a pick of no window, Esc held or pressed twice to end a
drag or the key dialog, and a WM_DPICHANGED made by hand. Runs inside tests/wine/wine-env.sh.

    python3 test_hurried_hands.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor \\
        wh_poke.exe
"""
import time

import e2e_support as support
import test_choose_keys as choose
import test_hotkeys as hk
import test_pick as pick
import test_what_hides as what
from e2e_looks import check_picture
from e2e_support import (BUTTON1, PICTURE, Shot, Target, caller_line, check_window, ok,
                         probe_controls, probe_facts, start_tool, wait_until, wait_value, win,
                         xdotool)

DESKTOP = (900, 650)  # clear of the tool and of every target
NOTHING_PICKED = "没有指定窗口"
SETTLE_SECONDS = 1.0  # how long an outline left behind would have to show itself
ESC_HELD_SECONDS = 1.2  # Windows repeats a held key after about half a second
ESC_AGAIN_MS = 150  # a second Esc as quick hands press it


def check_drag_over(label, outlined_rect, points_before):
    """The drag has ended: no capture, the cross-hair back in its box, and no red on the
    outlined window's edges, still a moment later."""
    line = caller_line()
    facts = pick.wait_capture(-1)
    ok(facts.get("capture") == pick.NO_PICK, "%s: the capture is %s (child %s)"
       % (label, facts.get("capture"), facts.get("capture_id")), line)
    points = what.edge_points(outlined_rect)
    gone = wait_until(lambda: all(Shot().pixel(*p) != what.RED for p in points),
                      support.PAINT_SECONDS)
    time.sleep(SETTLE_SECONDS)  # the outline must stay away, not only blink away
    later = Shot()
    ok(gone and all(later.pixel(*p) != what.RED for p in points),
       "%s: no red on the edges a second later: %s" % (
           label, [(p, points_before.pixel(*p), later.pixel(*p)) for p in points]), line)


def outline_drawn(rect):
    points = what.edge_points(rect)
    return wait_until(lambda: all(Shot().pixel(*p) == what.RED for p in points),
                      support.PAINT_SECONDS)


def run_esc_during_a_drag():
    """Esc in the middle of a drag ends the drag: the tool keeps running, A stays hidden and is
    still the target, and nothing of the drag is left."""
    a = Target(pick.LEFT, "Target A")
    b = Target(pick.RIGHT, "Target B")
    tool = start_tool()
    if tool is None or a.window is None or b.window is None:
        return
    a_rect, b_rect = win(a.window).get("rect"), win(b.window).get("rect")
    pick.drag_onto(pick.client_centre(pick.LEFT), "Target A", "pick A")
    pick.click_control(BUTTON1)
    check_window("A", a.window, False, a_rect, "按钮1")
    before = Shot()
    controls, colours = probe_controls(), probe_facts("colours")
    sx, sy = what.press_on_the_picture_box()
    pick.move_in_steps((sx, sy), pick.client_centre(pick.RIGHT))
    shown = pick.wait_caption("Target B")
    ok(shown == "Target B", "during the drag 编辑框1 shows %r" % shown)
    ok(outline_drawn(b_rect), "the outline is on B during the drag")
    xdotool("key", "Escape")
    check_drag_over("Esc during the drag", b_rect, before)
    if not ok(tool.poll() is None and probe_facts("window").get("exists") == "1",
              "the tool runs on after Esc during the drag (exit code %s)" % tool.poll()):
        pick.let_go()
        check_window("A", a.window, False, a_rect, "Esc during the drag")
        a.close()
        b.close()
        return
    check_window("A", a.window, False, a_rect, "Esc during the drag")
    pick.check_edit_text("Target A", "Esc during the drag")
    check_picture(controls, colours, False, "Esc during the drag")
    pick.let_go()
    # The target is A still: F2 shows it, and B was never touched.
    hk.press("F2")
    check_window("A", a.window, True, a_rect, "F2 after Esc during the drag")
    check_window("B", b.window, True, b_rect, "F2 after Esc during the drag")
    pick.close_with_esc(tool, "Esc after the drag")
    a.close()
    b.close()


def run_f3_during_a_drag():
    """F3 in the middle of a drag hides the tool and ends the drag: no outline, no capture."""
    a = Target(pick.LEFT, "Target A")
    tool = start_tool()
    if tool is None or a.window is None:
        return
    rect = win(a.window).get("rect")
    before = Shot()
    sx, sy = what.press_on_the_picture_box()
    pick.move_in_steps((sx, sy), pick.client_centre(pick.LEFT))
    pick.wait_caption("Target A")
    ok(outline_drawn(rect), "the outline is on A during the drag")
    hk.press("F3")
    hk.wait_tool_visible("0", "F3 during the drag")
    check_drag_over("F3 during the drag", rect, before)
    pick.let_go()
    hk.press("F3")
    hk.wait_tool_visible("1", "F3 again")
    check_window("A", a.window, True, rect, "after F3 during the drag")
    pick.close_with_esc(tool, "Esc")
    a.close()


def run_shift_without_a_move():
    """Shift pressed or let go in the middle of a drag, the pointer still, changes the pick at
    once: the title and the outline; the release keeps what Shift said last."""
    t = Target(pick.LEFT, "Whole window", "--child-button", "按钮 A")
    tool = start_tool()
    if tool is None or t.button is None:
        return
    button = pick.centre(win(t.button).get("rect"))
    rects = {"按钮 A": win(t.button).get("rect"), "Whole window": win(t.window).get("rect")}
    cases = [("Shift pressed", False, "按钮 A", "Whole window"),
             ("Shift let go", True, "Whole window", "按钮 A")]
    for label, held_first, first, then in cases:
        sx, sy = what.press_on_the_picture_box()
        if held_first:
            xdotool("keydown", "shift")
        pick.move_in_steps((sx, sy), button)
        shown = pick.wait_caption(first)
        ok(shown == first, "%s: after the move 编辑框1 shows %r, expected %r"
           % (label, shown, first))
        xdotool("keyup" if held_first else "keydown", "shift")
        shown = pick.wait_caption(then)
        ok(shown == then, "%s, no move: 编辑框1 shows %r, expected %r" % (label, shown, then))
        # Where the two outlines differ: the whole window's top edge is its title bar.
        top = what.edge_points(rects["Whole window"])[0]
        want_red = then == "Whole window"
        seen = wait_until(lambda: (Shot().pixel(*top) == what.RED) == want_red,
                          support.PAINT_SECONDS)
        ok(seen, "%s, no move: the window's top edge at %s is %sred: %s"
           % (label, top, "" if want_red else "not ", Shot().pixel(*top)))
        if held_first:
            pick.let_go()
        else:
            pick.let_go("shift")
        pick.check_edit_text(then, label + ", after the release")
    pick.close_with_esc(tool, "Esc")
    t.close()


def run_quick_click():
    """A click on the cross-hair whose release is queued with its press leaves nothing
    captured: the next click on 按钮1 hides the target."""
    a = Target(pick.LEFT, "Target A")
    tool = start_tool()
    if tool is None or a.window is None:
        return
    rect = win(a.window).get("rect")
    pick.drag_onto(pick.client_centre(pick.LEFT), "Target A", "pick A")
    pick.click_control(PICTURE)
    facts = pick.wait_capture(-1)
    ok(facts.get("capture") == pick.NO_PICK, "after a quick click on the cross-hair the capture "
       "is %s (child %s)" % (facts.get("capture"), facts.get("capture_id")))
    pick.check_edit_text("Target A", "a quick click")
    pick.click_control(BUTTON1)
    check_window("A", a.window, False, rect, "按钮1 after a quick click")
    hk.press("F2")
    check_window("A", a.window, True, rect, "F2")
    pick.close_with_esc(tool, "Esc")
    a.close()


def run_f1_after_a_pick_of_no_window():
    """A Shift-drag over the desktop picks no window: F1 says so and greys nothing."""
    tool = start_tool()
    if tool is None:
        return
    sx, sy = what.press_on_the_picture_box()
    xdotool("keydown", "shift")
    pick.move_in_steps((sx, sy), DESKTOP)
    at = probe_facts("at", *map(str, DESKTOP))
    print("    at %s: %s" % (DESKTOP, at), flush=True)
    shown = pick.wait_caption("")
    ok(shown == "", "over the desktop 编辑框1 shows %r" % pick.short(shown))
    pick.let_go("shift")
    pick.check_edit_text("", "a pick of no window")
    hk.press("F1")
    box = wait_value(pick.message_box, lambda facts: facts.get("box") == "1")
    ok(box.get("box") == "1" and box.get("box_text") == NOTHING_PICKED,
       "F1 after a pick of no window opens a box: %s, %r" % (box.get("box"),
                                                            box.get("box_text")))
    pick.check_enabled("1", "F1 after a pick of no window")
    if box.get("box") == "1":
        hk.close_box()
        hk.wait_boxes("0", "after OK")
    pick.check_enabled("1", "after the box")
    pick.close_with_esc(tool, "Esc")


def check_runs_with_a_hidden(tool, a, rect, label):
    """The tool is still running and A still hidden; False when the tool has gone."""
    line = caller_line()
    running = tool.poll() is None and probe_facts("window").get("exists") == "1"
    ok(running, "%s: the tool runs on (exit code %s)" % (label, tool.poll()), line)
    check_window("A", a.window, False, rect, label)
    return running


def hide_a_picked():
    """A target beside the tool, picked and hidden with 按钮1; (tool, target, its rect) or None."""
    a = Target(pick.LEFT, "Target A")
    tool = start_tool()
    if tool is None or a.window is None:
        return None
    rect = win(a.window).get("rect")
    pick.drag_onto(pick.client_centre(pick.LEFT), "Target A", "pick A")
    pick.click_control(BUTTON1)
    check_window("A", a.window, False, rect, "按钮1")
    return tool, a, rect


def close_after_the_quiet(tool, a, rect, label):
    """Esc closes the tool again once the last one has been let go a while: A comes back."""
    time.sleep(support.ESC_QUIET_SECONDS)  # the pause between two presses is the input here
    pick.close_with_esc(tool, "Esc a second after " + label)
    check_window("A", a.window, True, rect, "after the close")
    a.close()


def hold_esc():
    xdotool("keydown", "Escape")
    time.sleep(ESC_HELD_SECONDS)  # the hold itself is the input
    xdotool("keyup", "Escape")


def esc_twice():
    xdotool("key", "--delay", str(ESC_AGAIN_MS), "Escape", "Escape")


def begin_a_drag():
    sx, sy = what.press_on_the_picture_box()
    pick.move_in_steps((sx, sy), DESKTOP)


def open_the_key_dialog():
    choose.open_from_window_menu("the key dialog")


def dialog_gone():
    choose.wait_dialog(False, "after Esc")


def run_esc_held_or_pressed_again():
    """An Esc that ends a drag or the key dialog ends that and nothing more: held 1.2 s, so that
    the key repeats, or pressed again 150 ms later. The tool runs on and the window it hid stays
    hidden; a while later Esc closes the tool again."""
    cases = [
        ("Esc held 1.2 s during a drag", begin_a_drag, hold_esc, pick.let_go),
        ("Esc held 1.2 s on the key dialog", open_the_key_dialog, hold_esc, dialog_gone),
        ("Esc twice 150 ms apart on the key dialog", open_the_key_dialog, esc_twice, dialog_gone),
    ]
    for label, begin, esc, end in cases:
        print("    %s" % label, flush=True)
        made = hide_a_picked()
        if made is None:
            return
        tool, a, rect = made
        begin()
        esc()
        end()
        if check_runs_with_a_hidden(tool, a, rect, label):
            close_after_the_quiet(tool, a, rect, label)
        else:
            a.close()


def run_dpi_change_without_a_rectangle():
    """WM_DPICHANGED as no system sends it, with no rectangle: the tool runs on, where it was."""
    made = hide_a_picked()
    if made is None:
        return
    tool, a, rect = made
    before = probe_facts("window").get("rect")
    posted = hk.poke("dpi-changed-bare")
    ok(posted.get("posted") == "1", "WM_DPICHANGED without a rectangle posted: %s" % posted)
    time.sleep(SETTLE_SECONDS)  # a fault in its handling would end the tool within it
    label = "WM_DPICHANGED without a rectangle"
    if not check_runs_with_a_hidden(tool, a, rect, label):
        a.close()
        return
    after = probe_facts("window").get("rect")
    ok(after == before, "%s: the window stays at %s: %s" % (label, before, after))
    close_after_the_quiet(tool, a, rect, label)


RUNS = [
    run_esc_during_a_drag,
    run_f3_during_a_drag,
    run_shift_without_a_move,
    run_quick_click,
    run_f1_after_a_pick_of_no_window,
    run_esc_held_or_pressed_again,
    run_dpi_change_without_a_rectangle,
]


def main():
    if not hk.configure("e2e_hurried_hands"):
        return 2
    return support.run_each(RUNS, fresh=True)


if __name__ == "__main__":
    support.finish(main)
