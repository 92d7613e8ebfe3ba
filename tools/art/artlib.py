"""Shared drawing helpers for the picture generators.

Everything is drawn supersampled (SS times the final size) and scaled down
with a Lanczos filter, which gives clean anti-aliased edges. All output is
deterministic: no clocks, no unseeded randomness, and PNGs are written
without timestamps or other metadata.
"""
import math
import os
import random

import numpy as np

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SS = 4  # supersampling factor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PICTURES = os.path.join(ROOT, "Assets", "Pictures")

# The game's palette: bright flat colours that read well on a dark screen
# and take the bloom pass nicely.
CYAN = (0, 255, 219)
TEAL = (0, 170, 190)
MAGENTA = (255, 46, 170)
PINK = (255, 120, 200)
YELLOW = (255, 220, 60)
GOLD = (255, 184, 28)
ORANGE = (255, 120, 30)
RED = (235, 40, 60)
GREEN = (90, 240, 110)
LIME = (190, 255, 70)
BLUE = (60, 140, 255)
VIOLET = (150, 90, 255)
WHITE = (255, 255, 255)
INK = (14, 16, 32)        # near-black used for outlines
SHADOW = (8, 8, 18)
STEEL = (120, 130, 160)
DARKSTEEL = (58, 64, 92)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighter(c, t=0.45):
    return mix(c, WHITE, t)


def darker(c, t=0.45):
    return mix(c, (0, 0, 0), t)


def canvas(w, h, ss=SS):
    return Image.new("RGBA", (w * ss, h * ss), (0, 0, 0, 0))


def finish(img, w, h):
    """Scale a supersampled canvas down to its final size."""
    return premultiplied_resize(img, (w, h))


def premultiplied_resize(img, size):
    """Resize with premultiplied colour, so transparent pixels do not bleed
    their (meaningless) colour into the anti-aliased edges."""
    arr = np.asarray(img.convert("RGBA")).astype(np.float32) / 255.0
    alpha = arr[..., 3]
    chans = [arr[..., i] * alpha for i in range(3)] + [alpha]
    res = []
    for ch in chans:
        f = Image.fromarray(ch, "F").resize(size, Image.LANCZOS)
        res.append(np.asarray(f))
    a = np.clip(res[3], 0.0, 1.0)
    safe = np.where(a > 1e-6, a, 1.0)
    rgb = [np.where(a > 1e-6, np.clip(c / safe, 0.0, 1.0), 0.0) for c in res[:3]]
    out = np.stack(rgb + [a], axis=2)
    return Image.fromarray(np.round(out * 255.0).astype(np.uint8), "RGBA")


def save(img, name, folder=None):
    folder = folder or PICTURES
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    img.save(path, "PNG", optimize=True)
    return path


