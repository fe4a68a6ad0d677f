"""The treasure chest tile set's pictures: a silver and a gold chest closed (chests_sheet) and
opened (openchests_sheet, the same sprite rectangles, so the board swaps the texture when a
chest opens), with their atlases; the keys that fly from the bag to a chest (TC_Silver_Key,
TC_Gold_Key) and the sparkles over closed chests while the level holds a silver key (the board
effect "Treasure_chest_particles").

A chest is five cells wide and three high (see docs/chests.md). Each kind owns a block of five
columns by three rows of 62-pixel tiles: silver in rows 0-2, gold in rows 3-5. The chest is
drawn as one picture and cut into its fifteen tiles; the centre tile (column 2, row 1 of the
block) is the anchor the map marks with "ChestType".

Run alone from the repository root (python3 tools/boardart/chests.py [assets folder]) or as
part of boardart.py, which lists the atlases, the key sprites and the sparkles in the asset
cache."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import Canvas, Image, box, circle, ellipse, hex_rgb, mix, polygon, ring, segment, shade, union  # noqa: E402

T = 62
KINDS = ("silver", "gold")
CHEST_W, CHEST_H = 5, 3
COLUMNS, ROWS = CHEST_W, CHEST_H * len(KINDS)
W, H = CHEST_W * T, CHEST_H * T
INK = hex_rgb("#24180e")
SHEET = "chests_sheet"
OPENED = "openchests_sheet"
KEY_SPRITES = {"silver": "Sprites/Board/Effects/TC_Silver_Key", "gold": "Sprites/Board/Effects/TC_Gold_Key"}
SPARKLES_TEMPLATE = "Prefabs/Board/Animations/Treasure_chest_particles"
METAL = {"silver": ("#d8dde3", "#8d96a0"), "gold": ("#f3c94a", "#a8761c")}


def anchor_local_id(kind_index):
    """Local id in the chests set of a kind's anchor tile."""
    return (kind_index * CHEST_H + 1) * COLUMNS + 2


def _bb(x0, y0, x1, y1):
    return (x0, y0, x1, y1)


def chest(kind, opened):
    """One chest, W x H pixels, standing on the bottom edge."""
    c = Canvas(W, H, ss=2)
    light, dark = (hex_rgb(v) for v in METAL[kind])
    wood = hex_rgb("#8a5a2b")
    cx = W / 2
    # the shadow it casts on the ground
    c.paint(ellipse(cx, H - 12, 128, 10), hex_rgb("#000000", 0.28))
    body_top, body_bottom = 92, H - 16
    body = box(cx, (body_top + body_bottom) / 2, 118, (body_bottom - body_top) / 2, 6)
    if opened:
        # the lid thrown back: its inside shows above the body
        lid = box(cx, 50, 112, 36, 10)
        c.shape(lid, shade(wood, -0.35), outline=INK, width=2)
        c.paint(box(cx, 50, 100, 26, 8), shade(wood, -0.5))
        for x in (cx - 80, cx + 80):
            c.shape(box(x, 50, 9, 36, 2), dark, outline=INK, width=1.5)
    c.shape(body, wood, outline=INK, width=2.5)
    for k in range(4):  # the planks
        y = body_top + 18 + k * 16
        c.paint(box(cx, y, 114, 0.8), shade(wood, -0.3), bbox=_bb(cx - 118, y - 2, cx + 118, y + 2))
    if opened:
        # the treasure inside, glowing over the rim
        c.paint(ellipse(cx, body_top + 2, 110, 22), hex_rgb("#3a2410"))
        for k, (dx, dy, r) in enumerate(((-60, -4, 12), (-30, -10, 14), (0, -6, 13), (30, -12, 14), (62, -5, 12),
                                        (-12, -20, 11), (18, -22, 10))):
            coin = hex_rgb("#f5cf4f") if k % 3 else hex_rgb("#ffe58a")
            c.shape(circle(cx + dx, body_top + dy, r), coin, outline=shade(coin, -0.5), width=1.2)
        c.paint(ellipse(cx, body_top - 14, 96, 26),
                lambda x, y: hex_rgb("#fff2b0", max(0.0, 0.45 - abs(y - (body_top - 14)) / 60.0)))
    else:
        # the closed lid, rounded on top
        lid = union(box(cx, 76, 122, 20, 4), ellipse(cx, 62, 122, 30))
        c.shape(lid, shade(wood, 0.08), outline=INK, width=2.5)
        c.paint(box(cx, 90, 120, 2), shade(wood, -0.45))
    # the metal bands and corners
    for x in (cx - 80, cx + 80):
        top = body_top if opened else 36
        c.shape(box(x, (top + body_bottom) / 2, 9, (body_bottom - top) / 2, 2),
                lambda px, py: mix(light, dark, (py - top) / max(1.0, body_bottom - top)), outline=INK, width=1.5)
    for x in (cx - 114, cx + 114):
        c.shape(box(x, body_bottom - 10, 8, 10, 2), dark, outline=INK, width=1.2)
    # the lock plate with its keyhole (an empty hole when opened)
    plate = box(cx, body_top + 8, 18, 22, 4)
    c.shape(plate, light, outline=INK, width=2)
    c.paint(circle(cx, body_top + 2, 5), INK if not opened else shade(dark, -0.4))
    c.paint(polygon([(cx - 3, body_top + 4), (cx + 3, body_top + 4), (cx + 4, body_top + 18), (cx - 4, body_top + 18)]),
            INK if not opened else shade(dark, -0.4))
    return c


