#!/bin/sh
# Regenerates every picture, font sheet and sound of the game from the
# generators in this folder. Output is deterministic: running it twice gives
# byte-identical files (with the same versions of the Debian packages listed
# in tools/README.md).
set -eu
cd "$(dirname "$0")/.."
PY=/usr/bin/python3   # Debian's python, which has python3-pil and python3-numpy

what=${1:-all}
case "$what" in
  all|fonts)    $PY tools/art/make_fonts.py ;;
esac
case "$what" in
  all|pictures) $PY tools/art/make_pictures.py ;;
esac
case "$what" in
  all|icons)    $PY tools/art/make_icons.py ;;
esac
case "$what" in
  all|sounds)   if [ -f tools/sound/make_sounds.py ]; then $PY tools/sound/make_sounds.py; fi ;;
esac
