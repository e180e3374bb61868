#!/usr/bin/env python3
"""The tool's texts read right by other programs, whatever the system's ANSI code page: the
caption that another process gets with WM_GETTEXT, and the window staying a Unicode window once
the hotkeys are in place. Runs inside tests/wine/wine-env.sh, whose locale sets the code page.

    python3 test_texts.py WindowHider.exe wh_probe.exe CODE-PAGE
"""
import sys

import e2e_support as support
from e2e_support import ok, probe_facts


def main():
    tool_exe, probe_exe, code_page = sys.argv[1:4]
    support.configure(tool_exe, probe_exe, prefix="texts_%s" % code_page)
    tool = support.start_tool()
    if tool is None:
        return
    facts = probe_facts("window")
    ok(facts.get("acp") == code_page, "the system's ANSI code page is %s, expected %s"
       % (facts.get("acp"), code_page))
    for key in ("caption", "wm_gettext"):
        ok(facts.get(key) == support.TOOL_TITLE, "%s: %r, expected %r"
           % (key, facts.get(key), support.TOOL_TITLE))
    ok(facts.get("unicode") == "1", "IsWindowUnicode of the main window: %s" % facts.get("unicode"))
    support.probe("close", str(int(facts.get("hwnd", "0"), 16)))
    support.wait_exit(tool, "WM_CLOSE")


if __name__ == "__main__":
    support.finish(main)
