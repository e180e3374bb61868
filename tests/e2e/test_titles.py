#!/usr/bin/env python3
"""Titles as 编辑框1 shows them after a real pick with the real WindowHider.exe under Wine: a "&"
drawn as a character, the label's pixels compared with wh_label_reference.exe's drawing of the
same text; a title of 255 bytes in code page 936 whose last character would be cut in half, shown
without the half; and titles the code page cannot hold (an emoji, Arabic, a right-to-left mark)
shown whole. Runs inside tests/wine/wine-env.sh, whose locale gives code page
936.

    python3 test_titles.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor \\
        wh_label_reference.exe
"""
import os
import subprocess
import sys

import e2e_support as support
import test_pick as pick
from e2e_support import (EDIT1, EDIT_BACK, EDIT_TEXT, Shot, Target, control_of, numbers, ok,
                         probe_controls, probe_facts, wait_value, win)

reference_exe = None


def colorref(rgb):
    r, g, b = rgb
    return "%06x" % (b << 16 | g << 8 | r)


def label_client():
    """编辑框1's client area on the screen, inside its frame: (left, top, right, bottom)."""
    control = control_of(probe_controls(), EDIT1)
    left, top, right, bottom = numbers(control["rect"])
    width, height = (int(n) for n in control["client"].split("x"))
    x, y = left + (right - left - width) // 2, top + (bottom - top - height) // 2
    return x, y, x + width, y + height


def differing(a, b):
    return sum(1 for p, q in zip(a, b) if p != q) + abs(len(a) - len(b))


def reference(rect, text):
    """wh_label_reference's drawings of text at the label's size: {"noprefix": [(r, g, b)...],
    "prefix": [...]}."""
    left, top, right, bottom = rect
    result = subprocess.run(["wine", reference_exe, str(right - left), str(bottom - top),
                             colorref(EDIT_TEXT), colorref(EDIT_BACK), text],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=120)
    drawn = support.fields(result.stdout.decode("ascii", "replace").splitlines())
    return {name: [tuple(bytes.fromhex(value[k:k + 6])) for k in range(0, len(value), 6)]
            for name, value in drawn.items() if name in ("noprefix", "prefix")}


def check_label_drawn(title, label):
    """编辑框1's pixels on the screen are the title drawn as the label draws it (DT_NOPREFIX);
    returns the two reference drawings."""
    line = support.caller_line()
    rect = label_client()
    area = (rect[2] - rect[0]) * (rect[3] - rect[1])
    drawn = reference(rect, title)
    plain = drawn.get("noprefix", [])
    if not ok(len(plain) == area, "%s: wh_label_reference drew %d pixels, the label's client %s "
              "holds %d" % (label, len(plain), rect, area), line):
        return drawn
    shot = wait_value(Shot, lambda s: s.pixels_in(rect) == plain)
    found = shot.pixels_in(rect)
    if not ok(found == plain, "%s: 编辑框1 on the screen at %s matches the title drawn by "
              "wh_label_reference: %d of %d pixels differ" % (label, rect, differing(found, plain),
                                                              area), line):
        shot.save_crop(rect, "titles_" + label.replace(" ", "_"), 4)
    return drawn


def run_ampersand():
    """A "&" in a title is drawn, not taken for a mnemonic that underlines the next letter."""
    title = "Tom & Jerry"
    target = Target(pick.LEFT, title)
    if target.window is None:
        return
    pick.drag_onto(pick.client_centre(pick.LEFT), title, "a title with &")
    rect = label_client()
    area = (rect[2] - rect[0]) * (rect[3] - rect[1])
    drawn = reference(rect, title)
    plain, prefixed = drawn.get("noprefix", []), drawn.get("prefix", [])
    if ok(len(plain) == area and len(prefixed) == area,
          "wh_label_reference drew %d and %d pixels, the label's client %s holds %d"
          % (len(plain), len(prefixed), rect, area)):
        ok(differing(plain, prefixed) > 0, "%r drawn with DT_NOPREFIX and without it differ in "
           "%d of %d pixels" % (title, differing(plain, prefixed), area))
        shot = wait_value(Shot, lambda s: s.pixels_in(rect) == plain)
        found = shot.pixels_in(rect)
        if not ok(found == plain, "编辑框1 on the screen at %s matches %r drawn with DT_NOPREFIX: "
                  "%d of %d pixels differ (%d from the drawing without it)"
                  % (rect, title, differing(found, plain), area, differing(found, prefixed))):
            shot.save_crop(rect, "titles_ampersand_label", 4)
    target.close()


def run_cut_character():
    """The 255th byte of "a" + 127 x "中" is cut off: 编辑框1 shows the whole characters before it,
    and no stray byte of the cut one."""
    acp = probe_facts("window").get("acp")
    ok(acp == "936", "the system's ANSI code page is %s, expected 936" % acp)
    whole = "a" + "中" * 127
    target = Target(pick.LEFT, "placeholder", "--ansi-hex", whole.encode("gbk").hex())
    if target.window is None:
        return
    title = win(target.window).get("caption")
    ok(title == whole, "the target's title is %s (%d bytes in code page 936), expected %s"
       % (pick.short(title), len((title or "").encode("gbk")), pick.short(whole)))
    expected = whole[:-1]
    pick.drag_onto(pick.client_centre(pick.LEFT), expected, "a title cut in its last character")
    shown = pick.caption_of_edit() or ""
    ok(shown == expected, "编辑框1 holds %d characters ending in %r, expected %d ending in %r"
       % (len(shown), shown[-3:], len(expected), expected[-3:]))
    target.close()


def run_unicode_titles():
    """Titles with characters outside code page 936 are shown whole, in Unicode: read back from
    编辑框1 with WM_GETTEXT from another process, and on the screen."""
    titles = [
        ("an emoji", "Party \U0001F389 time"),
        ("Arabic", "Arabic: مرحبا بالعالم"),
        ("a right-to-left mark", "Report\u200f (draft) \u202bשלום\u202c"),
    ]
    for label, title in titles:
        target = Target(pick.LEFT, title)
        if target.window is None:
            continue
        has = win(target.window).get("caption")
        ok(has == title, "%s: the target's title is %r, expected %r" % (label, has, title))
        pick.drag_onto(pick.client_centre(pick.LEFT), title, label)
        found = pick.caption_of_edit()
        ok(found == title, "%s: 编辑框1 answers WM_GETTEXT with %r (%d characters), expected %r"
           % (label, found, len(found or ""), title))
        check_label_drawn(title, label)
        target.close()


RUNS = [
    ("a title with &", run_ampersand),
    ("a title cut in its last character", run_cut_character),
    ("titles outside the code page", run_unicode_titles),
]


def main():
    global reference_exe
    if len(sys.argv) != 6:
        print("usage: test_titles.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor "
              "wh_label_reference.exe")
        return 2
    support.configure(sys.argv[1], sys.argv[2], sys.argv[4], "titles", target=sys.argv[3])
    reference_exe = os.path.abspath(sys.argv[5])
    for how, run in RUNS:
        print("--- %s" % how, flush=True)
        process = support.start_tool()
        if process is None:
            continue
        run()
        pick.close_with_esc(process, how)


if __name__ == "__main__":
    support.finish(main)
