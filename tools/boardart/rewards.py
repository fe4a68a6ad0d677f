"""The reward pictures of the menus' windows (the quests, the event castle's pop-up, the daily gift,
the slot machine's and the summary's rewards): the donkey's treats and tools, the phoenix feather,
the bingo ticket, the slot token, the slot machine, the feature unlock and the gold coin of the
currency panels, 128 x 128 each, the level summary's chests and badge, the
extra-moves window's video offer and the HUD's bag button with its opening frames, under
Sprites/UI/Rewards/ by the name the scene's sprite list gives them. From the repository root:
python3 tools/boardart/rewards.py; with --check it compares the shipped files with what it draws
and fails on a difference (ctest reward_art_check)."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (Canvas, box, circle, ellipse, hex_rgb, intersect, mix, polygon, ring, segment,  # noqa: E402
                    subtract, union, write_or_check)

FOLDER = "Sprites/UI/Rewards/"
S = 128
INK = hex_rgb("#2a1a10")


def canvas(w=S, h=S, ss=3):
    return Canvas(w, h, ss=ss)


def lit(base, cx, cy, r):
    """Soft top-left light over a base colour, for a shape centred at (cx, cy) of radius r."""
    light, dark = mix(base, (1, 1, 1, 1), 0.35), mix(base, (0, 0, 0, 1), 0.3)

    def f(x, y):
        t = ((x - cx) * 0.5 + (y - cy)) / (2.0 * r) + 0.5
        t = min(1.0, max(0.0, t))
        return mix(light, dark, t)
    return f


def gloss(c, cx, cy, rx, ry):
    c.paint(ellipse(cx, cy, rx, ry), hex_rgb("#ffffff", 0.35))


def carrot():
    c = canvas()
    for a, l in ((-0.5, 30), (0.0, 36), (0.5, 30)):
        x2, y2 = 82 + math.sin(a) * l, 34 - math.cos(a) * l
        c.shape(segment(82, 36, x2, y2, 6), hex_rgb("#4cb04a"), outline=INK, width=3)
    body = polygon([(86, 28), (108, 48), (40, 114), (30, 106)])
    body = union(body, circle(96, 38, 16))
    c.shape(body, lit(hex_rgb("#f07a1a"), 70, 70, 40), outline=INK, width=3.5)
    for k in range(3):
        x, y = 84 - k * 14, 60 + k * 14
        c.paint(segment(x - 6, y - 6, x + 2, y + 2, 1.6), hex_rgb("#a9450a"))
    gloss(c, 86, 44, 6, 3)
    return c


def apple():
    c = canvas()
    c.shape(segment(64, 36, 70, 16, 4), hex_rgb("#6b3d1a"), outline=INK, width=3)
    c.shape(ellipse(84, 24, 16, 8), hex_rgb("#53b84a"), outline=INK, width=3)
    body = union(circle(48, 70, 34), circle(80, 70, 34), circle(64, 88, 30))
    body = subtract(body, circle(64, 28, 10))
    c.shape(body, lit(hex_rgb("#d8262b"), 64, 72, 42), outline=INK, width=3.5)
    gloss(c, 44, 56, 10, 7)
    return c


def hay():
    c = canvas()
    bale = box(64, 74, 48, 34, 12)
    straw = hex_rgb("#e2bd4f")
    c.shape(bale, lit(straw, 64, 74, 48), outline=INK, width=3.5)
    for k in range(7):
        y = 50 + k * 8
        c.paint(intersect(bale, segment(22, y, 106, y + 2, 0.9)), hex_rgb("#b98c26"))
    for x in (44, 84):
        c.shape(box(x, 74, 5, 34, 1), hex_rgb("#9b4f22"), outline=INK, width=1.5)
    for k in range(9):
        x = 24 + k * 10
        c.paint(segment(x, 42, x + (k % 3 - 1) * 4, 30 + (k % 2) * 5, 1.6), hex_rgb("#e8c85f"))
    return c


def brush():
    c = canvas()
    c.shape(box(64, 54, 46, 18, 10), lit(hex_rgb("#9a5a2a"), 64, 54, 46), outline=INK, width=3.5)
    c.paint(box(64, 48, 38, 4, 3), hex_rgb("#ffffff", 0.25))
    for k in range(10):
        x = 26 + k * 8.4
        c.shape(box(x, 86, 3, 14, 2), hex_rgb("#e8d6a8"), outline=INK, width=1.6)
    c.paint(box(64, 73, 44, 2, 1), INK)
    return c


def horseshoe():
    c = canvas()
    shoe = subtract(ring(64, 60, 36, 13), box(64, 112, 22, 36))
    c.shape(shoe, lit(hex_rgb("#9aa3ad"), 64, 60, 46), outline=INK, width=3.5)
    for k in range(5):
        a = math.radians(200 + k * 35)
        x, y = 64 + math.cos(a) * 36, 60 + math.sin(a) * 36
        c.paint(circle(x, y, 3), hex_rgb("#4a4f57"))
    for side in (-1, 1):
        c.shape(box(64 + side * 36, 98, 10, 5, 2), hex_rgb("#6e757e"), outline=INK, width=2)
    return c


def bucket():
    c = canvas()
    c.paint(ring(64, 46, 36, 3.2), INK)
    body = polygon([(28, 44), (100, 44), (90, 112), (38, 112)])
    c.shape(body, lit(hex_rgb("#a0642e"), 64, 78, 40), outline=INK, width=3.5)
    for y in (58, 98):
        w = 36 - (y - 44) * 10 / 68
        c.shape(box(64, y, w + 1, 3.5, 1), hex_rgb("#8d949c"), outline=INK, width=1.5)
    c.shape(ellipse(64, 44, 36, 9), hex_rgb("#3f8fe0"), outline=INK, width=3)
    c.paint(ellipse(56, 42, 14, 3), hex_rgb("#bfe3ff", 0.8))
    c.shape(circle(98, 30, 6), hex_rgb("#5fb0ff"), outline=INK, width=2)
    return c


def feather():
    c = canvas()
    vane = union(ellipse(64, 58, 20, 46), circle(64, 28, 16))
    fire = hex_rgb("#ff7a1c")

    def colour(x, y):
        t = min(1.0, max(0.0, (y - 14) / 90))
        return mix(hex_rgb("#ffd23a"), hex_rgb("#d8261c"), t)
    c.shape(vane, colour, outline=INK, width=3.5)
    for k in range(5):
        y = 36 + k * 13
        c.paint(segment(64, y + 8, 46, y, 1.4), hex_rgb("#9e1a10", 0.7))
        c.paint(segment(64, y + 8, 82, y, 1.4), hex_rgb("#9e1a10", 0.7))
    c.shape(segment(64, 30, 64, 118, 2.6), hex_rgb("#fff0c0"), outline=INK, width=2)
    c.paint(ellipse(56, 34, 5, 9), hex_rgb("#ffffff", 0.4))
    c.paint(circle(92, 24, 4), fire)
    c.paint(circle(34, 44, 3), fire)
    return c


def ticket():
    c = canvas()
    shape = subtract(box(64, 64, 50, 30, 6), union(circle(14, 64, 10), circle(114, 64, 10)))
    c.shape(shape, lit(hex_rgb("#f4c23c"), 64, 64, 50), outline=INK, width=3.5)
    c.paint(subtract(box(64, 64, 38, 20, 4), box(64, 64, 35, 17, 3)), hex_rgb("#b3761a"))
    for k in range(4):
        c.paint(circle(90, 44 + k * 13, 2.2), hex_rgb("#b3761a"))
    star = [(50 + 14 * math.cos(math.radians(-90 + k * 36)) * (1 if k % 2 == 0 else 0.45),
             64 + 14 * math.sin(math.radians(-90 + k * 36)) * (1 if k % 2 == 0 else 0.45)) for k in range(10)]
    c.shape(polygon(star), hex_rgb("#d8342b"), outline=INK, width=1.5)
    return c


def coin(c, cx, cy, r, face, edge, mark):
    c.shape(circle(cx, cy, r), lit(face, cx, cy, r), outline=INK, width=3.5)
    c.paint(ring(cx, cy, r * 0.78, 2.5), edge)
    mark(c, cx, cy, r)
    gloss(c, cx - r * 0.4, cy - r * 0.45, r * 0.25, r * 0.13)


def gold_coin():
    c = canvas()

    def star(c, cx, cy, r):
        pts = [(cx + r * 0.5 * (1 if k % 2 == 0 else 0.45) * math.cos(math.radians(-90 + k * 36)),
                cy + r * 0.5 * (1 if k % 2 == 0 else 0.45) * math.sin(math.radians(-90 + k * 36))) for k in range(10)]
        c.paint(polygon(pts), hex_rgb("#c98a0c"))
    coin(c, 64, 64, 50, hex_rgb("#f6c22a"), hex_rgb("#c98a0c"), star)
    return c


def slot_token():
    c = canvas()

    def seven(c, cx, cy, r):
        c.paint(union(segment(cx - r * 0.35, cy - r * 0.35, cx + r * 0.35, cy - r * 0.35, 5),
                      segment(cx + r * 0.35, cy - r * 0.35, cx - r * 0.08, cy + r * 0.45, 5)), hex_rgb("#d8342b"))
    coin(c, 64, 64, 48, hex_rgb("#b58cf0"), hex_rgb("#6c3fb5"), seven)
    return c


def slots_button():
    c = canvas()
    c.shape(box(58, 70, 44, 40, 10), lit(hex_rgb("#c0392b"), 58, 70, 44), outline=INK, width=3.5)
    c.shape(box(58, 30, 34, 10, 8), hex_rgb("#f4c23c"), outline=INK, width=3)
    c.shape(box(58, 66, 34, 20, 4), hex_rgb("#fdf6e3"), outline=INK, width=2.5)
    for k, colour in enumerate(("#d8342b", "#46a0ff", "#46b84a")):
        x = 36 + k * 22
        c.paint(segment(x - 5, 60, x + 5, 60, 2.5), hex_rgb(colour))
        c.paint(segment(x + 5, 60, x - 1, 74, 2.5), hex_rgb(colour))
        if k < 2:
            c.paint(box(x + 11, 66, 0.8, 18, 0), INK)
    c.shape(segment(108, 76, 108, 34, 3.5), hex_rgb("#8d949c"), outline=INK, width=2)
    c.shape(circle(108, 30, 8), hex_rgb("#d8342b"), outline=INK, width=2.5)
    c.paint(box(58, 100, 24, 4, 2), INK)
    return c


def unlock():
    c = canvas()
    shackle = subtract(ring(64, 40, 22, 7), box(80, 56, 12, 16))
    c.shape(shackle, hex_rgb("#9aa3ad"), outline=INK, width=3)
    body = box(60, 80, 36, 30, 8)
    c.shape(body, lit(hex_rgb("#f2b21c"), 60, 80, 36), outline=INK, width=3.5)
    c.shape(union(circle(60, 74, 7), polygon([(56, 76), (64, 76), (67, 96), (53, 96)])), INK)
    gloss(c, 44, 62, 8, 4)
    for k in range(8):
        a = math.radians(k * 45 + 22)
        c.paint(segment(104 + math.cos(a) * 6, 26 + math.sin(a) * 6, 104 + math.cos(a) * 14, 26 + math.sin(a) * 14,
                        2), hex_rgb("#ffd23a"))
    return c


# The summary's chests: the body, its closed lid and its opened lid (the lid thrown back, the
# inside dark), in gold (the stars' chest) and silver (the badges' chest), at twice the size the
# window shows them (190 x 150 and 210 x 60).
METALS = {"gold": ("#f4c23c", "#9a6a0c"), "silver": ("#d5dbe3", "#6e7884")}
WOOD, WOOD_DARK = hex_rgb("#9a5a2a"), hex_rgb("#5a3214")


def chest_body(metal):
    face, edge = (hex_rgb(v) for v in METALS[metal])
    w, h = 380, 300
    c = canvas(w, h, ss=2)
    c.shape(box(w / 2, h / 2 + 10, w / 2 - 14, h / 2 - 24, 18), lit(WOOD, w / 2, h / 2, w / 2), outline=INK, width=6)
    for k in range(1, 4):
        c.paint(box(w / 2, 40 + k * 58, w / 2 - 30, 2.5, 1), WOOD_DARK)
    for x in (44, w - 44):
        c.shape(box(x, h / 2 + 10, 16, h / 2 - 26, 4), face, outline=INK, width=3)
    # the lock below the closed lid, which covers the body's top third
    c.shape(box(w / 2, 160, 40, 44, 8), face, outline=INK, width=4)
    c.paint(circle(w / 2, 152, 10), edge)
    c.paint(polygon([(w / 2 - 6, 154), (w / 2 + 6, 154), (w / 2 + 9, 182), (w / 2 - 9, 182)]), edge)
    return c


def chest_lid(metal, opened):
    face, edge = (hex_rgb(v) for v in METALS[metal])
    w, h = 420, 120
    c = canvas(w, h, ss=2)
    if opened:
        c.shape(box(w / 2, h / 2, w / 2 - 12, h / 2 - 14, 16), hex_rgb("#3a2010"), outline=INK, width=6)
        c.paint(box(w / 2, h / 2 + 6, w / 2 - 34, h / 2 - 34, 10), hex_rgb("#24130a"))
        c.paint(box(w / 2, h - 20, w / 2 - 14, 6, 3), face)
        return c
    lid = box(w / 2, h / 2 + 6, w / 2 - 12, h / 2 - 14, 40)
    c.shape(lid, lit(WOOD, w / 2, h / 2, w / 3), outline=INK, width=6)
    c.shape(box(w / 2, h - 22, w / 2 - 12, 8, 3), face, outline=INK, width=3)
    for x in (54, w - 54):
        c.shape(box(x, h / 2 + 4, 16, h / 2 - 20, 4), face, outline=INK, width=3)
    c.paint(box(w / 2, 34, w / 2 - 80, 5, 4), hex_rgb("#ffffff", 0.25))
    c.paint(segment(w / 2 - 60, h - 22, w / 2 + 60, h - 22, 2), edge)
    return c


def badge_slot():
    c = canvas(180, 180, ss=2)
    c.shape(circle(90, 90, 80), hex_rgb("#c9b898"), outline=hex_rgb("#6e5a3a"), width=5)
    c.paint(circle(90, 94, 62), hex_rgb("#a8946e"))
    c.paint(ring(90, 90, 62, 3), hex_rgb("#8a7650"))
    return c


def badge():
    c = canvas(140, 140, ss=3)
    for side in (-1, 1):
        c.shape(polygon([(70 + side * 8, 70), (70 + side * 40, 70), (70 + side * 46, 134), (70 + side * 30, 122),
                         (70 + side * 18, 136)]), hex_rgb("#c0392b"), outline=INK, width=3)
    c.shape(circle(70, 60, 48), lit(hex_rgb("#f4c23c"), 70, 60, 48), outline=INK, width=4)
    c.paint(ring(70, 60, 38, 3), hex_rgb("#b3761a"))
    pts = [(70 + 26 * (1 if k % 2 == 0 else 0.45) * math.cos(math.radians(-90 + k * 36)),
            60 + 26 * (1 if k % 2 == 0 else 0.45) * math.sin(math.radians(-90 + k * 36))) for k in range(10)]
    c.shape(polygon(pts), hex_rgb("#fff0b0"), outline=hex_rgb("#b3761a"), width=2)
    gloss(c, 50, 36, 10, 5)
    return c


def watch_ad():
    """The extra-moves window's offer of a video: a screen with a play mark."""
    c = canvas(168, 120, ss=3)
    c.shape(box(84, 54, 74, 46, 10), hex_rgb("#3a3f4a"), outline=INK, width=4)
    c.paint(box(84, 54, 62, 36, 5), lit(hex_rgb("#4aa8e8"), 84, 54, 60))
    c.shape(polygon([(72, 34), (104, 54), (72, 74)]), hex_rgb("#ffffff"), outline=INK, width=2)
    c.shape(box(84, 108, 30, 6, 3), hex_rgb("#3a3f4a"), outline=INK, width=3)
    return c


