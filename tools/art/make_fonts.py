#!/usr/bin/python3
"""Renders the bitmap font sheets used by text objects.

Sheet layout (shared by every font): 13 columns x 8 rows of square cells.
Cell g (reading order, top-left first) holds the character with code
32 + g, so cell 0 is the space (left blank), cell 1 is '!', cell 33 is 'A'
and cell 93 is '}'. A text object declares 94 characters; '~' is drawn in
cell 94 as a spare for fonts declared with 95. The last nine cells are empty.

Glyphs are white (text is tinted in the game) on a transparent background,
horizontally centred in their cell and sitting on one common baseline, with
a transparent margin so linear filtering never picks up a neighbour.
"""
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402

COLUMNS = 13
ROWS = 8
CELL = 64
PAD = 3            # transparent margin inside every cell
FIRST = 32
GLYPHS = 95        # space .. '~'

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
JETBRAINS = "/usr/share/fonts/truetype/jetbrains-mono/"
COMFORTAA = "/usr/share/fonts/truetype/comfortaa/"

# name, font file, horizontal stretch, outline width (px), vertical gradient
FONTS = [
    ("RegularText.png", DEJAVU + "DejaVuSansMono-Bold.ttf", 1.3, 0, None),
    ("BoldText.png", JETBRAINS + "JetBrainsMono-ExtraBold.ttf", 1.35, 3, None),
    ("TitleText.png", DEJAVU + "DejaVuSans-Bold.ttf", 1.0, 3, (255, 175)),
    ("MonoText.png", JETBRAINS + "JetBrainsMono-Medium.ttf", 1.2, 0, None),
]


# Characters whose ink reaches far above the capitals or below the
# descenders; they are squeezed vertically into the cell instead of making
# every other glyph smaller.
TALL = set("()[]{}|$@/\\_")


def chars():
    return [chr(FIRST + g) for g in range(GLYPHS)]


def fit_size(path, stretch, outline, ss):
    """Largest pixel size at which every glyph fits its cell."""
    room = (CELL - 2 * PAD - 2 * outline) * ss
    best = None
    for size in range(20, 80):
        font = ImageFont.truetype(path, size * ss)
        asc = desc = 0
        widths = []
        for c in chars()[1:]:
            l, t, r, b = font.getbbox(c, anchor="ls")
            widths.append((r - l) * stretch)
            if c in TALL:
                continue
            asc = max(asc, -t)
            desc = max(desc, b)
        # a few very wide glyphs (W, M, @ in proportional fonts) are
        # narrowed to fit rather than shrinking the whole font
        wmax = sorted(widths)[int(len(widths) * 0.93)]
        if asc + desc <= room and wmax <= room:
            best = (size, asc, desc)
        else:
            break
    return best


def squeeze(glyph, lo, hi):
    """Squeeze a glyph's ink vertically into rows lo..hi if it spills over."""
    rows = np.nonzero(np.asarray(glyph).max(axis=1) > 0)[0]
    if len(rows) == 0:
        return glyph
    top, bottom = int(rows[0]), int(rows[-1]) + 1
    if top >= lo and bottom <= hi:
        return glyph
    ntop, nbottom = max(top, lo), min(bottom, hi)
    height = nbottom - ntop
    band = glyph.crop((0, top, glyph.width, bottom)).resize((glyph.width, height), Image.LANCZOS)
    out = Image.new("L", glyph.size, 0)
    out.paste(band, (0, ntop))
    return out


def narrow(glyph, cs, margin):
    """Crop a glyph (drawn centred on a canvas twice the cell width) to its
    cell, narrowing it first if its ink is wider than the cell allows."""
    cols = np.nonzero(np.asarray(glyph).max(axis=0) > 0)[0]
    w = glyph.width
    if len(cols):
        l, r = int(cols[0]), int(cols[-1]) + 1
        room = cs - 2 * margin
        if r - l > room:
            band = glyph.crop((l, 0, r, glyph.height)).resize((room, glyph.height), Image.LANCZOS)
            out = Image.new("L", glyph.size, 0)
            out.paste(band, ((w - room) // 2, 0))
            glyph = out
    x0 = (w - cs) // 2
    return glyph.crop((x0, 0, x0 + cs, glyph.height))


def render(name, path, stretch, outline, gradient):
    ss = artlib.SS
    size, asc, desc = fit_size(path, stretch, outline, ss)
    font = ImageFont.truetype(path, size * ss)
    cs = CELL * ss
    # One baseline for all cells: the tallest ascent and deepest descent are
    # centred in the cell.
    baseline = (cs - (asc + desc)) // 2 + asc
    sheet = Image.new("RGBA", (COLUMNS * CELL, ROWS * CELL), (0, 0, 0, 0))
    for g, c in enumerate(chars()):
        if c == " ":
            continue
        glyph = Image.new("L", (cs * 2, cs), 0)
        d = ImageDraw.Draw(glyph)
        adv = font.getlength(c)
        d.text((cs // 2, baseline), c, font=font, fill=255, anchor="ls")
        l, t, r, b = font.getbbox(c, anchor="ls")
        glyph = squeeze(glyph, (PAD + outline) * ss, cs - (PAD + outline) * ss)
        # scale horizontally about the advance box centre
        if stretch != 1.0:
            glyph = glyph.resize((int(round(cs * 2 * stretch)), cs), Image.LANCZOS)
        centre = (cs // 2 + adv / 2) * stretch if adv else (cs // 2 + (l + r) / 2) * stretch
        # monospaced fonts: centre the advance box; others: centre the ink
        if name == "TitleText.png":
            centre = (cs // 2 + (l + r) / 2) * stretch
        left = int(round(centre - cs / 2))
        glyph = glyph.crop((left - cs // 2, 0, left + cs + cs // 2, cs))
        glyph = narrow(glyph, cs, (PAD + outline) * ss)
        a = np.asarray(glyph).astype(np.float32) / 255.0
        cell = np.zeros((cs, cs, 4), np.float32)
        if gradient:
            top, bottom = gradient
            ramp = np.linspace(top, bottom, cs)[:, None] / 255.0
            shade = np.repeat(ramp, cs, axis=1)
        else:
            shade = np.ones((cs, cs), np.float32)
        if outline:
            o = glyph.filter(ImageFilter.MaxFilter(2 * outline * ss + 1))
            oa = np.asarray(o).astype(np.float32) / 255.0
            ink = np.array(artlib.INK, np.float32) / 255.0
            for i in range(3):
                cell[..., i] = ink[i] * (1 - a) + shade * a
            cell[..., 3] = np.maximum(oa, a)
        else:
            for i in range(3):
                cell[..., i] = shade
            cell[..., 3] = a
        img = Image.fromarray(np.round(cell * 255).astype(np.uint8), "RGBA")
        img = artlib.premultiplied_resize(img, (CELL, CELL))
        # enforce the margin
        arr = np.asarray(img).copy()
        arr[:PAD, :, 3] = 0
        arr[-PAD:, :, 3] = 0
        arr[:, :PAD, 3] = 0
        arr[:, -PAD:, 3] = 0
        img = Image.fromarray(arr, "RGBA")
        sheet.paste(img, ((g % COLUMNS) * CELL, (g // COLUMNS) * CELL))
    artlib.save(sheet, name)
    return name, size


def main():
    for entry in FONTS:
        name, size = render(*entry)
        print("%s: %d px glyphs in %dx%d cells, %d x %d" % (name, size, CELL, CELL, COLUMNS, ROWS))


if __name__ == "__main__":
    main()
