"""The level HUD's small pictures, drawn with the board art's rasteriser: the power-up meter's
bottle (its frame and dark glass, the liquid, the empty glass that covers the unfilled part, the
level line and the rim drawn over them), the gold-tile icon of the goal bar and of the goal-tiles
notice, and the spark of the score trail, under Sprites/UI/BoardHud/. From the repository root (or
from anywhere):

    python3 tools/boardart/boardhud.py            draw everything
    python3 tools/boardart/boardhud.py --check    compare what is shipped with what is drawn, and
                                                  check that the HUD images below show a picture

The check (ctest boardhud_art_check) also reads the templates that use these pictures: each image
listed in IMAGES must name a sprite that is shipped, so none of them falls back to a flat square."""

import math
import os
import sys
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import Canvas, box, circle, hex_rgb, mix, polygon, subtract, write_or_check  # noqa: E402
from pieces import INK  # noqa: E402
import tiles  # noqa: E402

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
OUT = os.path.join(ASSETS, "Sprites", "UI", "BoardHud")
BRASS = hex_rgb("#c8943c")
GLASS = hex_rgb("#1c2436")

# The meter's bottle is 70 x 110; its window (the liquid and the empty glass) 56 x 96, centred.
BW, BH = 70, 110
WW, WH = 56, 96


def columns(base, light):
    """A colour lit from the left by columns only, so the picture may stretch vertically."""
    def f(x, y):
        t = x / WW
        glint = max(0.0, 1 - abs(t - 0.22) / 0.08)
        return mix(mix(base, light, 0.35 * (1 - t)), (1, 1, 1, 1), 0.3 * glint)
    return f


def meter_bottle():
    """The bottle behind the liquid: its brass frame and the dark glass of the window."""
    c = Canvas(BW, BH, ss=4)
    c.shape(box(BW / 2, BH / 2, BW / 2 - 1.5, BH / 2 - 1.5, 14), BRASS, outline=INK, width=2.5)
    c.paint(box(BW / 2, BH / 2, WW / 2, WH / 2, 8), GLASS)
    return c


def meter_rim():
    """Drawn over the liquid: the frame again, with a highlight, and the glass's gleam."""
    c = Canvas(BW, BH, ss=4)
    window = box(BW / 2, BH / 2, WW / 2, WH / 2, 8)
    frame = subtract(box(BW / 2, BH / 2, BW / 2 - 1.5, BH / 2 - 1.5, 14), window)
    c.shape(frame, lambda x, y: mix(mix(BRASS, (1, 1, 1, 1), 0.3), mix(BRASS, (0, 0, 0, 1), 0.25), y / BH),
            outline=INK, width=2.5)
    c.paint(subtract(box(BW / 2, BH / 2, WW / 2 + 1.5, WH / 2 + 1.5, 9), window), INK)
    # rivets at the corners of the frame
    for x in (7, BW - 7):
        for y in (7, BH - 7):
            c.shape(circle(x, y, 2.2), mix(BRASS, (1, 1, 1, 1), 0.5), outline=INK, width=1)
    c.paint(box(17, BH / 2 + 6, 2.5, WH / 2 - 16, 2.5), (1, 1, 1, 0.28))
    c.paint(box(23, 22, 1.5, 8, 1.5), (1, 1, 1, 0.22))
    return c


def meter_fill():
    """The liquid, with a few bubbles; the empty glass covers it from the top."""
    c = Canvas(WW, WH, ss=4)
    blue = hex_rgb("#3a86f0")
    c.paint(box(WW / 2, WH / 2, WW / 2, WH / 2), columns(blue, hex_rgb("#a8dcff")))
    for x, y, r in ((38, 80, 4), (16, 62, 2.5), (30, 44, 3), (42, 24, 2), (20, 14, 2.5)):
        c.paint(circle(x, y, r), (1, 1, 1, 0.4))
        c.paint(circle(x - r * 0.3, y - r * 0.3, r * 0.35), (1, 1, 1, 0.7))
    return c


