"""The desktop icon of the installed game: a rune gem on a rounded tile, drawn with the board
art's rasteriser. Run from the repository root: python3 tools/boardart/icon.py"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from raster import Canvas, box, hex_rgb, polygon, regular, ring, segment, union, write_png  # noqa: E402

SIZE = 256


def main():
    c = Canvas(SIZE, SIZE, ss=2)
    c.shape(box(128, 128, 116, 116, 40), hex_rgb("#2f4f8f"), outline=hex_rgb("#1a2a4a"), width=6)
    c.paint(box(128, 110, 100, 80, 34), hex_rgb("#ffffff", 0.08))
    c.shape(polygon(regular(128, 132, 82, 6)), hex_rgb("#e0a82e"), outline=hex_rgb("#6a4a10"), width=5)
    c.paint(polygon(regular(128, 120, 54, 6)), hex_rgb("#ffd56a"))
    rune = union(segment(128, 86, 128, 170, 7), segment(128, 110, 100, 90, 7), segment(128, 110, 156, 90, 7),
                 segment(128, 140, 104, 160, 7), segment(128, 140, 152, 160, 7))
    c.paint(rune, hex_rgb("#6a3a08"))
    c.paint(ring(128, 132, 88, 3), hex_rgb("#fff2c0", 0.5))
    out = os.path.join("app", "runewick.png")
    write_png(out, SIZE, SIZE, c.pixels())
    print("wrote", out)


if __name__ == "__main__":
    main()
