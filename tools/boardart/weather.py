#!/usr/bin/env python3
"""Draws the pictures of the castle scene's weather into assets/Sprites/Castles/WeatherScene/.

    cloud_1, cloud_2  soft white clouds with a ragged edge: the castles' backdrops, tinted
                      grey under rain
    fog_bank          a wide, very soft band of mist, drawn by the fog's particles
    rain_drop         a thin falling streak, brighter at its head
    bolt_1..bolt_3    jagged lightning bolts with forks and a blue glow
    shade             a plain white square, scaled and tinted over the sky to darken it

Fixed seeds: a run writes the same bytes. --check compares the shipped files with what the tool
draws and fails on a difference (ctest weather_art_check).
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import clamp, rows_of, value_noise, write_or_check  # noqa: E402

OUT = os.path.join(HERE, "..", "..", "assets", "Sprites", "Castles", "WeatherScene")


def cloud(seed):
    # Drawn at twice the size it is shown at, so that the scaled-down picture keeps a soft edge.
    w, h = 512, 224
    noise = value_noise(seed, 28)
    fine = value_noise(seed + 1, 10)
    rng = random.Random(seed)
    # A few overlapping puffs along a flat bottom.
    puffs = [(w * (0.18 + 0.64 * i / 4) + rng.uniform(-20, 20), h * rng.uniform(0.42, 0.6),
              rng.uniform(60, 96)) for i in range(5)]

    def pixel(x, y):
        inside = 0.0
        for cx, cy, r in puffs:
            inside = max(inside, 1.0 - math.hypot((x - cx) / r, (y - cy) / (r * 0.8)))
        inside = min(inside, (h * 0.8 - y) / 28.0)
        n = noise(x, y) * 0.7 + fine(x, y) * 0.3
        border = clamp(min(x, w - x, y, h - y) / 24.0)
        a = clamp(inside * 2.6 + (n - 0.5) * 0.5) * border
        shade = 0.86 + 0.14 * clamp(1.0 - y / h + (n - 0.5) * 0.3)
        return shade, shade, min(1.0, shade * 1.03), a * 0.92

    return w, h, rows_of(w, h, pixel)


def fog_bank():
    w, h = 256, 64
    noise = value_noise(17, 18)

    def pixel(x, y):
        dx = abs(x - w / 2) / (w / 2)
        dy = abs(y - h / 2) / (h / 2)
        a = clamp(1.0 - dx ** 2) * clamp(1.0 - dy ** 1.5)
        a *= 0.6 + 0.4 * noise(x, y)
        return 0.92, 0.93, 0.96, a * 0.8

    return w, h, rows_of(w, h, pixel)


def rain_drop():
    w, h = 6, 40

    def pixel(x, y):
        across = 1.0 - abs(x - w / 2) / (w / 2)
        along = y / h  # the head is at the bottom: drops fall down
        return 0.82, 0.88, 1.0, clamp(across * 1.4) * (0.15 + 0.85 * along)

    return w, h, rows_of(w, h, pixel)


def bolt(seed):
    w, h = 112, 384
    rng = random.Random(seed)
    # The main channel from the top to the bottom, wandering left and right, and two forks.
    paths = []
    x, y = w * 0.5 + rng.uniform(-12, 12), 0.0
    main = [(x, y)]
    while y < h:
        y += rng.uniform(18, 34)
        x = clamp(x + rng.uniform(-20, 20), 16, w - 16)
        main.append((x, min(y, h)))
    paths.append((main, 3.2))
    for _ in range(2):
        start = rng.randrange(2, len(main) - 3)
        fx, fy = main[start]
        fork = [(fx, fy)]
        side = rng.choice((-1, 1))
        for _ in range(rng.randint(3, 5)):
            fy += rng.uniform(14, 26)
            fx = clamp(fx + side * rng.uniform(6, 18), 6, w - 6)
            fork.append((fx, fy))
        paths.append((fork, 1.8))
    segments = []
    for points, width in paths:
        for (x1, y1), (x2, y2) in zip(points, points[1:]):
            segments.append((x1, y1, x2, y2, width))

    def dist(px, py, x1, y1, x2, y2):
        dx, dy = x2 - x1, y2 - y1
        t = clamp(((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy or 1))
        return math.hypot(px - (x1 + t * dx), py - (y1 + t * dy))

    def pixel(px, py):
        core = 0.0
        glow = 0.0
        for x1, y1, x2, y2, width in segments:
            if py < min(y1, y2) - 14 or py > max(y1, y2) + 14:
                continue
            d = dist(px, py, x1, y1, x2, y2)
            core = max(core, clamp(1.0 - (d - width * 0.5) / 1.2))
            glow = max(glow, clamp(1.0 - d / (width * 4.5)) ** 2)
        if core > 0:
            return 1.0, 1.0, 1.0, core
        return 0.62, 0.74, 1.0, glow * 0.65

    return w, h, rows_of(w, h, pixel)


def shade():
    size = 16
    return size, size, rows_of(size, size, lambda x, y: (1, 1, 1, 1))


PICTURES = {
    "cloud_1": lambda: cloud(41),
    "cloud_2": lambda: cloud(58),
    "fog_bank": fog_bank,
    "rain_drop": rain_drop,
    "bolt_1": lambda: bolt(5),
    "bolt_2": lambda: bolt(12),
    "bolt_3": lambda: bolt(27),
    "shade": shade,
}


def main(argv):
    return write_or_check(PICTURES, lambda name: OUT, "weather", "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
