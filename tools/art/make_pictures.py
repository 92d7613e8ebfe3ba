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

import math  # noqa: E402

import numpy as np  # noqa: E402

from PIL import Image, ImageDraw, ImageFilter, ImageFont  # noqa: E402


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



# ------------------------------------------------------------------ player
# Cells are 96 x 128 pixels; the character stands in the middle two thirds
# of the width (the game's collider is the picture's width / 1.5) with its
# feet on the bottom edge. It faces right; the game mirrors it for left.

PW, PH = 96, 128
BODY = CYAN
LIMB = (0, 120, 150)
LIMB_BACK = (0, 78, 104)


def _player(k, t=0.0, bob=0.0, lean=0.0, legs=(0.0, 0.0), lifts=(0.0, 0.0), arms=(0.0, 0.0),
            eyes="open", flash=0.0, squash=1.0):
    """One pose of the player on a fresh supersampled cell."""
    img = canvas(PW, PH)
    d = ImageDraw.Draw(img)
    K = lambda pts: [(x * k, y * k) for x, y in pts]  # noqa: E731
    cx, cy = 48.0, 73.0 + bob + (1 - squash) * 27
    bw, bh = 58.0, 54.0 * squash
    top, bottom = cy - bh / 2, cy + bh / 2
    pivot = (cx * k, bottom * k)
    hip_y = bottom - 3
    leg_len = 124.0 - hip_y

    def leg(i, colour):
        hx = cx + (-9 if i == 0 else 9)
        a = legs[i]
        fx = hx + math.sin(a) * leg_len
        fy = hip_y + math.cos(a) * leg_len - lifts[i]
        capsule(d, (hx * k, hip_y * k), (fx * k, (fy - 4) * k), 4.6 * k, colour, INK, 1.6 * k)
        foot = bevel_points(fx - 8, fy - 7, fx + 9, fy, 2.5)
        shape(d, K(foot), colour, INK, 1.6 * k)

    def arm(i, colour):
        sx = cx + (-bw / 2 + 3 if i == 0 else bw / 2 - 3)
        sy = cy + 4
        a = arms[i]
        ex, ey = sx + math.sin(a) * 11, sy + math.cos(a) * 11
        capsule(d, (sx * k, sy * k), (ex * k, ey * k), 3.8 * k, colour, INK, 1.5 * k)

    leg(0, LIMB_BACK)
    arm(0, LIMB_BACK)
    body = rot(K(bevel_points(cx - bw / 2, top, cx + bw / 2, bottom, 11)), lean, pivot)
    face = mix(BODY, WHITE, flash)
    inner = faceted(d, body, face, INK, 2.0 * k, light=0.6, shade=0.45)
    # antenna with a small magenta gem
    ax, ay = cx - 6, top
    tip = rot([((ax - 4) * k, (ay - 11) * k)], lean, pivot)[0]
    base = rot([(ax * k, (ay + 1) * k)], lean, pivot)[0]
    d.line([base, tip], fill=rgba(INK), width=int(3.4 * k))
    d.line([base, tip], fill=rgba(mix(STEEL, WHITE, flash)), width=int(1.6 * k))
    gem = rot(K([(ax - 4, ay - 17), (ax + 1, ay - 11), (ax - 4, ay - 6), (ax - 9, ay - 11)]), lean, pivot)
    shape(d, gem, mix(MAGENTA, WHITE, flash), INK, 1.4 * k)
    # visor
    vx0, vy0, vx1, vy1 = cx - 16, cy - 15 * squash, cx + 24, cy + 1 * squash
    visor = rot(K(bevel_points(vx0, vy0, vx1, vy1, 5)), lean, pivot)
    shape(d, visor, (10, 24, 40), INK, 1.2 * k)
    for ex in (cx + 2, cx + 14):
        ey = (vy0 + vy1) / 2
        c = rot([(ex * k, ey * k)], lean, pivot)[0]
        if eyes == "open":
            disc(d, c, 4.6 * k, mix(CYAN, WHITE, 0.35), 110)
            d.rounded_rectangle([c[0] - 2.6 * k, c[1] - 4.2 * k, c[0] + 2.6 * k, c[1] + 4.2 * k],
                                radius=2.6 * k, fill=rgba(WHITE))
        elif eyes == "blink":
            d.line([(c[0] - 3.2 * k, c[1]), (c[0] + 3.2 * k, c[1])], fill=rgba(WHITE), width=int(2 * k))
        else:  # crossed out
            for sgn in (-1, 1):
                d.line([(c[0] - 3 * k, c[1] - 3 * k * sgn), (c[0] + 3 * k, c[1] + 3 * k * sgn)],
                       fill=rgba(RED), width=int(2.2 * k))
    # a glint on the upper-left bevel
    g = inner[7]
    d.line([(g[0] + 2 * k, g[1] - 1 * k), (g[0] + 7 * k, g[1] - 6 * k)], fill=rgba(WHITE, 200), width=int(2.2 * k))
    leg(1, LIMB)
    arm(1, LIMB)
    return img


def player_run():
    frames = []
    for i in range(8):
        ph = 2 * math.pi * i / 8
        frames.append(finish(_player(
            SS, bob=-2.5 * abs(math.sin(ph)) + 1.0, lean=0.09,
            legs=(0.62 * math.sin(ph), -0.62 * math.sin(ph)),
            lifts=(max(0.0, math.cos(ph)) * 7, max(0.0, -math.cos(ph)) * 7),
            arms=(-0.8 * math.sin(ph), 0.8 * math.sin(ph))), PW, PH))
    save(sheet(frames, 4), "Player_Run.png")


def player_stand():
    frames = []
    bobs = [0.0, 0.6, 1.2, 0.6]
    for i in range(4):
        frames.append(finish(_player(SS, bob=bobs[i], legs=(-0.08, 0.08), arms=(0.15, -0.15),
                                     eyes="blink" if i == 3 else "open"), PW, PH))
    save(sheet(frames, 4), "Player_Stand.png")


def player_jump():
    img = finish(_player(SS, bob=-4, lean=0.05, legs=(-0.35, 0.45), lifts=(7, 3), arms=(-2.4, 2.5)), PW, PH)
    save(img, "Player_Jump.png")


