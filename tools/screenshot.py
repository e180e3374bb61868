#!/usr/bin/env python3
"""Takes the README's screenshot: the real tool under Wine while its cross-hair is dragged onto a
window beside it, with the window's outline and its title in the tool, cropped to both. Runs
inside tests/wine/wine-env.sh.

    python3 screenshot.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor OUT.png
"""
import os
import sys

import pictures  # noqa: E402  (puts tests/e2e on the path)
import e2e_support as support  # noqa: E402
import test_pick as pick  # noqa: E402


def main():
    out = sys.argv[5]
    tool, target = pictures.start(sys.argv[1:5], "screenshot")
    if tool is None:
        return 1
    geometry, _ = pictures.crop_box()
    start = pictures.press_on_the_cross_hair()
    pick.move_in_steps(start, pictures.target_centre())
    pictures.wait_outlined()
    pictures.save_crop(support.Shot(), geometry, out)
    print("screenshot: %s" % os.path.abspath(out))
    support.xdotool("mouseup", "1")
    pick.close_with_esc(tool, "Esc after the screenshot")
    target.close()
    return None


if __name__ == "__main__":
    support.finish(main)
