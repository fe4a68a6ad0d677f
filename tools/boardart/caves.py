"""The secret caves' pictures: the entrance in the obstacle tile set, its two effects, and the
lantern that follows the digging.

The entrance is a block of two by two 62-pixel tiles added below the obstacle types, in rows 4
and 5 of the obstacle sheets, right of the portal block (local ids 51, 52, 63 and 64; see
docs/caves.md): the cave mouth
in a rock face. Its closed and opened looks are the same tiles (the board tints a closed entrance
grey and lights it white once a treasure map opens it); the used look, a mouth shored up with
beams and lit from inside, sits at the same rectangles of obstacles_sheet_1_fixed, so the board
swaps the texture as it does for an opened obstacle. The other columns of the two rows are blank,
kept for later tile kinds.

Board effects: "CaveEffectLocked" (warm sparks drifting out of an opened mouth, inviting a tap)
and "CaveEffectUnlocked" (a faint dust of a finished cave). The lantern ("lantern_5_board",
created by the cave rules, hidden until a cave is entered) is a small lamp with a wide soft
halo.

Run alone from the repository root (python3 tools/boardart/caves.py [assets folder]) or as part
of boardart.py."""

import math
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import obstacles  # noqa: E402
import portals  # noqa: E402
from raster import (Canvas, Image, box, circle, ellipse, hex_rgb, polygon, segment, shade, with_alpha,  # noqa: E402
                    write_png)

T = obstacles.T
ROWS = obstacles.ROWS + 2  # the obstacle blocks, then the entrance's two rows
ENTRANCE_ROW = obstacles.ROWS
ENTRANCE_COLUMN = portals.BODY_W  # right of the portal block, which shares the two rows
ENTRANCE_W, ENTRANCE_H = 2, 2
ENTRANCE_IDS = [ENTRANCE_COLUMN + column + obstacles.COLUMNS * (ENTRANCE_ROW + row) for row in range(ENTRANCE_H)
                for column in range(ENTRANCE_W)]
INK = obstacles.INK
LANTERN_SPRITE = "Sprites/Board/Effects/cave_lantern"
LANTERN_TEMPLATE = "Prefabs/Board/Prefabs/lantern_5_board"
EFFECTS = ("CaveEffectLocked", "CaveEffectUnlocked")


def _bb(x0, y0, x1, y1):
    return (x0, y0, x1, y1)


def entrance(used):
    """The cave mouth, 124 x 124 pixels: a rock face with a dark arch; used, it is framed with
    beams and a glow comes from inside."""
    w, h = ENTRANCE_W * T, ENTRANCE_H * T
    c = Canvas(w, h, ss=2)
    rng = random.Random(41)
    rock = hex_rgb("#6f675c")
    face = polygon([(4, h - 2), (8, 40), (26, 14), (52, 4), (80, 6), (104, 18), (120, 44), (122, h - 2)])
    c.shape(face, rock, outline=INK, width=2, bbox=_bb(0, 0, w, h))
    for _ in range(14):
        x, y = rng.uniform(14, w - 14), rng.uniform(16, h - 10)
        r = rng.uniform(4, 9)
        c.paint(ellipse(x, y, r, r * 0.6), shade(rock, rng.uniform(-0.18, 0.12)), bbox=_bb(x - r, y - r, x + r, y + r))
    mouth = polygon([(30, h - 2), (32, 62), (44, 42), (62, 34), (80, 42), (92, 62), (94, h - 2)])
    inside = hex_rgb("#ffb24a") if used else hex_rgb("#120c08")
    c.shape(mouth, inside, outline=INK, width=2, bbox=_bb(24, 28, 100, h))
    if used:
        # The light from the lamps deep in the cave, fading to the dark at the mouth's rim.
        c.paint(ellipse(62, h - 24, 22, 30), with_alpha(hex_rgb("#fff1b8"), 0.8), bbox=_bb(36, 60, 88, h))
        beam = hex_rgb("#7a5530")
        for x0, x1 in ((26, 34), (90, 98)):
            c.shape(box((x0 + x1) / 2, 86, (x1 - x0) / 2, 36), beam, outline=INK, width=1.5, bbox=_bb(x0 - 3, 46, x1 + 3, h))
        c.shape(box(62, 50, 40, 5), beam, outline=INK, width=1.5, bbox=_bb(18, 42, 106, 58))
    else:
        c.paint(ellipse(62, h - 14, 18, 10), with_alpha(hex_rgb("#2a1e14"), 0.9), bbox=_bb(40, h - 26, 84, h))
    # A few loose stones at its foot.
    for x, y, r in ((18, h - 8, 6), (106, h - 9, 7), (100, h - 4, 4)):
        c.shape(circle(x, y, r), shade(rock, -0.1), outline=INK, width=1.5, bbox=_bb(x - r - 3, y - r - 3, x + r + 3, y + r + 3))
    return c


