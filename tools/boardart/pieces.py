"""The board's pieces, each told apart by its shape as well as its colour. Every function draws
one piece into a canvas whose size is s x s output pixels, centred."""

import math

from raster import (box, circle, ellipse, grow, hex_rgb, intersect, mix, polygon, regular, ring,
                    segment, shade, subtract, union, with_alpha)

INK = hex_rgb("#2a1d14")  # the outline every piece shares


def grad(c, y0, y1, top=0.3, bottom=-0.3):
    """A vertical gradient of a colour, lighter at y0 and darker at y1."""
    lo, hi = shade(c, top), shade(c, bottom)

    def f(x, y):
        t = (y - y0) / (y1 - y0) if y1 != y0 else 0.5
        t = 0.0 if t < 0 else 1.0 if t > 1 else t
        return mix(lo, hi, t)

    return f


def radial(c, cx, cy, r, inner=0.35, outer=-0.3):
    lo, hi = shade(c, inner), shade(c, outer)

    def f(x, y):
        t = math.hypot(x - cx, y - cy) / r
        t = 0.0 if t < 0 else 1.0 if t > 1 else t
        return mix(lo, hi, t)

    return f


def gloss(cv, cx, cy, rx, ry, alpha=0.45):
    cv.paint(ellipse(cx, cy, rx, ry), (1, 1, 1, alpha))


# ------------------------------------------------------------------ the ordinary kinds

def food(cv, s):  # a round loaf of bread with scored top
    k = s / 62.0
    col = hex_rgb("#e3a23c")
    body = ellipse(31 * k, 33 * k, 25 * k, 19 * k)
    cv.shape(body, grad(col, 14 * k, 52 * k, 0.25, -0.35), INK, 2.2 * k)
    for i in (-1, 0, 1):
        cx = (31 + i * 11) * k
        cv.paint(segment(cx - 4 * k, 25 * k, cx + 4 * k, 38 * k, 1.8 * k), shade(col, 0.55))
    gloss(cv, 24 * k, 22 * k, 9 * k, 4 * k, 0.35)


def wood(cv, s):  # a log lying on its side, the cut end showing its rings
    k = s / 62.0
    bark = hex_rgb("#7a4a24")
    body = box(27 * k, 31 * k, 20 * k, 13 * k, 12 * k)
    cv.shape(body, grad(bark, 18 * k, 44 * k, 0.2, -0.35), INK, 2.2 * k)
    for yy in (25, 31, 37):
        cv.paint(segment(12 * k, yy * k, 36 * k, (yy + 1) * k, 0.9 * k), shade(bark, -0.45))
    end = ellipse(46 * k, 31 * k, 9 * k, 13 * k)
    cv.shape(end, hex_rgb("#e6c285"), INK, 2.0 * k)
    for r in (8.5, 5.5, 2.5):
        cv.paint(ring(46 * k, 31 * k, r * 0.75 * k, 1.0 * k), hex_rgb("#b07a40"))


def stone(cv, s):  # a grey hexagonal stone with a lit facet
    k = s / 62.0
    col = hex_rgb("#9aa0a8")
    hexa = polygon(regular(31 * k, 31 * k, 25 * k, 6, -90))
    cv.shape(hexa, grad(col, 8 * k, 56 * k, 0.25, -0.35), INK, 2.2 * k)
    inner = regular(31 * k, 31 * k, 14 * k, 6, -90)
    cv.paint(polygon(inner), shade(col, 0.15))
    top = [(31 * k, 6 * k), (9.3 * k, 18.5 * k), inner[5], inner[0]]
    top = [regular(31 * k, 31 * k, 25 * k, 6, -90)[i] for i in (0, 5)] + [inner[5], inner[0]]
    cv.paint(polygon(top), shade(col, 0.45))


def blue_potion(cv, s):  # a round flask with a cork
    k = s / 62.0
    glass = hex_rgb("#3d7be0")
    neck = box(31 * k, 15 * k, 6 * k, 8 * k, 2 * k)
    bulb = circle(31 * k, 38 * k, 18 * k)
    cv.paint(grow(union(neck, bulb), 2.2 * k), INK)
    cv.paint(neck, hex_rgb("#bfe0ff"))
    cv.paint(bulb, radial(glass, 25 * k, 32 * k, 22 * k, 0.35, -0.35))
    cv.paint(intersect(bulb, box(31 * k, 30 * k, 20 * k, 4 * k)), shade(glass, 0.3))
    cv.shape(box(31 * k, 7 * k, 7 * k, 4 * k, 1.5 * k), hex_rgb("#9a6a3a"), INK, 1.8 * k)
    gloss(cv, 24 * k, 34 * k, 4 * k, 7 * k, 0.55)


