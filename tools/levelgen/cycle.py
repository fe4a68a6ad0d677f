#!/usr/bin/env python3
"""Writes the levels that follow the tutorial ones (16 to 275, the cycle the game repeats).

    cycle.py                    write levels/level_016.txt .. level_275.txt, their maps and
                                rows 16-275 of assets/Data/Match3Balance.json
    cycle.py --check            write nothing; fail when a description or a row differs
    cycle.py --sample LEVELTOOL [--levels A-B] [--runs K]
                                play the levels with the level tool, keep what the runs did
                                in tuning.json, then write as above
    cycle.py --print N          show level N's description
    cycle.py --board-features LEVELTOOL
                                turn the board features on (tuning.json), take the tutorial
                                descriptions in levels/pending, redraw and retune (docs/levels.md)
    cycle.py --battles LEVELTOOL
                                the same for the battles and tutorial level 13

Everything is drawn from a seeded generator of its own, so a run gives the same files on any
machine and any Python 3. The moves and target scores come from tuning.json, the level tool's
runs of each level; a level without samples gets a first guess. See docs/levels.md.
"""

import argparse
import concurrent.futures
import contextlib
import copy
import io
import json
import math
import pathlib
import queue
import subprocess
import sys
import threading

import levelgen

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent.parent
BALANCE = REPO / "assets" / "Data" / "Match3Balance.json"
TUNING = HERE / "tuning.json"

FIRST_LEVEL = 16  # after the 15 tutorial levels
LEVEL_COUNT = 260  # one cycle of the balance table
LAST_LEVEL = FIRST_LEVEL + LEVEL_COUNT - 1
SEED = 0x52756E65  # changing it redraws every level of the cycle

# The largest board that stays whole on screen next to the HUD: the tutorial boards go up to
# 10 x 9 and the camera frames an area of 15 x 12 cells.
MAX_WIDTH, MAX_HEIGHT = 10, 9


class Rng:
    """splitmix64: small, fast and the same everywhere (the standard module's draws may change
    between Python versions)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def between(self, lo, hi):
        return lo + self.below(hi - lo + 1)

    def chance(self, percent):
        return self.below(100) < percent

    def pick(self, items):
        return items[self.below(len(items))]

    def shuffle(self, items):
        items = list(items)
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]
        return items


# ---------------------------------------------------------------------------- difficulty

def tier(level):
    """'hard' every fifth level, 'easy' right after it, else 'normal'."""
    k = level - FIRST_LEVEL + 1
    if k % 5 == 0:
        return "hard"
    if k % 5 == 1 and k > 1:
        return "easy"
    return "normal"


def progress(level):
    """0 at the first level of the cycle, 1 at the last."""
    return (level - FIRST_LEVEL) / (LAST_LEVEL - FIRST_LEVEL)


def target_win_rate(level):
    """The share of the level tool's standard runs a level is tuned to be won in."""
    base = 0.85 - 0.15 * progress(level)
    return {"hard": base - 0.15, "easy": min(0.95, base + 0.08), "normal": base}[tier(level)]


# ---------------------------------------------------------------------------- board shapes
#
# Pieces drop in only from the edge above a column's top cell, and only where no playing cell
# is beside that spot, so every board keeps a flat top: a shape is the length of each column,
# counted down from the top row (0 for no column). A column may not be shorter than both its
# neighbours (no edge piece fits between cells on both sides), and two boards side by side
# keep two empty columns between them.

def shape_rect(rng, w, h):
    return [h] * w, "rectangle"


def shape_notch(rng, w, h):
    lengths = [h] * w
    width = rng.between(2, 3 if w >= 9 else 2)
    depth = rng.between(2, 3)
    start = (w - width) // 2
    for x in range(start, start + width):
        lengths[x] = h - depth
    return lengths, "notch in the bottom edge"


def shape_side_notch(rng, w, h):
    lengths = [h] * w
    width = rng.between(2, 3)
    depth = rng.between(2, 4)
    start = rng.between(1, 2)
    for x in range(start, start + width):
        lengths[x] = h - depth
    return lengths, "notch off to one side"


def shape_arch(rng, w, h):
    lengths = [h] * w
    width = 2 if w % 2 == 0 else 3
    depth = h // 2 + rng.between(0, 1)
    start = (w - width) // 2
    for x in range(start, start + width):
        lengths[x] = h - depth
    return lengths, "arch with a deep opening below"


