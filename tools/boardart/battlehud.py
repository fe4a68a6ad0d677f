"""The battle HUD's placeholder art, drawn with the board art's rasteriser: the portraits of the
player (four avatars, by avatar id) and of the six opponents (by skill, from the bumbling goblin
to the dragon lord), the turn ring, the defence meters, the two projectiles and the opponent's
cursor, the sequence dock's slot, glow and marker, and the plates of the steal, exit and help
buttons and of the pop-ups. Run from the repository root (or from anywhere):

    python3 tools/boardart/battlehud.py            draw everything
    python3 tools/boardart/battlehud.py --check    compare what is shipped with what is drawn

Writes assets/Sprites/UI/Battle/ (Avatars/ for the portraits) and the three board templates the
overlay takes from the board's asset cache: Prefabs/Board/Prefabs/BattleAttack,
BattleAttackEnemy and EnemyCursor (UI images, since they fly over the HUD's canvas)."""

import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (Canvas, box, circle, ellipse, hex_rgb, polygon, regular, ring, segment, shade,  # noqa: E402
                    union, write_or_check)

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
OUT = os.path.join(ASSETS, "Sprites", "UI", "Battle")
INK = hex_rgb("#2a1c10")

# avatar id: (robe, skin, hair)
PLAYERS = [("#3f6fb0", "#f0c9a0", "#8a4a20"), ("#4f7a3a", "#e2b58c", "#2a1c10"),
           ("#b0435a", "#f3d2b5", "#d8b040"), ("#7a5a32", "#d9a57a", "#404040")]
# skill name: (body, eyes, kind)
ENEMIES = [("Stupid", "#6fa84a", "#ffe14a", "goblin"), ("Easy", "#7a6a5a", "#ffffff", "bandit"),
           ("Medium", "#5a7a4a", "#c8ff6a", "witch"), ("Normal", "#8a96a6", "#6ac8ff", "knight"),
           ("Strong", "#5a3a7a", "#ff6ae0", "sorcerer"), ("Hardest", "#a8382a", "#ffd84a", "dragon")]


def frame(c, size, fill):
    c.shape(box(size / 2, size / 2, size / 2 - 4, size / 2 - 4, 26), hex_rgb(fill), outline=INK, width=4)


def player_portrait(robe, skin, hair):
    s = 200
    c = Canvas(s, s, ss=2)
    frame(c, s, "#e9dcc0")
    c.shape(box(s / 2, s - 30, 70, 44, 36), hex_rgb(robe), outline=INK, width=3)
    c.shape(ellipse(s / 2, 88, 46, 52), hex_rgb(skin), outline=INK, width=3)
    c.paint(ellipse(s / 2, 48, 48, 22), hex_rgb(hair))
    c.paint(circle(s / 2 - 16, 88, 5), INK)
    c.paint(circle(s / 2 + 16, 88, 5), INK)
    c.paint(box(s / 2, 114, 12, 3, 2), shade(hex_rgb(skin), -0.4))
    return s, s, c.pixels()


def enemy_portrait(body, eyes, kind):
    s = 200
    c = Canvas(s, s, ss=2)
    frame(c, s, "#3a2a22")
    b, e = hex_rgb(body), hex_rgb(eyes)
    cx = s / 2
    if kind == "goblin":
        c.shape(polygon([(cx - 86, 70), (cx - 40, 92), (cx - 50, 112)]), b, outline=INK, width=3)
        c.shape(polygon([(cx + 86, 70), (cx + 40, 92), (cx + 50, 112)]), b, outline=INK, width=3)
    if kind == "dragon":
        c.shape(polygon([(cx - 50, 60), (cx - 70, 12), (cx - 30, 50)]), shade(b, -0.3), outline=INK, width=3)
        c.shape(polygon([(cx + 50, 60), (cx + 70, 12), (cx + 30, 50)]), shade(b, -0.3), outline=INK, width=3)
    c.shape(box(cx, s - 30, 74, 44, 36), shade(b, -0.25), outline=INK, width=3)
    head = ellipse(cx, 100, 52, 56) if kind != "knight" else box(cx, 100, 50, 58, 18)
    c.shape(head, b, outline=INK, width=3)
    if kind == "witch":
        c.shape(polygon([(cx - 70, 62), (cx + 70, 62), (cx + 12, -4), (cx - 4, 0)]), hex_rgb("#2a2a3a"),
                outline=INK, width=3)
    if kind == "sorcerer":
        c.shape(union(ellipse(cx, 56, 60, 26), polygon([(cx - 56, 60), (cx + 56, 60), (cx, 4)])),
                hex_rgb("#2a1a3a"), outline=INK, width=3)
    if kind == "bandit":
        c.paint(box(cx, 94, 52, 12, 6), hex_rgb("#1a1a1a"))
    if kind == "knight":
        c.paint(box(cx, 96, 40, 6, 3), INK)
    c.paint(circle(cx - 18, 94, 7), e)
    c.paint(circle(cx + 18, 94, 7), e)
    c.paint(box(cx, 128, 18, 3, 2), INK)
    return s, s, c.pixels()