def bag(frame):
    """The HUD's bag button, closed (frame 0) to open (frame 4): a satchel whose flap swings up
    over its rim, the gold and gems inside showing as it opens."""
    w, h = 200, 150
    c = canvas(w, h, ss=3)
    t = frame / 4.0
    leather, dark = hex_rgb("#8a5a2e"), hex_rgb("#5e3a1a")
    # the flap: down over the front when closed, thrown back behind the rim when open
    hinge = 46
    reach = 56 * (1 - 2 * t) if t < 0.5 else -34 * (2 * t - 1)
    if reach < 0:
        flap(c, leather, hinge, reach)
    c.shape(segment(40, 44, 100, 8, 5), dark, outline=INK, width=2)
    c.shape(segment(160, 44, 100, 8, 5), dark, outline=INK, width=2)
    body = box(100, 92, 86, 52, 20)
    c.shape(body, lit(leather, 100, 92, 86), outline=INK, width=4)
    c.paint(intersect(body, segment(14, 128, 186, 128, 1.5)), dark)
    if t > 0:
        c.shape(ellipse(100, hinge, 80, 10 + 8 * t), hex_rgb("#2a160a"), outline=INK, width=3)
        rise = 16 * t
        for x, kind in ((70, "coin"), (100, "gem"), (128, "coin")):
            y = hinge + 8 - rise
            if kind == "coin":
                c.shape(circle(x, y, 12), hex_rgb("#f6c22a"), outline=INK, width=2)
                c.paint(ring(x, y, 8, 1.5), hex_rgb("#c98a0c"))
            else:
                c.shape(polygon([(x - 12, y - 4), (x - 6, y - 12), (x + 6, y - 12), (x + 12, y - 4), (x, y + 12)]),
                        hex_rgb("#4ab8f0"), outline=INK, width=2)
        c.paint(box(100, hinge + 12, 84, 6, 2), lit(leather, 100, hinge, 80))
    if reach > 0:
        flap(c, leather, hinge, reach)
    return c


