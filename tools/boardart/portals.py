"""The portals' art: the portal's tiles closed and opened, its gem slots, and the glow of an open
portal (the board effect "Portal").

The portal's body is three cells wide and two high. Its tiles live in the obstacle tile set's
pictures (obstacles_sheet_1 closed, obstacles_sheet_1_fixed opened) in rows 4 and 5, columns
0-2, below the six obstacle types: the board swaps an opened obstacle's texture for the fixed
sheet at the same rectangle, so the portal's open look has to sit in that sheet at the same
place. The two sheets grow from four rows to six; the ids of the tiles already there do not
move (local id = column + 12 x row). The top middle tile (local id 49) names the type
("obstacletype" = "portal"); see docs/portals.md.

The gem slots ("PortalSlots", and "PortalSlotsFlipped" for a portal drawn mirrored) are six
sockets along the stone ring, made under the portal's top middle tile; the board fills them
from the first (left) on and puts away the ones a portal does not need.

Run alone from the repository root (python3 tools/boardart/portals.py [assets folder]) or as
part of boardart.py, after obstacles.py, whose sheets it extends."""

import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import obstacles  # noqa: E402
from raster import Canvas, Image, circle, ellipse, hex_rgb, mix, ring, segment, shade, subtract  # noqa: E402

T = obstacles.T
COLUMNS = obstacles.COLUMNS
FIRST_ROW = obstacles.ROWS           # the portal block starts below the obstacle types
ROWS = FIRST_ROW + 2
BODY_W, BODY_H = 3, 2
BW, BH = BODY_W * T, BODY_H * T
TYPE_LOCAL_ID = 1 + COLUMNS * FIRST_ROW
INK = obstacles.INK
# The ring's centre in the body's pixels, and its radii.
CX, CY = BW / 2, 70
RX, RY = 86, 62
SLOT_SPRITE = "Sprites/Board/Effects/portal_slot"
GLOW_SPRITE = "Sprites/Board/Effects/portal_glow"
SLOTS = 6
SLOT_RADIUS_X, SLOT_RADIUS_Y = 74, 50


def portal(opened):
    """The whole body: a ring of stones on a threshold, dark and still when closed, a swirl of
    light when open."""
    c = Canvas(BW, BH, ss=2)
    inner_rx, inner_ry = RX - 18, RY - 16
    inside = ellipse(CX, CY, inner_rx, inner_ry)
    if opened:
        def swirl(x, y):
            a = math.atan2(y - CY, x - CX)
            r = math.hypot((x - CX) / inner_rx, (y - CY) / inner_ry)
            t = 0.5 + 0.5 * math.sin(a * 2 + r * 9)
            core = mix(hex_rgb("#fff0fc"), hex_rgb("#ff6ae0"), min(1.0, r * 1.4))
            return mix(core, hex_rgb("#8a2ad8"), t * r)
        c.paint(inside, swirl)
    else:
        def dark(x, y):
            r = math.hypot((x - CX) / inner_rx, (y - CY) / inner_ry)
            return mix(hex_rgb("#1a1024"), hex_rgb("#3a2a4a"), min(1.0, r))
        c.paint(inside, dark)
    stone = hex_rgb("#8b8478")
    c.shape(subtract(ellipse(CX, CY, RX, RY), inside), stone, outline=INK, width=2)
    for k in range(12):  # the joints between the ring's stones
        a = k * math.pi / 6
        x0, y0 = CX + (inner_rx + 1) * math.cos(a), CY + (inner_ry + 1) * math.sin(a)
        x1, y1 = CX + (RX - 1) * math.cos(a), CY + (RY - 1) * math.sin(a)
        c.paint(segment(x0, y0, x1, y1, 1.0), shade(stone, -0.4))
    # Runes cut in the stones: dim when closed, lit when open.
    rune = hex_rgb("#ff9af0") if opened else hex_rgb("#5a5248")
    for k in range(6):
        a = math.pi + (k + 0.5) * math.pi / 6
        rx, ry = CX + (RX - 9) * math.cos(a), CY + (RY - 8) * math.sin(a)
        c.paint(segment(rx - 3, ry - 3, rx + 3, ry + 3, 1.1), rune)
        c.paint(segment(rx - 3, ry + 3, rx + 3, ry - 3, 1.1), rune)
    # The threshold the ring stands on.
    step = hex_rgb("#6e675c")
    c.shape(lambda x, y: max(abs(x - CX) - 70, abs(y - (BH - 6)) - 5), step, outline=INK, width=2)
    return c


def slot():
    """A socket for one gem: a dark hollow in a gold rim."""
    c = Canvas(40, 40, ss=3)
    c.shape(ring(20, 20, 14, 4), hex_rgb("#d9a82e"), outline=INK, width=1.5)
    c.paint(circle(20, 20, 12), hex_rgb("#2a1830", 0.85))
    return c