def meter_glass():
    """The empty part of the bottle. The meter stretches it to the unfilled height, so it only
    changes across, never down."""
    c = Canvas(WW, 16, ss=4)
    c.paint(box(WW / 2, 8, WW / 2, 8), columns(mix(GLASS, (1, 1, 1, 1), 0.12), hex_rgb("#5a6a8a")))
    return c


def meter_line():
    """The level line on the liquid's surface."""
    c = Canvas(62, 6, ss=4)
    c.paint(box(31, 3, 30, 2.2, 2.2), hex_rgb("#e8f8ff"))
    c.paint(box(31, 2.2, 26, 0.8, 0.8), (1, 1, 1, 1))
    return c


def gold_tile():
    """The board's gold goal tile, as the notice shows it."""
    return tiles.goal_gold()


def trail_spark():
    """A four-pointed spark with a soft glow; the trail's particle tints it."""
    s = 48
    c = Canvas(s, s, ss=4)
    for r, a in ((22, 0.12), (15, 0.25), (9, 0.45)):
        c.paint(circle(s / 2, s / 2, r), (1, 0.93, 0.6, a))
    points = []
    for k in range(8):
        ang = math.radians(-90 + k * 45)
        r = 22 if k % 2 == 0 else 5
        points.append((s / 2 + r * math.cos(ang), s / 2 + r * math.sin(ang)))
    c.paint(polygon(points), (1, 0.97, 0.82, 1))
    c.paint(circle(s / 2, s / 2, 4), (1, 1, 1, 1))
    return c


PICTURES = {"meter_bottle": meter_bottle, "meter_rim": meter_rim, "meter_fill": meter_fill,
            "meter_glass": meter_glass, "meter_line": meter_line, "gold_tile": gold_tile,
            "trail_spark": trail_spark}

# template -> the objects (paths from its root, "" the root) whose image must show a picture
IMAGES = {
    "Prefabs/UI/match_3_main_menu/PowerupMetter": ["Meter/Bottle", "Meter/Bottle/Fill", "Meter/Bottle/Mask",
                                                   "Meter/Bottle/Line", "Meter/Bottle/Rim"],
    "Prefabs/UI/match_3_main_menu/ResourcesDock": ["Coins/Back", "Coins/Front"],
    "Prefabs/UI/match_3_main_menu/ClearedTilesNotification": ["LevelTileIcon"],
    "Prefabs/UI/match_3_main_menu/LevelCompletionBar": ["Badge"],
    "Prefabs/Match3/Board/Effects/ScroreTrail_particle": [""],
}


def image_problems():
    problems = []
    for template, paths in IMAGES.items():
        try:
            root = ElementTree.parse(os.path.join(ASSETS, template + ".xml")).getroot().find("object")
        except (OSError, ElementTree.ParseError) as error:
            problems.append("%s cannot be read: %s" % (template, error))
            continue
        for path in paths:
            node = root
            for name in filter(None, path.split("/")):
                node = next((o for o in node.findall("object") if o.get("name") == name), None)
                if node is None:
                    break
            where = "%s: %s" % (template, path or root.get("name"))
            if node is None:
                problems.append(where + " is not in the template")
                continue
            image = next((c for c in node.findall("component") if c.get("type") == "Image"), None)
            sprite = image.get("sprite", "") if image is not None else ""
            if not sprite:
                problems.append(where + " has an image with no sprite (a flat square)")
            elif not os.path.isfile(os.path.join(ASSETS, sprite + ".png")):
                problems.append(where + " shows " + sprite + ", which is not shipped")
    return problems


def drawn(draw):
    def picture():
        c = draw()
        return c.width, c.height, c.pixels()
    return picture


def main(argv):
    check = "--check" in argv
    code = write_or_check({name: drawn(draw) for name, draw in PICTURES.items()}, lambda name: OUT, "boardhud",
                          check)
    for line in image_problems():
        print("boardhud: " + line, file=sys.stderr)
        code = 1
    if not check:
        print("wrote the level HUD's pictures to", OUT)
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
