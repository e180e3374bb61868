#!/usr/bin/env python3
"""F1, F2 and F3 pressed for real (xdotool) while another program has the focus, with the real
WindowHider.exe under Wine, and what the buttons say when the keys are the tool's and when another
program holds F1. Runs inside tests/wine/wine-env.sh.

    python3 test_hotkeys.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor wh_poke.exe
"""
import os
import subprocess
import sys
import time

import e2e_support as support
import test_pick as pick
from e2e_looks import check_caption_drawn
from e2e_support import (BUTTON1, BUTTON2, BUTTON3, EDIT1, PAINT_SECONDS, caller_line, click,
                         control_of, ok, probe_controls, probe_facts, start_tool, wait_value,
                         xdotool)

poke_exe = None
HOLD_SECONDS = 1.5  # long enough for the key to repeat many times


def poke(*args):
    out = subprocess.run(["wine", poke_exe, *args], stdout=subprocess.PIPE, timeout=120)
    return dict(item.split("=", 1) for item in out.stdout.decode().split() if "=" in item)


def tool_visible():
    return probe_facts("window").get("visible")


def wait_tool_visible(want, label):
    found = wait_value(tool_visible, lambda v: v == want)
    ok(found == want, "%s: the tool visible %s, expected %s" % (label, found, want), caller_line())


def boxes():
    return poke("boxes").get("boxes")


def wait_boxes(want, label):
    found = wait_value(boxes, lambda b: b == want)
    ok(found == want, "%s: %s message boxes up, expected %s" % (label, found, want), caller_line())


def close_box():
    """OK on the newest box, the one open for input."""
    closed = poke("close-box")
    ok(closed.get("closed") == "1", "pressed OK on the open box (%s)" % closed, caller_line())


def focus_other(target):
    """Another program has the focus, as when the user works in it."""
    x, y = pick.client_centre(target.place)
    click(x, y)
    facts = wait_value(lambda: probe_facts("focus"), lambda f: f.get("active_is_tool") == "0")
    ok(facts.get("active_is_tool") == "0", "another program is active (foreground %s)"
       % facts.get("foreground"), caller_line())


# What each button says (as the probe writes it, line ends escaped) and in how many lines.
CAPTIONS = {
    "every key the tool's": [(BUTTON1, "按钮1", "F1 隐藏窗口", 1),
                             (BUTTON2, "按钮2", "F2 显示窗口", 1),
                             (BUTTON3, "超按钮3", "F3 隐藏工具", 1)],
    # The note points to the window menu's item, where another key is chosen.
    "F1 held by another program": [(BUTTON1, "按钮1", "隐藏窗口\\r\\nF1 被占用\\r\\n见选择按键", 3),
                                   (BUTTON2, "按钮2", "F2 显示窗口", 1),
                                   (BUTTON3, "超按钮3", "F3 隐藏工具", 1)],
    # One key hides and shows: each button says what its click does, then the key's double part.
    "F5 for hiding and showing": [(BUTTON1, "按钮1", "隐藏窗口\\r\\nF5 隐藏/显示", 2),
                                  (BUTTON2, "按钮2", "显示窗口\\r\\nF5 隐藏/显示", 2),
                                  (BUTTON3, "超按钮3", "F3 隐藏工具", 1)],
}


def check_captions(how):
    """The buttons' texts as other programs read them, and as the screen shows them."""
    line = caller_line()
    controls = probe_controls()
    for child_id, name, caption, lines in CAPTIONS[how]:
        found = control_of(controls, child_id).get("caption")
        ok(found == caption, "%s, %s: the caption is %s, expected %s" % (how, name, found, caption),
           line)
        check_caption_drawn(controls, child_id, "%s, %s" % (how, name), lines, line)


def press(name):
    xdotool("key", name)


def hold(name):
    xdotool("keydown", name)
    time.sleep(HOLD_SECONDS)  # the hold itself is the input, not a wait for a condition
    xdotool("keyup", name)


class Placed(support.Target):
    def __init__(self, place, title, *extra):
        super().__init__(place, title, *extra)
        self.place = place