def flap(c, leather, hinge, reach):
    if abs(reach) <= 2:
        return
    lo = hinge + reach
    if reach > 0:
        shape = polygon([(20, hinge), (180, hinge), (172, lo), (28, lo)])
    else:
        shape = polygon([(24, lo), (176, lo), (180, hinge), (20, hinge)])
        leather = mix(leather, (0, 0, 0, 1), 0.25)  # its inside
    c.shape(shape, lit(leather, 100, hinge + reach / 2, 80), outline=INK, width=4)
    if reach > 30:
        c.shape(box(100, lo - 4, 14, 12, 3), hex_rgb("#f4c23c"), outline=INK, width=2.5)


PICTURES = {"carrot": carrot, "apple": apple, "hay": hay, "brush": brush, "horseshoe": horseshoe,
            "bucket": bucket, "PhoenixFeather": feather, "ticket": ticket, "slot_token": slot_token,
            "Slots_button": slots_button, "unlock": unlock, "icon_gold": gold_coin,
            "chest_gold": lambda: chest_body("gold"), "chest_silver": lambda: chest_body("silver"),
            "chest_gold_lid": lambda: chest_lid("gold", False), "chest_silver_lid": lambda: chest_lid("silver", False),
            "chest_gold_lid_open": lambda: chest_lid("gold", True),
            "chest_silver_lid_open": lambda: chest_lid("silver", True),
            "badge_slot": badge_slot, "badge": badge, "watch_ad": watch_ad,
            **{"bag_%d" % k: (lambda k=k: bag(k)) for k in range(5)}}


def drawn(draw):
    def picture():
        c = draw()
        return c.width, c.height, c.pixels()
    return picture


def main(argv):
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", FOLDER)
    return write_or_check({name: drawn(draw) for name, draw in PICTURES.items()}, lambda name: out, "rewards",
                          "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