def shield(cv, s):  # a heater shield, red with a gold rim and boss
    k = s / 62.0
    pts = [(10 * k, 9 * k), (52 * k, 9 * k), (52 * k, 28 * k), (44 * k, 45 * k), (31 * k, 56 * k),
           (18 * k, 45 * k), (10 * k, 28 * k)]
    outer = polygon(pts)
    cv.shape(outer, hex_rgb("#e6b52e"), INK, 2.2 * k)
    inner = polygon([(15 * k, 13 * k), (47 * k, 13 * k), (47 * k, 28 * k), (40.5 * k, 42 * k), (31 * k, 50 * k),
                     (21.5 * k, 42 * k), (15 * k, 28 * k)])
    cv.paint(inner, grad(hex_rgb("#c8302e"), 12 * k, 50 * k, 0.2, -0.35))
    cv.paint(box(31 * k, 30 * k, 2.5 * k, 17 * k), hex_rgb("#e6b52e"))
    cv.paint(box(31 * k, 25 * k, 14 * k, 2.5 * k), hex_rgb("#e6b52e"))
    cv.shape(circle(31 * k, 25 * k, 5 * k), hex_rgb("#f5d76a"), INK, 1.2 * k)


def skull(cv, s):  # an ivory skull: dark sockets, nose and teeth
    k = s / 62.0
    bone = hex_rgb("#ede4c8")
    head = union(circle(31 * k, 26 * k, 20 * k), box(31 * k, 44 * k, 11 * k, 9 * k, 4 * k))
    cv.shape(head, grad(bone, 6 * k, 54 * k, 0.2, -0.3), INK, 2.2 * k)
    dark = hex_rgb("#3a2a22")
    cv.paint(ellipse(23 * k, 29 * k, 6 * k, 7 * k), dark)
    cv.paint(ellipse(39 * k, 29 * k, 6 * k, 7 * k), dark)
    cv.paint(polygon([(31 * k, 34 * k), (27.5 * k, 41 * k), (34.5 * k, 41 * k)]), dark)
    for tx in (25, 29, 33, 37):
        cv.paint(box(tx * k, 48.5 * k, 0.7 * k, 3.5 * k), dark)
    gloss(cv, 24 * k, 15 * k, 7 * k, 3.5 * k, 0.4)


def gargulia(cv, s):  # a purple gargoyle head with horns and glowing eyes
    k = s / 62.0
    col = hex_rgb("#7e4fb0")
    horns = union(polygon([(12 * k, 6 * k), (24 * k, 20 * k), (16 * k, 24 * k)]),
                  polygon([(50 * k, 6 * k), (38 * k, 20 * k), (46 * k, 24 * k)]))
    face = union(circle(31 * k, 32 * k, 18 * k),
                 polygon([(14 * k, 36 * k), (31 * k, 57 * k), (48 * k, 36 * k)]))
    cv.paint(grow(union(horns, face), 2.2 * k), INK)
    cv.paint(horns, hex_rgb("#d8c8a8"))
    cv.paint(face, grad(col, 14 * k, 56 * k, 0.25, -0.35))
    eye = hex_rgb("#ffe14a")
    cv.paint(polygon([(18 * k, 28 * k), (28 * k, 31 * k), (19 * k, 34 * k)]), eye)
    cv.paint(polygon([(44 * k, 28 * k), (34 * k, 31 * k), (43 * k, 34 * k)]), eye)
    cv.paint(segment(23 * k, 44 * k, 39 * k, 44 * k, 1.3 * k), hex_rgb("#2a1836"))
    cv.paint(polygon([(25 * k, 44 * k), (27 * k, 49 * k), (29 * k, 44 * k)]), (1, 1, 1, 1))
    cv.paint(polygon([(33 * k, 44 * k), (35 * k, 49 * k), (37 * k, 44 * k)]), (1, 1, 1, 1))


