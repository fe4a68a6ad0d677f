#!/usr/bin/env python3
"""Writes the gears puzzle's levels, easiest first, to assets/Data/Minigames/Gears/GearsLevels.json.

Each level is a tree of meshing gears grown from one start gear: the tree's leaves are goal
gears, the gears between are loose gears whose solution is a pin. Loose gears lie in a tray at
the bottom, shuffled, in one or two rows; later levels have more loose gears, decoy pins and a second goal.
The generator checks every level with the game's rules (mesh band, win test with the loose
gears on their pins) before it writes. --check fails when the file differs from what it writes.
"""
import json
import math
import random
import sys
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "assets/Data/Minigames/Gears/GearsLevels.json"

# Width of each gear type's picture at scale 1; the art is drawn to these.
GEAR_WIDTHS = [80, 110, 140, 180]
OVERLAP = 7  # teeth overlap of meshing neighbours: the middle of the 2..12 band
MESH_MIN, MESH_MAX = -12.0, -2.0
AREA_X, CHAIN_Y, TRAY_ROWS, TRAY_WIDTH = 360, (20, 240), (-245, -160), 760
PIN_REACH = 16

# (loose gears on the main chain, loose gears on a second branch (0: none), decoy pins)
LEVELS = [
    (1, 0, 0), (2, 0, 0), (2, 0, 1), (3, 0, 1), (3, 0, 2), (2, 1, 2),
    (4, 0, 2), (4, 0, 3), (3, 2, 2), (5, 0, 3), (4, 2, 3), (5, 2, 4),
]


def radius(t, scale=1.0):
    return scale * GEAR_WIDTHS[t] / 2


def meshes(a, b):
    d = math.dist(a["pos"], b["pos"]) - (radius(a["type"]) + radius(b["type"]))
    return MESH_MIN <= d <= MESH_MAX


def clear_of(g, gears, skip):
    for o in gears:
        if o is skip:
            continue
        if math.dist(g["pos"], o["pos"]) - radius(g["type"]) - radius(o["type"]) <= 4:
            return False
    return True


def grow(rng, gears, parent, count, goal):
    """Appends `count` loose gears and then a goal gear, each meshing the one before."""
    prev = parent
    for i in range(count + 1):
        for _ in range(400):
            t = rng.randrange(len(GEAR_WIDTHS))
            a = rng.uniform(-math.pi / 2, math.pi / 2) if rng.random() < 0.8 else rng.uniform(0, 2 * math.pi)
            d = radius(prev["type"]) + radius(t) - OVERLAP
            pos = (round(prev["pos"][0] + d * math.cos(a)), round(prev["pos"][1] + d * math.sin(a)))
            g = {"type": t, "pos": pos, "loose": i < count, "goal": i == count}
            if abs(pos[0]) > AREA_X or not CHAIN_Y[0] <= pos[1] <= CHAIN_Y[1]:
                continue
            if not meshes(prev, g) or not clear_of(g, gears, prev):
                continue
            gears.append(g)
            prev = g
            break
        else:
            return False
    return True


def win_test(gears):
    """The game's win test with every gear in place (all pinned)."""
    rot = [1 if g.get("start") else 0 for g in gears]
    turning = [i for i, g in enumerate(gears) if g.get("start")]
    idle = [i for i, g in enumerate(gears) if not g.get("start")]
    begin = 0
    while idle and begin < len(turning):
        end = len(turning)
        for k in range(len(idle) - 1, -1, -1):
            for d in range(end - 1, begin - 1, -1):
                if meshes(gears[turning[d]], gears[idle[k]]):
                    rot[idle[k]] = -rot[turning[d]]
                    turning.append(idle.pop(k))
                    break
        begin = end
    return all(rot[i] != 0 for i, g in enumerate(gears) if g.get("goal"))


