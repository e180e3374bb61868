#!/usr/bin/env python3
"""F1 and F2 hide and show exactly what the user meant, with the real WindowHider.exe under Wine
and real input: a main form owned by a hidden application window, with its dialog and the other
forms and boxes that window owns (and after a kill); a chain of popups; forty popups, with their
Z order and the active one; a button in a mirrored window over twenty F1/F2 cycles; a button
among overlapping siblings, which keeps its place in their order; a popup hidden on its own
before its owner; and a picked window the tool never hid, left as its program left it at close.
Runs inside tests/wine/wine-env.sh.

    python3 test_owned.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor wh_poke.exe
"""
import e2e_support as support
import test_hotkeys as hk
import test_pick as pick
from e2e_support import (Target, caller_line, check_window, kill_tool, ok, start_tool,
                         unmarked, wait_value, win)

DIALOG = (60, 260, 220, 120)  # the form's dialog, below the form and clear of the tool
CYCLES = 20


def rects_of(handles):
    return {handle: win(handle).get("rect") for handle in handles}


def check_all(rects, visible, label, names=None):
    """Each window shown or hidden as expected, in its place; a shown one carries no mark."""
    line = caller_line()
    for handle, rect in rects.items():
        name = (names or {}).get(handle, handle)
        want = "1" if visible else "0"
        facts = wait_value(lambda: win(handle), lambda f: f.get("visible") == want)
        ok(facts.get("visible") == want and facts.get("rect") == rect
           and (not visible or unmarked(facts.get("mark"))),
           "%s: %s visible %s (expected %s) at %s (was %s), mark %s"
           % (label, name, facts.get("visible"), want, facts.get("rect"), rect,
              facts.get("mark")), line)


def settled(handle):
    """Every request sent to the window's thread before now has been taken."""
    answer = hk.poke("ping", handle)
    ok(answer.get("answered") == "1", "the program answered: %s" % answer, caller_line())


def run_owned_form():
    """A Delphi or Visual Basic 6 program: a hidden application window owns the main form, a
    second form and a box; the form owns its dialog. F1 on the form hides all four, F2 shows all
    four, Esc shows all four; after a kill the next start shows them all, with no mark left."""
    target = Target(pick.LEFT, "Owned form", "--app-owner", "--app-forms", "--owned-popup",
                    *map(str, DIALOG), "Dialog")
    if not ok(len(target.forms) == 2, "a second form and a box: %s" % target.forms):
        target.kill()
        return
    names = {target.window: "the form", target.popup: "its dialog",
             target.forms[0]: "the second form", target.forms[1]: "the box"}
    rects = rects_of(names)
    tool = start_tool()
    if tool is None:
        return
    pick.drag_onto(pick.client_centre(pick.LEFT), "Owned form", "the owned form")
    hk.press("F1")
    check_all(rects, False, "F1", names)
    hk.press("F2")
    check_all(rects, True, "F2", names)
    hk.press("F1")
    check_all(rects, False, "F1 before Esc", names)
    pick.close_with_esc(tool, "Esc")
    check_all(rects, True, "after Esc", names)

    tool = start_tool()
    if tool is None:
        return
    pick.drag_onto(pick.client_centre(pick.LEFT), "Owned form", "the owned form again")
    hk.press("F1")
    check_all(rects, False, "F1 before the kill", names)
    kill_tool(tool)
    for handle, name in names.items():
        ok(win(handle).get("visible") == "0", "after the kill %s is still hidden" % name)
    tool = start_tool()
    if tool is None:
        return
    check_all(rects, True, "the next start", names)
    pick.close_with_esc(tool, "Esc")
    target.close()


