"""Floors, goal tiles, blockers, overlays, board edges, backgrounds and effects of the board."""

import math
import random

from raster import (Canvas, box, circle, clamp, ellipse, grow, hex_rgb, intersect, mix, periodic_noise, polygon,
                    regular, ring, segment, shade, subtract, union, value_noise, with_alpha)
from pieces import INK, grad, radial

T = 62  # a map tile and a board cell, in pixels

# Tile family (Consts.CHIPS_SETS column 5) -> (light colour, pattern). The dark tile of the
# checkerboard is the same material in shadow.
FAMILIES = {
    0: ("#8d9cb2", "slate"),
    1: ("#d9c18f", "sandstone"),
    2: ("#93b27c", "moss"),
    4: ("#c29262", "planks"),
    6: ("#e4e1da", "marble"),
    7: ("#a9d4e8", "ice"),
    8: ("#c9825f", "terracotta"),
    9: ("#aa92ca", "crystal"),
    10: ("#80c1b8", "slate"),
    11: ("#78737c", "basalt"),
    12: ("#d9a9b5", "marble"),
    13: ("#d9c172", "sandstone"),
    14: ("#8fb56a", "meadow"),
}


def floor(family, dark, variant):
    """One floor square; light and dark alternate on the board, variants differ in detail."""
    base_hex, pattern = FAMILIES[family]
    base = hex_rgb(base_hex)
    if dark:
        base = shade(base, -0.2)
    seed = family * 100 + variant * 7 + (50 if dark else 0)
    noise = value_noise(seed, 9.0)
    cv = Canvas(T, T, ss=2)
    rng = random.Random(seed)

    def mottled(x, y):
        n = noise(x, y) - 0.5
        return shade(base, n * 0.18)

    cv.paint(box(31, 31, 31, 31), mottled)
    if pattern == "planks":
        for yy in (15.5, 31, 46.5):
            cv.paint(box(31, yy, 31, 0.7), shade(base, -0.35))
        for row, yy in enumerate((7.7, 23.2, 38.7, 54.2)):
            xx = (row * 23 + variant * 11) % 62
            cv.paint(box(xx, yy, 0.7, 7.7), shade(base, -0.3))
            cv.paint(circle((xx + 17) % 62, yy, 1.5), shade(base, -0.25))
    elif pattern in ("marble", "crystal"):
        for _ in range(2):
            x0, y0 = rng.uniform(0, 62), 0
            pts = [(x0, y0)]
            for _ in range(4):
                x0 += rng.uniform(-12, 12)
                y0 += 16
                pts.append((x0, y0))
            for a, b in zip(pts, pts[1:]):
                cv.paint(segment(a[0], a[1], b[0], b[1], 0.6), shade(base, -0.25 if pattern == "marble" else 0.35))
    elif pattern == "ice":
        for _ in range(3):
            x0, y0 = rng.uniform(8, 54), rng.uniform(8, 54)
            a = rng.uniform(0, math.pi)
            cv.paint(segment(x0 - 7 * math.cos(a), y0 - 7 * math.sin(a), x0 + 7 * math.cos(a), y0 + 7 * math.sin(a),
                             0.5), (1, 1, 1, 0.6))
    else:
        for _ in range(4 + variant):
            cv.paint(circle(rng.uniform(6, 56), rng.uniform(6, 56), rng.uniform(0.8, 2.0)),
                     shade(base, rng.choice((-0.22, 0.2))))
        if variant % 2 == 1:
            x0, y0 = rng.uniform(12, 50), rng.uniform(12, 50)
            x1, y1 = x0 + rng.uniform(-12, 12), y0 + rng.uniform(6, 12)
            cv.paint(segment(x0, y0, x1, y1, 0.55), shade(base, -0.35))
            cv.paint(segment(x1, y1, x1 + rng.uniform(-6, 6), y1 + 6, 0.5), shade(base, -0.35))
    # A soft bevel, so the squares read as tiles without breaking the board's surface.
    cv.paint(box(31, 1, 31, 1), (1, 1, 1, 0.22))
    cv.paint(box(1, 31, 1, 31), (1, 1, 1, 0.16))
    cv.paint(box(31, 61, 31, 1), (0, 0, 0, 0.18))
    cv.paint(box(61, 31, 1, 31), (0, 0, 0, 0.14))
    return cv


