#!/usr/bin/env python3
"""Draws the story screens' pictures into assets/Sprites/Story/.

    castle_day     the castle on its hill at dusk, banners up and windows lit: the intro's
                   first picture and the outro's restored castle
    castle_ruin    the same castle after the storm by night, roofs gone and a tower broken:
                   the intro's second picture and the outro's first
    rain           a sheet of thin falling streaks over transparency, stretched over the
                   screen and scrolled down by the intro's rain
    replay_intro, replay_story, replay_outro
                   the restoration panel's replay buttons: an open book, a speech bubble, a
                   castle under a star

Fixed seeds: a run writes the same bytes. --check compares the shipped files with what the tool
draws and fails on a difference. Run from anywhere: python3 tools/boardart/storyart.py
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import (Canvas, box, circle, clamp, ellipse, hex_rgb, polygon, rows_of, shade,  # noqa: E402
                    union, value_noise, write_or_check)

OUT = os.path.join(HERE, "..", "..", "assets", "Sprites", "Story")
W, H = 800, 450


def lerp(a, b, t):
    return a + (b - a) * t


def mixc(c1, c2, t):
    return tuple(lerp(c1[i], c2[i], t) for i in range(3))


def cover(d):
    """Anti-aliased coverage of a signed distance (negative inside), one pixel wide."""
    return clamp(0.5 - d)


def rect_d(x, y, x0, y0, x1, y1):
    dx = max(x0 - x, x - x1)
    dy = max(y0 - y, y - y1)
    if dx <= 0 and dy <= 0:
        return max(dx, dy)
    return math.hypot(max(dx, 0), max(dy, 0))


def tri_d(x, y, cx, base, half, top):
    """A roof: an isosceles triangle from (cx - half, base) to (cx + half, base) up to (cx, top)."""
    w = half * clamp((y - top) / (base - top))
    return max(abs(x - cx) - w, top - y, y - base)


# The castle: towers (centre x, half width, top y), the wall between them, the keep.
TOWERS = [(250, 34, 250), (550, 34, 250), (330, 28, 205), (470, 28, 205)]
KEEP = (400, 60, 150)
WALL_TOP, GROUND = 285, 340


def castle_parts(ruined):
    """(distance function) of the castle's stone, and the roofs, for the pixel loop."""
    towers = list(TOWERS)
    keep = KEEP
    if ruined:
        towers[3] = (470, 28, 262)  # the right inner tower broken down
        keep = (400, 60, 178)
    return towers, keep


