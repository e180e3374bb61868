#!/usr/bin/env python3
"""The tool's caption buttons show Marlett's glyphs, not the letters "0 1 r" that Wine draws when
the prefix has no Marlett. The top-right corner of the tool's caption is compared pixel for pixel
with the same corner of wh_caption_reference.exe: a window with the same rect and styles, in a
process that loaded Marlett itself. Each is captured while it is the active window. Runs inside
tests/wine/wine-env.sh.

    python3 test_caption.py WindowHider.exe wh_probe.exe wh_caption_reference.exe marlett.ttf
"""
import os
import subprocess
import sys

import e2e_support as support
from e2e_support import (PAINT_SECONDS, Shot, numbers, ok, probe, probe_facts, read_handles,
                         start_tool, tool_is_active, wait_exit, wait_until, wait_value)

CORNER_W = 70  # the three buttons and the caption left of them, clear of the tool's title


def corner_of(facts):
    """The caption's top-right corner: (left, top, right, bottom), right and bottom excluded."""
    left, top, right, _ = numbers(facts["rect"])
    return (right - CORNER_W, top, right, numbers(facts["client_origin"])[1])


def tool_corner():
    """The tool's corner while it is active, with its facts; the tool is closed afterwards."""
    process = start_tool()
    if process is None:
        return None, None
    ok(wait_until(tool_is_active, PAINT_SECONDS) is not None, "the tool is active")
    facts = probe_facts("window")
    rect = corner_of(facts)
    # Painted once two shots a poll apart agree.
    previous = [None]

    def steady():
        shot = Shot()
        now = shot.pixels_in(rect)
        same, previous[0] = now == previous[0], now
        return shot if same else None

    shot = wait_until(steady, PAINT_SECONDS) or Shot()
    probe("close", str(int(facts["hwnd"], 16)))
    wait_exit(process, "WM_CLOSE to the tool")
    return facts, shot


def main():
    tool, probe_exe, reference_exe, marlett = sys.argv[1:5]
    support.configure(tool, probe_exe, prefix="caption")
    facts, tool_shot = tool_corner()
    if facts is None:
        return None
    rect = corner_of(facts)
    left, top, right, bottom = numbers(facts["rect"])
    font = "Z:" + os.path.abspath(marlett).replace("/", "\\")
    reference = support.launch("wine", os.path.abspath(reference_exe), font, str(left), str(top),
                               str(right - left), str(bottom - top), facts["style"],
                               facts["exstyle"], stdout=subprocess.PIPE)
    printed = read_handles(reference, 2)
    if not ok(printed.get("face") == "Marlett" and "window" in printed,
              "the reference loaded Marlett and made its window (%s)" % printed):
        return None

    # The reference is painted and active once its caption left of the buttons has the colour of
    # the active tool's there.
    mark = (rect[0] + 2, (rect[1] + rect[3]) // 2)
    caption = tool_shot.pixel(*mark)
    shot = wait_value(Shot, lambda s: s.pixel(*mark) == caption)
    ok(shot.pixel(*mark) == caption, "the reference's caption at %s is %s, the active tool's is %s"
       % (mark, shot.pixel(*mark), caption))
    want, found = tool_shot.pixels_in(rect), shot.pixels_in(rect)
    differ = sum(1 for a, b in zip(want, found) if a != b)
    if not ok(differ == 0, "the tool's caption corner %s matches the reference's: %d of %d pixels "
              "differ" % (rect, differ, len(want))):
        tool_shot.save_crop(rect, "caption_tool_corner", 8)
        shot.save_crop(rect, "caption_reference_corner", 8)

    probe("close", printed["window"])
    wait_exit(reference, "WM_CLOSE to the reference")
    return None


if __name__ == "__main__":
    support.finish(main)
