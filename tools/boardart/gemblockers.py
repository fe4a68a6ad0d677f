"""The gem blockers and their keys: the four locked cells (closed, and opening as their key turns
in them) and the four key icons of the HUD.

    closed(colour)   the blocker tile of the cells sheet (local ids 45-48: colours 1-4)
    opening(colour)  the same lock breaking open, lit by its key; drawn into the sheet
                     "gemblockers_sheet_opening", which has the cells sheet's size and layout, so the
                     board swaps a blocker's texture and keeps its sprite rectangle
    key_icon(name)   the dock and HUD icon of triangle_gem, diamond_gem, circle_gem and oval_gem:
                     the key piece itself, so the gem the player drops off the board is the gem
                     that lands in the dock

Colour 1 is the blue triangle, 2 the orange diamond, 3 the red circle, 4 the green oval, as the
key pieces (pieces.py) are drawn.

boardart.py calls write(w, atlas_json) and uses closed() for the cells sheet; run alone it
redraws the opening sheet only: python3 tools/boardart/gemblockers.py [assets folder]"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pieces  # noqa: E402
from pieces import INK, grad, radial  # noqa: E402
from raster import (Canvas, Image, box, circle, grow, hex_rgb, intersect, polygon, regular, segment,  # noqa: E402
                    shade, subtract, union, with_alpha)

T = 62
SHEET_COLUMNS = 9  # the cells sheet's layout
FIRST_LOCAL = 44  # colour c sits at local id 44 + c
OPENING_SHEET = "gemblockers_sheet_opening"
KEY_PIECES = {1: 17, 2: 18, 3: 19, 4: 20}
KEY_ITEMS = {"triangle_gem": 1, "diamond_gem": 2, "circle_gem": 3, "oval_gem": 4}
COLOURS = {1: "#3a6ee8", 2: "#f08a1a", 3: "#d8283a", 4: "#2eb85a"}
STONE = hex_rgb("#75707c")
IRON = hex_rgb("#4a4650")


def socket(colour, cx=31.0, cy=31.0, r=12.0):
    """The key's outline: the hole in the lock that its gem fits."""
    if colour == 1:
        return polygon(regular(cx, cy + 2, r + 1, 3, -90))
    if colour == 2:
        return polygon(regular(cx, cy, r + 1, 4, -90))
    if colour == 3:
        return polygon(regular(cx, cy, r, 12, -90))
    pts = [(cx + 0.66 * r * math.cos(math.radians(-90 + 30 * i)), cy + r * math.sin(math.radians(-90 + 30 * i)))
           for i in range(12)]
    return polygon(pts)


def _block(cv, stone):
    cv.shape(box(31, 31, 28, 28, 6), grad(stone, 3, 59, 0.25, -0.35), INK, 2.0)
    # Iron bands across the block, riveted at the edges.
    for y in (15, 47):
        cv.shape(box(31, y, 27, 3.2, 1.2), grad(IRON, y - 3, y + 3, 0.35, -0.3), INK, 0.8)
        for x in (8, 54):
            cv.paint(circle(x, y, 1.6), shade(IRON, 0.5))


def closed(colour):
    """A stone block bound in iron with a socket in the shape and colour of its key."""
    cv = Canvas(T, T, ss=3)
    _block(cv, STONE)
    col = hex_rgb(COLOURS[colour])
    cv.shape(box(31, 31, 17, 17, 8), shade(STONE, -0.3), INK, 1.2)
    cv.shape(grow(socket(colour), 2.2), grad(col, 14, 48, 0.35, -0.35), INK, 1.2)
    cv.paint(socket(colour), shade(col, -0.6))
    # A dim glint on the socket's rim tells the colour from afar.
    cv.paint(intersect(grow(socket(colour), 2.2), box(25, 22, 8, 4)), (1, 1, 1, 0.3))
    return cv


def opening(colour):
    """The lock giving way: the block splits down the middle, the bands snap, and the socket
    blazes in its key's colour."""
    cv = Canvas(T, T, ss=3)
    col = hex_rgb(COLOURS[colour])
    glow = radial(col, 31, 31, 30, 0.6, -0.1)
    cv.paint(circle(31, 31, 30), lambda x, y: with_alpha(glow(x, y), max(0.0, 0.75 - math.hypot(x - 31, y - 31) / 40)))
    light = shade(STONE, 0.15)
    for dx, side in ((-2.0, box(18, 31, 12, 26, 5)), (2.0, box(44, 31, 12, 26, 5))):
        half = subtract(side, segment(31, 2, 31, 60, 2.5))
        cv.shape(lambda x, y, h=half, d=dx: h(x - d, y), grad(light, 3, 59, 0.3, -0.3), INK, 1.6)
    for y in (15, 47):
        for x0, x1 in ((6, 25), (37, 56)):
            cv.shape(box((x0 + x1) / 2, y, (x1 - x0) / 2, 3, 1.0), grad(IRON, y - 3, y + 3, 0.35, -0.3), INK, 0.8)
    cv.shape(grow(socket(colour), 3.5), shade(col, 0.55), with_alpha(col, 0.9), 1.5)
    cv.paint(socket(colour), shade(col, 0.2))
    # Sparks where the bands broke.
    for x, y in ((27, 15), (35, 15), (27, 47), (35, 47)):
        cv.paint(union(segment(x - 2.5, y, x + 2.5, y, 0.5), segment(x, y - 2.5, x, y + 2.5, 0.5)), (1, 1, 0.85, 0.9))
    return cv


def key_icon(name, size=100):
    """The HUD icon of a gem key: its board piece, drawn at the icon's size."""
    cv = Canvas(size, size, ss=2)
    pieces.PIECES[KEY_PIECES[KEY_ITEMS[name]]][1](cv, size)
    return cv


def opening_sheet():
    """The opening looks at the cells sheet's rectangles of the four blockers; the rest is clear."""
    sheet = Image(SHEET_COLUMNS * T, SHEET_COLUMNS * T)
    frames = []
    for colour in range(1, 5):
        local = FIRST_LOCAL + colour
        x, y = (local % SHEET_COLUMNS) * T, (local // SHEET_COLUMNS) * T
        sheet.blit(opening(colour).pixels(), x, y)
        frames.append(("%s_%d" % (OPENING_SHEET, local), x, y, T, T))
    return sheet, frames


def write(writer, atlas_json):
    """Writes the opening sheet and its atlas through boardart's writer and lists the atlas."""
    rel = "Sprites/Board/" + OPENING_SHEET
    sheet, frames = opening_sheet()
    writer.png(rel, sheet)
    writer.text(rel + ".json", atlas_json(rel, OPENING_SHEET, frames, T))
    writer.lists["Atlases"].append(rel)


def main():
    import boardart  # noqa: E402  (the writer and the atlas format)
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                              "..", "assets")
    w = boardart.Writer(os.path.normpath(root))
    write(w, boardart.atlas_json)
    print("wrote the gem blockers' opening sheet under", os.path.normpath(root))


if __name__ == "__main__":
    main()
