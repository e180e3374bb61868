"""What the user sees of the tool, read from X screenshots and the X cursor: expected pixels,
the buttons' faces and captions, the drag handle's picture and pointer. The end-to-end tests that
look at pixels use these; the rest of their support is in e2e_support."""
import subprocess

import e2e_support as support
from e2e_support import (BUTTON1, CROSS_HAIR_TEXT, NORMAL_BACK, PAINT_SECONDS, PICTURE, Shot,
                         caller_line, numbers, ok, rect_of, wait_until, wait_value, xdotool)


# --- expected pixels ---------------------------------------------------------------------------

def pixel_matches(shot, case):
    _, (x, y), colour, equal = case
    return (shot.pixel(x, y) == colour) == equal


def expect_pixels(cases, name):
    """cases: (label, (x, y), colour, equal). Waits until all hold, then reports each one."""
    line = caller_line()

    def all_match():
        shot = Shot()
        return shot if all(pixel_matches(shot, case) for case in cases) else None

    shot = wait_until(all_match, PAINT_SECONDS) or Shot()
    good = True
    for case in cases:
        label, (x, y), colour, equal = case
        found = shot.pixel(x, y)
        relation = "" if equal else "not "
        good &= ok(pixel_matches(shot, case), "%s: pixel at (%d,%d) is %s, expected %s%s"
                   % (label, x, y, found, relation, colour), line)
    if not good:
        shot.save(name)
    return good


def button_points(rect):
    """Background points clear of the centred caption, and the outline's edge midpoints."""
    left, top, right, bottom = rect
    mx, my = (left + right) // 2, (top + bottom) // 2
    inside = [("top left", (left + 4, top + 5)), ("top middle", (mx, top + 5)),
              ("bottom middle", (mx, bottom - 6)), ("bottom right", (right - 5, bottom - 6))]
    edges = [("left edge", (left, my)), ("right edge", (right - 1, my)),
             ("top edge", (mx, top)), ("bottom edge", (mx, bottom - 1))]
    corner = ("corner", (left, top))
    return inside, edges, corner


def normal_cases(name, rect):
    inside, edges, corner = button_points(rect)
    # Unlit, the whole face is one fill: no outline on the edges.
    return [("%s %s" % (name, label), at, NORMAL_BACK, True) for label, at in inside + edges]


# --- the drag handle's picture and pointer ------------------------------------------------------

def grey_class(colour):
    """The class of a cross-hair pixel as the picture's letters name them, from its colour."""
    r, g, b = colour
    if not r == g == b:
        return "?"
    return "X" if r < 96 else ("+" if r < 208 else "o")


def check_picture(controls, colours, empty, label):
    """The 30 x 30 client area of the box: the cross-hair cut at its right and bottom, the face
    colour where the picture is transparent, or the face colour only when the picture is empty."""
    line = caller_line()
    face = numbers(colours["btnface"])
    left, top, _, _ = rect_of(controls, PICTURE)
    ox, oy = left + 1, top + 1  # inside the one-pixel frame
    rows = [r.rstrip("\n") for r in open(CROSS_HAIR_TEXT, encoding="ascii")]

    def expected(x, y):
        return "." if empty else rows[y][x]

    def wrong(shot):
        bad = []
        for y in range(30):
            for x in range(30):
                found = shot.pixel(ox + x, oy + y)
                want = expected(x, y)
                got = "." if found == face else grey_class(found)
                if got != want:
                    bad.append((x, y, want, found))
        return bad

    def matches():
        shot = Shot()
        return shot if not wrong(shot) else None

    shot = wait_until(matches, PAINT_SECONDS) or Shot()
    bad = wrong(shot)
    ok(not bad, "%s: %d of 900 client pixels differ from the %s; first: %s"
       % (label, len(bad), "background" if empty else "cut cross-hair", bad[:3]), line)
    centre = [shot.pixel(ox + x, oy + y) for x, y in ((15, 15), (16, 15), (15, 16), (16, 16))]
    ok(all(c == face for c in centre), "%s: the four centre pixels %s are the face colour %s"
       % (label, centre, face), line)
    frame = shot.pixel(left, top + 15)
    ok(frame == numbers(colours["windowframe"]), "%s: the frame pixel is %s" % (label, frame), line)
    if bad:
        shot.save(label.replace(" ", "_"))


