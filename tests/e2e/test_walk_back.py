#!/usr/bin/env python3
"""F2 going back through the windows the tool hid, and the window menu's item that shows them all,
with the real WindowHider.exe under Wine and real input: A, then B picked and hidden with F1; F2
shows B, F2 again shows A, which is then the pick (its title in the title box) and F1 hides it
again; the item, chosen from the window menu (Alt+Space) with the keys, shows every hidden window and
the tool goes on with its pick. Runs inside
tests/wine/wine-env.sh.

    python3 test_walk_back.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor
"""
import os
import re
import sys

import e2e_support as support
import test_pick as pick
from e2e_support import (Target, caller_line, check_window, numbers, ok, probe_facts,
                         start_tool, unmarked, wait_mark, wait_until, wait_value, win, xdotool)

SHOW_ALL = support.source_constant("ui/window_definition.h", "kShowAllCaption")


def rows_from_the_end(item):
    """How many Up presses reach `item` in the open window menu: the tool's rows close it, in the
    order of the definition's kMenuItems."""
    with open(os.path.join(support.SOURCE, "ui", "window_definition.cpp"), encoding="utf-8") as f:
        block = re.search(r"kMenuItems\[\] = \{(.*?)\n\};", f.read(), re.S).group(1)
    rows = re.findall(r"\{(k\w+Item),", block)
    return len(rows) - rows.index(item)


def press(name):
    xdotool("key", name)


def activate_tool():
    """The tool active, as after a click on its face (a window F2 showed has the foreground)."""
    if not wait_until(support.tool_is_active, 1):
        origin = numbers(probe_facts("window")["client_origin"])
        support.click(origin[0] + 86, origin[1] + 100)  # the face, clear of every control
    facts = wait_value(lambda: probe_facts("focus"), lambda f: f.get("active_is_tool") == "1")
    ok(facts.get("active_is_tool") == "1", "the tool is active (foreground %s)"
       % facts.get("foreground"), caller_line())


def show_all_from_menu():
    """Alt+Space and the item chosen with the keys. Not with its letter, A: Wine's window menu has
    an item of its own with that letter ("关于 Wine"), and Wine's menus run the first item of a
    letter at once; Windows has no such item."""
    line = caller_line()
    activate_tool()
    xdotool("key", "alt+space")
    facts = wait_value(lambda: probe_facts("menu"), lambda f: f.get("exists") == "1")
    ok(facts.get("exists") == "1", "Alt+Space opens the window menu", line)
    ups = rows_from_the_end("kShowAllItem")
    for _ in range(ups):
        press("Up")
    press("Return")
    gone = wait_value(lambda: probe_facts("menu"), lambda f: f.get("exists") == "0")
    ok(gone.get("exists") == "0", "Up x%d and Enter choose %s and close the menu"
       % (ups, SHOW_ALL), line)


def run_back_and_show_all():
    tool = start_tool()
    if tool is None:
        return
    a = Target(pick.LEFT, "walk back A")
    b = Target(pick.RIGHT, "walk back B")
    rect_a, rect_b = win(a.window).get("rect"), win(b.window).get("rect")
    pick.drag_onto(pick.client_centre(pick.LEFT), "walk back A", "pick A")
    press("F1")
    check_window("A", a.window, False, rect_a, "F1 on A")
    pick.drag_onto(pick.client_centre(pick.RIGHT), "walk back B", "pick B")
    press("F1")
    check_window("B", b.window, False, rect_b, "F1 on B")
    pick.check_enabled("0", "F1 on B")
    press("F2")
    check_window("B", b.window, True, rect_b, "F2")
    check_window("A", a.window, False, rect_a, "F2 shows B alone")
    pick.check_enabled("1", "F2")
    # Back to A: it comes back and is the pick now.
    press("F2")
    check_window("A", a.window, True, rect_a, "F2 again")
    wait_mark(a.window, unmarked, "A after F2 again")
    pick.check_edit_text("walk back A", "F2 again, the title box")
    pick.check_enabled("1", "F2 again")
    press("F1")
    check_window("A", a.window, False, rect_a, "F1 on A, the pick F2 went back to")
    check_window("B", b.window, True, rect_b, "F1 on A leaves B")
    pick.check_enabled("0", "F1 on A again")
    # B hidden too, then both shown from the window menu; the pick stays B.
    pick.drag_onto(pick.client_centre(pick.RIGHT), "walk back B", "pick B again")
    press("F1")
    check_window("B", b.window, False, rect_b, "F1 on B again")
    show_all_from_menu()
    for name, target, rect in (("A", a, rect_a), ("B", b, rect_b)):
        check_window(name, target.window, True, rect, "shown by the menu's item")
        wait_mark(target.window, unmarked, "%s after the menu's item" % name)
    pick.check_edit_text("walk back B", "after the menu's item, the title box")
    pick.check_enabled("1", "after the menu's item")
    ok(tool.poll() is None, "the tool goes on after the menu's item")
    press("F1")
    check_window("B", b.window, False, rect_b, "F1 after the menu's item hides the pick")
    pick.close_with_esc(tool, "Esc")
    check_window("B", b.window, True, rect_b, "after the close")
    a.close()
    b.close()


def main():
    if len(sys.argv) != 5:
        print("usage: %s WindowHider.exe wh_probe.exe wh_target_app.exe xcursor"
              % os.path.basename(sys.argv[0]))
        return 2
    support.configure(sys.argv[1], sys.argv[2], sys.argv[4], "e2e_walk_back", target=sys.argv[3])
    return support.run_each((run_back_and_show_all,), fresh=True)


if __name__ == "__main__":
    support.finish(main)