def player_death():
    """Hit flash, squash, cracks, then the body bursts into tessellated shards."""
    k = SS
    frames = []
    frames.append(finish(_player(k, eyes="x", flash=0.85, arms=(-2.2, 2.2), legs=(-0.3, 0.3)), PW, PH))
    frames.append(finish(_player(k, eyes="x", flash=0.35, bob=-3, arms=(-2.6, 2.6), legs=(-0.35, 0.35)), PW, PH))
    frames.append(finish(_player(k, eyes="x", flash=0.15, squash=0.8, bob=6, arms=(-1.2, 1.2), legs=(-0.6, 0.6)), PW, PH))
    # cracked
    img = _player(k, eyes="x", flash=0.5, squash=0.86, bob=4, arms=(-1.2, 1.2), legs=(-0.6, 0.6))
    d = ImageDraw.Draw(img)
    for a, b in [((48, 74), (36, 58)), ((48, 74), (64, 60)), ((48, 74), (42, 92)), ((48, 74), (70, 84))]:
        d.line([(a[0] * k, a[1] * k), (b[0] * k, b[1] * k)], fill=rgba(WHITE), width=int(2.4 * k))
    frames.append(finish(img, PW, PH))
    # shards: triangles of the body octagon, flying outwards
    cx, cy = 48.0, 78.0
    octo = bevel_points(cx - 26, cy - 24, cx + 26, cy + 24, 11)
    pieces = [[(cx, cy), octo[i], octo[(i + 1) % 8]] for i in range(8)]
    r = rng(7)
    spins = [r.uniform(-2.5, 2.5) for _ in pieces]
    for j, t in enumerate((0.25, 0.5, 0.75, 1.0)):
        img = canvas(PW, PH)
        d = ImageDraw.Draw(img)
        alpha = int(255 * (1.0 - 0.65 * t))
        for i, tri in enumerate(pieces):
            mx = sum(p[0] for p in tri) / 3
            my = sum(p[1] for p in tri) / 3
            dx, dy = mx - cx, my - cy
            l = math.hypot(dx, dy) or 1
            dist = 15 * t
            ox, oy = dx / l * dist, dy / l * dist - 10 * t + 16 * t * t
            shrink = 1.0 - 0.35 * t
            moved = [((mx + (x - mx) * shrink + ox) * k, (my + (y - my) * shrink + oy) * k) for x, y in tri]
            c = (mx * k + ox * k, my * k + oy * k)
            moved = rot(moved, spins[i] * t, c)
            col = [CYAN, lighter(CYAN, 0.4), TEAL][i % 3]
            shape(d, moved, col, INK, 1.4 * k, alpha)
        # sparks
        for s in range(10):
            a = 2 * math.pi * s / 10 + 0.3
            rr = (16 + 22 * t) * k
            disc(d, (cx * k + math.cos(a) * rr, cy * k + math.sin(a) * rr * 0.8), (2.4 - 1.6 * t) * k,
                 mix(WHITE, MAGENTA if s % 2 else CYAN, t), int(255 * (1 - t * 0.8)))
        frames.append(finish(img, PW, PH))
    save(sheet(frames, 4), "Player_Death.png")



# ------------------------------------------------------------------ pickups

def coin():
    """A gold hexagonal coin with a cut gem in its face, spinning in 8 cells
    of 64 x 64 (one row)."""
    k = SS
    frames = []
    for i in range(8):
        img = canvas(64, 64)
        d = ImageDraw.Draw(img)
        a = 2 * math.pi * i / 8
        sx = math.cos(a)
        w = max(0.12, abs(sx))
        c = (32 * k, 32 * k)
        hexa = regular(6, c, 25 * k, math.pi / 6)
        # edge (thickness) shows while the coin turns
        if abs(sx) < 0.98:
            off = (1 - abs(sx)) * 5 * k * (1 if sx >= 0 else -1)
            edge = scale_pts(hexa, w, 1.0, c)
            shape(d, move(edge, off, 0), darker(GOLD, 0.45), INK, 1.8 * k)
        face = scale_pts(hexa, w, 1.0, c)
        inner = faceted(d, face, GOLD, INK, 1.8 * k, light=0.55, shade=0.4)
        gem = scale_pts(regular(4, c, 11 * k, 0), w, 1.0, c)
        side = sx >= 0
        faceted(d, gem, YELLOW if side else lighter(GOLD, 0.3), darker(GOLD, 0.6), 1.2 * k, light=0.7, shade=0.3)
        if w > 0.5:
            g = inner[4] if len(inner) > 4 else inner[0]
            d.line([(c[0] - 14 * k * w, c[1] - 12 * k), (c[0] - 8 * k * w, c[1] - 17 * k)],
                   fill=rgba(WHITE, 220), width=int(2.4 * k))
        frames.append(finish(img, 64, 64))
    save(sheet(frames, 8), "Coin.png")


# -------------------------------------------------------------- checkpoints
# Cells of 96 x 128: a pole standing on the bottom edge with a banner at the
# top and a crystal on its tip.

CW, CH = 96, 128


def _checkpoint(k, raise_t, colour, wave, glow_t=0.0, ring=0.0, lit=True):
    img = canvas(CW, CH)
    d = ImageDraw.Draw(img)
    K = lambda pts: [(x * k, y * k) for x, y in pts]  # noqa: E731
    px = 34.0
    # base
    faceted(d, K(bevel_points(px - 16, 114, px + 16, 126, 4)), DARKSTEEL, INK, 1.6 * k)
    # pole
    shape(d, K([(px - 3, 22), (px + 3, 22), (px + 3, 115), (px - 3, 115)]), STEEL, INK, 1.6 * k)
    d.line([((px - 1) * k, 24 * k), ((px - 1) * k, 113 * k)], fill=rgba(lighter(STEEL, 0.6)), width=int(1.2 * k))
    # banner: from furled at the bottom (raise_t 0) to flying at the top (1)
    top = 26 + (1 - raise_t) * 62
    length = 22 + 30 * raise_t
    pts_top, pts_bot = [], []
    n = 10
    for j in range(n + 1):
        u = j / n
        x = px + 3 + u * length
        dy = math.sin(wave + u * 3.2) * 4.0 * u * raise_t
        h = 28 * (1 - 0.55 * u)
        pts_top.append((x, top + dy))
        pts_bot.append((x, top + dy + h))
    banner = K(pts_top + pts_bot[::-1])
    shape(d, banner, colour, INK, 1.6 * k)
    # highlight stripe along the banner
    stripe = K([(x, y + 5) for x, y in pts_top] + [(x, y + 9) for x, y in pts_top[::-1]])
    d.polygon(stripe, fill=rgba(lighter(colour, 0.45)))
    # a tile emblem on the banner
    ex, ey = px + 3 + length * 0.38, top + 12 + math.sin(wave + 1.2) * 2 * raise_t
    faceted(d, K(regular(4, (ex, ey), 6.5, 0)), lighter(colour, 0.6) if lit else colour, INK, 1.0 * k)
    # crystal on the tip
    gc = lighter(colour, 0.2) if lit else colour
    if glow_t > 0:
        gl = canvas(CW, CH)
        disc(ImageDraw.Draw(gl), (px * k, 14 * k), (9 + 6 * glow_t) * k, gc, int(150 * glow_t))
        gl = gl.filter(ImageFilter.GaussianBlur(5 * k))
        img = Image.alpha_composite(gl, img)
        d = ImageDraw.Draw(img)
    faceted(d, K([(px, 2), (px + 8, 13), (px, 24), (px - 8, 13)]), gc, INK, 1.6 * k, light=0.7)
    if ring > 0:
        r = (8 + 22 * ring) * k
        d.ellipse([px * k - r, 14 * k - r * 0.9, px * k + r, 14 * k + r * 0.9],
                  outline=rgba(lighter(colour, 0.5), int(255 * (1 - ring))), width=int(3 * k * (1 - ring) + k))
    return img


UNTOUCHED = (112, 118, 150)
REACHED = GREEN