def helmet(cv, s):  # a knight's steel helmet with a visor slit and a red plume
    k = s / 62.0
    plume = ellipse(31 * k, 9 * k, 7 * k, 6 * k)
    cv.shape(plume, hex_rgb("#d83a3a"), INK, 2.0 * k)
    steel = hex_rgb("#aac4dc")
    dome = union(circle(31 * k, 30 * k, 19 * k), box(31 * k, 42 * k, 19 * k, 12 * k, 4 * k))
    cv.shape(dome, grad(steel, 11 * k, 54 * k, 0.35, -0.4), INK, 2.2 * k)
    cv.paint(box(31 * k, 33 * k, 15 * k, 2.5 * k, 1 * k), hex_rgb("#1e2630"))
    cv.paint(box(31 * k, 41 * k, 2.5 * k, 9 * k, 1 * k), hex_rgb("#1e2630"))
    gloss(cv, 23 * k, 21 * k, 5 * k, 7 * k, 0.55)


def eye(cv, s):  # an almond-shaped eye with a big lime iris
    k = s / 62.0
    lids = intersect(circle(31 * k, 52 * k, 34 * k), circle(31 * k, 10 * k, 34 * k))
    cv.shape(lids, grad(hex_rgb("#fff6dc"), 14 * k, 48 * k, 0.2, -0.2), INK, 2.4 * k)
    iris = intersect(circle(31 * k, 31 * k, 12 * k), lids)
    cv.paint(iris, radial(hex_rgb("#6fcf2a"), 31 * k, 31 * k, 12 * k, 0.3, -0.35))
    cv.paint(ellipse(31 * k, 31 * k, 3.5 * k, 7 * k), hex_rgb("#14200c"))
    gloss(cv, 35 * k, 26 * k, 3 * k, 2.5 * k, 0.85)
    for dx in (-16, -8, 0, 8, 16):
        cv.paint(segment((31 + dx) * k, 12 * k, (31 + dx * 1.15) * k, 6 * k, 1.1 * k), INK)


def crow(cv, s):  # a black crow's head in profile with a yellow beak
    k = s / 62.0
    feathers = hex_rgb("#2c2f4a")
    beak = polygon([(40 * k, 24 * k), (59 * k, 33 * k), (40 * k, 40 * k)])
    head = union(circle(29 * k, 31 * k, 17 * k),
                 polygon([(14 * k, 36 * k), (6 * k, 52 * k), (26 * k, 46 * k)]))
    cv.paint(grow(union(beak, head), 2.2 * k), INK)
    cv.paint(beak, grad(hex_rgb("#f2b62a"), 24 * k, 40 * k, 0.2, -0.3))
    cv.paint(segment(41 * k, 33 * k, 56 * k, 33 * k, 0.8 * k), INK)
    cv.paint(head, grad(feathers, 14 * k, 52 * k, 0.25, -0.3))
    cv.paint(circle(33 * k, 26 * k, 4.5 * k), hex_rgb("#ffffff"))
    cv.paint(circle(34 * k, 26 * k, 2.3 * k), hex_rgb("#c81e1e"))
    gloss(cv, 22 * k, 21 * k, 6 * k, 3 * k, 0.3)


def morningstar(cv, s):  # a teal spiked ball
    k = s / 62.0
    metal = hex_rgb("#2fa39c")
    spikes = [polygon([(31 * k + 25 * k * math.cos(a), 31 * k + 25 * k * math.sin(a)),
                       (31 * k + 13 * k * math.cos(a + 0.32), 31 * k + 13 * k * math.sin(a + 0.32)),
                       (31 * k + 13 * k * math.cos(a - 0.32), 31 * k + 13 * k * math.sin(a - 0.32))])
              for a in [math.radians(-90 + 45 * i) for i in range(8)]]
    spiky = union(*spikes)
    ball = circle(31 * k, 31 * k, 15 * k)
    cv.paint(grow(union(spiky, ball), 2.2 * k), INK)
    cv.paint(spiky, hex_rgb("#dfe8ea"))
    cv.paint(ball, radial(metal, 26 * k, 25 * k, 19 * k, 0.4, -0.4))
    gloss(cv, 26 * k, 25 * k, 5 * k, 3.5 * k, 0.55)