def shape_shield(rng, w, h):
    steps = min(rng.between(2, 4), w // 2 - 1)
    lengths = [h - max(0, steps - min(x, w - 1 - x)) for x in range(w)]
    return lengths, "shield narrowing to the bottom"


def shape_wedge(rng, w, h):
    """Tapers on one side only: a lopsided shield."""
    steps = rng.between(3, 4)
    lengths = [h - max(0, steps - (w - 1 - x)) for x in range(w)]
    return lengths, "one side stepping in"


def shape_stairs(rng, w, h):
    run = 2
    low = max(4, h - (w + 1) // run)
    lengths = [min(h, low + x // run) for x in range(w)]
    return lengths, "stairs down to one side"


def shape_valley(rng, w, h):
    """Longer at the sides than in the middle: the bottom dips like a valley."""
    # Shallow enough that the lowest part stays at least two columns wide.
    depth = min(3, (w - 1) // 2 - 1)
    lengths = [h - min(depth, x, w - 1 - x) for x in range(w)]
    return lengths, "bottom edge dips in the middle"


def shape_teeth(rng, w, h):
    depth = rng.between(1, 2)
    lengths = [h if (x // 2) % 2 == 0 else h - depth for x in range(w)]
    if lengths[-1] != h and lengths[-2] == h:  # a lone short column at the end
        lengths[-1] = h
    return lengths, "toothed bottom edge"


def shape_tee(rng, w, h):
    stem = 4 if w % 2 == 0 else 3
    arm = rng.between(3, 4)
    start = (w - stem) // 2
    lengths = [h if start <= x < start + stem else arm for x in range(w)]
    return lengths, "T-shaped board"


def shape_twin(rng, w, h):
    """Two boards side by side with an empty gap, so nothing matches across the middle."""
    side = (w - 2) // 2
    lengths = [h] * side + [0, 0] + [h] * (w - 2 - side)
    if rng.chance(50):
        drop = rng.between(1, 2)
        lengths = [length - drop if x >= side + 2 else length for x, length in enumerate(lengths)]
    return lengths, "two boards with a gap between them"


SHAPES = {
    "rect": (shape_rect, (7, 10), (7, 9)),
    "notch": (shape_notch, (8, 10), (8, 9)),
    "side_notch": (shape_side_notch, (8, 10), (8, 9)),
    "arch": (shape_arch, (8, 10), (8, 9)),
    "shield": (shape_shield, (8, 10), (8, 9)),
    "wedge": (shape_wedge, (8, 10), (8, 9)),
    "stairs": (shape_stairs, (8, 10), (8, 9)),
    "valley": (shape_valley, (8, 10), (8, 9)),
    "teeth": (shape_teeth, (8, 10), (7, 9)),
    "tee": (shape_tee, (9, 10), (8, 9)),
    "twin": (shape_twin, (10, 10), (7, 9)),
}
LOPSIDED = {"side_notch", "wedge", "stairs"}


def board_cells(lengths):
    return {(x, y) for x, length in enumerate(lengths) for y in range(length)}


# ---------------------------------------------------------------------------- gold patterns
#
# Each returns the gold cells (a subset of the board) and a few words for the row's comment.
# `amount` runs from 0 (a light pattern) to 1 (a heavy one).

def _inner(cells):
    """Cells whose eight neighbours all lie on the board."""
    return {(x, y) for x, y in cells
            if all((x + dx, y + dy) in cells for dx in (-1, 0, 1) for dy in (-1, 0, 1))}


def _ring(cells):
    inner = _inner(cells)
    return {(x, y) for x, y in inner
            if any((x + dx, y + dy) not in inner for dx in (-1, 0, 1) for dy in (-1, 0, 1))}


def _bounds(cells):
    xs = [x for x, _ in cells]
    ys = [y for _, y in cells]
    return min(xs), min(ys), max(xs), max(ys)


def gold_rows(rng, cells, amount):
    x0, y0, x1, y1 = _bounds(cells)
    count = 1 + round(amount * 1.5)
    candidates = list(range(y0 + 1, y1))
    rows = sorted(rng.shuffle(candidates)[:count])
    inset = rng.between(0, 1)
    gold = {(x, y) for x, y in cells if y in rows and x0 + inset <= x <= x1 - inset}
    return gold, "gold rows" if count > 1 else "a gold row"


def gold_columns(rng, cells, amount):
    x0, y0, x1, y1 = _bounds(cells)
    count = 1 + round(amount * 2)
    columns = sorted(rng.shuffle(range(x0 + 1, x1))[:count])
    gold = {(x, y) for x, y in cells if x in columns and y >= y0 + 1}
    return gold, "gold columns"


def gold_frame(rng, cells, amount):
    gold = _ring(cells)
    if amount > 0.6:
        gold |= _ring(_inner(_inner(cells)))
        return gold, "two gold frames"
    return gold, "a frame of gold"


def gold_cross(rng, cells, amount):
    x0, y0, x1, y1 = _bounds(cells)
    cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
    thick = 1 if amount < 0.7 else 2
    gold = {(x, y) for x, y in cells
            if (cx <= x < cx + thick or cy <= y < cy + thick)
            and x0 < x < x1 and y0 < y < y1}
    return gold, "a gold cross"


def gold_diagonals(rng, cells, amount):
    x0, y0, x1, y1 = _bounds(cells)
    size = min(x1 - x0, y1 - y0)
    gold = set()
    for i in range(1, size):
        gold.add((x0 + i, y0 + i))
        gold.add((x1 - i, y0 + i))
        if amount > 0.6:
            gold.add((x0 + i + 1, y0 + i))
            gold.add((x1 - i - 1, y0 + i))
    return gold & cells, "a gold X"


def gold_diamond(rng, cells, amount):
    x0, y0, x1, y1 = _bounds(cells)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2 - 0.5
    radius = 2.5 + amount * 1.5
    gold = {(x, y) for x, y in cells
            if abs(abs(x - cx) + abs(y - cy) - radius) <= 0.75}
    return gold, "a gold diamond"


def gold_scattered(rng, cells, amount):
    count = 6 + round(amount * 10)
    spots = rng.shuffle(sorted(cells))
    return set(spots[:count]), "scattered gold"


def gold_corners(rng, cells, amount):
    x0, y0, x1, y1 = _bounds(cells)
    size = 2 if amount < 0.6 else 3
    gold = set()
    for x, y in cells:
        left = x - x0 < size + 1 and x > x0
        right = x1 - x < size + 1 and x < x1
        top = y - y0 < size + 1 and y > y0
        column_bottom = max(cy for cx, cy in cells if cx == x)
        bottom = column_bottom - y < size + 1 and y < column_bottom
        if (left or right) and (top or bottom):
            gold.add((x, y))
    return gold, "gold in the corners"


def gold_bottom(rng, cells, amount):
    depth = 1 if amount < 0.5 else 2
    gold = set()
    for x, y in cells:
        column_bottom = max(cy for cx, cy in cells if cx == x)
        if column_bottom - depth < y <= column_bottom:
            gold.add((x, y))
    return gold, "gold along the bottom edge"


def gold_checker(rng, cells, amount):
    x0, y0, x1, y1 = _bounds(cells)
    margin = 2 if amount < 0.5 else 1
    gold = {(x, y) for x, y in cells if (x + y) % 2 == 0
            and x0 + margin <= x <= x1 - margin and y0 + margin <= y <= y1 - margin}
    return gold, "a gold checkerboard"


def gold_block(rng, cells, amount):
    """A solid block of gold to one side: lopsided."""
    x0, y0, x1, y1 = _bounds(cells)
    width = 3 + round(amount)
    left = rng.chance(50)
    gold = {(x, y) for x, y in cells
            if (x0 < x <= x0 + width if left else x1 - width <= x < x1) and y0 < y < y1}
    return gold, "a block of gold on one side"


def gold_far_tile(rng, cells, amount):
    """A few rows of gold and one tile in the farthest corner, where few matches reach."""
    gold, _ = gold_rows(rng, cells, amount * 0.5)
    deepest = max(y for _, y in cells)
    corner = sorted((x, y) for x, y in cells if y == deepest)
    gold.add(corner[0] if rng.chance(50) else corner[-1])
    return gold, "gold rows and one far corner tile"


def gold_stripes(rng, cells, amount):
    step = 3 if amount < 0.6 else 2
    phase = rng.below(step)
    x0, y0, x1, y1 = _bounds(cells)
    gold = {(x, y) for x, y in cells if (x + y + phase) % step == 0 and y > y0
            and x0 < x < x1}
    return gold, "diagonal gold stripes"


PATTERNS = {
    "rows": gold_rows,
    "columns": gold_columns,
    "frame": gold_frame,
    "cross": gold_cross,
    "diagonals": gold_diagonals,
    "diamond": gold_diamond,
    "scattered": gold_scattered,
    "corners": gold_corners,
    "bottom": gold_bottom,
    "checker": gold_checker,
    "block": gold_block,
    "far_tile": gold_far_tile,
    "stripes": gold_stripes,
}


# ---------------------------------------------------------------------------- one level

def design(level, gold_change=0, clear_pockets=False, drop=(), plain=False, no_rune=False):
    """The level's board, gold, pieces and words; a pure function of the level number and of
    the gold tiles the tuning adds (more than 0) or takes away (less than 0), or takes out of
    pockets (clear_pockets)."""
    rng = Rng(SEED * 1000003 + level)
    shape_key, pattern_key = design_keys(level)
    make, (wmin, wmax), (hmin, hmax) = SHAPES[shape_key]
    t = tier(level)
    grow = progress(level)
    # Boards grow with the cycle; hard levels take the bigger end, easy ones the smaller.
    bias = {"hard": 1, "easy": -1, "normal": 0}[t]
    w = min(wmax, max(wmin, wmin + round(grow * (wmax - wmin)) + bias + rng.between(-1, 1)))
    h = min(hmax, max(hmin, hmin + round(grow * (hmax - hmin)) + bias + rng.between(-1, 0)))
    lengths, shape_words = make(rng, w, h)
    cells = board_cells(lengths)
    amount = min(1.0, max(0.0, 0.1 + 0.5 * grow + 0.25 * bias + (rng.below(21) - 10) / 100))
    gold, gold_words = PATTERNS[pattern_key](rng, cells, amount)
    gold &= cells
    if len(gold) < 4:  # a pattern that found little room on this shape: add some gold
        gold |= set(rng.shuffle(sorted(cells - gold))[:6])
    gold = change_gold(Rng(SEED + 7919 * level), cells, gold, gold_change)
    if clear_pockets:
        gold = {c for c in gold if not in_pocket(cells, c)} or gold
    gold = (gold - {tuple(c) for c in drop}) or gold  # tiles the tuning took away by hand
    pieces = {}
    piece_words = ""
    # Some levels start with special pieces waiting: more often on the hard ones.
    if level > FIRST_LEVEL and rng.chance(30 if t == "hard" else 15):
        kinds = rng.pick(["A", "B", "AB", "AA", "BB", "AAB"])
        spots = [c for c in sorted(cells) if c[1] >= 2]
        for kind, spot in zip(kinds, rng.shuffle(spots)):
            pieces[spot] = kind
        names = {"A": "amphora", "B": "bomb"}
        counts = {k: kinds.count(k) for k in "AB" if k in kinds}
        piece_words = " and ".join(
            f"{n} {names[k]}{'s' if n > 1 else ''}" if n > 1 else f"an {names[k]}" if k == "A"
            else f"a {names[k]}" for k, n in counts.items())
    flipped = shape_key in LOPSIDED and rng.chance(50) or rng.chance(8)
    words = f"{shape_words}, {gold_words}"
    if piece_words:
        words += f", {piece_words} placed"
    # The tuning may take the features away from a level that plays far too hard with them.
    extra = (features(level, lengths, cells, gold, pieces, no_rune) if not plain else
             {"area": None, "blockers": {}, "runes": set(), "items": [], "words": []})
    if extra["area"]:
        flipped = False  # the second board always lies to the right of the first
        bridge = extra["area"]["bridge"]
        if bridge < len(lengths):  # a full-width board gave its last column to the bridge
            lengths = lengths[:bridge] + [3]
            cells = board_cells(lengths)
            gold = {c for c in gold if c[0] != bridge}
            for spot in [c for c in pieces if c[0] == bridge]:
                del pieces[spot]
    more = None
    if BOARD_FEATURES["on"] and not plain:
        trial = copy.deepcopy(extra)
        more = board_features(level, lengths, cells, gold, pieces, trial)
        if more:
            trial_design = {"level": level, "lengths": more["lengths"], "cells": more["cells"],
                            "gold": gold - more["covered"], "pieces": pieces, "words": words,
                            "more": more, **{k: v for k, v in trial.items() if k != "words"}}
            try:  # a feature the map's rules refuse is left out, never shipped broken
                levelgen.render(levelgen.parse_text(description(trial_design), "trial"))
                extra.update(trial)
            except levelgen.LevelError:
                more = None
    if more:
        lengths, cells = more["lengths"], more["cells"]
        gold = gold - more["covered"]
        extra["words"] += more["words"]
        if more["cave"] or more["portal"]:
            flipped = False  # the entrance or the second board lies to the right of the board
    for feature_words in extra.pop("words"):
        words += f", {feature_words}"
    if t != "normal":
        words += f" ({t})"
    return {"level": level, "shape": shape_key, "pattern": pattern_key, "lengths": lengths,
            "cells": cells, "gold": gold, "pieces": pieces, "flipped": flipped,
            "tier": t, "words": words, "more": more, **extra}


# ---------------------------------------------------------------------------- features
#
# Drawn from a random stream of their own, so a level without them keeps the board, gold and
# pieces it had before they came in. Blockers and rune rocks sit at the bottom of a column:
# a cell that holds no piece stops the pieces above it, and below a column's last cell there
# is nothing to refill.

OBSTACLE_FROM = 22  # the first level that may open a second board
OBSTACLE_SHARE = 30
OBSTACLES = [  # obstacle type, the item that opens it, the item's and the obstacle's words
    ("pulldowngate", "OB_cogs", "cogs", "gate"), ("rockfall", "OB_pickaxe", "pickaxe", "rockfall"),
    ("magicmirror", "OB_magicwand", "magic wand", "magic mirror"),
    ("holewithwater", "OB_pipewrench", "pipe wrench", "water pit"),
    ("painbrush", "OB_paintbrush", "paintbrush", "blank canvas"),
]
BLOCKERS_FROM = 18
BLOCKERS_SHARE = 30
RUNE_FROM = 20
RUNE_SHARE = 25
COLLECTIBLES = ["gold_nugget", "diamond", "silver_ore", "rune_dust", "mystic_crystal",
                "obsidian_shard", "arcane_cinders"]
AREA_WIDTHS = (5, 7)  # the second board's columns
AREA_HALF_WIDTH = 7.5  # half the columns of a board area's play rectangle


def area_reach(bridge, area_width):
    """The first description column inside the second board's play rectangle: the board
    visits the columns strictly inside its area's middle column +- 7.5, its middle being
    halfway (truncated) between the area's first and last map columns."""
    first = bridge + 2  # map column of the area's bridge cell (origin 1: description + 1)
    last = bridge + 2 + area_width
    middle = int((last - first) * 0.5 + first)
    return int(middle - AREA_HALF_WIDTH) + 1 - 1  # back to description columns


AREA_PATTERNS = ["rows", "scattered", "cross", "diamond", "corners", "checker", "columns"]

# Battles: the second board behind a gate is a battle board (the player and the computer
# opponent take turns on it), drawn on a share of the levels from BATTLE_FROM on and always on
# BATTLE_LEVELS, and only while tuning.json's "battles" is on. Its board holds no gold: a won
# battle closes its board and the level goes on in the first one, so gold left there could never
# be cleared. The choice comes from a stream of its own; the level's other draws stay as they were
# unless the battle gives it a second board it did not have.
BATTLES = {"on": False}
BATTLE_FROM, BATTLE_SHARE = 18, 15
BATTLE_LEVELS = (18, 21, 25, 30)
BATTLE_SIZE = (7, 7)  # columns and rows: room for both sides' matches of four and five
BATTLE_OBSTACLE = OBSTACLES[0]  # a gate


def wants_battle(level):
    if not BATTLES["on"] or level < BATTLE_FROM:
        return False
    return level in BATTLE_LEVELS or Rng(SEED * 13 + 15485863 * level).chance(BATTLE_SHARE)


def walled_in(cells, cell):
    """A cell at the foot of a column one cell wide: no piece cell beside it, nor beside the
    cell above it, so only a match down that column (left to the luck of the falling pieces)
    clears a blocker on it. A level with one is won mostly by luck; a battle level cannot be
    drawn plain to mend that without losing its battle, so its blockers keep off such cells."""
    x, y = cell
    return not any((x + dx, y + dy) in cells for dx in (-1, 1) for dy in (0, -1))


def open_blockers(cells, spots):
    """The spots in order, leaving out each one that a blocker would wall in, or that would wall
    in one taken before it (a blocker's cell holds no piece: it walls in its neighbour as the
    board's edge does). `cells` are the board's piece cells."""
    chosen = []
    for spot in spots:
        rest = cells - set(chosen) - {spot}
        if walled_in(rest, spot) or any(walled_in(rest, c) for c in chosen):
            continue
        chosen.append(spot)
    return chosen


def features(level, lengths, cells, gold, pieces, no_rune=False):
    """A second board behind an obstacle, crates and fog, a rune rock and items to find."""
    rng = Rng(SEED * 7 + 104729 * level)
    t = tier(level)
    out = {"area": None, "blockers": {}, "runes": set(), "items": [], "words": []}
    width, height = len(lengths), max(lengths)
    bottoms = {x: length - 1 for x, length in enumerate(lengths) if length}
    taken = set()  # cells a feature holds
    if level >= RUNE_FROM and rng.chance(RUNE_SHARE + (10 if t == "hard" else 0)):
        # The rock's 3 x 3 block lies on the board, away from the gold (its floor replaces it).
        spots = [(x, y) for x, y in bottoms.items() if 0 < x < width - 1 and y >= 3 and
                 all((x + dx, y + dy) in cells for dx in (-1, 0, 1) for dy in (-1, 0)) and
                 not any((x + dx, y + dy) in gold for dx in (-1, 0, 1) for dy in (-1, 0, 1))]
        if spots and no_rune:
            rng.pick(sorted(spots))  # the tuning took the rock away: the draws stay the same
        elif spots:
            centre = rng.pick(sorted(spots))
            out["runes"].add(centre)
            taken |= {(centre[0] + dx, centre[1] + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
            pieces.pop(centre, None)
            out["words"].append("a rune rock")
    # The bridge under the obstacle joins the first board's top three rows to the second's. It
    # widens a narrow board by one column; a board already as wide as the camera takes gives up
    # its last column to it instead (cut to the three cells under the obstacle), which only
    # works when no rune rock reaches that column and the column before it is long enough.
    widen = width < MAX_WIDTH
    fits = (lengths[-1] >= 3 if widen else
            len(lengths) > 1 and lengths[-2] >= 3 and not any(x == width - 1 for x, _ in taken))
    obstacle = level >= OBSTACLE_FROM and rng.chance(OBSTACLE_SHARE) and fits
    battle = wants_battle(level) and fits
    obstacle = obstacle or battle
    bridge = width if widen else width - 1  # the first board's column under the obstacle
    if obstacle and not widen:
        bottoms.pop(width - 1, None)  # its cells lie under the obstacle's body
    # Once the second board is open its play rectangle (15 x 12 cells round its middle) takes
    # in the first board's columns nearest to it; a crate or fog of the first board in there
    # keeps the second board from ever counting as cleared. They stay left of that rectangle,
    # reckoned for the narrowest second board.
    reach = area_reach(bridge, AREA_WIDTHS[0]) if obstacle else None
    if obstacle or level >= BLOCKERS_FROM and rng.chance(BLOCKERS_SHARE):
        kind = rng.pick(["C", "f", "Cf"])
        spots = [(x, y) for x, y in sorted(bottoms.items())
                 if (x, y) not in gold and (x, y) not in taken and (x, y) not in pieces and
                 (reach is None or x < reach)]
        count = min(len(spots), 2 + round(3 * progress(level)) + rng.below(2))
        picked = rng.shuffle(spots)
        if battle:  # the bridge's column holds no piece until the gate opens
            picked = open_blockers({c for c in cells - taken if c[0] != bridge}, picked)
        for i, spot in enumerate(picked[:count]):
            out["blockers"][spot] = kind[i % len(kind)]
        if out["blockers"]:
            taken |= set(out["blockers"])
            names = {"C": "crates", "f": "fog", "Cf": "crates and fog"}
            out["words"].append(f"{names[kind]} along the bottom")
    # The board places a named item on the cell it names, whatever the cell is, as long as its
    # layer still has a candidate for an item left at that item's turn (a ground-type cell, a
    # fog cell or a crate; each item placed takes its 3 x 3 block off the candidates). Here the
    # candidates are the crates and fog, and an item must lie where play uncovers it: in a crate,
    # in the fog or under a gold tile. levelgen.py refuses a map that breaks either rule.
    hiding = sorted(out["blockers"])
    key = None
    if obstacle and hiding:
        places = hiding + sorted(c for c in gold if c[0] != bridge)
        key = rng.pick(places)
        kind, item, item_words, kind_words = OBSTACLES[rng.below(len(OBSTACLES))]
        aw = rng.between(*AREA_WIDTHS)
        ah = rng.between(6, 7)
        if battle:
            kind, item, item_words, kind_words = BATTLE_OBSTACLE
            aw, ah = BATTLE_SIZE
        left = bridge + 2  # the bridge takes column `bridge` (first board) and bridge + 1
        area_cells = {(left + x, y) for x in range(aw) for y in range(ah)}
        pattern = AREA_PATTERNS[rng.below(len(AREA_PATTERNS))]
        # A lighter board than the first: the level's moves cover both.
        amount = 0.1 + 0.25 * progress(level)
        area_gold, area_words = PATTERNS[pattern](rng, area_cells, amount)
        area_gold &= area_cells
        if len(area_gold) < 3:
            area_gold |= set(rng.shuffle(sorted(area_cells - area_gold))[:4])
        area_gold = set(sorted(area_gold, key=lambda c: (c[1], c[0]))[:4 + round(4 * progress(level))])
        if battle:
            area_gold = set()
        out["area"] = {"kind": kind, "left": left, "bridge": bridge, "cells": area_cells,
                       "gold": area_gold, "battle": battle}
        out["items"].append((key, item))
        hidden = {"C": "in a crate", "f": "in the fog"}.get(out["blockers"].get(key), "under the gold")
        if battle:
            out["words"].append(f"a {kind_words} opens a battle board of {aw} x {ah}, "
                                f"its {item_words} {hidden}")
        else:
            out["words"].append(f"a {kind_words} opens a second board of {aw} x {ah} ({area_words}), "
                                f"its {item_words} {hidden}")
    # The key's 3 x 3 block leaves the candidates: the collectible needs a crate or fog cell
    # outside it still, and is then kept out of it as well.
    # The map lists the two by name, so either may be placed first: each must leave the other
    # a candidate.
    def apart(a, b):
        return max(abs(a[0] - b[0]), abs(a[1] - b[1])) >= 2

    free = [c for c in hiding if not key or
            apart(c, key) and any(apart(other, c) for other in hiding)]
    if free:
        item = rng.pick(COLLECTIBLES)
        out["items"].append((rng.pick(free), item))
        name = item.replace("_", " ")
        out["words"].append(f"{'an' if name[0] in 'aeiou' else 'a'} {name} to find")
    return out


# ---------------------------------------------------------------------------- board features
#
# Gem blockers with their keys, resource veins, treasure chests with their keys, secret caves
# and portals, drawn from a stream of their own again (a level without them keeps everything it had
# before), and only while tuning.json's "board_features" is on: the shipped set is drawn
# without them until the board plays them (`--board-features` turns them on and redraws).
# Shares are the chance a level from its first level on gets the feature, where it fits.

BOARD_FEATURES = {"on": False}
GEMS_FROM, GEMS_SHARE = 24, 20
VEIN_FROM, VEIN_SHARE = 26, 50
CHEST_FROM, CHEST_SHARE = 28, 50
CAVE_FROM, CAVE_SHARE = 35, 35
PORTAL_FROM, PORTAL_SHARE = 30, 30
PORTAL_GAP = 3  # empty columns between the first board and the one its portal leads to
BLOCK_SLACK = 2  # rows a vein or chest may cut off the longer of its columns
GEM_SHAPES = [("triangle", "b", "blue"), ("diamond", "o", "orange"), ("circle", "r", "red"),
              ("oval", "g", "green")]
CAVE_WIDTH, CAVE_ROWS, CAVE_OPEN_ROWS = 7, 9, 3  # open rows on top, dirt below them
CAVE_GAP = 6  # rows between the board's bottom and the cave's top: out of the board's view
CAVE_AREA = 1
CAVE_ENTRY_LAYER = 20  # an index no area has (the entrance's cells take it as theirs)


def _flat_runs(lengths, width, least, slack=0):
    """Starting columns of `width` neighbouring columns at least `least` long whose lengths
    differ by `slack` or less (the longer ones are cut to the shortest)."""
    return [x for x in range(len(lengths) - width + 1)
            if min(lengths[x:x + width]) >= least and
            max(lengths[x:x + width]) - min(lengths[x:x + width]) <= slack]


def board_features(level, lengths, cells, gold, pieces, extra):
    """The level's gem blockers, vein, chest and cave, or None. Each takes cells at the bottom
    of its columns (nothing below it could refill) and keeps off the other features."""
    rng = Rng(SEED * 11 + 7727 * level)
    t = tier(level)
    lengths, cells = list(lengths), set(cells)  # a vein or chest may cut columns short
    out = {"gem_blockers": {}, "gem_keys": [], "vein": None, "chest": None, "chest_key": None,
           "cave": None, "portal": None, "covered": set(), "words": [], "lengths": lengths,
           "cells": cells}
    taken = set(extra["blockers"]) | set(extra["runes"]) | {
        (r[0] + dx, r[1] + dy) for r in extra["runes"] for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    taken |= {c for c, _ in extra["items"] if c}
    area = extra["area"]
    reach = area_reach(area["bridge"], AREA_WIDTHS[0]) if area else None
    bottoms = {x: length - 1 for x, length in enumerate(lengths) if length}
    if area:
        bottoms.pop(area["bridge"], None)

    def block_cells(x0, width, rows):
        # The block at the bottom of the shortest of its columns, and the cells below it in
        # the longer ones, which the board loses.
        bottom = min(lengths[x0:x0 + width])
        block = {(x0 + i, bottom - 1 - j) for i in range(width) for j in range(rows)}
        cut = {(x, y) for x in range(x0, x0 + width) for y in range(bottom, lengths[x])}
        return block, cut, bottom

    def block_free(x0, width, rows):
        # Crates and fog on the bottom cells of its columns move up onto the cells above the
        # block, the new bottom of their columns (with the items hidden in them); anything else
        # is in the way.
        block, cut, bottom = block_cells(x0, width, rows)
        movable = {c for c in extra["blockers"] if x0 <= c[0] < x0 + width and c[1] == lengths[c[0]] - 1}
        if ((block | cut) & taken) - movable or (block | cut) & set(pieces) or \
                (reach is not None and x0 + width > reach):
            return None
        if any((c[0], bottom - rows - 1) in pieces or (c[0], bottom - rows - 1) in taken for c in movable):
            return None
        return block | cut

    def take_block(x0, width, rows):
        nonlocal taken
        block, cut, bottom = block_cells(x0, width, rows)
        for c in sorted(c for c in extra["blockers"] if c in block | cut):
            up = (c[0], bottom - rows - 1)
            extra["blockers"][up] = extra["blockers"].pop(c)
            extra["items"][:] = [(up if i == c else i, item) for i, item in extra["items"]]
            out["covered"].add(up)  # no gold under a crate or fog
        for x in range(x0, x0 + width):
            lengths[x] = bottom
        cells.difference_update(cut)
        taken = (taken - block - cut) | {c for c in extra["blockers"]} | block
        out["covered"] |= block | cut
        return bottom

    # A portal pair: one at the bottom of three columns of the first board, opened by the gems
    # scattered among its pieces, leading to a board of its own to the right, where its partner
    # stands. That board's play rectangle (15 columns round its middle) must not reach the
    # first board's crates and fog, which it would count as its own. A level with portals has
    # none of the other features.
    if level >= PORTAL_FROM and not area and len(lengths) <= MAX_WIDTH - 2 and rng.chance(PORTAL_SHARE):
        aw, ah = rng.between(*AREA_WIDTHS), rng.between(6, 7)
        left = len(lengths) + PORTAL_GAP
        middle = int((aw - 1) * 0.5 + left + 1)  # map columns: the description's + 1
        reach = int(middle - AREA_HALF_WIDTH) + 1 - 1
        pw, ph = levelgen.PORTAL_WIDTH, levelgen.PORTAL_HEIGHT
        spots = [x for x in _flat_runs(lengths, pw, ph + 4, BLOCK_SLACK)
                 if block_free(x, pw, ph) and x + pw <= reach and len(gold - block_free(x, pw, ph)) >= 4]
        if spots and all(x < reach for x, _ in extra["blockers"]):
            x = rng.pick(spots)
            take_block(x, pw, ph)
            area_cells = {(left + i, j) for i in range(aw) for j in range(ah)}
            partner = {(left + i, ah - 1 - j) for i in range(pw) for j in range(ph)}
            pattern = AREA_PATTERNS[rng.below(len(AREA_PATTERNS))]
            area_gold, area_words = PATTERNS[pattern](rng, area_cells - partner, 0.1 + 0.25 * progress(level))
            area_gold = (area_gold & area_cells) - partner
            if len(area_gold) < 3:
                area_gold |= set(rng.shuffle(sorted(area_cells - partner - area_gold))[:4])
            area_gold = set(sorted(area_gold, key=lambda c: (c[1], c[0]))[:4 + round(4 * progress(level))])
            gems = 2 + round(2 * progress(level))
            out["portal"] = {"x": x, "left": left, "cells": area_cells, "gold": area_gold,
                             "gems": gems, "partner": min(partner)}
            out["words"].append(f"a portal opened by {gems} gems leads to a second board of "
                                f"{aw} x {ah} ({area_words})")
            return out
    # A vein: 6 x 4 at the bottom of six columns of one length, its rows off the gold.
    if level >= VEIN_FROM and rng.chance(VEIN_SHARE):
        spots = [x for x in _flat_runs(lengths, levelgen.VEIN_WIDTH, levelgen.VEIN_HEIGHT + 3, BLOCK_SLACK)
                 if block_free(x, levelgen.VEIN_WIDTH, levelgen.VEIN_HEIGHT)
                 and len(gold - block_free(x, levelgen.VEIN_WIDTH, levelgen.VEIN_HEIGHT)) >= 4]
        if spots:
            x = rng.pick(spots)
            bottom = take_block(x, levelgen.VEIN_WIDTH, levelgen.VEIN_HEIGHT)
            out["vein"] = (x, bottom - levelgen.VEIN_HEIGHT)
            out["words"].append("a gold vein at the bottom")
    # A chest: 5 x 3 with its top row on the bottom cells of five columns and the rest below the
    # board, where it is pointed at (the board makes only those cells chest cells); its key is
    # hidden in a crate or the fog, apart from the items already there (levelgen.py checks).
    def hideouts():
        return [c for c in sorted(extra["blockers"])
                if all(max(abs(c[0] - i[0]), abs(c[1] - i[1])) >= 2 for i, _ in extra["items"] if i)]

    hiding = hideouts()
    if level >= CHEST_FROM and rng.chance(CHEST_SHARE) and hiding:
        spots = [x for x in _flat_runs(lengths, levelgen.CHEST_WIDTH, levelgen.CHEST_HEIGHT + 3, BLOCK_SLACK)
                 if block_free(x, levelgen.CHEST_WIDTH, 1)
                 and len(gold - block_free(x, levelgen.CHEST_WIDTH, 1)) >= 4]
        if spots:
            x = rng.pick(spots)
            bottom = take_block(x, levelgen.CHEST_WIDTH, 1)
            hiding = hideouts() or hiding
            golden = t == "hard" and rng.chance(50)
            out["chest"] = ((x + levelgen.CHEST_WIDTH // 2, bottom), "K" if golden else "S")
            key = rng.pick(hiding)
            out["chest_key"] = (key, "gold_treasure_chest_key" if golden else "silver_treasure_chest_key")
            hiding = [c for c in hiding if max(abs(c[0] - key[0]), abs(c[1] - key[1])) >= 2]
            out["words"].append(f"a {'gold' if golden else 'silver'} treasure chest, its key "
                                f"{'in a crate' if extra['blockers'][key] == 'C' else 'in the fog'}")
    # Gem blockers: one or two of one colour on the bottom cells of columns, off the gold; the
    # key takes the place of a piece near the top of the board.
    if level >= GEMS_FROM and rng.chance(GEMS_SHARE):
        spots = [(x, y) for x, y in sorted(bottoms.items())
                 if (x, y) not in gold and (x, y) not in taken and (x, y) not in pieces and
                 (x, y) not in out["covered"] and (reach is None or x < reach) and
                 not any((x, y2) in out["covered"] for y2 in range(y + 1, y + 5))]
        if spots:
            shape, char, colour = rng.pick(GEM_SHAPES)
            for spot in rng.shuffle(spots)[:rng.between(1, 2)]:
                out["gem_blockers"][spot] = char
            # The key starts among the top rows of a column it can drop out of: not one that
            # ends on a blocker, nor on art that takes its bottom cells out of play.
            columns = {x for x, _ in out["gem_blockers"]} | {x for x, _ in out["covered"]} | {
                r[0] + dx for r in extra["runes"] for dx in (-1, 0, 1)}
            places = [(x, y) for x, y in sorted(cells) if x not in columns and y <= 2 and
                      (x, y) not in pieces and (x, y) not in taken and
                      (not area or x != area["bridge"])]
            if not places:
                out["gem_blockers"] = {}
            else:
                out["gem_keys"].append((rng.pick(places), shape))
            taken |= set(out["gem_blockers"])
            count = len(out["gem_blockers"])
        if out["gem_blockers"]:
            out["words"].append(f"{'a' if count == 1 else 'two'} {colour} gem blocker"
                                f"{'s' if count > 1 else ''} and the {shape} key")
    # A secret cave: its entrance to the right of a board without a second one, the treasure
    # map in a crate or the fog, the cave below the board out of its view.
    if (level >= CAVE_FROM and rng.chance(CAVE_SHARE) and not area and hiding and
            len(lengths) <= MAX_WIDTH - 1):
        spot = rng.pick(hiding)
        # Below the board and to the right of it, in columns of its own.
        out["cave"] = {"map": spot, "top": max(lengths) + CAVE_GAP, "left": len(lengths) + 1}
        out["words"].append("a secret cave, its treasure map "
                            f"{'in a crate' if extra['blockers'][spot] == 'C' else 'in the fog'}")
    if not (out["gem_blockers"] or out["vein"] or out["chest"] or out["cave"] or out["portal"]):
        return None
    return out


def change_gold(rng, cells, gold, change):
    """Tuning's lever on a level that plays far easier or harder than its place in the cycle:
    extra tiles anywhere, or the lowest tiles taken away (the ones the fewest matches reach)."""
    if change > 0:
        return gold | set(rng.shuffle(sorted(cells - gold))[:change])
    if change < 0:
        order = sorted(rng.shuffle(sorted(gold)), key=lambda c: -c[1])
        keep = max(3, len(gold) + change)
        return set(order[len(gold) - keep:])
    return gold


def in_pocket(cells, cell):
    """A cell no row of three can cover: only a column match reaches it."""
    x, y = cell
    return not any(all((x + dx + i, y) in cells for i in range(3)) for dx in (-2, -1, 0))


_KEYS = {}


def design_keys(level):
    """Shape and gold pattern of a level: drawn so that neighbours never repeat either."""
    if not _KEYS:
        rng = Rng(SEED)
        prev_shape = prev_pattern = None
        shapes, patterns = [], []
        for lvl in range(FIRST_LEVEL, LAST_LEVEL + 1):
            if not shapes:
                shapes = rng.shuffle(sorted(SHAPES))
            if not patterns:
                patterns = rng.shuffle(sorted(PATTERNS))
            shape = next((s for s in shapes if s != prev_shape), shapes[0])
            shapes.remove(shape)
            pattern = next((p for p in patterns if p != prev_pattern), patterns[0])
            patterns.remove(pattern)
            _KEYS[lvl] = (shape, pattern)
            prev_shape, prev_pattern = shape, pattern
    return _KEYS[level]


def description(d):
    """The levelgen description text of a design."""
    lengths = d["lengths"]
    width, height = len(lengths), max(lengths)
    main = []
    for y in range(height):
        row = ""
        for x in range(width):
            row += ("G" if (x, y) in d["gold"] else "o") if (x, y) in d["cells"] else "."
        main.append(row)
    name = f"level_{d['level']:03d}"
    out = [f"# Level {d['level']}: {d['words']}.", "# Written by cycle.py; edit the generator, "
           "not this file.", f"map {name}", "origin 1 1", "", "layer Main"] + main
    area = d.get("area")
    if area and area["bridge"] == width:
        # The bridge: column `width` of the first board under the obstacle's left half (a
        # full-width board's last column is the bridge already).
        for y in range(3):
            out[out.index("layer Main") + 1 + y] = main[y] + "." * (width - len(main[y])) + "o"
    more = d.get("more") or {}
    items = list(d.get("items", []))
    if more.get("chest_key"):
        items.append(more["chest_key"])
    if more.get("cave"):
        items.append((more["cave"]["map"], "treasure_map"))
    for spot, item in items:
        out.append(f"putitem {item}" if spot is None else f"putitem {spot[0] + 1} {spot[1] + 1} {item}")
    for (x, y), shape in more.get("gem_keys", []):
        out.append(f"putgemblockerkey {x + 1} {y + 1} {shape}")
    if area:
        left = area["left"]
        right = max(x for x, _ in area["cells"])
        rows = max(y for _, y in area["cells"]) + 1
        out += ["", "layer New-1"]
        for y in range(rows):
            row = "".join(("G" if (x, y) in area["gold"] else "o") if (x, y) in area["cells"]
                          else ("o" if x == left - 1 and y < 3 else ".")
                          for x in range(right + 1))
            out.append(row)
        if area.get("battle"):
            out.append("property boardtype battle")
        out += ["", f"layer Obstacle-1 {area['kind']}", "." * area["bridge"] + "12",
                "." * area["bridge"] + "34", "." * area["bridge"] + "56"]
    cave = more.get("cave")
    if cave:
        # The cave board: open rows on top, then dirt to dig through down to its last row.
        out += ["", f"layer New-{CAVE_AREA}", "property boardtype cave"]
        out += ["."] * cave["top"] + ["." * cave["left"] + "o" * CAVE_WIDTH] * CAVE_ROWS
        out += ["", f"layer SecretCaveEntry-{CAVE_ENTRY_LAYER}", "property EntryAreaIndex 0",
                f"property LinkedAreaIndex {CAVE_AREA}"]
        # Beside the board's two last rows, two columns out: the HUD's right column covers the
        # rows above, and its item dock (where the map waits) the first column out.
        out += ["."] * (height - 2) + ["." * (width + 2) + "12", "." * (width + 2) + "34"]
    portal = more.get("portal")
    if portal:
        left = portal["left"]
        rows = max(y for _, y in portal["cells"]) + 1
        right = max(x for x, _ in portal["cells"])
        out += ["", "layer New-1"]
        for y in range(rows):
            out.append("".join(("G" if (x, y) in portal["gold"] else "o") if (x, y) in portal["cells"]
                               else "." for x in range(right + 1)))
        # The first board's portal, opened by its gems, and its partner on the second board
        # (opened when the player first flies through).
        bottom = d["lengths"][portal["x"]]
        bodies = ("123", "456")  # the portal's two rows of tiles
        out += ["", "layer Portal-1", "property GemsAreaIndex 0", "property LinkedAreaIndex 1",
                f"property GemsCount {portal['gems']}"]
        out += ["."] * (bottom - len(bodies)) + ["." * portal["x"] + body for body in bodies]
        px, py = portal["partner"]
        out += ["", "layer Portal-2", "property GemsAreaIndex 1", "property LinkedAreaIndex 0"]
        out += ["."] * py + ["." * px + body for body in bodies]
    blockers = dict(d.get("blockers", {}))
    blockers.update(more.get("gem_blockers", {}))
    if cave:
        for y in range(cave["top"] + CAVE_OPEN_ROWS, cave["top"] + CAVE_ROWS):
            for x in range(cave["left"], cave["left"] + CAVE_WIDTH):
                blockers[(x, y)] = "u"
    if blockers:
        out += ["", "layer Blockers"]
        for y in range(max([height] + [y + 1 for _, y in blockers])):
            out.append("".join(blockers.get((x, y), ".") for x in range(max(x + 1 for x, _ in blockers)))
                       .rstrip(".") or ".")
    if more.get("chest"):
        (cx, cy), kind = more["chest"]
        out += ["", "layer TreasureChests"] + ["."] * cy + ["." * cx + kind]
    if more.get("vein"):
        vx, vy = more["vein"]
        out += ["", "layer Resource veins"] + ["."] * vy + ["." * vx + "V"]
    if d.get("runes"):
        out += ["", "layer Items"]
        for y in range(height):
            out.append("".join("R" if (x, y) in d["runes"] else "." for x in range(width))
                       .rstrip(".") or ".")
    if d["pieces"]:
        out += ["", "layer Game Pieces"]
        for y in range(height):
            out.append("".join(d["pieces"].get((x, y), ".") for x in range(width)).rstrip(".")
                       or ".")
    return "\n".join(out) + "\n"


def first_guess(d):
    """Moves and score before the level has been played by the tool."""
    gold = len(d["gold"]) + (len(d["area"]["gold"]) if d.get("area") else 0)
    moves = 18 + gold // 2 + round(8 * progress(d["level"]))
    moves += {"hard": -2, "easy": 3, "normal": 0}[d["tier"]]
    return {"moves": moves, "score": first_guess_score(moves, gold)}


# ---------------------------------------------------------------------------- tuning
#
# tuning.json keeps, per level, what the level tool's standard player did on it with moves to
# spare: the moves each seeded run needed to win (null for a run that was not won) and the
# score it had when it won. The player's choices do not depend on the moves left, so a run
# that needed u moves is won under any limit of u or more, with the same score: the limit that
# gives a level its target win rate, and the score that makes its stars reachable, follow from
# these samples without playing again. "adjust" holds hand-set changes on top (moves added,
# score multiplied).

SAMPLE_MOVES = 55  # the limit the samples are played with: more than any level may have
# The samples' seeds: level L plays SAMPLE_SEED + 1000 L and on. Apart from the level check's
# (1 to 8) and from those a fresh measure uses, so neither judges the set on the seeds it was
# fitted to; and a level's own, since a seed plays alike on many levels (the board's and the
# player's random streams start the same): with the same seeds on every level the set as a
# whole is fitted to those seeds' luck, which fresh seeds do not share.
SAMPLE_SEED = 1_000_000
SEEDS_PER_LEVEL = 1000
PLAIN_RUNS = 24
# A level with features plays less evenly (where the items lie, when the key turns up, whether
# the second board is entered early): more runs, for a steadier limit.
FEATURE_RUNS = 40
# Runs more asked of a level with features. With seeds shared by every level they came out a
# point or so short and one run more made up for it; with each level's own seeds they meet
# their targets without.
FEATURE_MARGIN = 0
MAX_MOVES = 50
STALL_SECONDS = 4  # a run that prints nothing for this long has stalled
MIN_MOVES = 15


def load_tuning():
    if TUNING.exists():
        return json.loads(TUNING.read_text(encoding="utf-8"))
    return {"player": {}, "levels": {}, "adjust": {}}


def save_tuning(tuning):
    levels = tuning["levels"]
    lines = ["{", f' "player": {json.dumps(tuning["player"], sort_keys=True)},']
    if "board_features" in tuning:
        lines.append(f' "board_features": {json.dumps(bool(tuning["board_features"]))},')
    if "battles" in tuning:
        lines.append(f' "battles": {json.dumps(bool(tuning["battles"]))},')
    lines += [
             f' "adjust": {json.dumps(tuning.get("adjust", {}), sort_keys=True)},', ' "levels": {']
    keys = sorted(levels, key=int)
    for i, key in enumerate(keys):
        comma = "," if i + 1 < len(keys) else ""
        lines.append(f'  "{key}": {json.dumps(levels[key], sort_keys=True)}{comma}')
    lines += [" }", "}"]
    TUNING.write_text("\n".join(lines) + "\n", encoding="utf-8")


def tuned_values(d, tuning):
    """Moves and score of a level from its samples, or the first guess without any."""
    level = d["level"]
    sample = tuning["levels"].get(str(level))
    if not sample:
        values = first_guess(d)
    else:
        values = from_samples(level, sample["used"], sample["scores"],
                              FEATURE_MARGIN if has_features(d) else 0)
    adjust = tuning.get("adjust", {}).get(str(level), {})
    values["moves"] += int(adjust.get("moves", 0))
    values["score"] = round_score(values["score"] * float(adjust.get("score", 1.0)))
    return values


def round_score(score):
    return max(100, int(round(score / 10.0)) * 10)


def needed_moves(level, used, margin=0):
    """The smallest limit under which the level's target share of fresh runs is won; None when
    the runs do not reach that share within SAMPLE_MOVES.

    The k-th quickest of n runs is the limit of a share k / (n + 1) of all runs on average,
    not k / n: the share of the n sampled runs overstates it by about a run's worth (three to
    four points with 24 runs). So k is taken from n + 1: the nearest whole run; ties (runs
    that needed the same moves) lift the share a little above. `margin` asks that many runs
    more (FEATURE_MARGIN on a level with features)."""
    wins = sorted(u for u in used if u is not None and u <= SAMPLE_MOVES)
    target = target_win_rate(level)
    need = min(len(used), max(1, round(target * (len(used) + 1)) + margin))
    if len(wins) < need:
        return None
    return wins[need - 1]


def from_samples(level, used, scores, margin=0):
    used = [u if u is not None and u <= SAMPLE_MOVES else None for u in used]
    wins = sorted(u for u in used if u is not None)
    moves = needed_moves(level, used, margin)
    if moves is None:  # short of the target even with moves to spare: all the runs that win
        moves = wins[-1] if wins else MAX_MOVES
    # A quick level gets a few spare moves, but never so many that a win leaves half of them.
    median = wins[len(wins) // 2] if wins else moves
    moves = min(MAX_MOVES, max(moves, min(MIN_MOVES, int(1.8 * median))))
    won_scores = sorted(s for u, s in zip(used, scores) if u is not None and u <= moves)
    if not won_scores:
        return {"moves": moves, "score": first_guess_score(moves, 0)}
    # Three stars for a good run (about the best third of the wins), one star for nearly every
    # win: the first star asks 65 % of the score, so keep that under the weakest wins.
    good = won_scores[min(len(won_scores) - 1, (len(won_scores) * 2) // 3)]
    weak = won_scores[len(won_scores) // 10]
    score = min(good, weak / 0.65)
    return {"moves": moves, "score": round_score(score)}


def first_guess_score(moves, gold):
    return 100 * round((150 * moves + 10 * gold) / 100)


def balance_row(d, tuning):
    values = tuned_values(d, tuning)
    return {
        "levelid": d["level"],
        "filename": f"level_{d['level']:03d}",
        "moves": int(values["moves"]),
        "score": int(values["score"]),
        "flipped": bool(d["flipped"]),
        "levelorigin": "cycle",
        "comments": d["words"],
    }


def balance_text(rows):
    data = json.loads(BALANCE.read_text(encoding="utf-8"))
    kept = [row for row in data["dataArray"] if row["levelid"] < FIRST_LEVEL]
    data["dataArray"] = kept + rows
    return json.dumps(data, indent=2, ensure_ascii=False) + "\n"


def play_once(tool, level, seed, extra):
    """One run with moves to spare: (moves used, score) when won, (None, None) otherwise.
    A run that prints nothing for STALL_SECONDS has stalled (see stuck_run)."""
    command = [str(tool), "play", "--level", str(level), "--seed", str(seed),
               "--moves", str(SAMPLE_MOVES)] + extra
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
    lines = queue.Queue()

    def read():
        for line in process.stdout:
            lines.put(line)
        lines.put(None)

    threading.Thread(target=read, daemon=True).start()
    output = []
    while True:
        try:
            line = lines.get(timeout=STALL_SECONDS if output else 30)  # start-up is slower
        except queue.Empty:
            process.kill()
            process.wait()
            return stuck_run("".join(output))
        if line is None:
            break
        output.append(line)
    process.wait()
    for line in reversed(output):
        words = line.split()
        if words[:1] == ["result"]:
            if words[1] == "won":
                fields = dict(zip(words[2::2], words[3::2]))
                return int(fields["moves"]), int(fields["score"])
            return None, None
    raise RuntimeError(f"level {level} seed {seed}: no result from the level tool\n"
                       f"{''.join(output)[-2000:]}")


def stuck_run(output):
    """A run that did not end in time: left out of the samples and counted as "hung", so a
    board that stalls shows in tuning.json instead of being tuned around."""
    del output
    return "hung", None


def has_features(d):
    return bool(d.get("area") or d.get("blockers") or d.get("runes") or d.get("items") or d.get("more"))


def sample(tool, levels, runs, jobs, extra, tuning, seed=SAMPLE_SEED):
    """Plays every level of `levels` the runs `runs(level)` gives, with the level's seeds from
    `seed` + SEEDS_PER_LEVEL * level on, and stores the samples in tuning.json."""
    tuning["player"] = {"runs": f"{PLAIN_RUNS} ({FEATURE_RUNS} with features)",
                        "moves": SAMPLE_MOVES, "options": " ".join(extra), "seed": seed}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        # Every run is queued at once, so the pool stays busy across the levels.
        first = {level: seed + SEEDS_PER_LEVEL * level for level in levels}
        queued = [(level, [pool.submit(play_once, tool, level, s, extra)
                           for s in range(first[level], first[level] + runs(level))])
                  for level in levels]
        for level, futures in queued:
            results = [f.result() for f in futures]
            # A run that never ends says nothing about the level's difficulty: left out.
            hung = sum(u == "hung" for u, _ in results)
            results = [r for r in results if r[0] != "hung"]
            tuning["levels"][str(level)] = {"used": [u for u, _ in results],
                                            "scores": [s for _, s in results], "hung": hung}
            save_tuning(tuning)  # an interrupted run keeps what it measured
            used = sorted(u for u, _ in results if u is not None)
            print(f"level {level}: won {len(used)} of {len(results)} ({hung} hung), "
                  f"moves used {used}", flush=True)


def moves_curve(level):
    """The move limit a level's place in the cycle asks for: slowly growing, fewer on the hard
    levels (whose win rate is also lower) and more on the easy ones."""
    return 20 + round(10 * progress(level)) + {"hard": 2, "easy": -2, "normal": 0}[tier(level)]


def rebalance(tuning):
    """One step of fitting the levels to the moves curve: a level whose standard runs need
    far fewer moves than its place asks for gets more gold, one that needs far more (or cannot
    be won at the target share) loses some. Its samples are dropped: sample it again."""
    adjust = tuning.setdefault("adjust", {})
    designs = make_designs(tuning)
    for key in sorted(tuning["levels"], key=int):
        level = int(key)
        needed = needed_moves(level, tuning["levels"][key]["used"],
                              FEATURE_MARGIN if has_features(designs[level]) else 0)
        curve = moves_curve(level)
        gold = len(designs[level]["gold"])
        entry = adjust.setdefault(key, {})
        change = 0
        short = needed is None or needed > MAX_MOVES  # not won at its target share in time
        if short and has_features(designs[level]) and (gold <= 3 or int(entry.get("gold", 0)) < 0):
            # Less gold has not helped: what keeps it from being won is a feature. A rune rock
            # (often in a corner few matches reach) goes first, then all of them.
            entry["no_rune" if designs[level]["runes"] else "plain"] = True
            del tuning["levels"][key]
            continue
        if needed is None and gold > 3:
            change = -max(3, gold // 2)
        elif needed is not None and needed > curve * 1.6 and gold > 3:
            change = -max(2, gold // 3)
        elif needed is not None and needed < curve * 0.45:
            change = 4 if needed >= curve * 0.3 else 6
        if change:
            entry["gold"] = int(entry.get("gold", 0)) + change
            del tuning["levels"][key]
        elif not entry:
            del adjust[key]


# ---------------------------------------------------------------------------- main

def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--sample", type=pathlib.Path, metavar="LEVELTOOL",
                        help="play the levels with this level tool and keep the samples")
    parser.add_argument("--levels", default=f"{FIRST_LEVEL}-{LAST_LEVEL}",
                        help="levels to sample, A-B (default the whole cycle)")
    parser.add_argument("--runs", type=int, help=f"seeded runs per level (default "
                        f"{PLAIN_RUNS}, {FEATURE_RUNS} on a level with features)")
    parser.add_argument("--seed", type=int, default=SAMPLE_SEED,
                        help="the seeds of the samples: level L's from SEED + 1000 L on")
    parser.add_argument("--jobs", type=int, default=3, help="runs played at once")
    parser.add_argument("--missing", action="store_true",
                        help="with --sample: only the levels without samples")
    parser.add_argument("--rebalance", action="store_true",
                        help="add or take away gold on the levels that play far off the "
                        "moves curve, and drop their samples")
    parser.add_argument("--print", type=int, dest="show", help="show one level's description")
    parser.add_argument("--board-features", type=pathlib.Path, metavar="LEVELTOOL",
                        help="turn the board features on (gem blockers, veins, chests, caves, portals), "
                        "take the tutorial descriptions waiting in levels/pending, redraw the "
                        "set and retune the changed levels with this level tool")
    parser.add_argument("--battles", type=pathlib.Path, metavar="LEVELTOOL",
                        help="turn the battles on, take tutorial level 13 waiting in "
                        "levels/pending, redraw the set and retune the changed levels with this "
                        "level tool")
    parser.add_argument("--rounds", type=int, default=4,
                        help="with --board-features or --battles: rebalance rounds (default 4)")
    args = parser.parse_args(argv)

    tuning = load_tuning()
    if args.board_features:
        return adopt_board_features(args.board_features.resolve(), tuning, args.jobs, args.rounds)
    if args.battles:
        return adopt_battles(args.battles.resolve(), tuning, args.jobs, args.rounds)
    if args.rebalance:
        rebalance(tuning)
        save_tuning(tuning)
    designs = make_designs(tuning)
    if args.show:
        print(description(designs[args.show]))
        return 0
    if args.sample:
        first, _, last = args.levels.partition("-")
        levels = [lv for lv in range(int(first), int(last or first) + 1) if lv in designs]
        if args.missing:
            levels = [lv for lv in levels if str(lv) not in tuning["levels"]]
        if levels:
            # The maps the tool plays must be the ones drawn now.
            write_all(designs, tuning)
            def runs(level):
                return args.runs or (FEATURE_RUNS if has_features(designs[level]) else PLAIN_RUNS)
            sample(args.sample.resolve(), levels, runs, args.jobs, [], tuning, args.seed)

    return write_all(designs, tuning, check=args.check)


PENDING = HERE / "levels" / "pending"
# The tutorial descriptions each switch brings in: they wait in levels/pending until it is
# turned on, so turning on one switch never takes another's.
WAITING = {"board_features": ("level_012.txt",), "battles": ("level_013.txt",)}


def adopt_board_features(tool, tuning, jobs, rounds):
    """The one step from the set without the board features to the set with them."""
    return adopt("board_features", tool, tuning, jobs, rounds)


def adopt_battles(tool, tuning, jobs, rounds):
    """The one step from the set without battles to the set with them."""
    return adopt("battles", tool, tuning, jobs, rounds)


def changed_levels(tuning, switch):
    """The levels whose description turning `switch` on changes: their samples were played on
    another board."""
    before = {lv: description(d) for lv, d in make_designs(dict(tuning, **{switch: False})).items()}
    after = make_designs(dict(tuning, **{switch: True}))
    return [lv for lv, d in after.items() if description(d) != before[lv]]


def adopt(switch, tool, tuning, jobs, rounds):
    """Turns `switch` on in tuning.json, takes the tutorial descriptions that wait for it in
    levels/pending (they replace their namesakes), redraws the cycle, samples again the levels
    whose board changed, rebalances and writes every map."""
    changed = changed_levels(tuning, switch)
    tuning[switch] = True
    for name in WAITING[switch]:
        waiting = PENDING / name
        if waiting.exists():
            waiting.replace(levelgen.LEVELS_SRC / name)
            print(f"took {name}")
    for level in changed:
        tuning["levels"].pop(str(level), None)  # its board changed: its samples are stale
    print(f"{len(changed)} levels changed: {' '.join(map(str, changed))}")
    designs = make_designs(tuning)
    save_tuning(tuning)

    def runs(level):
        return FEATURE_RUNS if has_features(designs[level]) else PLAIN_RUNS

    for round_number in range(rounds + 1):
        missing = [lv for lv in designs if str(lv) not in tuning["levels"]]
        if missing:
            write_all(designs, tuning)
            sample(tool, missing, runs, jobs, [], tuning)
        if round_number == rounds:
            break
        rebalance(tuning)
        save_tuning(tuning)
        designs = make_designs(tuning)
    if write_all(designs, tuning):
        return 1
    with contextlib.redirect_stdout(io.StringIO()):
        return levelgen.main([])  # the tutorial maps too


def make_designs(tuning):
    adjust = tuning.get("adjust", {})
    BOARD_FEATURES["on"] = bool(tuning.get("board_features", False))
    BATTLES["on"] = bool(tuning.get("battles", False))
    return {lvl: design(lvl, int(adjust.get(str(lvl), {}).get("gold", 0)),
                        bool(adjust.get(str(lvl), {}).get("pockets", False)),
                        adjust.get(str(lvl), {}).get("drop", ()),
                        bool(adjust.get(str(lvl), {}).get("plain", False)),
                        bool(adjust.get(str(lvl), {}).get("no_rune", False)))
            for lvl in range(FIRST_LEVEL, LAST_LEVEL + 1)}


def write_all(designs, tuning, check=False):
    """Writes (or, with check, compares) the descriptions, the maps and the rows."""
    failed = False
    texts = {}
    for level, d in designs.items():
        text = description(d)
        source = levelgen.LEVELS_SRC / f"level_{level:03d}.txt"
        texts[source] = text
        try:  # the map must come out of the level generator as drawn
            levelgen.render(levelgen.parse_text(text, source.name))
        except levelgen.LevelError as error:
            print(f"error: level {level}: {error}", file=sys.stderr)
            failed = True
    rows = [balance_row(d, tuning) for d in designs.values()]
    balance = balance_text(rows)
    if failed:
        return 1

    if check:
        for source, text in texts.items():
            old = source.read_text(encoding="utf-8") if source.exists() else ""
            if old != text:
                print(f"out of date: {source}", file=sys.stderr)
                failed = True
        if BALANCE.read_text(encoding="utf-8") != balance:
            print(f"out of date: {BALANCE}", file=sys.stderr)
            failed = True
        return 1 if failed else 0

    for source, text in texts.items():
        source.write_text(text, encoding="utf-8")
    BALANCE.write_text(balance, encoding="utf-8")
    print(f"wrote {len(texts)} descriptions and rows {FIRST_LEVEL}-{LAST_LEVEL}")
    with contextlib.redirect_stdout(io.StringIO()):  # a line per map says nothing here
        return levelgen.main(sorted(str(s) for s in texts))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