def checkpoints():
    k = SS
    # not yet touched: furled grey banner, the crystal breathing slowly
    frames = [finish(_checkpoint(k, 0.0, UNTOUCHED, 0, glow_t=0.25 + 0.25 * math.sin(2 * math.pi * i / 4),
                                 lit=False), CW, CH) for i in range(4)]
    save(sheet(frames, 4), "CheckPoint_Untouched.png")
    # reaching it: the banner runs up the pole, takes colour, a ring bursts
    frames = []
    for i in range(8):
        t = i / 7.0
        ease = 1 - (1 - t) ** 3
        col = mix(UNTOUCHED, REACHED, min(1.0, t * 1.6))
        frames.append(finish(_checkpoint(k, ease, col, 2 * math.pi * i / 8, glow_t=1.0 - 0.4 * t,
                                         ring=min(1.0, t * 1.25) if i > 0 else 0.0), CW, CH))
    save(sheet(frames, 4), "CheckPoint_Reaching.png")
    # reached: flying green banner, waving (continues the last reaching cell)
    frames = [finish(_checkpoint(k, 1.0, REACHED, 2 * math.pi * (7 + i) / 8 + 0.0,
                                 glow_t=0.6 + 0.3 * math.sin(2 * math.pi * i / 6)), CW, CH) for i in range(6)]
    save(sheet(frames, 6), "CheckPoint_Reached.png")


# ----------------------------------------------------------------- hazards

def springboard():
    """A pad on a coiled spring; the chevrons on the pad light up in turn.
    4 cells of 128 x 64 (one row)."""
    k = SS
    frames = []
    for i in range(4):
        img = canvas(128, 64)
        d = ImageDraw.Draw(img)
        K = lambda pts: [(x * k, y * k) for x, y in pts]  # noqa: E731
        faceted(d, K(bevel_points(10, 50, 118, 62, 4)), DARKSTEEL, INK, 1.6 * k)
        # spring zigzag
        zig = []
        for j in range(9):
            x = 24 + j * 10
            y = 46 if j % 2 == 0 else 28
            zig.append((x * k, y * k))
        d.line(zig, fill=rgba(INK), width=int(7 * k), joint="curve")
        d.line(zig, fill=rgba(YELLOW), width=int(3.6 * k), joint="curve")
        d.line([(x, y - 0.8 * k) for x, y in zig], fill=rgba(lighter(YELLOW, 0.6)), width=int(1.2 * k))
        faceted(d, K(bevel_points(4, 6, 124, 26, 6)), MAGENTA, INK, 1.8 * k, light=0.55)
        for j in range(3):
            on = (j == (2 - i % 3)) or i == 3
            col = WHITE if on else lighter(MAGENTA, 0.35)
            cx = 40 + j * 24
            d.line([((cx - 8) * k, 20 * k), (cx * k, 12 * k), ((cx + 8) * k, 20 * k)],
                   fill=rgba(col), width=int(3 * k), joint="curve")
        frames.append(finish(img, 128, 64))
    save(sheet(frames, 4), "Springboard.png")


def _spike(d, k, x0, x1, base, tip_y):
    mid = (x0 + x1) / 2
    K = lambda pts: [(x * k, y * k) for x, y in pts]  # noqa: E731
    shape(d, K([(x0, base), (mid, tip_y), (x1, base)]), (150, 160, 190), INK, 1.6 * k)
    d.polygon(K([(mid, tip_y + 3), (mid, base - 1), (x1 - 3, base - 1)]), fill=rgba((84, 90, 124)))
    d.polygon(K([(mid - 1, tip_y + 3), (x0 + 4, base - 1), (mid - 1, base - 1)]), fill=rgba((196, 204, 230)))
    # glowing red tip
    d.polygon(K([(mid, tip_y + 1), (mid + 4, tip_y + 11), (mid - 4, tip_y + 11)]), fill=rgba(RED))


def spikes():
    k = SS
    img = canvas(256, 64)
    d = ImageDraw.Draw(img)
    for j in range(4):
        _spike(d, k, 4 + j * 62, 4 + j * 62 + 60, 54, 6)
    faceted(d, [(x * k, y * k) for x, y in bevel_points(0, 50, 256, 64, 3)], (70, 30, 50), INK, 1.6 * k)
    save(finish(img, 256, 64), "Spikes.png")
    img = canvas(64, 64)
    d = ImageDraw.Draw(img)
    _spike(d, k, 3, 61, 54, 6)
    faceted(d, [(x * k, y * k) for x, y in bevel_points(0, 50, 64, 64, 3)], (70, 30, 50), INK, 1.6 * k)
    save(finish(img, 64, 64), "Spike.png")


def fire():
    """A fireball flying right with flames licking back to the left.
    8 cells of 96 x 96, 4 columns x 2 rows."""
    k = SS
    frames = []
    for i in range(8):
        ph = 2 * math.pi * i / 8
        img = canvas(96, 96)
        layers = [(ORANGE, 1.0), (GOLD, 0.72), (YELLOW, 0.5), ((255, 250, 220), 0.3)]
        for li, (col, sc) in enumerate(layers):
            lay = canvas(96, 96)
            d = ImageDraw.Draw(lay)
            cx, cy = 60.0, 48.0
            pts = []
            n = 48
            for j in range(n):
                a = 2 * math.pi * j / n
                ca = math.cos(a)
                r = 20.0
                if ca < 0:  # flames trail to the left
                    tongue = (-ca) ** 1.5 * (26 + 6 * math.sin(ph + 5 * a) + 4 * math.sin(2 * ph - 3 * a))
                    r += tongue * (1.0 - 0.15 * li)
                r += 1.6 * math.sin(3 * ph + 7 * a + li)
                pts.append(((cx + math.cos(a) * r * sc + (1 - sc) * 6) * k, (cy + math.sin(a) * r * sc * (0.85 + 0.15 * sc)) * k))
            d.polygon(pts, fill=rgba(col))
            if li == 0:
                d.line(pts + [pts[0]], fill=rgba((180, 40, 20)), width=int(2 * k))
            img = Image.alpha_composite(img, lay)
        g = img.filter(ImageFilter.GaussianBlur(4 * k))
        g = with_alpha(g, 0.55)
        img = Image.alpha_composite(g, img)
        frames.append(finish(img, 96, 96))
    save(sheet(frames, 4), "Fire.png")


# --------------------------------------------------------------- interface

def cursor():
    """The pointer, 64 x 64, with its tip exactly at the picture's centre
    (the game centres the cursor's picture on the mouse position)."""
    k = SS
    img = canvas(64, 64)
    d = ImageDraw.Draw(img)
    tip = (32, 32)
    arrow = [(32, 32), (32, 56), (38, 50), (43, 61), (48, 59), (43, 48), (52, 48)]
    pts = [(x * k, y * k) for x, y in arrow]
    shape(d, pts, CYAN, INK, 2.2 * k)
    d.polygon([(33.5 * k, 36 * k), (33.5 * k, 50 * k), (41 * k, 46 * k)], fill=rgba(lighter(CYAN, 0.6)))
    save(glow(finish(img, 64, 64), 2, 0.5, CYAN), "Cursor.png")


