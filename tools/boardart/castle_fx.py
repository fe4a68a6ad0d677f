#!/usr/bin/env python3
"""Draws the pictures of the castle scene's effects into assets/Sprites/Castles/Effects/.

    glow_soft   a white disc fading softly to nothing: fireworks' night glow, dust, sparkles
    smoke_puff  a grey-white cloud with a ragged, soft edge
    flame       a white-hot teardrop, tinted orange and red by the particles that draw it
    debris      a small broken stone chip
    crack       a dark jagged crack with branches, for a damaged wall
    spark_round a white disc with a solid core and a short soft edge: the board's sparks
                (written to Sprites/Board/Effects/)

Fixed seeds: a run writes the same bytes. --check compares the shipped files with what the tool
draws and fails on a difference (ctest castle_fx_check).
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import clamp, rows_of, value_noise, write_or_check  # noqa: E402

ASSETS = os.path.join(HERE, "..", "..", "assets")
OUT = os.path.join(ASSETS, "Sprites", "Castles", "Effects")
# Pictures that belong to another folder than the castle effects'.
FOLDERS = {"spark_round": os.path.join(ASSETS, "Sprites", "Board", "Effects")}


def glow_soft():
    size = 128

    def pixel(x, y):
        d = math.hypot(x - size / 2, y - size / 2) / (size / 2)
        a = clamp(1 - d) ** 2.2
        return 1, 1, 1, a

    return size, size, rows_of(size, size, pixel)


def smoke_puff():
    size = 64
    noise = value_noise(71, 9)

    def pixel(x, y):
        d = math.hypot(x - size / 2, y - size / 2) / (size / 2)
        n = noise(x, y)
        edge = clamp((1.0 - d) * 2.2 - 0.35 + (n - 0.5) * 0.9)
        shade = 0.78 + 0.22 * n
        return shade, shade, shade * 1.02, edge * 0.85

    return size, size, rows_of(size, size, pixel)


def flame():
    w, h = 48, 64
    noise = value_noise(33, 7)

    def pixel(x, y):
        # A teardrop: round at the bottom, drawn out to a tip at the top.
        u = (x - w / 2) / (w / 2)
        v = (h - y) / h  # 0 at the bottom, 1 at the top
        half = 0.8 * min(math.sqrt(clamp(v / 0.3)), clamp((1.0 - v) / 0.7) ** 1.3)
        if half <= 0:
            return 1, 1, 1, 0
        inside = 1 - abs(u) / half
        flick = (noise(x, y) - 0.5) * 0.5
        a = clamp(inside * 2.0 + flick)
        core = clamp(inside * 1.6 - v * 0.6)
        return 1, 0.85 + 0.15 * core, 0.55 + 0.45 * core, a

    return w, h, rows_of(w, h, pixel)


def debris():
    size = 24
    rng = random.Random(12)
    pts = []
    for i in range(7):
        ang = 2 * math.pi * i / 7 + rng.uniform(-0.3, 0.3)
        r = size * 0.42 * rng.uniform(0.6, 1.0)
        pts.append((size / 2 + r * math.cos(ang), size / 2 + r * math.sin(ang)))

    def inside(x, y):
        c = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c

    def pixel(x, y):
        if not inside(x, y):
            return 0, 0, 0, 0
        lit = 0.55 + 0.25 * clamp((size - x - y) / size + 0.5)
        return lit * 0.92, lit * 0.86, lit * 0.78, 1

    return size, size, rows_of(size, size, pixel)


def crack():
    size = 96
    rng = random.Random(5)
    segments = []

    def walk(x, y, ang, length, width, depth):
        steps = int(length / 5)
        for _ in range(steps):
            nx = x + 5 * math.cos(ang)
            ny = y + 5 * math.sin(ang)
            segments.append((x, y, nx, ny, width))
            if depth < 2 and rng.random() < 0.22:
                walk(nx, ny, ang + rng.choice((-1, 1)) * rng.uniform(0.5, 1.0), length * 0.4, width * 0.6, depth + 1)
            x, y = nx, ny
            ang += rng.uniform(-0.55, 0.55)
            width *= 0.93

    walk(size * 0.5, size * 0.06, math.pi / 2, size * 0.9, 3.2, 0)

    def dist(px, py, s):
        x1, y1, x2, y2, _ = s
        dx, dy = x2 - x1, y2 - y1
        t = clamp(((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy or 1))
        return math.hypot(px - (x1 + t * dx), py - (y1 + t * dy))

    def pixel(x, y):
        best = 0.0
        for s in segments:
            w = s[4]
            d = dist(x, y, s)
            a = clamp(w / 2 + 0.7 - d)
            if a > best:
                best = a
        # A darker core with a faint light lip, like an edge catching the sun.
        return 0.16, 0.13, 0.12, best * 0.92

    return size, size, rows_of(size, size, pixel)


def spark_round():
    size = 32

    def pixel(x, y):
        d = math.hypot(x - size / 2, y - size / 2) / (size / 2)
        a = 1.0 if d < 0.4 else clamp((1 - d) / 0.6) ** 1.6
        return 1, 1, 1, a

    return size, size, rows_of(size, size, pixel)


PICTURES = {
    "glow_soft": glow_soft,
    "smoke_puff": smoke_puff,
    "flame": flame,
    "debris": debris,
    "crack": crack,
    "spark_round": spark_round,
}


def main(argv):
    return write_or_check(PICTURES, lambda name: FOLDERS.get(name, OUT), "castle_fx", "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