def seamless(family, tx, ty):
    """Part (tx, ty) of a 4 x 2 block whose pattern runs on across tile edges and repeats."""
    base = hex_rgb(FAMILIES[family][0])
    noise = periodic_noise(family, 31.0, 4 * T, 2 * T)
    fine = periodic_noise(family + 1, 15.5, 4 * T, 2 * T)
    path = hex_rgb("#c9b27a")
    cv = Canvas(T, T, ss=2)
    ox, oy = tx * T, ty * T

    def ground(x, y):
        gx, gy = x + ox, y + oy
        n = noise(gx, gy)
        f = fine(gx, gy) - 0.5
        c = mix(base, path, clamp((n - 0.55) * 6))
        return shade(c, f * 0.2)

    cv.paint(box(31, 31, 31, 31), ground)
    rng = random.Random(tx * 10 + ty)
    for _ in range(5):
        x, y = rng.uniform(4, 58), rng.uniform(6, 58)
        cv.paint(segment(x, y, x + rng.uniform(-2, 2), y - 4, 0.6), shade(base, -0.3))
    return cv


# ------------------------------------------------------------------ cells_sheet tiles

def goal_gold():
    cv = Canvas(T, T, ss=3)
    gold = hex_rgb("#e9bd3c")
    cv.shape(box(31, 31, 29, 29, 5), grad(gold, 2, 60, 0.3, -0.3), hex_rgb("#7a5010"), 1.5)
    cv.paint(box(31, 31, 21, 21, 3), shade(gold, -0.15))
    cv.paint(polygon(regular(31, 31, 14, 4, -90)), shade(gold, 0.35))
    cv.paint(polygon(regular(31, 31, 7, 4, -90)), shade(gold, -0.25))
    cv.paint(intersect(box(31, 31, 29, 29, 5), segment(-5, 40, 40, -5, 5)), (1, 1, 1, 0.35))
    return cv


def goal_ground():
    cv = Canvas(T, T, ss=3)
    dirt = hex_rgb("#8b5b35")
    noise = value_noise(11, 7.0)
    cv.shape(box(31, 31, 29, 29, 6), lambda x, y: shade(dirt, (noise(x, y) - 0.5) * 0.35), hex_rgb("#3a2414"), 1.5)
    rng = random.Random(3)
    for _ in range(9):
        cv.shape(ellipse(rng.uniform(9, 53), rng.uniform(9, 53), rng.uniform(2, 3.5), rng.uniform(1.5, 2.5)),
                 hex_rgb("#a88a6c"), hex_rgb("#4a3020"), 0.7)
    return cv


def goal_grass():
    cv = Canvas(T, T, ss=3)
    green = hex_rgb("#5fae3c")
    cv.shape(box(31, 31, 29, 29, 6), grad(green, 2, 60, 0.15, -0.25), hex_rgb("#24501a"), 1.5)
    rng = random.Random(5)
    for _ in range(26):
        x, y = rng.uniform(7, 55), rng.uniform(12, 56)
        cv.paint(segment(x, y, x + rng.uniform(-3, 3), y - rng.uniform(5, 8), 0.8), shade(green, 0.3))
    for _ in range(3):
        x, y = rng.uniform(12, 50), rng.uniform(12, 50)
        cv.paint(circle(x, y, 2.2), hex_rgb("#ffe860"))
    return cv


def goal_sand():
    cv = Canvas(T, T, ss=3)
    sand = hex_rgb("#e6cf92")
    cv.shape(box(31, 31, 29, 29, 6), grad(sand, 2, 60, 0.2, -0.15), hex_rgb("#8a6a30"), 1.5)
    for yy in (14, 26, 38, 50):
        for xx in (10, 30, 50):
            cv.paint(intersect(ring(xx, yy + 8, 10, 1.3), box(xx, yy, 9, 4)), shade(sand, -0.2))
    return cv


