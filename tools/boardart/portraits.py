"""The story characters' placeholder portraits and the dialogue window's speech bubble, drawn
with the board art's rasteriser: each character is a bust (shoulders, head, hair or headgear)
in colours of its own, so the speakers of a dialogue are told apart at a glance. Run from the
repository root: python3 tools/boardart/portraits.py

Writes assets/Sprites/UI/Dialogues/Portraits/<speaker in lower case>.png and
assets/Sprites/UI/Dialogues/bubble.png (its tail at the lower left, towards the left portrait)."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from raster import Canvas, box, circle, ellipse, hex_rgb, polygon, shade, union, write_png  # noqa: E402

W, H = 280, 350
OUT = os.path.join("assets", "Sprites", "UI", "Dialogues")

# name: (robe, skin, hair, headgear)
CHARACTERS = {
    "rivive": ("#3f6fb0", "#f0c9a0", "#e8e8e8", "wizard"),
    "roslyn": ("#b0435a", "#f3d2b5", "#8a4a20", "long"),
    "nicholai": ("#4f7a3a", "#e2b58c", "#2a1c10", "short"),
    "harlan": ("#7a5a32", "#d9a57a", "#5a3a1c", "beard"),
    "thelia": ("#7b4fa0", "#f5dcc4", "#d8b040", "long"),
    "burro_princess": ("#c08a50", "#9c8a7a", "#5a4a3a", "crown"),
    "viggo": ("#8a3030", "#e0b088", "#c06020", "beard"),
    "viggo_noaxe": ("#8a3030", "#e0b088", "#c06020", "beard"),
    "shepley": ("#5a8a8a", "#efc7a2", "#404040", "cap"),
    "zizavo": ("#c46a2a", "#e8bf98", "#6a3a1a", "hood"),
}


def portrait(path, robe, skin, hair, gear):
    c = Canvas(W, H, ss=2)
    robe_c, skin_c, hair_c = hex_rgb(robe), hex_rgb(skin), hex_rgb(hair)
    outline = hex_rgb("#2a1c10")
    body = box(W / 2, H - 60, 115, 80, 60)
    c.shape(body, robe_c, outline=outline, width=3)
    c.paint(box(W / 2, H - 95, 22, 40, 10), shade(robe_c, 0.25))
    if gear == "long":
        c.paint(ellipse(W / 2, 150, 78, 105), hair_c)
    if gear == "hood":
        # the storyteller: a deep hood framing the face, a moustache
        c.shape(ellipse(W / 2, 140, 90, 100), shade(robe_c, -0.25), outline=outline, width=3)
    c.shape(box(W / 2, 205, 24, 20, 6), skin_c, outline=outline, width=2)
    if gear == "crown":
        # the donkey princess: long ears, a muzzle and a little crown
        c.shape(ellipse(W / 2 - 48, 70, 16, 46), skin_c, outline=outline, width=3)
        c.shape(ellipse(W / 2 + 48, 70, 16, 46), skin_c, outline=outline, width=3)
    c.shape(ellipse(W / 2, 135, 62, 72), skin_c, outline=outline, width=3)
    if gear == "crown":
        c.shape(ellipse(W / 2, 170, 38, 28), shade(skin_c, 0.3), outline=outline, width=2)
        c.paint(circle(W / 2 - 12, 168, 4), outline)
        c.paint(circle(W / 2 + 12, 168, 4), outline)
        c.shape(polygon([(W / 2 - 34, 72), (W / 2 - 34, 40), (W / 2 - 17, 58), (W / 2, 32), (W / 2 + 17, 58),
                         (W / 2 + 34, 40), (W / 2 + 34, 72)]), hex_rgb("#f2b21c"), outline=outline, width=2)
    else:
        c.paint(circle(W / 2 - 22, 130, 6), outline)
        c.paint(circle(W / 2 + 22, 130, 6), outline)
        c.paint(box(W / 2, 165, 16, 3, 2), shade(skin_c, -0.4))
    if gear == "wizard":
        # the tip stays inside the picture, outline and all
        c.shape(polygon([(W / 2 - 80, 88), (W / 2 + 80, 88), (W / 2 + 10, 12), (W / 2 - 6, 16)]), robe_c,
                outline=outline, width=3)
        c.paint(circle(W / 2 - 20, 62, 5), hex_rgb("#f2d04a"))
        c.paint(circle(W / 2 + 22, 48, 4), hex_rgb("#f2d04a"))
        c.shape(union(ellipse(W / 2, 200, 40, 30), polygon([(W / 2 - 40, 195), (W / 2 + 40, 195), (W / 2, 262)])),
                hair_c, outline=outline, width=2)
    elif gear == "beard":
        c.shape(union(ellipse(W / 2, 178, 54, 34), polygon([(W / 2 - 50, 175), (W / 2 + 50, 175), (W / 2, 236)])),
                hair_c, outline=outline, width=2)
        c.paint(ellipse(W / 2, 78, 60, 24), hair_c)
    elif gear == "short":
        c.paint(ellipse(W / 2, 80, 62, 28), hair_c)
    elif gear == "cap":
        c.shape(ellipse(W / 2, 78, 66, 26), hair_c, outline=outline, width=2)
        c.paint(box(W / 2 + 40, 92, 36, 8, 4), shade(hair_c, -0.3))
    elif gear == "long":
        c.paint(ellipse(W / 2, 78, 60, 26), hair_c)
    elif gear == "hood":
        c.shape(polygon([(W / 2 - 76, 120), (W / 2 - 50, 62), (W / 2, 44), (W / 2 + 50, 62), (W / 2 + 76, 120),
                         (W / 2 + 52, 84), (W / 2, 70), (W / 2 - 52, 84)]), robe_c, outline=outline, width=3)
        c.shape(union(ellipse(W / 2 - 16, 152, 20, 8), ellipse(W / 2 + 16, 152, 20, 8)), hair_c,
                outline=outline, width=2)
    write_png(path, W, H, c.pixels())


def bubble(path):
    bw, bh = 520, 180
    c = Canvas(bw, bh, ss=2)
    fill, outline = hex_rgb("#fbf4e2"), hex_rgb("#6b4a2a")
    body = union(box(bw / 2, bh / 2 - 12, bw / 2 - 8, bh / 2 - 24, 34),
                 polygon([(70, bh - 40), (130, bh - 40), (40, bh - 2)]))
    c.shape(body, fill, outline=outline, width=4)
    write_png(path, bw, bh, c.pixels())


def main():
    os.makedirs(os.path.join(OUT, "Portraits"), exist_ok=True)
    for name, (robe, skin, hair, gear) in CHARACTERS.items():
        portrait(os.path.join(OUT, "Portraits", name + ".png"), robe, skin, hair, gear)
    bubble(os.path.join(OUT, "bubble.png"))
    print("wrote the portraits and the bubble to", OUT)


if __name__ == "__main__":
    main()
