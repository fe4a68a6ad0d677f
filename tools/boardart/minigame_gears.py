"""The gears puzzle's pictures, into its bundle assets/Bundles/gearsminigame/: the four gear types
in a loose (brass) and a fixed (iron) look, the hub marks of start and goal gears, the pin and the
board's panel. A gear of type t is drawn at twice its width in the level file's "GearWidths"
(80, 110, 140, 180 units at scale 1), its tooth tips on that circle and its roots 12 units in, so
two gears whose centres lie 2..12 units closer than the sum of their radii visibly interlock.
Every type has the same tooth pitch, so neighbours mesh tooth into gap.
From the repository root: python3 tools/boardart/minigame_gears.py; with --check it compares the
shipped files with what it draws and fails on a difference (ctest gears_art_check)."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (Canvas, circle, clamp, hex_rgb, mix, polygon, ring, rows_of, segment, subtract,  # noqa: E402
                    union, write_or_check)

FOLDER = "Bundles/gearsminigame"
WIDTHS = [80, 110, 140, 180]   # the level file's GearWidths
PX = 2                         # picture pixels per board unit
DEPTH = 12                     # tooth depth, in board units: the deepest mesh of the band
PITCH = 17.0                   # tooth pitch on the middle circle, in board units
INK = hex_rgb("#2b1d12")

LOOSE = {"body": hex_rgb("#d8a23e"), "light": hex_rgb("#f7dc8a"), "dark": hex_rgb("#8c5a1c"),
         "hub": hex_rgb("#6b4316")}
FIXED = {"body": hex_rgb("#7f8c99"), "light": hex_rgb("#c9d3dc"), "dark": hex_rgb("#3f4852"),
         "hub": hex_rgb("#2e353d")}


def teeth_count(width):
    r_mid = width / 2.0 - DEPTH / 2.0
    return max(8, int(round(2 * math.pi * r_mid / PITCH)))


def gear_outline(cx, cy, r_tip, r_root, n):
    """A toothed wheel as a signed distance (radial, good enough for the edge's smoothing): each
    tooth a trapezoid, its top 30 % and its foot 55 % of the pitch."""
    def f(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        a = (math.atan2(dy, dx) / (2 * math.pi) * n) % 1.0
        u = abs(a - 0.5) * 2  # 0 at a tooth's middle, 1 in the middle of a gap
        top, foot = 0.30, 0.55
        if u <= top:
            r = r_tip
        elif u >= foot:
            r = r_root
        else:
            r = r_tip - (r_tip - r_root) * (u - top) / (foot - top)
        return d - r
    return f


def shaded(colours, cx, cy, r):
    """The body colour, lit from the top left."""
    def c(x, y):
        t = clamp(((x - cx) + (y - cy)) / (2.2 * r) + 0.5)
        return mix(colours["light"], colours["dark"], t)
    return c


def gear(kind, t):
    w = WIDTHS[t]
    size = w * PX
    colours = FIXED if kind == "fixed" else LOOSE
    c = Canvas(size, size, ss=2)
    cx = cy = size / 2.0
    # the outline's outer edge on the tip circle, so the picture's rectangle is the gear's width
    r_tip, r_root = w * PX / 2.0 - 1.5, (w / 2.0 - DEPTH) * PX
    n = teeth_count(w)
    body = gear_outline(cx, cy, r_tip, r_root, n)
    c.shape(body, shaded(colours, cx, cy, r_tip), outline=INK, width=1.5)
    # rim and recessed web, with round windows between rim and hub on the larger gears
    web_r = r_root - 7 * PX
    c.paint(circle(cx, cy, web_r), mix(colours["dark"], colours["body"], 0.45))
    c.paint(ring(cx, cy, web_r, 2.0), INK)
    hub_r = max(9 * PX, w * PX * 0.16)
    windows = 0 if w < 100 else (4 if w < 150 else 6)
    if windows:
        wr = (web_r - hub_r) * 0.33
        wd = (web_r + hub_r) / 2.0
        for k in range(windows):
            a = 2 * math.pi * k / windows + math.pi / windows
            c.shape(circle(cx + wd * math.cos(a), cy + wd * math.sin(a), wr), mix(colours["hub"], INK, 0.4),
                    outline=INK, width=1.5)
    else:
        for k in range(3):
            a = 2 * math.pi * k / 3 - math.pi / 2
            c.paint(segment(cx, cy, cx + web_r * 0.9 * math.cos(a), cy + web_r * 0.9 * math.sin(a), 2.2 * PX),
                    colours["body"])
    c.shape(circle(cx, cy, hub_r), shaded(colours, cx, cy, hub_r), outline=INK, width=2.0)
    c.paint(circle(cx, cy, hub_r * 0.42), colours["hub"])
    c.paint(ring(cx, cy, r_root - 2.5 * PX, 1.2 * PX), (1, 1, 1, 0.18))
    return c


def mark_start():
    """The driver's mark: a red-orange hub with a white turning arrow."""
    s = 56 * PX
    c = Canvas(s, s, ss=3)
    m = s / 2.0
    c.shape(circle(m, m, s * 0.46), hex_rgb("#e2572b"), outline=INK, width=2.5)
    c.paint(circle(m, m, s * 0.40), hex_rgb("#f07d3c"))
    r = s * 0.26
    arc = subtract(ring(m, m, r, s * 0.085),
                   polygon([(m, m), (m + s, m - s * 0.15), (m + s, m + s * 0.6)]))
    c.paint(arc, (1, 1, 1, 1))
    tip_a = math.radians(-8)
    tx, ty = m + r * math.cos(tip_a), m + r * math.sin(tip_a)
    c.paint(polygon([(tx - s * 0.12, ty - s * 0.02), (tx + s * 0.12, ty - s * 0.02), (tx, ty + s * 0.15)]),
            (1, 1, 1, 1))
    c.paint(circle(m, m, s * 0.07), INK)
    return c


def mark_goal():
    """The goal's mark: a green ring round a white star."""
    s = 56 * PX
    c = Canvas(s, s, ss=3)
    m = s / 2.0
    c.shape(circle(m, m, s * 0.46), hex_rgb("#3fa34d"), outline=INK, width=2.5)
    c.paint(ring(m, m, s * 0.36, s * 0.05), hex_rgb("#c9f2a5"))
    pts = []
    for k in range(10):
        a = math.radians(-90 + 36 * k)
        rr = s * (0.27 if k % 2 == 0 else 0.115)
        pts.append((m + rr * math.cos(a), m + rr * math.sin(a)))
    c.shape(polygon(pts), (1, 1, 1, 1), outline=hex_rgb("#1f5a28"), width=1.5)
    return c


def pin():
    """A bolt in a round iron plate, the place a loose gear snaps onto."""
    s = 40 * PX
    c = Canvas(s, s, ss=3)
    m = s / 2.0
    c.shape(circle(m, m, s * 0.44), shaded(FIXED, m, m, s * 0.44), outline=INK, width=2.0)
    c.paint(ring(m, m, s * 0.33, 2.0), (0, 0, 0, 0.35))
    hexagon = [(m + s * 0.2 * math.cos(math.radians(60 * k)), m + s * 0.2 * math.sin(math.radians(60 * k)))
               for k in range(6)]
    c.shape(polygon(hexagon), hex_rgb("#d9c27a"), outline=INK, width=1.5)
    c.paint(circle(m, m, s * 0.07), INK)
    return c


PANEL_W, PANEL_H = 920, 720


def panel_rows():
    """The board's panel: a wooden frame round a dark slate workbench with a faint grid."""
    w, h = PANEL_W, PANEL_H
    frame, corner = 26.0, 34.0
    wood_l, wood_d = hex_rgb("#9a6a3a"), hex_rgb("#5e3a1c")
    slate, slate_d = hex_rgb("#3c4a55"), hex_rgb("#27323b")

    def rounded(x, y, hw, hh, r):
        qx = abs(x - w / 2.0) - hw + r
        qy = abs(y - h / 2.0) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

    def pixel(x, y):
        outer = rounded(x, y, w / 2.0 - 1, h / 2.0 - 1, corner)
        if outer > 0.5:
            return (0, 0, 0, 0)
        inner = rounded(x, y, w / 2.0 - frame, h / 2.0 - frame, corner - frame / 2)
        if inner > 0:
            grain = 0.5 + 0.5 * math.sin(y * 0.21 + math.sin(x * 0.013) * 3.0) * math.sin(x * 0.05 + y * 0.01)
            col = mix(wood_l, wood_d, 0.25 + 0.5 * grain)
            if inner < 2.5 or outer > -2.5:
                col = INK
            a = clamp(0.5 - outer)
            return (col[0], col[1], col[2], a)
        t = math.hypot((x - w / 2.0) / w, (y - h / 2.0) / h) * 1.6
        col = mix(slate, slate_d, clamp(t))
        gx, gy = (x - w / 2.0) % 40.0, (y - h / 2.0) % 40.0
        if min(gx, 40.0 - gx) < 0.8 or min(gy, 40.0 - gy) < 0.8:
            col = mix(col, (1, 1, 1, 1), 0.07)
        if inner > -5:
            col = mix(col, (0, 0, 0, 1), 0.45)
        return col

    return w, h, rows_of(w, h, pixel)


PICTURES = {
    **{"gear_loose_%d" % t: (lambda t=t: gear("loose", t)) for t in range(len(WIDTHS))},
    **{"gear_fixed_%d" % t: (lambda t=t: gear("fixed", t)) for t in range(len(WIDTHS))},
    "gears_mark_start": mark_start, "gears_mark_goal": mark_goal, "gears_pin": pin,
}


def drawn(draw):
    def picture():
        c = draw()
        return c.width, c.height, c.pixels()
    return picture


def main(argv):
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", FOLDER)
    pictures = {name: drawn(draw) for name, draw in PICTURES.items()}
    pictures["gears_panel"] = panel_rows
    return write_or_check(pictures, lambda name: out, "minigame_gears", "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
