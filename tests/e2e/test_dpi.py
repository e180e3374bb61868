#!/usr/bin/env python3
"""The prefix's DPI as programs see it, so that the scaled tests run where they think they do: a
program that knows nothing of DPI sees 96 and a screen made smaller by the scale; one that is
per-monitor DPI aware sees the DPI the environment was made with and the whole screen. Runs
inside tests/wine/wine10-env.sh started with WH_WINE_DPI=DPI.

    python3 test_dpi.py WindowHider.exe wh_probe.exe DPI
"""
import sys

import e2e_support as support
from e2e_support import ok


def scaled(length, dpi):
    """A length in pixels as a program unaware of DPI sees it (MulDiv rounds to nearest)."""
    return (length * 96 + dpi // 2) // dpi


def main():
    tool_exe, probe_exe, dpi = sys.argv[1], sys.argv[2], int(sys.argv[3])
    support.configure(tool_exe, probe_exe, prefix="dpi_%d" % dpi)
    full = "%d,%d" % (support.SCREEN_W, support.SCREEN_H)
    cases = [
        ("unaware", ("--dpi-unaware",), "0", 96,
         "%d,%d" % (scaled(support.SCREEN_W, dpi), scaled(support.SCREEN_H, dpi))),
        ("per-monitor aware", (), "1", dpi, full),
    ]
    for label, option, aware, want_dpi, want_screen in cases:
        facts = support.probe_facts(*option, "screen")
        ok(facts.get("dpi_aware") == aware, "%s: dpi_aware=%s, expected %s"
           % (label, facts.get("dpi_aware"), aware))
        ok(facts.get("dpi") == str(want_dpi), "%s: LOGPIXELSX %s, expected %d"
           % (label, facts.get("dpi"), want_dpi))
        ok(facts.get("screen") == want_screen, "%s: the screen is %s, expected %s"
           % (label, facts.get("screen"), want_screen))


if __name__ == "__main__":
    support.finish(main)
