"""The sale button's and the sale window's pictures, drawn with the board art's rasteriser: the
button's starburst badge, the window's frame, the discount label and one pack picture per shop
pack ("sale_<type name>", used when the shop's own picture of that name is not there). Written
by boardart.py, or alone from the repository root: python3 tools/boardart/sales.py"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import Canvas, box, circle, hex_rgb, polygon, ring, segment, write_pictures  # noqa: E402

FOLDER = "Sprites/UI/Sale/"

# Every shop pack: (type name, container kind, size 1..4). Kinds: bag, box, chest, vault, coins,
# treasure.
PACKS = [
    ("bag_of_gems", "bag", 1), ("satchel_of_gems", "bag", 2), ("box_of_gems", "box", 2),
    ("crate_of_gems", "box", 3), ("chest_of_gems", "chest", 3), ("storehouse_of_gems", "chest", 4),
    ("trunk_of_gems", "chest", 4), ("vault_of_gems", "vault", 4),
    ("apprentice_treasure_pack", "treasure", 1), ("journeyman_treasure_pack", "treasure", 2),
    ("adventurer_treasure_pack", "treasure", 3), ("champion_treasure_pack", "treasure", 4),
    ("satchel_of_gold", "coins", 2), ("chest_of_gold", "coins", 4),
]


def star(cx, cy, r_out, r_in, points, start_deg=-90.0):
    pts = []
    for k in range(points * 2):
        r = r_out if k % 2 == 0 else r_in
        a = math.radians(start_deg + k * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def gem(c, cx, cy, r, colour):
    """A cut gem: a hexagon with a lighter top facet."""
    body = polygon([(cx - r, cy - r * 0.35), (cx - r * 0.55, cy - r * 0.85), (cx + r * 0.55, cy - r * 0.85),
                    (cx + r, cy - r * 0.35), (cx, cy + r)])
    c.shape(body, hex_rgb(colour), outline=hex_rgb("#1d2b4a"), width=1.6)
    c.paint(polygon([(cx - r * 0.55, cy - r * 0.35), (cx - r * 0.3, cy - r * 0.75), (cx + r * 0.3, cy - r * 0.75),
                     (cx + r * 0.55, cy - r * 0.35)]), hex_rgb("#ffffff", 0.45))


def badge():
    s = 200
    c = Canvas(s, s, ss=3)
    c.shape(star(s / 2, s / 2, 96, 80, 16), hex_rgb("#d8342b"), outline=hex_rgb("#6e1510"), width=3)
    c.paint(ring(s / 2, s / 2, 66, 4), hex_rgb("#ffe27a"))
    c.paint(circle(s / 2 - 24, s / 2 - 28, 16), hex_rgb("#ffffff", 0.25))
    return c


def frame():
    w, h = 900, 640
    c = Canvas(w, h, ss=1)
    c.shape(box(w / 2, h / 2, w / 2 - 6, h / 2 - 6, 36), hex_rgb("#5b2d8c"), outline=hex_rgb("#e9b63c"), width=10)
    c.paint(box(w / 2, h / 2, w / 2 - 34, h / 2 - 34, 24), hex_rgb("#f6ecd6"))
    c.paint(box(w / 2, 70, w / 2 - 60, 38, 18), hex_rgb("#7a3fb5"))
    return c


def discount_label():
    s = 180
    c = Canvas(s, s, ss=3)
    c.shape(star(s / 2, s / 2, 86, 70, 12, start_deg=-75), hex_rgb("#ffcf2e"), outline=hex_rgb("#9a5b00"), width=3)
    c.paint(ring(s / 2, s / 2, 58, 3), hex_rgb("#ffffff", 0.6))
    return c


def pack(kind, size):
    s = 160
    c = Canvas(s, s, ss=3)
    cx, cy = s / 2, s / 2 + 8
    wood, dark = hex_rgb("#9a5a2a"), hex_rgb("#4a260c")
    colours = ["#39a0ff", "#46d17a", "#c05cff", "#ff5f7a"]
    if kind == "bag":
        c.shape(circle(cx, cy + 10, 40 + size * 6), hex_rgb("#b98a4e"), outline=dark, width=3)
        c.paint(segment(cx - 24, cy - 34, cx + 24, cy - 34, 6), hex_rgb("#7a5224"))
    elif kind in ("box", "chest", "vault"):
        hw, hh = 44 + size * 6, 26 + size * 4
        body = hex_rgb("#8a8f99") if kind == "vault" else wood
        c.shape(box(cx, cy + 18, hw, hh, 6), body, outline=dark, width=3)
        if kind == "chest":
            c.shape(box(cx, cy - hh + 14, hw, 14, 10), hex_rgb("#b06a34"), outline=dark, width=3)
            c.paint(box(cx, cy + 4, 8, 10, 2), hex_rgb("#e9b63c"))
        if kind == "vault":
            c.paint(ring(cx, cy + 18, hh * 0.6, 5), hex_rgb("#3b3f46"))
    elif kind == "coins":
        for k in range(2 + size):
            x = cx - 40 + (k % 3) * 40
            y = cy + 30 - (k // 3) * 26
            c.shape(circle(x, y, 22), hex_rgb("#f2b21c"), outline=hex_rgb("#7a4a08"), width=2.5)
            c.paint(ring(x, y, 14, 2), hex_rgb("#c98a0c"))
        return c
    elif kind == "treasure":
        c.shape(box(cx, cy + 20, 62, 36, 8), wood, outline=dark, width=3)
        c.paint(box(cx, cy + 20, 62, 5, 0), hex_rgb("#e9b63c"))
        c.shape(circle(cx + 40, cy - 24, 16), hex_rgb("#f2b21c"), outline=hex_rgb("#7a4a08"), width=2)
        c.shape(circle(cx - 44, cy - 22, 14), hex_rgb("#2b2b2b"), outline=hex_rgb("#000000"), width=2)
    count = 2 + size
    for k in range(count):
        a = math.pi * (0.15 + 0.7 * k / max(count - 1, 1))
        gem(c, cx - math.cos(a) * (26 + size * 6), cy - 18 - math.sin(a) * 16, 13 + size, colours[k % len(colours)])
    return c


def pictures():
    """Every picture, by file name."""
    art = {"sale_button_badge": badge(), "sale_window_frame": frame(), "sale_discount_label": discount_label()}
    for name, kind, size in PACKS:
        art["sale_" + name] = pack(kind, size)
    return art


def write(w):
    """Draws every picture through the board art's writer."""
    for name, c in pictures().items():
        w.png(FOLDER + name, c)


def main():
    write_pictures(FOLDER, pictures())


if __name__ == "__main__":
    main()
