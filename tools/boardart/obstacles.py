"""The obstacle tile set's pictures: every obstacle type closed (obstacles_sheet_1) and opened
(obstacles_sheet_1_fixed, the same sprite rectangles, so the board swaps the texture), with
their atlases, and the padlock shown over a locked obstacle (the board effect "ObstacleLock").

Each type owns a block of two columns by four rows of 62-pixel tiles (see docs/tilesets.md):
the body, two by three cells, is drawn as one picture and cut into its six tiles; the fourth
row holds two fringe tiles drawn over the playing cells beside the body. The type order and
the sheet's size are the level generator's (tools/levelgen/levelgen.py).

Run alone from the repository root (python3 tools/boardart/obstacles.py [assets folder]) or
as part of boardart.py, which lists the atlases and the padlock in the asset cache."""

import math
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (Canvas, Image, box, circle, ellipse, grid_frames, hex_rgb, mix, polygon,  # noqa: E402
                    ring, segment, shade, subtract, union, with_alpha, write_png)

T = 62
TYPES = ("lians", "pulldowngate", "magicmirror", "painbrush", "holewithwater", "rockfall")
COLUMNS, ROWS = 12, 4
BODY_W, BODY_H = 2, 3
BW, BH = BODY_W * T, BODY_H * T
INK = hex_rgb("#24180e")
SHEET = "obstacles_sheet_1"
FIXED = "obstacles_sheet_1_fixed"
LOCK_SPRITE = "Sprites/Board/Effects/obstacle_lock"
LOCK_TEMPLATE = "Prefabs/Board/Animations/ObstacleLock"


def _bb(x0, y0, x1, y1):
    return (x0, y0, x1, y1)


# ------------------------------------------------------------------ bodies

def _stone_frame(c, inner_w):
    """A stone arch over the body, with its opening inner_w wide; the opening's sdf."""
    stone = hex_rgb("#8b8478")
    outer = union(box(BW / 2, BH / 2 + 14, BW / 2 - 3, BH / 2 - 17, 4), circle(BW / 2, 58, BW / 2 - 3))
    opening = union(box(BW / 2, BH / 2 + 22, inner_w, BH / 2 - 22), circle(BW / 2, 62, inner_w))
    c.shape(subtract(outer, opening), stone, outline=INK, width=2)
    for k in range(5):  # joints of the blocks
        y = 70 + k * 24
        c.paint(box(8, y, 6, 1), shade(stone, -0.35))
        c.paint(box(BW - 8, y, 6, 1), shade(stone, -0.35))
    return opening


def lians(opened):
    c = Canvas(BW, BH, ss=2)
    rng = random.Random(11)
    bark = hex_rgb("#5b3a1e")
    c.shape(box(BW / 2, 7, BW / 2 - 2, 5, 3), bark, outline=INK, width=2)
    green = hex_rgb("#3f8a2e")
    strands = 7
    for k in range(strands):
        x0 = 10 + k * (BW - 20) / (strands - 1)
        length = 26 if opened else BH - 8 - rng.uniform(0, 14)
        phase = rng.uniform(0, 6.28)
        pts = []
        y = 10.0
        while y < length:
            pts.append((x0 + 5 * math.sin(phase + y / 17.0), y))
            y += 7
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            c.paint(segment(ax, ay, bx, by, 3.2), INK, bbox=_bb(min(ax, bx) - 5, ay - 5, max(ax, bx) + 5, by + 5))
            c.paint(segment(ax, ay, bx, by, 2.0), shade(green, -0.15),
                    bbox=_bb(min(ax, bx) - 4, ay - 4, max(ax, bx) + 4, by + 4))
        for i, (lx, ly) in enumerate(pts[1::2]):
            side = 1 if (i + k) % 2 else -1
            leaf = ellipse(lx + side * 6, ly, 6, 3.5)
            c.shape(leaf, shade(green, 0.15 * (i % 3)), outline=INK, width=1.2,
                    bbox=_bb(lx - 14, ly - 7, lx + 14, ly + 7))
        if opened:  # the cut end
            ex, ey = pts[-1]
            c.paint(circle(ex, ey + 2, 3), hex_rgb("#c8e0a0"), bbox=_bb(ex - 4, ey - 2, ex + 4, ey + 6))
    return c


