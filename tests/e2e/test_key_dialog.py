#!/usr/bin/env python3
"""The key dialog under real input (xdotool), with the real WindowHider.exe under Wine: a
combination another program holds, typed into a field, goes into the field and not to that
program, and OK names it as held; Ctrl+C is refused; the dialog lies within the work area with the
tool at each corner of the screen; long key names are whole on their buttons; 恢复默认 removes the
chosen key with a sub-key under the program's key. Runs inside tests/wine/wine-env.sh.

    python3 test_key_dialog.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor wh_poke.exe
"""
import subprocess

import e2e_support as support
import test_choose_keys as choose
import test_hotkeys as hotkeys
from e2e_support import (BUTTON1, BUTTON2, BUTTON3, caller_line, numbers, ok, probe_facts,
                         start_tool, wait_value, xdotool)

MESSAGE = support.source_constant("hotkeys/key_dialog.h", "kKeyDialogMessage")
HOTKEYF_CONTROL, HOTKEYF_ALT = 2, 4
MOD_ALT, MOD_CONTROL = 1, 2
SUB_KEY = choose.STORED_PATH + "\\Other"


def control_value(key, flags):
    return key | flags << 8


def dialog_message(facts):
    return facts.get(MESSAGE, {}).get("caption", "")


def type_into_first_field(keys, want, label):
    """The keys typed with the first field focused (it is at the dialog's start); the field's
    value once it holds `want`."""
    xdotool("key", keys)
    facts = wait_value(choose.key_dialog, lambda f: choose.control_key(f, 0) == want)
    ok(choose.control_key(facts, 0) == want, "%s typed into the hiding key: the field holds 0x%x, "
       "expected 0x%x" % (label, choose.control_key(facts, 0), want), caller_line())


def press_ok_for_message(label):
    xdotool("key", "Return")
    facts = wait_value(choose.key_dialog, lambda f: dialog_message(f) != "")
    ok(facts.get("exists") == "1", "%s: OK leaves the dialog open" % label, caller_line())
    return dialog_message(facts)


def close_dialog():
    if choose.key_dialog().get("exists") == "1":
        choose.click_dialog_control(2)  # IDCANCEL
    choose.wait_dialog(False, "Cancel")


def run_held_and_everyday_keys():
    tool = start_tool()
    if tool is None:
        return
    # Another program holds Ctrl+Alt+A, as chat and screenshot programs do.
    holder = support.launch("wine", hotkeys.poke_exe, "hold-key", "0x41", "25",
                            str(MOD_CONTROL | MOD_ALT), stdout=subprocess.PIPE)
    first = support.read_handles(holder, 1)
    ok(first.get("registered") == "1", "another program holds Ctrl+Alt+A (%s)" % first)
    choose.open_from_window_menu("Alt+Space, K")
    type_into_first_field("ctrl+alt+a", control_value(ord("A"), HOTKEYF_CONTROL | HOTKEYF_ALT),
                          "Ctrl+Alt+A")
    message = press_ok_for_message("Ctrl+Alt+A held")
    # Wine writes Ctrl "Control", Windows "Ctrl".
    ok(any(message.startswith("“隐藏窗口”：%s+Alt+A 已被另一个程序占用" % ctrl)
           for ctrl in ("Ctrl", "Control")), "OK names Ctrl+Alt+A as held: %s" % message)
    # Copy is every program's.
    type_into_first_field("ctrl+c", control_value(ord("C"), HOTKEYF_CONTROL), "Ctrl+C")
    message = press_ok_for_message("Ctrl+C")
    ok("是各程序都要用的键" in message and "+C" in message, "OK refuses Ctrl+C: %s" % message)
    close_dialog()
    out = holder.communicate(timeout=60)[0].decode()
    ok("presses=0" in out, "the program that holds Ctrl+Alt+A got no press: %s" % out.split())
    hotkeys.check_captions("every key the tool's")
    choose.close_tool(tool, "WM_CLOSE")
    choose.check_nothing_stored("after the refusals")