def read_cursor():
    out = subprocess.run([support.xcursor_exe], stdout=subprocess.PIPE, timeout=30).stdout.decode()
    return dict(item.split("=") for item in out.split())


def check_pointer(controls, hotspot, label, at=None):
    """The cursor the X display shows, 32 x 32 with the expected hotspot: over the box's centre,
    or with the pointer left where it is when at is "here"."""
    line = caller_line()
    if at != "here":
        left, top, right, bottom = rect_of(controls, PICTURE)
        xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2))
    want = {"width": "32", "height": "32", "xhot": str(hotspot[0]), "yhot": str(hotspot[1])}

    def shown():
        facts = read_cursor()
        return facts if all(facts.get(k) == v for k, v in want.items()) else None

    facts = wait_until(shown, PAINT_SECONDS) or read_cursor()
    ok(all(facts.get(k) == v for k, v in want.items()),
       "%s: the X cursor %s is %s x %s with hotspot (%s, %s), expected %s"
       % (label, "here" if at == "here" else "over the box", facts.get("width"),
          facts.get("height"), facts.get("xhot"), facts.get("yhot"), want), line)


def check_etched_button1(controls, colours):
    """按钮1 disabled: its normal background, its caption drawn in highlight and shadow, no black."""
    line = caller_line()
    left, top, right, bottom = rect_of(controls, BUTTON1)
    highlight, shadow = numbers(colours["btnhighlight"]), numbers(colours["btnshadow"])
    caption_area = (left + 3, top + 10, right - 3, bottom - 10)

    def etched():
        shot = Shot()
        seen = shot.colours_in(caption_area)
        return shot if highlight in seen and shadow in seen and (0, 0, 0) not in seen else None

    shot = wait_until(etched, PAINT_SECONDS) or Shot()
    seen = shot.colours_in(caption_area)
    ok(highlight in seen and shadow in seen and (0, 0, 0) not in seen,
       "按钮1 caption colours include highlight %s: %s, shadow %s: %s, black: %s"
       % (highlight, highlight in seen, shadow, shadow in seen, (0, 0, 0) in seen), line)
    expect_pixels(normal_cases("按钮1 disabled", (left, top, right, bottom))[:4], "etched")
    if highlight not in seen:
        shot.save("etched")


# --- a button's caption ------------------------------------------------------------------------

def caption_layout(shot, rect):
    """An unlit button's caption as drawn: the runs of rows that hold a pixel other than the face
    (its lines), and the box of those pixels, both relative to the button; None when none."""
    left, top, right, bottom = rect
    inked = [(x - left, y - top) for y in range(top, bottom) for x in range(left, right)
             if shot.pixel(x, y) != NORMAL_BACK]
    if not inked:
        return [], None
    runs = []
    for y in sorted({y for _, y in inked}):
        if runs and runs[-1][1] == y - 1:
            runs[-1][1] = y
        else:
            runs.append([y, y])
    xs = [x for x, _ in inked]
    ys = [y for _, y in inked]
    return [tuple(run) for run in runs], (min(xs), min(ys), max(xs), max(ys))


def drawn_whole(layout, rect, lines):
    """lines lines of text, and none of it on the button's edge, where a text cut off would be."""
    runs, box = layout
    width, height = rect[2] - rect[0], rect[3] - rect[1]
    return (len(runs) == lines and box is not None and box[0] > 0 and box[1] > 0
            and box[2] < width - 1 and box[3] < height - 1)


def check_caption_drawn(controls, child_id, name, lines, line=None):
    """The button's caption drawn whole inside it, in the given number of lines. The pointer goes
    off the tool first, so that the button is unlit."""
    line = line or caller_line()
    rect = rect_of(controls, child_id)
    xdotool("mousemove", str(support.SCREEN_W - 10), str(support.SCREEN_H - 10))

    def read():
        shot = Shot()
        return shot, caption_layout(shot, rect)

    shot, layout = wait_value(read, lambda found: drawn_whole(found[1], rect, lines))
    runs, box = layout
    if not ok(drawn_whole(layout, rect, lines), "%s: the caption's rows %s form %d line(s), "
              "expected %d; its pixels lie in %s of the %dx%d button (inside: not on its edge)"
              % (name, runs, len(runs), lines, box, rect[2] - rect[0], rect[3] - rect[1]), line):
        shot.save_crop(rect, "caption_%d" % child_id, 4)
