#!/usr/bin/python3
"""Draws every picture of the game (sprites, sheets, backgrounds, logos,
interface parts, particles, icon) into Assets/Pictures.

Run with no arguments to draw everything, or name groups to draw only
those (see GROUPS at the bottom).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402
from artlib import *  # noqa: F401,F403,E402

from PIL import Image, ImageDraw  # noqa: E402


def error_picture():
    """The stand-in for pictures that cannot be loaded: a loud magenta and
    black checkerboard that nobody mistakes for real art."""
    size, square = 64, 8
    img = Image.new("RGBA", (size, size), (0, 0, 0, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, size, square):
        for x in range(0, size, square):
            if (x // square + y // square) % 2 == 0:
                d.rectangle([x, y, x + square - 1, y + square - 1], fill=(255, 0, 255, 255))
    save(img, "error.png")


GROUPS = {
    "error": [error_picture],
}


def main(argv):
    names = argv or list(GROUPS)
    for n in names:
        for fn in GROUPS[n]:
            fn()
            print("drew", fn.__name__)


if __name__ == "__main__":
    main(sys.argv[1:])
