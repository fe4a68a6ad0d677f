"""The minigame window's pictures, under Sprites/UI/Minigames/: the round buttons of its button
group (close, info, restart, 128 x 128 each, a coloured disc with a white sign), the skip
button's sign (a white double arrow to a bar, 96 x 96, on a tinted skin button), and the two
layers of the "solved" burst over a won board: gold rays (256 x 256, turned by nothing, drawn
under) and a ribbon banner (480 x 150) whose middle carries the localised caption. From the
repository root: python3 tools/boardart/minigamewindow.py; with --check it compares the shipped
files with what it draws and fails on a difference (ctest minigame_window_art_check)."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (Canvas, box, circle, hex_rgb, mix, polygon, ring, segment, subtract,  # noqa: E402
                    union, write_or_check)

FOLDER = "Sprites/UI/Minigames/"
INK = hex_rgb("#2a1a10")
WHITE = hex_rgb("#fffaf0")


def lit(base, cx, cy, r):
    """A soft light from the top left over a base colour."""
    light, dark = mix(base, (1, 1, 1, 1), 0.35), mix(base, (0, 0, 0, 1), 0.3)

    def f(x, y):
        t = ((x - cx) * 0.5 + (y - cy)) / (2.0 * r) + 0.5
        return mix(light, dark, min(1.0, max(0.0, t)))
    return f


def round_button(colour, sign):
    c = Canvas(128, 128, ss=3)
    c.paint(circle(64, 68, 58), hex_rgb("#000000", 0.28))
    c.shape(circle(64, 64, 56), lit(hex_rgb(colour), 64, 64, 56), outline=INK, width=4)
    c.paint(ring(64, 64, 49, 3), hex_rgb("#ffffff", 0.25))
    sign(c)
    c.paint(subtract(circle(64, 64, 50), circle(64, 80, 56)), hex_rgb("#ffffff", 0.18))
    return c


def cross(c):
    c.shape(union(segment(44, 44, 84, 84, 8), segment(84, 44, 44, 84, 8)), WHITE, outline=INK, width=2.5,
            bbox=(30, 30, 98, 98))


def info(c):
    c.shape(union(circle(64, 38, 9), box(64, 76, 8, 24, 3), box(58, 54, 12, 5, 2), box(64, 98, 16, 5, 2)),
            WHITE, outline=INK, width=2.5, bbox=(36, 22, 92, 108))


def restart(c):
    # Most of a ring, open at the top left, with an arrow head at its upper end pointing into
    # the gap.
    def arc(x, y):
        a = math.atan2(y - 66, x - 64)
        if -math.pi < a < -math.pi / 2 + 0.3:
            return 50.0
        return abs(math.hypot(x - 64, y - 66) - 26) - 7
    head = polygon([(46, 40), (72, 24), (72, 56)])
    c.shape(union(arc, head), WHITE, outline=INK, width=2.5, bbox=(20, 14, 108, 108))


def skip_sign():
    c = Canvas(96, 96, ss=3)
    sign = union(polygon([(14, 22), (44, 48), (14, 74)]), polygon([(40, 22), (70, 48), (40, 74)]),
                 box(78, 48, 6, 26, 2))
    c.shape(sign, WHITE, outline=INK, width=3)
    return c


def burst():
    c = Canvas(256, 256, ss=2)
    rays = 16

    def ray(x, y):
        dx, dy = x - 128, y - 128
        r = math.hypot(dx, dy)
        a = (math.atan2(dy, dx) / (2 * math.pi) * rays) % 1.0
        # a wedge of a third of each period, fading out with the radius
        return max(abs(a - 0.5) - 0.17, (r - 124) / 10.0, (12 - r) / 10.0)

    def glow(x, y):
        r = math.hypot(x - 128, y - 128) / 124.0
        return hex_rgb("#ffe27a", max(0.0, 0.85 * (1 - r) ** 1.3))
    c.paint(ray, glow)

    def core(x, y):
        r = math.hypot(x - 128, y - 128) / 70.0
        return hex_rgb("#fff6c8", max(0.0, 0.9 * (1 - r)))
    c.paint(circle(128, 128, 70), core)
    return c


def ribbon():
    w, h = 480, 150
    c = Canvas(w, h, ss=2)
    red, dark = hex_rgb("#c8342c"), hex_rgb("#7c1b16")
    # the tails behind, folded down at both ends
    for s in (1, -1):
        x0 = 240 - s * 150
        tail = polygon([(x0, 52), (x0 - s * 90, 52), (x0 - s * 62, 86), (x0 - s * 90, 120), (x0, 120)])
        c.shape(tail, lit(dark, x0 - s * 45, 86, 40), outline=INK, width=3,
                bbox=(min(x0, x0 - s * 90) - 6, 46, max(x0, x0 - s * 90) + 6, 126))
        fold = polygon([(x0, 104), (x0 - s * 0.1, 120), (x0 + s * 28, 104)])
        c.paint(fold, hex_rgb("#4a0f0c"), bbox=(min(x0, x0 + s * 28) - 2, 100, max(x0, x0 + s * 28) + 2, 124))
    body = polygon([(96, 30), (384, 30), (412, 66), (384, 104), (96, 104), (68, 66)])
    c.shape(body, lit(red, 240, 66, 120), outline=INK, width=4, bbox=(60, 22, 420, 112))
    edge = union(box(240, 38, 150, 2, 1), box(240, 96, 150, 2, 1))
    c.paint(edge, hex_rgb("#f4c23c"), bbox=(88, 34, 392, 100))
    # gold stars at the points
    for x in (86, 394):
        star = polygon([(x + 14 * math.cos(math.radians(-90 + 36 * k)) * (1 if k % 2 == 0 else 0.45),
                         66 + 14 * math.sin(math.radians(-90 + 36 * k)) * (1 if k % 2 == 0 else 0.45))
                        for k in range(10)])
        c.shape(star, hex_rgb("#ffd84a"), outline=INK, width=2, bbox=(x - 18, 48, x + 18, 84))
    return c


PICTURES = {
    "button_close": lambda: round_button("#c0392b", cross),
    "button_info": lambda: round_button("#2f7fc1", info),
    "button_restart": lambda: round_button("#3c9a4a", restart),
    "icon_skip": skip_sign,
    "complete_burst": burst,
    "complete_ribbon": ribbon,
}


def drawn(draw):
    def picture():
        c = draw()
        return c.width, c.height, c.pixels()
    return picture


def main(argv):
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", FOLDER)
    return write_or_check({name: drawn(draw) for name, draw in PICTURES.items()}, lambda name: out,
                          "minigamewindow", "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
