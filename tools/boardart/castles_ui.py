"""The castle world's interface pictures, drawn for tools/boardart/castles.py: the switcher's
castle buttons, the event buttons, the trophy window's row backgrounds, trophies and full-screen
pictures, the zone buttons, the repair hammer's frames and the weather's particles. Flat fills
(castles_draw), fixed seeds; every picture is listed in UI_SPRITES under the name the scene's
template cache gives it."""

import math
import random

from castles_draw import Pix, darker, lighter, rgba
from raster import hex_rgb, mix

BUTTON = 160  # the switcher's buttons, square
ZONE_BUTTON = 128
TROPHY = 128
HAMMER = 128
INFO_BACK_W, INFO_BACK_H = 720, 160  # a trophy row
FINISHED_W, FINISHED_H = 960, 540  # the full-screen view: 16:9, scaled to cover the canvas

UI_DIR = "Sprites/UI/Castles"
WEATHER_DIR = "Sprites/Castles/Weather"
HAMMER_FRAMES = 6
# The zone buttons' file names: the castle script's field names.
ZONE_BUTTON_NAMES = {"Entrance": "EntranceZone", "Outer_wall": "OuterWallZone", "Residence": "ResidenceZone",
                     "Towers": "TowersZone"}


# ------------------------------------------------------------------ shapes

def rounded(p, x0, y0, x1, y1, r, color):
    p.rect(x0 + r, y0, x1 - r, y1, color)
    p.rect(x0, y0 + r, x1, y1 - r, color)
    for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
        p.circle(cx, cy, r, color)


def gradient(p, x0, y0, x1, y1, low, high):
    lo, hi = hex_rgb(low), hex_rgb(high)
    for y in range(int(y0), int(y1)):
        p.rect(x0, y, x1, y + 1, mix(lo, hi, (y - y0) / max(1, y1 - y0)))


def motif(p, kind, cx, cy, r, color):
    """A month's small sign, centred at (cx, cy), about 2r across."""
    c = color
    if kind == "snow":
        for k in range(3):
            a = math.pi / 3 * k
            dx, dy = math.cos(a) * r, math.sin(a) * r
            p.line(cx - dx, cy - dy, cx + dx, cy + dy, max(2, r * 0.18), c)
            for s in (-1, 1):  # the little branches
                bx, by = cx + s * dx * 0.6, cy + s * dy * 0.6
                for t in (-1, 1):
                    b = a + t * 0.7 + (0 if s > 0 else math.pi)
                    p.line(bx, by, bx + math.cos(b) * r * 0.35, by + math.sin(b) * r * 0.35, max(1.5, r * 0.12), c)
    elif kind == "heart":
        p.circle(cx - r * 0.45, cy + r * 0.25, r * 0.52, c)
        p.circle(cx + r * 0.45, cy + r * 0.25, r * 0.52, c)
        p.poly([(cx - r * 0.95, cy + r * 0.1), (cx + r * 0.95, cy + r * 0.1), (cx, cy - r)], c)
    elif kind == "clover":
        for dx, dy in ((0, 0.45), (-0.45, 0), (0.45, 0), (0, -0.45)):
            p.circle(cx + dx * r, cy + dy * r, r * 0.42, c)
        p.line(cx, cy, cx + r * 0.5, cy - r * 1.0, max(2, r * 0.15), darker(c, 0.2))
    elif kind == "rain":
        p.circle(cx, cy - r * 0.3, r * 0.62, c)
        p.poly([(cx - r * 0.6, cy - r * 0.2), (cx + r * 0.6, cy - r * 0.2), (cx, cy + r)], c)
        p.circle(cx - r * 0.22, cy - r * 0.35, r * 0.16, lighter(c, 0.5))
    elif kind == "flower":
        for k in range(5):
            a = math.pi * 2 / 5 * k + math.pi / 2
            p.circle(cx + math.cos(a) * r * 0.5, cy + math.sin(a) * r * 0.5, r * 0.42, c)
        p.circle(cx, cy, r * 0.32, "#ffe060")
    elif kind == "sun":
        for k in range(8):
            a = math.pi / 4 * k
            p.line(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, cx + math.cos(a) * r,
                   cy + math.sin(a) * r, max(2, r * 0.16), c)
        p.circle(cx, cy, r * 0.5, c)
    elif kind == "shell":
        pts = [(cx + math.cos(math.pi * k / 12) * r, cy - r * 0.3 + math.sin(math.pi * k / 12) * r * 1.1)
               for k in range(13)]
        p.poly(pts + [(cx, cy - r)], c)
        for k in range(1, 6):
            a = math.pi * k / 6
            p.line(cx, cy - r * 0.9, cx + math.cos(a) * r * 0.9, cy - r * 0.3 + math.sin(a) * r, max(1.5, r * 0.08),
                   darker(c, 0.25))
    elif kind == "wheat":
        p.line(cx, cy - r, cx, cy + r * 0.9, max(2, r * 0.1), c)
        for k in range(4):
            y = cy - r * 0.2 + k * r * 0.32
            for s in (-1, 1):
                p.poly([(cx, y), (cx + s * r * 0.45, y + r * 0.12), (cx + s * r * 0.4, y + r * 0.35),
                        (cx, y + r * 0.22)], c)
    elif kind == "pumpkin":
        for dx in (-0.45, 0.45, 0):
            p.circle(cx + dx * r, cy - r * 0.1, r * (0.55 if dx else 0.62), darker(c, 0.1) if dx else c)
        p.rect(cx - r * 0.1, cy + r * 0.4, cx + r * 0.1, cy + r * 0.8, "#3f7a2a")
    elif kind == "leaf":
        p.poly([(cx, cy + r), (cx + r * 0.6, cy + r * 0.1), (cx, cy - r * 0.8), (cx - r * 0.6, cy + r * 0.1)], c)
        p.line(cx, cy - r, cx, cy + r * 0.8, max(1.5, r * 0.08), darker(c, 0.3))
    else:
        p.circle(cx, cy, r * 0.6, c)


