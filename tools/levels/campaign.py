"""Turns the level sources under tools/levels/sources/ into level files.

A source is a small text file:

    name: FirstSteps          the title typed at the start, and the file name before "Level.json"
    begin: fade 0.8           begin transition: fade or slide, and its duration in seconds
    end: fade 0.8             end transition
    win: GsCredits            optional: what the goal leads to (default: the win screen)

    [map]                     an ASCII map on the 50-unit grid, one character per tile; the
    ...                       bottom line is row 0, the first column is column 0
    [objects]                 one line per special character of the map
    a: moving dx=6 speed=1.5 pause=1 wait
    1: card text="{Left} / {Right}  run|{Jump}  jump"

Fixed characters of the map:

    #  ground (merged into rectangles)          X  block that can only be cut away
    B  block: cut, copy, paste (1 paste)        Y  gold block: copy, paste (3 pastes)
    O  crate that falls and can be pushed       =  platform, copyable (a run is one platform)
    ^  spikes                                   ~  lava (merged into rectangles)
    *  coin                                     F  fire
    P  the player        K  checkpoint          G  the goal     (each marks the tile its feet
    !  a sign                                   S  springboard   stand in, just above the floor)
    V  victory sparkles (named VP_1, VP_2, ... in reading order)
    @  the world origin (empty otherwise)       .  or space: nothing

Kinds of the [objects] table (sizes w and h in tiles; zones are centred on their character):

    moving  dx= dy= | path=dx,dy;dx,dy  speed= pause= [wait] [name=]   a run of the letter
    timed   time= [copy]                        fade    time= offset=
    block   limit= [name=]                      copy    limit=        box
    cut     [name=]                             ground  name=         platform  limit=
    word    text= limit=                        card    text="line|line" [h=]  ("{Jump}": its key)
    speech  text="line|line" w= h=              camera  w= h= [dx= dy=] (where the view centres) | w= h= rot= follow (a leaning view)
    trigger action=destroy|spawn|start|ghost target= [target2=] [bool=] [time=] w= h=
    label   text=  (a word painted in the level)     greencube  (the developer room's boss)
    button  state= x= y= text=  (a HUD button to a game state, for the rooms)
    title   x= y= text=  (a HUD line of text centred on x, for the rooms)

Header keys besides these: "file:" names the output when it is not <name>Level.json, and
"kind: room" drops the goal and coin rules (the showcase and the developer room).
"""

import re
import shlex

import archetypes as A
from content_json import GRID, LevelFile, as_shown, text_origin

TRANSITIONS = {"none": 0, "fade": 1, "slide": 2}
LEVEL_BACKGROUND = [0.01, 0.02, 0.04]

# Archetype order in the file: the order in which the game creates and lists them. The clipboard
# must come before the cursor: when the cursor updates first, a cut or copy is pasted straight
# back at the cursor in the same frame. Ground comes before the springboards, so the floor has
# stopped a walking player before a springboard under it reflects anything.
ORDER = ["WHITE_CUBE", "CURSOR", "FRAME", "Background", "ScoreText", "Speaker",
         "GROUND", "StaticCutOnly", "Block", "CopyBlock", "Platform", "WordBlock", "Box",
         "MovingPlatform", "TimedPlatform", "FadePlatform", "Springboard", "Spikes", "Fire", "Lava",
         "Sign", "WorldText", "Coin", "CheckPoint", "WinTrigger", "Victory_Particles", "PLAYER",
         "GreenCube", "CameraZone", "Trigger", "CardZone", "DeathZone", "Button", "Label"]

CARD_GLYPH = 24     # width of one card character (the card archetype's scale)
CARD_LINE = 30      # height of one card line


class SourceError(Exception):
    pass


def parse_source(path):
    header, map_lines, table = {}, [], []
    section = "header"
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.strip() in ("[map]", "[objects]"):
                section = line.strip()[1:-1]
                continue
            if section == "map":
                if line.strip():
                    map_lines.append(line.rstrip())
                continue
            stripped = line.strip()
            if not stripped or stripped.startswith("#"):
                continue
            if section == "header":
                key, _, value = stripped.partition(":")
                header[key.strip()] = value.strip()
            else:
                char, _, rest = stripped.partition(":")
                if len(char.strip()) != 1:
                    raise SourceError("%s: table key %r must be one character" % (path, char))
                words = shlex.split(rest)
                kind, options = words[0], {}
                for word in words[1:]:
                    key, eq, value = word.partition("=")
                    options[key] = value if eq else True
                table.append((char.strip(), kind, options))
    if "name" not in header or not map_lines:
        raise SourceError("%s: needs a name and a [map]" % path)
    return header, map_lines, table