def white_owl(cv, s):  # a white owl: round body, ear tufts, big orange eyes
    k = s / 62.0
    fluff = hex_rgb("#f4f6fa")
    ears = union(polygon([(13 * k, 8 * k), (25 * k, 17 * k), (15 * k, 22 * k)]),
                 polygon([(49 * k, 8 * k), (37 * k, 17 * k), (47 * k, 22 * k)]))
    body = ellipse(31 * k, 34 * k, 20 * k, 22 * k)
    cv.paint(grow(union(ears, body), 2.2 * k), INK)
    cv.paint(union(ears, body), grad(fluff, 10 * k, 56 * k, 0.1, -0.3))
    for ex in (23, 39):
        cv.paint(circle(ex * k, 28 * k, 7.5 * k), hex_rgb("#ff9a1f"))
        cv.paint(circle(ex * k, 28 * k, 3.5 * k), hex_rgb("#1a1a1a"))
    cv.paint(polygon([(28 * k, 35 * k), (34 * k, 35 * k), (31 * k, 41 * k)]), hex_rgb("#e08a1a"))
    for yy in (46, 51):
        for xx in (25, 31, 37):
            cv.paint(segment((xx - 2) * k, yy * k, xx * k, (yy + 2) * k, 0.8 * k), hex_rgb("#a8b2c4"))


def green_bottle(cv, s):  # a tall green bottle with a label
    k = s / 62.0
    col = hex_rgb("#2e9e4a")
    bottle = union(box(31 * k, 39 * k, 11 * k, 17 * k, 5 * k), box(31 * k, 15 * k, 4.5 * k, 9 * k, 2 * k))
    cv.shape(bottle, grad(col, 6 * k, 56 * k, 0.3, -0.35), INK, 2.2 * k)
    cv.paint(box(31 * k, 41 * k, 11 * k, 6 * k), hex_rgb("#f0e2b8"))
    cv.paint(segment(25 * k, 41 * k, 37 * k, 41 * k, 1.0 * k), hex_rgb("#9a3a2a"))
    cv.shape(box(31 * k, 5.5 * k, 5 * k, 3 * k, 1 * k), hex_rgb("#c89a5a"), INK, 1.6 * k)
    gloss(cv, 25 * k, 30 * k, 2.5 * k, 7 * k, 0.5)


# ------------------------------------------------------------------ special pieces

def halo(cv, s, colour):
    k = s / 62.0
    for r, a in ((30, 0.12), (27, 0.18), (24, 0.22)):
        cv.paint(circle(31 * k, 31 * k, r * k), with_alpha(colour, a))


def amphora(cv, s):  # a glowing golden amphora with two handles
    k = s / 62.0
    halo(cv, s, hex_rgb("#ffe680"))
    gold = hex_rgb("#e8b628")
    handles = union(ring(17 * k, 24 * k, 6 * k, 3 * k), ring(45 * k, 24 * k, 6 * k, 3 * k))
    body = union(ellipse(31 * k, 36 * k, 14 * k, 17 * k), box(31 * k, 15 * k, 6 * k, 7 * k, 1 * k),
                 box(31 * k, 8 * k, 9 * k, 2.5 * k, 1 * k), box(31 * k, 53 * k, 8 * k, 3 * k, 1 * k))
    cv.paint(grow(union(handles, body), 2.0 * k), INK)
    cv.paint(handles, shade(gold, -0.15))
    cv.paint(body, grad(gold, 6 * k, 56 * k, 0.35, -0.35))
    cv.paint(box(31 * k, 35 * k, 13.5 * k, 2 * k), hex_rgb("#8a4a1a"))
    gloss(cv, 25 * k, 31 * k, 3 * k, 7 * k, 0.55)


def bomb(cv, s):  # a black bomb with a lit fuse
    k = s / 62.0
    halo(cv, s, hex_rgb("#ff8a3a"))
    ball = circle(29 * k, 36 * k, 19 * k)
    cap = box(39 * k, 17 * k, 5 * k, 4 * k, 1 * k)
    cv.paint(grow(union(ball, cap), 2.0 * k), INK)
    cv.paint(cap, hex_rgb("#6a6e76"))
    cv.paint(ball, radial(hex_rgb("#3a3d48"), 22 * k, 28 * k, 24 * k, 0.35, -0.5))
    cv.paint(segment(41 * k, 13 * k, 47 * k, 7 * k, 1.6 * k), hex_rgb("#c8a070"))
    star = polygon([(49 * k + (7 if i % 2 == 0 else 3) * k * math.cos(math.radians(-90 + 36 * i)),
                     6 * k + (7 if i % 2 == 0 else 3) * k * math.sin(math.radians(-90 + 36 * i))) for i in range(10)])
    cv.paint(star, hex_rgb("#ffd23a"))
    gloss(cv, 22 * k, 28 * k, 5 * k, 4 * k, 0.45)