def make_level(n, main, branch, decoys):
    rng = random.Random(1000 + n)
    for _ in range(2000):
        start = {"type": rng.randrange(len(GEAR_WIDTHS)), "pos": (-300, rng.randrange(20, 200)), "start": True}
        gears = [start]
        if not grow(rng, gears, start, main, True):
            continue
        if branch:
            chain = [g for g in gears if g.get("loose")]
            if not grow(rng, gears, rng.choice(chain), branch, True):
                continue
        pins = [g["pos"] for g in gears if g.get("loose")]
        extra = []
        for _ in range(decoys):
            for _ in range(400):
                p = (rng.randrange(-AREA_X, AREA_X), rng.randrange(*CHAIN_Y))
                if all(math.dist(p, q) > 60 for q in pins + extra) and all(
                        math.dist(p, g["pos"]) > radius(g["type"]) for g in gears if not g.get("loose")):
                    extra.append(p)
                    break
            else:
                break
        if len(extra) < decoys or not win_test(gears):
            continue
        return gears, pins + extra, rng
    raise SystemExit(f"level {n}: no layout found")


def level_json(n, main, branch, decoys):
    gears, pins, rng = make_level(n, main, branch, decoys)
    pins = sorted(pins)
    loose = [g for g in gears if g.get("loose")]
    tray = loose[:]
    rng.shuffle(tray)
    rows = [tray]
    if sum(2 * radius(g["type"]) + 10 for g in tray) > TRAY_WIDTH:
        half = (len(tray) + 1) // 2
        rows = [tray[:half], tray[half:]]
    placed = []
    for k, (row, y) in enumerate(zip(rows, TRAY_ROWS)):
        width = sum(2 * radius(g["type"]) + 10 for g in row)
        assert width <= TRAY_WIDTH, f"level {n}: the tray is too wide"
        if k == 0:
            x = -width / 2
            for g in row:
                g["startPos"] = (round(x + radius(g["type"])), y)
                x += 2 * radius(g["type"]) + 10
        else:
            # The upper row is nearer than a big gear's width: each of its gears takes the first
            # place from the left that clears every gear already in the tray, then the row is
            # centred where that keeps it clear.
            for g in row:
                r = radius(g["type"])
                x = -TRAY_WIDTH / 2 + r
                while any(math.dist((x, y), o["startPos"]) < r + radius(o["type"]) + 6 for o in placed):
                    x += 1
                assert x + r <= TRAY_WIDTH / 2, f"level {n}: the tray's upper row is too wide"
                g["startPos"] = (round(x), y)
                placed.append(g)
            for shift in range(int((TRAY_WIDTH / 2 - max(g["startPos"][0] + radius(g["type"]) for g in row)) / 2), 0, -1):
                moved = [(g["startPos"][0] + shift, y) for g in row]
                if all(math.dist(m, o["startPos"]) >= radius(g["type"]) + radius(o["type"]) + 6
                       for m, g in zip(moved, row) for o in placed if o not in row):
                    for m, g in zip(moved, row):
                        g["startPos"] = m
                    break
        placed.extend(g for g in row if g not in placed)
    out = []
    for g in gears:
        entry = {"FinalPos": list(g["pos"]), "GearType": g["type"]}
        if g.get("loose"):
            entry["StartPos"] = list(g["startPos"])
        if g.get("goal"):
            entry["IsGoal"] = True
        if g.get("start"):
            entry["IsStart"] = True
        out.append(entry)
    return {"Gears": out, "ExtraPins": [list(p) for p in pins]}


def render():
    levels = [level_json(n, *spec) for n, spec in enumerate(LEVELS)]
    doc = {"GearWidths": GEAR_WIDTHS, "Levels": levels}
    return json.dumps(doc, indent=1) + "\n"


def main():
    text = render()
    if "--check" in sys.argv:
        if not OUT.exists() or OUT.read_text() != text:
            print(f"{OUT} differs from what gears_levels.py writes; run it again", file=sys.stderr)
            return 1
        return 0
    OUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
