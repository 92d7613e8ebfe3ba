"""Writing Tessel's content files: a stable JSON layout and the level-file assembler.

Every generated file goes through `dumps`, so regenerating gives byte-identical output: keys keep
the order in which the sources give them, numbers are written in their shortest exact form, short
arrays of numbers stay on one line and arrays of such arrays put one entry on each line.
"""

import json
import math

GRID = 50  # world units between two grid points; every placed position sits on this grid
LEVEL_UNIT = 100  # world units per level unit: level files give positions in hundreds

# A text that names a key writes its action in braces ("{Jump}"); the game shows the key bound to
# it now. Texts are laid out for the keys a new player has, the default bindings.
DEFAULT_KEY_NAMES = {"Jump": "SPACE", "Left": "A", "Right": "D", "Cut": "LEFT CLICK",
                     "Copy": "RIGHT CLICK", "Skip": "LEFT CLICK", "Restart": "R", "Reload": "Y"}


def as_shown(text):
    """`text` as the game shows it with the default bindings."""
    for action, key in DEFAULT_KEY_NAMES.items():
        text = text.replace("{%s}" % action, key)
    return text


def _number(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if not math.isfinite(value):
        raise ValueError("content numbers must be finite, got %r" % value)
    rounded = round(value, 6)
    if rounded == int(rounded) and abs(rounded) < 1e15:
        return str(int(rounded))
    return repr(rounded)


def _scalar(value):
    if isinstance(value, (bool, int, float)):
        return _number(value)
    if isinstance(value, str):
        return json.dumps(value, ensure_ascii=False)
    if value is None:
        return "null"
    raise TypeError("not a JSON scalar: %r" % (value,))


def _is_scalar(value):
    return value is None or isinstance(value, (bool, int, float, str))


def _flat(value):
    """An array of scalars, or an array of such arrays: small enough for one line."""
    return isinstance(value, list) and all(_is_scalar(v) for v in value)


def _render(value, depth):
    pad = "  " * (depth + 1)
    end = "  " * depth
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ["%s%s: %s" % (pad, json.dumps(k), _render(v, depth + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + end + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if _flat(value):
            return "[" + ", ".join(_scalar(v) for v in value) + "]"
        items = [pad + _render(v, depth + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + end + "]"
    return _scalar(value)


def dumps(value):
    """The file text for a JSON value, ending with a line break."""
    return _render(value, 0) + "\n"


def on_grid(v):
    return abs(v / GRID - round(v / GRID)) < 1e-9


class LevelFile:
    """Collects placed objects and writes them in the level-file layout.

    Objects are grouped by archetype in the order in which each archetype first appears; within a
    group they keep the order in which they were added (that is the order the game lists them in,
    which decides who updates first and who is tested first in the collision pass).
    """

    def __init__(self, archetypes, background=None, begin=None, end=None):
        self.archetypes = archetypes  # name -> archetype dict, to fill in defaults
        self.groups = {}
        self.background = background
        self.begin = begin  # (type, duration) or None
        self.end = end

    def add(self, archetype, pos, name="", scale=(1, 1), text=None, tint=None, behavior="default"):
        """Places one instance. `pos` is in world units and must lie on the 50-unit grid;
        `scale` multiplies the archetype's scale; `behavior` is "default" (the archetype's own
        block, copied), None (no behaviour) or a block."""
        if archetype not in self.archetypes:
            raise KeyError("unknown archetype %r" % archetype)
        x, y = pos
        if not (on_grid(x) and on_grid(y)):
            raise ValueError("%s %r at (%g, %g) is off the %d-unit grid" % (archetype, name, x, y, GRID))
        proto = self.archetypes[archetype]
        own = proto.get("Behavior")
        if behavior == "default":
            behavior = own
        elif behavior is not None and own is None:
            raise ValueError("archetype %s has no behaviour, so the level cannot give one to %r"
                             % (archetype, name))
        entry = {"name": name, "pos": (x / LEVEL_UNIT, y / LEVEL_UNIT), "scale": tuple(scale),
                 "text": text, "tint": tint, "behavior": behavior}
        self.groups.setdefault(archetype, []).append(entry)
        return entry

    def count(self, archetype):
        return len(self.groups.get(archetype, []))

    def _default_text(self, archetype):
        for sprite in self.archetypes[archetype].get("Sprite", []):
            if sprite.get("fillType") == "Text":
                return sprite["text"]["name"]
        return ""

    def to_json(self):
        names = list(self.groups)
        objects = {}
        for archetype in names:
            entries = self.groups[archetype]
            group = {
                "amount": len(entries),
                "Names": [e["name"] for e in entries],
                "Positions": [list(e["pos"]) for e in entries],
                "Scales": [list(e["scale"]) for e in entries],
            }
            if any(e["text"] is not None or e["tint"] is not None for e in entries):
                group["Text"] = [e["text"] if e["text"] is not None else self._default_text(archetype)
                                 for e in entries]
                group["Tint"] = [list(e["tint"]) if e["tint"] is not None else [1, 1, 1]
                                 for e in entries]
            if any(e["behavior"] is not None for e in entries):
                group["Behavior"] = [e["behavior"] if e["behavior"] is not None else {}
                                     for e in entries]
            objects[archetype] = group
        level = {"Archetypes": {"size": len(names), "filenames": names}, "Objects": objects}
        if self.begin or self.end:
            data = {}
            for key, value in (("Begin", self.begin), ("End", self.end)):
                kind, duration = value if value else (0, 0)
                data[key] = {"Type": kind, "Duration": duration}
            level["Transition Data"] = data
        if self.background is not None:
            level["Background Color"] = list(self.background)
        return level


def text_origin(centre_x, text, glyph_width, max_pad=4):
    """Where to put a text object so that `text` looks centred on `centre_x`.

    A text object's position is the centre of its first glyph, and positions must sit on the
    grid; leading spaces move the visible glyphs one cell to the right each. Returns
    (x, padded_text) with x on the grid, choosing the padding that centres best.
    """
    best = None
    shown = len(as_shown(text))
    for pad in range(max_pad + 1):
        # Visible glyphs are pad .. pad+L-1; their middle sits (pad + (L-1)/2) cells right of x.
        offset = (pad + (shown - 1) / 2.0) * glyph_width
        x = round((centre_x - offset) / GRID) * GRID
        error = abs(x + offset - centre_x)
        if best is None or error < best[0] - 1e-9:
            best = (error, x, " " * pad + text)
    return best[1], best[2]