def pulldowngate(opened):
    c = Canvas(BW, BH, ss=2)
    c.paint(union(box(BW / 2, BH / 2 + 22, 44, BH / 2 - 22), circle(BW / 2, 62, 44)),
            hex_rgb("#2a2622", 0.9 if not opened else 0.35))
    iron = hex_rgb("#5d6670")
    drop = 0 if not opened else -112
    bars = []
    for k in range(6):
        x = BW / 2 - 35 + k * 14
        bars.append(segment(x, 40 + drop, x, 176 + drop, 2.6))
    for k in range(5):
        y = 56 + k * 26 + drop
        bars.append(segment(BW / 2 - 40, y, BW / 2 + 40, y, 2.4))
    grid = union(*bars)
    opening = union(box(BW / 2, BH / 2 + 22, 44, BH / 2 - 22), circle(BW / 2, 62, 44))
    c.shape(lambda x, y: max(grid(x, y), opening(x, y)), iron, outline=INK, width=1.5)
    if not opened:
        for k in range(6):  # spikes at the bottom
            x = BW / 2 - 35 + k * 14
            c.shape(polygon([(x - 4, 174), (x + 4, 174), (x, 184)]), shade(iron, 0.2), outline=INK, width=1)
    _stone_frame(c, 44)
    # the winch wheel on the arch
    c.shape(ring(BW / 2, 18, 11, 4), hex_rgb("#a0713a"), outline=INK, width=1.5)
    return c


def magicmirror(opened):
    c = Canvas(BW, BH, ss=2)
    gold = hex_rgb("#d9a82e")
    glass = ellipse(BW / 2, BH / 2, 46, 76)
    if opened:
        c.paint(glass, lambda x, y: mix(hex_rgb("#e8fbff"), hex_rgb("#8fd8ff"),
                                        min(1.0, math.hypot(x - BW / 2, (y - BH / 2) * 0.6) / 46)))
    else:
        def swirl(x, y):
            a = math.atan2(y - BH / 2, x - BW / 2)
            r = math.hypot(x - BW / 2, (y - BH / 2) * 0.6)
            t = 0.5 + 0.5 * math.sin(a * 3 + r / 7)
            return mix(hex_rgb("#2c0f4a"), hex_rgb("#7a3ab8"), t)
        c.paint(glass, swirl)
    c.shape(subtract(ellipse(BW / 2, BH / 2, 56, 86), glass), gold, outline=INK, width=2)
    for k in range(8):
        a = k * math.pi / 4
        gx, gy = BW / 2 + 51 * math.cos(a), BH / 2 + 81 * math.sin(a)
        c.shape(circle(gx, gy, 4), hex_rgb("#6ae0ff") if k % 2 else hex_rgb("#ff5a8a"), outline=INK, width=1,
                bbox=_bb(gx - 7, gy - 7, gx + 7, gy + 7))
    if opened:
        c.paint(ellipse(BW / 2 - 16, BH / 2 - 30, 8, 18), hex_rgb("#ffffff", 0.7))
    return c


def painbrush(opened):
    c = Canvas(BW, BH, ss=2)
    wood = hex_rgb("#8a5a2e")
    for x0, x1 in ((20, 8), (BW - 20, BW - 8)):  # easel legs
        c.shape(segment(x0, 30, x1, BH - 4, 4), wood, outline=INK, width=1.5)
    c.shape(segment(BW / 2, 10, BW / 2, BH - 8, 4), shade(wood, -0.15), outline=INK, width=1.5)
    canvas = box(BW / 2, 88, 52, 64, 2)
    if opened:
        def scene(x, y):
            if y < 92:
                return mix(hex_rgb("#9ad8ff"), hex_rgb("#e8f6ff"), (y - 24) / 68)
            return mix(hex_rgb("#5cb04a"), hex_rgb("#2e7a2a"), (y - 92) / 60)
        c.paint(canvas, scene)
        c.paint(circle(BW / 2 + 26, 48, 10), hex_rgb("#ffe45a"))
        c.paint(polygon([(20, 100), (52, 62), (84, 100)]), hex_rgb("#7a8aa0"))
        c.paint(polygon([(46, 100), (76, 70), (108, 100)]), hex_rgb("#8e9cb0"))
        c.paint(box(BW / 2 - 8, 122, 10, 8, 2), hex_rgb("#c0503a"))
    else:
        c.paint(canvas, hex_rgb("#efe8da"))
        c.paint(box(BW / 2, 88, 44, 56, 2), hex_rgb("#f8f4ea"))
    c.shape(subtract(box(BW / 2, 88, 56, 68, 3), canvas), hex_rgb("#b58a4a"), outline=INK, width=2)
    c.shape(box(BW / 2, 160, 50, 5, 2), wood, outline=INK, width=1.5)
    return c