def frame_and_highlight():
    k = SS
    # FRAME: four glowing corner brackets, stretched over the hovered object
    img = canvas(128, 128)
    d = ImageDraw.Draw(img)
    m, L, w = 5, 34, 5
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        x = m if sx == 0 else 128 - m
        y = m if sy == 0 else 128 - m
        dx = 1 if sx == 0 else -1
        dy = 1 if sy == 0 else -1
        pts = [(x * k, (y + dy * L) * k), (x * k, y * k), ((x + dx * L) * k, y * k)]
        d.line(pts, fill=rgba(INK), width=int((w + 3) * k), joint="curve")
        d.line(pts, fill=rgba(CYAN), width=int(w * k), joint="curve")
        d.line(pts, fill=rgba(lighter(CYAN, 0.7)), width=int(1.5 * k), joint="curve")
    save(glow(finish(img, 128, 128), 3, 0.8, CYAN), "Frame.png")
    # Highlight: a translucent wash with diagonal scan lines and a bright rim
    img = canvas(128, 128)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 128 * k, 128 * k], fill=rgba(CYAN, 46))
    for j in range(-128, 128, 12):
        d.line([(j * k, 128 * k), ((j + 128) * k, 0)], fill=rgba(WHITE, 40), width=int(3 * k))
    d.rectangle([2 * k, 2 * k, 126 * k, 126 * k], outline=rgba(lighter(CYAN, 0.5), 150), width=int(3 * k))
    save(finish(img, 128, 128), "Highlight.png")