def run_keys_with_a_picked_target():
    tool = start_tool()
    if tool is None:
        return
    check_captions("every key the tool's")
    target = Placed(pick.LEFT, "hotkey target")
    other = Placed(pick.LOW, "somewhere else")
    rect = support.win(target.window).get("rect")
    pick.drag_onto(pick.client_centre(pick.LEFT), "hotkey target", "pick for the keys")
    focus_other(other)
    press("F1")
    support.check_window("the target", target.window, False, rect, "F1")
    pick.check_enabled("0", "F1")
    press("F2")
    support.check_window("the target", target.window, True, rect, "F2")
    pick.check_enabled("1", "F2")
    # The window comes back as after a click on its taskbar button: the active one.
    want = "0x%08x" % int(target.window)
    facts = wait_value(lambda: probe_facts("focus"), lambda f: f.get("foreground") == want)
    ok(facts.get("foreground") == want, "after F2 the foreground window is %s (%s), the target "
       "is %s" % (facts.get("foreground"), facts.get("foreground_class"), want))
    press("F3")
    wait_tool_visible("0", "F3")
    # The keys keep working while the tool is hidden.
    press("F1")
    support.check_window("the target", target.window, False, rect, "F1 with the tool hidden")
    press("F2")
    support.check_window("the target", target.window, True, rect, "F2 with the tool hidden")
    press("F3")
    wait_tool_visible("1", "F3 again")
    # A held key acts once; two separate presses act twice.
    hold("F3")
    wait_tool_visible("0", "F3 held")
    press("F3")
    wait_tool_visible("1", "F3 pressed once more")
    # Two presses as a hand makes them: the second once the first has acted. (Of two
    # xdotool presses a few milliseconds apart on a native machine, the second can
    # come before the 15 ms poll has seen the first released: one key held.)
    press("F3")
    wait_tool_visible("0", "F3 pressed, the first of two")
    press("F3")
    wait_tool_visible("1", "F3 pressed twice")
    # A feedback message with an id that no key has changes nothing.
    sent = poke("feedback", "40000")
    ok(sent.get("sent") == "1", "the feedback message was answered (%s)" % sent)
    wait_tool_visible("1", "feedback 40000")
    support.check_window("the target", target.window, True, rect, "feedback 40000")
    # End to end: hidden from another program, then the tool closed with Esc.
    focus_other(other)
    press("F1")
    support.check_window("the target", target.window, False, rect, "F1 before Esc")
    pick.close_with_esc(tool, "Esc with the target hidden by F1")
    support.check_window("the target", target.window, True, rect, "after Esc")
    target.close()
    other.close()


def run_nothing_picked():
    tool = start_tool()
    if tool is None:
        return
    other = Placed(pick.LOW, "somewhere else")
    focus_other(other)
    press("F2")
    pick.check_enabled("1", "F2 with nothing picked")
    wait_boxes("0", "F2 with nothing picked")
    hold("F1")
    wait_boxes("1", "F1 held with nothing picked")
    close_box()
    wait_boxes("0", "the box closed")
    focus_other(other)
    press("F1")
    wait_boxes("1", "F1 pressed")
    press("F1")  # a separate press while the box is open: a second box
    wait_boxes("2", "F1 pressed again")
    close_box()
    wait_boxes("1", "one box closed")
    close_box()
    wait_boxes("0", "both boxes closed")
    facts = probe_facts("window")
    ok(facts.get("topmost") == "1", "the tool is topmost again (%s)" % facts.get("topmost"))
    pick.close_with_esc(tool, "Esc")
    other.close()


def run_f1_held_by_another_program():
    holder = support.launch("wine", poke_exe, "hold-key", "0x70", "25", stdout=subprocess.PIPE)
    first = support.read_handles(holder, 1)
    first = "registered=%s" % first.get("registered")
    ok(first == "registered=1", "another program holds F1 (%s)" % first)
    tool = start_tool()
    if tool is None:
        return
    # The tool tells at once which key is not its own; no box comes up for it.
    check_captions("F1 held by another program")
    wait_boxes("0", "the start with F1 taken")
    target = Placed(pick.LEFT, "hotkey target")
    rect = support.win(target.window).get("rect")
    pick.drag_onto(pick.client_centre(pick.LEFT), "hotkey target", "pick with F1 taken")
    press("F1")
    press("F3")
    wait_tool_visible("0", "F3 with F1 taken")
    support.check_window("the target", target.window, True, rect, "F1 held elsewhere does nothing")
    press("F3")
    wait_tool_visible("1", "F3 again with F1 taken")
    pick.click_control(BUTTON1)
    support.check_window("the target", target.window, False, rect, "按钮1 with F1 taken")
    press("F2")
    support.check_window("the target", target.window, True, rect, "F2 with F1 taken")
    pick.close_with_esc(tool, "Esc")
    target.close()
    out = holder.communicate(timeout=60)[0].decode()
    ok("presses=1" in out, "F1 reached the program that holds it: %s" % out.split())


def configure(prefix):
    """The programs from the command line, for a script that also pokes the tool; False with a
    usage line when they are not all there."""
    global poke_exe
    if len(sys.argv) != 6:
        print("usage: %s WindowHider.exe wh_probe.exe wh_target_app.exe xcursor wh_poke.exe"
              % os.path.basename(sys.argv[0]))
        return False
    support.configure(sys.argv[1], sys.argv[2], sys.argv[4], prefix=prefix)
    support.target_exe = os.path.abspath(sys.argv[3])
    poke_exe = os.path.abspath(sys.argv[5])
    return True


def main():
    if not configure("e2e_hotkeys"):
        return 2
    return support.run_each((run_keys_with_a_picked_target, run_nothing_picked,
                             run_f1_held_by_another_program))


if __name__ == "__main__":
    support.finish(main)