def odd_parts(n):
    """Splits a length into odd lengths, so that every piece's centre lies on a grid point."""
    if n % 2 == 1:
        return [n]
    half = n // 2
    return [half, half] if half % 2 == 1 else [half - 1, half + 1]


def rectangles(cells, split_tall=True):
    """Covers a set of (col, row) cells with rectangles (col, row, w, h) of odd sizes, floors
    first: row runs, merged downwards while they match. A piece taller than it is wide gives
    its top row a piece of its own, so that standing on it counts as standing (the player
    stands on a surface when its centre is within the surface's corner angle)."""
    rows = {}
    for c, r in cells:
        rows.setdefault(r, set()).add(c)
    runs = []
    for r in sorted(rows):
        cols = sorted(rows[r])
        start = prev = cols[0]
        for c in cols[1:] + [None]:
            if c is not None and c == prev + 1:
                prev = c
                continue
            runs.append((start, prev, r))
            if c is not None:
                start = prev = c
    # Merge runs with the same extent on consecutive rows, top to bottom.
    by_key = {}
    for start, end, r in runs:
        by_key.setdefault((start, end), []).append(r)
    rects = []
    for (start, end), rs in by_key.items():
        rs.sort(reverse=True)
        top = rs[0]
        bottom = top
        for r in rs[1:] + [None]:
            if r is not None and r == bottom - 1:
                bottom = r
                continue
            rects.append((start, bottom, end - start + 1, top - bottom + 1))
            if r is not None:
                top = bottom = r
    def split(c, r, w, h):
        col = c
        for pw in odd_parts(w):
            row = r
            for ph in odd_parts(h):
                pieces.append((col, row, pw, ph))
                row += ph
            col += pw

    pieces = []
    for c, r, w, h in rects:
        if h > w and split_tall:
            split(c, r + h - 1, w, 1)
            h -= 1
        if h:
            split(c, r, w, h)
    return sorted(pieces, key=lambda p: (p[0], p[1]))


