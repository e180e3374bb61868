"""What the README's pictures share: a target window beside the tool, a drag onto it held with
the outline showing, and the crop around both. Runs inside tests/wine/wine-env.sh."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import e2e_support as support  # noqa: E402
import test_pick as pick  # noqa: E402

MARGIN = 16
TITLE = "季度报表.txt - 记事本"
# Left of the tool (385,317 to 639,451 on the 1024 x 768 desktop), never over it: a window mapped
# later lies above the topmost tool in X's stacking.
TARGET = (70, 300, 290, 170)
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def start(argv, prefix):
    """The tool and a target beside it; returns (tool process, target)."""
    tool_exe, probe_exe, target_exe, xcursor = argv[:4]
    support.configure(tool_exe, probe_exe, xcursor, prefix=prefix, target=target_exe)
    target = support.Target(TARGET, TITLE)
    tool = support.start_tool()
    return tool, target


def crop_box():
    """The tool and the target with a margin, as ImageMagick geometry."""
    left, top, right, bottom = support.numbers(support.probe_facts("window")["rect"])
    x, y, w, h = TARGET
    left, top = min(left, x) - MARGIN, min(top, y) - MARGIN
    right, bottom = max(right, x + w) + MARGIN, max(bottom, y + h) + MARGIN
    return "%dx%d+%d+%d" % (right - left, bottom - top, left, top), (left, top)


def target_centre():
    x, y, w, h = TARGET
    return x + w // 2, y + h // 2 + 10


def press_on_the_cross_hair():
    """The button down on the drag handle; returns where the pointer is."""
    sx, sy = pick.centre(support.rect_of(support.probe_controls(), support.PICTURE))
    support.xdotool("mousemove", str(sx), str(sy))
    support.wait_value(pick.cursor_hotspot, lambda hot: hot == ("6", "0"))
    support.xdotool("mousedown", "1")
    pick.wait_capture(support.PICTURE)
    return sx, sy


def wait_outlined():
    """Until 编辑框1 shows the target's title and the outline is on its top edge."""
    pick.wait_caption(TITLE)
    x, y, w, _ = TARGET
    support.wait_until(lambda: support.Shot().pixel(x + w // 2, y + 1) == (255, 0, 0),
                       support.PAINT_SECONDS)


def save_crop(shot, geometry, out, *extra):
    full = shot.save("full")
    subprocess.run(["convert", full, "-crop", geometry, "+repage", *extra, os.path.abspath(out)],
                   check=True)
    os.remove(full)
