"""The castles' element pictures: each kind of element drawn restored or ruined, in a castle's
palette and shape set. Local pixels, y up from the picture's bottom edge."""

import math

from castles_draw import darker, lighter

WINDOW_DARK = "#16120f"
RUBBLE = ("#6d675f", "#8a837a", "#57524c")


def bricks(p, x0, y0, x1, y1, stone, course=12, brick=24):
    p.rect(x0, y0, x1, y1, stone)
    mortar = darker(stone, 0.22)
    y, k = y0 + course, 0
    while y < y1:
        p.rect(x0, y, x1, y + 1, mortar)
        y += course
    y, k = y0, 0
    while y < y1:
        off = (brick // 2) * (k % 2)
        x = x0 + off
        while x < x1:
            p.rect(x, y, x + 1, min(y + course, y1), mortar)
            x += brick
        y += course
        k += 1
    p.rect(x0, y0, x1, y0 + 3, darker(stone, 0.3))  # the shadow at the foot


def merlons(p, x0, x1, y, m, stone):
    x = x0
    while x + m <= x1 + 1:
        p.rect(x, y, x + m, y + m, stone)
        p.rect(x, y + m - 2, x + m, y + m, lighter(stone, 0.18))
        x += 2 * m
    p.rect(x0, y - 2, x1, y, lighter(stone, 0.12))


def ruin_top(w, lo, hi, rng, steps=7):
    """The broken upper edge of a ruin, from right to left, as polygon points."""
    pts = []
    for i in range(steps + 1):
        x = w - w * i / steps
        pts.append((x, rng.uniform(lo, hi)))
        if 0 < i < steps and rng.random() < 0.5:  # a notch
            pts.append((x - w / steps * 0.5, rng.uniform(lo * 0.6, lo)))
    return pts


def rubble(p, w, rng, height=14, count=None):
    count = count or max(3, int(w / 14))
    for _ in range(count):
        cx = rng.uniform(4, w - 4)
        r = rng.uniform(4, height * 0.7)
        p.poly([(cx - r, 0), (cx + r, 0), (cx + r * 0.6, r * rng.uniform(0.8, 1.3)),
                (cx - r * 0.5, r * rng.uniform(0.7, 1.2))], rng.choice(RUBBLE))


def cracks(p, w, h, rng, count=3, color="#2a2520"):
    for _ in range(count):
        x, y = rng.uniform(w * 0.15, w * 0.85), rng.uniform(h * 0.15, h * 0.6)
        for _ in range(3):
            nx, ny = x + rng.uniform(-10, 10), y + rng.uniform(6, 16)
            p.line(x, y, nx, ny, 2, color)
            x, y = nx, ny


def holes(p, w, h, rng, count=2, stone="#3a3530"):
    for _ in range(count):
        cx, cy, r = rng.uniform(w * 0.2, w * 0.8), rng.uniform(h * 0.2, h * 0.5), rng.uniform(5, 11)
        p.poly([(cx - r, cy - r * 0.6), (cx + r * 0.7, cy - r), (cx + r, cy + r * 0.5), (cx - r * 0.3, cy + r)],
               stone)


def arched_window(p, cx, y, ww, wh, lit, pal):
    frame = darker(pal["stone"], 0.45)
    p.rect(cx - ww / 2 - 2, y - 2, cx + ww / 2 + 2, y + wh - ww / 2, frame)
    p.circle(cx, y + wh - ww / 2, ww / 2 + 2, frame)
    glass = pal["window"] if lit else WINDOW_DARK
    p.rect(cx - ww / 2, y, cx + ww / 2, y + wh - ww / 2, glass)
    p.circle(cx, y + wh - ww / 2, ww / 2, glass)
    if lit:
        p.rect(cx - 1, y, cx + 1, y + wh - 2, darker(pal["window"], 0.35))
        p.rect(cx - ww / 2, y + (wh - ww / 2) * 0.55, cx + ww / 2, y + (wh - ww / 2) * 0.55 + 2,
               darker(pal["window"], 0.35))


# ------------------------------------------------------------------ kinds

def wall(p, w, h, pal, style, restored, rng):
    m = style["merlon"]
    if restored:
        bricks(p, 0, 0, w, h - m, pal["stone"])
        merlons(p, 0, w, h - m, m, pal["stone"])
        for x in range(int(w * 0.25), int(w * 0.8), max(30, int(w / 3))):
            p.rect(x, h * 0.45, x + 4, h * 0.45 + 16, WINDOW_DARK)  # arrow slits
        p.rect(0, h * 0.12, w, h * 0.12 + 3, darker(pal["stone"], 0.12))
    else:
        stone = darker(pal["stone"], 0.38)
        p.poly([(0, 0), (w, 0)] + ruin_top(w, h * 0.5, h * 0.8, rng), stone)
        holes(p, w, h, rng, 2, darker(pal["stone"], 0.6))
        cracks(p, w, h, rng)
        rubble(p, w, rng)


def tower(p, w, h, pal, style, restored, rng):
    m = style["merlon"]
    inset = max(6, int(w * 0.08))
    if restored:
        bricks(p, inset, 0, w - inset, h - m - 10, pal["stone"])
        p.rect(0, h - m - 14, w, h - m, lighter(pal["stone"], 0.05))  # the corbelled parapet
        p.rect(0, h - m - 14, w, h - m - 11, darker(pal["stone"], 0.3))
        merlons(p, 0, w, h - m, m, pal["stone"])
        count = style["tower_windows"]
        ww = max(8, int(w * 0.16))
        for k in range(count):
            y = h * 0.22 + k * (h * 0.55 / max(count, 1))
            arched_window(p, w / 2, y, ww, ww * 2.2, True, pal)
        if style.get("tower_band"):
            p.rect(inset, h * 0.5, w - inset, h * 0.5 + 5, pal["accent"])
    else:
        stone = darker(pal["stone"], 0.38)
        p.poly([(inset, 0), (w - inset, 0)] + [(min(max(x, inset), w - inset), y) for x, y in
                                                 ruin_top(w, h * 0.72, h * 0.9, rng, 5)], stone)
        ww = max(8, int(w * 0.16))
        arched_window(p, w / 2, h * 0.22, ww, ww * 2.2, False, pal)
        cracks(p, w, h * 0.8, rng, 4)
        rubble(p, w, rng, 16)


def roof_half_width(kind, t, w):
    if kind == "dome":
        return w / 2 * math.sqrt(max(0.0, 1 - (t / 0.85) ** 2)) if t < 0.85 else 0.0
    if kind == "onion":
        if t < 0.65:
            return w / 2 * (0.55 + 0.45 * math.sin(math.pi * t / 0.65))
        return w / 2 * 0.55 * (1 - (t - 0.65) / 0.35) ** 1.6
    if kind == "pyramid":
        return w / 2 if t < 0.12 else w / 2 * 0.86 * (1 - (t - 0.12) / 0.88)
    if kind == "tall":
        return w / 2 * 0.8 * (1 - t) if t > 0.05 else w / 2
    return w / 2 * (1 - t)  # cone


def roof(p, w, h, pal, style, restored, rng):
    kind = style["roof"]
    tip = h * 0.9
    if restored:
        base, dark = pal["roof"], darker(pal["roof"], 0.2)
        for y in range(int(tip)):
            half = roof_half_width(kind, y / tip, w)
            if half <= 0:
                continue
            p.rect(w / 2 - half, y, w / 2 + half, y + 1, dark if (y // 9) % 2 else base)
            p.rect(w / 2 + half * 0.35, y, w / 2 + half, y + 1, darker(base, 0.12 if (y // 9) % 2 else 0.06))
        p.rect(w / 2 - 1, tip - 4, w / 2 + 1, h - 6, "#3a3028")
        p.circle(w / 2, h - 5, 4, pal["gold"])
    else:
        # Not built yet: a faint ghost of the roof to come, with a brighter rim.
        for y in range(int(tip)):
            half = roof_half_width(kind, y / tip, w)
            if half > 0:
                p.rect(w / 2 - half, y, w / 2 + half, y + 1, (1, 1, 1, 0.22))
                if (y // 6) % 2 == 0:  # a dashed rim
                    p.rect(w / 2 - half, y, w / 2 - half + 2, y + 1, (1, 1, 1, 0.6))
                    p.rect(w / 2 + half - 2, y, w / 2 + half, y + 1, (1, 1, 1, 0.6))
        for x in range(int(w * 0.06), int(w * 0.94), 12):
            p.rect(x, 0, x + 6, 2, (1, 1, 1, 0.6))


def flag(p, w, h, pal, style, restored, rng):
    pole = "#4a3a2c"
    if restored:
        p.rect(4, 0, 7, h, pole)
        p.circle(5.5, h - 2, 3, pal["gold"])
        top, bottom = h - 6, h * 0.45
        banner = [(7, top), (w - 2, top - 4), (w - 2, bottom), (w * 0.62, bottom + (top - bottom) * 0.3), (7, bottom)]
        if style.get("pennant"):
            banner = [(7, top), (w - 1, (top + bottom) / 2), (7, bottom)]
        p.poly(banner, pal["accent"])
        p.circle(w * 0.4, (top + bottom) / 2 + 2, min(w, top - bottom) * 0.14, pal["gold"])
    else:
        # Not raised yet: a faint ghost of the pole and banner.
        ghost = (1, 1, 1, 0.22)
        p.rect(4, 0, 7, h, ghost)
        top, bottom = h - 6, h * 0.45
        p.poly([(7, top), (w - 2, top - 4), (w - 2, bottom), (7, bottom)], ghost)


def gatehouse(p, w, h, pal, style, restored, rng):
    m = style["merlon"]
    aw, ah = w * 0.5, h * 0.6
    if restored:
        bricks(p, 0, 0, w, h - m, pal["stone"])
        merlons(p, 0, w, h - m, m, pal["stone"])
        p.rect(w * 0.08, h * 0.72, w * 0.92, h * 0.72 + 4, darker(pal["stone"], 0.25))
        for cx in (w * 0.25, w * 0.75):
            arched_window(p, cx, h * 0.76, 9, 16, True, pal)
        p.circle(w / 2, h * 0.8, 9, pal["accent"])
        p.circle(w / 2, h * 0.8, 4, pal["gold"])
    else:
        stone = darker(pal["stone"], 0.38)
        p.poly([(0, 0), (w, 0)] + ruin_top(w, h * 0.55, h * 0.82, rng, 6), stone)
        cracks(p, w, h, rng, 4)
    # the arch opening (the gate element closes it)
    edge = darker(pal["stone"], 0.55)
    p.rect(w / 2 - aw / 2 - 4, 0, w / 2 + aw / 2 + 4, ah - aw / 2, edge)
    p.circle(w / 2, ah - aw / 2, aw / 2 + 4, edge)
    p.rect(w / 2 - aw / 2, 0, w / 2 + aw / 2, ah - aw / 2, WINDOW_DARK)
    p.circle(w / 2, ah - aw / 2, aw / 2, WINDOW_DARK)
    if not restored:
        rubble(p, w, rng, 18)


def gate(p, w, h, pal, style, restored, rng):
    """The doors in the gatehouse's arch: w wide, h = the arch's height."""
    wood, iron = pal["timber"], "#2e2f33"
    r = w / 2
    if restored:
        p.rect(0, 0, w, h - r, wood)
        p.circle(w / 2, h - r, r, wood)
        for x in range(4, int(w), 9):
            p.rect(x, 0, x + 1, h - r * 0.4 if abs(x - w / 2) < r * 0.7 else h - r, darker(wood, 0.3))
        for y in (h * 0.2, h * 0.55):
            p.rect(0, y, w, y + 4, iron)
        p.rect(w / 2 - 1, 0, w / 2 + 1, h - 3, darker(wood, 0.5))
        p.circle(w / 2 - 6, h * 0.38, 3, pal["gold"])
        p.circle(w / 2 + 6, h * 0.38, 3, pal["gold"])
    else:
        p.poly([(0, 0), (w * 0.3, 0), (w * 0.26, h * 0.4), (w * 0.12, h * 0.55), (0, h * 0.35)], darker(wood, 0.5))
        p.line(w * 0.7, h * 0.05, w * 0.9, h * 0.5, 5, darker(wood, 0.45))
        p.rect(0, h * 0.25, w * 0.3, h * 0.25 + 3, "#4a4038")
        rubble(p, w, rng, 16, 5)


def bridge(p, w, h, pal, style, restored, rng):
    wood = pal["timber"]
    post = darker(wood, 0.35)
    deck0, deck1 = h * 0.3, h * 0.55
    for x in (4, w * 0.33, w * 0.66, w - 10):
        p.rect(x, 0, x + 6, deck1 + (12 if restored else 4), post if restored else darker(post, 0.3))
    if restored:
        p.rect(0, deck0, w, deck1, wood)
        for x in range(0, int(w), 8):
            p.rect(x, deck0, x + 1, deck1, darker(wood, 0.3))
        p.rect(0, deck1 + 10, w, deck1 + 14, post)  # the rail
        p.rect(0, deck0 - 2, w, deck0, darker(wood, 0.45))
    else:
        p.poly([(0, deck0), (w * 0.22, deck0), (w * 0.18, deck1), (0, deck1)], darker(wood, 0.45))
        p.poly([(w * 0.8, deck0 - 4), (w, deck0), (w, deck1), (w * 0.84, deck1 - 6)], darker(wood, 0.45))
        p.line(w * 0.3, deck0 - 8, w * 0.45, deck0 - 2, 4, darker(wood, 0.5))


def hall(p, w, h, pal, style, restored, rng):
    plaster, timber = pal["plaster"], pal["timber"]
    if restored:
        p.rect(0, 0, w, h, plaster)
        p.rect(0, 0, w, h * 0.3, pal["stone"])  # the stone ground floor
        p.rect(0, h * 0.3, w, h * 0.3 + 4, timber)
        p.rect(0, h - 4, w, h, timber)
        for x in (0, w / 2 - 2, w - 4):
            p.rect(x, h * 0.3, x + 4, h, timber)
        p.line(4, h * 0.3, w / 2 - 2, h - 4, 3, timber)
        p.line(w - 4, h * 0.3, w / 2 + 2, h - 4, 3, timber)
        for cx in (w * 0.25, w * 0.75):
            p.rect(cx - 8, h * 0.5, cx + 8, h * 0.75, darker(timber, 0.2))
            p.rect(cx - 6, h * 0.52, cx + 6, h * 0.73, pal["window"])
            p.rect(cx - 1, h * 0.52, cx + 1, h * 0.73, darker(pal["window"], 0.4))
        p.rect(w / 2 - 9, 0, w / 2 + 9, h * 0.26, timber)
    else:
        p.poly([(0, 0), (w, 0)] + ruin_top(w, h * 0.5, h * 0.85, rng, 5), darker(plaster, 0.45))
        p.rect(0, 0, w, h * 0.3, darker(pal["stone"], 0.4))
        for x in (4, w * 0.55):
            p.line(x, h * 0.3, x + rng.uniform(-6, 6), h * 0.7, 4, darker(timber, 0.3))
        for cx in (w * 0.25, w * 0.75):
            p.rect(cx - 7, h * 0.45, cx + 7, h * 0.62, WINDOW_DARK)
        holes(p, w, h, rng, 1, darker(plaster, 0.7))
        rubble(p, w, rng, 14)


def garden(p, w, h, pal, style, restored, rng):
    if restored:
        p.poly([(0, 0), (w, 0), (w * 0.9, h * 0.3), (w * 0.1, h * 0.3)], pal["grass"])
        p.rect(w * 0.5 - 3, h * 0.2, w * 0.5 + 3, h * 0.6, "#5a3e26")
        p.circle(w * 0.5, h * 0.72, h * 0.26, darker(pal["grass"], 0.15))
        p.circle(w * 0.44, h * 0.78, h * 0.15, lighter(pal["grass"], 0.12))
        for k in range(5):
            cx = w * (0.1 + 0.18 * k)
            p.circle(cx, h * 0.32, h * 0.13, darker(pal["grass"], 0.05 + 0.05 * (k % 2)))
        for _ in range(9):
            p.circle(rng.uniform(w * 0.08, w * 0.92), rng.uniform(h * 0.1, h * 0.4), 2.5,
                     rng.choice((pal["flower"], "#ffffff", pal["gold"])))
    else:
        p.poly([(0, 0), (w, 0), (w * 0.9, h * 0.22), (w * 0.1, h * 0.22)], "#7a6a48")
        p.line(w * 0.5, h * 0.15, w * 0.52, h * 0.55, 5, "#3f3226")
        p.line(w * 0.51, h * 0.45, w * 0.62, h * 0.6, 3, "#3f3226")
        for k in range(4):
            cx = w * (0.12 + 0.24 * k)
            p.line(cx, h * 0.15, cx + rng.uniform(-5, 5), h * rng.uniform(0.28, 0.4), 2, "#5d4a30")
        rubble(p, w, rng, 10, 3)


def banner(p, w, h, pal, style, restored, rng):
    rod = "#3a3028"
    p.rect(0, h - 4, w, h, rod)
    if restored:
        p.poly([(3, h - 4), (w - 3, h - 4), (w - 3, h * 0.18), (w / 2, 0), (3, h * 0.18)], pal["accent"])
        p.rect(3, h * 0.75, w - 3, h * 0.75 + 3, pal["gold"])
        p.circle(w / 2, h * 0.5, w * 0.22, pal["gold"])
    else:
        for k, x in enumerate((3, w * 0.4, w * 0.7)):
            p.poly([(x, h - 4), (x + w * 0.22, h - 4), (x + w * 0.18, h * rng.uniform(0.4, 0.7)),
                    (x + 2, h * rng.uniform(0.5, 0.8))], "#6e6253")


def lantern(p, w, h, pal, style, restored, rng):
    post = "#2e2f33"
    if restored:
        p.rect(w / 2 - 2, 0, w / 2 + 2, h * 0.7, post)
        p.circle(w / 2, h * 0.8, w * 0.45, (1.0, 0.86, 0.4, 0.35))  # the glow
        p.rect(w / 2 - 6, h * 0.7, w / 2 + 6, h * 0.9, pal["window"])
        p.rect(w / 2 - 7, h * 0.9, w / 2 + 7, h * 0.95, post)
    else:
        p.line(w / 2, 0, w / 2 + 8, h * 0.55, 4, darker(post, 0.2))
        p.rect(w / 2 + 4, 0, w / 2 + 14, 8, "#3a3a3a")


KINDS = {"wall": wall, "tower": tower, "roof": roof, "flag": flag, "gatehouse": gatehouse, "gate": gate,
         "bridge": bridge, "hall": hall, "garden": garden, "banner": banner, "lantern": lantern}


def hill(p, w, h, pal, rng):
    """The castle's own ground: a mound with a path to the gate and a moat under the bridge."""
    ground = pal["ground"]
    for y in range(h):
        t = y / h
        half = w / 2 * (1 - 0.12 * t * t)
        p.rect(w / 2 - half, y, w / 2 + half, y + 1, darker(ground, 0.25 * (1 - t)))
    p.rect(0, h - 8, w, h, lighter(ground, 0.1))
    p.poly([(w / 2 - 70, 0), (w / 2 + 70, 0), (w / 2 + 40, h - 30), (w / 2 - 40, h - 30)], "#3a5f7a")  # the moat
    p.poly([(w / 2 - 50, 0), (w / 2 + 50, 0), (w / 2 + 26, h - 34), (w / 2 - 26, h - 34)], "#4c7898")
    for _ in range(30):
        x = rng.uniform(10, w - 10)
        if abs(x - w / 2) < 80:
            continue
        p.circle(x, rng.uniform(6, h - 14), rng.uniform(2, 5), darker(ground, rng.uniform(0.05, 0.2)))
