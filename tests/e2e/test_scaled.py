#!/usr/bin/env python3
"""The tool on a scaled display, with the real WindowHider.exe under Wine 10 at a LogPixels other
than 96 and real input: its window per-monitor aware and scaled, the captions and the title whole
on one line inside their controls, the outline on the frame of a DPI-unaware and of a DPI-aware
target during a drag, and twenty F1/F2 cycles that leave each target where it was. The probe is
per-monitor aware: every rectangle here is in physical pixels, as the screenshot. Runs inside
tests/wine/wine10-env.sh with WH_WINE_DPI set.

    python3 test_scaled.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor <dpi>
"""
import os
import sys
import time

import e2e_support as support
import test_pick as pick
from e2e_support import (BUTTON1, BUTTON2, BUTTON3, EDIT1, LABEL1, PICTURE, Shot, Target,
                         caller_line, check_window, numbers, ok, probe, probe_controls,
                         probe_facts, rect_of, start_tool, wait_until, wait_value, win, xdotool)

RED = (255, 0, 0)
CYCLES = 20
TITLE = "Scaled 缩放 Title"
# A DPI-unaware target, placed in its own 96-DPI pixels at odd places that a scale rounds, and a
# per-monitor aware one in physical pixels; both clear of the centred tool.
UNAWARE = (11, 13, 201, 151)
AWARE = (720, 41, 283, 261)

dpi = 96


def scaled(length):
    """96-DPI pixels at the display's DPI, rounded as the system rounds."""
    return (length * dpi + 48) // 96


def is_text(colour):
    return sum(colour) < 384


def text_rows(shot, rect):
    """The rows of rect (left, top, right, bottom) that hold text pixels, and the text's left and
    right ends."""
    left, top, right, bottom = rect
    rows, xs = [], []
    for y in range(top, bottom):
        hits = [x for x in range(left, right) if is_text(shot.pixel(x, y))]
        if hits:
            rows.append(y)
            xs += [min(hits), max(hits)]
    return rows, (min(xs), max(xs)) if xs else None


def lines_of(rows):
    """How many runs of text rows there are, with at least two blank rows between two runs."""
    runs, last = 0, None
    for y in rows:
        if last is None or y - last > 2:
            runs += 1
        last = y
    return runs


def check_text_inside(shot, child_id, label, inner=None):
    """The control's text: one line, at least the scaled height of the 96-DPI font, and whole,
    clear of the control's edges (or of inner, a rectangle inside a border)."""
    line = caller_line()
    rect = inner or rect_of(probe_controls(), child_id)
    rows, ends = text_rows(shot, rect)
    if not ok(rows, "%s: text is drawn in %s" % (label, rect), line):
        shot.save_crop(rect, "text_%s_%d" % (child_id, dpi), 4)
        return
    left, top, right, bottom = rect
    height = rows[-1] - rows[0] + 1
    runs = lines_of(rows)
    clear = rows[0] > top and rows[-1] < bottom - 1 and ends[0] > left and ends[1] < right - 1
    ok(runs == 1, "%s: the text is one line (%d runs of rows)" % (label, runs), line)
    # The stock font's characters are about 11 pixels high at 96 DPI.
    ok(height >= scaled(10), "%s: the text is %d pixels high, at least %d at %d DPI"
       % (label, height, scaled(10), dpi), line)
    ok(clear, "%s: the text (%d..%d, %d..%d) lies inside the control %s"
       % (label, ends[0], ends[1], rows[0], rows[-1], rect), line)
    if runs != 1 or not clear:
        shot.save_crop(rect, "text_%s_%d" % (child_id, dpi), 4)


def run_the_window():
    facts = probe_facts("dpi")
    ok(facts.get("dpi") == str(dpi), "the tool's window has %s DPI, the display %d"
       % (facts.get("dpi"), dpi))
    ok(facts.get("awareness") == "2", "the tool's window is per-monitor DPI-aware (awareness %s,"
       " v2 %s)" % (facts.get("awareness"), facts.get("v2")))
    # The client area is the one of the 254 x 134 window at 96 DPI, scaled; the title bar and
    # borders around it are what the system makes at this DPI.
    fw, fh = numbers(facts.get("frame_96", "0x0").replace("x", ","))
    window = probe_facts("window")
    client = window.get("client")
    want = "%dx%d" % (scaled(support.WINDOW_W - fw), scaled(support.WINDOW_H - fh))
    ok(client == want, "the tool's client area is %s on the screen (window %s), %s at %d DPI: "
       "the 96-DPI one without its %dx%d frame, scaled" % (client, window.get("size"), want, dpi,
                                                           fw, fh))
    xdotool("mousemove", "2", "760")  # no button is hot
    time.sleep(0.3)
    shot = Shot()
    for child_id, name in ((BUTTON1, "按钮1"), (BUTTON2, "按钮2"), (BUTTON3, "超按钮3"),
                           (LABEL1, "标签1")):
        check_text_inside(shot, child_id, name)