def castle_picture(ruined):
    towers, keep = castle_parts(ruined)
    noise = value_noise(11 if ruined else 7, 40)
    fine = value_noise(13, 6)
    rng = random.Random(5)
    stars = [(rng.uniform(0, W), rng.uniform(0, H * 0.45), rng.uniform(0.6, 1.6)) for _ in range(70)]
    if ruined:
        sky_top, sky_low = hex_rgb("#0b1020"), hex_rgb("#2a3148")
        stone, stone_dark = hex_rgb("#4a4e5e"), hex_rgb("#2a2d38")
        hill, hill_far = hex_rgb("#1a2418"), hex_rgb("#222c34")
        window, roof = hex_rgb("#e0a040"), None
    else:
        sky_top, sky_low = hex_rgb("#26365e"), hex_rgb("#f0a866")
        stone, stone_dark = hex_rgb("#b8ad9c"), hex_rgb("#7c7264")
        hill, hill_far = hex_rgb("#3f6a34"), hex_rgb("#6a7a8e")
        window, roof = hex_rgb("#ffd77a"), hex_rgb("#8a2f2a")
    outline = hex_rgb("#1c1610")
    # lit windows: (x, y) centres, a few more by night
    windows = [(250, 280), (550, 280), (330, 235), (470, 235), (385, 190), (415, 190), (400, 240)]
    if ruined:
        windows = [(250, 280), (330, 235), (385, 200)]

    def stone_d(x, y):
        d = rect_d(x, y, 180, WALL_TOP, 620, GROUND + 20)
        # crenellations along the wall's top
        if WALL_TOP - 14 <= y <= WALL_TOP and 180 <= x <= 620:
            m = (x - 180) % 24
            d = min(d, max(WALL_TOP - 14 - y, (m - 12) if m >= 0 else 0, -m))
        for cx, hw, top in towers:
            d = min(d, rect_d(x, y, cx - hw, top, cx + hw, GROUND + 20))
            if ruined and cx == 470:
                # a jagged break instead of a roof
                jag = top - 10 * abs(math.sin((x - cx) * 0.35))
                d = min(d, max(rect_d(x, y, cx - hw, jag, cx + hw, top + 2), jag - y))
        kx, khw, ktop = keep
        d = min(d, rect_d(x, y, kx - khw, ktop, kx + khw, GROUND + 20))
        return d

    def roofs_d(x, y):
        if roof is None:
            return 10.0
        d = 10.0
        for cx, hw, top in towers:
            d = min(d, tri_d(x, y, cx, top + 1, hw + 8, top - 70))
        kx, khw, ktop = keep
        d = min(d, tri_d(x, y, kx, ktop + 1, khw + 10, ktop - 80))
        return d

    def hill_y(x, far):
        if far:
            return 300 + 22 * math.sin(x * 0.012 + 1.3) + 12 * math.sin(x * 0.031)
        return 330 + 0.00042 * (x - 400) ** 2 + 6 * math.sin(x * 0.05)

    def pixel(x, y):
        t = y / H
        c = mixc(sky_top, sky_low, clamp(t / 0.75) ** 1.3)
        n = noise(x, y)
        if ruined:
            # storm clouds hanging low, a moon behind them
            moon = cover(math.hypot(x - 640, y - 80) - 34)
            c = mixc(c, hex_rgb("#e8ecf4"), moon * 0.85)
            cl = clamp((n - 0.45) * 3) * clamp(1 - y / 260)
            c = mixc(c, hex_rgb("#3a4258"), cl * 0.9)
        else:
            sun = clamp(1 - math.hypot(x - 620, y - 300) / 260)
            c = mixc(c, hex_rgb("#ffe2a0"), sun ** 2 * 0.8)
        for sx, sy, r in stars:
            if abs(x - sx) < 3 and abs(y - sy) < 3:
                s = cover(math.hypot(x - sx, y - sy) - r * 0.6) * (0.9 if ruined else 0.35) * clamp(1 - t * 2)
                c = mixc(c, (1, 1, 1), s)
        # far hills, then the castle, then the near hill in front of its foot
        fh = hill_y(x, True)
        if y > fh - 1:
            c = mixc(c, mixc(hill_far, sky_low, 0.25), cover(fh - y))
        if 40 < y < GROUND + 22 and 150 < x < 650:
            rd = roofs_d(x, y)
            if rd < 2:
                c = mixc(c, outline, cover(rd - 2))
                c = mixc(c, shade(roof, 0.15 * (x % 40 < 20)) if roof else c, cover(rd))
            sd = stone_d(x, y)
            if sd < 2:
                c = mixc(c, outline, cover(sd - 2))
                # stone courses and a little noise; darker to the right (light from the left)
                course = 0.08 if (int(y) % 18 == 0 or (int(x + (int(y) // 18) * 13) % 30 == 0)) else 0.0
                lit = clamp(1 - (x - 180) / 440 * 0.5 - course + (fine(x, y) - 0.5) * 0.15)
                c = mixc(c, mixc(stone_dark, stone, lit), cover(sd))
                for wx, wy in windows:
                    wd = rect_d(x, y, wx - 6, wy - 12, wx + 6, wy + 6)
                    if wd < 1:
                        top_round = math.hypot(x - wx, y - (wy - 12)) - 6 if y < wy - 12 else wd
                        c = mixc(c, window, cover(min(wd, top_round)))
            if not ruined:
                # banners over the outer towers' roofs
                for bx in (250, 550):
                    c = mixc(c, outline, cover(rect_d(x, y, bx - 2, 132, bx + 1, 182)))
                    flag = polygon([(bx + 1, 134), (bx + 36, 143), (bx + 1, 154)])(x, y)
                    c = mixc(c, hex_rgb("#e8c040"), cover(flag))
        nh = hill_y(x, False)
        if y > nh - 1:
            g = clamp((y - nh) / 140)
            c = mixc(c, mixc(hill, shade(hill, -0.45), g + (n - 0.5) * 0.2), cover(nh - y))
        return c[0], c[1], c[2], 1.0

    return W, H, rows_of(W, H, pixel)


def rain():
    w, h = 480, 270
    rng = random.Random(23)
    # streaks: (x at top, y, length), slanted a little to the left as they fall
    drops = [(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(14, 30)) for _ in range(150)]
    slope = 0.18
    cells = {}
    for dx, dy, ln in drops:
        for k in (-1, 0, 1):  # wrap around the sheet's bottom, so it scrolls without a seam
            cells.setdefault(int((dy + k * h) // 32), []).append((dx, dy + k * h, ln))

    def pixel(x, y):
        a = 0.0
        for cell in (int(y // 32) - 1, int(y // 32)):
            for dx, dy, ln in cells.get(cell, ()):
                along = y - dy
                if along < 0 or along > ln:
                    continue
                cx = dx - slope * along
                across = abs(x - cx)
                if across < 1.2:
                    a = max(a, (1 - across / 1.2) * (0.25 + 0.75 * along / ln))
        return 0.82, 0.88, 1.0, a * 0.7

    return w, h, rows_of(w, h, pixel)


def icon(kind):
    s = 96
    c = Canvas(s, s, ss=3)
    outline = hex_rgb("#2a1c10")
    c.shape(circle(s / 2, s / 2, 44), hex_rgb("#5a3a20"), outline=outline, width=3)
    c.paint(circle(s / 2, s / 2 - 3, 38), shade(hex_rgb("#5a3a20"), 0.2))
    if kind == "intro":
        page = hex_rgb("#f6ecd2")
        c.shape(polygon([(18, 30), (47, 36), (47, 72), (18, 66)]), page, outline=outline, width=2)
        c.shape(polygon([(78, 30), (49, 36), (49, 72), (78, 66)]), page, outline=outline, width=2)
        for i in range(3):
            c.paint(box(32, 44 + i * 8, 9, 1.2), hex_rgb("#a08660"))
            c.paint(box(64, 44 + i * 8, 9, 1.2), hex_rgb("#a08660"))
    elif kind == "story":
        c.shape(union(box(s / 2, 42, 30, 18, 12), polygon([(30, 54), (44, 58), (26, 72)])), hex_rgb("#fbf4e2"),
                outline=outline, width=2)
        for i in range(3):
            c.paint(circle(36 + i * 12, 42, 3.5), hex_rgb("#6b4a2a"))
    else:
        stone = hex_rgb("#c8bca8")
        c.shape(union(box(s / 2, 62, 26, 12), box(28, 50, 7, 24), box(68, 50, 7, 24), box(s / 2, 48, 9, 26)),
                stone, outline=outline, width=2)
        c.paint(box(s / 2, 68, 5, 6, 4), hex_rgb("#3a2a1a"))
        star = [(s / 2 + (17 if i % 2 == 0 else 7) * math.cos(-math.pi / 2 + i * math.pi / 5),
                 22 + (17 if i % 2 == 0 else 7) * math.sin(-math.pi / 2 + i * math.pi / 5)) for i in range(10)]
        c.shape(polygon(star), hex_rgb("#ffd040"), outline=outline, width=2)
    return s, s, c.pixels()


PICTURES = {
    "castle_day": lambda: castle_picture(False),
    "castle_ruin": lambda: castle_picture(True),
    "rain": rain,
    "replay_intro": lambda: icon("intro"),
    "replay_story": lambda: icon("story"),
    "replay_outro": lambda: icon("outro"),
}


def main():
    check = "--check" in sys.argv[1:]
    only = [a for a in sys.argv[1:] if not a.startswith("--")]
    pictures = {k: v for k, v in PICTURES.items() if not only or k in only}
    return write_or_check(pictures, lambda name: OUT, "storyart", check)


if __name__ == "__main__":
    sys.exit(main())
