#!/usr/bin/python3
"""Draws the game's icon at the usual hicolor sizes into
dist/icons/hicolor/<size>x<size>/apps/tessel.png, the icons the desktop
entry names and cmake --install puts under share/icons/. The picture is the
one make_pictures.py draws as Assets/Pictures/Icon.png, scaled down from its
full 256 x 256."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import ROOT, premultiplied_resize, save  # noqa: E402
from make_pictures import draw_icon  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICONS = os.path.join(ROOT, "dist", "icons", "hicolor")


def main():
    full = draw_icon()
    for size in SIZES:
        picture = full if size == full.width else premultiplied_resize(full, (size, size))
        path = save(picture, "tessel.png", os.path.join(ICONS, "%dx%d" % (size, size), "apps"))
        print("drew", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
