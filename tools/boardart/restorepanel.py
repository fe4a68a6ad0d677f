"""The restoration panel's pictures, drawn with the board art's rasteriser: the tile's frame and
hover glow, the coin beside a price, the check mark of a bought element, the chain and padlock
over a locked one, the scroll arrows, the buy button, the hint arrow and an ember spark. Run from
the repository root: python3 tools/boardart/restorepanel.py"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from raster import Canvas, box, circle, hex_rgb, polygon, ring, segment, subtract, union, write_png  # noqa: E402

OUT = os.path.join("assets", "Sprites", "UI", "RestorePanel")


def save(name, c):
    write_png(os.path.join(OUT, name + ".png"), c.width, c.height, c.pixels())


def tile():
    s = 150
    c = Canvas(s, s, ss=2)
    c.shape(box(s / 2, s / 2, 68, 68, 16), hex_rgb("#f3e6c4"), outline=hex_rgb("#6b4420"), width=4)
    c.paint(box(s / 2, s / 2, 58, 58, 11), hex_rgb("#e6d2a2"))
    save("tile", c)


def highlight():
    s = 170
    c = Canvas(s, s, ss=2)
    for k in range(10, 0, -1):
        c.paint(box(s / 2, s / 2, 70 + k * 1.4, 70 + k * 1.4, 20), hex_rgb("#fff3a8", 0.09))
    save("highlight", c)


def coin():
    s = 48
    c = Canvas(s, s, ss=3)
    c.shape(circle(s / 2, s / 2, 20), hex_rgb("#f2b21c"), outline=hex_rgb("#7a4a08"), width=2.5)
    c.paint(ring(s / 2, s / 2, 14, 2), hex_rgb("#c98a0c"))
    c.paint(circle(s / 2 - 6, s / 2 - 6, 4), hex_rgb("#fff0a0", 0.8))
    save("coin", c)


def price_bar():
    w, h = 140, 44
    c = Canvas(w, h, ss=2)
    c.shape(box(w / 2, h / 2, 66, 19, 10), hex_rgb("#4a2e16", 0.92), outline=hex_rgb("#2a180a"), width=2)
    save("price_bar", c)


def check():
    s = 72
    c = Canvas(s, s, ss=3)
    c.shape(circle(s / 2, s / 2, 30), hex_rgb("#3f9a46"), outline=hex_rgb("#1d4a20"), width=3)
    mark = union(segment(18, 37, 31, 50, 5), segment(31, 50, 54, 24, 5))
    c.paint(mark, hex_rgb("#ffffff"))
    save("check", c)


def chain():
    s = 150
    c = Canvas(s, s, ss=2)
    steel, dark = hex_rgb("#a9adb4"), hex_rgb("#3b3f46")
    for k in range(7):
        t = (k - 3) * 20.0
        cx, cy = s / 2 + t, s / 2 + t
        ang = math.radians(45 if k % 2 == 0 else -45)
        ca, sa = math.cos(ang), math.sin(ang)

        def link(x, y, cx=cx, cy=cy, ca=ca, sa=sa):
            dx, dy = x - cx, y - cy
            u, v = dx * ca + dy * sa, -dx * sa + dy * ca
            outer = math.hypot(max(abs(u) - 6, 0), max(abs(v) - 1, 0)) - 9
            inner = math.hypot(max(abs(u) - 6, 0), max(abs(v) - 1, 0)) - 4
            return max(outer, -inner)

        c.shape(link, steel, outline=dark, width=2)
    save("chain", c)


def padlock():
    w, h = 64, 76
    c = Canvas(w, h, ss=3)
    shackle = subtract(ring(w / 2, 28, 16, 5), box(w / 2, 40, 30, 12))
    c.shape(shackle, hex_rgb("#a9adb4"), outline=hex_rgb("#3b3f46"), width=2)
    c.shape(box(w / 2, 50, 24, 19, 5), hex_rgb("#d7a21e"), outline=hex_rgb("#5a3a08"), width=2.5)
    c.paint(circle(w / 2, 46, 5), hex_rgb("#3a2406"))
    c.paint(box(w / 2, 55, 2.2, 6), hex_rgb("#3a2406"))
    save("padlock", c)


def scroll_arrow():
    w, h = 70, 110
    c = Canvas(w, h, ss=3)
    c.shape(box(w / 2, h / 2, 31, 51, 14), hex_rgb("#6b4420"), outline=hex_rgb("#2a180a"), width=2)
    c.paint(polygon([(46, 28), (46, 82), (20, 55)]), hex_rgb("#f3e6c4"))
    save("arrow_left", c)
    c = Canvas(w, h, ss=3)
    c.shape(box(w / 2, h / 2, 31, 51, 14), hex_rgb("#6b4420"), outline=hex_rgb("#2a180a"), width=2)
    c.paint(polygon([(24, 28), (24, 82), (50, 55)]), hex_rgb("#f3e6c4"))
    save("arrow_right", c)


def buy_button():
    w, h = 200, 70
    c = Canvas(w, h, ss=2)
    c.shape(box(w / 2, h / 2, 94, 30, 15), hex_rgb("#f2c230"), outline=hex_rgb("#7a4a08"), width=3)
    c.paint(box(w / 2, h / 2 - 10, 84, 10, 9), hex_rgb("#ffe48a", 0.75))
    save("buy_button", c)


def message():
    w, h = 300, 90
    c = Canvas(w, h, ss=2)
    c.shape(box(w / 2, h / 2, 144, 40, 14), hex_rgb("#7a1f1a", 0.95), outline=hex_rgb("#2a0a08"), width=3)
    save("message", c)


def hint_arrow():
    w, h = 80, 100
    c = Canvas(w, h, ss=3)
    body = union(box(w / 2, 30, 14, 24, 3), polygon([(8, 50), (72, 50), (40, 92)]))
    c.shape(body, hex_rgb("#ffd23a"), outline=hex_rgb("#6b3a06"), width=3)
    save("hint_arrow", c)


def ember():
    s = 16
    c = Canvas(s, s, ss=3)
    for k in range(6, 0, -1):
        c.paint(circle(s / 2, s / 2, 7.5 * k / 6), hex_rgb("#ffb040", 0.22))
    c.paint(circle(s / 2, s / 2, 2.5), hex_rgb("#fff2c0"))
    save("ember", c)


def main():
    os.makedirs(OUT, exist_ok=True)
    for draw in (tile, highlight, coin, price_bar, check, chain, padlock, scroll_arrow, buy_button, message,
                 hint_arrow, ember):
        draw()
    print("wrote the restoration panel's pictures to", OUT)


if __name__ == "__main__":
    main()
