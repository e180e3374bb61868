#!/bin/sh
# Takes the README's screenshot (docs/WindowHider.png): the tool during a drag
# onto a window beside it, with the window's outline.
exec "$(dirname "$0")/picture.sh" tools/screenshot.py docs/WindowHider.png