def holewithwater(opened):
    c = Canvas(BW, BH, ss=2)
    rng = random.Random(5)
    hole = ellipse(BW / 2, BH / 2, 52, 82)
    c.paint(hole, lambda x, y: mix(hex_rgb("#1e5a8a"), hex_rgb("#0c2440"),
                                  min(1.0, math.hypot(x - BW / 2, (y - BH / 2) * 0.63) / 52)))
    for k in range(4):
        c.paint(subtract(ellipse(BW / 2 + rng.uniform(-14, 14), 40 + k * 36, 20, 5),
                         ellipse(BW / 2, 40 + k * 36 + 1, 17, 3.5)), hex_rgb("#9ad0f0", 0.6))
    stones = []
    for k in range(22):
        a = k * 2 * math.pi / 22
        stones.append(circle(BW / 2 + 56 * math.cos(a), BH / 2 + 86 * math.sin(a), 7 + rng.uniform(0, 3)))
    c.shape(subtract(union(*stones), hole), hex_rgb("#8f887c"), outline=INK, width=1.5)
    if opened:  # planks laid across the water
        plank = hex_rgb("#b98a4e")
        for k in range(7):
            y = 22 + k * 22
            c.shape(box(BW / 2, y, 54, 9, 2), shade(plank, 0.08 * (k % 2)), outline=INK, width=1.5)
            c.paint(circle(BW / 2 - 46, y, 1.6), INK)
            c.paint(circle(BW / 2 + 46, y, 1.6), INK)
    return c


def rockfall(opened):
    c = Canvas(BW, BH, ss=2)
    rng = random.Random(23)
    rock = hex_rgb("#7d7a74")
    if opened:
        spots = [(14, 170, 10), (BW - 16, 168, 11), (24, 178, 6), (BW - 30, 178, 6), (BW / 2, 180, 5)]
    else:
        spots = []
        for row in range(5):
            for k in range(3 - row % 2):
                x = 22 + k * 40 + (20 if row % 2 else 0) + rng.uniform(-5, 5)
                y = BH - 26 - row * 34 + rng.uniform(-4, 4)
                spots.append((x, y, 22 + rng.uniform(-3, 4)))
    for x, y, r in spots:
        boulder = polygon([(x + r * math.cos(a) * rng.uniform(0.8, 1.05), y + r * 0.85 * math.sin(a))
                           for a in [i * math.pi / 4 for i in range(8)]])
        tone = shade(rock, rng.uniform(-0.15, 0.15))
        c.shape(boulder, tone, outline=INK, width=2, bbox=_bb(x - r - 4, y - r - 4, x + r + 4, y + r + 4))
        c.paint(ellipse(x - r * 0.3, y - r * 0.35, r * 0.3, r * 0.18), shade(tone, 0.35),
                bbox=_bb(x - r, y - r, x + r, y + r))
    return c


def fringe(type_name, side):
    """A fringe tile: a small piece of the obstacle over a playing cell (left: side 0)."""
    c = Canvas(T, T, ss=2)
    rng = random.Random(31 + side + TYPES.index(type_name) * 7)
    if type_name == "lians":
        green = hex_rgb("#3f8a2e")
        for k in range(3):
            x = 12 + k * 18
            c.shape(ellipse(x, 6 + k * 3, 8, 4), shade(green, 0.1 * k), outline=INK, width=1)
    elif type_name in ("rockfall", "holewithwater", "pulldowngate"):
        for k in range(3):
            x = (10 if side == 0 else 40) + k * 7
            y = 54 - rng.uniform(0, 5)
            c.shape(circle(x, y, 4 + rng.uniform(0, 2)), hex_rgb("#8f887c"), outline=INK, width=1)
    else:
        sparkle = hex_rgb("#ffe08a", 0.9) if type_name == "magicmirror" else hex_rgb("#d04a3a", 0.9)
        for k in range(3):
            x, y = 14 + k * 16, 10 + rng.uniform(0, 40)
            c.paint(circle(x, y, 2.5), sparkle)
    return c