def clipboard():
    """The on-screen clipboard, 500 x 250, meant to be shown at scale
    (250, 125): the held object is drawn 71 units left of the centre, which
    is the middle of the square slot on the left."""
    k = 2
    W, H = 500, 250
    img = Image.new("RGBA", (W * k, H * k), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    K = lambda pts: [(x * k, y * k) for x, y in pts]  # noqa: E731
    panel = K(bevel_points(6, 6, W - 6, H - 6, 28))
    shape(d, panel, (16, 20, 40), INK, 4 * k, 235)
    d.line(panel + [panel[0]], fill=rgba(CYAN), width=int(5 * k), joint="curve")
    d.line(K(bevel_points(16, 16, W - 16, H - 16, 22)) + [K(bevel_points(16, 16, W - 16, H - 16, 22))[0]],
           fill=rgba(TEAL, 120), width=int(2 * k))
    # slot centred 71 units (142 px) left of the centre
    sc = W / 2 - 142
    slot = K(bevel_points(sc - 95, 30, sc + 95, H - 30, 16))
    shape(d, slot, (6, 8, 18), None, 0, 255)
    d.line(slot + [slot[0]], fill=rgba(lighter(CYAN, 0.3)), width=int(3 * k), joint="curve")
    for gx in range(int(sc - 80), int(sc + 81), 20):
        for gy in range(45, H - 44, 20):
            disc(d, (gx * k, gy * k), 1.5 * k, TEAL, 120)
    # label and tool marks on the right
    font = ImageFont.truetype("/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-ExtraBold.ttf", 30 * k)
    d.text(((sc + 120) * k, 44 * k), "CLIPBOARD", font=font, fill=rgba(CYAN))
    # scissors
    bx, by = sc + 150, 150
    for sgn in (-1, 1):
        d.line([(bx * k, (by + 18 * sgn) * k), ((bx + 46) * k, (by - 6 * sgn) * k)], fill=rgba(WHITE), width=int(5 * k))
        r = 10 * k
        d.ellipse([(bx - 8) * k - r, (by + 20 * sgn) * k - r, (bx - 8) * k + r, (by + 20 * sgn) * k + r],
                  outline=rgba(WHITE), width=int(4 * k))
    # copy sheets
    cx0 = sc + 232
    for off, col in ((10, TEAL), (0, WHITE)):
        d.rounded_rectangle([(cx0 + off) * k, (126 - off) * k, (cx0 + 40 + off) * k, (176 - off) * k],
                            radius=5 * k, outline=rgba(col), width=int(4 * k), fill=rgba((16, 20, 40)))
    save(finish(img, W, H), "Clipboard.png")


def keycaps():
    k = SS
    for name, w in (("KeyCap.png", 64), ("KeyCap_Wide.png", 160)):
        img = canvas(w, 64)
        d = ImageDraw.Draw(img)
        K = lambda pts: [(x * k, y * k) for x, y in pts]  # noqa: E731
        shape(d, K(bevel_points(3, 5, w - 3, 61, 10)), (30, 34, 60), INK, 2 * k)
        faceted(d, K(bevel_points(8, 7, w - 8, 52, 8)), (62, 70, 110), None, 0, light=0.5, shade=0.4)
        d.line(K(bevel_points(3, 5, w - 3, 61, 10)) + [K(bevel_points(3, 5, w - 3, 61, 10))[0]],
               fill=rgba(CYAN, 200), width=int(2 * k))
        save(finish(img, w, 64), name)


def mouse_buttons():
    """A mouse, 64 x 96, with its left or right button lit."""
    k = SS
    for name, lit in (("Mouse_Left.png", 0), ("Mouse_Right.png", 1), ("Mouse.png", -1)):
        img = canvas(64, 96)
        d = ImageDraw.Draw(img)
        body = [6 * k, 6 * k, 58 * k, 90 * k]
        d.rounded_rectangle([b - 2.2 * k if i < 2 else b + 2.2 * k for i, b in enumerate(body)],
                            radius=26 * k, fill=rgba(INK))
        d.rounded_rectangle(body, radius=24 * k, fill=rgba((62, 70, 110)))
        d.rounded_rectangle([10 * k, 50 * k, 54 * k, 86 * k], radius=20 * k, fill=rgba((46, 52, 86)))
        for side in (0, 1):
            x0, x1 = (6, 31) if side == 0 else (33, 58)
            col = CYAN if side == lit else (84, 94, 140)
            pts = [(x0 * k, 40 * k), (x0 * k, 28 * k)]
            half = Image.new("L", img.size, 0)
            hd = ImageDraw.Draw(half)
            hd.rounded_rectangle(body, radius=24 * k, fill=255)
            hd.rectangle([0, 40 * k, img.width, img.height], fill=0)
            hd.rectangle([0, 0, x0 * k, img.height], fill=0)
            hd.rectangle([x1 * k, 0, img.width, img.height], fill=0)
            solid = Image.new("RGBA", img.size, rgba(col))
            img.paste(solid, (0, 0), half)
            d = ImageDraw.Draw(img)
            if side == lit:
                d.line([((x0 + 6) * k, 16 * k), ((x0 + 6) * k, 30 * k)], fill=rgba(WHITE, 200), width=int(2.5 * k))
        d.line([(32 * k, 6 * k), (32 * k, 40 * k)], fill=rgba(INK), width=int(2 * k))
        d.line([(6 * k, 40 * k), (58 * k, 40 * k)], fill=rgba(INK), width=int(2 * k))
        d.rounded_rectangle([28 * k, 14 * k, 36 * k, 30 * k], radius=4 * k, fill=rgba(INK))
        d.rounded_rectangle([29.5 * k, 16 * k, 34.5 * k, 28 * k], radius=2.5 * k, fill=rgba(STEEL))
        out = finish(img, 64, 96)
        if lit >= 0:
            out = glow(out, 2, 0.4, CYAN)
        save(out, name)



# ------------------------------------------------------------- backgrounds
# Four full-screen backdrops, 1920 x 1024. The game shows entry 3 for the
# first levels and counts down to entry 0 for the last ones.

BACKGROUNDS = [
    # top, bottom, grid line, glow a, glow b, skyline rim
    ((10, 6, 14), (34, 16, 8), (255, 170, 40), (255, 140, 20), (255, 60, 90), GOLD),        # 0: the end, ember gold
    ((16, 6, 26), (46, 10, 40), (255, 70, 140), (255, 40, 120), (255, 120, 40), PINK),      # 1: crimson dusk
    ((10, 8, 30), (30, 14, 60), (170, 110, 255), (150, 80, 255), (255, 60, 200), VIOLET),   # 2: violet night
    ((4, 12, 26), (6, 34, 52), (0, 220, 230), (0, 200, 220), (60, 120, 255), CYAN),         # 3: teal, the start
]


def background(index):
    top, bottom, line, ga, gb, rim = BACKGROUNDS[index]
    W, H, k = 1920, 1024, 2
    r = rng(100 + index)
    t = np.linspace(0.0, 1.0, H * k)[:, None, None]
    grad = np.array(top, np.float32) * (1 - t) + np.array(bottom, np.float32) * t
    base = np.repeat(grad, W * k, axis=1)
    img = Image.fromarray(np.clip(base, 0, 255).astype(np.uint8), "RGB").convert("RGBA")
    # soft glows
    gl = Image.new("RGBA", img.size, (0, 0, 0, 0))
    gd = ImageDraw.Draw(gl)
    for j in range(3):
        cx = r.uniform(0.15, 0.85) * W * k
        cy = r.uniform(0.2, 0.7) * H * k
        rad = r.uniform(0.18, 0.3) * W * k
        gd.ellipse([cx - rad, cy - rad * 0.7, cx + rad, cy + rad * 0.7], fill=rgba(ga if j % 2 == 0 else gb, 34))
    gl = gl.filter(ImageFilter.GaussianBlur(120 * k))
    img = Image.alpha_composite(img, gl)
    # tessellated triangle grid, a few cells faintly filled
    grid = Image.new("RGBA", img.size, (0, 0, 0, 0))
    dd = ImageDraw.Draw(grid)
    side = 96 * k
    hgt = side * math.sqrt(3) / 2
    rows = int(H * k / hgt) + 2
    cols = int(W * k / side) + 3
    for row in range(rows):
        y0 = row * hgt
        shift = (row % 2) * side / 2
        for c in range(-1, cols):
            x0 = c * side + shift
            up = [(x0, y0 + hgt), (x0 + side / 2, y0), (x0 + side, y0 + hgt)]
            down = [(x0 + side / 2, y0), (x0 + side * 1.5, y0), (x0 + side, y0 + hgt)]
            for tri in (up, down):
                v = r.random()
                fade = 1.0 - (y0 / (H * k)) * 0.6
                if v < 0.07:
                    dd.polygon(tri, fill=rgba(line, int(18 * fade)))
                elif v < 0.085:
                    dd.polygon(tri, fill=rgba(line, int(34 * fade)))
            dd.line([(x0, y0 + hgt), (x0 + side / 2, y0), (x0 + side, y0 + hgt)], fill=rgba(line, 16), width=k)
        dd.line([(0, y0), (W * k, y0)], fill=rgba(line, 16), width=k)
    img = Image.alpha_composite(img, grid)
    # floating cubes
    cubes = Image.new("RGBA", img.size, (0, 0, 0, 0))
    cd = ImageDraw.Draw(cubes)
    for j in range(9):
        cx = r.uniform(0.03, 0.97) * W * k
        cy = r.uniform(0.08, 0.55) * H * k
        sz = r.uniform(18, 54) * k
        a = int(r.uniform(40, 90))
        topf = [(cx, cy - sz), (cx + sz, cy - sz / 2), (cx, cy), (cx - sz, cy - sz / 2)]
        left = [(cx - sz, cy - sz / 2), (cx, cy), (cx, cy + sz), (cx - sz, cy + sz / 2)]
        right = [(cx + sz, cy - sz / 2), (cx, cy), (cx, cy + sz), (cx + sz, cy + sz / 2)]
        cd.polygon(topf, fill=rgba(lighter(line, 0.3), a))
        cd.polygon(left, fill=rgba(line, int(a * 0.7)))
        cd.polygon(right, fill=rgba(darker(line, 0.4), int(a * 0.7)))
    cubes = cubes.filter(ImageFilter.GaussianBlur(2 * k))
    img = Image.alpha_composite(img, cubes)
    # skyline of bevelled towers along the bottom
    sky = Image.new("RGBA", img.size, (0, 0, 0, 0))
    sd = ImageDraw.Draw(sky)
    x = -20 * k
    towers = []
    while x < W * k:
        w = r.uniform(70, 190) * k
        h = r.uniform(120, 420) * k
        towers.append((x, w, h))
        x += w + r.uniform(-10, 30) * k
    dark = darker(bottom, 0.55)
    for x, w, h in towers:
        y = H * k - h
        pts = bevel_points(x, y, x + w, H * k + 40 * k, 22 * k)
        sd.polygon(pts, fill=rgba(dark, 255))
        sd.line(pts[:4], fill=rgba(rim, 90), width=2 * k)
        for wy in range(int(y + 40 * k), H * k, int(34 * k)):
            for wx in range(int(x + 20 * k), int(x + w - 26 * k), int(30 * k)):
                if r.random() < 0.12:
                    sd.rectangle([wx, wy, wx + 10 * k, wy + 6 * k], fill=rgba(rim, 120))
    # a second, nearer and darker row
    x = -40 * k
    while x < W * k:
        w = r.uniform(120, 260) * k
        h = r.uniform(60, 200) * k
        y = H * k - h
        pts = bevel_points(x, y, x + w, H * k + 40 * k, 28 * k)
        sd.polygon(pts, fill=rgba(darker(bottom, 0.75), 255))
        sd.line(pts[:4], fill=rgba(rim, 60), width=2 * k)
        x += w + r.uniform(0, 50) * k
    img = Image.alpha_composite(img, sky)
    # horizon haze and a vignette
    haze = Image.new("RGBA", img.size, (0, 0, 0, 0))
    hd = ImageDraw.Draw(haze)
    hd.rectangle([0, int(H * k * 0.72), W * k, int(H * k * 0.8)], fill=rgba(ga, 30))
    haze = haze.filter(ImageFilter.GaussianBlur(60 * k))
    img = Image.alpha_composite(img, haze)
    img = img.resize((W, H), Image.LANCZOS).convert("RGB")
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    v = ((xx - W / 2) / (W * 0.62)) ** 2 + ((yy - H / 2) / (H * 0.75)) ** 2
    vig = np.clip(1.0 - 0.55 * v, 0.35, 1.0)[..., None]
    arr = np.asarray(img).astype(np.float32) * vig
    # a light ordered dither keeps the dark gradients from banding
    bayer = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]], np.float32) / 16.0 - 0.5
    arr += np.tile(bayer, (H // 4, W // 4))[..., None] * 1.0
    out = Image.fromarray(np.clip(np.round(arr), 0, 255).astype(np.uint8), "RGB")
    save(out, "Background_%d.png" % index)


def backgrounds():
    for i in range(4):
        background(i)



# ------------------------------------------------------------------- logos

COMFORTAA_BOLD = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def _wordmark(img, text, font_path, size, y, spacing, fill, glow_colour):
    """Letter-spaced lettering centred horizontally at height y."""
    k = img.width // 1024 if img.width >= 1024 else 1
    font = ImageFont.truetype(font_path, size)
    widths = [font.getlength(c) for c in text]
    total = sum(widths) + spacing * (len(text) - 1)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    x = (img.width - total) / 2
    for c, w in zip(text, widths):
        d.text((x, y), c, font=font, fill=rgba(fill), anchor="ls")
        x += w + spacing
    halo = Image.new("RGBA", img.size, rgba(glow_colour, 0))
    halo.putalpha(layer.split()[3].filter(ImageFilter.GaussianBlur(size * 0.12)).point(lambda v: int(v * 0.8)))
    out = Image.alpha_composite(img, halo)
    return Image.alpha_composite(out, layer)


def velmora_logo():
    """Studio logo: a faceted V of two interlocking tiles in a hexagon ring,
    over the name. 1024 x 512, transparent."""
    k = 2
    W, H = 1024, 512
    img = Image.new("RGBA", (W * k, H * k), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    cx, cy = W / 2 * k, 175 * k
    ring = regular(6, (cx, cy), 150 * k, math.pi / 6)
    d.line(ring + [ring[0], ring[1]], fill=rgba(INK), width=int(16 * k), joint="curve")
    d.line(ring + [ring[0], ring[1]], fill=rgba(CYAN), width=int(8 * k), joint="curve")
    inner_ring = regular(6, (cx, cy), 132 * k, math.pi / 6)
    d.line(inner_ring + [inner_ring[0]], fill=rgba(TEAL, 140), width=int(3 * k))
    left = [(cx - 104 * k, cy - 86 * k), (cx - 46 * k, cy - 86 * k), (cx + 14 * k, cy + 96 * k), (cx - 30 * k, cy + 96 * k)]
    right = [(cx + 104 * k, cy - 86 * k), (cx + 46 * k, cy - 86 * k), (cx - 14 * k, cy + 96 * k), (cx + 30 * k, cy + 96 * k)]
    faceted(d, left, CYAN, INK, 5 * k, light=0.55, shade=0.45)
    faceted(d, right, MAGENTA, INK, 5 * k, light=0.5, shade=0.45)
    gem = [(cx, cy - 112 * k), (cx + 22 * k, cy - 82 * k), (cx, cy - 52 * k), (cx - 22 * k, cy - 82 * k)]
    faceted(d, gem, YELLOW, INK, 4 * k, light=0.7)
    img = glow(img, 18 * k, 0.5)
    img = _wordmark(img, "VELMORA", COMFORTAA_BOLD, 104 * k, 440 * k, 26 * k, WHITE, CYAN)
    save(finish(img, W, H), "Velmora_Logo.png")


def marrowfern_logo():
    """Studio logo: an unrolling fern frond on a dark disc with a gold rim,
    over the name. 1024 x 512, transparent."""
    k = 2
    W, H = 1024, 512
    img = Image.new("RGBA", (W * k, H * k), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    cx, cy = W / 2 * k, 178 * k
    R = 150 * k
    d.ellipse([cx - R - 8 * k, cy - R - 8 * k, cx + R + 8 * k, cy + R + 8 * k], fill=rgba(INK))
    d.ellipse([cx - R, cy - R, cx + R, cy + R], fill=rgba((14, 40, 24)))
    d.ellipse([cx - R, cy - R, cx + R, cy + R], outline=rgba(GOLD), width=int(7 * k))
    # stem: a gentle S curve ending in a fiddlehead curl at the top
    stem = []
    n = 60
    for i in range(n + 1):
        u = i / n
        x = cx + math.sin(u * 2.6) * 30 * k - 10 * k
        y = cy + 118 * k - u * 200 * k
        stem.append((x, y))
    ex, ey = stem[-1]
    curl = []
    for i in range(40):
        a = math.pi + i / 39 * 1.8 * math.pi
        rr = (26 - i * 0.55) * k
        curl.append((ex + 24 * k + math.cos(a) * rr, ey + math.sin(a) * rr))
    path = stem + curl
    # leaflets
    for i in range(3, n - 8, 5):
        u = i / n
        x, y = stem[i]
        x2, y2 = stem[i + 1]
        ang = math.atan2(y2 - y, x2 - x)
        size = (1.0 - u) * 70 * k + 18 * k
        for side in (-1, 1):
            a = ang + side * 1.15
            tipx, tipy = x + math.cos(a) * size, y + math.sin(a) * size
            nx, ny = -math.sin(a) * size * 0.22, math.cos(a) * size * 0.22
            leaf = [(x, y), ((x + tipx) / 2 + nx, (y + tipy) / 2 + ny), (tipx, tipy),
                    ((x + tipx) / 2 - nx, (y + tipy) / 2 - ny)]
            col = mix(GREEN, LIME, u)
            shape(d, leaf, col, INK, 2.5 * k)
            d.line([(x, y), (tipx, tipy)], fill=rgba(darker(col, 0.35)), width=int(2 * k))
    d.line(path, fill=rgba(INK), width=int(14 * k), joint="curve")
    d.line(path, fill=rgba((60, 170, 70)), width=int(8 * k), joint="curve")
    d.line([(x - 2 * k, y) for x, y in path], fill=rgba(LIME), width=int(2.5 * k), joint="curve")
    img = glow(img, 16 * k, 0.45)
    img = _wordmark(img, "MARROWFERN", COMFORTAA_BOLD, 92 * k, 444 * k, 14 * k, lighter(LIME, 0.55), GREEN)
    save(finish(img, W, H), "Marrowfern_Logo.png")


def title():
    """The game's name in solid letters cut into bevelled tiles, 1280 x 320."""
    W, H, k = 1280, 320, 2
    mask = Image.new("L", (W * k, H * k), 0)
    font = ImageFont.truetype(DEJAVU_BOLD, 240 * k)
    ImageDraw.Draw(mask).text((W * k / 2, H * k / 2 + 4 * k), "TESSEL", font=font, fill=255, anchor="mm")
    m = np.asarray(mask).astype(np.float32) / 255.0
    hh, ww = m.shape
    yy, xx = np.mgrid[0:hh, 0:ww].astype(np.float32)
    u = (xx / ww)[..., None]
    col = np.array(CYAN, np.float32) * (1 - u) + np.array(MAGENTA, np.float32) * u
    cell = 30 * k
    fx, fy = (xx % cell) / cell, (yy % cell) / cell
    # each tile lit along its top-left edges and shaded along the bottom-right
    lit = ((fx < 0.14) | (fy < 0.14))[..., None]
    dark = ((fx > 0.86) | (fy > 0.86))[..., None]
    col = np.where(lit, col + (255 - col) * 0.45, col)
    col = np.where(dark, col * 0.55, col)
    gap = ((fx > 0.95) | (fy > 0.95))[..., None]
    col = np.where(gap, np.array(INK, np.float32), col)
    letters = Image.fromarray(np.concatenate([col, m[..., None] * 255], axis=2).astype(np.uint8), "RGBA")
    edge = mask.filter(ImageFilter.MaxFilter(9 * k + 1 if (9 * k) % 2 == 0 else 9 * k))
    img = Image.new("RGBA", (W * k, H * k), rgba(INK, 0))
    img.putalpha(edge)
    img = Image.alpha_composite(img, letters)
    img = glow(img, 16 * k, 0.6)
    save(finish(img, W, H), "Tessel_Title.png")


# --------------------------------------------------------------- particles
# Small textures for particle emitters (they are drawn untinted, so each
# colour is its own picture). All 64 x 64 except where said.

def _radial(size, colour, core=WHITE, falloff=2.0, core_r=0.18):
    yy, xx = np.mgrid[0:size, 0:size].astype(np.float32)
    c = (size - 1) / 2
    rr = np.sqrt((xx - c) ** 2 + (yy - c) ** 2) / (size / 2)
    a = np.clip(1 - rr, 0, 1) ** falloff
    t = np.clip((rr - core_r * 0.5) / (core_r + 1e-6), 0, 1)[..., None]
    col = np.array(core, np.float32) * (1 - t) + np.array(colour, np.float32) * t
    out = np.concatenate([col, a[..., None] * 255], axis=2)
    return Image.fromarray(np.clip(out, 0, 255).astype(np.uint8), "RGBA")


def particles():
    k = SS
    for name, col in (("Cyan", CYAN), ("Magenta", MAGENTA), ("Gold", GOLD), ("Green", GREEN), ("White", WHITE)):
        save(_radial(64, col, falloff=1.25, core_r=0.3), "Particle_Spark_%s.png" % name)
    save(_radial(64, WHITE, falloff=1.8, core_r=0.0), "Particle_Glow.png")
    save(_radial(32, ORANGE, core=YELLOW, falloff=1.5, core_r=0.35), "Particle_Ember.png")
    dust = _radial(64, (200, 205, 230), core=(235, 238, 250), falloff=1.4, core_r=0.5)
    save(with_alpha(dust, 0.6), "Particle_Dust.png")
    for name, col in (("White", WHITE), ("Gold", YELLOW), ("Cyan", lighter(CYAN, 0.3))):
        img = canvas(64, 64)
        d = ImageDraw.Draw(img)
        c = (32 * k, 32 * k)
        pts = []
        for i in range(8):
            a = -math.pi / 2 + i * math.pi / 4
            r = (30 if i % 2 == 0 else 8) * k
            pts.append((c[0] + math.cos(a) * r, c[1] + math.sin(a) * r))
        d.polygon(pts, fill=rgba(col))
        disc(d, c, 6 * k, WHITE)
        save(glow(finish(img, 64, 64), 4, 0.9, col), "Particle_Star_%s.png" % name)
    for name, col in (("Cyan", CYAN), ("Magenta", MAGENTA), ("Gold", GOLD), ("White", (230, 235, 255)), ("Green", GREEN)):
        img = canvas(32, 32)
        d = ImageDraw.Draw(img)
        faceted(d, [(x * k, y * k) for x, y in bevel_points(3, 3, 29, 29, 6)], col, INK, 1.5 * k, light=0.6)
        save(finish(img, 32, 32), "Particle_Tile_%s.png" % name)
    for name, col in (("Cyan", CYAN), ("Magenta", MAGENTA)):
        img = canvas(32, 32)
        d = ImageDraw.Draw(img)
        faceted(d, [(16 * k, 3 * k), (29 * k, 27 * k), (3 * k, 27 * k)], col, INK, 1.4 * k, light=0.6)
        save(finish(img, 32, 32), "Particle_Shard_%s.png" % name)
    img = canvas(64, 64)
    d = ImageDraw.Draw(img)
    d.ellipse([6 * k, 6 * k, 58 * k, 58 * k], outline=rgba(CYAN), width=int(5 * k))
    save(glow(finish(img, 64, 64), 3, 0.9, CYAN), "Particle_Ring_Cyan.png")


# -------------------------------------------------------------------- icon

def draw_icon():
    """The game's icon: the hero's head on a dark tile, 256 x 256. The
    desktop's icons (tools/art/make_icons.py) are made from it too."""
    k = SS
    big = canvas(256, 256)
    d = ImageDraw.Draw(big)
    K = lambda pts: [(x * k, y * k) for x, y in pts]  # noqa: E731
    tile = K(bevel_points(8, 8, 248, 248, 40))
    shape(d, tile, (14, 20, 40), INK, 4 * k)
    for j in range(6):
        for i in range(6):
            if (i + j) % 3 == 0:
                x0, y0 = 20 + i * 36, 20 + j * 36
                d.polygon(K([(x0, y0 + 32), (x0 + 16, y0), (x0 + 32, y0 + 32)]), fill=rgba(TEAL, 40))
    d.line(tile + [tile[0], tile[1]], fill=rgba(CYAN), width=int(7 * k), joint="curve")
    hero = _player(k, legs=(-0.1, 0.1), arms=(0.2, -0.2))
    # the player's cell is 96 x 128; take the head and body and enlarge them
    crop = hero.crop((10 * k, 20 * k, 86 * k, 110 * k))
    crop = crop.resize((int(200 * k * 76 / 90), int(200 * k)), Image.LANCZOS)
    big.alpha_composite(crop, (int((256 * k - crop.width) / 2), int(34 * k)))
    return finish(big, 256, 256)


def icon():
    """The icon, and a 64 x 64 copy."""
    out = draw_icon()
    save(out, "Icon.png")
    save(premultiplied_resize(out, (64, 64)), "Icon_64.png")



# ------------------------------------------------------- level and menu parts

def _panel(w, h, face, rim, cut, name, k=SS, alpha=240, rim_w=3):
    img = canvas(w, h, k)
    d = ImageDraw.Draw(img)
    pts = [(x * k, y * k) for x, y in bevel_points(2, 2, w - 2, h - 2, cut)]
    shape(d, pts, face, INK, 2 * k, alpha)
    d.line(pts + [pts[0], pts[1]], fill=rgba(rim), width=int(rim_w * k), joint="curve")
    inner = [(x * k, y * k) for x, y in bevel_points(9, 9, w - 9, h - 9, max(2, cut - 5))]
    d.line(inner + [inner[0]], fill=rgba(rim, 70), width=int(1.5 * k))
    save(finish(img, w, h), name)


def menu_parts():
    _panel(320, 96, (20, 26, 50), CYAN, 18, "Button.png")
    _panel(480, 96, (20, 26, 50), CYAN, 18, "Button_Wide.png")
    _panel(320, 96, (50, 16, 40), MAGENTA, 18, "Button_Magenta.png")
    _panel(800, 450, (12, 16, 34), CYAN, 40, "Panel.png", k=2, alpha=235, rim_w=4)
    _panel(640, 360, (14, 20, 36), GOLD, 32, "Card.png", k=2, alpha=240, rim_w=4)
    k = SS
    # slider bar and handle
    img = canvas(512, 32)
    d = ImageDraw.Draw(img)
    shape(d, [(x * k, y * k) for x, y in bevel_points(2, 8, 510, 24, 6)], (20, 26, 50), INK, 2 * k)
    for i in range(0, 512, 32):
        d.line([(i * k + 16 * k, 12 * k), (i * k + 16 * k, 20 * k)], fill=rgba(TEAL, 140), width=int(2 * k))
    d.line([(8 * k, 16 * k), (504 * k, 16 * k)], fill=rgba(CYAN), width=int(3 * k))
    save(finish(img, 512, 32), "Slider_Bar.png")
    img = canvas(48, 64)
    d = ImageDraw.Draw(img)
    faceted(d, [(x * k, y * k) for x, y in bevel_points(6, 4, 42, 60, 10)], CYAN, INK, 2 * k, light=0.6)
    for y in (24, 32, 40):
        d.line([(16 * k, y * k), (32 * k, y * k)], fill=rgba(darker(CYAN, 0.5)), width=int(2.5 * k))
    save(finish(img, 48, 64), "Slider_Handle.png")
    # arrows for the level select
    for name, sgn in (("Arrow_Left.png", -1), ("Arrow_Right.png", 1)):
        img = canvas(64, 64)
        d = ImageDraw.Draw(img)
        pts = [(32 + sgn * 24, 32), (32 - sgn * 12, 6), (32 - sgn * 12, 20), (32 - sgn * 22, 20),
               (32 - sgn * 22, 44), (32 - sgn * 12, 44), (32 - sgn * 12, 58)]
        faceted(d, [(x * k, y * k) for x, y in pts], CYAN, INK, 2.2 * k, light=0.6)
        save(finish(img, 64, 64), name)
    # tutorial sign: a post with a glowing question mark board
    img = canvas(96, 128)
    d = ImageDraw.Draw(img)
    shape(d, [(x * k, y * k) for x, y in [(44, 60), (52, 60), (52, 126), (44, 126)]], (120, 80, 60), INK, 1.6 * k)
    faceted(d, [(x * k, y * k) for x, y in bevel_points(8, 8, 88, 70, 10)], (30, 36, 70), INK, 2 * k)
    d.line([(x * k, y * k) for x, y in bevel_points(8, 8, 88, 70, 10)] + [(18 * k, 8 * k)],
           fill=rgba(GOLD), width=int(2.5 * k))
    f = ImageFont.truetype(DEJAVU_BOLD, 46 * k)
    d.text((48 * k, 40 * k), "?", font=f, fill=rgba(YELLOW), anchor="mm")
    save(glow(finish(img, 96, 128), 3, 0.5, GOLD), "Sign.png")


def _goal_frame(k, t):
    img = canvas(128, 192)
    d = ImageDraw.Draw(img)
    K = lambda pts: [(x * k, y * k) for x, y in pts]  # noqa: E731
    # swirling portal inside a tall bevelled gate
    gate = K(bevel_points(8, 6, 120, 188, 30))
    shape(d, gate, (30, 12, 50), INK, 2.5 * k)
    inner = K(bevel_points(20, 18, 108, 176, 22))
    d.polygon(inner, fill=rgba((60, 20, 90)))
    for j in range(6):
        ph = t * 2 * math.pi + j * math.pi / 3
        r = 36 - j * 5
        cx, cy = 64, 97
        pts = [((cx + math.cos(ph + a / 10) * r * (1 - a / 70)) * k,
                (cy + math.sin(ph + a / 10) * r * 1.6 * (1 - a / 70)) * k) for a in range(0, 40)]
        d.line(pts, fill=rgba(mix(MAGENTA, WHITE, j / 6), 200), width=int(3 * k), joint="curve")
    disc(d, (64 * k, 97 * k), 10 * k, WHITE, 230)
    d.line(gate + [gate[0], gate[1]], fill=rgba(MAGENTA), width=int(5 * k), joint="curve")
    for j in range(3):
        y = 30 + ((t * 3 + j / 3) % 1.0) * 130
        disc(d, (24 * k, y * k), 3 * k, PINK)
        disc(d, (104 * k, (190 - y) * k), 3 * k, PINK)
    return img


def level_parts():
    k = SS
    frames = [finish(_goal_frame(k, i / 8), 128, 192) for i in range(8)]
    save(sheet(frames, 4), "Goal.png")
    # tiles for blocks and platforms (most are flat Color fills; these are
    # for objects that want a picture)
    for name, col in (("Block.png", CYAN), ("Block_Magenta.png", MAGENTA), ("Block_Gold.png", GOLD),
                      ("Block_Green.png", GREEN)):
        img = canvas(64, 64)
        d = ImageDraw.Draw(img)
        faceted(d, [(x * k, y * k) for x, y in bevel_points(2, 2, 62, 62, 10)], col, INK, 2 * k, light=0.55)
        save(finish(img, 64, 64), name)
    # a crate that can be cut and pasted
    img = canvas(64, 64)
    d = ImageDraw.Draw(img)
    faceted(d, [(x * k, y * k) for x, y in bevel_points(2, 2, 62, 62, 6)], ORANGE, INK, 2 * k, light=0.5)
    for a, b in (((14, 14), (50, 50)), ((50, 14), (14, 50))):
        d.line([(a[0] * k, a[1] * k), (b[0] * k, b[1] * k)], fill=rgba(darker(ORANGE, 0.45)), width=int(5 * k))
    d.rectangle([12 * k, 12 * k, 52 * k, 52 * k], outline=rgba(darker(ORANGE, 0.45)), width=int(3 * k))
    save(finish(img, 64, 64), "Box.png")
    for name, col, mark in (("Platform.png", TEAL, None), ("Platform_Moving.png", BLUE, "arrows"),
                            ("Platform_Timed.png", ORANGE, "cracks")):
        img = canvas(256, 48)
        d = ImageDraw.Draw(img)
        faceted(d, [(x * k, y * k) for x, y in bevel_points(2, 2, 254, 46, 12)], col, INK, 2 * k, light=0.5)
        if mark == "arrows":
            for cx in (64, 192):
                for sgn in (-1, 1):
                    x0 = cx + sgn * 14
                    d.line([((x0 - sgn * 0) * k, 16 * k), ((x0 + sgn * 10) * k, 24 * k), (x0 * k, 32 * k)],
                           fill=rgba(WHITE, 220), width=int(3 * k), joint="curve")
        elif mark == "cracks":
            for path in ([(40, 8), (52, 22), (46, 38)], [(120, 10), (132, 26), (150, 30), (160, 40)],
                         [(200, 8), (192, 24), (206, 36)]):
                d.line([(x * k, y * k) for x, y in path], fill=rgba(INK, 220), width=int(2.5 * k), joint="curve")
        save(finish(img, 256, 48), name)


GROUPS = {
    "error": [error_picture],
    "player": [player_run, player_stand, player_jump, player_death],
    "pickups": [coin, checkpoints],
    "hazards": [springboard, spikes, fire],
    "backgrounds": [backgrounds],
    "logos": [velmora_logo, marrowfern_logo, title],
    "particles": [particles],
    "icon": [icon],
    "menu": [menu_parts],
    "level": [level_parts],
    "interface": [cursor, frame_and_highlight, clipboard, keycaps, mouse_buttons],
}


def main(argv):
    names = argv or list(GROUPS)
    for n in names:
        for fn in GROUPS[n]:
            fn()
            print("drew", fn.__name__)


if __name__ == "__main__":
    main(sys.argv[1:])
