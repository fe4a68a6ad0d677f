"""The resource vein tile set's pictures: a block of gold-bearing rock six cells wide and four
high, full (veins_sheet) and spent (veins_sheet_fixed, the same sprite rectangles, so the board
swaps the texture when the last gold is mined), with their atlases, and the dust and sparks of
a vein running dry (the board effect "VeinDepleted").

veins_sheet holds twelve columns by four rows of 62-pixel tiles (see docs/veins.md): columns 0-5
the full block, cut into its 24 tiles, columns 6-11 the spent block, so a cell's own spent
picture lies six tiles after its full one. veins_sheet_fixed holds the spent block in both
halves: whichever rectangle a cell shows, the second atlas gives its spent look.

Run alone from the repository root (python3 tools/boardart/veins.py [assets folder]) or as part
of boardart.py, which lists the atlases in the asset cache."""

import math
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (Canvas, Image, box, circle, grid_frames, hex_rgb, mix, polygon, segment, shade,  # noqa: E402
                    union, value_noise)

T = 62
VEIN_W, VEIN_H = 6, 4
COLUMNS, ROWS = 2 * VEIN_W, VEIN_H
W, H = VEIN_W * T, VEIN_H * T
INK = hex_rgb("#241a12")
SHEET = "veins_sheet"
FIXED = "veins_sheet_fixed"
ROCK = hex_rgb("#8a7762")
ROCK_DARK = hex_rgb("#5b4c3e")
SPENT_ROCK = hex_rgb("#77726b")
SPENT_DARK = hex_rgb("#4d4944")
GOLD = hex_rgb("#f2c232")
GOLD_DARK = hex_rgb("#a87412")
HOLE = hex_rgb("#2c241d")


def _bb(x0, y0, x1, y1):
    return (x0, y0, x1, y1)


def _outline():
    """The block's edge: a rounded rectangle with a few bites out of it, so it reads as rock."""
    body = box(W / 2, H / 2, W / 2 - 4, H / 2 - 4, 26)
    rng = random.Random(7)
    bumps = []
    for k in range(10):
        a = k * 2 * math.pi / 10 + rng.uniform(-0.2, 0.2)
        x = W / 2 + (W / 2 - 10) * math.cos(a)
        y = H / 2 + (H / 2 - 10) * math.sin(a)
        bumps.append(circle(x, y, 12 + rng.uniform(0, 6)))
    return union(body, *bumps)


def _seams(rng):
    """The gold seams: polylines across the block, the same in both looks."""
    seams = []
    for k in range(4):
        y = 40 + k * 52 + rng.uniform(-10, 10)
        pts = []
        x = 24.0
        while x < W - 24:
            pts.append((x, y + 14 * math.sin(x / 41.0 + k * 1.7)))
            x += 18
        seams.append(pts)
    return seams


def _nuggets(rng):
    spots = []
    for _ in range(14):
        spots.append((rng.uniform(36, W - 36), rng.uniform(30, H - 30), rng.uniform(7, 12)))
    return spots