def sheet(opened):
    """The obstacle sheet with the portal block and the entrance in the two rows below the
    obstacle types."""
    base = portals.sheet(opened)
    img = Image(obstacles.COLUMNS * T, ROWS * T)
    for y, row in enumerate(base.rows):
        img.rows[y][:len(row)] = row
    body = entrance(opened).pixels()
    for row in range(ENTRANCE_H):
        for column in range(ENTRANCE_W):
            part = [r[column * T * 4:(column + 1) * T * 4] for r in body[row * T:(row + 1) * T]]
            img.blit(part, (ENTRANCE_COLUMN + column) * T, (ENTRANCE_ROW + row) * T)
    return img


def atlas_frames(name):
    return [("%s_%d" % (name, local), (local % obstacles.COLUMNS) * T, (local // obstacles.COLUMNS) * T, T, T)
            for local in range(obstacles.COLUMNS * ROWS)]


def lantern():
    c = Canvas(T, T, ss=3)
    glow = hex_rgb("#ffd27a")
    for r, a in ((30, 0.10), (22, 0.18), (14, 0.3)):
        c.paint(circle(31, 33, r), with_alpha(glow, a))
    c.shape(box(31, 35, 8, 10, 2), hex_rgb("#ffe9a8"), outline=INK, width=1.5)
    c.shape(box(31, 22, 9, 2.5), hex_rgb("#5a4028"), outline=INK, width=1)
    c.shape(box(31, 47, 9, 2.5), hex_rgb("#5a4028"), outline=INK, width=1)
    c.paint(segment(26, 19, 31, 13, 1.2), INK)
    c.paint(segment(36, 19, 31, 13, 1.2), INK)
    c.paint(circle(31, 36, 3.5), (1, 1, 1, 0.95))
    return c


def effect_template(name):
    if name == "CaveEffectLocked":
        particles = ('rateOverTime="6" maxParticles="16" startLifetime="1.4" startSpeed="0.2" startSize="0.1" '
                     'direction="90" spread="50" shape="Circle" shapeRadius="0.25" '
                     'colorOverLifetime="0:1,0.85,0.45,0;0.3:1,0.85,0.45,1;1:1,0.7,0.3,0" '
                     'sprite="Sprites/Board/Effects/spark_gold"')
    else:
        particles = ('rateOverTime="2" maxParticles="6" startLifetime="2" startSpeed="0.08" startSize="0.08" '
                     'direction="90" spread="80" shape="Circle" shapeRadius="0.35" '
                     'colorOverLifetime="0:0.85,0.8,0.7,0;0.3:0.85,0.8,0.7,0.6;1:0.85,0.8,0.7,0" '
                     'sprite="Sprites/Board/Effects/spark_ash"')
    return ('  <object name="%s">\n'
            '    <component type="ParticleSystem" playOnAwake="true" looping="true" duration="2" %s '
            'sortingLayerName="Obstacles_1" sortingOrder="5"/>\n'
            '  </object>\n' % (name, particles))


def write(writer, atlas_json):
    """Writes the sheets again with the entrance rows (obstacles.write has listed their atlases),
    the two effects (listed) and the lantern."""
    for name, opened in ((obstacles.SHEET, False), (obstacles.FIXED, True)):
        rel = "Sprites/Board/" + name
        writer.png(rel, sheet(opened))
        writer.text(rel + ".json", atlas_json(rel, name, atlas_frames(name), T))
    for name in EFFECTS:
        writer.template("Prefabs/Board/Animations/" + name, effect_template(name), "Animations")
    writer.png(LANTERN_SPRITE, lantern())
    # The lantern's template is listed by boardart already (as a stand-in); its body is drawn here.
    writer.template(LANTERN_TEMPLATE,
                    '  <object name="lantern_5_board">\n'
                    '    <component type="SpriteRenderer" sprite="%s" sortingLayerName="TopEffects" sortingOrder="20"/>\n'
                    '  </object>\n' % LANTERN_SPRITE)


def main():
    import boardart  # noqa: E402  (the writer and the atlas format)
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                              "..", "assets")
    w = boardart.Writer(os.path.normpath(root))
    write(w, boardart.atlas_json)
    print("wrote the cave entrance, its effects and the lantern under", os.path.normpath(root))


if __name__ == "__main__":
    main()