def sheet(frames, cols):
    """Lay equally sized frames out in reading order, `cols` per row."""
    w, h = frames[0].size
    rows = (len(frames) + cols - 1) // cols
    out = Image.new("RGBA", (w * cols, h * rows), (0, 0, 0, 0))
    for i, f in enumerate(frames):
        out.paste(f, ((i % cols) * w, (i // cols) * h))
    return out


def bevel_points(x0, y0, x1, y1, cut):
    """Octagon of a rectangle with its corners cut off by `cut`."""
    return [(x0 + cut, y0), (x1 - cut, y0), (x1, y0 + cut), (x1, y1 - cut),
            (x1 - cut, y1), (x0 + cut, y1), (x0, y1 - cut), (x0, y0 + cut)]


def inset(points, d):
    """Shrink a convex polygon towards its centroid by roughly d pixels."""
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    out = []
    for x, y in points:
        dx, dy = x - cx, y - cy
        l = math.hypot(dx, dy) or 1.0
        out.append((x - dx / l * d, y - dy / l * d))
    return out


def bevel_block(draw, box, cut, face, edge=None, rim=None, light=True):
    """A bevelled block: dark rim, face colour, lit top-left bevel."""
    x0, y0, x1, y1 = box
    edge = edge or darker(face, 0.55)
    draw.polygon(bevel_points(x0, y0, x1, y1, cut), fill=rgba(edge))
    b = max(2, (x1 - x0) * 0.08)
    if light:
        # light facet on the upper half, shade on the lower half
        draw.polygon(bevel_points(x0 + b * 0.35, y0 + b * 0.35, x1 - b * 0.35, y1 - b * 0.35, cut * 0.9),
                     fill=rgba(lighter(face, 0.55)))
        lower = bevel_points(x0 + b * 0.35, y0 + b * 0.35, x1 - b * 0.35, y1 - b * 0.35, cut * 0.9)
        cy = (y0 + y1) / 2
        draw.polygon([(x0 + b * 0.35, cy)] + [p for p in lower if p[1] > cy] + [(x1 - b * 0.35, cy)],
                     fill=rgba(darker(face, 0.3)))
    draw.polygon(bevel_points(x0 + b, y0 + b, x1 - b, y1 - b, cut * 0.75), fill=rgba(face))
    if rim:
        draw.line(bevel_points(x0, y0, x1, y1, cut) + [(x0 + cut, y0)], fill=rgba(rim), width=int(b * 0.5))


def glow(img, radius, strength=1.0, color=None):
    """Return img with a soft glow of itself underneath."""
    a = img.split()[3]
    blur = img.filter(ImageFilter.GaussianBlur(radius))
    if color is not None:
        solid = Image.new("RGBA", img.size, rgba(color))
        solid.putalpha(blur.split()[3])
        blur = solid
    if strength != 1.0:
        ba = blur.split()[3].point(lambda v: min(255, int(v * strength)))
        blur.putalpha(ba)
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out = Image.alpha_composite(out, blur)
    return Image.alpha_composite(out, img)


def with_alpha(img, factor):
    a = img.split()[3].point(lambda v: int(v * factor))
    out = img.copy()
    out.putalpha(a)
    return out


def rng(seed):
    return random.Random(seed)


# ---------------------------------------------------------------- geometry

def rot(points, angle, pivot):
    """Rotate points (x, y) by angle (radians, clockwise on screen)."""
    c, s = math.cos(angle), math.sin(angle)
    px, py = pivot
    return [(px + (x - px) * c - (y - py) * s, py + (x - px) * s + (y - py) * c) for x, y in points]


def move(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]


def scale_pts(points, sx, sy, pivot):
    px, py = pivot
    return [(px + (x - px) * sx, py + (y - py) * sy) for x, y in points]


def shape(d, pts, fill, ink=INK, width=0, alpha=255):
    """A filled polygon with a dark outline of `width` pixels."""
    pts = [(float(x), float(y)) for x, y in pts]
    if width > 0 and ink is not None:
        d.line(pts + [pts[0], pts[1]], fill=rgba(ink, alpha), width=int(width * 2), joint="curve")
        for x, y in pts:
            d.ellipse([x - width, y - width, x + width, y + width], fill=rgba(ink, alpha))
    d.polygon(pts, fill=rgba(fill, alpha))


def capsule(d, a, b, radius, fill, ink=INK, width=0):
    """A thick line with round ends from a to b."""
    if width > 0:
        d.line([a, b], fill=rgba(ink), width=int(2 * (radius + width)))
        for x, y in (a, b):
            r = radius + width
            d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(ink))
    d.line([a, b], fill=rgba(fill), width=int(2 * radius))
    for x, y in (a, b):
        d.ellipse([x - radius, y - radius, x + radius, y + radius], fill=rgba(fill))


def disc(d, c, r, fill, alpha=255):
    x, y = c
    d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(fill, alpha))


def regular(n, c, r, phase=0.0):
    return [(c[0] + r * math.cos(phase + 2 * math.pi * i / n), c[1] + r * math.sin(phase + 2 * math.pi * i / n))
            for i in range(n)]


def faceted(d, pts, face, ink=INK, width=0, light=0.5, shade=0.35, alpha=255):
    """A convex polygon drawn as a bevelled tile: outline, a light rim on the
    upper-left edges, a shaded rim on the lower-right ones, and the face."""
    shape(d, pts, darker(face, shade), ink, width, alpha)
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    size = max(max(p[0] for p in pts) - min(p[0] for p in pts), max(p[1] for p in pts) - min(p[1] for p in pts))
    b = size * 0.11
    n = len(pts)
    inner = inset(pts, b)
    for i in range(n):
        a0, a1 = pts[i], pts[(i + 1) % n]
        nx, ny = (a0[1] - a1[1]), (a1[0] - a0[0])  # outward normal (screen coords, clockwise)
        mx, my = (a0[0] + a1[0]) / 2 - cx, (a0[1] + a1[1]) / 2 - cy
        if nx * mx + ny * my < 0:
            nx, ny = -nx, -ny
        l = math.hypot(nx, ny) or 1
        nx, ny = nx / l, ny / l
        lit = -(nx * 0.6 + ny * 0.8)  # light from the upper left
        col = lighter(face, light * max(0.0, lit)) if lit > 0 else darker(face, shade * min(1.0, -lit))
        d.polygon([a0, a1, inner[(i + 1) % n], inner[i]], fill=rgba(col, alpha))
    d.polygon(inner, fill=rgba(face, alpha))
    return inner
