#!/bin/sh
# Makes the README's animated demonstration (docs/demo.gif) from real frames.
exec "$(dirname "$0")/picture.sh" tools/demo.py docs/demo.gif
