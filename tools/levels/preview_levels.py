#!/usr/bin/python3
"""Draws a plan of level files for review: one PNG per level, every placed object as a box in
its archetype's colour, the 50-unit grid faint behind, names written beside named objects.

    tools/levels/preview_levels.py OUT_DIR [LevelFile.json ...]   (default: the campaign)

Needs python3-pil. The pictures are for looking at, not for the repository.
"""

import json
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "Assets"))
PX = 8  # pixels per tile of 50 units

COLOURS = {
    "GROUND": (40, 120, 130), "StaticCutOnly": (230, 40, 160), "Block": (0, 230, 210),
    "CopyBlock": (250, 190, 40), "Box": (240, 120, 40), "Platform": (0, 170, 200),
    "WordBlock": (250, 210, 90), "MovingPlatform": (80, 140, 255), "TimedPlatform": (255, 130, 40),
    "FadePlatform": (170, 90, 255), "Spikes": (220, 220, 230), "Fire": (255, 90, 0),
    "Lava": (200, 30, 10), "DeathZone": (90, 0, 20), "Coin": (255, 220, 0), "CheckPoint": (60, 220, 90),
    "WinTrigger": (200, 60, 255), "PLAYER": (255, 255, 255), "Springboard": (255, 60, 170),
    "CameraZone": (80, 80, 255), "Trigger": (255, 255, 0), "CardZone": (0, 255, 120),
    "Sign": (150, 100, 60), "Victory_Particles": (255, 255, 255), "GreenCube": (60, 255, 60),
}
OUTLINE_ONLY = {"CameraZone", "Trigger", "CardZone", "DeathZone"}


def plan(level_path, archetypes):
    with open(level_path, encoding="utf-8") as f:
        data = json.load(f)
    boxes = []
    for a in data["Archetypes"]["filenames"]:
        if a not in COLOURS:
            continue
        proto = archetypes[a]
        sw, sh = proto["Transform"]["scale"]
        g = data["Objects"][a]
        for j in range(g["amount"]):
            x, y = (v * 100 for v in g["Positions"][j])
            kx, ky = g["Scales"][j]
            w, h = abs(sw * kx), abs(sh * ky)
            if a == "WordBlock":
                n = len(g["Text"][j])
                x, w = x + (n - 1) * sw / 2, n * sw
            boxes.append((a, g["Names"][j], x, y, w, h))
    solid = [b for b in boxes if b[0] != "DeathZone"] or boxes
    x0 = min(b[2] - b[4] / 2 for b in solid) - 100
    x1 = max(b[2] + b[4] / 2 for b in solid) + 100
    y0 = min(b[3] - b[5] / 2 for b in solid) - 100
    y1 = max(b[3] + b[5] / 2 for b in solid) + 300
    scale = PX / 50.0
    img = Image.new("RGB", (int((x1 - x0) * scale) + 1, int((y1 - y0) * scale) + 1), (8, 10, 18))
    d = ImageDraw.Draw(img)
    for gx in range(int(x0 // 50) * 50, int(x1) + 50, 50):
        d.line([((gx - 25 - x0) * scale, 0), ((gx - 25 - x0) * scale, img.height)], fill=(18, 22, 34))
    for gy in range(int(y0 // 50) * 50, int(y1) + 50, 50):
        d.line([(0, (y1 - gy - 25) * scale), (img.width, (y1 - gy - 25) * scale)], fill=(18, 22, 34))
    for a, name, x, y, w, h in sorted(boxes, key=lambda b: b[0] in OUTLINE_ONLY):
        rect = [(x - w / 2 - x0) * scale, (y1 - y - h / 2) * scale, (x + w / 2 - x0) * scale - 1,
                (y1 - y + h / 2) * scale - 1]
        if a in OUTLINE_ONLY:
            d.rectangle(rect, outline=COLOURS[a])
        else:
            d.rectangle(rect, fill=COLOURS[a], outline=(0, 0, 0))
        if name and a not in ("DeathZone",):
            d.text((rect[0], rect[1] - 10), name, fill=(255, 255, 255))
    return img


def main(argv):
    if not argv:
        print(__doc__)
        return 2
    out = argv[0]
    os.makedirs(out, exist_ok=True)
    archetypes = {}
    for f in os.listdir(os.path.join(ASSETS, "Objects")):
        with open(os.path.join(ASSETS, "Objects", f), encoding="utf-8") as fh:
            archetypes[f[:-len("Object.json")]] = json.load(fh)
    files = argv[1:]
    if not files:
        with open(os.path.join(ASSETS, "Levels", "LevelList.json"), encoding="utf-8") as fh:
            files = [n + "Level.json" for n in json.load(fh)["names"]]
    for f in files:
        img = plan(os.path.join(ASSETS, "Levels", f), archetypes)
        img.save(os.path.join(out, f.replace(".json", ".png")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
