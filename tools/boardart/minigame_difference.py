"""The spot-the-difference pictures: ten scenes, easiest first (few large differences, then more,
smaller and subtler ones), each a background and its items as separate sprites, and the board's
frame, divider, counter plate and find effect. Writes the PNGs into the bundle
assets/Bundles/differenceminigame/ and the levels' file assets/Data/Minigames/Difference/
DifferenceLevels.json (the items' rectangles come from here, so sprites and file never part).
From the repository root: python3 tools/boardart/minigame_difference.py; with --check it
compares both with what it would write and fails on a difference (ctest difference_art_check).

A background is drawn with nothing that an item covers, so a hidden item leaves a whole picture.
Picture units are 400 x 300 (y down), drawn at 1.5 pixels a unit."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (Canvas, box, circle, ellipse, hex_rgb, mix, polygon, ring, segment,  # noqa: E402
                    shade, subtract, union, value_noise, write_or_check)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
BUNDLE = os.path.join(ROOT, "assets", "Bundles", "differenceminigame")
LEVELS = os.path.join(ROOT, "assets", "Data", "Minigames", "Difference", "DifferenceLevels.json")
PIC_W, PIC_H = 400, 300
POSES = [[-222, 0], [222, 0]]
K = 1.5  # pixels per picture unit
INK = hex_rgb("#3a2618")
WHITE = (1, 1, 1, 1)


def H(t, a=1.0):
    return hex_rgb(t, a)


class Picture(Canvas):
    """A canvas that paints a shape only around where it lies: without a box, the shape's box
    is found on a coarse grid first (a distance below the grid's step marks a cell)."""

    STEP = 6.0

    def paint(self, sdf, color, bbox=None, opacity=1.0):
        if bbox is None:
            step = self.STEP
            xs = [i * step for i in range(int(self.width / step) + 2)]
            ys = [j * step for j in range(int(self.height / step) + 2)]
            hit = [(x, y) for y in ys for x in xs if sdf(x, y) < step * 1.5]
            if not hit:
                return
            bbox = (min(h[0] for h in hit) - step, min(h[1] for h in hit) - step,
                    max(h[0] for h in hit) + step, max(h[1] for h in hit) + step)
        Canvas.paint(self, sdf, color, bbox, opacity)


def vgrad(top, bottom, y0, y1):
    def f(x, y):
        return mix(top, bottom, min(1.0, max(0.0, (y - y0) / max(1.0, y1 - y0))))
    return f


def lit(base, x0, y0, x1, y1):
    """Light from the top left over a shape's box."""
    light, dark = mix(base, WHITE, 0.35), mix(base, (0, 0, 0, 1), 0.28)
    sx, sy = max(1.0, x1 - x0), max(1.0, y1 - y0)

    def f(x, y):
        t = 0.35 * (x - x0) / sx + 0.65 * (y - y0) / sy
        return mix(light, dark, min(1.0, max(0.0, t)))
    return f


def fill(c, color, bbox=None):
    """An opaque axis-aligned fill (output pixels, x0 y0 x1 y1), a colour or a colour of (x, y)
    taken once per output pixel: the large areas of a background, written row by row."""
    x0, y0, x1, y1 = bbox if bbox else (0, 0, c.width, c.height)
    ss, W = c.ss, c.W
    X0, X1 = max(0, int(round(x0 * ss))), min(W, int(round(x1 * ss)))
    Y0, Y1 = max(0, int(round(y0 * ss))), min(c.H, int(round(y1 * ss)))
    if X1 <= X0 or Y1 <= Y0:
        return
    n = X1 - X0
    ones = [1.0] * n
    for j in range(Y0, Y1):
        row = j * W
        if j == Y0 or (j % ss == 0) or not callable(color):
            y = (j // ss) + 0.5
            if callable(color):
                p0 = X0 // ss
                px = [color(p + 0.5, y) for p in range(p0, (X1 - 1) // ss + 1)]
                cols = [px[i // ss - p0] for i in range(X0, X1)]
                rr, gg, bb = [q[0] for q in cols], [q[1] for q in cols], [q[2] for q in cols]
            else:
                rr, gg, bb = [color[0]] * n, [color[1]] * n, [color[2]] * n
        c.r[row + X0:row + X1] = rr
        c.g[row + X0:row + X1] = gg
        c.b[row + X0:row + X1] = bb
        c.a[row + X0:row + X1] = ones


def sh(c, sdf, base, bb, width=1.6):
    """A lit shape with an ink outline; bb = (x0, y0, x1, y1)."""
    c.shape(sdf, lit(base, *bb), outline=INK, width=width, bbox=(bb[0] - 3, bb[1] - 3, bb[2] + 3, bb[3] + 3))


def shine(c, cx, cy, rx, ry, a=0.45):
    c.paint(ellipse(cx, cy, rx, ry), H("#ffffff", a), (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1))


# ================================================================== items
# Each drawer paints into a canvas of w x h pixels (its item's rectangle at K pixels a unit).

def apple(c, w, h, color="#d8362c"):
    r = min(w, h) * 0.4
    cx, cy = w / 2, h * 0.56
    sh(c, union(circle(cx - r * 0.35, cy, r * 0.8), circle(cx + r * 0.35, cy, r * 0.8)), H(color),
       (cx - r * 1.2, cy - r, cx + r * 1.2, cy + r))
    c.shape(segment(cx, cy - r * 0.7, cx + r * 0.15, cy - r * 1.2, max(1.0, r * 0.1)), H("#6b4226"), INK, 1)
    c.shape(ellipse(cx + r * 0.5, cy - r * 1.05, r * 0.35, r * 0.16), H("#5fae3a"), INK, 1)
    shine(c, cx - r * 0.45, cy - r * 0.35, r * 0.22, r * 0.14)


def ladder(c, w, h):
    wood = H("#b07a42")
    for x in (w * 0.22, w * 0.78):
        sh(c, box(x, h / 2, w * 0.08, h * 0.47, 2), wood, (x - w * 0.1, 2, x + w * 0.1, h - 2))
    n = max(3, int(h / (w * 0.9)))
    for k in range(n):
        y = h * (0.12 + 0.76 * k / (n - 1))
        sh(c, box(w / 2, y, w * 0.3, max(1.5, h * 0.018), 1), shade(wood, -0.1), (w * 0.2, y - 3, w * 0.8, y + 3))


def basket(c, w, h, fruit="#d8362c"):
    for k, dx in enumerate((-0.2, 0.0, 0.2)):
        r = h * 0.2
        sh(c, circle(w * (0.5 + dx), h * 0.42 - (k == 1) * r * 0.5, r), H(fruit if k != 1 else "#f0b030"),
           (0, 0, w, h))
    body = polygon([(w * 0.06, h * 0.45), (w * 0.94, h * 0.45), (w * 0.8, h * 0.95), (w * 0.2, h * 0.95)])
    sh(c, body, H("#c8924a"), (0, h * 0.45, w, h))
    for k in range(1, 4):
        y = h * (0.45 + 0.125 * k)
        c.paint(box(w / 2, y, w * 0.4, 0.8), H("#8a5a2a", 0.8))


def bird(c, w, h, color="#4a6fb8"):
    s = min(w / 2, h)
    cx, cy = w * 0.45, h * 0.58
    sh(c, ellipse(cx, cy, s * 0.55, s * 0.34), H(color), (cx - s * 0.6, cy - s * 0.4, cx + s * 0.6, cy + s * 0.4))
    sh(c, circle(cx + s * 0.5, cy - s * 0.2, s * 0.24), H(color), (0, 0, w, h))
    c.shape(polygon([(cx + s * 0.7, cy - s * 0.25), (cx + s * 0.95, cy - s * 0.15), (cx + s * 0.7, cy - s * 0.08)]),
            H("#f0a020"), INK, 1)
    c.shape(polygon([(cx - s * 0.2, cy - s * 0.1), (cx + s * 0.25, cy - s * 0.05), (cx - s * 0.05, cy - s * 0.62)]),
            shade(H(color), -0.2), INK, 1)
    c.paint(circle(cx + s * 0.56, cy - s * 0.25, max(1.0, s * 0.06)), INK)


def cloud(c, w, h):
    parts = union(ellipse(w * 0.3, h * 0.6, w * 0.22, h * 0.3), ellipse(w * 0.55, h * 0.45, w * 0.25, h * 0.38),
                  ellipse(w * 0.75, h * 0.62, w * 0.2, h * 0.28), box(w * 0.5, h * 0.75, w * 0.38, h * 0.15, h * 0.1))
    c.shape(parts, vgrad(WHITE, H("#cfdcec"), h * 0.1, h * 0.9), outline=H("#9fb4cc"), width=1.2)


def barrel(c, w, h):
    body = ellipse(w / 2, h / 2, w * 0.46, h * 0.52)
    clip = box(w / 2, h / 2, w * 0.5, h * 0.44)
    shape = lambda x, y: max(body(x, y), clip(x, y))  # noqa: E731
    sh(c, shape, H("#a8693a"), (0, 0, w, h))
    for y in (0.2, 0.8):
        c.paint(lambda x, yy, y=y: max(abs(yy - h * y) - h * 0.04, shape(x, yy)), H("#5a5a60"))
    for x in (0.33, 0.5, 0.67):
        c.paint(lambda xx, y, x=x: max(abs(xx - w * x) - 0.5, shape(xx, y)), H("#6e3e1e", 0.7))


def crate(c, w, h, color="#b88a4e"):
    sh(c, box(w / 2, h / 2, w * 0.46, h * 0.46, 1.5), H(color), (0, 0, w, h))
    c.paint(segment(w * 0.12, h * 0.12, w * 0.88, h * 0.88, max(1.2, w * 0.04)), shade(H(color), -0.25))
    for y in (0.1, 0.9):
        c.paint(box(w / 2, h * y, w * 0.44, max(1.0, h * 0.05)), shade(H(color), -0.3))


def flower(c, w, h, color="#e0508a"):
    cx, cy, r = w / 2, h * 0.35, min(w, h) * 0.3
    c.shape(segment(cx, cy, cx, h * 0.98, max(1.0, w * 0.05)), H("#4f9a34"), INK, 0.8)
    c.shape(ellipse(cx + w * 0.18, h * 0.7, w * 0.16, h * 0.06), H("#5fae3a"), INK, 0.8)
    petals = union(*[circle(cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), r * 0.45)
                     for a in [k * math.pi * 2 / 5 for k in range(5)]])
    sh(c, petals, H(color), (cx - r, cy - r, cx + r, cy + r), 1.2)
    c.shape(circle(cx, cy, r * 0.3), H("#f6d040"), INK, 0.8)


def pot_plant(c, w, h, color="#c4643a"):
    leaves = union(ellipse(w * 0.35, h * 0.3, w * 0.16, h * 0.25), ellipse(w * 0.65, h * 0.3, w * 0.16, h * 0.25),
                   ellipse(w * 0.5, h * 0.22, w * 0.14, h * 0.22))
    sh(c, leaves, H("#4f9a34"), (0, 0, w, h * 0.55))
    sh(c, polygon([(w * 0.15, h * 0.5), (w * 0.85, h * 0.5), (w * 0.72, h * 0.98), (w * 0.28, h * 0.98)]),
       H(color), (w * 0.15, h * 0.5, w * 0.85, h))
    c.paint(box(w / 2, h * 0.55, w * 0.36, h * 0.04), shade(H(color), -0.25))


def book_stack(c, w, h, colors=("#8a2c2c", "#2c5a8a", "#3c7a3c", "#8a6a2c")):
    n = len(colors)
    bh = h / n
    for k, col in enumerate(colors):
        y = h - bh * (k + 0.5)
        off = (k % 2) * w * 0.06 - w * 0.03
        sh(c, box(w / 2 + off, y, w * 0.42, bh * 0.42, 1.5), H(col), (0, y - bh / 2, w, y + bh / 2), 1.2)
        c.paint(box(w / 2 + off + w * 0.3, y, w * 0.04, bh * 0.3), H("#f0d890"))


def book_upright(c, w, h, color="#2c5a8a"):
    sh(c, box(w / 2, h / 2, w * 0.42, h * 0.47, 1.5), H(color), (0, 0, w, h), 1.2)
    for y in (0.18, 0.82):
        c.paint(box(w / 2, h * y, w * 0.42, max(0.8, h * 0.03)), H("#f0c860"))


def candle(c, w, h, color="#f2ead0"):
    cx = w / 2
    c.paint(ellipse(cx, h * 0.2, w * 0.45, h * 0.22), H("#ffd860", 0.25))
    sh(c, box(cx, h * 0.62, w * 0.28, h * 0.34, 1.5), H(color), (cx - w * 0.3, h * 0.28, cx + w * 0.3, h))
    c.paint(segment(cx, h * 0.28, cx, h * 0.24, 0.6), INK)
    c.shape(ellipse(cx, h * 0.17, w * 0.12, h * 0.09), H("#ffb020"), H("#e06010"), 0.8)
    c.paint(ellipse(cx, h * 0.19, w * 0.05, h * 0.04), H("#fff4c0"))


def lantern(c, w, h):
    cx = w / 2
    c.paint(circle(cx, h * 0.55, w * 0.5), H("#ffd060", 0.2))
    c.shape(ring(cx, h * 0.1, w * 0.13, 1.4), INK, None)
    sh(c, box(cx, h * 0.55, w * 0.3, h * 0.3, 2), H("#ffd870"), (cx - w * 0.3, h * 0.25, cx + w * 0.3, h * 0.85))
    c.shape(polygon([(cx - w * 0.38, h * 0.28), (cx + w * 0.38, h * 0.28), (cx, h * 0.14)]), H("#4a4a52"), INK, 1)
    c.shape(box(cx, h * 0.88, w * 0.36, h * 0.05), H("#4a4a52"), INK, 1)
    c.paint(segment(cx, h * 0.3, cx, h * 0.82, 0.8), H("#4a4a52"))


def bottle(c, w, h, color="#3aa05a"):
    cx = w / 2
    body = union(circle(cx, h * 0.68, w * 0.42), box(cx, h * 0.3, w * 0.13, h * 0.2))
    sh(c, body, H(color, 0.95), (0, h * 0.1, w, h))
    c.shape(box(cx, h * 0.08, w * 0.16, h * 0.07, 1), H("#a0703a"), INK, 1)
    shine(c, cx - w * 0.16, h * 0.62, w * 0.08, h * 0.1)


def jar(c, w, h, color="#e8a030"):
    sh(c, box(w / 2, h * 0.6, w * 0.42, h * 0.36, w * 0.12), H("#d8ecf0", 0.9), (0, h * 0.22, w, h))
    c.paint(box(w / 2, h * 0.68, w * 0.36, h * 0.24, w * 0.08), H(color))
    c.shape(box(w / 2, h * 0.18, w * 0.38, h * 0.1, 1.5), H("#b04a3a"), INK, 1)
    shine(c, w * 0.3, h * 0.5, w * 0.06, h * 0.14, 0.5)


def mug(c, w, h, color="#4a7ab8"):
    sh(c, ring(w * 0.78, h * 0.55, h * 0.2, h * 0.1), H(color), (w * 0.5, h * 0.25, w, h * 0.85))
    sh(c, box(w * 0.42, h * 0.55, w * 0.32, h * 0.4, 2), H(color), (w * 0.1, h * 0.15, w * 0.75, h))
    c.paint(box(w * 0.42, h * 0.55, w * 0.22, h * 0.05), H("#ffffff", 0.7))


def star(c, w, h, color="#ffe070"):
    r = min(w, h) * 0.46
    pts = []
    for k in range(10):
        rr = r if k % 2 == 0 else r * 0.45
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((w / 2 + rr * math.cos(a), h / 2 + rr * math.sin(a)))
    c.paint(circle(w / 2, h / 2, r * 0.9), H(color, 0.2))
    c.shape(polygon(pts), H(color), H("#c09020"), 0.8)


def moon(c, w, h):
    r = min(w, h) * 0.44
    c.paint(circle(w / 2, h / 2, r * 1.12), H("#fff6c8", 0.25))
    c.shape(subtract(circle(w / 2, h / 2, r), circle(w / 2 + r * 0.5, h / 2 - r * 0.25, r * 0.85)),
            vgrad(H("#fff8d8"), H("#f0d880"), 0, h), H("#c8b060"), 1)


def cat(c, w, h, color="#e08a3a"):
    col = H(color)
    sh(c, ellipse(w * 0.45, h * 0.7, w * 0.3, h * 0.26), col, (w * 0.15, h * 0.44, w * 0.75, h))
    c.shape(segment(w * 0.72, h * 0.85, w * 0.95, h * 0.55, max(1.2, w * 0.05)), col, INK, 1)
    head = union(circle(w * 0.4, h * 0.38, w * 0.2), polygon([(w * 0.22, h * 0.32), (w * 0.25, h * 0.08),
                                                                 (w * 0.38, h * 0.2)]),
                 polygon([(w * 0.58, h * 0.32), (w * 0.55, h * 0.08), (w * 0.42, h * 0.2)]))
    sh(c, head, col, (w * 0.18, h * 0.06, w * 0.62, h * 0.6))
    for x in (0.33, 0.47):
        c.paint(ellipse(w * x, h * 0.36, w * 0.03, h * 0.045), INK)
    c.paint(circle(w * 0.4, h * 0.45, w * 0.025), H("#c05060"))


def flag(c, w, h, color="#c83a3a"):
    c.shape(segment(w * 0.12, h * 0.05, w * 0.12, h * 0.97, max(1.0, w * 0.04)), H("#6b4226"), INK, 1)
    sh(c, polygon([(w * 0.15, h * 0.08), (w * 0.95, h * 0.22), (w * 0.15, h * 0.55)]), H(color),
       (w * 0.15, h * 0.08, w * 0.95, h * 0.55))


def bunting(c, w, h, colors=("#d84040", "#f0c030", "#3a80c8", "#48a048")):
    c.paint(segment(0, h * 0.2, w, h * 0.2, 0.8), INK)
    n = len(colors) * 2
    for k in range(n):
        x0, x1 = w * k / n, w * (k + 1) / n
        c.shape(polygon([(x0 + 1, h * 0.2), (x1 - 1, h * 0.2), ((x0 + x1) / 2, h * 0.95)]), H(colors[k % len(colors)]),
                INK, 0.8)


def fish(c, w, h, color="#6ab0d8"):
    sh(c, ellipse(w * 0.42, h / 2, w * 0.34, h * 0.36), H(color), (w * 0.08, 0, w * 0.76, h))
    c.shape(polygon([(w * 0.7, h / 2), (w * 0.97, h * 0.12), (w * 0.97, h * 0.88)]), shade(H(color), -0.15), INK, 1)
    c.paint(circle(w * 0.25, h * 0.42, max(1.0, h * 0.08)), INK)


def anchor(c, w, h):
    col = H("#5a6470")
    cx = w / 2
    parts = union(ring(cx, h * 0.12, w * 0.11, w * 0.07), segment(cx, h * 0.2, cx, h * 0.88, w * 0.06),
                  segment(cx - w * 0.25, h * 0.3, cx + w * 0.25, h * 0.3, w * 0.05),
                  lambda x, y: max(abs(math.hypot(x - cx, y - h * 0.5) - h * 0.38) - w * 0.05, h * 0.62 - y))
    c.shape(parts, lit(col, 0, 0, w, h), INK, 1.2)


def rope_coil(c, w, h):
    col = H("#c8a060")
    for k in range(3):
        c.shape(ring(w / 2, h * 0.55, w * (0.42 - 0.12 * k), max(1.5, h * 0.11)), shade(col, -0.08 * k), INK, 0.8)


def gull(c, w, h):
    col = H("#f4f4f0")
    c.shape(union(segment(w * 0.05, h * 0.35, w * 0.45, h * 0.65, h * 0.09), segment(w * 0.45, h * 0.65, w * 0.95,
                                                                                     h * 0.3, h * 0.09)),
            col, H("#505058"), 1.2)
    c.paint(circle(w * 0.52, h * 0.62, max(1.0, h * 0.07)), H("#f0a020"))


def clock(c, w, h):
    r = min(w, h) * 0.45
    cx, cy = w / 2, h / 2
    sh(c, circle(cx, cy, r), H("#b07a42"), (cx - r, cy - r, cx + r, cy + r))
    c.shape(circle(cx, cy, r * 0.78), H("#f8f0dc"), INK, 0.8)
    for k in range(12):
        a = k * math.pi / 6
        c.paint(circle(cx + r * 0.65 * math.cos(a), cy + r * 0.65 * math.sin(a), max(0.7, r * 0.05)), INK)
    c.paint(segment(cx, cy, cx, cy - r * 0.5, max(0.8, r * 0.06)), INK)
    c.paint(segment(cx, cy, cx + r * 0.35, cy + r * 0.1, max(0.8, r * 0.06)), INK)


def key(c, w, h):
    col = H("#e8b830")
    c.shape(union(ring(h * 0.5, h * 0.5, h * 0.3, h * 0.16), box(w * 0.6, h * 0.5, w * 0.32, h * 0.1),
                  box(w * 0.84, h * 0.68, w * 0.04, h * 0.16), box(w * 0.72, h * 0.66, w * 0.03, h * 0.12)),
            lit(col, 0, 0, w, h), INK, 1)


def hammer(c, w, h):
    c.shape(box(w * 0.55, h * 0.55, w * 0.4, h * 0.12, 2), H("#b07a42"), INK, 1)
    sh(c, box(w * 0.15, h * 0.5, w * 0.12, h * 0.42, 1.5), H("#7a8290"), (0, 0, w * 0.3, h))


def saw(c, w, h):
    teeth = [(w * 0.3, h * 0.3)]
    n = 9
    for k in range(n + 1):
        x = w * 0.3 + (w * 0.66) * k / n
        teeth.append((x, h * (0.85 if k % 2 == 0 else 0.72)))
    teeth.append((w * 0.96, h * 0.3))
    sh(c, polygon(teeth), H("#b8c0c8"), (w * 0.3, h * 0.3, w, h))
    sh(c, box(w * 0.16, h * 0.5, w * 0.14, h * 0.4, 3), H("#a8582a"), (0, 0, w * 0.32, h))
    c.paint(ellipse(w * 0.16, h * 0.5, w * 0.06, h * 0.15), H("#4a2a18"))


def wheel(c, w, h):
    r = min(w, h) * 0.46
    cx, cy = w / 2, h / 2
    c.shape(ring(cx, cy, r * 0.85, r * 0.2), H("#8a5a30"), INK, 1.2)
    for k in range(6):
        a = k * math.pi / 3
        c.shape(segment(cx, cy, cx + r * 0.78 * math.cos(a), cy + r * 0.78 * math.sin(a), r * 0.06), H("#a87040"),
                INK, 0.8)
    c.shape(circle(cx, cy, r * 0.16), H("#5a5a60"), INK, 1)


def stool(c, w, h):
    col = H("#a8703a")
    for x0, x1 in ((0.2, 0.12), (0.8, 0.88), (0.42, 0.4), (0.58, 0.6)):
        c.shape(segment(w * x0, h * 0.3, w * x1, h * 0.96, w * 0.045), shade(col, -0.15), INK, 1)
    c.paint(box(w / 2, h * 0.68, w * 0.32, h * 0.03), shade(col, -0.25))
    sh(c, ellipse(w / 2, h * 0.27, w * 0.44, h * 0.12), col, (0, h * 0.12, w, h * 0.42))


def owl(c, w, h):
    col = H("#8a6240")
    sh(c, ellipse(w / 2, h * 0.58, w * 0.38, h * 0.38), col, (w * 0.1, h * 0.2, w * 0.9, h))
    c.shape(polygon([(w * 0.18, h * 0.3), (w * 0.22, h * 0.08), (w * 0.4, h * 0.24)]), col, INK, 1)
    c.shape(polygon([(w * 0.82, h * 0.3), (w * 0.78, h * 0.08), (w * 0.6, h * 0.24)]), col, INK, 1)
    c.paint(ellipse(w / 2, h * 0.7, w * 0.22, h * 0.22), H("#d8b888"))
    for x in (0.36, 0.64):
        c.shape(circle(w * x, h * 0.4, w * 0.13), H("#fff4d0"), INK, 0.8)
        c.paint(circle(w * x, h * 0.4, w * 0.06), INK)
    c.paint(polygon([(w * 0.45, h * 0.48), (w * 0.55, h * 0.48), (w * 0.5, h * 0.58)]), H("#f0a020"))


def loaf(c, w, h):
    sh(c, union(ellipse(w / 2, h * 0.55, w * 0.46, h * 0.42), box(w / 2, h * 0.8, w * 0.46, h * 0.18, 3)),
       H("#d89a4a"), (0, h * 0.1, w, h))
    for x in (0.3, 0.5, 0.7):
        c.paint(segment(w * (x - 0.05), h * 0.38, w * (x + 0.06), h * 0.55, max(0.8, h * 0.04)), H("#a0601e"))


def pie(c, w, h):
    sh(c, ellipse(w / 2, h * 0.6, w * 0.47, h * 0.36), H("#d8a050"), (0, h * 0.22, w, h))
    c.paint(ellipse(w / 2, h * 0.52, w * 0.38, h * 0.22), H("#b0403a"))
    for k in range(-2, 3):
        c.paint(segment(w * (0.5 + 0.12 * k) - w * 0.08, h * 0.36, w * (0.5 + 0.12 * k) + w * 0.08, h * 0.68,
                        max(0.8, h * 0.04)), H("#e8b868"))


def rolling_pin(c, w, h):
    c.shape(box(w / 2, h / 2, w * 0.48, h * 0.16, h * 0.15), H("#a8703a"), INK, 1)
    sh(c, box(w / 2, h / 2, w * 0.3, h * 0.38, h * 0.3), H("#e0b878"), (w * 0.2, 0, w * 0.8, h))


def sack(c, w, h, color="#e8dcc0", label="#b04a3a"):
    body = union(ellipse(w / 2, h * 0.62, w * 0.44, h * 0.36), polygon([(w * 0.3, h * 0.3), (w * 0.7, h * 0.3),
                                                                         (w * 0.6, h * 0.14), (w * 0.4, h * 0.14)]))
    sh(c, body, H(color), (0, h * 0.1, w, h))
    c.paint(box(w / 2, h * 0.26, w * 0.18, h * 0.03), H("#8a6a3a"))
    c.paint(circle(w / 2, h * 0.64, w * 0.14), H(label, 0.7))


def mouse(c, w, h):
    col = H("#9a9aa4")
    c.paint(segment(w * 0.78, h * 0.75, w * 0.98, h * 0.4, max(0.8, h * 0.05)), H("#c89090"))
    sh(c, ellipse(w * 0.52, h * 0.66, w * 0.32, h * 0.3), col, (w * 0.2, h * 0.36, w * 0.85, h))
    c.shape(circle(w * 0.3, h * 0.35, h * 0.18), H("#d8a8b0"), INK, 0.8)
    c.paint(polygon([(w * 0.02, h * 0.7), (w * 0.3, h * 0.45), (w * 0.3, h * 0.9)]), col)
    c.paint(circle(w * 0.16, h * 0.62, max(0.8, h * 0.06)), INK)


def bell(c, w, h):
    col = H("#e8b830")
    body = union(polygon([(w * 0.12, h * 0.82), (w * 0.88, h * 0.82), (w * 0.74, h * 0.35), (w * 0.26, h * 0.35)]),
                 ellipse(w / 2, h * 0.36, w * 0.24, h * 0.2))
    sh(c, body, col, (0, h * 0.15, w, h * 0.85))
    c.shape(circle(w / 2, h * 0.88, w * 0.1), shade(col, -0.2), INK, 0.8)
    c.shape(ring(w / 2, h * 0.12, w * 0.1, w * 0.06), shade(col, -0.2), None)


def crystal(c, w, h, color="#8ad0f0"):
    pts = [(w * 0.5, h * 0.02), (w * 0.92, h * 0.35), (w * 0.7, h * 0.98), (w * 0.3, h * 0.98), (w * 0.08, h * 0.35)]
    c.paint(circle(w / 2, h / 2, w * 0.5), H(color, 0.2))
    sh(c, polygon(pts), H(color), (0, 0, w, h))
    c.paint(polygon([(w * 0.5, h * 0.02), (w * 0.5, h * 0.98), (w * 0.3, h * 0.98), (w * 0.08, h * 0.35)]),
            H("#ffffff", 0.25))


def mirror(c, w, h):
    sh(c, ellipse(w / 2, h / 2, w * 0.46, h * 0.47), H("#c8a040"), (0, 0, w, h))
    c.paint(ellipse(w / 2, h / 2, w * 0.36, h * 0.38), vgrad(H("#d8f0f8"), H("#88b0c8"), h * 0.1, h * 0.9))
    c.paint(segment(w * 0.34, h * 0.3, w * 0.46, h * 0.2, max(0.8, w * 0.03)), H("#ffffff", 0.8))


def spider(c, w, h):
    c.paint(segment(w / 2, 0, w / 2, h * 0.4, 0.5), H("#e8e8e8", 0.8))
    for k in range(4):
        for sgn in (-1, 1):
            a = math.radians(-40 + k * 27)
            x1 = w / 2 + sgn * w * 0.42 * math.cos(a)
            y1 = h * 0.62 + h * 0.34 * math.sin(a)
            c.paint(segment(w / 2, h * 0.62, x1, y1, max(0.6, w * 0.025)), INK)
    c.paint(ellipse(w / 2, h * 0.62, w * 0.17, h * 0.16), H("#2a2228"))
    c.paint(circle(w / 2, h * 0.46, w * 0.1), H("#2a2228"))


def melon(c, w, h):
    sh(c, ellipse(w / 2, h * 0.55, w * 0.47, h * 0.42), H("#4a9a3a"), (0, h * 0.1, w, h))
    for k in range(-2, 3):
        c.paint(lambda x, y, k=k: max(abs(x - (w / 2 + k * w * 0.15) - (y - h * 0.55) * 0.0) - w * 0.025,
                                      ellipse(w / 2, h * 0.55, w * 0.44, h * 0.39)(x, y)), H("#2a6a24"))


def scale(c, w, h):
    col = H("#b8902c")
    c.shape(union(segment(w / 2, h * 0.2, w / 2, h * 0.9, w * 0.03), segment(w * 0.12, h * 0.2, w * 0.88, h * 0.2,
                                                                             w * 0.025)), col, INK, 1)
    c.shape(box(w / 2, h * 0.92, w * 0.22, h * 0.06, 2), col, INK, 1)
    for x in (0.16, 0.84):
        c.paint(segment(w * x, h * 0.2, w * (x - 0.12), h * 0.55, 0.6), INK)
        c.paint(segment(w * x, h * 0.2, w * (x + 0.12), h * 0.55, 0.6), INK)
        c.shape(lambda xx, y, x=x: max(ellipse(w * x, h * 0.55, w * 0.15, h * 0.1)(xx, y), h * 0.55 - y), col, INK, 1)


def purse(c, w, h):
    sh(c, union(ellipse(w / 2, h * 0.64, w * 0.42, h * 0.34), box(w / 2, h * 0.3, w * 0.14, h * 0.1)),
       H("#7a4a8a"), (0, h * 0.2, w, h))
    c.paint(box(w / 2, h * 0.35, w * 0.2, h * 0.04), H("#e8b830"))
    c.shape(circle(w * 0.78, h * 0.22, w * 0.12), H("#f0c840"), INK, 0.8)


def butterfly(c, w, h, color="#f08a30"):
    col = H(color)
    for sgn in (-1, 1):
        sh(c, ellipse(w / 2 + sgn * w * 0.24, h * 0.35, w * 0.22, h * 0.26), col, (0, 0, w, h), 1)
        sh(c, ellipse(w / 2 + sgn * w * 0.2, h * 0.72, w * 0.16, h * 0.2), shade(col, -0.1), (0, 0, w, h), 1)
    c.paint(box(w / 2, h * 0.52, w * 0.05, h * 0.38, w * 0.04), INK)


def mushroom(c, w, h, color="#d03a30"):
    sh(c, box(w / 2, h * 0.72, w * 0.14, h * 0.26, w * 0.1), H("#f0e8d8"), (w * 0.3, h * 0.4, w * 0.7, h))
    sh(c, lambda x, y: max(ellipse(w / 2, h * 0.5, w * 0.46, h * 0.44)(x, y), y - h * 0.5), H(color),
       (0, 0, w, h * 0.5))
    for x, y in ((0.35, 0.3), (0.6, 0.22), (0.68, 0.38)):
        c.paint(circle(w * x, h * y, w * 0.06), H("#fff8f0"))


def teapot(c, w, h, color="#3a8a9a"):
    col = H(color)
    c.shape(segment(w * 0.78, h * 0.55, w * 0.97, h * 0.32, h * 0.07), col, INK, 1)
    c.shape(ring(w * 0.18, h * 0.58, h * 0.16, h * 0.07), col, INK, 1)
    sh(c, ellipse(w / 2, h * 0.62, w * 0.32, h * 0.32), col, (w * 0.18, h * 0.3, w * 0.82, h))
    c.shape(ellipse(w / 2, h * 0.32, w * 0.18, h * 0.07), shade(col, -0.2), INK, 1)
    c.shape(circle(w / 2, h * 0.22, h * 0.06), shade(col, -0.2), INK, 0.8)
    shine(c, w * 0.38, h * 0.52, w * 0.06, h * 0.08)


def window_lit(c, w, h):
    sh(c, box(w / 2, h / 2, w * 0.46, h * 0.46, 1.5), H("#6a4a30"), (0, 0, w, h))
    c.paint(box(w / 2, h / 2, w * 0.34, h * 0.36), vgrad(H("#ffe890"), H("#f0a040"), 0, h))
    c.paint(box(w / 2, h / 2, w * 0.04, h * 0.36), H("#6a4a30"))
    c.paint(box(w / 2, h / 2, w * 0.34, h * 0.04), H("#6a4a30"))


def scroll(c, w, h):
    sh(c, box(w / 2, h / 2, w * 0.38, h * 0.4, 2), H("#f0e0b8"), (w * 0.1, 0, w * 0.9, h))
    for x in (0.12, 0.88):
        sh(c, box(w * x, h / 2, w * 0.08, h * 0.46, w * 0.06), H("#d8c090"), (0, 0, w, h))
    for k in range(3):
        c.paint(box(w / 2, h * (0.32 + 0.16 * k), w * 0.25, max(0.7, h * 0.025)), H("#8a6a4a", 0.7))


def globe(c, w, h):
    c.shape(box(w / 2, h * 0.92, w * 0.3, h * 0.06, 2), H("#8a5a30"), INK, 1)
    c.paint(segment(w / 2, h * 0.7, w / 2, h * 0.9, w * 0.04), H("#8a5a30"))
    sh(c, circle(w / 2, h * 0.42, w * 0.38), H("#4a8ac8"), (w * 0.12, h * 0.04, w * 0.88, h * 0.8))
    c.paint(ellipse(w * 0.42, h * 0.36, w * 0.14, h * 0.1), H("#5aa048"))
    c.paint(ellipse(w * 0.6, h * 0.52, w * 0.1, h * 0.08), H("#5aa048"))


def quill(c, w, h):
    c.shape(ellipse(w * 0.6, h * 0.4, w * 0.24, h * 0.38), vgrad(H("#ffffff"), H("#d8d0c0"), 0, h), H("#6a6a70"), 1.2)
    c.paint(segment(w * 0.66, h * 0.08, w * 0.4, h * 0.98, max(0.9, w * 0.05)), H("#6a6a70"))


def watering_can(c, w, h, color="#5a8a4a"):
    col = H(color)
    c.shape(segment(w * 0.7, h * 0.62, w * 0.97, h * 0.25, h * 0.06), col, INK, 1)
    c.shape(ring(w * 0.4, h * 0.32, h * 0.2, h * 0.06), col, INK, 1)
    sh(c, box(w * 0.42, h * 0.66, w * 0.3, h * 0.3, 3), col, (w * 0.1, h * 0.35, w * 0.75, h))


def snail(c, w, h):
    c.shape(union(box(w * 0.5, h * 0.86, w * 0.44, h * 0.1, h * 0.1), segment(w * 0.1, h * 0.8, w * 0.06, h * 0.45,
                                                                             h * 0.07)), H("#d8c08a"), INK, 1)
    sh(c, circle(w * 0.55, h * 0.5, h * 0.34), H("#b0683a"), (w * 0.2, h * 0.1, w * 0.9, h * 0.85))
    c.paint(ring(w * 0.55, h * 0.5, h * 0.17, h * 0.06), H("#7a4020"))


def chimney_smoke(c, w, h):
    for k in range(3):
        c.paint(circle(w * (0.35 + 0.15 * k), h * (0.8 - 0.28 * k), w * (0.2 + 0.05 * k)), H("#d8d8e0", 0.75))


def lamp_post(c, w, h):
    c.paint(ellipse(w / 2, h * 0.2, w * 0.5, h * 0.16), H("#ffe080", 0.25))
    c.shape(box(w / 2, h * 0.6, w * 0.07, h * 0.38), H("#3a3a44"), INK, 0.8)
    c.shape(box(w / 2, h * 0.97, w * 0.25, h * 0.03), H("#3a3a44"), INK, 0.8)
    sh(c, box(w / 2, h * 0.18, w * 0.28, h * 0.1, 2), H("#ffe080"), (0, h * 0.05, w, h * 0.3))
    c.shape(polygon([(w * 0.15, h * 0.08), (w * 0.85, h * 0.08), (w / 2, 0)]), H("#3a3a44"), INK, 0.8)


def cart(c, w, h):
    sh(c, box(w * 0.45, h * 0.45, w * 0.4, h * 0.22, 2), H("#b07a42"), (0, h * 0.2, w * 0.9, h * 0.7))
    c.shape(segment(w * 0.82, h * 0.5, w * 0.98, h * 0.32, h * 0.04), H("#8a5a30"), INK, 1)
    for x in (0.25, 0.65):
        c.shape(ring(w * x, h * 0.78, h * 0.16, h * 0.06), H("#6a4a30"), INK, 1)


def pumpkin(c, w, h):
    col = H("#e8842a")
    sh(c, union(ellipse(w * 0.35, h * 0.6, w * 0.25, h * 0.34), ellipse(w * 0.65, h * 0.6, w * 0.25, h * 0.34),
                ellipse(w * 0.5, h * 0.6, w * 0.22, h * 0.36)), col, (0, h * 0.2, w, h))
    c.shape(box(w / 2, h * 0.2, w * 0.06, h * 0.1, 1), H("#5a7a2a"), INK, 0.8)


def beehive(c, w, h):
    for k in range(4):
        sh(c, ellipse(w / 2, h * (0.82 - 0.18 * k), w * (0.46 - 0.06 * k), h * 0.12), H("#e8b848"), (0, 0, w, h), 1)
    c.paint(ellipse(w / 2, h * 0.78, w * 0.1, h * 0.07), INK)


def cheese(c, w, h):
    sh(c, polygon([(w * 0.05, h * 0.85), (w * 0.95, h * 0.85), (w * 0.95, h * 0.42), (w * 0.05, h * 0.62)]),
       H("#f4c840"), (0, h * 0.4, w, h))
    for x, y, r in ((0.3, 0.72, 0.07), (0.62, 0.62, 0.09), (0.8, 0.76, 0.05)):
        c.paint(circle(w * x, h * y, w * r), H("#c8962a"))


def shell(c, w, h):
    sh(c, polygon([(w * 0.5, h * 0.95)] + [(w / 2 + w * 0.46 * math.cos(a), h * 0.72 - h * 0.62 * math.sin(a))
                                           for a in [math.pi * k / 8 for k in range(9)]]), H("#f0c8b0"), (0, 0, w, h))
    for k in range(1, 6):
        a = math.pi * k / 6
        c.paint(segment(w * 0.5, h * 0.92, w / 2 + w * 0.38 * math.cos(a), h * 0.72 - h * 0.5 * math.sin(a), 0.6),
                H("#b07a60"))


# ================================================================== backgrounds
# Each draws the whole picture at K pixels a unit with nothing an item covers.

def U(v):
    return v * K


def back_canvas():
    return Picture(int(PIC_W * K), int(PIC_H * K), ss=2)


def sky(c, top, bottom, y1):
    """The sky down to the picture's foot (hills and ground paint over it), lightest at y1."""
    fill(c, vgrad(H(top), H(bottom), 0, U(y1)))


def ground(c, top, bottom, y0, seed=1):
    n = value_noise(seed, 18)
    a, b = H(top), H(bottom)

    def col(x, y):
        t = (y - U(y0)) / max(1.0, c.height - U(y0))
        return shade(mix(a, b, t), (n(x, y) - 0.5) * 0.12)
    fill(c, col, (0, U(y0), c.width, c.height))


def hills(c, y, amp, color, phase=0.0, freq=1.0):
    """Rolling hills down to the picture's foot: only the band of their crest is shaped."""
    def f(x, yy):
        return (U(y) - U(amp) * math.sin(x / c.width * math.pi * 2 * freq + phase)) - yy
    grad = vgrad(H(color), shade(H(color), -0.2), U(y - amp), U(y + 60))
    c.paint(f, grad, (0, U(y - amp) - 2, c.width, U(y + amp) + 2))
    fill(c, grad, (0, U(y + amp) + 2, c.width, c.height))


def planks(c, x0, y0, x1, y1, color, horizontal=True, step=22):
    col = H(color)
    n = value_noise(7, 30)
    fill(c, lambda x, y: shade(col, (n(x * 0.3, y * 3) - 0.5) * 0.15), (U(x0), U(y0), U(x1), U(y1)))
    k = x0 + step if not horizontal else y0 + step
    while k < (x1 if not horizontal else y1):
        if horizontal:
            fill(c, shade(col, -0.3), (U(x0), U(k) - 0.75, U(x1), U(k) + 0.75))
        else:
            fill(c, shade(col, -0.3), (U(k) - 0.75, U(y0), U(k) + 0.75, U(y1)))
        k += step


def bricks(c, x0, y0, x1, y1, color, mortar, bw=40, bh=18):
    fill(c, H(mortar), (U(x0), U(y0), U(x1), U(y1)))
    row = 0
    y = y0
    while y < y1:
        off = (row % 2) * bw / 2
        x = x0 - off
        while x < x1:
            bx0, bx1 = max(x0, x + 1.5), min(x1, x + bw - 1.5)
            if bx1 > bx0:
                tint = ((int(x * 7 + y * 13) % 5) - 2) * 0.03
                brick = shade(H(color), tint)
                fill(c, brick, (U(bx0), U(y + 1.5), U(bx1), U(min(y1, y + bh - 1.5))))
                fill(c, shade(brick, 0.12), (U(bx0), U(y + 1.5), U(bx1), U(y + 1.5) + 1.5))
            x += bw
        y += bh
        row += 1


def shelf(c, x0, x1, y, color="#8a5a30"):
    c.shape(box(U((x0 + x1) / 2), U(y + 4), U((x1 - x0) / 2), U(4), 2),
            vgrad(shade(H(color), 0.15), H(color), U(y), U(y + 8)),
            outline=INK, width=1.5, bbox=(U(x0) - 3, U(y) - 3, U(x1) + 3, U(y + 8) + 3))
    c.paint(box(U((x0 + x1) / 2), U(y + 11), U((x1 - x0) / 2), U(3)), H("#000000", 0.18),
            (U(x0), U(y + 8), U(x1), U(y + 14)))


def tree(c, x, y, r, trunk="#7a5030", leaves="#4a8a34"):
    c.shape(box(U(x), U(y + r * 1.1), U(r * 0.18), U(r * 0.9), 2), H(trunk), INK, 1.5,
            (U(x - r * 0.3), U(y), U(x + r * 0.3), U(y + r * 2.1)))
    crown = union(circle(U(x), U(y), U(r)), circle(U(x - r * 0.7), U(y + r * 0.4), U(r * 0.7)),
                  circle(U(x + r * 0.7), U(y + r * 0.4), U(r * 0.7)))
    c.shape(crown, lit(H(leaves), U(x - r * 1.4), U(y - r), U(x + r * 1.4), U(y + r * 1.1)), INK, 1.5,
            (U(x - r * 1.5), U(y - r * 1.1), U(x + r * 1.5), U(y + r * 1.2)))


def house(c, x, y, w, h, wall="#e8d8b8", roof="#a84a3a"):
    c.shape(box(U(x), U(y + h / 2), U(w / 2), U(h / 2)), lit(H(wall), U(x - w / 2), U(y), U(x + w / 2), U(y + h)),
            INK, 1.5, (U(x - w / 2) - 3, U(y) - 3, U(x + w / 2) + 3, U(y + h) + 3))
    c.shape(polygon([(U(x - w / 2 - 6), U(y)), (U(x + w / 2 + 6), U(y)), (U(x), U(y - h * 0.7))]),
            lit(H(roof), U(x - w / 2), U(y - h * 0.7), U(x + w / 2), U(y)), INK, 1.5)
    c.shape(box(U(x), U(y + h * 0.75), U(w * 0.12), U(h * 0.25), 2), H("#6a4a30"), INK, 1)


def orchard_back():
    c = back_canvas()
    sky(c, "#8ec8f0", "#dff0fa", 170)
    hills(c, 170, 18, "#8cc46a", 0.5, 1.2)
    ground(c, "#7ab856", "#5a9a3e", 200, 3)
    tree(c, 95, 95, 48)
    tree(c, 250, 110, 36, leaves="#5a9a3a")
    c.paint(box(U(200), U(262), U(200), U(2)), H("#4a8a30", 0.6))
    fence = union(*[box(U(x), U(230), U(3), U(14), 1) for x in range(340, 400, 14)], box(U(370), U(224), U(32), U(2)))
    c.shape(fence, H("#c8a878"), INK, 1, (U(330), U(210), c.width, U(250)))
    return c


def garden_back():
    c = back_canvas()
    sky(c, "#9cd0f4", "#e8f4fa", 150)
    tree(c, 300, 50, 28, leaves="#5a9a3a")
    bricks(c, 0, 90, 400, 160, "#c8866a", "#a8705a", 46, 14)
    c.paint(box(U(200), U(92), U(200), U(3)), H("#8a5a48"))
    ground(c, "#86c060", "#5e9a40", 160, 5)
    c.shape(polygon([(U(170), c.height), (U(230), c.height), (U(215), U(160)), (U(185), U(160))]), H("#d8c8a0"),
            INK, 1)
    for x in (40, 330):
        c.shape(ellipse(U(x), U(250), U(50), U(18)), H("#6a4a30"), INK, 1)
    return c


def market_back():
    c = back_canvas()
    sky(c, "#f4c890", "#fae8c8", 120)
    bricks(c, 0, 60, 400, 200, "#d8c0a0", "#b8a080", 50, 20)
    c.shape(polygon([(0, U(60)), (c.width, U(60)), (c.width, U(100)), (0, U(100))]),
            lambda x, y: H("#d84a3a") if int(x / U(25)) % 2 == 0 else H("#f4ecd8"), INK, 1.5)
    for x in (5, 395):
        c.shape(box(U(x), U(160), U(4), U(100)), H("#8a5a30"), INK, 1)
    planks(c, 0, 200, 400, 300, "#b07a42", True, 25)
    c.shape(box(U(200), U(202), U(200), U(4)), H("#7a4a20"), INK, 1)
    return c


def kitchen_back():
    c = back_canvas()
    fill(c, vgrad(H("#f0e0c0"), H("#e0c8a0"), 0, c.height))
    for y in range(30, 300, 30):
        fill(c, H("#d8bc94"), (0, U(y) - 0.6, c.width, U(y) + 0.6))
    c.shape(box(U(320), U(60), U(60), U(45), 3), H("#a8d0e8"), INK, 2)
    c.paint(box(U(320), U(60), U(2), U(45)), INK)
    c.paint(box(U(320), U(60), U(60), U(2)), INK)
    for y in (110, 190):
        shelf(c, 10, 250, y)
    planks(c, 0, 265, 400, 300, "#8a5a30", True, 12)
    return c


def harbour_back():
    c = back_canvas()
    sky(c, "#7ab8e8", "#d8ecf8", 140)
    c.shape(polygon([(U(230), U(140)), (U(300), U(70)), (U(340), U(140))]), H("#9aa8b8"), None)
    n = value_noise(9, 14)
    fill(c, lambda x, y: shade(vgrad(H("#3a7ab8"), H("#2a5a90"), U(140), U(200))(x, y), (n(x, y * 3) - 0.5) * 0.25),
         (0, U(140), c.width, U(200)))
    # the boat's hull with its mast
    c.shape(polygon([(U(250), U(150)), (U(390), U(150)), (U(370), U(180)), (U(268), U(180))]), H("#8a4a2a"), INK, 1.5)
    c.shape(box(U(320), U(100), U(2.5), U(50)), H("#6a4a30"), INK, 1)
    c.shape(polygon([(U(324), U(55)), (U(324), U(140)), (U(380), U(140))]), H("#f4ecd8"), INK, 1.2)
    planks(c, 0, 195, 400, 300, "#a87848", False, 36)
    c.shape(box(U(200), U(197), U(200), U(3)), H("#6a4a30"), INK, 1)
    return c


def bakery_back():
    c = back_canvas()
    bricks(c, 0, 0, 400, 190, "#e8d0b0", "#c8b090", 60, 22)
    c.shape(union(box(U(290), U(110), U(60), U(60)), circle(U(290), U(60), U(60))), H("#a86a4a"), INK, 2)
    c.paint(union(box(U(290), U(125), U(36), U(45)), circle(U(290), U(90), U(36))),
            vgrad(H("#ff9a30"), H("#3a1a10"), U(60), U(170)))
    planks(c, 0, 190, 400, 300, "#c89a5a", True, 18)
    c.shape(box(U(200), U(192), U(200), U(4)), H("#8a5a30"), INK, 1)
    return c


def workshop_back():
    c = back_canvas()
    planks(c, 0, 0, 400, 190, "#a87a4a", False, 28)
    c.shape(box(U(140), U(70), U(120), U(35), 2), H("#8a6a4a"), INK, 1.5)
    for k in range(9):
        c.paint(circle(U(40 + k * 25), U(55), U(2)), H("#3a2a20"))
    planks(c, 0, 190, 400, 300, "#7a5a3a", True, 22)
    c.shape(box(U(200), U(160), U(190), U(8), 2), H("#b08050"), INK, 1.5)
    for x in (30, 370):
        c.shape(box(U(x), U(178), U(6), U(12)), H("#8a6040"), INK, 1)
    return c


def library_back():
    c = back_canvas()
    fill(c, vgrad(H("#5a3a28"), H("#3a2418"), 0, c.height))
    c.shape(box(U(200), U(150), U(190), U(140), 3), H("#7a4e30"), INK, 2)
    for y in (80, 160, 240):
        shelf(c, 16, 384, y, "#9a6a40")
    # the books that always stand there
    cols = ["#6a2a2a", "#2a4a6a", "#3a6a3a", "#7a6a2a", "#5a3a6a"]
    for row, (y, xs) in enumerate(((80, (20, 150, 260)), (160, (80, 230, 350)), (240, (30, 180, 300)))):
        for start in xs:
            for k in range(4):
                x = start + k * 9
                hh = 34 + (k * 7 + row * 3) % 12
                c.shape(box(U(x + 4), U(y - hh / 2), U(4), U(hh / 2), 1), H(cols[(k + row + start) % 5]), INK, 1)
    return c


def tower_back():
    c = back_canvas()
    bricks(c, 0, 0, 400, 230, "#8a8a9a", "#6a6a78", 44, 20)
    c.shape(union(box(U(140), U(95), U(30), U(45)), circle(U(140), U(50), U(30))),
            vgrad(H("#2a2a5a"), H("#4a4a8a"), U(20), U(140)),
            INK, 2)
    for x, y in ((130, 50), (152, 75), (138, 110)):
        c.paint(circle(U(x), U(y), U(1.5)), H("#fff8d0"))
    planks(c, 0, 230, 400, 300, "#6a4a30", True, 16)
    for x in (200, 260):
        c.shape(box(U(x), U(214), U(3), U(16)), H("#5a3a20"), INK, 1)
    c.shape(box(U(230), U(196), U(42), U(5), 2), lit(H("#8a5a30"), U(188), U(191), U(272), U(201)), INK, 1.5)
    return c


def village_back():
    c = back_canvas()
    fill(c, vgrad(H("#141a3c"), H("#3a3a6a"), 0, U(200)))
    for k in range(40):
        x = (k * 97) % 400
        y = (k * 53) % 150
        c.paint(circle(U(x), U(y), U(0.6 + (k % 3) * 0.3)), H("#fff8e0", 0.8), (U(x) - 3, U(y) - 3, U(x) + 3, U(y) + 3))
    hills(c, 190, 12, "#2a3a4a", 1.0, 1.5)
    ground(c, "#2a4030", "#1a2a20", 230, 11)
    house(c, 80, 150, 80, 80, "#a89a80", "#6a3a3a")
    house(c, 215, 160, 70, 70, "#9a8a78", "#4a4a6a")
    house(c, 335, 145, 80, 85, "#a8967a", "#6a4a3a")
    c.shape(polygon([(U(0), U(300)), (U(160), U(300)), (U(200), U(240)), (U(190), U(232)), (U(0), U(268))]),
            H("#5a5a5a", 0.7), None)
    return c


# ================================================================== scenes
# name, background, items (name, drawer, [x, y, w, h], options), easiest first.

SCENES = [
    ("orchard", orchard_back, [
        ("ladder", ladder, [150, 115, 50, 150], {}),
        ("basket", basket, [215, 215, 80, 60], {}),
        ("bird", bird, [300, 40, 60, 36], {}),
        ("cloud", cloud, [20, 15, 110, 45], {}),
        ("apple_red", apple, [50, 150, 45, 45], {}),
    ]),
    ("garden", garden_back, [
        ("butterfly", butterfly, [60, 40, 50, 40], {}),
        ("watering_can", watering_can, [20, 200, 80, 60], {}),
        ("flower_pink", flower, [250, 150, 40, 70], {}),
        ("snail", snail, [300, 250, 60, 40], {}),
        ("pot_plant", pot_plant, [120, 105, 45, 55], {}),
    ]),
    ("market", market_back, [
        ("bunting", bunting, [110, 105, 180, 30], {}),
        ("melon", melon, [40, 150, 60, 48], {}),
        ("scale", scale, [266, 138, 64, 62], {}),
        ("cat", cat, [320, 230, 55, 55], {}),
        ("coin_purse", purse, [130, 240, 40, 44], {}),
        ("lantern", lantern, [20, 5, 30, 50], {}),
    ]),
    ("kitchen_shelf", kitchen_back, [
        ("jar_honey", jar, [30, 62, 38, 48], {}),
        ("teapot", teapot, [110, 66, 60, 44], {}),
        ("mug_blue", mug, [190, 150, 40, 40], {}),
        ("cheese", cheese, [40, 160, 60, 30], {}),
        ("bottle_green", bottle, [300, 200, 30, 60], {}),
        ("clock", clock, [330, 120, 40, 40], {}),
    ]),
    ("harbour", harbour_back, [
        ("gull", gull, [60, 30, 40, 22], {}),
        ("barrel", barrel, [30, 210, 44, 56], {}),
        ("anchor", anchor, [180, 200, 40, 56], {}),
        ("rope_coil", rope_coil, [260, 250, 50, 30], {}),
        ("flag", flag, [326, 30, 30, 26], {"color": "#3a6ac8"}),
        ("crate", crate, [100, 245, 48, 44], {}),
        ("fish", fish, [150, 160, 36, 18], {}),
    ]),
    ("bakery", bakery_back, [
        ("loaf", loaf, [30, 160, 60, 30], {}),
        ("pie", pie, [140, 165, 50, 26], {}),
        ("rolling_pin", rolling_pin, [210, 220, 80, 18], {}),
        ("flour_sack", sack, [320, 205, 60, 75], {}),
        ("mouse", mouse, [30, 270, 28, 18], {}),
        ("clock", clock, [160, 30, 40, 40], {}),
        ("bell", bell, [80, 30, 26, 32], {}),
    ]),
    ("workshop", workshop_back, [
        ("hammer", hammer, [50, 90, 50, 20], {}),
        ("saw", saw, [130, 92, 70, 24], {}),
        ("candle", candle, [240, 118, 16, 34], {}),
        ("stool", stool, [290, 215, 60, 60], {}),
        ("wheel", wheel, [60, 200, 70, 70], {}),
        ("key", key, [200, 140, 30, 12], {}),
        ("owl", owl, [330, 20, 40, 50], {}),
        ("crate", crate, [170, 240, 40, 36], {"color": "#a08060"}),
    ]),
    ("library", library_back, [
        ("globe", globe, [200, 38, 36, 42], {}),
        ("book_red", book_upright, [100, 118, 10, 40], {"color": "#a83a3a"}),
        ("scroll", scroll, [300, 136, 40, 24], {}),
        ("candle", candle, [360, 50, 14, 30], {}),
        ("quill", quill, [28, 126, 20, 34], {}),
        ("book_stack", book_stack, [140, 210, 34, 30], {}),
        ("mug", mug, [250, 222, 20, 18], {"color": "#8a6a4a"}),
        ("spider", spider, [360, 170, 14, 20], {}),
    ]),
    ("tower_room", tower_back, [
        ("book_stack", book_stack, [20, 200, 50, 60], {}),
        ("crystal", crystal, [225, 166, 18, 28], {}),
        ("scroll", scroll, [260, 30, 90, 50], {}),
        ("quill", quill, [350, 150, 20, 80], {}),
        ("potion_green", bottle, [110, 210, 18, 28], {}),
        ("candle", candle, [190, 244, 14, 30], {}),
        ("spider", spider, [40, 20, 20, 24], {}),
        ("mirror", mirror, [290, 110, 40, 56], {}),
        ("moon", moon, [150, 35, 14, 14], {}),
    ]),
    ("night_village", village_back, [
        ("moon", moon, [40, 20, 36, 36], {}),
        ("star_bright", star, [200, 40, 14, 14], {}),
        ("window_left", window_lit, [60, 175, 14, 14], {}),
        ("window_right", window_lit, [350, 170, 14, 14], {}),
        ("smoke", chimney_smoke, [300, 70, 26, 30], {}),
        ("lamp_post", lamp_post, [155, 180, 14, 50], {}),
        ("cat", cat, [270, 242, 22, 22], {"color": "#3a3a3a"}),
        ("owl", owl, [120, 120, 16, 20], {}),
        ("pumpkin", pumpkin, [250, 205, 20, 18], {}),
        ("cart", cart, [330, 255, 50, 30], {}),
    ]),
]


def item_canvas(rect, drawer, options):
    w, h = int(round(rect[2] * K)), int(round(rect[3] * K))
    c = Picture(w, h, ss=3)
    drawer(c, w, h, **options)
    return c


# ================================================================== board parts

def frame():
    """One picture's wooden frame, open in the middle: 420 x 320 units."""
    w, h = int(420 * K), int(320 * K)
    c = Picture(w, h, ss=2)
    border = U(10)
    shape = subtract(box(w / 2, h / 2, w / 2 - 1, h / 2 - 1, U(6)),
                     box(w / 2, h / 2, w / 2 - border, h / 2 - border, 2))
    c.shape(shape, lit(H("#a8703a"), 0, 0, w, h), outline=INK, width=2)
    c.paint(subtract(box(w / 2, h / 2, w / 2 - border + 2, h / 2 - border + 2),
                     box(w / 2, h / 2, w / 2 - border, h / 2 - border)),
            H("#5a3818"))
    for x, y in ((border / 2, border / 2), (w - border / 2, border / 2), (border / 2, h - border / 2),
                 (w - border / 2, h - border / 2)):
        c.shape(circle(x, y, U(4)), H("#e8c060"), INK, 1)
    return c


def divider():
    w, h = int(24 * K), int(340 * K)
    c = Picture(w, h, ss=2)
    c.shape(box(w / 2, h / 2, w / 2 - 2, h / 2 - 2, U(6)), lit(H("#8a5a30"), 0, 0, w, h), INK, 2)
    for y in (0.15, 0.5, 0.85):
        c.shape(circle(w / 2, h * y, U(4)), H("#e8c060"), INK, 1)
    return c


def plate():
    w, h = int(190 * K), int(60 * K)
    c = Picture(w, h, ss=2)
    c.shape(box(w / 2, h / 2, w / 2 - 3, h / 2 - 3, U(14)), lit(H("#6a4226"), 0, 0, w, h), INK, 2)
    c.paint(box(w / 2, h / 2, w / 2 - U(9), h / 2 - U(8), U(9)), vgrad(H("#3a2416"), H("#523420"), 0, h))
    return c


def found_ring():
    s = 96
    c = Picture(s, s, ss=3)
    c.paint(ring(s / 2, s / 2, s * 0.4, s * 0.07), H("#fff6a8", 0.95))
    c.paint(ring(s / 2, s / 2, s * 0.4, s * 0.16), H("#ffe060", 0.35))
    return c


def found_sparkle():
    s = 96
    c = Picture(s, s, ss=3)
    for k in range(8):
        a = k * math.pi / 4
        r = s * (0.46 if k % 2 == 0 else 0.3)
        c.paint(polygon([(s / 2 + r * math.cos(a), s / 2 + r * math.sin(a)),
                         (s / 2 + s * 0.05 * math.cos(a + 1.57), s / 2 + s * 0.05 * math.sin(a + 1.57)),
                         (s / 2 + s * 0.05 * math.cos(a - 1.57), s / 2 + s * 0.05 * math.sin(a - 1.57))]),
                H("#ffffff", 0.9))
    c.paint(circle(s / 2, s / 2, s * 0.08), H("#ffffff"))
    return c


PARTS = {"difference_frame": frame, "difference_divider": divider, "difference_plate": plate,
         "difference_found_ring": found_ring, "difference_found_sparkle": found_sparkle}


def pictures():
    out = {}
    for name, back, items in SCENES:
        out["difference_%s_back" % name] = back
        for item, drawer, rect, options in items:
            out["difference_%s_%s" % (name, item)] = (lambda r=rect, d=drawer, o=options: item_canvas(r, d, o))
    out.update(PARTS)
    return out


def levels_text():
    levels = []
    for name, _, items in SCENES:
        levels.append({"Name": name, "Background": "difference_%s_back" % name,
                       "Items": [{"Name": item, "Sprite": "difference_%s_%s" % (name, item), "Rect": rect}
                                 for item, _, rect, _ in items]})
    return json.dumps({"PictureSize": [PIC_W, PIC_H], "PicturesPoses": POSES, "DifferenceLevels": levels},
                      indent=1) + "\n"


def drawn(draw):
    def picture():
        c = draw()
        return c.width, c.height, c.pixels()
    return picture


def main(argv):
    check = "--check" in argv
    only = [a for a in argv if not a.startswith("--")]
    pics = {n: drawn(d) for n, d in pictures().items() if not only or any(o in n for o in only)}
    code = write_or_check(pics, lambda name: BUNDLE, "minigame_difference", check)
    if not only:
        # A picture the tool no longer draws is a leftover of a renamed or removed item.
        for name in sorted(os.listdir(BUNDLE)):
            if name.endswith(".png") and name[:-4] not in pics:
                if check:
                    print("minigame_difference: %s is not drawn by the tool" % name, file=sys.stderr)
                    code = 1
                else:
                    os.remove(os.path.join(BUNDLE, name))
    text = levels_text()
    if check:
        with open(LEVELS) as f:
            if f.read() != text:
                print("minigame_difference: DifferenceLevels.json differs from what the tool writes", file=sys.stderr)
                code = 1
    else:
        with open(LEVELS, "w") as f:
            f.write(text)
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
