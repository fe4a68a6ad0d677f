#!/usr/bin/env python3
"""Draws the pipes puzzle's pictures into its bundle, assets/Bundles/pipesminigame/.

    pipe_start, pipe_end, pipe_line, pipe_corner, pipe_cross, pipe_triple
                    steel pipe pieces with bronze flanges where they open, drawn at angle 0:
                    start (a red valve wheel) opens down, end (a drain grate) opens up, line
                    left and right, corner left and up, cross every way, triple left, right
                    and up. The board turns them; a turn of +90 degrees turns the picture
                    counter-clockwise, as the game turns the openings.
    pipe_*_water    the same piece's channel full of water, laid over the piece on the win
    slot_back       a sunken stone tile: a drop cell's place (shown at alpha 0.3)
    grid_frame      the grid's frame, 9-sliced: a riveted bronze rim round dark slate

Every piece is drawn at 152 px for a 76-unit cell, so that it stays sharp under the minigame
window's 1.5 scale. Fixed drawing, no randomness except seeded noise: a run writes the same
bytes. --check compares the shipped files with what the tool draws (ctest pipes_art_check).
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import (Canvas, box, circle, clamp, grow, hex_rgb, mix, ring, segment, shade,  # noqa: E402
                    subtract, union, value_noise, write_or_check)

OUT = os.path.join(HERE, "..", "..", "assets", "Bundles", "pipesminigame")

S = 152          # picture size; the cell is 76 units
C = S / 2        # centre
R = 21           # pipe radius
INNER = 11       # water channel radius
FLANGE = 28      # flange half-width
FLANGE_T = 12    # flange thickness

STEEL_LIGHT = hex_rgb("#dfe6ec")
STEEL = hex_rgb("#8e9aa6")
STEEL_DARK = hex_rgb("#46505b")
OUTLINE = hex_rgb("#1d2228")
BRONZE_LIGHT = hex_rgb("#f0c47a")
BRONZE = hex_rgb("#b07a36")
BRONZE_DARK = hex_rgb("#5e3d17")
WATER = hex_rgb("#3fb2ff")
WATER_LIGHT = hex_rgb("#c8f0ff")
WATER_DEEP = hex_rgb("#1466c8")

# Openings at angle 0, as unit steps on the picture (x right, y down).
DIRS = {"R": (1, 0), "L": (-1, 0), "U": (0, -1), "D": (0, 1)}
PIECES = {
    "start": "D",
    "end": "U",
    "line": "LR",
    "corner": "LU",
    "cross": "LRUD",
    "triple": "LRU",
}


def arm(d, length=C):
    dx, dy = DIRS[d]
    return segment(C, C, C + dx * length, C + dy * length, R)


def cylinder(light, mid, dark, axis_of):
    """A colour function shading a tube: bright along its upper-left side, dark at its edge."""
    def f(x, y):
        t = axis_of(x, y)  # -1..1 across the tube
        k = clamp(0.5 + 0.5 * t)
        base = mix(light, mid, clamp(k * 1.6)) if k < 0.62 else mix(mid, dark, clamp((k - 0.62) / 0.38))
        return base
    return f


def across(d):
    """Signed position across an arm toward direction d, -1..1 (negative on the lit side)."""
    dx, dy = DIRS[d]
    if dx:
        return lambda x, y: (y - C) / R
    return lambda x, y: (x - C) / R


def nearest_arm(openings):
    """For a point, the arm whose axis is nearest: a joint shades along its nearest arm."""
    def f(x, y):
        best, which = 1e9, openings[0]
        for d in openings:
            dx, dy = DIRS[d]
            # Distance to the half-line from the centre toward d.
            t = max(0.0, (x - C) * dx + (y - C) * dy)
            px, py = C + dx * t, C + dy * t
            dist = math.hypot(x - px, y - py)
            if dist < best:
                best, which = dist, d
        return across(which)(x, y)
    return f


def flange(c, d):
    dx, dy = DIRS[d]
    fx, fy = C + dx * (C - FLANGE_T / 2 - 1), C + dy * (C - FLANGE_T / 2 - 1)
    hw, hh = (FLANGE_T / 2, FLANGE) if dx else (FLANGE, FLANGE_T / 2)
    shape = box(fx, fy, hw, hh, 2.5)
    axis = (lambda x, y: (y - fy) / FLANGE) if dx else (lambda x, y: (x - fx) / FLANGE)
    c.paint(grow(shape, 2.5), OUTLINE)
    c.paint(shape, cylinder(BRONZE_LIGHT, BRONZE, BRONZE_DARK, axis))
    # Two bolts on the flange.
    for s in (-1, 1):
        bx, by = (fx, fy + s * (FLANGE - 7)) if dx else (fx + s * (FLANGE - 7), fy)
        c.paint(circle(bx, by, 3.2), BRONZE_DARK)
        c.paint(circle(bx - 0.8, by - 0.8, 1.4), BRONZE_LIGHT)


def pipe(kind):
    openings = PIECES[kind]
    c = Canvas(S, S)
    body = union(*[arm(d) for d in openings])
    if kind in ("cross", "triple", "corner"):
        body = union(body, circle(C, C, R + (4 if kind != "corner" else 0)))
    c.paint(grow(body, 3), OUTLINE)
    c.paint(body, cylinder(STEEL_LIGHT, STEEL, STEEL_DARK, nearest_arm(openings)))
    # A seam ring where the arms meet the joint.
    if kind in ("cross", "triple"):
        c.paint(ring(C, C, R + 4, 2.2), STEEL_DARK)
        c.paint(circle(C, C, 7), STEEL_DARK)
        c.paint(circle(C - 1.5, C - 1.5, 3), STEEL_LIGHT)
    for d in openings:
        flange(c, d)
    if kind == "start":
        valve(c)
    elif kind == "end":
        drain(c)
    return c


def valve(c):
    """A red hand wheel on a bronze hub: where the water comes from."""
    c.paint(circle(C, C, 40), OUTLINE)
    c.paint(ring(C, C, 33, 6), lambda x, y: mix(hex_rgb("#ff6a55"), hex_rgb("#9c1d16"),
                                                   clamp((x + y - 2 * C + 40) / 80)))
    for k in range(4):
        a = math.radians(45 + 90 * k)
        c.paint(grow(segment(C, C, C + math.cos(a) * 32, C + math.sin(a) * 32, 3.6), 1.5), OUTLINE)
        c.paint(segment(C, C, C + math.cos(a) * 32, C + math.sin(a) * 32, 3.6), hex_rgb("#c8322a"))
    c.paint(circle(C, C, 12), OUTLINE)
    c.paint(circle(C, C, 10), cylinder(BRONZE_LIGHT, BRONZE, BRONZE_DARK, lambda x, y: (x + y - 2 * C) / 14))


def drain(c):
    """A round grate in a bronze rim: where the water runs out."""
    c.paint(circle(C, C, 38), OUTLINE)
    c.paint(circle(C, C, 35), cylinder(BRONZE_LIGHT, BRONZE, BRONZE_DARK, lambda x, y: (x + y - 2 * C) / 50))
    c.paint(circle(C, C, 26), hex_rgb("#101418"))
    bars = union(*[box(C + k * 10, C, 2.4, math.sqrt(max(0.0, 26 ** 2 - (k * 10) ** 2)) - 2, 1.2)
                   for k in (-2, -1, 0, 1, 2)])
    c.paint(bars, STEEL)


def water(kind):
    """The channel of a piece filled with water: drawn inside the pipe, with a light ripple."""
    openings = PIECES[kind]
    c = Canvas(S, S)
    channel = union(*[segment(C, C, C + DIRS[d][0] * C, C + DIRS[d][1] * C, INNER) for d in openings])
    if kind in ("cross", "triple"):
        channel = union(channel, circle(C, C, INNER + 3))
    if kind == "start":
        channel = union(channel, circle(C, C, 30))
    if kind == "end":
        channel = union(channel, circle(C, C, 26))
    ripple = value_noise(39, 7)

    def wet(x, y):
        k = ripple(x, y)
        col = mix(WATER_DEEP, WATER, clamp(0.35 + k))
        if k > 0.72:
            col = mix(col, WATER_LIGHT, clamp((k - 0.72) * 4))
        return col[0], col[1], col[2], 0.92

    c.paint(grow(channel, 2), hex_rgb("#0b3d7a", 0.9))
    c.paint(channel, wet)
    if kind == "start":
        # The wheel stays in front of the water.
        valve(c)
    return c


def slot_back():
    """A sunken stone tile, light enough to read at alpha 0.3 over the frame's slate."""
    c = Canvas(S, S)
    noise = value_noise(7, 9)
    tile = box(C, C, C - 6, C - 6, 12)
    c.paint(tile, hex_rgb("#0e1217"))
    c.paint(box(C + 2, C + 2, C - 10, C - 10, 10),
            lambda x, y: shade(mix(hex_rgb("#dfe8f0"), hex_rgb("#a9b8c6"), noise(x, y)), 0.0))
    c.paint(subtract(box(C, C, C - 10, C - 10, 10), box(C + 3, C + 3, C - 10, C - 10, 10)), hex_rgb("#5b6b7a"))
    return c


