#!/usr/bin/env python3
"""Keys the user chooses, with the real WindowHider.exe under Wine and real input (xdotool): the
window menu opens the dialog (Alt+Space, K), Ctrl+Alt+H typed there hides the picked window while
plain F1 reaches another program, the next start keeps Ctrl+Alt+H, and 恢复默认 gives F1 back,
leaves no registry key and the window as it was to the pixel. With the default keys the registry
holds nothing of the tool's after a start and a close. One key (F5) chosen for hiding and for
showing hides the picked window and shows it again, before and after the next start. Runs inside tests/wine/wine-env.sh.

    python3 test_choose_keys.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor wh_poke.exe
"""
import subprocess

import e2e_support as support
import test_hotkeys as hotkeys
import test_pick as pick
from e2e_looks import caption_layout, drawn_whole
from e2e_support import (BUTTON1, Shot, caller_line, click, control_of, numbers, ok, probe,
                         probe_controls, probe_facts, rect_of, source_constant, start_tool,
                         wait_value, xdotool)

STORED_PATH = "HKCU\\" + source_constant("hotkeys/hotkey_system.h",
                                         "kStoredKeysPath").replace("\\\\", "\\")
HIDE_VALUE, SHOW_VALUE, TOOL_VALUE = support.action_value_names()
FIRST_KEY = source_constant("hotkeys/key_dialog.h", "kKeyDialogFirstKey")
RESTORE = source_constant("hotkeys/key_dialog.h", "kKeyDialogRestore")
IDOK = 1
CTRL_ALT_H_STORED = 0x548  # 'H' with Ctrl (1) and Alt (4) above it
CTRL_ALT_H_CONTROL = 0x648  # as the hotkey control has it: HOTKEYF_CONTROL | HOTKEYF_ALT
F1 = 0x70
F5 = 0x74


def stored_keys():
    """The program's registry key as `reg query` prints it, or None when there is none."""
    out = subprocess.run(["wine", "reg", "query", STORED_PATH], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=120)
    return out.stdout.decode(errors="replace") if out.returncode == 0 else None


def check_nothing_stored(label):
    found = stored_keys()
    ok(found is None, "%s: the registry holds nothing of the tool's (%s)" % (label, found),
       caller_line())


def key_dialog():
    """{"exists": ..., "rect": ..., "tool_enabled": ..., id: {control's fields}}."""
    code, lines = probe("key-dialog")
    facts = {}
    for line in lines:
        if line.startswith("id="):
            fields = dict(item.split("=", 1) for item in line.split("\t") if "=" in item)
            facts[int(fields["id"])] = fields
        elif "=" in line:
            name, value = line.split("=", 1)
            facts[name] = value
    return facts


def wait_dialog(shown, label):
    want = "1" if shown else "0"
    facts = wait_value(key_dialog, lambda f: f.get("exists") == want)
    ok(facts.get("exists") == want, "%s: the key dialog %s" % (label, "is up" if shown
                                                                 else "is gone"), caller_line())
    return facts


def control_key(facts, k):
    return int(facts.get(FIRST_KEY + k, {}).get("key", "-1"))


