#!/usr/bin/python3
"""Checks the content files under Assets/ against each other and against the rules the game
relies on. Prints one line per problem and exits 1 if there is any.

    tools/levels/check_content.py [path/to/Assets]

What it checks:
- every archetype file parses, is named after its "_Name", and names pictures and font sheets
  that exist under Pictures/; sprite counts, alphas, colliders with a Transform, behaviour types;
- every sound alias that a behaviour plays is in Sounds/SoundList.json, and every file it lists
  exists;
- every level file parses, names archetypes that exist, gives each group arrays of its amount,
  places everything on the 50-unit grid, gives behaviours only to archetypes that have one, and
  names only files, archetypes and objects that exist (buttons, cards, triggers, win targets);
- the screens have the objects the game looks for by name;
- every playable level of LevelList.json has its player, "Death", cursor, clipboard (listed
  before the cursor), frame, score, background, coins, goal, checkpoints when long, and both
  transitions; tutorial card zones touch no collider but the player's;
- a text names only actions in braces ("{Jump}"), whose keys the game fills in.
"""

import json
import os
import re
import sys

GRID = 50
UNIT = 100

# The actions a text may name in braces ("{Jump}"); the game fills in the key bound to each.
KEY_ACTIONS = {"Jump", "Left", "Right", "Cut", "Copy", "Skip", "Restart", "Reload"}

# Effect aliases each behaviour type plays, and the aliases the game plays outside behaviours.
BEHAVIOUR_SOUNDS = {
    -3: [2, 4], 3: [7], 4: [5], 1: [16], 6: [1, 14], 12: [13], 13: [8], 14: [10], 16: [6],
    22: [12], 30: [15], 31: [5],
}
ALWAYS_EFFECTS = [0, 11]          # button click, confirmation window
ALWAYS_MUSIC = [1, 2, 3, 4, 5]    # menus, win, lose, first and second half of the levels
BUTTON_TYPES = {8, 9, 10, 11, 15, 18, 20, 23, 24, 25, 26, 27, 28, 29, 32, 33, 40}
VALID_TYPES = (set(range(-3, 34)) - {0}) | {40}

SCREEN_NAMES = {
    "SplashScreenLevel.json": ["Velmora_Logo", "Marrowfern_Logo"],
    "MainMenuLevel.json": ["CURSOR"],
    "OptionsScreenLevel.json": ["CURSOR", "MusicOptionsScreenSlider", "MusicOptionsScreenSliderHandle",
                                "SfxOptionsScreenSlider", "SfxOptionsScreenSliderHandle", "Left_Map",
                                "Right_Map", "Jump_Map", "Cut_Map", "Copy_Map", "Paste_Map1", "Paste_Map2"],
    "DisplayOptionsLevel.json": ["CURSOR", "BloomSlider", "BloomSliderHandle", "CurveSlider", "CurveSliderHandle"],
    "CreditsScreenLevel.json": ["CURSOR"],
    "WinScreenLevel.json": ["CURSOR"],
    "LoseScreenLevel.json": ["CURSOR"],
    "LevelSelectLevel.json": ["LevelSelectText", "LevelSelectNum", "LevelSelectTime", "LevelSelectScore",
                              "SelectLevelEnter", "ButtonLeft", "ButtonRight", "LevelSelectLeft",
                              "LevelSelectRight", "Background", "CURSOR"],
    "PauseMenuLevel.json": ["MusicSlider", "MusicSliderHandle", "SfxSlider", "SfxSliderHandle"],
    "ControlsMenuLevel.json": ["Left_Map", "Right_Map", "Jump_Map", "Cut_Map", "Copy_Map",
                               "Paste_Map1", "Paste_Map2"],
    "remapLevel.json": [],
    "UI_QuitLevel.json": ["ConfirmationWindow", "ConfirmationText", "ConfirmationYes",
                          "ConfirmationX", "ConfirmationNo"],
    "NameLevel.json": [],
    "TestLevel.json": ["GREEN_CUBE", "PLAYER", "Death", "CURSOR", "WHITE_CUBE", "FRAME"],
}
LEVEL_NAMES = ["PLAYER", "Death", "CURSOR", "WHITE_CUBE", "FRAME", "SCORE", "Background"]
LONG_LEVEL = 80 * GRID  # levels wider than this want a checkpoint
POPUP_NAME = "UNIQUE_OBJECT_DO_NOT_STEAL"