def plain_cell():
    cv = Canvas(T, T, ss=2)
    cv.paint(box(31, 31, 31, 31), hex_rgb("#b7bcc4"))
    cv.paint(box(31, 31, 29, 29, 3), hex_rgb("#c9ced6"))
    return cv


def crate():
    cv = Canvas(T, T, ss=3)
    wood = hex_rgb("#b9823f")
    cv.shape(box(31, 31, 28, 28, 3), grad(wood, 3, 59, 0.2, -0.3), INK, 2.0)
    cv.paint(subtract(box(31, 31, 28, 28, 3), box(31, 31, 21, 21, 1)), shade(wood, -0.2))
    cv.paint(intersect(box(31, 31, 21, 21), union(segment(10, 10, 52, 52, 3.5), segment(52, 10, 10, 52, 3.5))),
             shade(wood, -0.1))
    for px, py in ((7, 7), (55, 7), (7, 55), (55, 55)):
        cv.paint(circle(px, py, 1.8), hex_rgb("#5a5a60"))
    return cv


def dirt_blocker(top_grass=False):
    cv = Canvas(T, T, ss=3)
    dirt = hex_rgb("#6f4426")
    noise = value_noise(21 if top_grass else 23, 6.0)
    mound = union(box(31, 38, 29, 21, 8), ellipse(31, 26, 27, 20))
    cv.shape(mound, lambda x, y: shade(dirt, (noise(x, y) - 0.5) * 0.4 - (y - 31) / 140), INK, 2.0)
    rng = random.Random(9)
    for _ in range(6):
        cv.paint(circle(rng.uniform(10, 52), rng.uniform(20, 54), rng.uniform(1.5, 3)), hex_rgb("#9a7454"))
    if top_grass:
        green = hex_rgb("#4f9e34")
        cap = intersect(mound, box(31, 12, 31, 9))
        cv.paint(cap, green)
        for i in range(12):
            x = 7 + i * 4.4
            cv.paint(polygon([(x - 2, 20), (x + 2, 20), (x + 0.5, 25 + (i % 3) * 2)]), green)
        for i in range(10):
            x = 8 + i * 5
            cv.paint(segment(x, 8, x + 1, 4, 0.8), shade(green, 0.3))
    return cv


def iron_bars():
    cv = Canvas(T, T, ss=3)
    iron = hex_rgb("#4c5260")
    frame = subtract(box(31, 31, 30, 30, 3), box(31, 31, 25, 25, 1))
    cv.shape(frame, grad(iron, 0, 62, 0.3, -0.2), INK, 1.2)
    for xx in (15.5, 31, 46.5):
        cv.shape(box(xx, 31, 2.4, 27), grad(iron, 0, 62, 0.35, -0.25), INK, 1.0)
    cv.shape(box(31, 31, 27, 2.4), shade(iron, 0.15), INK, 1.0)
    return cv


def fog():
    cv = Canvas(T, T, ss=2)
    noise = value_noise(31, 10.0)
    puffs = union(circle(20, 36, 15), circle(40, 34, 16), circle(30, 22, 14), circle(31, 44, 15))
    cv.paint(grow(puffs, 2), (0.8, 0.84, 0.9, 0.6))
    cv.paint(puffs, lambda x, y: (0.93, 0.95, 0.98, 0.78 + (noise(x, y) - 0.5) * 0.3))
    return cv


def web():
    cv = Canvas(T, T, ss=3)
    silk = (0.96, 0.97, 1.0, 0.9)
    cx, cy = 31, 31
    for i in range(8):
        a = math.radians(22.5 + 45 * i)
        cv.paint(segment(cx, cy, cx + 34 * math.cos(a), cy + 34 * math.sin(a), 0.7), silk)
    for r in (7, 14, 21, 28):
        pts = [(cx + r * math.cos(math.radians(22.5 + 45 * i)), cy + r * math.sin(math.radians(22.5 + 45 * i)))
               for i in range(8)]
        for a, b in zip(pts, pts[1:] + pts[:1]):
            cv.paint(segment(a[0], a[1], b[0], b[1], 0.55), silk)
    cv.paint(circle(cx, cy, 3), (0.2, 0.2, 0.25, 0.8))
    return cv


