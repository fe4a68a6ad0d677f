"""The skin of the interface's plain panels and buttons: four small near-white 9-slice pictures
that the templates tint with their own colour, so a green button stays the same green and a
wood panel the same brown, only shaded:

  button     a rounded button: a soft highlight along its top, a darker lip along its bottom and
             a thin dark outline;
  panel      a rounded board: a darker rim, then an inner bevel lit from the top left;
  parchment  a window's paper: darker towards a soft edge, a faint inset line and a faint grain;
  close      the round-cornered frame of a close button: the button's look, rounder.

The body of each is close to white (a tint times 0.93..1 keeps the tint's lightness); the
shading stays in the borders, which the 9-slice keeps at their size, so a 44-unit button and a
500-unit one get the same corners. BORDERS are the slices ("left,bottom,right,top" in pixels)
that the templates write next to the sprite. Written under Sprites/UI/Skin/. From the
repository root: python3 tools/boardart/uiskin.py; with --check it compares the shipped files
with what it draws and fails on a difference (ctest uiskin_art_check)."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import box, clamp, periodic_noise, write_or_check  # noqa: E402

FOLDER = "Sprites/UI/Skin/"
SUB = 4  # samples per pixel along each axis

# The 9-slice borders, left, bottom, right, top, in pixels of each picture.
BORDERS = {"button": (22, 24, 22, 22), "panel": (22, 22, 22, 22), "parchment": (28, 28, 28, 28),
           "close": (28, 30, 28, 28)}


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def picture(size, sample):
    """Rows of a size x size greyscale picture; sample(x, y) -> (value, coverage) is averaged over
    SUB x SUB points of each pixel (value weighted by coverage)."""
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            vs = cs = 0.0
            for sj in range(SUB):
                for si in range(SUB):
                    v, c = sample(i + (si + 0.5) / SUB, j + (sj + 0.5) / SUB)
                    vs += v * c
                    cs += c
            a = cs / (SUB * SUB)
            v = vs / cs if cs > 0 else 1.0
            g = int(round(clamp(v) * 255))
            row += bytes((g, g, g, int(round(clamp(a) * 255))))
        rows.append(bytes(row))
    return rows


def raised(size, radius, outline, lip, highlight):
    """A raised button face: an outline, a lip of `lip` pixels under the face, the face lit from
    the top (highlight pixels of soft light under its top edge)."""
    h = size / 2.0
    outer = box(h, h, h, h, radius)
    face = box(h, h - lip / 2.0, h - outline, h - outline - lip / 2.0, radius - outline)
    face_top, face_bottom = outline, size - outline - lip

    def sample(x, y):
        d = outer(x, y)
        if d >= 0:
            return 1.0, 0.0
        if -d < outline:
            return 0.40, 1.0
        f = face(x, y)
        if f >= 0:
            return 0.64 - 0.08 * smoothstep(face_bottom, size - outline, y), 1.0  # the lip
        down = clamp((y - face_top) / (face_bottom - face_top))
        v = 0.97 - 0.11 * down * down
        v += 0.03 * (1 - smoothstep(0, highlight, y - face_top))  # the light under the top edge
        v -= 0.10 * (1 - smoothstep(0, 1.6, -f)) * smoothstep(0.4, 1.0, down)  # the face's lower rim
        return v, 1.0
    return sample


def panel(size=64, radius=14):
    h = size / 2.0
    outer = box(h, h, h, h, radius)

    def sample(x, y):
        d = outer(x, y)
        if d >= 0:
            return 1.0, 0.0
        t = -d
        if t < 2.0:
            return 0.52, 1.0
        if t < 5.0:
            return 0.70, 1.0
        if t < 7.0:
            # the bevel: the sdf's normal against a light from the top left
            e = 0.5
            nx = outer(x + e, y) - outer(x - e, y)
            ny = outer(x, y + e) - outer(x, y - e)
            n = math.hypot(nx, ny) or 1.0
            light = (-nx - ny) / (n * math.sqrt(2))  # 1 facing the light, -1 away
            return 0.88 - 0.12 * light, 1.0
        return 0.95 - 0.07 * (1 - smoothstep(7.0, 12.0, t)), 1.0
    return sample


def parchment(size=96, radius=10):
    h = size / 2.0
    outer = box(h, h, h, h, radius)
    grain = periodic_noise(7, 6, size, size)
    fibre = periodic_noise(11, 2, size, size)

    def sample(x, y):
        d = outer(x, y)
        if d >= 0:
            return 1.0, 0.0
        t = -d
        if t < 1.5:
            return 0.60, 1.0
        v = 0.82 + 0.16 * smoothstep(1.5, 16.0, t)  # darker towards the edge
        v -= 0.12 * (1 - smoothstep(0.0, 0.7, abs(t - 8.0)))  # the inset line
        v += 0.030 * (grain(x, y) - 0.5) + 0.016 * (fibre(x, y) - 0.5)
        return v, 1.0
    return sample


DRAWINGS = {
    "button": lambda: (64, raised(64, 18, 2.0, 4.0, 12.0)),
    "panel": lambda: (64, panel()),
    "parchment": lambda: (96, parchment()),
    "close": lambda: (64, raised(64, 26, 2.5, 4.0, 14.0)),
}


def drawn(draw):
    def pic():
        size, sample = draw()
        return size, size, picture(size, sample)
    return pic


def main(argv):
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", FOLDER)
    return write_or_check({name: drawn(draw) for name, draw in DRAWINGS.items()}, lambda name: out, "uiskin",
                          "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