def glow():
    """The open portal's light: a soft magenta haze the size of the ring's opening."""
    c = Canvas(150, 100, ss=2)
    c.paint(ellipse(75, 50, 70, 46), lambda x, y: hex_rgb(
        "#ff8ae8", max(0.0, 0.6 * (1 - math.hypot((x - 75) / 70, (y - 50) / 46)))))
    return c


def tile_rows(canvas, column, row):
    pixels = canvas.pixels()
    return [r[column * T * 4:(column + 1) * T * 4] for r in pixels[row * T:(row + 1) * T]]


def sheet(opened):
    """The obstacle sheet with the portal block below it."""
    base = obstacles.sheet(opened)
    img = Image(COLUMNS * T, ROWS * T)
    img.blit(base.rows, 0, 0)
    body = portal(opened)
    for row in range(BODY_H):
        for column in range(BODY_W):
            img.blit(tile_rows(body, column, row), column * T, (FIRST_ROW + row) * T)
    return img


def atlas_frames(name):
    return [("%s_%d" % (name, local), (local % COLUMNS) * T, (local // COLUMNS) * T, T, T)
            for local in range(COLUMNS * ROWS)]


def slot_positions(mirrored):
    """The sockets' places under the top middle tile (its centre; scene units, y up), along the
    upper half of the ring, first on the left (on the right when the portal is mirrored)."""
    ring_y = -(CY - T / 2) / 100.0
    out = []
    for k in range(SLOTS):
        a = math.radians(165 - k * 30)
        x = SLOT_RADIUS_X * math.cos(a) / 100.0
        y = ring_y + SLOT_RADIUS_Y * math.sin(a) / 100.0
        out.append((-x if mirrored else x, y))
    return out


def slots_template(name, mirrored):
    lines = ['  <object name="%s">\n' % name]
    for k, (x, y) in enumerate(slot_positions(mirrored)):
        lines.append('    <object name="Slot%d">\n' % k)
        lines.append('      <transform position="%.3f,%.3f,0"/>\n' % (x, y))
        lines.append('      <component type="SpriteRenderer" sprite="%s" sortingLayerName="Obstacles_2" '
                     'sortingOrder="19990"/>\n' % SLOT_SPRITE)
        lines.append("    </object>\n")
    lines.append("  </object>\n")
    return "".join(lines)


def opened_template():
    """The open portal's glow over the ring's opening and sparks rising from it; the board fades
    the glow in."""
    ring_y = -(CY - T / 2) / 100.0
    return ('  <object name="Portal">\n'
            '    <object name="Glow">\n'
            '      <transform position="0,%.3f,0"/>\n'
            '      <component type="SpriteRenderer" sprite="%s" sortingLayerName="Obstacles_2" sortingOrder="19980"/>\n'
            '    </object>\n'
            '    <object name="Sparks">\n'
            '      <transform position="0,%.3f,0"/>\n'
            '      <component type="ParticleSystem" playOnAwake="true" looping="true" duration="1" '
            'rateOverTime="6" maxParticles="16" startLifetime="1.2" startSpeed="0.2" startSize="0.08" '
            'direction="90" spread="120" shape="Circle" shapeRadius="0.35" '
            'colorOverLifetime="0:1,0.55,0.9,0;0.2:1,0.55,0.9,1;1:1,0.55,0.9,0" '
            'sprite="Sprites/Board/Effects/spark_magenta" sortingLayerName="Obstacles_2" sortingOrder="19985"/>\n'
            '    </object>\n'
            '  </object>\n' % (ring_y, GLOW_SPRITE, ring_y))


TEMPLATES = {
    "Prefabs/Board/Animations/Portal": opened_template,
    "Prefabs/Board/Animations/PortalSlots": lambda: slots_template("PortalSlots", False),
    "Prefabs/Board/Animations/PortalSlotsFlipped": lambda: slots_template("PortalSlotsFlipped", True),
}


def write(writer, atlas_json):
    """Writes through boardart's writer, after obstacles.write: the obstacle sheets again with
    the portal block, the slots' and the glow's pictures, and the three board effects."""
    for name, opened in ((obstacles.SHEET, False), (obstacles.FIXED, True)):
        rel = "Sprites/Board/" + name
        writer.png(rel, sheet(opened))
        writer.text(rel + ".json", atlas_json(rel, name, atlas_frames(name), T))
    writer.png(SLOT_SPRITE, slot())
    writer.png(GLOW_SPRITE, glow())
    listed = writer.lists["Animations"]
    for rel, body in TEMPLATES.items():
        writer.template(rel, body(), None if rel in listed else "Animations")
    listed.sort()


def main():
    import boardart  # noqa: E402  (the writer and the atlas format)
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                              "..", "assets")
    w = boardart.Writer(os.path.normpath(root))
    write(w, boardart.atlas_json)
    print("wrote the portal block of the obstacle sheets, the gem slots and the open portal's glow under",
          os.path.normpath(root))


if __name__ == "__main__":
    main()