class LevelBuild:
    def __init__(self, path, archetypes):
        self.header, lines, self.table_rows = parse_source(path)
        self.path = path
        self.name = self.header["name"]
        self.arch = archetypes
        self.table = {c: (kind, opts) for c, kind, opts in self.table_rows}
        width = max(len(l) for l in lines)
        self.height = len(lines)
        self.width = width
        self.cells = {}
        for i, line in enumerate(lines):
            row = self.height - 1 - i
            for col, ch in enumerate(line.ljust(width, ".")):
                if ch not in ". ":
                    self.cells[(col, row)] = ch
        origin = [p for p, ch in self.cells.items() if ch == "@"]
        self.origin = origin[0] if origin else (0, 0)
        self.cards = {}   # card archetype name -> archetype
        self.speech = False

    # --- coordinates -------------------------------------------------------------------------
    def world(self, col, row):
        return ((col - self.origin[0]) * GRID, (row - self.origin[1]) * GRID)

    def centre(self, col, row, w, h):
        """World centre of the rectangle of tiles whose lower-left tile is (col, row)."""
        x, y = self.world(col, row)
        return (x + (w - 1) * GRID / 2, y + (h - 1) * GRID / 2)

    def where(self, ch):
        return sorted((p for p, c in self.cells.items() if c == ch), key=lambda p: (-p[1], p[0]))

    def runs(self, ch):
        """Horizontal runs of a character: (col, row, length)."""
        out = []
        for col, row in sorted(self.where(ch), key=lambda p: (p[1], p[0])):
            if out and out[-1][1] == row and out[-1][0] + out[-1][2] == col:
                out[-1] = (out[-1][0], row, out[-1][2] + 1)
            else:
                out.append((col, row, 1))
        return out

    def fail(self, message):
        raise SourceError("%s: %s" % (self.path, message))

    # --- building ----------------------------------------------------------------------------
    def transition(self, key, default):
        words = self.header.get(key, default).split()
        kind = TRANSITIONS[words[0]]
        return (kind, float(words[1]) if len(words) > 1 else 0.0) if kind else None

    def build(self):
        lf = LevelFile(self.arch, background=LEVEL_BACKGROUND,
                       begin=self.transition("begin", "fade 0.8"), end=self.transition("end", "fade 0.8"))
        self.lf = lf
        self.placed = []  # (order index, archetype, kwargs): sorted by ORDER before adding
        self.furniture()
        self.geometry()
        self.points()
        self.special()
        self.death_zone()
        for _, archetype, kwargs in sorted(self.placed, key=lambda p: p[0]):
            lf.add(archetype, **kwargs)
        return lf.to_json()

    def put(self, archetype, pos, **kwargs):
        self.placed.append((ORDER.index(archetype) * 100000 + len(self.placed), archetype,
                            dict(kwargs, pos=pos)))

    def furniture(self):
        self.put("WHITE_CUBE", (-750, 400), name="WHITE_CUBE")
        self.put("CURSOR", (0, 0), name="CURSOR")
        self.put("FRAME", (0, 0), name="FRAME")
        self.put("Background", (0, 0), name="Background")
        self.put("ScoreText", (500, 450), name="SCORE")

    def geometry(self):
        solids = {"#": "GROUND", "~": "Lava"}
        for ch, archetype in solids.items():
            for col, row, w, h in rectangles(set(self.where(ch))):
                self.put(archetype, self.centre(col, row, w, h), scale=(w, h))
        singles = {"X": "StaticCutOnly", "B": "Block", "Y": "CopyBlock", "O": "Box", "^": "Spikes",
                   "F": "Fire", "*": "Coin"}
        for ch, archetype in singles.items():
            for col, row in self.where(ch):
                self.put(archetype, self.world(col, row))
        for col, row, n in self.runs("="):
            self.platform("Platform", col, row, n, "default")

    def platform(self, archetype, col, row, n, behavior, name=""):
        if n % 2 == 0:
            self.fail("a run of %d tiles at column %d, row %d: platforms are an odd number of "
                      "tiles long" % (n, col, row))
        base = self.arch[archetype]["Transform"]["scale"][0] / GRID
        self.put(archetype, self.centre(col, row, n, 1), scale=(n / base, 1), name=name,
                 behavior=behavior)

    def points(self):
        feet_plus = GRID  # player, checkpoint and goal are centred one tile above their feet tile
        players = self.where("P")
        if len(players) != 1:
            self.fail("needs exactly one P, found %d" % len(players))
        x, y = self.world(*players[0])
        self.put("PLAYER", (x, y + feet_plus), name="PLAYER")
        for col, row in self.where("K"):
            x, y = self.world(col, row)
            self.put("CheckPoint", (x, y + feet_plus))
        goals = self.where("G")
        room = self.header.get("kind") == "room"
        if not goals and not room:
            self.fail("needs a goal G")
        win = {"type": 12, "level": self.header.get("win", "")}
        for col, row in goals:
            x, y = self.world(col, row)
            self.put("WinTrigger", (x, y + feet_plus), behavior=win)
        for col, row in self.where("S"):
            self.put("Springboard", self.world(col, row))
        for col, row in self.where("!"):
            self.put("Sign", self.world(col, row))
        for i, (col, row) in enumerate(self.where("V")):
            self.put("Victory_Particles", self.world(col, row), name="VP_%d" % (i + 1))
        if not self.where("*") and not room:
            self.fail("a level needs coins worth finding")

    def zone(self, archetype, ch, opts, behavior, default_w=1, default_h=5, name=""):
        (col, row), = self.where(ch) or self.fail("%r is in the table but not on the map" % ch)
        w, h = int(opts.get("w", default_w)), int(opts.get("h", default_h))
        if w % 2 == 0 or h % 2 == 0:
            self.fail("zone %r: w and h must be odd" % ch)
        self.put(archetype, self.world(col, row), scale=(w, h), behavior=behavior, name=name)
        return col, row, w, h

    def special(self):
        wipers_needed = []
        for ch, kind, opts in self.table_rows:
            if not self.where(ch):
                self.fail("%r is in the table but not on the map" % ch)
            name = opts.get("name", "")
            if kind == "moving":
                for col, row, n in self.runs(ch):
                    self.moving(col, row, n, opts, name)
            elif kind == "timed":
                behavior = dict({"type": 4, "Time": float(opts.get("time", 1.2))},
                                **A.perms(copy="copy" in opts, paste="copy" in opts))
                for col, row, n in self.runs(ch):
                    self.platform("TimedPlatform", col, row, n, behavior, name)
            elif kind == "fade":
                behavior = dict({"type": 3, "Offset": float(opts.get("offset", 0)),
                                 "Time": float(opts.get("time", 2))}, **A.perms())
                for col, row, n in self.runs(ch):
                    self.platform("FadePlatform", col, row, n, behavior, name)
            elif kind == "platform":
                behavior = A.block_behavior(copy=True, paste=True, limit=int(opts.get("limit", 1)))
                for col, row, n in self.runs(ch):
                    self.platform("Platform", col, row, n, behavior, name)
            elif kind in ("block", "copy", "box", "cut"):
                archetype = {"block": "Block", "copy": "CopyBlock", "box": "Box", "cut": "StaticCutOnly"}[kind]
                behavior = dict(self.arch[archetype]["Behavior"])
                if "limit" in opts:
                    behavior["Limit"] = int(opts["limit"])
                for col, row in self.where(ch):
                    self.put(archetype, self.world(col, row), behavior=behavior, name=name)
            elif kind == "ground":
                pieces = rectangles(set(self.where(ch)), split_tall=not name)
                if name and len(pieces) != 1:
                    self.fail("named ground %r must be one rectangle of odd size" % name)
                for col, row, w, h in pieces:
                    self.put("GROUND", self.centre(col, row, w, h), scale=(w, h), name=name)
            elif kind == "greencube":
                (col, row), = self.where(ch)
                x, y = self.world(col, row)
                self.put("GreenCube", (x, y + GRID), name="GREEN_CUBE")  # falls 25 onto the floor
            elif kind == "button":
                # An interface button on the screen (HUD), for the rooms outside the campaign.
                (col, row), = self.where(ch)
                hx, hy = float(opts["x"]), float(opts["y"])
                self.put("Button", (hx, hy), scale=(0.6, 0.8),
                         behavior={"type": 27, "StateName": int(opts["state"])})
                x, label = text_origin(hx, opts["text"], self.arch["Label"]["Transform"]["scale"][0])
                self.put("Label", (x, hy), text=label, tint=[1, 1, 1])
            elif kind == "title":
                # A line of text on the screen (HUD), centred on x, for the rooms: it stays put
                # while the view follows the player, clear of the clipboard, the score and the
                # buttons.
                hx, hy = float(opts["x"]), float(opts["y"])
                x, label = text_origin(hx, opts["text"], self.arch["Label"]["Transform"]["scale"][0])
                self.put("Label", (x, hy), text=label, tint=[0.5, 1.0, 0.95])
            elif kind == "label":
                (col, row), = self.where(ch)
                x, y = self.world(col, row)
                self.put("WorldText", (x, y), text=opts["text"], tint=[0.5, 1.0, 0.95])
            elif kind == "word":
                word = opts["text"]
                runs = self.runs(ch)
                behavior = A.block_behavior(copy=True, paste=True, limit=int(opts.get("limit", 2)))
                for col, row, n in runs:
                    if n != len(word):
                        self.fail("word %r needs a run of %d tiles" % (word, len(word)))
                    self.put("WordBlock", self.world(col, row), text=word, tint=[1, 0.85, 0.35],
                             behavior=behavior, name=name)
            elif kind == "card":
                wipers_needed.append(self.card(ch, opts))
            elif kind == "speech":
                self.speech = True
                lines = opts["text"].split("|")
                self.zone("Trigger", ch, opts, {"type": 21, "Trigger_Type": 4, "Target": "GUIDE",
                                                "Target2": "\n".join(lines), "Time": float(opts.get("time", 0)),
                                                "Destroy": 1})
            elif kind == "trigger":
                self.trigger(ch, opts)
            elif kind == "camera":
                col, row, w, h = self.zone("CameraZone", ch, opts, None, 1, 1)
                x, y = self.world(col, row)
                look = (x + float(opts.get("dx", 0)) * GRID, y + float(opts.get("dy", 0)) * GRID)
                # Instant parts only: an eased one holds the camera until it arrives, and a
                # zoom multiplies the view every time the zone is entered.
                behavior = {"type": 5, "Position": {"pos": list(look), "lerp": 0,
                                                    "mode": 2 if "follow" in opts else 0},
                            "Scale": {"scale": [1, 1], "lerp": 0, "mode": 2},
                            "Rotation": {"rot": float(opts.get("rot", 0)), "lerp": 0,
                                         "mode": 0 if "rot" in opts else 2},
                            "Release": "rot" in opts}
                self.placed[-1][2]["behavior"] = behavior
            else:
                self.fail("unknown kind %r for %r" % (kind, ch))
        if self.speech:
            self.put("Speaker", (0, 0), name="GUIDE", text="", tint=[0.55, 1.0, 0.9])
        # Cards share one name, so a card stays on screen until something removes it, and a
        # card zone touched by anything but the player (a block pasted into it) removes the card
        # on screen every frame. So in front of every later sign two small triggers take the
        # previous card away and remove the previous sign's zone.
        signs = sorted(wipers_needed)
        for (left_col, row, _), (_, _, previous) in zip(signs[1:], signs):
            for target in ("UNIQUE_OBJECT_DO_NOT_STEAL", previous):
                self.put("Trigger", self.world(left_col - 1, row + 2), scale=(1, 5),
                         behavior={"type": 21, "Trigger_Type": 0, "Target": target,
                                   "Time": 0, "Destroy": 1})

    def moving(self, col, row, n, opts, name):
        if "path" in opts:
            steps = [tuple(float(v) for v in p.split(",")) for p in opts["path"].split(";")]
        else:
            steps = [(float(opts.get("dx", 0)), float(opts.get("dy", 0)))]
        x0, y0 = self.centre(col, row, n, 1)
        points = [(x0 + dx * GRID, y0 + dy * GRID) for dx, dy in steps] + [(x0, y0)]
        speed = float(opts.get("speed", 1.5))
        pause = float(opts.get("pause", 1))
        behavior = {"type": 1, "Size": len(points), "onContact": "wait" in opts,
                    "Speeds": [speed] * len(points), "Durations": [pause] * len(points),
                    "Positions": [[px / 100, py / 100] for px, py in points]}
        self.platform("MovingPlatform", col, row, n, behavior, name)

    def trigger(self, ch, opts):
        kinds = {"destroy": 0, "spawn": 1, "start": 2, "ghost": 3}
        kind = kinds[opts["action"]]
        behavior = dict({"type": 21, "Trigger_Type": kind, "Target": opts["target"],
                         "Time": float(opts.get("time", 0)), "Destroy": 1}, **A.perms())
        if kind == 1:
            behavior["Target2"] = opts.get("target2", "")
        if kind == 3:
            behavior["Bool"] = opts.get("bool", "true") == "true"
        self.zone("Trigger", ch, opts, behavior)

    def card(self, ch, opts):
        """A sign at the character, and the zone that shows its card. The card's first line
        starts at the zone's centre and its lines run downwards, so the zone stands a little
        left of the sign (the text then sits about over it) and is tall enough to lift the card
        over the player's head. Its floor edge lies on the floor without overlapping it."""
        (col, row), = self.where(ch)
        lines = opts["text"].split("|")
        longest = max(len(as_shown(l)) for l in lines)
        padded = [" " * int(round((longest - len(as_shown(l))) / 2.0)) + l for l in lines]
        lean = min(int(round((longest - 1) * CARD_GLYPH / 2.0 / GRID)), 3)
        zone_col = col - lean
        half = lean + 1
        h = int(opts.get("h", 5 if len(lines) <= 3 else 7))
        card_name = "Card%s%d" % (self.name, len(self.cards) + 1)
        self.cards[card_name] = A.card(card_name, padded)
        x, y = self.world(zone_col, row)
        zone_name = "CARDZONE_%d" % len(self.cards)
        self.put("CardZone", (x, y + (h - 1) * GRID / 2), scale=(2 * half + 1, h), name=zone_name,
                 behavior={"type": 31, "Filename": card_name})
        self.put("Sign", self.world(col, row))
        return (zone_col - half, row, zone_name)

    def death_zone(self):
        rows = [r for _, r in self.cells] or [0]
        bottom = min(rows) - 6
        cols = 2 * ((self.width + 40) // 2) + 1
        x, _ = self.centre(-20, bottom, cols, 3)
        _, y = self.centre(0, bottom, 1, 3)
        self.put("DeathZone", (x, y), name="Death", scale=(cols, 3))


def build_all(sources, archetypes):
    """Builds every source. Returns (level files by name, card archetypes by name)."""
    levels, cards = {}, {}
    for path in sources:
        build = LevelBuild(path, archetypes)
        data = build.build()
        levels[build.header.get("file", build.name + "Level.json")] = data
        for name, card in build.cards.items():
            if name in cards:
                raise SourceError("two cards named %s" % name)
            cards[name] = card
    return levels, cards
