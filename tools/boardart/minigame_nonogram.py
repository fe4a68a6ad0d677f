"""The nonogram board's pictures, drawn with the board art's rasteriser, into its bundle
assets/Bundles/invisiblepaintingminigame/: the cell's back, the painted mark (a square of paint
that joins its neighbours into one picture), the clue place's back and its flash, the frame
behind the whole block, and the clue numbers 1 to 10 in the three looks (dark ink: not yet,
red: too many marks, green: the line is right). Everything is drawn at 1.5 times its size on
the board (a number 72 pixels high for a 48-unit place), since the board zooms small fields up
by as much. The numbers are brush strokes, readable at the window's smallest scale. From
anywhere:

    python3 tools/boardart/minigame_nonogram.py            draw everything
    python3 tools/boardart/minigame_nonogram.py --check    compare what is shipped with what is drawn

The check is ctest nonogram_art_check."""

import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import Canvas, box, ellipse, hex_rgb, mix, segment, union, value_noise, write_or_check  # noqa: E402

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
OUT = os.path.join(ASSETS, "Bundles", "invisiblepaintingminigame")

# The largest field shipped has 10 cells a side, so no clue exceeds 10.
LARGEST_NUMBER = 10
LOOKS = {
    "notenough": hex_rgb("#3b2a1c"),
    "toomany": hex_rgb("#c4302b"),
    "correct": hex_rgb("#2f8a3c"),
}
PAPER = hex_rgb("#f3e6c8")
PAINT = hex_rgb("#2d4a7a")
WOOD = hex_rgb("#8a5a32")
GLYPH_H = 72
# Pixels per board unit of every picture here.
K = 1.5


def cell_back():
    s = 87
    c = Canvas(s, s)
    c.paint(box(s / 2, s / 2, s / 2, s / 2, 5 * K), mix(PAPER, (0, 0, 0, 1), 0.22))
    c.paint(box(s / 2, s / 2, s / 2 - 2 * K, s / 2 - 2 * K, 4 * K),
            lambda x, y: mix(PAPER, (1, 1, 1, 1), 0.25 * (1 - y / s)))
    return c


def cell_mark():
    """Edge to edge, so a row of marks reads as one stroke of paint."""
    c = Canvas(90, 90, ss=2)
    grain = value_noise(7, 9 * K)
    c.paint(box(45, 45, 45, 45), lambda x, y: mix(PAINT, mix(PAINT, (1, 1, 1, 1), 0.25), grain(x, y) * 0.6))
    return c


def clue_back():
    c = Canvas(87, 87)
    c.paint(box(43.5, 43.5, 42, 42, 6 * K), with_alpha(mix(PAPER, WOOD, 0.18), 0.75))
    return c


def with_alpha(color, a):
    return (color[0], color[1], color[2], a)


def highlight():
    c = Canvas(90, 90)
    gold = hex_rgb("#ffe58a")
    c.paint(box(45, 45, 45, 45, 10 * K), lambda x, y: with_alpha(gold, max(0.0, 1 - math.hypot(x - 45, y - 45) / 63)))
    return c


def frame():
    """A 9-slice (border 40): a wooden rim round a sheet of paper."""
    c = Canvas(120, 120)
    grain = value_noise(3, 6)
    c.paint(box(60, 60, 60, 60, 18), hex_rgb("#4a2d16"))
    c.paint(box(60, 60, 57, 57, 16), lambda x, y: mix(WOOD, hex_rgb("#b07a45"), grain(x * 0.4, y * 3)))
    c.paint(box(60, 60, 45, 45, 8), hex_rgb("#5a3a1e"))
    c.paint(box(60, 60, 43, 43, 7), PAPER)
    return c


# ------------------------------------------------------------------ numbers as brush strokes

def arc(cx, cy, rx, ry, a0, a1, steps=18):
    """Points of an ellipse's arc from angle a0 to a1 in degrees (y down: 270 is the top)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * k / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * k / steps))) for k in range(steps + 1)]


# Each digit: polylines in a box 1 wide and 1 high (y down).
GLYPHS = {
    "0": [arc(0.5, 0.5, 0.42, 0.5, 0, 360, 32)],
    "1": [[(0.2, 0.22), (0.55, 0.0), (0.55, 1.0)]],
    "2": [arc(0.5, 0.3, 0.42, 0.3, 190, 395) + [(0.05, 1.0), (0.98, 1.0)]],
    "3": [arc(0.48, 0.26, 0.38, 0.26, 200, 450) + arc(0.48, 0.74, 0.44, 0.26, 270, 520)[1:]],
    "4": [[(0.72, 1.0), (0.72, 0.0), (0.02, 0.7), (1.0, 0.7)]],
    "5": [[(0.92, 0.0), (0.18, 0.0), (0.1, 0.46)] + arc(0.5, 0.68, 0.44, 0.32, 215, 505)[1:]],
    "6": [arc(0.52, 0.68, 0.42, 0.32, 0, 360, 28), [(0.78, 0.02), (0.35, 0.3), (0.12, 0.62)]],
    "7": [[(0.0, 0.0), (1.0, 0.0), (0.35, 1.0)]],
    "8": [arc(0.5, 0.25, 0.34, 0.25, 0, 360, 24), arc(0.5, 0.73, 0.42, 0.27, 0, 360, 28)],
    "9": [arc(0.48, 0.32, 0.42, 0.32, 0, 360, 28), [(0.88, 0.4), (0.65, 0.7), (0.22, 0.98)]],
}
GLYPH_W = 0.62  # width of a digit per unit of height


def number(text, color):
    pad = 5 * K
    inner = GLYPH_H - 2 * pad
    advance = inner * GLYPH_W
    gap = inner * 0.18
    width = int(math.ceil(2 * pad + len(text) * advance + (len(text) - 1) * gap))
    c = Canvas(width, GLYPH_H, ss=2)
    radius = 3.6 * K
    strokes = []
    for n, ch in enumerate(text):
        ox = pad + n * (advance + gap)
        for line in GLYPHS[ch]:
            pts = [(ox + x * advance, pad + y * inner) for x, y in line]
            strokes += [segment(x1, y1, x2, y2, radius) for (x1, y1), (x2, y2) in zip(pts, pts[1:])]
    ink = union(*strokes)
    # a pale halo keeps the number clear of the paper and of the flash behind it
    c.paint(lambda x, y: ink(x, y) - 1.6 * K, with_alpha(PAPER, 0.85))
    c.paint(ink, lambda x, y: mix(color, (0, 0, 0, 1), 0.15 * y / GLYPH_H))
    return c


def pictures():
    out = {
        "cell_back": cell_back,
        "cell_mark": cell_mark,
        "clue_back": clue_back,
        "clue_highlight": highlight,
        "frame": frame,
    }
    for look, color in LOOKS.items():
        for n in range(1, LARGEST_NUMBER + 1):
            out["clue_%s_%d" % (look, n)] = (lambda t=str(n), col=color: number(t, col))
    return {name: (lambda make=make: as_rows(make())) for name, make in out.items()}


def as_rows(canvas):
    return canvas.width, canvas.height, canvas.pixels()


def main(argv):
    check = "--check" in argv
    return write_or_check(pictures(), lambda name: OUT, "minigame_nonogram.py", check)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