BODIES = {"lians": lians, "pulldowngate": pulldowngate, "magicmirror": magicmirror, "painbrush": painbrush,
          "holewithwater": holewithwater, "rockfall": rockfall}


def padlock():
    c = Canvas(64, 64, ss=3)
    c.shape(subtract(ring(32, 24, 13, 5), box(32, 38, 22, 10)), hex_rgb("#c4c9d0"), outline=INK, width=2)
    c.shape(box(32, 42, 18, 15, 4), hex_rgb("#e0a82a"), outline=INK, width=2.5)
    c.paint(box(32, 36, 14, 3, 1.5), hex_rgb("#ffd86a"))
    c.paint(circle(32, 41, 4), INK)
    c.paint(box(32, 48, 1.8, 5), INK)
    return c


# ------------------------------------------------------------------ sheets

def sheet(opened):
    img = Image(COLUMNS * T, ROWS * T)
    for t, name in enumerate(TYPES):
        img.blit(BODIES[name](opened).pixels(), t * BODY_W * T, 0)
        for side in range(BODY_W):
            img.blit(fringe(name, side).pixels(), (t * BODY_W + side) * T, BODY_H * T)
    return img


def atlas_frames(name):
    return grid_frames(name, COLUMNS, ROWS, T)


def lock_template():
    """The padlock: its picture and, as its first child, the glow that grows while the player
    holds the item that opens the obstacle."""
    return ('  <object name="ObstacleLock">\n'
            '    <component type="SpriteRenderer" sprite="%s" sortingLayerName="TopEffects" sortingOrder="30"/>\n'
            '    <object name="Glow">\n'
            '      <component type="ParticleSystem" playOnAwake="true" looping="true" duration="1" '
            'rateOverTime="4" maxParticles="12" startLifetime="0.9" startSpeed="0.25" startSize="0.12" '
            'spread="360" colorOverLifetime="0:1,0.9,0.5,1;1:1,0.9,0.5,0" '
            'sprite="Sprites/Board/Effects/spark_gold" sortingLayerName="TopEffects" sortingOrder="29"/>\n'
            '    </object>\n'
            '  </object>\n' % LOCK_SPRITE)


def ash_template():
    """The dust an obstacle sheds ("Ash": the rock fall's dust, the raised gate's grit): a few
    grey flakes that drift down and fade, never one still dot."""
    return ('  <object name="Ash">\n'
            '    <component type="ParticleSystem" playOnAwake="true" looping="true" duration="2" '
            'rateOverTime="3" maxParticles="8" startLifetime="1.6" startSpeed="0.12" startSize="0.07" '
            'direction="-90" spread="70" gravity="0,-0.15" shape="Circle" shapeRadius="0.3" '
            'colorOverLifetime="0:0.8,0.78,0.74,0;0.2:0.8,0.78,0.74,0.8;1:0.8,0.78,0.74,0" '
            'sizeOverLifetime="0:1;1:0.5" sprite="Sprites/Board/Effects/spark_ash" '
            'sortingLayerName="TopEffects" sortingOrder="10"/>\n'
            '  </object>\n')


# Board effects of the obstacles drawn as effects rather than as one still picture; boardart
# writes these bodies under their names in place of a sprite.
EFFECT_TEMPLATES = {"Ash": ash_template}


def write(writer, atlas_json):
    """Writes everything through boardart's writer (lists the atlases and the padlock)."""
    for name, opened in ((SHEET, False), (FIXED, True)):
        rel = "Sprites/Board/" + name
        writer.png(rel, sheet(opened))
        writer.text(rel + ".json", atlas_json(rel, name, atlas_frames(name), T))
        writer.lists["Atlases"].append(rel)
    writer.png(LOCK_SPRITE, padlock())
    writer.template(LOCK_TEMPLATE, lock_template(), "Animations")


def main():
    import boardart  # noqa: E402  (the writer and the atlas format)
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                              "..", "assets")
    w = boardart.Writer(os.path.normpath(root))
    write(w, boardart.atlas_json)
    print("wrote the obstacle sheets and the padlock under", os.path.normpath(root))


if __name__ == "__main__":
    main()