def ice(strength):
    cv = Canvas(T, T, ss=3)
    alpha = {1: 0.42, 2: 0.58, 3: 0.74}.get(strength, 0.6)
    tint = hex_rgb("#bfe8ff")
    cv.paint(box(31, 31, 29, 29, 7), (0.85, 0.95, 1.0, 0.55))
    cv.paint(box(31, 31, 28, 28, 6), lambda x, y: with_alpha(shade(tint, (62 - x - y) / 250), alpha))
    cv.paint(intersect(box(31, 31, 28, 28, 6), segment(4, 26, 26, 4, 3.5)), (1, 1, 1, 0.55))
    cv.paint(intersect(box(31, 31, 28, 28, 6), segment(14, 46, 46, 14, 1.5)), (1, 1, 1, 0.45))
    for i in range(strength):
        cv.paint(box(10 + i * 7, 53, 2.2, 2.2, 0.6), (1, 1, 1, 0.9))
    return cv


def chain_links(cv, x0, y0, x1, y1, metal):
    n = 5
    for i in range(n):
        t = (i + 0.5) / n
        cx, cy = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        a = math.atan2(y1 - y0, x1 - x0)
        L = math.hypot(x1 - x0, y1 - y0) / n * 0.62
        dx, dy = math.cos(a) * L / 2, math.sin(a) * L / 2
        if i % 2 == 0:
            link = subtract(segment(cx - dx, cy - dy, cx + dx, cy + dy, 4.6), segment(cx - dx, cy - dy, cx + dx, cy + dy, 2))
        else:
            link = segment(cx - dx * 1.1, cy - dy * 1.1, cx + dx * 1.1, cy + dy * 1.1, 1.8)
        cv.shape(link, metal, INK, 1.0)


def chain(level):
    cv = Canvas(T, T, ss=3)
    metal = hex_rgb("#b8bcc6")
    chain_links(cv, 2, 60, 60, 2, metal)
    if level >= 2:
        chain_links(cv, 2, 2, 60, 60, shade(metal, -0.1))
    cv.shape(box(31, 31, 6, 5, 1.5), hex_rgb("#d8a83a"), INK, 1.2)
    cv.paint(circle(31, 30, 1.6), INK)
    return cv


def rune_rock():
    cv = Canvas(T, T, ss=3)
    rock = hex_rgb("#8c8478")
    cv.shape(polygon(regular(31, 31, 29, 8, -67.5)), grad(rock, 2, 60, 0.25, -0.35), INK, 2.0)
    glow = hex_rgb("#6fe0ff")
    for a, b in (((31, 14), (31, 48)), ((31, 22), (42, 16)), ((31, 30), (20, 24)), ((31, 40), (42, 34))):
        cv.paint(segment(a[0], a[1], b[0], b[1], 2.4), with_alpha(glow, 0.5))
        cv.paint(segment(a[0], a[1], b[0], b[1], 1.1), hex_rgb("#e8fbff"))
    return cv


# The rock around a buried rune: one 3 x 3 boulder cut into nine pieces ("rune_0" ... "rune_8",
# 4 the centre); the borders trace the boulder's outer edge on the outer pieces.
def _boulder():
    return box(93, 93, 88, 88, 38)