class Checker:
    def __init__(self, assets):
        self.assets = assets
        self.problems = []
        self.archetypes = {}

    def problem(self, where, message):
        self.problems.append("%s: %s" % (where, message))

    def load(self, path):
        try:
            with open(path, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError) as e:
            self.problem(os.path.relpath(path, self.assets), "cannot be read: %s" % e)
            return None

    def exists(self, *parts):
        return os.path.isfile(os.path.join(self.assets, *parts))

    # --- sounds ---------------------------------------------------------------------------
    def check_sounds(self):
        sounds = self.load(os.path.join(self.assets, "Sounds", "SoundList.json"))
        self.effects, self.music = set(), set()
        if sounds is None:
            return
        for kind, size_key, list_key, target in (("effect", "SoundEffectsSize", "SoundEffects", self.effects),
                                                 ("music", "MusicTrackSize", "MusicTracks", self.music)):
            entries = sounds.get(list_key, [])
            if sounds.get(size_key, 0) != len(entries):
                self.problem("Sounds/SoundList.json", "%s is %s but %s has %d entries"
                             % (size_key, sounds.get(size_key), list_key, len(entries)))
            for e in entries:
                target.add(e.get("alias"))
                if not self.exists("Sounds", e.get("filename", "")):
                    self.problem("Sounds/SoundList.json", "%s file %r does not exist" % (kind, e.get("filename")))
        for alias in ALWAYS_EFFECTS:
            if alias not in self.effects:
                self.problem("Sounds/SoundList.json", "effect alias %d is missing" % alias)
        for alias in ALWAYS_MUSIC:
            if alias not in self.music:
                self.problem("Sounds/SoundList.json", "music alias %d is missing" % alias)

    # --- archetypes -----------------------------------------------------------------------
    def check_archetypes(self):
        folder = os.path.join(self.assets, "Objects")
        for f in sorted(os.listdir(folder)):
            if not f.endswith("Object.json"):
                self.problem("Objects/" + f, "archetype files end in Object.json")
                continue
            data = self.load(os.path.join(folder, f))
            if data is None:
                continue
            where = "Objects/" + f
            name = data.get("_Name", "")
            if name + "Object.json" != f:
                self.problem(where, "_Name %r does not match the file name" % name)
            self.archetypes[f[:-len("Object.json")]] = data
            self.check_archetype(where, data)

    def check_picture(self, where, name):
        if not name or not self.exists("Pictures", name):
            self.problem(where, "picture %r does not exist" % name)

    def check_archetype(self, where, a):
        sprites = a.get("Sprite")
        if sprites is not None:
            if a.get("SpriteNum", 0) != len(sprites):
                self.problem(where, "SpriteNum %s but %d sprites" % (a.get("SpriteNum"), len(sprites)))
            for i, s in enumerate(sprites):
                if "alpha" not in s:
                    self.problem(where, "sprite %d has no alpha (it would never be drawn)" % i)
                kind = s.get("fillType")
                if kind == "Texture":
                    self.check_picture(where, s.get("texture", {}).get("name"))
                    dim = s.get("texture", {}).get("dim", [0, 0])
                    if dim[0] * dim[1] and s.get("Animation", {}).get("delay", 0) <= 0:
                        self.problem(where, "sprite %d is a sheet without a positive delay" % i)
                elif kind == "Text":
                    t = s.get("text", {})
                    self.check_picture(where, t.get("font", "") + "Text.png")
                    if t.get("cnum") != 94 or t.get("cols") != 13:
                        self.problem(where, "font sheets have 94 glyphs in 13 columns")
                    if any(ord(ch) > 125 or (ord(ch) < 32 and ch not in "\n\t") for ch in t.get("name", "")):
                        self.problem(where, "text has characters the font sheets lack")
                    self.check_key_names(where, t.get("name", ""))
                elif kind == "Color":
                    if len(s.get("color", {}).get("face", [])) != 3:
                        self.problem(where, "colour sprite %d needs a face colour" % i)
                else:
                    self.problem(where, "sprite %d has fillType %r" % (i, kind))
        for t in a.get("Particles", {}).get("Textures", []):
            self.check_picture(where, t)
        p = a.get("Particles")
        if p and p.get("T_numTextures", 0) != len(p.get("Textures", [])):
            self.problem(where, "T_numTextures does not match Textures")
        if p and p.get("C_numColors", 0) != len(p.get("Colors", [])):
            self.problem(where, "C_numColors does not match Colors")
        if "Collider" in a and "Transform" not in a:
            self.problem(where, "a collider needs a Transform")
        if "Collider" in a and not a["Collider"].get("isGhost") and "Physics" not in a:
            self.problem(where, "a solid collider needs Physics")
        if "Behavior" in a:
            self.check_behavior(where, a["Behavior"], None)

    def check_key_names(self, where, text):
        for name in re.findall(r"\{([^{}]*)\}", text):
            if name not in KEY_ACTIONS:
                self.problem(where, "text names {%s}, which is no action" % name)

    def check_behavior(self, where, b, level):
        kind = b.get("type")
        if kind is None:
            return  # builds nothing, as intended for placeholders
        if kind not in VALID_TYPES:
            self.problem(where, "behaviour type %r builds nothing" % kind)
            return
        for alias in BEHAVIOUR_SOUNDS.get(kind, []):
            if alias not in self.effects:
                self.problem(where, "behaviour type %d plays effect %d, which SoundList.json lacks" % (kind, alias))
        if kind == 1:
            size = b.get("Size", 0)
            for key in ("Speeds", "Durations", "Positions"):
                if len(b.get(key, [])) < size:
                    self.problem(where, "moving platform has fewer %s than its Size" % key)
            if size < 1:
                self.problem(where, "moving platform with Size below 1 builds nothing")
        if kind == 8:
            target = b.get("Level", "")
            if target not in ("GsPrevious", "GsQuit", "GsOptions", "GsLevelSelect") and \
                    not self.exists("Levels", target + "Level.json"):
                self.problem(where, "button leads to level %r, which does not exist" % target)
        if kind == 23 and not self.exists("Levels", b.get("level", "")):
            self.problem(where, "sub-menu file %r does not exist" % b.get("level"))
        if kind == 31 and not self.exists("Objects", b.get("Filename", "") + "Object.json"):
            self.problem(where, "card archetype %r does not exist" % b.get("Filename"))
        if kind == 12:
            target = b.get("level", "")
            if target and not target.startswith("Gs") and not self.exists("Levels", target + "Level.json"):
                self.problem(where, "win leads to %r, which does not exist" % target)
        if kind == 21:
            t = b.get("Trigger_Type")
            if t not in (0, 1, 2, 3, 4):
                self.problem(where, "trigger kind %r builds nothing" % t)
            elif t == 1 and not self.exists("Objects", b.get("Target", "") + "Object.json"):
                self.problem(where, "trigger spawns %r, which has no archetype" % b.get("Target"))
            elif t in (0, 2, 3, 4) and level is not None and b.get("Target") != POPUP_NAME and \
                    b.get("Target") not in level["names"]:
                self.problem(where, "trigger names %r, which the level lacks" % b.get("Target"))
            if not b.get("Destroy") and t in (1, 4):
                self.problem(where, "a spawn or speech trigger without Destroy fires again at every touch")
        if kind == 27 and b.get("StateName") not in (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -4, -3, -2):
            self.problem(where, "StateName %r names no state" % b.get("StateName"))
        if kind == 28 and b.get("Button_Type") not in range(10):
            self.problem(where, "Button_Type %r names no action" % b.get("Button_Type"))

    def check_pars_against_solutions(self, pars):
        """solutions.md heads each level with its par time; the list must show the same goal."""
        path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "solutions.md")
        if not os.path.isfile(path):
            return
        with open(path, encoding="utf-8") as f:
            written = dict(re.findall(r"^## \d+\. (\w+) \(par (\d+) s", f.read(), re.M))
        for name, par in pars.items():
            if name in written and int(written[name]) != par:
                self.problem("Levels/LevelList.json", "%s has par %s but solutions.md says %s s"
                             % (name, par, written[name]))

    # --- levels ---------------------------------------------------------------------------
    def check_levels(self):
        folder = os.path.join(self.assets, "Levels")
        listing = self.load(os.path.join(folder, "LevelList.json")) or {}
        self.level_list = listing.get("names", [])[:listing.get("size", 0)]
        if listing.get("size") != len(listing.get("names", [])):
            self.problem("Levels/LevelList.json", "size does not match names")
        if len(self.level_list) < 10:
            self.problem("Levels/LevelList.json", "the campaign has %d levels, fewer than ten" % len(self.level_list))
        for name in self.level_list:
            if not self.exists("Levels", name + "Level.json"):
                self.problem("Levels/LevelList.json", "%s has no level file" % name)
        pars = listing.get("pars", [])
        if len(pars) != len(self.level_list):
            self.problem("Levels/LevelList.json", "%d par times for %d levels" % (len(pars), len(self.level_list)))
        for name, par in zip(self.level_list, pars):
            if not isinstance(par, (int, float)) or par <= 0:
                self.problem("Levels/LevelList.json", "%s has no par time above 0" % name)
        self.check_pars_against_solutions(dict(zip(self.level_list, pars)))
        for screen in SCREEN_NAMES:
            if not self.exists("Levels", screen):
                self.problem("Levels/" + screen, "the screen's file is missing")
        for i in range(4):
            if not self.exists("Levels", "CreditsScreen%dLevel.json" % i):
                self.problem("Levels", "credits page %d is missing" % i)
        for f in sorted(os.listdir(folder)):
            if f == "LevelList.json" or not f.endswith(".json"):
                continue
            data = self.load(os.path.join(folder, f))
            if data is not None:
                self.check_level("Levels/" + f, f, data)

    def check_level(self, where, f, data):
        arch = data.get("Archetypes", {})
        names = arch.get("filenames", [])
        if arch.get("size") != len(names):
            self.problem(where, "Archetypes size does not match filenames")
        objects = []  # (archetype, name, x, y, sx, sy, behavior)
        for a in names:
            proto = self.archetypes.get(a)
            if proto is None:
                self.problem(where, "archetype %r has no file" % a)
                continue
            group = data.get("Objects", {}).get(a)
            if group is None:
                self.problem(where, "no Objects entry for %r" % a)
                continue
            m = group.get("amount", 0)
            for key in ("Names", "Positions", "Scales") + (("Text", "Tint") if "Text" in group else ()) + \
                    (("Behavior",) if "Behavior" in group else ()):
                if len(group.get(key, [])) != m:
                    self.problem(where, "%s: %s has %d entries for amount %d" % (a, key, len(group.get(key, [])), m))
            for text in group.get("Text", []):
                self.check_key_names(where, text)
            if "Transform" not in proto:
                self.problem(where, "%s is placed but has no Transform" % a)
            if "Behavior" in group and "Behavior" not in proto:
                self.problem(where, "%s has no behaviour of its own, so the level's are ignored" % a)
            for j in range(m):
                try:
                    x, y = (v * UNIT for v in group["Positions"][j])
                    sx, sy = group["Scales"][j]
                    name = group["Names"][j]
                except (IndexError, KeyError, ValueError, TypeError):
                    continue
                if abs(x / GRID - round(x / GRID)) > 1e-6 or abs(y / GRID - round(y / GRID)) > 1e-6:
                    self.problem(where, "%s %r at (%g, %g) is off the %d-unit grid" % (a, name, x, y, GRID))
                b = group["Behavior"][j] if "Behavior" in group and j < len(group["Behavior"]) else None
                scale = proto.get("Transform", {}).get("scale", [0, 0])
                objects.append((a, name, x, y, abs(scale[0] * sx), abs(scale[1] * sy), b))
        level = {"names": {o[1] for o in objects if o[1]}}
        for a, name, x, y, w, h, b in objects:
            if b:
                self.check_behavior("%s: %s %r" % (where, a, name), b, level)
        required = SCREEN_NAMES.get(f)
        playable = f[:-len("Level.json")] in self.level_list
        if playable:
            required = LEVEL_NAMES
        for name in required or []:
            if name not in level["names"]:
                self.problem(where, "has no object named %r" % name)
        if playable:
            self.check_playable(where, data, names, objects)
        self.check_card_zones(where, objects)

    def check_playable(self, where, data, names, objects):
        if "WHITE_CUBE" in names and "CURSOR" in names and names.index("WHITE_CUBE") > names.index("CURSOR"):
            self.problem(where, "the clipboard must be listed before the cursor")
        death = [o for o in objects if o[1] == "Death"]
        if death and (death[0][6] or {}).get("type") != 13:
            self.problem(where, "\"Death\" has no lose-condition behaviour")
        if not any(o[0] == "Coin" for o in objects):
            self.problem(where, "has no coins")
        if not any(o[0] == "WinTrigger" for o in objects):
            self.problem(where, "has no goal")
        for key in ("Begin", "End"):
            t = data.get("Transition Data", {}).get(key, {})
            if t.get("Type", 0) == 0 or t.get("Duration", 0) <= 0:
                self.problem(where, "needs a %s transition" % key.lower())
        xs = [o[2] for o in objects if o[0] == "GROUND"]
        if xs and max(xs) - min(xs) > LONG_LEVEL and not any(o[0] == "CheckPoint" for o in objects):
            self.problem(where, "is long and has no checkpoint")

    def check_card_zones(self, where, objects):
        """A card zone that touches anything but the player removes the card on screen, so two
        such zones would take each other's cards away every frame."""
        colliders = [o for o in objects if "Collider" in self.archetypes.get(o[0], {})
                     and not any(s.get("fillType") == "Text" for s in self.archetypes[o[0]].get("Sprite", []))
                     and o[0] not in ("CURSOR", "PLAYER")]
        for zone in (o for o in colliders if o[0] == "CardZone"):
            for other in colliders:
                if other is zone:
                    continue
                if abs(zone[2] - other[2]) < (zone[4] + other[4]) / 2 - 1e-6 and \
                        abs(zone[3] - other[3]) < (zone[5] + other[5]) / 2 - 1e-6:
                    self.problem(where, "card zone at (%g, %g) overlaps %s %r at (%g, %g)"
                                 % (zone[2], zone[3], other[0], other[1], other[2], other[3]))

    def run(self):
        self.check_sounds()
        self.check_archetypes()
        self.check_levels()
        return self.problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    assets = argv[0] if argv else os.path.normpath(os.path.join(here, "..", "..", "Assets"))
    problems = Checker(assets).run()
    for p in problems:
        print(p)
    print("%d problems" % len(problems) if problems else "content is consistent")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