MOTIF_COLORS = {"snow": "#ffffff", "heart": "#e8305a", "clover": "#3f9a3a", "rain": "#5ab0ff", "flower": "#ff7ab0",
                "sun": "#ffd040", "shell": "#ffb0a0", "wheat": "#e8c040", "pumpkin": "#f07a20", "leaf": "#e0702a"}


def scatter(p, kind, x0, y0, x1, y1, count, r_lo, r_hi, seed, alpha=1.0):
    rng = random.Random(seed)
    base = hex_rgb(MOTIF_COLORS[kind])
    for _ in range(count):
        r = rng.uniform(r_lo, r_hi)
        motif(p, kind, rng.uniform(x0 + r, x1 - r), rng.uniform(y0 + r, y1 - r), r,
              (base[0], base[1], base[2], alpha * rng.uniform(0.6, 1.0)))


def fit(pic, width, height, margin=0):
    """A copy of pic scaled to fit inside width x height, keeping its shape."""
    scale = min((width - 2 * margin) / pic.width, (height - 2 * margin) / pic.height)
    return pic.scaled(max(1, int(pic.width * scale)), max(1, int(pic.height * scale)))


def cropped(pic):
    """pic cut to its opaque area."""
    xs, ys = [], []
    for j, row in enumerate(pic.rows):
        for i in range(pic.width):
            if row[i * 4 + 3] > 8:
                xs.append(i)
                ys.append(j)
    if not xs:
        return pic
    x0, x1, top, bottom = min(xs), max(xs) + 1, min(ys), max(ys) + 1
    out = Pix(x1 - x0, bottom - top)
    for j in range(top, bottom):
        out.rows[j - top][:] = pic.rows[j][x0 * 4:x1 * 4]
    return out


# ------------------------------------------------------------------ pictures

