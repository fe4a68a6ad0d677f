"""The item pictures the level HUD shows (the item dock, the obstacle pop-up, the inventory):
one icon per item kind, named after the kind (`ItemType` name) in the board's asset cache, plus
the move button, the silver key and the gold coin of the HUD's item windows. Placeholders drawn
with the board art's rasteriser: each kind gets a shape of its family and colours of its own.

boardart.py calls write(w); run alone it redraws only these pictures and the cache list is left
to boardart.py: python3 tools/boardart/itemicons.py"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gemblockers  # noqa: E402
import items  # noqa: E402
from raster import (Canvas, box, circle, ellipse, hex_rgb, polygon, regular, ring, segment,  # noqa: E402
                    shade, subtract, union, write_png)

SIZE = 100
ITEMS = "Sprites/Board/Sprites/Items/"
UI = "Sprites/UI/Obstacles/"
INK = hex_rgb("#2a1a0e")
WOOD = hex_rgb("#8a5a2b")
STEEL = hex_rgb("#aab2bc")
GOLD = hex_rgb("#e2b23a")


def canvas():
    return Canvas(SIZE, SIZE, ss=2)


def hue(seed, s=0.55, v=0.85):
    """A colour of its own for each kind, from its name."""
    h = (sum(ord(ch) * (i + 7) for i, ch in enumerate(seed)) % 360) / 60.0
    i, f = int(h), h - int(h)
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return (r, g, b, 1.0)


# ---------------------------------------------------------------- obstacle tools

def tool(name):
    c = canvas()
    if name == "OB_battleshield":
        c.shape(polygon([(20, 18), (80, 18), (78, 55), (50, 88), (22, 55)]), hex_rgb("#3a6ea5"), INK, 3)
        c.paint(box(50, 45, 5, 22), GOLD)
        c.paint(box(50, 38, 20, 5), GOLD)
    elif name == "OB_grapplinghook":
        c.shape(segment(50, 12, 50, 70, 5), STEEL, INK, 2)
        for dx in (-1, 1):
            c.shape(subtract(ring(50 + dx * 16, 70, 16, 6), box(50 + dx * 16, 56, 20, 14)), STEEL, INK, 2)
        c.paint(ring(50, 14, 7, 3), hex_rgb("#c9a66b"))
    elif name == "OB_woodplanks":
        for k in range(3):
            c.shape(box(50, 30 + k * 20, 38, 8, 2), shade(WOOD, 0.12 * k), INK, 2)
            c.paint(circle(22, 30 + k * 20, 2), INK)
            c.paint(circle(78, 30 + k * 20, 2), INK)
    elif name == "OB_pickaxe":
        c.shape(segment(30, 85, 66, 30, 5), WOOD, INK, 2)
        c.shape(polygon([(18, 34), (50, 14), (88, 28), (84, 34), (50, 24), (22, 40)]), STEEL, INK, 2)
    elif name == "OB_lantern":
        c.shape(box(50, 58, 20, 26, 4), hex_rgb("#5a4a3a"), INK, 3)
        c.paint(box(50, 58, 13, 19, 3), hex_rgb("#ffd86a"))
        c.paint(circle(50, 60, 7), hex_rgb("#fff4c0"))
        c.shape(ring(50, 26, 10, 4), STEEL, INK, 1)
    elif name == "OB_paintbrush":
        c.shape(segment(28, 82, 60, 40, 6), WOOD, INK, 2)
        c.shape(box(64, 36, 6, 6, 1), STEEL, INK, 2)
        c.shape(polygon([(66, 28), (86, 12), (80, 34), (72, 40)]), hex_rgb("#d6412b"), INK, 2)
    elif name == "OB_cogs":
        teeth = union(*[box(38 + 26 * math.cos(a), 56 + 26 * math.sin(a), 6, 6) for a in
                        [k * math.pi / 4 for k in range(8)]])
        c.shape(subtract(union(circle(38, 56, 22), teeth), circle(38, 56, 8)), hex_rgb("#9c8a6a"), INK, 2)
        c.shape(subtract(circle(72, 30, 15), circle(72, 30, 5)), hex_rgb("#b8a27a"), INK, 2)
    elif name == "OB_magicwand":
        c.shape(segment(24, 80, 64, 40, 5), hex_rgb("#3a2a4a"), INK, 2)
        c.shape(polygon(regular(72, 30, 18, 5)), hex_rgb("#ffe066"), INK, 2)
        c.paint(circle(72, 30, 5), hex_rgb("#fff8d0"))
    elif name == "OB_machete":
        c.shape(polygon([(30, 70), (80, 18), (88, 24), (44, 78)]), STEEL, INK, 2)
        c.shape(segment(16, 86, 32, 72, 6), WOOD, INK, 2)
    elif name == "OB_pipewrench":
        c.shape(segment(30, 84, 56, 36, 6), hex_rgb("#b03a2a"), INK, 2)
        c.shape(subtract(box(62, 26, 18, 12, 2), box(70, 26, 10, 5)), STEEL, INK, 2)
    elif name == "OB_mirror":
        c.shape(segment(50, 70, 50, 92, 6), GOLD, INK, 2)
        c.shape(ellipse(50, 42, 26, 32), GOLD, INK, 3)
        c.paint(ellipse(50, 42, 19, 25), hex_rgb("#bfe4f0"))
        c.paint(segment(40, 30, 52, 20, 3), hex_rgb("#ffffff", 0.8))
    elif name == "OB_doorkey":
        c.shape(ring(30, 50, 16, 7), GOLD, INK, 2)
        c.shape(union(box(62, 50, 26, 5), box(80, 60, 4, 8), box(70, 60, 4, 6)), GOLD, INK, 2)
    elif name == "OB_crowbar":
        c.shape(union(segment(28, 84, 70, 24, 5), segment(70, 24, 84, 30, 5)), hex_rgb("#b7372b"), INK, 2)
        c.paint(segment(24, 88, 30, 80, 5), STEEL)
    elif name == "OB_file":
        c.shape(polygon([(38, 20), (70, 56), (60, 66), (24, 30)]), STEEL, INK, 2)
        for k in range(4):
            c.paint(segment(34 + k * 8, 26 + k * 8, 28 + k * 8, 32 + k * 8, 1), shade(STEEL, -0.4))
        c.shape(segment(64, 62, 84, 84, 7), WOOD, INK, 2)
    return c


# ---------------------------------------------------------------- other kinds

INSTA = {"Insta_bomb": "#30343c", "Insta_jump": "#8a4f24", "Insta_lightning": "#e2c23a",
         "Insta_tornado": "#7f97ad", "Insta_morningstar": "#7c8088", "Insta_fire": "#e8501c"}


def insta(name):
    c = canvas()
    body = hex_rgb(INSTA[name])
    c.shape(circle(50, 52, 34), body, INK, 3)
    c.paint(circle(50, 52, 22), shade(body, 0.35))
    c.shape(polygon([(56, 26), (38, 56), (50, 56), (44, 80), (64, 48), (52, 48)]), hex_rgb("#fff3b0"), INK, 1.5)
    return c


def treasure_map():
    c = canvas()
    c.shape(polygon([(14, 22), (86, 16), (84, 80), (16, 86)]), hex_rgb("#e9d7a6"), INK, 3)
    c.paint(segment(24, 70, 50, 44, 2), hex_rgb("#8a6a3a", 0.7))
    c.paint(segment(50, 44, 66, 52, 2), hex_rgb("#8a6a3a", 0.7))
    c.paint(union(segment(60, 34, 76, 50, 4), segment(76, 34, 60, 50, 4)), hex_rgb("#c0281c"))
    return c


def collectible(name):
    c = canvas()
    colour = hue(name)
    if name == "gold_nugget":
        c.shape(polygon([(24, 60), (36, 34), (60, 28), (78, 46), (74, 70), (46, 76)]), GOLD, INK, 3)
        c.paint(circle(46, 44, 6), hex_rgb("#fff0a0"))
    elif name in ("diamond", "mystic_crystal", "obsidian_shard"):
        base = {"diamond": "#bfe8f8", "mystic_crystal": "#b86ae0", "obsidian_shard": "#3a3448"}[name]
        c.shape(polygon([(50, 12), (78, 40), (50, 90), (22, 40)]), hex_rgb(base), INK, 3)
        c.paint(polygon([(50, 12), (60, 40), (50, 90), (40, 40)]), hex_rgb("#ffffff", 0.35))
    elif name in ("silver_ore", "rune_dust", "arcane_cinders"):
        base = {"silver_ore": "#c8ccd4", "rune_dust": "#d8c49a", "arcane_cinders": "#c8462a"}[name]
        c.shape(ellipse(50, 66, 36, 20), hex_rgb("#6a5a48"), INK, 2)
        for k, (x, y) in enumerate([(36, 58), (54, 52), (64, 62), (46, 68)]):
            c.shape(circle(x, y, 10 - k), hex_rgb(base), INK, 1.5)
    elif name == "FirebrandsAmulet":
        c.paint(ring(50, 32, 18, 3), GOLD)
        c.shape(circle(50, 62, 22), GOLD, INK, 3)
        c.paint(circle(50, 62, 12), hex_rgb("#e8501c"))
    else:
        # the runes: a stone tablet with a glyph of its own colour
        c.shape(box(50, 52, 28, 36, 8), hex_rgb("#8c8478"), INK, 3)
        k = sum(map(ord, name)) % 4
        glyph = [union(segment(40, 30, 40, 74, 3), segment(40, 40, 60, 30, 3), segment(40, 52, 60, 42, 3)),
                 union(segment(50, 28, 50, 76, 3), segment(36, 40, 64, 64, 3)),
                 union(segment(38, 30, 62, 74, 3), segment(62, 30, 38, 74, 3)),
                 union(ring(50, 50, 14, 3), segment(50, 28, 50, 76, 3))][k]
        c.paint(glyph, colour)
    return c


def quest_item(name):
    c = canvas()
    colour = hue(name, 0.5, 0.8)
    c.shape(ellipse(50, 60, 30, 28), colour, INK, 3)
    c.shape(box(50, 30, 14, 6, 3), shade(colour, -0.25), INK, 2)
    c.paint(circle(42, 52, 6), hex_rgb("#ffffff", 0.45))
    return c


# ---------------------------------------------------------------- HUD pictures

def move_button():
    c = Canvas(110, 110, ss=2)
    c.shape(circle(55, 55, 50), hex_rgb("#3c9a4a"), hex_rgb("#16401c"), 4)
    c.paint(polygon([(30, 46), (58, 46), (58, 30), (84, 55), (58, 80), (58, 64), (30, 64)]), hex_rgb("#ffffff"))
    return c


def silver_key():
    c = Canvas(64, 64, ss=2)
    grey = hex_rgb("#c8ccd4")
    c.shape(ring(20, 32, 11, 5), grey, INK, 2)
    c.shape(union(box(40, 32, 16, 4), box(52, 40, 3, 6), box(45, 39, 3, 5)), grey, INK, 2)
    return c


def gold_coin():
    c = Canvas(40, 40, ss=2)
    c.shape(circle(20, 20, 17), GOLD, hex_rgb("#7a5a10"), 2)
    c.paint(ring(20, 20, 11, 2), hex_rgb("#f6d77a"))
    return c


def item_names():
    """The item kinds of profile/GameDataEnums.h, read from RW_ITEM_TYPE so the icons follow it."""
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "profile", "GameDataEnums.h"), encoding="utf-8") as f:
        text = f.read()
    start = text.index("#define RW_ITEM_TYPE")
    block = text[start:text.index("\n\n", start)]
    import re
    return [(n, int(v)) for n, v in re.findall(r"X\((\w+), (-?\d+)\)", block)]


def draw(name, value):
    if name.startswith("OB_"):
        return tool(name)
    if name.startswith("Insta_"):
        return insta(name)
    if name == "treasure_map":
        return treasure_map()
    if name in gemblockers.KEY_ITEMS:
        return gemblockers.key_icon(name, SIZE)
    if 6 <= value <= 23:
        return collectible(name)
    if 100 <= value <= 128:
        return quest_item(name)
    return None


def write(w):
    """Draws every picture through the board art's writer and lists the item icons in the cache."""
    # The few kinds without a drawing of their own here (the feather, the tokens, the chest
    # keys) take the plain icons of items.py.
    plain = items.all_icons()
    for name, value in item_names():
        c = draw(name, value)
        if c is None:
            c = plain.get(name)
        if c is None:
            continue
        w.png(ITEMS + name, c)
        w.lists["Sprites"].append((ITEMS + name, name))
    w.png(UI + "MoveButton", move_button())
    w.png(UI + "SilverKey", silver_key())
    w.png(UI + "GoldCoin", gold_coin())


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

    class Plain:
        lists = {"Sprites": []}

        def png(self, rel, c):
            path = os.path.join(root, rel + ".png")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            write_png(path, c.width, c.height, c.pixels())

    write(Plain())


if __name__ == "__main__":
    main()
