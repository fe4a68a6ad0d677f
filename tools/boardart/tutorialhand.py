"""The power-up tutorial's pictures, drawn with the board art's rasteriser: the pointing hand that
carries the power-up from its dock slot, and the chevron of the arrows row that sweeps from the
slot. Written by boardart.py, or alone from the repository root: python3 tools/boardart/tutorialhand.py"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import Canvas, box, ellipse, hex_rgb, polygon, union, write_pictures  # noqa: E402

FOLDER = "Sprites/UI/Tutorials/"

SKIN = "#f2c9a0"
SKIN_DARK = "#d9a477"
OUTLINE = "#5a3a22"
SLEEVE = "#3d6fb3"


def hand():
    """A hand seen from the side, index finger pointing up and to the left."""
    c = Canvas(90, 110)
    palm = box(50, 68, 24, 22, 10)
    finger = box(30, 30, 8, 26, 8)
    thumb = ellipse(72, 58, 9, 15)
    knuckles = union(box(44, 52, 8, 10, 6), box(58, 54, 8, 10, 6), box(70, 62, 6, 9, 5))
    shape = union(palm, finger, knuckles)
    c.shape(thumb, hex_rgb(SKIN_DARK), outline=hex_rgb(OUTLINE), width=2.0)
    c.shape(shape, hex_rgb(SKIN), outline=hex_rgb(OUTLINE), width=2.0)
    c.paint(ellipse(30, 12, 4, 3), hex_rgb("#fbe6d2"))
    c.shape(box(52, 98, 22, 10, 3), hex_rgb(SLEEVE), outline=hex_rgb(OUTLINE), width=2.0)
    return c


def arrow():
    """A bright chevron pointing right; a row of them shows the way onto the board."""
    c = Canvas(40, 40)
    chevron = polygon([(8, 4), (22, 4), (36, 20), (22, 36), (8, 36), (22, 20)])
    c.shape(chevron, hex_rgb("#ffe066"), outline=hex_rgb("#8a5a00"), width=2.0)
    return c


def pictures():
    return {"PowerUpTutorialHand": hand(), "PowerUpTutorialArrow": arrow()}


def write(w):
    """Draws every picture through the board art's writer."""
    for name, c in pictures().items():
        w.png(FOLDER + name, c)


def main():
    write_pictures(FOLDER, pictures())


if __name__ == "__main__":
    main()