def run_dialog_within_the_work_area():
    tool = start_tool()
    if tool is None:
        return
    facts = probe_facts("window")
    hwnd = str(int(facts["hwnd"], 16))
    left, top, right, bottom = numbers(facts["rect"])
    width, height = right - left, bottom - top
    corners = {"top left": (0, 0), "top right": (support.SCREEN_W - width, 0),
               "bottom left": (0, support.SCREEN_H - height),
               "bottom right": (support.SCREEN_W - width, support.SCREEN_H - height)}
    for corner, (x, y) in corners.items():
        subprocess.run(["wine", hotkeys.poke_exe, "move", hwnd, str(x), str(y)],
                       stdout=subprocess.DEVNULL, timeout=60)
        at = wait_value(lambda: numbers(probe_facts("window")["rect"])[:2],
                        lambda found: found == (x, y))
        ok(at == (x, y), "the tool is at the %s: %s" % (corner, at))
        facts = choose.open_from_window_menu("Alt+Space, K at the %s" % corner)
        rect = numbers(facts["rect"])
        work = numbers(facts["work"])
        ok(rect[0] >= work[0] and rect[1] >= work[1] and rect[2] <= work[2] and rect[3] <= work[3],
           "with the tool at the %s the dialog %s lies within the work area %s"
           % (corner, rect, work))
        close_dialog()
    choose.close_tool(tool, "WM_CLOSE")


def store(value_name, number):
    subprocess.run(["wine", "reg", "add", choose.STORED_PATH, "/v", value_name, "/t", "REG_DWORD",
                    "/d", str(number), "/f"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=120)


def run_long_names_whole():
    """Kept from an earlier run: Ctrl+Shift+Alt+H, Ctrl+Alt+Insert, Ctrl+Alt+F10 (the X server
    turns a typed Ctrl+Alt+F10 into its own console switch)."""
    for value_name, number in ((choose.HIDE_VALUE, 0x748), (choose.SHOW_VALUE, 0x52D),
                               (choose.TOOL_VALUE, 0x579)):
        store(value_name, number)
    tool = start_tool()
    if tool is None:
        return
    for child_id, name in ((BUTTON1, "按钮1"), (BUTTON2, "按钮2"), (BUTTON3, "超按钮3")):
        caption = wait_value(lambda: support.control_of(support.probe_controls(), child_id)
                             .get("caption"), lambda c: c and "+Alt+" in c)
        choose.check_caption_whole(child_id, "%s with %s" % (name, caption), (2, 3, 4))
    choose.close_tool(tool, "WM_CLOSE")
    subprocess.run(["wine", "reg", "delete", choose.STORED_PATH, "/f"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)


def run_defaults_with_a_sub_key():
    subprocess.run(["wine", "reg", "add", SUB_KEY, "/f"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)
    tool = start_tool()
    if tool is None:
        return
    choose.open_from_window_menu("Alt+Space, K")
    type_into_first_field("ctrl+alt+h", choose.CTRL_ALT_H_CONTROL, "Ctrl+Alt+H")
    xdotool("key", "Return")
    choose.wait_dialog(False, "Enter: OK")
    stored = choose.stored_keys() or ""
    ok(choose.HIDE_VALUE in stored, "Ctrl+Alt+H is kept: %s" % stored.split())
    choose.open_from_window_menu("Alt+Space, K again")
    choose.click_dialog_control(choose.RESTORE)
    choose.click_dialog_control(choose.IDOK)
    choose.wait_dialog(False, "恢复默认, OK")
    stored = choose.stored_keys()
    ok(stored is not None and choose.HIDE_VALUE not in stored,
       "after 恢复默认 the hide key is no longer kept, the key stays for its sub-key: %s"
       % (stored or "").split())
    choose.close_tool(tool, "WM_CLOSE")
    subprocess.run(["wine", "reg", "delete", choose.STORED_PATH, "/f"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)


def main():
    if not hotkeys.configure("e2e_key_dialog"):
        return 2
    return support.run_each((run_held_and_everyday_keys, run_dialog_within_the_work_area,
                             run_long_names_whole, run_defaults_with_a_sub_key))


if __name__ == "__main__":
    support.finish(main)