def rune_piece(piece):
    cv = Canvas(T, T, ss=2)
    ox, oy = (piece % 3) * T, (piece // 3) * T
    rock = hex_rgb("#8f877a")
    noise = value_noise(77, 11.0)
    b = _boulder()
    sdf = lambda x, y: b(x + ox, y + oy)
    cv.paint(sdf, lambda x, y: shade(rock, (noise(x + ox, y + oy) - 0.5) * 0.35 - (y + oy - 93) / 500))
    rng = random.Random(piece)
    for _ in range(3):
        x, y = rng.uniform(8, 54), rng.uniform(8, 54)
        if sdf(x, y) < -6:
            cv.paint(segment(x, y, x + rng.uniform(-8, 8), y + rng.uniform(-8, 8), 0.6), shade(rock, -0.4))
    if piece == 4:
        cv.paint(circle(31, 31, 17), shade(rock, -0.35))
        cv.paint(ring(31, 31, 17, 1.6), shade(rock, 0.3))
    return cv


def rune_border(piece, second=False):
    cv = Canvas(T, T, ss=2)
    ox, oy = (piece % 3) * T, (piece // 3) * T
    b = _boulder()
    edge = lambda x, y: abs(b(x + ox, y + oy) + 1.5) - 1.8
    cv.paint(edge, INK if not second else hex_rgb("#5a544a"))
    if second:
        cv.paint(lambda x, y: abs(b(x + ox, y + oy) + 6) - 0.8, (1, 1, 1, 0.35))
    return cv


def top_item_in_rock():
    """The rock rim over a buried item's icon, drawn at the icon's scale: its opening is a little
    inside the 56-pixel middle of the icon that shows through the rock, so the window's edges
    sit under the rim."""
    cv = Canvas(T, T, ss=3)
    rock = hex_rgb("#8f877a")
    frame = subtract(box(31, 31, 29, 29, 9), box(31, 31, 24, 24, 6))
    cv.shape(frame, grad(rock, 4, 58, 0.3, -0.35), INK, 1.5)
    return cv


# ------------------------------------------------------------------ board edges

EDGE = hex_rgb("#5a4632")
W = 12  # the frame's width inside the edge tile, next to the board


def _frame(cv, sdf):
    cv.shape(sdf, grad(EDGE, 0, 62, 0.3, -0.3), INK, 1.5)


def edge_piece(local):
    """Pieces of the frame round the board; each lies on a position outside the board and
    borders the side where the playing cells are."""
    cv = Canvas(T, T, ss=2)
    bottom = box(31, 62 - W / 2, 33, W / 2)
    top = box(31, W / 2, 33, W / 2)
    left = box(W / 2, 31, W / 2, 33)
    right = box(62 - W / 2, 31, W / 2, 33)
    corner = lambda cx, cy: box(cx, cy, W / 2 + 1, W / 2 + 1, 4)
    variant = 0
    if 1 <= local <= 4:
        _frame(cv, bottom)
        variant = local
    elif 9 <= local <= 12:
        _frame(cv, top)
        variant = local - 8
    elif local == 6:
        _frame(cv, right)
    elif local == 7:
        _frame(cv, left)
    elif local in (0, 24):
        _frame(cv, corner(62 - W / 2, 62 - W / 2))
    elif local in (5, 25):
        _frame(cv, corner(W / 2, 62 - W / 2))
    elif local in (8, 32):
        _frame(cv, corner(62 - W / 2, W / 2))
    elif local in (13, 33):
        _frame(cv, corner(W / 2, W / 2))
    elif local == 14:
        _frame(cv, union(box(31, 62 - W / 2, 33, W / 2), box(62 - W / 2, 31, W / 2, 33)))
    elif local == 15:
        _frame(cv, union(box(31, 62 - W / 2, 33, W / 2), box(W / 2, 31, W / 2, 33)))
    elif local == 16:
        _frame(cv, union(box(31, W / 2, 33, W / 2), box(62 - W / 2, 31, W / 2, 33)))
    elif local == 17:
        _frame(cv, union(box(31, W / 2, 33, W / 2), box(W / 2, 31, W / 2, 33)))
    else:
        return None
    if local in (24, 25, 32, 33):
        cx = 62 - W / 2 if local in (24, 32) else W / 2
        cy = 62 - W / 2 if local in (24, 25) else W / 2
        cv.paint(circle(cx, cy, 3), hex_rgb("#c8a050"))
    # The side variants carry rivets in different places, so the random swap shows.
    if variant:
        y = 62 - W / 2 if local <= 4 else W / 2
        for i in range(variant):
            cv.paint(circle(10 + i * 14 + variant * 2, y, 1.6), hex_rgb("#c8a050"))
    return cv


# ------------------------------------------------------------------ backgrounds

BACKGROUNDS = {
    3: ("#3a4a7a", "#d89a70", "#2a3a30", "hills"),
    6: ("#6aa8d8", "#d8f0ff", "#2e5a2a", "forest"),
    7: ("#2a1e3a", "#6a4a8a", "#1e1628", "crags"),
    9: ("#e8a860", "#fff0c0", "#b07840", "dunes"),
}

BG_W, BG_H = 320, 240  # drawn small and scaled up by the template: the board covers most of it


def background(number):
    sky, glow, land, kind = BACKGROUNDS[number]
    sky, glow, land = hex_rgb(sky), hex_rgb(glow), hex_rgb(land)
    cv = Canvas(BG_W, BG_H, ss=1)
    cv.paint(box(BG_W / 2, BG_H / 2, BG_W / 2, BG_H / 2), lambda x, y: mix(sky, glow, clamp(y / BG_H * 1.2)))
    rng = random.Random(number)
    for layer in range(3):
        base = BG_H * (0.55 + layer * 0.15)
        col = shade(land, 0.25 - layer * 0.2)
        amp = 18 - layer * 4
        phase = rng.uniform(0, 6.28)
        freq = (0.018 if kind != "crags" else 0.05) * (1 + layer * 0.4)

        def ridge(x, y, base=base, amp=amp, phase=phase, freq=freq):
            h = base - amp * math.sin(x * freq + phase) - amp * 0.5 * math.sin(x * freq * 2.3 + phase * 2)
            if kind == "crags":
                h -= abs(math.sin(x * freq * 3.1 + phase)) * amp
            return h - y

        cv.paint(ridge, col)
        if kind == "forest":
            for _ in range(14):
                x = rng.uniform(0, BG_W)
                yb = base - amp * math.sin(x * freq + phase) - amp * 0.5 * math.sin(x * freq * 2.3 + phase * 2)
                cv.paint(polygon([(x, yb - 28 + layer * 6), (x - 9, yb + 2), (x + 9, yb + 2)]), shade(col, -0.15))
    if kind in ("hills", "crags"):
        # The background is drawn small and shown four times larger, square pixels and all: a
        # star of a pixel or less turns into a grey block there, so each star is a whole bright
        # pixel with a dimmer cross round it, which reads as a twinkle at that size.
        for _ in range(30):
            x, y = int(rng.uniform(1, BG_W - 1)), int(rng.uniform(1, BG_H * 0.45))
            big = rng.uniform(0.5, 1.2) > 0.85
            for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
                cv.paint(box(x + dx + 0.5, y + dy + 0.5, 0.5, 0.5), (1, 1, 0.9, 0.55 if big else 0.3))
            cv.paint(box(x + 0.5, y + 0.5, 0.5, 0.5), (1, 1, 0.92, 1))
    return cv


def cave_back():
    """The back wall of a cave, shown behind a cave board: dark rock lit from the middle."""
    cv = Canvas(BG_W, BG_H, ss=1)
    rock = hex_rgb("#2e2630")
    glow = hex_rgb("#5a4a3a")
    noise = value_noise(9, 22.0)

    def colour(x, y):
        d = math.hypot((x - BG_W / 2) / BG_W, (y - BG_H * 0.45) / BG_H)
        return shade(mix(glow, rock, clamp(d * 1.8)), (noise(x, y) - 0.5) * 0.35)

    cv.paint(box(BG_W / 2, BG_H / 2, BG_W / 2, BG_H / 2), colour)
    rng = random.Random(0)
    for _ in range(40):
        cv.paint(circle(rng.uniform(0, BG_W), rng.uniform(0, BG_H), rng.uniform(0.4, 1.0)), (0.9, 0.8, 0.5, 0.5))
    return cv


def cave_bottom():
    """The rocky floor of a cave level, seen from the side."""
    cv = Canvas(BG_W, BG_H // 2, ss=1)
    rock = hex_rgb("#4a3e48")
    noise = value_noise(5, 14.0)

    def top(x):
        return 30 + 10 * math.sin(x * 0.05) + 6 * math.sin(x * 0.17)

    cv.paint(lambda x, y: top(x) - y, lambda x, y: shade(rock, (noise(x, y) - 0.5) * 0.5 - (y - 30) / 300))
    cv.paint(lambda x, y: abs(top(x) + 1 - y) - 1.2, shade(rock, 0.35))
    return cv


def chest(opened):
    cv = Canvas(T, T, ss=3)
    wood = hex_rgb("#9a5a2a")
    gold = hex_rgb("#e8b628")
    cv.shape(box(31, 42, 24, 14, 3), grad(wood, 28, 56, 0.2, -0.3), INK, 2.0)
    if opened:
        cv.paint(box(31, 30, 22, 3), hex_rgb("#ffe27a"))
        cv.shape(box(31, 14, 24, 8, 3), grad(wood, 6, 22, 0.3, -0.2), INK, 2.0)
        for i in range(5):
            cv.shape(circle(18 + i * 6.5, 29 - (i % 2) * 2, 3.2), gold, INK, 0.8)
    else:
        cv.shape(box(31, 24, 24, 9, 5), grad(wood, 15, 33, 0.3, -0.2), INK, 2.0)
    cv.paint(box(31, 40, 24, 2), gold)
    cv.shape(box(31, 36, 4, 5, 1), gold, INK, 1.0)
    return cv


# ------------------------------------------------------------------ effects

def burst(colour="#ffd84a"):
    cv = Canvas(T, T, ss=3)
    col = hex_rgb(colour)
    pts = []
    for i in range(16):
        r = 29 if i % 2 == 0 else 12
        a = math.radians(-90 + 22.5 * i)
        pts.append((31 + r * math.cos(a), 31 + r * math.sin(a)))
    cv.paint(polygon(pts), with_alpha(col, 0.85))
    cv.paint(circle(31, 31, 10), (1, 1, 0.9, 0.95))
    return cv


def shards():
    cv = Canvas(T, T, ss=3)
    rng = random.Random(4)
    for _ in range(7):
        x, y = rng.uniform(10, 52), rng.uniform(10, 52)
        a = rng.uniform(0, 6.28)
        pts = [(x + 7 * math.cos(a), y + 7 * math.sin(a)), (x + 3 * math.cos(a + 2.2), y + 3 * math.sin(a + 2.2)),
               (x + 4 * math.cos(a + 4), y + 4 * math.sin(a + 4))]
        cv.shape(polygon(pts), (0.8, 0.95, 1.0, 0.85), hex_rgb("#4a88b0"), 0.6)
    return cv


def highlight():
    cv = Canvas(T, T, ss=3)
    cv.paint(subtract(box(31, 31, 30, 30, 8), box(31, 31, 26, 26, 6)), (1, 0.95, 0.55, 0.95))
    cv.paint(box(31, 31, 26, 26, 6), (1, 1, 0.8, 0.15))
    return cv


def outline(colour="#7affff"):
    cv = Canvas(T, T, ss=3)
    cv.paint(subtract(box(31, 31, 30, 30, 6), box(31, 31, 27, 27, 4)), with_alpha(hex_rgb(colour), 0.9))
    return cv


def arrow():
    cv = Canvas(T, T, ss=3)
    cv.shape(polygon([(31, 58), (12, 34), (24, 34), (24, 6), (38, 6), (38, 34), (50, 34)]), hex_rgb("#7cf05a"),
             INK, 1.8)
    return cv


def spark(colour):
    cv = Canvas(T, T, ss=3)
    col = hex_rgb(colour)
    for r, a in ((26, 0.15), (18, 0.3), (10, 0.6)):
        cv.paint(circle(31, 31, r), with_alpha(col, a))
    cv.paint(circle(31, 31, 5), (1, 1, 1, 0.95))
    return cv