def outline_points(rect):
    """Points on each side of the target's rectangle: on the band a scaled 3-pixel outline
    covers, just inside that band, and just outside the window."""
    left, top, right, bottom = rect
    band = scaled(3)
    mx, my = (left + right) // 2, (top + bottom) // 2
    on = [(mx, top), (mx, top + band - 1), (mx, bottom - 1), (mx, bottom - band),
          (left, my), (left + band - 1, my), (right - 1, my), (right - band, my)]
    off = [(mx, top + band + 1), (mx, bottom - band - 2), (left + band + 1, my),
           (right - band - 2, my), (mx, top - 2), (mx, bottom + 1), (left - 2, my), (right + 1, my)]
    return on, off


def drag_onto(target, label):
    """Presses on the picture box, drags onto the target, checks the outline and the title during
    the drag, and releases."""
    line = caller_line()
    rect = support.numbers(win(target.window).get("rect"))
    on, off = outline_points(rect)
    sx, sy = pick.beside_the_last(*pick.centre(rect_of(probe_controls(), PICTURE)))
    xdotool("mousemove", str(sx), str(sy))
    xdotool("mousedown", "1")
    facts = pick.wait_capture(PICTURE)
    ok(facts.get("capture_id") == str(PICTURE), "%s: the press started a pick (capture on %s)"
       % (label, facts.get("capture_id")), line)
    pick.move_in_steps((sx, sy), ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2 + 20))
    shown = pick.wait_caption(TITLE)
    ok(shown == TITLE, "%s: during the drag 编辑框1 shows %r" % (label, shown), line)

    def drawn():
        shot = Shot()
        return shot if all(shot.pixel(*p) == RED for p in on) else None

    shot = wait_until(drawn, support.PAINT_SECONDS) or Shot()
    ok(all(shot.pixel(*p) == RED for p in on), "%s: the outline covers the frame of %s: %s"
       % (label, rect, [(p, shot.pixel(*p)) for p in on]), line)
    ok(not any(shot.pixel(*p) == RED for p in off), "%s: nothing red past the outline: %s"
       % (label, [(p, shot.pixel(*p)) for p in off if shot.pixel(*p) == RED]), line)
    if not all(shot.pixel(*p) == RED for p in on):
        shot.save("outline_%d_%s" % (dpi, label.replace(" ", "_")))
    left, top, right, bottom = rect_of(probe_controls(), EDIT1)
    check_text_inside(shot, EDIT1, "%s: the title" % label, (left + 1, top + 1, right - 1,
                                                             bottom - 1))  # inside its border
    time.sleep(0.3)
    xdotool("mouseup", "1")
    pick.wait_capture(-1)
    time.sleep(0.3)  # a key right after a button release can be lost under Wine


def cycles_keep_the_place(target, label):
    rect = win(target.window).get("rect")
    for k in range(1, CYCLES + 1):
        support.key("F1")()
        check_window(label, target.window, False, rect, "F1 of cycle %d" % k)
        support.key("F2")()
        check_window(label, target.window, True, rect, "F2 of cycle %d" % k)


def run_targets():
    targets = [(Target(UNAWARE, TITLE), "the DPI-unaware target"),
               (Target(AWARE, TITLE, "--dpi-aware"), "the DPI-aware target")]
    for target, label in targets:
        drag_onto(target, label)
        cycles_keep_the_place(target, label)
        target.close()


def main():
    global dpi
    if len(sys.argv) != 6:
        print("usage: %s WindowHider.exe wh_probe.exe wh_target_app.exe xcursor dpi"
              % os.path.basename(sys.argv[0]))
        return 2
    support.configure(sys.argv[1], sys.argv[2], sys.argv[4], prefix="e2e_scaled",
                      target=sys.argv[3])
    dpi = int(sys.argv[5])
    code, lines = probe("wait-gone", "10")
    if not ok(code == 0, "no WindowHider window before the test (%s)" % " ".join(lines)):
        return 1
    if start_tool() is None:
        return 1
    for run in (run_the_window, run_targets):
        print("--- %s" % run.__name__, flush=True)
        run()
    pick.close_with_esc(support.started[0], "Esc")
    return None


if __name__ == "__main__":
    support.finish(main)