def sheet(opened):
    img = Image(COLUMNS * T, ROWS * T)
    for k, kind in enumerate(KINDS):
        body = chest(kind, opened).pixels()
        for row in range(CHEST_H):
            for column in range(CHEST_W):
                part = [r[column * T * 4:(column + 1) * T * 4] for r in body[row * T:(row + 1) * T]]
                img.blit(part, column * T, (k * CHEST_H + row) * T)
    return img


def atlas_frames(name):
    return [("%s_%d" % (name, local), (local % COLUMNS) * T, (local // COLUMNS) * T, T, T)
            for local in range(COLUMNS * ROWS)]


def key(kind):
    """The key that flies to a chest: bow on the left, bit on the right."""
    c = Canvas(96, 44, ss=3)
    light, dark = (hex_rgb(v) for v in METAL[kind])

    def metal(x, y):
        return mix(light, dark, y / 44.0)
    shaft = box(56, 22, 30, 4, 2)
    bit = union(box(78, 31, 4, 8, 1), box(68, 30, 3, 6, 1))
    c.shape(union(shaft, bit), metal, outline=INK, width=1.8)
    c.shape(ring(20, 22, 13, 5), metal, outline=INK, width=1.8)
    c.paint(segment(10, 14, 16, 10, 1.5), hex_rgb("#ffffff", 0.7))
    return c


def sparkles_template():
    """Golden glints drifting up over a closed chest."""
    return ('  <object name="Treasure_chest_particles">\n'
            '    <component type="ParticleSystem" playOnAwake="true" looping="true" duration="1.5" '
            'rateOverTime="6" maxParticles="16" startLifetime="1.2" startSpeed="0.2" startSize="0.1" '
            'direction="90" spread="120" shape="Circle" shapeRadius="0.9" '
            'colorOverLifetime="0:1,0.95,0.6,0;0.3:1,0.95,0.6,1;1:1,0.95,0.6,0" sizeOverLifetime="0:0.6;0.5:1;1:0.4" '
            'sprite="Sprites/Board/Effects/spark_gold" sortingLayerName="TopEffects" sortingOrder="20"/>\n'
            '  </object>\n')


def write(writer, atlas_json):
    """Writes everything through boardart's writer (lists the atlases, keys and sparkles)."""
    for name, opened in ((SHEET, False), (OPENED, True)):
        rel = "Sprites/Board/" + name
        writer.png(rel, sheet(opened))
        writer.text(rel + ".json", atlas_json(rel, name, atlas_frames(name), T))
        writer.lists["Atlases"].append(rel)
    for kind in KINDS:
        rel = KEY_SPRITES[kind]
        writer.png(rel, key(kind))
        writer.lists["Sprites"].append((rel, os.path.basename(rel)))
    writer.template(SPARKLES_TEMPLATE, sparkles_template(), "Animations")


def main():
    import boardart  # noqa: E402  (the writer and the atlas format)
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                              "..", "assets")
    w = boardart.Writer(os.path.normpath(root))
    write(w, boardart.atlas_json)
    print("wrote the chest sheets, the keys and the sparkles under", os.path.normpath(root))


if __name__ == "__main__":
    main()
