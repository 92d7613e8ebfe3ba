#!/usr/bin/python3
"""Builds every archetype file under Assets/Objects/ and every level file under Assets/Levels/.

    tools/levels/build_levels.py           write the files
    tools/levels/build_levels.py --check   only compare: exit 1 and list the files that differ

A .json file in those folders that no source makes (a level written by hand, say) is left as it
is and listed as "not made from sources"; a level list entry for such a level is kept, with its
par time, after the entry it followed before.

Sources: archetypes.py (the archetypes), screens.py (the screens), sources/*.txt (the campaign,
in the order of sources/LevelOrder.txt) and sources/rooms/*.txt (the showcase and the developer
room). The output is deterministic, so running it twice changes nothing.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import archetypes as A  # noqa: E402
import campaign  # noqa: E402
import screens  # noqa: E402
from content_json import dumps  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OBJECTS = os.path.join(ROOT, "Assets", "Objects")
LEVELS = os.path.join(ROOT, "Assets", "Levels")
SOURCES = os.path.join(HERE, "sources")


def campaign_order():
    """[(level name, par time in seconds)] in the order of LevelOrder.txt."""
    order = []
    with open(os.path.join(SOURCES, "LevelOrder.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            if len(fields) != 2 or not fields[1].isdigit() or int(fields[1]) <= 0:
                raise SystemExit("LevelOrder.txt: %r should be a level name and its par time in whole seconds"
                                 % line.strip())
            order.append((fields[0], int(fields[1])))
    return order


def generate():
    """Path -> file text of everything this tool owns."""
    archetypes = A.build()
    out = {}
    order_pars = campaign_order()
    order = [name for name, _ in order_pars]
    sources = [os.path.join(SOURCES, name + ".txt") for name in order]
    rooms = sorted(os.path.join(SOURCES, "rooms", f) for f in os.listdir(os.path.join(SOURCES, "rooms"))
                   if f.endswith(".txt"))
    levels, cards = campaign.build_all(sources + rooms, archetypes)
    for name in order:
        if name + "Level.json" not in levels:
            raise SystemExit("LevelOrder.txt names %s, but no source has that name" % name)
    archetypes.update(cards)
    for name, data in archetypes.items():
        out[os.path.join(OBJECTS, name + "Object.json")] = dumps(data)
    levels.update(screens.build(archetypes))
    for name, data in levels.items():
        out[os.path.join(LEVELS, name)] = dumps(data)
    out[LEVEL_LIST] = order_pars
    return out


LEVEL_LIST = os.path.join(LEVELS, "LevelList.json")


def not_made(files):
    """The .json files in the tool's folders that no source makes, sorted."""
    found = []
    for folder in (OBJECTS, LEVELS):
        if os.path.isdir(folder):
            for f in sorted(os.listdir(folder)):
                path = os.path.join(folder, f)
                if f.endswith(".json") and path not in files:
                    found.append(path)
    return found


def level_list(order_pars, kept):
    """The level list text: the campaign's levels, and the entries of the present list whose level
    files are kept (not made from sources), each after the entry it followed there."""
    entries = list(order_pars)
    try:
        with open(LEVEL_LIST, encoding="utf-8") as f:
            old = json.load(f)
        names = old.get("names", [])
        pars = old.get("pars", [])
        size = old.get("size", len(names))
        if not isinstance(pars, list):
            pars = []
        old_entries = [(names[i], pars[i] if i < len(pars) else 0) for i in range(min(size, len(names)))]
    except (OSError, ValueError, TypeError, AttributeError, KeyError):
        old_entries = []  # no list yet, or one the game could not read either: nothing to keep
    made = {name for name, _ in order_pars}
    after = None  # the entry the next kept one follows
    for name, par in old_entries:
        if not isinstance(name, str):
            continue
        if name not in made and os.path.join(LEVELS, name + "Level.json") in kept:
            at = next((i + 1 for i, (n, _) in enumerate(entries) if n == after), 0)
            entries.insert(at, (name, par))
            made.add(name)
        if name in made:
            after = name
    return dumps({"names": [n for n, _ in entries], "pars": [p for _, p in entries], "size": len(entries)})


def main(argv):
    check = "--check" in argv
    files = generate()
    kept = not_made(files)
    files[LEVEL_LIST] = level_list(files[LEVEL_LIST], set(kept))
    stale = []
    for path, text in sorted(files.items()):
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            stale.append(("differs" if old is not None else "missing", path))
            if not check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8", newline="\n") as f:
                    f.write(text)
    for path in kept:
        print("not made from sources, kept: %s" % os.path.relpath(path, ROOT))
    if check:
        for why, path in stale:
            print("%s: %s" % (why, os.path.relpath(path, ROOT)))
        return 1 if stale else 0
    print("%d files, %d written" % (len(files), len(stale)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
