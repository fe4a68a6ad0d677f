"""The tutorial window's pictures: for every feature a tutorial explains, a frame pack (3 to 6
frames showing the move or the feature at work on a small board of the real pieces, tiles and
obstacles) and one still picture. Written by boardart.py, or alone from the repository root:
python3 tools/boardart/tutorials.py

Writes, under the assets folder:
  Sprites/UI/Tutorials/<name>_<n>.png   the frames of pack <name>, numbered from 1
  Sprites/UI/Tutorials/<name>.png       the still picture of <name> (the window's imageName)
  Data/TutorialsFrames.json             pack name -> its frames, in order (docs/tutorials.md)

Frames are composed from pictures drawn once (each piece, tile and overlay), so the whole set
takes a minute or two; every picture is drawn from code with fixed values."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chests  # noqa: E402
import caves  # noqa: E402
import gemblockers  # noqa: E402
import obstacles  # noqa: E402
import pieces  # noqa: E402
import portals  # noqa: E402
import powerups  # noqa: E402
import tiles  # noqa: E402
import tutorialhand  # noqa: E402
from raster import Canvas, box, circle, hex_rgb, polygon, ring, segment, subtract, union, write_png  # noqa: E402

FOLDER = "Sprites/UI/Tutorials/"
PACKS_FILE = "Data/TutorialsFrames.json"
T = tiles.T  # one board cell
MARGIN = 10
COLS, ROWS = 5, 3
WIDTH, HEIGHT = COLS * T + 2 * MARGIN, ROWS * T + 2 * MARGIN
BACK = (0.20, 0.14, 0.10, 1.0)
INK = hex_rgb("#2a1d14")

# The ordinary pieces are named by their part in a picture (FOOD is the kind lined up, HELMET the
# one swapped away, the others the pieces around them); a pack draws them as the five kinds, and
# its floor as the floor, of the chip set of the first level that shows the pack, so the player
# meets on the board what the window showed. Special pieces keep their ChipType values.
FOOD, WOOD, STONE, POTION, SHIELD, SKULL, HELMET = 1, 2, 3, 4, 5, 6, 8
AMPHORA, BOMB, PORTAL_GEM, BLUE_KEY = 14, 15, 16, 17
ROLE_COLUMN = {FOOD: 0, HELMET: 1, WOOD: 2, STONE: 3, POTION: 4, SHIELD: 2, SKULL: 3}
HERE = os.path.dirname(os.path.abspath(__file__))
SETS_IN_GROUP, SETS_GROUPS = 4, 6  # the board's default chip set: 4 x (level mod 6) for the first area


def read_chips_sets():
    """Every row of Consts::CHIPS_SETS: five chip kinds, the floor family, its variants, seamless."""
    import re
    with open(os.path.join(HERE, "..", "..", "profile", "Consts.h"), encoding="utf-8") as f:
        text = f.read()
    start = text.index("CHIPS_SETS")
    block = text[start:text.index("}};", start)]
    rows = re.findall(r"\{\s*(-?\d+(?:\s*,\s*-?\d+){7})\s*\}", block)
    return [tuple(int(v) for v in row.split(",")) for row in rows]


def pack_levels(assets):
    """Pack name -> the first level whose board tutorials show it."""
    levels = {}
    path = os.path.join(assets, "Data", "Tutorials", "MainTutorialsData_GameBoard.json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)

    def packs(node):
        if isinstance(node, dict):
            for key, value in node.items():
                if key == "framesAnimationPackName":
                    yield value
                else:
                    yield from packs(value)
        elif isinstance(node, list):
            for value in node:
                yield from packs(value)

    for tutorial in data["tutorials"]:
        first = min((n for n in tutorial.get("levelNumbers", []) if n >= 1), default=None)
        if first is None:
            continue
        for name in packs(tutorial):
            levels[name] = min(first, levels.get(name, first))
    return levels


CHIPS_SETS = read_chips_sets()
PALETTE = CHIPS_SETS[SETS_IN_GROUP]  # the chip set being drawn (level 1's until write() picks one)


def use_level(level):
    global PALETTE
    PALETTE = CHIPS_SETS[SETS_IN_GROUP * (level % SETS_GROUPS)]


def real_kind(kind):
    return PALETTE[ROLE_COLUMN[kind]] if kind in ROLE_COLUMN else kind


# ------------------------------------------------------------------ composing

class Frame:
    """Straight-alpha RGBA floats per pixel at the output size, with 'over' compositing."""

    def __init__(self, w=WIDTH, h=HEIGHT, fill=BACK):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def over(self, rows, x, y, opacity=1.0):
        x, y = int(round(x)), int(round(y))
        for j, row in enumerate(rows):
            yy = y + j
            if yy < 0 or yy >= self.h:
                continue
            n = len(row) // 4
            for i in range(n):
                xx = x + i
                if xx < 0 or xx >= self.w:
                    continue
                sa = row[i * 4 + 3] / 255.0 * opacity
                if sa <= 0:
                    continue
                d = self.px[yy * self.w + xx]
                oa = sa + d[3] * (1 - sa)
                t = d[3] * (1 - sa)
                for k in range(3):
                    d[k] = (row[i * 4 + k] / 255.0 * sa + d[k] * t) / oa
                d[3] = oa

    def rect(self, x0, y0, x1, y1, colour):
        for yy in range(max(0, int(y0)), min(self.h, int(y1))):
            for xx in range(max(0, int(x0)), min(self.w, int(x1))):
                d = self.px[yy * self.w + xx]
                a = colour[3]
                oa = a + d[3] * (1 - a)
                t = d[3] * (1 - a)
                for k in range(3):
                    d[k] = (colour[k] * a + d[k] * t) / oa
                d[3] = oa

    def rows(self):
        out = []
        for yy in range(self.h):
            row = bytearray()
            for xx in range(self.w):
                d = self.px[yy * self.w + xx]
                row += bytes(int(max(0.0, min(1.0, v)) * 255 + 0.5) for v in d)
            out.append(bytes(row))
        return out


def resize(rows, w, h, nw, nh):
    """Box-filtered resize of 8-bit RGBA rows (alpha-weighted colour)."""
    out = []
    for y in range(nh):
        y0, y1 = y * h / nh, (y + 1) * h / nh
        row = bytearray()
        for x in range(nw):
            x0, x1 = x * w / nw, (x + 1) * w / nw
            acc = [0.0, 0.0, 0.0, 0.0]
            n = 0
            for sy in range(int(y0), max(int(y0) + 1, int(math.ceil(y1)))):
                src = rows[min(sy, h - 1)]
                for sx in range(int(x0), max(int(x0) + 1, int(math.ceil(x1)))):
                    sx = min(sx, w - 1)
                    a = src[sx * 4 + 3]
                    acc[0] += src[sx * 4] * a
                    acc[1] += src[sx * 4 + 1] * a
                    acc[2] += src[sx * 4 + 2] * a
                    acc[3] += a
                    n += 1
            a = acc[3]
            if a > 0:
                row += bytes((int(acc[0] / a + 0.5), int(acc[1] / a + 0.5), int(acc[2] / a + 0.5),
                              int(a / n + 0.5)))
            else:
                row += bytes(4)
        out.append(bytes(row))
    return out


class Art:
    """The pictures frames are made of, drawn on first use and kept."""

    def __init__(self):
        self._cache = {}

    def get(self, key, draw, size=None):
        if key not in self._cache:
            c = draw()
            rows = c.pixels()
            w, h = c.width, c.height
            if size and (w, h) != size:
                rows = resize(rows, w, h, size[0], size[1])
                w, h = size
            self._cache[key] = (rows, w, h)
        return self._cache[key]

    def piece(self, kind):
        kind = real_kind(kind)

        def draw():
            cv = Canvas(T, T, ss=3)
            pieces.PIECES[kind][1](cv, T)
            return cv
        return self.get(("piece", kind), draw)[0]

    def tile(self, name, draw):
        return self.get(("tile", name), draw, (T, T))[0]


ART = Art()


def cell_xy(c, r):
    return MARGIN + c * T, MARGIN + r * T


BACKGROUND = (WOOD, STONE, POTION)


def base_kind(c, r):
    """Background pieces that line up with nothing (every run of three differs) and never take the
    kind lined up or the one swapped away."""
    return BACKGROUND[(c + 2 * r) % 3]


def refill(cell):
    """A new piece: another background kind than the one that stood there."""
    return BACKGROUND[(cell[0] + 2 * cell[1] + 1) % 3]


def floor_rows(c, r):
    family, variants = PALETTE[5], max(1, PALETTE[6])
    dark = (c + r) % 2 == 1
    v = (3 * c + 7 * r) % variants
    return ART.tile(("floor", family, dark, v), lambda: tiles.floor(family, dark, v))


def board(kinds=None, floors=None, overlays=None, hidden=(), dim=False):
    """A small board: floor squares (optionally special floors), pieces (base pattern with the
    given kinds over it; None leaves a cell empty) and overlays on top."""
    f = Frame()
    kinds = kinds or {}
    floors = floors or {}
    overlays = overlays or {}
    for r in range(ROWS):
        for c in range(COLS):
            x, y = cell_xy(c, r)
            f.over(floor_rows(c, r), x, y)
            if (c, r) in floors:
                f.over(floors[(c, r)], x, y)
    for r in range(ROWS):
        for c in range(COLS):
            kind = kinds.get((c, r), base_kind(c, r))
            if kind is None or (c, r) in hidden:
                continue
            x, y = cell_xy(c, r)
            f.over(ART.piece(kind), x, y)
    for (c, r), rows in overlays.items():
        x, y = cell_xy(c, r)
        f.over(rows, x, y)
    if dim:
        f.rect(0, 0, f.w, f.h, (0, 0, 0, 0.25))
    return f


# ------------------------------------------------------------------ effects and marks

def burst_rows():
    return ART.get("burst", tiles.burst)[0]


def highlight_rows():
    return ART.get("highlight", tiles.highlight)[0]


def shards_rows():
    return ART.get("shards", tiles.shards)[0]


def swap_arrows(horizontal):
    """A double-headed arrow drawn over the edge between two cells."""
    def draw():
        w, h = (T, 34) if horizontal else (34, T)
        c = Canvas(w, h, ss=3)
        if horizontal:
            shape = union(polygon([(2, 17), (16, 4), (16, 12), (46, 12), (46, 4), (60, 17), (46, 30), (46, 22),
                                   (16, 22), (16, 30)]))
        else:
            shape = union(polygon([(17, 2), (30, 16), (22, 16), (22, 46), (30, 46), (17, 60), (4, 46), (12, 46),
                                   (12, 16), (4, 16)]))
        c.shape(shape, hex_rgb("#fff3a0"), outline=INK, width=2)
        return c
    return ART.get(("swap", horizontal), draw)


def hand():
    """The power-up tutorial's pointing hand, the tutorials' 'do this' mark."""
    return ART.get("hand", tutorialhand.hand, (43, 52))


def tap_ring():
    def draw():
        c = Canvas(T, T, ss=3)
        c.paint(ring(T / 2, T / 2, 24, 4), hex_rgb("#ffffff", 0.9))
        c.paint(ring(T / 2, T / 2, 14, 3), hex_rgb("#ffffff", 0.6))
        return c
    return ART.get("tap", draw)[0]


def check_mark():
    def draw():
        c = Canvas(36, 36, ss=3)
        c.shape(circle(18, 18, 16), hex_rgb("#3c9a4a"), outline=hex_rgb("#16401c"), width=2)
        c.paint(union(segment(10, 18, 16, 25, 2.6), segment(16, 25, 27, 11, 2.6)), hex_rgb("#ffffff"))
        return c
    return ART.get("check", draw)


def coin():
    def draw():
        c = Canvas(30, 30, ss=3)
        c.shape(circle(15, 15, 13), hex_rgb("#f2b21c"), outline=hex_rgb("#7a4a08"), width=2)
        c.paint(ring(15, 15, 8, 2), hex_rgb("#c98a0c"))
        return c
    return ART.get("coin", draw)


def gem_icon():
    def draw():
        c = Canvas(34, 34, ss=3)
        body = polygon([(3, 12), (10, 4), (24, 4), (31, 12), (17, 31)])
        c.shape(body, hex_rgb("#39a0ff"), outline=hex_rgb("#1d2b4a"), width=1.6)
        c.paint(polygon([(10, 12), (13, 6), (21, 6), (24, 12)]), hex_rgb("#ffffff", 0.5))
        return c
    return ART.get("gem", draw)


def power_up(name):
    """A power-up as its dock slot shows it."""
    return ART.get(("power_up", name), powerups.ICONS[name], (56, 56))


def beam_rows(length):
    def draw():
        c = Canvas(length, 24, ss=2)
        c.paint(box(length / 2, 12, length / 2 - 2, 9, 8), hex_rgb("#bfe6ff", 0.75))
        c.paint(box(length / 2, 12, length / 2 - 6, 3, 3), hex_rgb("#ffffff", 0.95))
        return c
    return ART.get(("beam", length), draw)[0]


def put(f, art, c, r, dx=0.0, dy=0.0, opacity=1.0):
    """Puts a (rows, w, h) or rows picture centred on a cell, moved by (dx, dy) cells."""
    if isinstance(art, tuple):
        rows, w, h = art
    else:
        rows, w, h = art, T, T
    x, y = cell_xy(c + dx, r + dy)
    f.over(rows, x + (T - w) / 2, y + (T - h) / 2, opacity)


def between(f, art, a, b):
    """Centres a picture on the edge between two neighbouring cells."""
    rows, w, h = art
    x = MARGIN + (a[0] + b[0] + 1) * T / 2 - w / 2
    y = MARGIN + (a[1] + b[1] + 1) * T / 2 - h / 2
    f.over(rows, x, y)


# ------------------------------------------------------------------ the board packs

def line_pack(length, special):
    """A swap lines up `length` pieces in the middle row; the line clears, and a special piece is
    left where the swap ended (for four and five)."""
    row = 1
    target = 3 if length < 5 else 2
    start = 0 if length >= 4 else 1
    line = [(c, row) for c in range(start, start + length)]
    kinds = {cell: FOOD for cell in line if cell != (target, row)}
    kinds[(target, row)] = HELMET
    kinds[(target, 0)] = FOOD
    before = dict(kinds)
    frames = []
    f = board(before)
    between(f, swap_arrows(False), (target, 0), (target, 1))
    frames.append(f)
    swapped = dict(kinds)
    swapped[(target, row)] = FOOD
    swapped[(target, 0)] = HELMET
    f = board(swapped)
    for cell in line:
        put(f, highlight_rows(), *cell)
    frames.append(f)
    f = board(swapped, hidden=set(line))
    for cell in line:
        put(f, burst_rows(), *cell)
    frames.append(f)
    after = dict(swapped)
    for cell in line:
        after[cell] = None
    if special:
        after[(target, row)] = special
    f = board(after)
    if special:
        put(f, highlight_rows(), target, row)
    frames.append(f)
    refills = {cell: refill(cell) for cell in line}
    if special:
        refills[(target, row)] = special
    frames.append(board(refills))
    return frames


def match3():
    return line_pack(3, None)


def match4():
    return line_pack(4, BOMB)


def match5():
    return line_pack(5, AMPHORA)


def floor_pack(floor_key, floor_draw):
    """Goal tiles under the pieces: a match on them clears the tiles."""
    gold = ART.tile(floor_key, floor_draw)
    cells = [(1, 1), (2, 1), (3, 1)]
    floors = {cell: gold for cell in cells + [(1, 2), (3, 0)]}
    kinds = {(1, 1): FOOD, (2, 1): FOOD, (3, 1): HELMET, (3, 0): FOOD}
    frames = []
    f = board(kinds, floors)
    between(f, swap_arrows(False), (3, 0), (3, 1))
    frames.append(f)
    k2 = dict(kinds)
    k2[(3, 1)], k2[(3, 0)] = FOOD, HELMET
    f = board(k2, floors, hidden=set(cells))
    for cell in cells:
        put(f, burst_rows(), *cell)
    frames.append(f)
    left = {cell: t for cell, t in floors.items() if cell not in cells}
    f = board({cell: refill(cell) for cell in cells}, left)
    for cell in cells:
        put(f, check_mark(), *cell, dy=0.25)
    frames.append(f)
    return frames


def overlay_pack(overlay_rows, broken_rows=None, cell=(2, 1)):
    """A piece held by an overlay; a match with it breaks the overlay (in steps when given)."""
    line = [(1, 1), (2, 1), (3, 1)]
    kinds = {(1, 1): FOOD, (2, 1): FOOD, (3, 1): HELMET, (3, 0): FOOD}
    frames = []
    f = board(kinds, overlays={cell: overlay_rows})
    between(f, swap_arrows(False), (3, 0), (3, 1))
    frames.append(f)
    k2 = dict(kinds)
    k2[(3, 1)], k2[(3, 0)] = FOOD, HELMET
    f = board(k2, overlays={cell: overlay_rows})
    for c in line:
        put(f, highlight_rows(), *c)
    frames.append(f)
    f = board(k2, hidden=set(line))
    for c in line:
        put(f, burst_rows(), *c)
    put(f, shards_rows(), *cell)
    frames.append(f)
    if broken_rows is not None:
        f = board({c: refill(c) for c in line}, overlays={cell: broken_rows})
        frames.append(f)
    f = board({c: refill(c) for c in line})
    put(f, check_mark(), *cell, dy=0.25)
    frames.append(f)
    return frames


def neighbour_pack(block_rows, cells, kind=FOOD, opening_rows=None):
    """Blocks beside the match break when a match is made next to them."""
    line = [(0, 1), (1, 1), (2, 1)]
    kinds = {(0, 1): kind, (1, 1): kind, (2, 1): HELMET, (2, 0): kind}
    for cell in cells:
        kinds[cell] = None
    overlays = {cell: block_rows for cell in cells}
    frames = []
    f = board(kinds, overlays=overlays)
    between(f, swap_arrows(False), (2, 0), (2, 1))
    frames.append(f)
    k2 = dict(kinds)
    k2[(2, 1)], k2[(2, 0)] = kind, HELMET
    f = board(k2, overlays=overlays, hidden=set(line))
    for c in line:
        put(f, burst_rows(), *c)
    for cell in cells:
        put(f, shards_rows(), *cell)
    frames.append(f)
    if opening_rows is not None:
        f = board({**{c: refill(c) for c in line}, **{cell: None for cell in cells}},
                  overlays={cell: opening_rows for cell in cells})
        frames.append(f)
    k3 = {c: refill(c) for c in line}
    for cell in cells:
        k3[cell] = refill(cell)
    f = board(k3)
    for cell in cells:
        put(f, check_mark(), *cell, dy=0.25)
    frames.append(f)
    return frames


def gold_tiles():
    return floor_pack("goal_gold", tiles.goal_gold)


def chains():
    return overlay_pack(ART.tile("chain_2", lambda: tiles.chain(2)), ART.tile("chain_1", lambda: tiles.chain(1)))


def ice():
    return overlay_pack(ART.tile("ice_2", lambda: tiles.ice(2)), ART.tile("ice_1", lambda: tiles.ice(1)))


def iron_bars():
    return overlay_pack(ART.tile("iron_bars", tiles.iron_bars))


def rocks():
    return neighbour_pack(ART.tile("rune_rock", tiles.rune_rock), [(3, 1)])


def fog():
    return neighbour_pack(ART.tile("fog", tiles.fog), [(3, 1), (3, 0)])


def special_pack(kind, radius, tap):
    """A special piece fires: a double tap (the bomb) or a swap (the amphora) and its blast."""
    centre = (2, 1)
    kinds = {centre: kind}
    frames = []
    f = board(kinds)
    if tap:
        put(f, tap_ring(), *centre)
        put(f, hand(), *centre, dx=0.35, dy=0.45)
    else:
        between(f, swap_arrows(True), (2, 1), (3, 1))
    frames.append(f)
    f = board(kinds)
    put(f, highlight_rows(), *centre)
    if tap:
        put(f, tap_ring(), *centre)
    frames.append(f)
    blast = [(c, r) for c in range(COLS) for r in range(ROWS)
             if abs(c - centre[0]) <= radius and abs(r - centre[1]) <= 1]
    f = board(kinds, hidden=set(blast))
    for cell in blast:
        put(f, burst_rows(), *cell)
    frames.append(f)
    f = board({cell: None for cell in blast})
    frames.append(f)
    frames.append(board({cell: refill(cell) for cell in blast}))
    return frames


def bomb():
    return special_pack(BOMB, 1, True)


def amphora():
    return special_pack(AMPHORA, 2, False)


def big_block_pack(closed_draw, opened_draw, key, item_kind):
    """A block on the board opens once the pieces next to it are matched (items collected)."""
    closed = ART.get(key + "_closed", closed_draw)
    opened = ART.get(key + "_opened", opened_draw)
    frames = []
    kinds = {(c, r): None for c in (3, 4) for r in range(ROWS)}
    line = [(0, 1), (1, 1), (2, 1)]
    kinds.update({(0, 1): item_kind, (1, 1): item_kind, (2, 1): HELMET, (2, 0): item_kind})

    def place(f, art):
        rows, w, h = art
        x = MARGIN + 3 * T + (2 * T - w) / 2
        y = MARGIN + (ROWS * T - h) / 2
        f.over(rows, x, y)

    f = board(kinds)
    place(f, closed)
    between(f, swap_arrows(False), (2, 0), (2, 1))
    frames.append(f)
    k2 = dict(kinds)
    k2[(2, 1)], k2[(2, 0)] = item_kind, HELMET
    f = board(k2, hidden=set(line))
    place(f, closed)
    for cell in line:
        put(f, burst_rows(), *cell)
    frames.append(f)
    f = board({**kinds, **{c: refill(c) for c in line}})
    place(f, closed)
    put(f, highlight_rows(), 3, 1, dx=0.5)
    frames.append(f)
    f = board({**kinds, **{c: refill(c) for c in line}})
    place(f, opened)
    put(f, check_mark(), 3, 1, dx=0.5, dy=0.6)
    frames.append(f)
    return frames


def obstacle():
    # the first obstacle a player meets (level 10's) is a rockfall
    return big_block_pack(lambda: obstacles.rockfall(False), lambda: obstacles.rockfall(True), "rockfall", FOOD)


def cave():
    return big_block_pack(lambda: caves.entrance(False), lambda: caves.entrance(True), "cave", FOOD)


def portal():
    return big_block_pack(lambda: portals.portal(False), lambda: portals.portal(True), "portal", PORTAL_GEM)


def gem():
    return neighbour_pack(ART.tile("gem_closed", lambda: gemblockers.closed(1)), [(3, 1)], BLUE_KEY,
                          ART.tile("gem_opening", lambda: gemblockers.opening(1)))


def chest():
    closed = ART.get("chest_closed", lambda: chests.chest("gold", False), (T * 2, int(T * 2 * 186 / 310)))
    opened = ART.get("chest_opened", lambda: chests.chest("gold", True), (T * 2, int(T * 2 * 186 / 310)))
    key = ART.get("chest_key", lambda: chests.key("gold"))
    frames = []

    def place(f, art):
        rows, w, h = art
        f.over(rows, MARGIN + 3 * T + (2 * T - w) / 2, MARGIN + (ROWS * T - h) / 2)

    kinds = {(c, r): None for c in (3, 4) for r in range(ROWS)}
    f = board(kinds)
    place(f, closed)
    put(f, key, 1, 1)
    frames.append(f)
    f = board(kinds)
    place(f, closed)
    put(f, key, 2, 1, dx=0.5)
    frames.append(f)
    f = board(kinds)
    place(f, closed)
    put(f, key, 3, 1, dx=0.5)
    put(f, highlight_rows(), 3, 1, dx=0.5)
    frames.append(f)
    f = board(kinds)
    place(f, opened)
    put(f, gem_icon(), 3, 0, dx=0.5, dy=0.3)
    put(f, coin(), 4, 0, dy=0.4)
    frames.append(f)
    return frames


# ------------------------------------------------------------------ the pictures beside the board

def panel(f, x0, y0, x1, y1, fill="#f6ecd6", rim="#5b3a1e"):
    f.rect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, hex_rgb(rim))
    f.rect(x0, y0, x1, y1, hex_rgb(fill))


def bar(f, x0, y0, x1, y1, share, colour):
    f.rect(x0 - 2, y0 - 2, x1 + 2, y1 + 2, hex_rgb("#2a1d14"))
    f.rect(x0, y0, x1, y1, hex_rgb("#5a4632"))
    f.rect(x0, y0, x0 + (x1 - x0) * share, y1, hex_rgb(colour))


def fighter(hood, face="#f0c8a0"):
    def draw():
        c = Canvas(70, 80, ss=2)
        c.shape(circle(35, 60, 28), hex_rgb(hood), outline=INK, width=2)
        c.shape(circle(35, 32, 20), hex_rgb(face), outline=INK, width=2)
        c.paint(circle(28, 30, 3), INK)
        c.paint(circle(42, 30, 3), INK)
        return c
    return ART.get(("fighter", hood), draw)


def projectile():
    def draw():
        c = Canvas(30, 30, ss=3)
        c.paint(circle(15, 15, 13), hex_rgb("#ff9a2a", 0.5))
        c.paint(circle(15, 15, 7), hex_rgb("#fff2c0"))
        return c
    return ART.get("projectile", draw)


def battle_scene(enemy_health, you_health, shot=None, steal=None):
    f = Frame()
    f.rect(0, 0, f.w, f.h, hex_rgb("#2b2540"))
    you, foe = fighter("#3a5fb0"), fighter("#7a3a8a", "#b7d88a")
    f.over(you[0], 20, 70)
    f.over(foe[0], f.w - 90, 70)
    bar(f, 16, 40, 96, 52, you_health, "#5ad15a")
    bar(f, f.w - 96, 40, f.w - 16, 52, enemy_health, "#e0503a")
    for i, kind in enumerate((FOOD, FOOD, FOOD)):
        f.over(resize(ART.piece(kind), T, T, 40, 40), 96 + i * 42, 150)
    if shot is not None:
        rows, w, h = projectile()
        f.over(rows, 100 + shot * (f.w - 230), 100)
    if steal is not None:
        panel(f, f.w / 2 - 44, 14, f.w / 2 + 44, 50, "#f2c23a", "#7a4a08")
        if steal:
            f.over(resize(ART.piece(SHIELD), T, T, 40, 40), f.w / 2 - 20 + steal * -70, 60 + steal * 20)
    return f


def battle():
    return [battle_scene(1.0, 1.0), battle_scene(1.0, 1.0, 0.0), battle_scene(1.0, 1.0, 0.5),
            battle_scene(0.6, 1.0, 1.0), battle_scene(0.6, 1.0)]


def battle_steal():
    return [battle_scene(0.7, 0.8, steal=False), battle_scene(0.7, 0.8, steal=0.01),
            battle_scene(0.7, 0.8, steal=0.6), battle_scene(0.7, 0.8, steal=1.0)]


def powerup_pack(symbol, blast):
    frames = []
    sym = symbol()

    def with_icon(f, at):
        rows, w, h = sym
        x, y = at
        f.over(rows, x - w / 2, y - h / 2)

    home = (WIDTH - 24, HEIGHT - 30)
    target = cell_xy(2, 1)
    target = (target[0] + T / 2, target[1] + T / 2)
    for step in (0.0, 0.5, 1.0):
        f = board(dim=True)
        at = (home[0] + (target[0] - home[0]) * step, home[1] + (target[1] - home[1]) * step)
        with_icon(f, at)
        put(f, hand(), 0, 0, dx=(at[0] - MARGIN) / T - 0.2, dy=(at[1] - MARGIN) / T - 0.1)
        frames.append(f)
    f = board(hidden=set(blast))
    for cell in blast:
        put(f, burst_rows(), *cell)
    frames.append(f)
    frames.append(board({cell: refill(cell) for cell in blast}))
    return frames


def powerup_bomb():
    return powerup_pack(lambda: power_up("Bomb"), [(c, r) for c in (1, 2, 3) for r in (0, 1, 2)])


def powerup_lightning():
    frames = powerup_pack(lambda: power_up("Lightning"), [(c, 1) for c in range(COLS)])
    f = board()
    f.over(beam_rows(COLS * T), MARGIN, MARGIN + T + T / 2 - 12)
    frames.insert(3, f)
    return frames[:6]


def sequence():
    """The sequence bar fills as its kinds are matched in order."""
    order = (FOOD, WOOD, STONE)
    frames = []
    for done in range(4):
        f = Frame()
        panel(f, 30, 16, WIDTH - 30, 76)
        for i, kind in enumerate(order):
            x = 50 + i * ((WIDTH - 100) // 3)
            f.over(resize(ART.piece(kind), T, T, 48, 48), x, 22, 1.0 if i < done else 0.35)
            if i < done:
                rows, w, h = check_mark()
                f.over(rows, x + 28, 40)
        if done < 3:
            for c in range(3):
                f.over(resize(ART.piece(order[done]), T, T, 44, 44), 70 + c * 48, 110)
            rows, w, h = highlight_rows(), T, T
            f.over(resize(rows, T, T, 150, 52), 66, 106)
        else:
            rows, w, h = ART.get("burst", tiles.burst)
            f.over(resize(rows, w, h, 90, 90), WIDTH / 2 - 45, 100)
        frames.append(f)
    return frames


def shop():
    frames = []
    for step in range(4):
        f = Frame()
        panel(f, 16, 12, WIDTH - 16, HEIGHT - 12, "#efe0c0", "#5b2d8c")
        for i in range(3):
            x = 34 + i * ((WIDTH - 68) // 3)
            w = (WIDTH - 68) // 3 - 12
            panel(f, x, 36, x + w, HEIGHT - 40, "#fff8e8" if i != 1 or step == 0 else "#fff0a0", "#9a7a4a")
            for g in range(i + 1):
                rows, gw, gh = gem_icon()
                f.over(rows, x + 10 + g * 16, 70 + g * 10)
            f.rect(x + 10, HEIGHT - 70, x + w - 10, HEIGHT - 50, hex_rgb("#3c9a4a"))
        if step >= 1:
            put(f, hand(), 0, 0, dx=(WIDTH / 2 - MARGIN) / T - 0.2, dy=(HEIGHT - 80 - MARGIN) / T)
        if step >= 2:
            for g in range(3):
                rows, gw, gh = gem_icon()
                f.over(rows, WIDTH / 2 - 40 + g * 30 + step * 8, 20 - (step - 2) * 8)
        if step == 3:
            rows, w, h = check_mark()
            f.over(rows, WIDTH - 60, 20)
        frames.append(f)
    return frames


def quests():
    frames = []
    for step in range(4):
        f = Frame()
        panel(f, 40, 12, WIDTH - 40, HEIGHT - 12, "#f3e6c4", "#7a5224")
        for line in range(3):
            y = 40 + line * 30
            f.rect(70, y, WIDTH - 110 - line * 20, y + 8, hex_rgb("#8a6a44"))
        f.over(resize(ART.piece(SHIELD), T, T, 40, 40), 64, 128)
        bar(f, 112, 140, WIDTH - 70, 156, min(1.0, step / 2.0), "#f2c23a")
        if step == 3:
            rows, w, h = check_mark()
            f.over(rows, WIDTH - 80, 30)
            rows, w, h = coin()
            f.over(rows, WIDTH - 86, 72)
            rows, w, h = gem_icon()
            f.over(rows, WIDTH - 120, 70)
        frames.append(f)
    return frames


def castle_picture(built, coin_at=None, glow=False):
    def draw():
        c = Canvas(WIDTH, HEIGHT, ss=2)
        stone, dark = hex_rgb("#b8ab98"), hex_rgb("#4a4038")
        c.paint(box(WIDTH / 2, HEIGHT - 16, WIDTH / 2, 16), hex_rgb("#5d8a3a"))
        wall = union(box(WIDTH / 2, HEIGHT - 62, 90, 40), box(WIDTH / 2 - 90, HEIGHT - 86, 22, 64),
                     box(WIDTH / 2 + 90, HEIGHT - 86, 22, 64))
        c.shape(wall, stone, outline=dark, width=3)
        c.paint(box(WIDTH / 2, HEIGHT - 40, 16, 20, 14), dark)
        for k in (-1, 1):
            c.shape(polygon([(WIDTH / 2 + k * 90 - 28, HEIGHT - 148), (WIDTH / 2 + k * 90, HEIGHT - 186),
                             (WIDTH / 2 + k * 90 + 28, HEIGHT - 148)]), hex_rgb("#b0402a"), outline=dark, width=2)
        if built:
            c.shape(box(WIDTH / 2, HEIGHT - 118, 30, 34), stone, outline=dark, width=3)
            c.shape(polygon([(WIDTH / 2 - 38, HEIGHT - 150), (WIDTH / 2, HEIGHT - 194), (WIDTH / 2 + 38, HEIGHT - 150)]),
                    hex_rgb("#3a6ab0"), outline=dark, width=2)
        else:
            c.paint(subtract(box(WIDTH / 2, HEIGHT - 118, 30, 34), box(WIDTH / 2, HEIGHT - 118, 26, 30)),
                    hex_rgb("#ffffff", 0.8))
        return c
    f = Frame(fill=hex_rgb("#8ec6f0"))
    f.over(ART.get(("castle", built), draw)[0], 0, 0)
    if coin_at is not None:
        rows, w, h = coin()
        f.over(rows, coin_at[0] - w / 2, coin_at[1] - h / 2)
    if glow:
        rows, w, h = ART.get("burst", tiles.burst)
        f.over(resize(rows, w, h, 80, 80), WIDTH / 2 - 40, HEIGHT - 160)
    return f


def castle():
    return [castle_picture(False), castle_picture(False, (40, 30)), castle_picture(False, (WIDTH / 2, 70)),
            castle_picture(True, glow=True), castle_picture(True)]


# ------------------------------------------------------------------ writing

# Pack name -> (frames drawer, the frame used as the still picture).
PACKS = {
    "match3": (match3, 1), "match4": (match4, 3), "match5": (match5, 3), "gold_tiles": (gold_tiles, 0),
    "chains": (chains, 0), "rocks": (rocks, 0), "amphora": (amphora, 0), "bomb": (bomb, 0), "fog": (fog, 0),
    "ice": (ice, 0), "iron_bars": (iron_bars, 0), "obstacle": (obstacle, 0), "cave": (cave, 0),
    "portal": (portal, 0), "chest": (chest, 2), "gem": (gem, 0), "battle": (battle, 2),
    "battle_steal": (battle_steal, 2), "powerup_bomb": (powerup_bomb, 1), "powerup_lightning": (powerup_lightning, 1),
    "sequence": (sequence, 2), "shop": (shop, 2), "quests": (quests, 3), "castle": (castle, 3),
}


def write(w):
    """Draws every pack and picture through the board art's writer and lists the packs."""
    entries = []
    levels = pack_levels(w.root)
    for name, (draw, still) in PACKS.items():
        use_level(levels.get(name, 1))
        frames = draw()
        assert 3 <= len(frames) <= 6, (name, len(frames))
        paths = []
        for n, f in enumerate(frames, 1):
            rows = f.rows()
            write_png(w.path(FOLDER + "%s_%d.png" % (name, n)), f.w, f.h, rows)
            paths.append(FOLDER + "%s_%d" % (name, n))
            if n - 1 == still:
                write_png(w.path(FOLDER + name + ".png"), f.w, f.h, rows)
        entries.append({"name": name, "frames": paths})
    lines = ["{", '  "tutorials": [']
    for i, e in enumerate(entries):
        lines.append("    " + json.dumps(e) + ("," if i + 1 < len(entries) else ""))
    lines += ["  ]", "}"]
    w.text(PACKS_FILE, "\n".join(lines) + "\n")


class _Writer:
    def __init__(self, root):
        self.root = root

    def path(self, rel):
        full = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    def text(self, rel, content):
        with open(self.path(rel), "w", encoding="utf-8") as f:
            f.write(content)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                              "assets")
    write(_Writer(os.path.normpath(root)))


if __name__ == "__main__":
    main()