def block(spent):
    """The whole 6 x 4 block, full or spent; both share the rock's shape and shading."""
    c = Canvas(W, H, ss=2)
    outline = _outline()
    noise = value_noise(17, 23)
    light, dark = (SPENT_ROCK, SPENT_DARK) if spent else (ROCK, ROCK_DARK)
    c.shape(outline, lambda x, y: mix(light, dark, 0.25 + 0.6 * noise(x, y) + 0.15 * y / H), outline=INK, width=3)
    rng = random.Random(29)
    # Facets and cracks of the rock.
    for _ in range(9):
        x, y = rng.uniform(30, W - 30), rng.uniform(26, H - 26)
        a = rng.uniform(0, math.pi)
        dx, dy = 22 * math.cos(a), 22 * math.sin(a)
        c.paint(segment(x - dx, y - dy, x + dx, y + dy, 1.4), shade(dark, -0.4),
                bbox=_bb(x - 26, y - 26, x + 26, y + 26))
    for _ in range(12):
        x, y, r = rng.uniform(30, W - 30), rng.uniform(24, H - 24), rng.uniform(6, 14)
        c.paint(circle(x - r * 0.3, y - r * 0.3, r * 0.5), shade(light, 0.18),
                bbox=_bb(x - r, y - r, x + r, y + r), opacity=0.45)
    seam_rng = random.Random(41)
    # Each seam is drawn in passes (outline, body, shine) so its segments join without seams.
    for pts in _seams(seam_rng):
        links = list(zip(pts, pts[1:]))
        passes = (((3.2, 0, HOLE), (1.0, -2, shade(SPENT_ROCK, 0.25))) if spent else
                  ((4.4, 0, INK), (3.0, 0, GOLD_DARK), (1.4, -1, GOLD)))
        for width, lift, colour in passes:
            for (ax, ay), (bx, by) in links:
                bb = _bb(min(ax, bx) - 8, min(ay, by) - 8, max(ax, bx) + 8, max(ay, by) + 8)
                c.paint(segment(ax, ay + lift, bx, by + lift, width), colour, bbox=bb)
    for x, y, r in _nuggets(seam_rng):
        bb = _bb(x - r - 4, y - r - 4, x + r + 4, y + r + 4)
        shape = polygon([(x + r * math.cos(a) * (0.8 + 0.2 * math.sin(3 * a)), y + r * 0.8 * math.sin(a))
                         for a in [i * math.pi / 4 for i in range(8)]])
        if spent:
            c.paint(shape, HOLE, bbox=bb)
            c.paint(circle(x + r * 0.2, y + r * 0.2, r * 0.35), shade(HOLE, -0.3), bbox=bb)
        else:
            c.shape(shape, lambda px, py: mix(GOLD, GOLD_DARK, min(1.0, max(0.0, (py - y + r) / (2 * r)))),
                    outline=INK, width=1.5, bbox=bb)
            c.paint(circle(x - r * 0.35, y - r * 0.3, r * 0.25), hex_rgb("#fff4c0"), bbox=bb)
    return c


def sheet(halves):
    """Twelve columns by four rows; halves says which look each half of the sheet shows."""
    img = Image(COLUMNS * T, ROWS * T)
    looks = {spent: block(spent).pixels() for spent in set(halves)}
    for half, spent in enumerate(halves):
        img.blit(looks[spent], half * VEIN_W * T, 0)
    return img


def atlas_frames(name):
    return grid_frames(name, COLUMNS, ROWS, T)


def depleted_template():
    """The vein running dry: a puff of rock dust and a last scatter of gold sparks."""
    return ('  <object name="VeinDepleted">\n'
            '    <component type="ParticleSystem" playOnAwake="true" looping="false" duration="1" '
            'rateOverTime="0" bursts="0:24" maxParticles="24" startLifetime="1.2" startSpeed="0.9" startSize="0.16" '
            'spread="360" gravity="0,-0.6" shape="Circle" shapeRadius="0.6" '
            'colorOverLifetime="0:0.75,0.7,0.62,0.9;1:0.75,0.7,0.62,0" sizeOverLifetime="0:1;1:1.8" '
            'sprite="Sprites/Board/Effects/spark_ash" sortingLayerName="TopEffects" sortingOrder="10"/>\n'
            '    <object name="Sparks">\n'
            '      <component type="ParticleSystem" playOnAwake="true" looping="false" duration="1" '
            'rateOverTime="0" bursts="0:16" maxParticles="16" startLifetime="0.8" startSpeed="1.6" startSize="0.1" '
            'spread="360" gravity="0,-1.2" colorOverLifetime="0:1,0.85,0.3,1;1:1,0.85,0.3,0" '
            'sprite="Sprites/Board/Effects/spark_gold" sortingLayerName="TopEffects" sortingOrder="11"/>\n'
            '    </object>\n'
            '  </object>\n')


# Board effects of the veins written as effects rather than as one still picture; boardart
# writes these bodies under their names in place of a sprite.
EFFECT_TEMPLATES = {"VeinDepleted": depleted_template}


def write(writer, atlas_json):
    """Writes both sheets and their atlases through boardart's writer (which lists them)."""
    for name, halves in ((SHEET, (False, True)), (FIXED, (True, True))):
        rel = "Sprites/Board/" + name
        writer.png(rel, sheet(halves))
        writer.text(rel + ".json", atlas_json(rel, name, atlas_frames(name), T))
        writer.lists["Atlases"].append(rel)


def main():
    import boardart  # noqa: E402  (the writer and the atlas format)
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                              "..", "assets")
    w = boardart.Writer(os.path.normpath(root))
    write(w, boardart.atlas_json)
    print("wrote the vein sheets under", os.path.normpath(root))


if __name__ == "__main__":
    main()