def grid_frame():
    """9-sliced at 64 px (32 units at the template's multiplier 2): a bronze rim 32 px wide with
    a rivet in each corner, dark slate inside. Inside the border only the rim's inner shadow
    varies, and only across the edge, so the slicing stretches nothing visible."""
    n = 192
    c = Canvas(n, n)
    m = n / 2
    outer = box(m, m, m - 2, m - 2, 18)
    inner = box(m, m, m - 32, m - 32, 6)
    c.paint(outer, OUTLINE)
    c.paint(grow(outer, -3), lambda x, y: mix(BRONZE_LIGHT, BRONZE_DARK, clamp((x + y) / (2 * n) * 1.2)))
    c.paint(subtract(grow(outer, -10), grow(outer, -13)), hex_rgb("#7a5222", 0.8))
    c.paint(grow(inner, 3), OUTLINE)

    def slate(x, y):
        edge = min(x, y, n - x, n - y) - 32
        dark = clamp(1.0 - edge / 14.0) * 0.45
        return shade(hex_rgb("#2b3846"), -dark)

    c.paint(inner, slate)
    for cx in (16, n - 16):
        for cy in (16, n - 16):
            c.paint(circle(cx, cy, 6), BRONZE_DARK)
            c.paint(circle(cx - 1.2, cy - 1.2, 3), BRONZE_LIGHT)
    return c


def as_picture(make):
    def draw():
        c = make()
        return c.width, c.height, c.pixels()
    return draw


PICTURES = {}
for _kind in PIECES:
    PICTURES["pipe_" + _kind] = as_picture(lambda k=_kind: pipe(k))
    PICTURES["pipe_" + _kind + "_water"] = as_picture(lambda k=_kind: water(k))
PICTURES["slot_back"] = as_picture(slot_back)
PICTURES["grid_frame"] = as_picture(grid_frame)


def main(argv):
    return write_or_check(PICTURES, lambda name: OUT, "minigame_pipes", "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
