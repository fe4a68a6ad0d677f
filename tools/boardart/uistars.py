"""The HUD's star pictures, drawn with the board art's rasteriser: a gold star (earned), a dark
star (still to earn) and a soft glow behind an earned star. Each picture keeps a clear margin, so
a star scaled up in its pulse stays a star shape, never a square. Run from the repository root:
python3 tools/boardart/uistars.py"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from raster import Canvas, circle, hex_rgb, polygon, write_png  # noqa: E402

SIZE = 96
OUT = os.path.join("assets", "Sprites", "UI")


def star_points(cx, cy, outer, inner, tips=5):
    points = []
    for k in range(tips * 2):
        r = outer if k % 2 == 0 else inner
        a = math.radians(-90.0 + 180.0 * k / tips)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def star(path, fill, light, outline):
    c = Canvas(SIZE, SIZE, ss=3)
    body = polygon(star_points(SIZE / 2, SIZE / 2 + 3, 42, 18))
    c.shape(body, fill, outline=outline, width=3)
    c.paint(polygon(star_points(SIZE / 2, SIZE / 2 - 1, 26, 11)), light)
    write_png(path, SIZE, SIZE, c.pixels())


def glow(path):
    c = Canvas(SIZE, SIZE, ss=2)
    for k in range(12, 0, -1):
        r = 46.0 * k / 12
        c.paint(circle(SIZE / 2, SIZE / 2, r), hex_rgb("#ffe27a", 0.07))
    write_png(path, SIZE, SIZE, c.pixels())


def main():
    os.makedirs(OUT, exist_ok=True)
    star(os.path.join(OUT, "star_full.png"), hex_rgb("#f2b21c"), hex_rgb("#ffe07a", 0.85), hex_rgb("#7a4a08"))
    star(os.path.join(OUT, "star_empty.png"), hex_rgb("#5a4a3a"), hex_rgb("#76624e", 0.8), hex_rgb("#2a1c10"))
    glow(os.path.join(OUT, "star_glow.png"))
    print("wrote the star pictures to", OUT)


if __name__ == "__main__":
    main()