def run_chain_of_popups():
    """The window owns P1, which owns P2, which owns P3: F1 on P1 hides P1, P2 and P3, and leaves
    the window; F2 shows the three again."""
    target = Target(pick.LEFT, "Chain", "--popup-chain", "3")
    if not ok(len(target.chain) == 3, "three popups in a chain: %s" % target.chain):
        target.kill()
        return
    names = {handle: "Popup P%d" % (k + 1) for k, handle in enumerate(target.chain)}
    rects = rects_of(names)
    main_rect = win(target.window).get("rect")
    tool = start_tool()
    if tool is None:
        return
    left, top, _, _ = support.numbers(rects[target.chain[0]])
    pick.drag_onto((left + 20, top + 50), "Popup P1", "P1, left of P2")  # P2 covers its middle
    hk.press("F1")
    check_all(rects, False, "F1 on P1", names)
    settled(target.window)
    check_window("the window", target.window, True, main_rect, "F1 on P1")
    hk.press("F2")
    check_all(rects, True, "F2 on P1", names)
    pick.close_with_esc(tool, "Esc")
    target.close()


def z_order(handles):
    """The handles from the top of the Z order down."""
    return sorted(handles, key=lambda handle: int(win(handle).get("z", "-1")))


def run_forty_popups():
    """A window with forty popups: F1 hides every one, F2 shows every one in its place, in the Z
    order they had, with the one the user was working in active again."""
    target = Target(pick.LEFT, "Forty", "--popups", "40")
    if not ok(len(target.popups) == 40, "forty popups: %d" % len(target.popups)):
        target.kill()
        return
    rects = rects_of([target.window] + target.popups)
    tool = start_tool()
    if tool is None:
        return
    pick.drag_onto(pick.client_centre(pick.LEFT), "Forty", "the window with forty popups")
    # The user works in the lowest popup: a click on its caption's left end, left of the rest.
    left, top, _, _ = support.numbers(rects[target.popups[0]])
    support.click(left + 8, top + 8)
    active = wait_value(lambda: win(target.popups[0]), lambda f: f.get("foreground") == "1")
    ok(active.get("foreground") == "1", "the first popup is active: %s" % active.get("foreground"))
    order = z_order(target.popups)
    hk.press("F1")
    check_all(rects, False, "F1")
    hk.press("F2")
    check_all(rects, True, "F2")
    settled(target.window)
    after = z_order(target.popups)
    ok(after == order, "the Z order is as before: %s" % (
        "same" if after == order else "%s, was %s" % (after, order)))
    facts = wait_value(lambda: win(target.popups[0]), lambda f: f.get("foreground") == "1")
    ok(facts.get("foreground") == "1", "the popup the user worked in is active again: %s"
       % facts.get("foreground"))
    pick.close_with_esc(tool, "Esc")
    target.close()


def run_mirrored_button():
    """A button in a right-to-left window keeps its place and size over twenty F1/F2 cycles."""
    target = Target(pick.LEFT, "Mirrored", "--rtl", "--child-button", "按钮 RTL")
    rect = win(target.button).get("rect")
    tool = start_tool()
    if tool is None:
        return
    pick.drag_onto(pick.centre(rect), "按钮 RTL", "the mirrored window's button")
    moved = []
    for cycle in range(1, CYCLES + 1):
        for key, visible in (("F1", False), ("F2", True)):
            hk.press(key)
            want = "1" if visible else "0"
            facts = wait_value(lambda: win(target.button), lambda f: f.get("shown") == want)
            if facts.get("shown") != want or facts.get("rect") != rect:
                moved.append((cycle, key, facts.get("shown"), facts.get("rect")))
    ok(not moved, "over %d cycles the button stayed at %s: %s" % (
        CYCLES, rect, moved[:4] if moved else "every time"))
    pick.close_with_esc(tool, "Esc")
    target.close()


def settled_z(handles):
    """Each window's place among its siblings, once every request to them has been taken."""
    settled(handles[0])
    return [win(handle).get("sibling_z") for handle in handles]


