"""The daily-gift window's placeholder pictures, drawn with the board art's rasteriser: the gift
box (its body and its lid apart, so the lid can fly open), the glow behind an openable box, the
wizard with his speech bubble, and four confetti pieces. Every picture keeps a clear margin and
is drawn the same way on every run. Run from the repository root:
python3 tools/boardart/dailygift.py"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from raster import Canvas, box, circle, ellipse, hex_rgb, polygon, union, write_png  # noqa: E402

OUT = os.path.join("assets", "Sprites", "UI", "DailyGift")

RED = hex_rgb("#c8323c")
RED_DARK = hex_rgb("#7a1820")
GOLD = hex_rgb("#f2c23a")
GOLD_DARK = hex_rgb("#8a6410")


def gift_box(path):
    """The box without its lid: a red body with a gold ribbon down the middle."""
    w, h = 160, 130
    c = Canvas(w, h, ss=3)
    c.shape(box(w / 2, h / 2 + 4, 66, 56, 8), RED, outline=RED_DARK, width=4)
    c.paint(box(w / 2, h / 2 + 4, 13, 56), GOLD)
    c.paint(box(w / 2 - 40, h / 2 - 20, 18, 20, 6), hex_rgb("#ffffff", 0.18))
    write_png(path, w, h, c.pixels())


def gift_lid(path):
    """The lid, wider than the body, with a bow on top."""
    w, h = 180, 110
    c = Canvas(w, h, ss=3)
    c.shape(box(w / 2, 78, 80, 20, 6), RED, outline=RED_DARK, width=4)
    c.paint(box(w / 2, 78, 14, 20), GOLD)
    bow = union(ellipse(w / 2 - 28, 42, 30, 18), ellipse(w / 2 + 28, 42, 30, 18))
    c.shape(bow, GOLD, outline=GOLD_DARK, width=3)
    c.shape(circle(w / 2, 46, 13), GOLD, outline=GOLD_DARK, width=3)
    write_png(path, w, h, c.pixels())


def gift_glow(path):
    """Soft rays behind an openable box."""
    size = 256
    c = Canvas(size, size, ss=2)
    cx = cy = size / 2
    for k in range(12):
        a = math.radians(k * 30.0)
        da = math.radians(7.0)
        points = [(cx, cy),
                  (cx + 124 * math.cos(a - da), cy + 124 * math.sin(a - da)),
                  (cx + 124 * math.cos(a + da), cy + 124 * math.sin(a + da))]
        c.paint(polygon(points), hex_rgb("#fff1a8", 0.35))
    for k in range(10, 0, -1):
        c.paint(circle(cx, cy, 70.0 * k / 10), hex_rgb("#ffe27a", 0.08))
    write_png(path, size, size, c.pixels())


def bubble(path):
    """A white speech bubble with its tail to the lower left, towards the wizard."""
    w, h = 420, 220
    c = Canvas(w, h, ss=3)
    body = union(box(w / 2 + 14, 92, 186, 80, 36), polygon([(60, 140), (20, 210), (110, 160)]))
    c.shape(body, hex_rgb("#fffaf0"), outline=hex_rgb("#5a4030"), width=4)
    write_png(path, w, h, c.pixels())


def wizard(path):
    """A wizard with a tall hat and a long beard, facing the boxes."""
    w, h = 260, 380
    c = Canvas(w, h, ss=3)
    robe = polygon([(130, 150), (40, 370), (220, 370)])
    c.shape(robe, hex_rgb("#4a3a8a"), outline=hex_rgb("#241a48"), width=4)
    c.shape(circle(130, 150, 46), hex_rgb("#f2d2b0"), outline=hex_rgb("#7a5a40"), width=3)
    c.shape(polygon([(90, 165), (170, 165), (130, 290)]), hex_rgb("#eeeeee"), outline=hex_rgb("#9a9a9a"), width=3)
    c.paint(circle(114, 144, 6), hex_rgb("#2a1c10"))
    c.paint(circle(146, 144, 6), hex_rgb("#2a1c10"))
    hat = polygon([(130, 8), (62, 118), (198, 118)])
    c.shape(hat, hex_rgb("#4a3a8a"), outline=hex_rgb("#241a48"), width=4)
    c.shape(box(130, 118, 80, 10, 5), hex_rgb("#5a4aa0"), outline=hex_rgb("#241a48"), width=3)
    for x, y in ((110, 70), (150, 92), (128, 40)):
        c.paint(circle(x, y, 5), GOLD)
    write_png(path, w, h, c.pixels())


def confetti(path, color, shape):
    size = 32
    c = Canvas(size, size, ss=3)
    if shape == "strip":
        c.paint(box(16, 16, 5, 12, 2), color)
    elif shape == "dot":
        c.paint(circle(16, 16, 8), color)
    elif shape == "star":
        pts = []
        for k in range(10):
            r = 12 if k % 2 == 0 else 5
            a = math.radians(-90 + 36 * k)
            pts.append((16 + r * math.cos(a), 16 + r * math.sin(a)))
        c.paint(polygon(pts), color)
    else:
        c.paint(polygon([(16, 3), (29, 16), (16, 29), (3, 16)]), color)
    write_png(path, size, size, c.pixels())


def main():
    os.makedirs(OUT, exist_ok=True)
    gift_box(os.path.join(OUT, "gift_box.png"))
    gift_lid(os.path.join(OUT, "gift_lid.png"))
    gift_glow(os.path.join(OUT, "gift_glow.png"))
    bubble(os.path.join(OUT, "bubble.png"))
    wizard(os.path.join(OUT, "wizard.png"))
    for n, (color, shape) in enumerate(((hex_rgb("#e84a5f"), "strip"), (hex_rgb("#3aa7e8"), "dot"),
                                        (hex_rgb("#f2c23a"), "star"), (hex_rgb("#5ac85a"), "diamond")),
                                       start=1):
        confetti(os.path.join(OUT, "confetti_%d.png" % n), color, shape)
    print("wrote the daily gift pictures to", OUT)


if __name__ == "__main__":
    main()
