#!/usr/bin/env python3
"""Makes the README's animated demonstration from real frames of the tool under Wine: the
cross-hair dragged onto a window (with its outline), F1 hiding the window, F2 bringing it back and
F3 hiding the tool, each step named in a caption under the frame. X screenshots carry no mouse
pointer, so the frames of the drag mark where it is with a drawn cross-hair. Runs inside
tests/wine/wine-env.sh.

    python3 demo.py WindowHider.exe wh_probe.exe wh_target_app.exe xcursor OUT.gif
"""
import os
import shutil
import subprocess
import sys
import tempfile

import pictures  # noqa: E402  (puts tests/e2e on the path)
import e2e_support as support  # noqa: E402
import test_pick as pick  # noqa: E402

DRAG_FRAMES = 4
SHORT, LONG = 45, 170  # hundredths of a second a frame shows


class Frames:
    def __init__(self, geometry, origin):
        self.geometry, self.origin = geometry, origin
        self.dir = tempfile.mkdtemp(prefix="wh-demo-")
        self.files = []

    def take(self, caption, delay=LONG, pointer=None):
        """One frame of the screen now, cropped, the pointer drawn, the caption under it."""
        extra = []
        if pointer is not None:
            x, y = pointer[0] - self.origin[0], pointer[1] - self.origin[1]
            extra += ["-fill", "none", "-stroke", "black", "-strokewidth", "2",
                      "-draw", "line %d,%d %d,%d" % (x - 11, y, x + 11, y),
                      "-draw", "line %d,%d %d,%d" % (x, y - 11, x, y + 11),
                      "-draw", "circle %d,%d %d,%d" % (x, y, x + 7, y)]
        extra += ["-gravity", "south", "-background", "#1f2937", "-splice", "0x40",
                  "-font", pictures.FONT, "-pointsize", "19", "-fill", "white", "-stroke", "none",
                  "-annotate", "+0+9", caption]
        path = os.path.join(self.dir, "frame%02d.png" % len(self.files))
        pictures.save_crop(support.Shot(), self.geometry, path, *extra)
        self.files.append((delay, path))

    def write_gif(self, out):
        command = ["convert", "-loop", "0"]
        for delay, path in self.files:
            command += ["-delay", str(delay), path]
        command += ["-layers", "Optimize", os.path.abspath(out)]
        subprocess.run(command, check=True)
        shutil.rmtree(self.dir)


def wait_visible(handle, want):
    support.wait_value(lambda: support.win(handle), lambda f: f.get("visible") == want)


def main():
    out = sys.argv[5]
    tool, target = pictures.start(sys.argv[1:5], "demo")
    if tool is None:
        return 1
    frames = Frames(*pictures.crop_box())
    frames.take("把十字准星拖到要隐藏的窗口上   Drag the cross-hair onto a window")
    start = pictures.press_on_the_cross_hair()
    end = pictures.target_centre()
    for k in range(1, DRAG_FRAMES + 1):
        at = (start[0] + (end[0] - start[0]) * k // DRAG_FRAMES,
              start[1] + (end[1] - start[1]) * k // DRAG_FRAMES)
        pick.move_in_steps(start if k == 1 else previous, at)
        previous = at
        if k == DRAG_FRAMES:
            pictures.wait_outlined()
        frames.take("拖动中：红框标出将要选中的窗口   The outline shows what you pick",
                    SHORT if k < DRAG_FRAMES else LONG, pointer=at)
    support.xdotool("mouseup", "1")
    pick.wait_capture(-1)
    support.xdotool("mousemove", "1000", "740")  # away, so that no button is drawn hot
    frames.take("松开：窗口已选中，显示它的标题   Released: the window is picked")
    steps = [
        ("F1", lambda: wait_visible(target.window, "0"), "F1  隐藏窗口   hides the window"),
        ("F2", lambda: wait_visible(target.window, "1"), "F2  显示窗口   shows it again"),
        ("F3", lambda: support.wait_value(lambda: support.probe_facts("window").get("visible"),
                                          lambda v: v == "0"), "F3  隐藏工具   hides the tool"),
        ("F3", lambda: support.wait_value(lambda: support.probe_facts("window").get("visible"),
                                          lambda v: v == "1"), "F3  再按一次，工具回来   and back"),
    ]
    for key, done, caption in steps:
        support.xdotool("key", key)
        done()
        frames.take(caption)
    frames.write_gif(out)
    print("demo: %s, %d frames" % (os.path.abspath(out), len(frames.files)))
    pick.close_with_esc(tool, "Esc after the demonstration")
    target.close()
    return None


if __name__ == "__main__":
    support.finish(main)