def uncovered_point(rect, cover):
    """A point of rect that cover does not overlap, the middle of that part's rows."""
    left, top, right, bottom = support.numbers(rect)
    c_left, c_top, c_right, c_bottom = support.numbers(cover)
    xs = [x for x in range(left + 4, right - 4, 2) if not c_left <= x < c_right]
    ys = [y for y in range(top + 4, bottom - 4, 2) if not c_top <= y < c_bottom]
    if xs:
        return xs[len(xs) // 2], (top + bottom) // 2
    return (left + right) // 2, ys[len(ys) // 2]


def run_child_keeps_its_place_among_siblings():
    """Three overlapping buttons: F1 and F2 on the middle one of the Z order leave the order (the
    dialog's Tab order) as it was, and the one above it still covers it where they overlap."""
    target = Target(pick.LEFT, "Three buttons", "--three-buttons")
    if not ok(len(target.buttons) == 3, "three buttons: %s" % target.buttons):
        target.kill()
        return
    before = settled_z(target.buttons)
    order = sorted(target.buttons, key=lambda handle: int(win(handle).get("sibling_z", "-1")))
    upper, middle = order[0], order[1]
    rect = win(middle).get("rect")
    overlap_left, overlap_top, _, _ = support.numbers(rect)
    _, _, upper_right, upper_bottom = support.numbers(win(upper).get("rect"))
    overlap = ((overlap_left + upper_right) // 2, (overlap_top + upper_bottom) // 2)
    tool = start_tool()
    if tool is None:
        return
    title = win(middle).get("caption")
    pick.drag_onto(uncovered_point(rect, win(upper).get("rect")), title, "the middle button")
    for key, visible in (("F1", False), ("F2", True), ("F1", False), ("F2", True)):
        hk.press(key)
        check_window(title, middle, visible, rect, key)
        after = settled_z(target.buttons)
        ok(after == before, "after %s the buttons' order among siblings is %s, was %s"
           % (key, after, before))
    at = support.probe_facts("at", *map(str, overlap))
    ok(at.get("at") == upper, "where they overlap the upper button is seen: %s (upper %s, "
       "middle %s)" % (at.get("at"), upper, middle))
    pick.close_with_esc(tool, "Esc")
    target.close()


def run_popup_hidden_on_its_own():
    """Pick the popup, F1; pick its owner, F1, F2: the popup stays hidden; closing shows it."""
    target = Target(pick.LEFT, "Owner", "--owned-popup", *map(str, DIALOG), "Own popup")
    rects = rects_of([target.window, target.popup])
    tool = start_tool()
    if tool is None:
        return
    pick.drag_onto(pick.centre(rects[target.popup]), "Own popup", "the popup")
    hk.press("F1")
    check_window("the popup", target.popup, False, rects[target.popup], "F1 on the popup")
    pick.drag_onto(pick.client_centre(pick.LEFT), "Owner", "its owner")
    hk.press("F1")
    check_window("the owner", target.window, False, rects[target.window], "F1 on the owner")
    hk.press("F2")
    check_window("the owner", target.window, True, rects[target.window], "F2 on the owner")
    pick.check_enabled("1", "F2 on the owner")
    settled(target.window)
    check_window("the popup", target.popup, False, rects[target.popup],
                 "after its owner's F2 the popup")
    pick.close_with_esc(tool, "Esc")
    check_window("the popup", target.popup, True, rects[target.popup], "after Esc")
    target.close()


def run_never_hidden_left_at_close():
    """A picked window that its own program hid, and the tool never did, stays hidden at close."""
    target = Target(pick.LEFT, "Never hidden")
    rect = win(target.window).get("rect")
    tool = start_tool()
    if tool is None:
        return
    pick.drag_onto(pick.client_centre(pick.LEFT), "Never hidden", "pick, no F1")
    answer = hk.poke("program-hides", target.window)
    ok(answer.get("done") == "1", "its program hid it: %s" % answer)
    pick.close_with_esc(tool, "Esc")
    settled(target.window)
    facts = win(target.window)
    ok(facts.get("visible") == "0" and unmarked(facts.get("mark")),
       "after the tool closed it is still hidden: visible %s, mark %s"
       % (facts.get("visible"), facts.get("mark")))
    target.close()


def main():
    if not hk.configure("e2e_owned"):
        return 2
    return support.run_each((run_owned_form, run_chain_of_popups, run_forty_popups,
                             run_mirrored_button, run_child_keeps_its_place_among_siblings,
                             run_popup_hidden_on_its_own, run_never_hidden_left_at_close),
                            fresh=True)


if __name__ == "__main__":
    support.finish(main)