def turn_highlight():
    s = 240
    c = Canvas(s, s, ss=2)
    for k in range(10, 0, -1):
        c.paint(ring(s / 2, s / 2, 80 + 3.5 * k, 6), hex_rgb("#ffe27a", 0.10))
    c.paint(ring(s / 2, s / 2, 96, 7), hex_rgb("#ffd040"))
    return s, s, c.pixels()


def plate(w, h, fill, radius=18, outline="#2a1c10"):
    def draw():
        c = Canvas(w, h, ss=2)
        c.shape(box(w / 2, h / 2, w / 2 - 3, h / 2 - 3, radius), hex_rgb(fill), outline=hex_rgb(outline), width=4)
        return w, h, c.pixels()
    return draw


def meter_frame():
    w, h = 70, 330
    c = Canvas(w, h, ss=2)
    c.shape(box(w / 2, h / 2 - 10, w / 2 - 3, h / 2 - 14, 14), hex_rgb("#5a4028"), outline=INK, width=4)
    c.shape(polygon(regular(w / 2, h - 18, 16, 6)), hex_rgb("#c8a050"), outline=INK, width=3)
    return w, h, c.pixels()


def meter_fill(top, bottom):
    def draw():
        w, h = 44, 280
        c = Canvas(w, h, ss=1)
        t, b = hex_rgb(top), hex_rgb(bottom)
        for y in range(0, h, 4):
            k = y / h
            colour = tuple(t[i] + (b[i] - t[i]) * k for i in range(4))
            c.paint(box(w / 2, y + 2, w / 2, 2.5), colour)
        c.paint(box(w / 2 - 12, h / 2, 4, h / 2 - 6, 3), (1, 1, 1, 0.25))
        return w, h, c.pixels()
    return draw


def projectile(core, glow):
    def draw():
        s = 96
        c = Canvas(s, s, ss=2)
        for k in range(8, 0, -1):
            c.paint(circle(s / 2, s / 2, 14 + 4 * k), hex_rgb(glow, 0.09))
        c.shape(polygon(regular(s / 2, s / 2, 24, 8, -90 + 22.5)), hex_rgb(core), outline=hex_rgb("#ffffff"), width=3)
        c.paint(circle(s / 2 - 6, s / 2 - 6, 7), (1, 1, 1, 0.8))
        return s, s, c.pixels()
    return draw


def cursor():
    s = 96
    c = Canvas(s, s, ss=3)
    hand = union(box(46, 62, 22, 24, 10), box(36, 30, 7, 26, 7))
    c.shape(hand, hex_rgb("#f3d2b5"), outline=INK, width=3)
    c.paint(segment(48, 46, 48, 58, 2), INK)
    c.paint(segment(58, 46, 58, 58, 2), INK)
    return s, s, c.pixels()


def slot():
    s = 56
    c = Canvas(s, s, ss=2)
    c.shape(box(s / 2, s / 2, s / 2 - 3, s / 2 - 3, 10), hex_rgb("#3a2a1c", 0.9), outline=hex_rgb("#c8a050"), width=3)
    return s, s, c.pixels()


def slot_glow():
    s = 64
    c = Canvas(s, s, ss=2)
    for k in range(8, 0, -1):
        c.paint(box(s / 2, s / 2, 18 + 1.8 * k, 18 + 1.8 * k, 12), hex_rgb("#7aff6a", 0.12))
    return s, s, c.pixels()


def marker():
    s = 64
    c = Canvas(s, s, ss=2)
    c.paint(ring(s / 2, s / 2, 28, 4), hex_rgb("#ffe060"))
    for k in range(4):
        a = math.radians(45 + 90 * k)
        x, y = s / 2 + 28 * math.cos(a), s / 2 + 28 * math.sin(a)
        c.paint(circle(x, y, 4), hex_rgb("#fff4b0"))
    return s, s, c.pixels()