def castle_button(castle, sky, restored, motif_kind=None, size=BUTTON):
    """A switcher button: a rounded frame around the castle's picture on its sky. The ruined look
    is darker, with a grey sky."""
    p = Pix(size, size)
    frame = "#6a4a2a" if restored else "#4a4038"
    rounded(p, 0, 0, size, size, 22, darker(frame, 0.25))
    rounded(p, 4, 4, size - 4, size - 4, 19, frame)
    low, high = sky if restored else ("#8a8a90", "#b4b4b8")
    inner = Pix(size - 20, size - 20)
    gradient(inner, 0, 0, inner.width, inner.height, high, low)
    if motif_kind:
        scatter(inner, motif_kind, 0, inner.height * 0.55, inner.width, inner.height, 5, 5, 9,
                "button/%s" % motif_kind, 0.8)
    small = fit(cropped(castle), inner.width, inner.height, 6)
    inner.blit(small, (inner.width - small.width) // 2, 4)
    if not restored:
        inner.rect(0, 0, inner.width, inner.height, (0.1, 0.1, 0.12, 0.12))
    p.blit(inner, 10, 10)
    p.rect(10, size - 14, size - 10, size - 12, lighter(frame, 0.25))
    if motif_kind:  # the month's badge in the corner of an event button
        p.circle(size - 26, size - 26, 20, "#fff6e0")
        p.circle(size - 26, size - 26, 17, darker(frame, 0.1))
        motif(p, motif_kind, size - 26, size - 26, 12, MOTIF_COLORS[motif_kind])
    return p


def info_back(castle, sky, ground, motif_kind):
    """A trophy row's background: the month's sky and hills, its motif, the castle on the right."""
    w, h = INFO_BACK_W, INFO_BACK_H
    p = Pix(w, h)
    rounded(p, 0, 0, w, h, 18, "#5a3c22")
    inner = Pix(w - 12, h - 12)
    gradient(inner, 0, 0, inner.width, inner.height, sky[1], sky[0])
    scatter(inner, motif_kind, 0, inner.height * 0.3, inner.width * 0.62, inner.height, 9, 6, 12,
            "info/%s" % motif_kind, 0.5)
    pts = [(inner.width - inner.width * i / 24, 26 + 10 * math.sin(i / 24 * math.pi * 3)) for i in range(25)]
    inner.poly([(0, 0), (inner.width, 0)] + pts, ground)
    small = fit(cropped(castle), int(inner.width * 0.36), inner.height, 4)
    inner.blit(small, inner.width - small.width - 14, 8)
    # a shade on the left, behind the row's texts, fading out towards the castle
    for i in range(int(inner.width * 0.62)):
        a = 0.22 * min(1.0, (inner.width * 0.62 - i) / (inner.width * 0.2))
        inner.rect(i, 0, i + 1, inner.height, (0.0, 0.0, 0.0, a))
    p.blit(inner, 6, 6)
    return p


def finished_picture(castle, sky, ground, motif_kind):
    """The full-screen picture of a restored event castle: the month's sky with its motif,
    mountains and hills in the month's light, the castle in the middle."""
    w, h = FINISHED_W, FINISHED_H
    p = Pix(w, h)
    gradient(p, 0, 0, w, h, sky[1], sky[0])
    scatter(p, motif_kind, 0, h * 0.62, w, h, 12, 10, 20, "finished/%s" % motif_kind, 0.7)
    rng = random.Random("finished/%s/%s" % (sky, ground))
    far = mix(hex_rgb(sky[1]), hex_rgb("#5a6478"), 0.55)
    peaks, x = [(0, h * 0.4)], 0
    while x < w:
        x += rng.uniform(50, 110)
        peaks.append((x, h * rng.uniform(0.5, 0.64)))
        x += rng.uniform(40, 80)
        peaks.append((x, h * rng.uniform(0.4, 0.47)))
    p.poly([(0, 0), (w, 0)] + list(reversed(peaks)) + [(0, h * 0.4)], far)
    for layer, lo in enumerate((0.3, 0.16)):
        color = mix(hex_rgb(ground), hex_rgb("#2a3a2a"), 0.15 + 0.15 * layer)
        pts = [(w - w * i / 48, h * (lo + 0.05 * (0.5 + 0.5 * math.sin(i / 48 * math.pi * (2 + layer) + layer))))
               for i in range(49)]
        p.poly([(0, 0), (w, 0)] + pts, color)
    big = fit(cropped(castle), int(w * 0.86), int(h * 0.84))
    p.blit(big, (w - big.width) // 2, int(h * 0.06))
    return p


def zone_button(pieces, tint):
    """A zone button: the zone's restored pieces on a round plate of the zone's colour."""
    s = ZONE_BUTTON
    p = Pix(s, s)
    p.circle(s / 2, s / 2, s / 2 - 1, darker(tint, 0.45))
    p.circle(s / 2, s / 2, s / 2 - 6, lighter(tint, 0.15))
    small = fit(cropped(pieces), s - 34, s - 34)
    p.blit(small, (s - small.width) // 2, (s - small.height) // 2)
    return p


def trophy(filled):
    s = TROPHY
    p = Pix(s, s)
    if filled:
        body, rim, shadow = "#f0c040", "#fff0a0", "#b8861a"
    else:
        body, rim, shadow = (0.35, 0.33, 0.3, 0.55), (0.55, 0.53, 0.5, 0.55), (0.2, 0.2, 0.2, 0.55)
    cx = s / 2
    p.rect(cx - 34, 6, cx + 34, 20, shadow)  # the plinth
    p.rect(cx - 26, 20, cx + 26, 28, body)
    p.rect(cx - 7, 28, cx + 7, 52, body)  # the stem
    for side in (-1, 1):  # the handles
        p.circle(cx + side * 38, 86, 16, body)
        punch(p, cx + side * 38, 86, 9)
    # the cup: a bowl from y 50 to 118
    pts = [(cx + math.cos(math.pi * (1 + k / 16)) * 40, 96 + math.sin(math.pi * (1 + k / 16)) * 46)
           for k in range(17)]
    p.poly(pts + [(cx + 40, 118), (cx - 40, 118)], body)
    p.rect(cx - 44, 114, cx + 44, 122, rim)
    if filled:
        p.poly([(cx - 26, 108), (cx - 18, 108), (cx - 30, 62), (cx - 34, 70)], (1, 1, 1, 0.45))  # the shine
        motif(p, "sun", cx + 4, 88, 13, "#fff6c8")
    return p


def punch(p, cx, cy, r):
    """Makes a disc of p transparent again."""
    for y in range(max(0, int(cy - r)), min(p.height, int(cy + r) + 1)):
        dy = y + 0.5 - cy
        if abs(dy) > r:
            continue
        dx = math.sqrt(r * r - dy * dy)
        x0, x1 = max(0, int(cx - dx + 0.5)), min(p.width, int(cx + dx + 0.5))
        if x1 > x0:
            p.rows[p.height - 1 - y][x0 * 4:x1 * 4] = bytes(4 * (x1 - x0))


def hammer(frame):
    """Frame k of the repair hammer's swing: up, down to the strike (frame 4, with sparks), back."""
    s = HAMMER
    p = Pix(s, s)
    angle = (50, 25, 0, -28, -10, 25)[frame]
    px, py = s * 0.72, s * 0.18  # the grip's end, where the hand would be
    length = s * 0.62
    # the handle runs from the grip up-left at the swing angle
    dx, dy = -math.cos(math.radians(60 + angle)), math.sin(math.radians(60 + angle))
    hx, hy = px + dx * length, py + dy * length
    p.line(px, py, hx, hy, 9, "#8a5a30")
    p.line(px, py, px + dx * 18, py + dy * 18, 11, "#5a3a20")
    # the head, across the handle's end
    nx, ny = -dy, dx
    head_w, head_h = 24, 14
    corners = [(hx + nx * head_w + dx * head_h, hy + ny * head_w + dy * head_h),
               (hx - nx * head_w * 0.8 + dx * head_h, hy - ny * head_w * 0.8 + dy * head_h),
               (hx - nx * head_w * 0.8 - dx * head_h, hy - ny * head_w * 0.8 - dy * head_h),
               (hx + nx * head_w - dx * head_h, hy + ny * head_w - dy * head_h)]
    p.poly(corners, "#8a9098")
    p.poly(corners[:1] + [(hx + nx * head_w * 0.2 + dx * head_h, hy + ny * head_w * 0.2 + dy * head_h),
                          (hx + nx * head_w * 0.2 - dx * head_h, hy + ny * head_w * 0.2 - dy * head_h)]
           + corners[3:], "#b8c0c8")
    if frame == 3:  # the strike
        tip = corners[0][0] * 0.5 + corners[3][0] * 0.5, corners[0][1] * 0.5 + corners[3][1] * 0.5
        for k in range(7):
            b = math.radians(200 + k * 22)
            p.line(tip[0] + math.cos(b) * 10, tip[1] + math.sin(b) * 10, tip[0] + math.cos(b) * 24,
                   tip[1] + math.sin(b) * 24, 3, "#ffe070")
    return p


def rain_drop():
    p = Pix(8, 32)
    for y in range(32):
        t = y / 31
        half = 1.2 + 2.4 * (1 - t)
        p.rect(4 - half, y, 4 + half, y + 1, (0.75, 0.85, 1.0, 0.25 + 0.6 * (1 - t)))
    return p


def bolt():
    p = Pix(64, 256)
    pts = [(40, 256), (14, 150), (34, 150), (10, 60), (28, 62), (18, 0), (54, 96), (36, 96), (58, 176), (40, 176),
           (60, 256)]
    glow = Pix(64, 256)
    glow.poly(pts, (0.8, 0.85, 1.0, 0.35))
    p.blit(glow, 0, 0)
    p.poly([(x * 0.8 + 6.4, y) for x, y in pts], "#fff8d0")
    return p


def cloud():
    p = Pix(256, 128)
    rng = random.Random("weather cloud")
    for _ in range(16):
        x, y = rng.uniform(50, 206), rng.uniform(40, 70)
        r = rng.uniform(22, 40)
        p.circle(x, y, r, (0.35, 0.37, 0.42, 0.9))
    for _ in range(10):
        x, y = rng.uniform(60, 196), rng.uniform(60, 86)
        p.circle(x, y, rng.uniform(16, 28), (0.48, 0.5, 0.56, 0.9))
    return p