def click_dialog_control(child_id):
    x0, y0, x1, y1 = numbers(key_dialog()[child_id]["rect"])
    click((x0 + x1) // 2, (y0 + y1) // 2)


def open_from_window_menu(label):
    """Alt+Space, then K, as Windows menus take them."""
    line = caller_line()
    wait_value(support.tool_is_active, lambda facts: facts is not None)
    xdotool("key", "alt+space")
    xdotool("key", "k")
    facts = wait_dialog(True, label)
    ok(facts.get("tool_enabled") == "0", "%s: the tool's window waits under the dialog (%s)"
       % (label, facts.get("tool_enabled")), line)
    return facts


def check_caption_whole(child_id, name, lines):
    line = caller_line()
    rect = rect_of(probe_controls(), child_id)
    xdotool("mousemove", str(support.SCREEN_W - 10), str(support.SCREEN_H - 10))

    def read():
        shot = Shot()
        return shot, caption_layout(shot, rect)

    shot, layout = wait_value(read, lambda found: any(drawn_whole(found[1], rect, n)
                                                      for n in lines))
    if not ok(any(drawn_whole(layout, rect, n) for n in lines), "%s: the caption's rows %s, "
              "expected %s lines, lie in %s of the button, not on its edge"
              % (name, layout[0], lines, layout[1]), line):
        shot.save_crop(rect, "caption_%d" % child_id, 4)


def button1_caption():
    return control_of(probe_controls(), BUTTON1).get("caption")


def client_pixels():
    """The tool's client area as the screen shows it, the pointer away from the buttons."""
    xdotool("mousemove", str(support.SCREEN_W - 10), str(support.SCREEN_H - 10))
    facts = probe_facts("window")
    x, y = numbers(facts["client_origin"])
    w, h = (int(n) for n in facts["client"].split("x"))

    def read():
        shot = Shot()
        return shot, bytes(b for row in range(y, y + h) for b in
                           shot.pixels[3 * (row * shot.width + x):3 * (row * shot.width + x + w)])

    # Settled once two shots in a row agree (the buttons' repaint after the dialog).
    previous = [None]

    def settled(found):
        same = found[1] == previous[0]
        previous[0] = found[1]
        return same

    return wait_value(read, settled)


def close_tool(tool, how):
    """WM_CLOSE, as the close button sends it. (Esc needs the tool in the foreground; after
    Ctrl+Alt+H in another program Wine 8 may report the tool's thread active while the X focus
    is elsewhere.)"""
    probe("close", str(int(probe_facts("window")["hwnd"], 16)))
    support.wait_exit(tool, how)


def picked_beside_another(name, why):
    """A target beside the tool, picked with a drag, and another program's window in front, so
    that the keys reach the tool as a hotkey: (target, other, the target's rectangle)."""
    target = hotkeys.Placed(pick.LEFT, name)
    other = hotkeys.Placed(pick.LOW, "somewhere else")
    rect = support.win(target.window).get("rect")
    pick.drag_onto(pick.client_centre(pick.LEFT), name, why)
    hotkeys.focus_other(other)
    return target, other, rect


def f1_free_for_another_program(label, presses):
    """wh_poke registers plain F1 as another program; presses are F1 pressed meanwhile."""
    line = caller_line()
    holder = support.launch("wine", hotkeys.poke_exe, "hold-key", "0x70", "4",
                            stdout=subprocess.PIPE)
    first = support.read_handles(holder, 1)
    taken = first.get("registered") == "1"
    ok(taken, "%s: another program takes F1 (%s)" % (label, first), line)
    for _ in range(presses if taken else 0):
        hotkeys.press("F1")
    out = holder.communicate(timeout=60)[0].decode()
    if taken:
        ok("presses=%d" % presses in out, "%s: F1 reached that program %d time(s): %s"
           % (label, presses, out.split()), line)


def run_defaults_write_nothing():
    check_nothing_stored("before the first start")
    tool = start_tool()
    if tool is None:
        return
    check_nothing_stored("the tool running with the default keys")
    pick.close_with_esc(tool, "Esc")
    check_nothing_stored("after a start and a close")


def run_choose_keep_and_restore():
    tool = start_tool()
    if tool is None:
        return
    hotkeys.check_captions("every key the tool's")
    _, before = client_pixels()

    facts = open_from_window_menu("Alt+Space, K")
    ok([control_key(facts, k) for k in range(3)] == [0x70, 0x71, 0x72],
       "the dialog shows the keys in use: %s" % [control_key(facts, k) for k in range(3)])
    # The focus is in the first control: the keys go into it, the tool's own F3 too, which
    # then leaves the tool as it is.
    xdotool("key", "F3")
    facts = wait_value(key_dialog, lambda f: control_key(f, 0) == 0x72)
    ok(control_key(facts, 0) == 0x72, "F3 typed into the hiding key (%s)" % control_key(facts, 0))
    ok(hotkeys.tool_visible() == "1", "F3 into the dialog left the tool shown")
    xdotool("key", "ctrl+alt+h")
    facts = wait_value(key_dialog, lambda f: control_key(f, 0) == CTRL_ALT_H_CONTROL)
    ok(control_key(facts, 0) == CTRL_ALT_H_CONTROL, "Ctrl+Alt+H typed into the hiding key (%s)"
       % control_key(facts, 0))
    xdotool("key", "Return")
    wait_dialog(False, "Enter: OK")
    caption = wait_value(button1_caption, lambda c: c and c.endswith("\\r\\n隐藏窗口"))
    name = (caption or "").split("\\r\\n")[0]
    # The system's names: Wine writes Ctrl "Control", Windows "Ctrl".
    ok(name in ("Ctrl+Alt+H", "Control+Alt+H"), "按钮1 says %s" % caption)
    # Whole inside the button, the key above the action: Windows' "Ctrl+Alt+H" on one line,
    # Wine's longer "Control+Alt+H" on one line in a smaller font or on two.
    check_caption_whole(BUTTON1, "按钮1 with %s" % name, (2, 3))
    stored = stored_keys() or ""
    ok(HIDE_VALUE in stored and "0x%x" % CTRL_ALT_H_STORED in stored.lower(),
       "Ctrl+Alt+H is kept: %s" % stored.split())

    target, other, rect = picked_beside_another("chosen key target", "pick for Ctrl+Alt+H")
    xdotool("key", "ctrl+alt+h")
    support.check_window("the target", target.window, False, rect, "Ctrl+Alt+H")
    hotkeys.press("F2")
    support.check_window("the target", target.window, True, rect, "F2")
    # Plain F1 is no longer the tool's: another program takes it and gets its presses.
    f1_free_for_another_program("with Ctrl+Alt+H for hiding", 1)
    support.check_window("the target", target.window, True, rect, "F1 went to the other program")
    close_tool(tool, "WM_CLOSE")
    other.close()

    # The next start keeps the key.
    tool = start_tool()
    if tool is None:
        target.close()
        return
    caption = wait_value(button1_caption, lambda c: c and c.endswith("\\r\\n隐藏窗口"))
    ok((caption or "").split("\\r\\n")[0] == name, "started again, 按钮1 says %s" % caption)
    f1_free_for_another_program("started again", 0)
    pick.drag_onto(pick.client_centre(pick.LEFT), "chosen key target", "pick after the start")
    xdotool("key", "ctrl+alt+h")
    support.check_window("the target", target.window, False, rect, "Ctrl+Alt+H after the start")
    hotkeys.press("F2")
    support.check_window("the target", target.window, True, rect, "F2 after the start")
    target.close()
    close_tool(tool, "WM_CLOSE after the start")

    # 恢复默认, then OK: F1 is the tool's again, nothing stays stored, the window as before.
    tool = start_tool()
    if tool is None:
        return
    open_from_window_menu("Alt+Space, K again")
    click_dialog_control(RESTORE)
    facts = wait_value(key_dialog, lambda f: control_key(f, 0) == F1)
    ok(control_key(facts, 0) == F1, "恢复默认 puts F1 back in the dialog (%s)"
       % control_key(facts, 0))
    click_dialog_control(IDOK)
    wait_dialog(False, "OK")
    hotkeys.check_captions("every key the tool's")
    check_nothing_stored("after 恢复默认")
    holder = support.launch("wine", hotkeys.poke_exe, "hold-key", "0x70", "1",
                            stdout=subprocess.PIPE)
    first = support.read_handles(holder, 1)
    ok(first.get("registered") == "0", "F1 is the tool's again: another program cannot take it "
       "(%s)" % first)
    holder.communicate(timeout=60)
    shot, after = client_pixels()
    differ = sum(1 for k in range(0, min(len(before), len(after)), 3)
                 if before[k:k + 3] != after[k:k + 3])
    if not ok(after == before, "with the default keys again the window is as it was at the "
              "start, to the pixel (%d of %d pixels differ)" % (differ, len(after) // 3)):
        shot.save("choose_keys_after_restore")
    pick.close_with_esc(tool, "Esc")
    check_nothing_stored("after the close")


def hide_and_show_with(key, target, rect, label):
    """The picked target shown: the key hides it, the same key shows it again."""
    hotkeys.press(key)
    support.check_window("the target", target.window, False, rect, "%s: %s" % (label, key))
    hotkeys.press(key)
    support.check_window("the target", target.window, True, rect, "%s: %s again" % (label, key))


def run_one_key_hides_and_shows():
    tool = start_tool()
    if tool is None:
        return
    open_from_window_menu("Alt+Space, K for one key")
    # F5 into the hiding key (the focus is there), then into the showing key, clicked.
    xdotool("key", "F5")
    facts = wait_value(key_dialog, lambda f: control_key(f, 0) == F5)
    click_dialog_control(FIRST_KEY + 1)
    xdotool("key", "F5")
    facts = wait_value(key_dialog, lambda f: control_key(f, 1) == F5)
    ok([control_key(facts, k) for k in range(3)] == [F5, F5, 0x72],
       "F5 typed for hiding and showing: %s" % [control_key(facts, k) for k in range(3)])
    click_dialog_control(IDOK)
    wait_dialog(False, "OK with F5 for hiding and showing")
    hotkeys.check_captions("F5 for hiding and showing")
    stored = (stored_keys() or "").lower()
    ok(all(value.lower() in stored for value in (HIDE_VALUE, SHOW_VALUE)) and
       TOOL_VALUE.lower() not in stored and stored.count("0x%x" % F5) == 2,
       "F5 is kept for hiding and for showing: %s" % stored.split())

    target, other, rect = picked_beside_another("one key target", "pick for F5")
    hide_and_show_with("F5", target, rect, "one key")
    close_tool(tool, "WM_CLOSE")

    # The next start reads both values back as one key.
    tool = start_tool()
    if tool is None:
        target.close()
        other.close()
        return
    hotkeys.check_captions("F5 for hiding and showing")
    pick.drag_onto(pick.client_centre(pick.LEFT), "one key target", "pick after the start")
    hotkeys.focus_other(other)
    hide_and_show_with("F5", target, rect, "one key after the start")
    target.close()
    other.close()
    close_tool(tool, "WM_CLOSE after the start")
    subprocess.run(["wine", "reg", "delete", STORED_PATH, "/f"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)
    check_nothing_stored("the one key's values removed")


def main():
    if not hotkeys.configure("e2e_choose_keys"):
        return 2
    return support.run_each((run_defaults_write_nothing, run_choose_keep_and_restore,
                                 run_one_key_hides_and_shows))


if __name__ == "__main__":
    support.finish(main)