def icon_button(fill, symbol):
    def draw():
        w, h = 220, 90
        c = Canvas(w, h, ss=2)
        c.shape(box(w / 2, h / 2, w / 2 - 3, h / 2 - 3, 20), hex_rgb(fill), outline=INK, width=4)
        cx, cy = 42, h / 2
        if symbol == "steal":  # a hand grabbing a coin
            c.shape(circle(cx, cy, 20), hex_rgb("#ffd84a"), outline=INK, width=3)
            c.paint(box(cx, cy, 3, 11, 1), hex_rgb("#b08820"))
        elif symbol == "exit":  # an arrow out of a door
            c.shape(box(cx - 6, cy, 14, 24, 3), hex_rgb("#8a5a32"), outline=INK, width=3)
            c.paint(polygon([(cx + 6, cy - 12), (cx + 26, cy), (cx + 6, cy + 12)]), hex_rgb("#fff4d0"))
        return w, h, c.pixels()
    return draw


def help_button():
    s = 90
    c = Canvas(s, s, ss=2)
    c.shape(circle(s / 2, s / 2, 40), hex_rgb("#3f6fb0"), outline=INK, width=4)
    c.paint(ring(s / 2, s / 2 - 8, 14, 6), hex_rgb("#ffffff"))
    c.paint(box(s / 2 - 8, s / 2 - 14, 10, 12), hex_rgb("#3f6fb0"))
    c.paint(box(s / 2, s / 2 + 10, 3, 6, 1), hex_rgb("#ffffff"))
    c.paint(circle(s / 2, s / 2 + 24, 4), hex_rgb("#ffffff"))
    return s, s, c.pixels()


def pictures():
    out = {
        "slot": slot, "slot_glow": slot_glow, "marker": marker,
        "dock_back": plate(80, 300, "#2a1c10", 16, "#c8a050"),
        "portrait_plate": plate(220, 280, "#4a3424", 22, "#c8a050"),
        "info_panel": plate(420, 150, "#f3e6c8", 22, "#6b4a2a"),
        "turn_highlight": turn_highlight, "meter_frame": meter_frame,
        "meter_fill_player": meter_fill("#8affb0", "#1a9a4a"),
        "meter_fill_enemy": meter_fill("#ff9a8a", "#a8201a"),
        "meter_trail": meter_fill("#fff4b0", "#e0b040"),
        "projectile_player": projectile("#6ac8ff", "#b0e4ff"),
        "projectile_enemy": projectile("#ff5a3a", "#ffb08a"),
        "cursor": cursor, "help_button": help_button,
        "steal_button": icon_button("#4f7a3a", "steal"), "exit_button": icon_button("#7a4a2a", "exit"),
    }
    for i, colours in enumerate(PLAYERS):
        out["Avatars/player_%d" % i] = (lambda cs=colours: player_portrait(*cs))
    for name, body, eyes, kind in ENEMIES:
        out["Avatars/enemy_" + name] = (lambda b=body, e=eyes, k=kind: enemy_portrait(b, e, k))
    return out


def ui_image_template(name, sprite, size):
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            "<!-- Written by tools/boardart/battlehud.py: the battle overlay makes it over the HUD. -->\n"
            "<template>\n"
            '  <object name="%s" layer="5">\n'
            '    <component type="RectTransform" sizeDelta="%d,%d"/>\n'
            '    <component type="Image" sprite="Sprites/UI/Battle/%s" raycastTarget="false"/>\n'
            "  </object>\n"
            "</template>\n") % (name, size, size, sprite)


TEMPLATES = {
    "BattleAttack": ("projectile_player", 96),
    "BattleAttackEnemy": ("projectile_enemy", 96),
    "EnemyCursor": ("cursor", 96),
}


def main():
    check = "--check" in sys.argv[1:]
    flat = {}
    folders = {}
    for key, draw in pictures().items():
        folder, _, name = key.rpartition("/")
        flat[key] = draw
        folders[key] = os.path.join(OUT, folder) if folder else OUT
    named = {k.rpartition("/")[2]: d for k, d in flat.items()}
    where = {k.rpartition("/")[2]: folders[k] for k in flat}
    code = write_or_check(named, lambda n: where[n], "battlehud", check)
    for name, (sprite, size) in TEMPLATES.items():
        path = os.path.join(ASSETS, "Prefabs", "Board", "Prefabs", name + ".xml")
        text = ui_image_template(name, sprite, size)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        print("battlehud: " + path + " differs from what the tool writes", file=sys.stderr)
                        code = 1
            except OSError:
                print("battlehud: " + path + " is missing", file=sys.stderr)
                code = 1
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if not check:
        print("wrote the battle HUD's pictures to", OUT)
    return code


if __name__ == "__main__":
    sys.exit(main())
