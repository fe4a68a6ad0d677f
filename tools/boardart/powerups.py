"""The power-up pictures of the level HUD and the board cursor, drawn with the board art's
rasteriser: boots, bomb, lightning, tornado, morning star and fire, plus the slot's lock and
"+" marks. Each icon keeps a clear margin so the cursor's scale-up stays inside its picture.
Run from the repository root: python3 tools/boardart/powerups.py"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from raster import (Canvas, box, circle, ellipse, hex_rgb, polygon, ring, segment, shade,  # noqa: E402
                    subtract, union, write_png)

SIZE = 128
OUT = os.path.join("assets", "Sprites", "UI", "PowerUps")
INK = hex_rgb("#2a1a0e")


def save(c, name):
    write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, c.pixels())


def boots():
    c = Canvas(SIZE, SIZE, ss=3)
    leather = hex_rgb("#8a4f24")
    shaft = box(56, 46, 20, 30, 6)
    foot = union(box(66, 86, 38, 14, 10), ellipse(96, 86, 12, 14))
    c.shape(union(shaft, foot), leather, outline=INK, width=3)
    c.paint(box(56, 22, 22, 6, 3), shade(leather, 0.35))
    c.paint(box(66, 100, 40, 4, 2), hex_rgb("#3b2414"))
    # two small wings at the heel: the boots carry the player further
    for k in range(3):
        c.shape(ellipse(26 - k * 3, 52 + k * 11, 14, 5), hex_rgb("#f5f0e0"), outline=INK, width=2)
    return c


def bomb():
    c = Canvas(SIZE, SIZE, ss=3)
    body = hex_rgb("#30343c")
    c.shape(circle(58, 74, 38), body, outline=INK, width=3)
    c.paint(circle(46, 60, 11), shade(body, 0.45))
    c.shape(box(80, 36, 10, 8, 2), hex_rgb("#6b6f78"), outline=INK, width=2)
    c.paint(segment(86, 30, 100, 16, 3), hex_rgb("#c9a66b"))
    spark = polygon([(104, 2), (109, 11), (120, 12), (111, 18), (114, 28), (104, 21), (95, 27), (98, 17),
                     (90, 11), (100, 10)])
    c.shape(spark, hex_rgb("#ffd23a"), outline=hex_rgb("#e0561a"), width=2)
    return c


def lightning():
    c = Canvas(SIZE, SIZE, ss=3)
    bolt = polygon([(72, 6), (30, 70), (58, 70), (42, 122), (98, 50), (68, 50), (88, 6)])
    c.shape(bolt, hex_rgb("#ffd83a"), outline=hex_rgb("#8a5a00"), width=3)
    c.paint(polygon([(74, 14), (44, 64), (56, 64)]), hex_rgb("#fff3b0", 0.85))
    return c


def tornado():
    c = Canvas(SIZE, SIZE, ss=3)
    grey = hex_rgb("#9fb2c4")
    for k in range(6):
        y = 22 + k * 17
        half = 46 - k * 7
        cx = 64 + math.sin(k * 0.9) * 8
        c.shape(ellipse(cx, y, half, 9), shade(grey, 0.15 * (k % 2)), outline=hex_rgb("#3c4a58"), width=2)
    return c


def morningstar():
    c = Canvas(SIZE, SIZE, ss=3)
    c.shape(segment(30, 112, 62, 72, 6), hex_rgb("#7a4a22"), outline=INK, width=2)
    spikes = []
    for k in range(10):
        a = math.radians(k * 36)
        r = 36 if k % 2 == 0 else 36
        spikes.append(polygon([(76 + 22 * math.cos(a - 0.3), 46 + 22 * math.sin(a - 0.3)),
                               (76 + r * math.cos(a), 46 + r * math.sin(a)),
                               (76 + 22 * math.cos(a + 0.3), 46 + 22 * math.sin(a + 0.3))]))
    metal = hex_rgb("#8c929c")
    c.shape(union(*spikes), shade(metal, -0.2), outline=INK, width=2)
    c.shape(circle(76, 46, 24), metal, outline=INK, width=3)
    c.paint(circle(68, 38, 7), shade(metal, 0.5))
    return c


def fire():
    c = Canvas(SIZE, SIZE, ss=3)
    outer = polygon([(64, 6), (86, 40), (102, 30), (104, 76), (88, 114), (40, 114), (24, 76), (30, 44),
                     (46, 58)])
    c.shape(outer, hex_rgb("#e8501c"), outline=hex_rgb("#6a1a04"), width=3)
    inner = polygon([(64, 44), (80, 72), (84, 96), (70, 112), (56, 112), (44, 96), (48, 72)])
    c.paint(inner, hex_rgb("#ffc23a"))
    c.paint(ellipse(64, 100, 10, 12), hex_rgb("#fff1b0"))
    return c


def lock():
    c = Canvas(SIZE, SIZE, ss=3)
    c.shape(subtract(ring(64, 50, 24, 10), box(64, 72, 40, 20)), hex_rgb("#b7bcc4"), outline=INK, width=2)
    c.shape(box(64, 80, 34, 28, 6), hex_rgb("#d9a22a"), outline=INK, width=3)
    c.paint(circle(64, 76, 7), INK)
    c.paint(box(64, 88, 3, 9), INK)
    return c


def plus():
    c = Canvas(SIZE, SIZE, ss=3)
    c.shape(circle(64, 64, 52), hex_rgb("#3c9a4a"), outline=hex_rgb("#16401c"), width=4)
    c.paint(union(box(64, 64, 30, 9, 3), box(64, 64, 9, 30, 3)), hex_rgb("#ffffff"))
    return c


# Picture name -> its drawer; the tutorial pictures draw the same icons.
ICONS = {"Boots": boots, "Bomb": bomb, "Lightning": lightning, "Tornado": tornado, "Morningstar": morningstar,
         "Fire": fire, "Lock": lock, "Plus": plus}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in ICONS.items():
        save(draw(), name)
    print("wrote the power-up pictures to", OUT)


if __name__ == "__main__":
    main()