def faceted(cv, s, pts, colour):
    k = s / 62.0
    shape = polygon(pts)
    cv.shape(shape, grad(colour, min(p[1] for p in pts), max(p[1] for p in pts), 0.35, -0.35), INK, 2.2 * k)
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    inner = [(cx + (p[0] - cx) * 0.5, cy + (p[1] - cy) * 0.5) for p in pts]
    cv.paint(polygon(inner), shade(colour, 0.3))
    n = len(pts)
    top = [pts[0], pts[1 % n], inner[1 % n], inner[0]]
    cv.paint(polygon(top), (1, 1, 1, 0.35))


def portal_gem(cv, s):  # a magenta cut jewel
    k = s / 62.0
    halo(cv, s, hex_rgb("#ff7ae6"))
    pts = [(20 * k, 12 * k), (42 * k, 12 * k), (54 * k, 24 * k), (31 * k, 56 * k), (8 * k, 24 * k)]
    faceted(cv, s, pts, hex_rgb("#d62ab8"))
    cv.paint(segment(8 * k, 24 * k, 54 * k, 24 * k, 0.9 * k), shade(hex_rgb("#d62ab8"), -0.4))


def key_triangle(cv, s):  # gem-blocker key, blue triangle
    k = s / 62.0
    faceted(cv, s, regular(31 * k, 35 * k, 24 * k, 3, -90), hex_rgb("#3a6ee8"))


def key_diamond(cv, s):  # gem-blocker key, orange diamond
    k = s / 62.0
    faceted(cv, s, regular(31 * k, 31 * k, 25 * k, 4, -90), hex_rgb("#f08a1a"))


def key_circle(cv, s):  # gem-blocker key, red round gem
    k = s / 62.0
    faceted(cv, s, regular(31 * k, 31 * k, 23 * k, 12, -90), hex_rgb("#d8283a"))


def key_oval(cv, s):  # gem-blocker key, green oval gem
    k = s / 62.0
    pts = [(31 * k + 16 * k * math.cos(math.radians(-90 + 30 * i)),
            31 * k + 24 * k * math.sin(math.radians(-90 + 30 * i))) for i in range(12)]
    faceted(cv, s, pts, hex_rgb("#2eb85a"))


# Chip type -> (name, drawer); the numbers are the board's ChipType values.
PIECES = {
    1: ("Food", food), 2: ("Wood", wood), 3: ("Stone", stone), 4: ("BluePotion", blue_potion),
    5: ("Shield", shield), 6: ("Skull", skull), 7: ("Gargulia", gargulia), 8: ("Helmet", helmet),
    9: ("Eye", eye), 10: ("Crow", crow), 11: ("Morningstar", morningstar), 12: ("WhiteOwl", white_owl),
    13: ("GreenBottle", green_bottle), 14: ("Amphora", amphora), 15: ("Bomb", bomb), 16: ("PortalGem", portal_gem),
    17: ("BlueGemBlocker", key_triangle), 18: ("OrangeGemBlocker", key_diamond), 19: ("RedGemBlocker", key_circle),
    20: ("GreenGemBlocker", key_oval),
}


def upgrade_ring(cv, s, level):
    """Upgraded pieces sit on a medallion: silver at level 2, gold with studs at level 3."""
    k = s / 62.0
    if level < 2:
        return
    col = hex_rgb("#c8d0dc") if level == 2 else hex_rgb("#f2c23a")
    cv.paint(circle(31 * k, 31 * k, 30 * k), INK)
    cv.paint(circle(31 * k, 31 * k, 28.5 * k), grad(col, 2 * k, 60 * k, 0.3, -0.35))
    cv.paint(circle(31 * k, 31 * k, 25 * k), shade(col, -0.45))
    if level >= 3:
        for i in range(8):
            a = math.radians(22.5 + 45 * i)
            cv.paint(circle(31 * k + 27 * k * math.cos(a), 31 * k + 27 * k * math.sin(a), 1.6 * k),
                     hex_rgb("#fff4c0"))
