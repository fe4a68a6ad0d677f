"""The shop's placeholder pictures, drawn with the board art's rasteriser: one picture per pack
(bags, satchels, boxes, crates, trunks, vaults and the storehouse of gems; the gold packs; the
four treasure packs, richer with each rank), the slot frames, the label ribbon and the gem and
gold icons. Every picture is drawn from code, so a run gives the same files each time.

    python3 tools/boardart/shop.py [assets folder]

Writes Sprites/UI/Shop/Packs/<pack type>.png, Sprites/UI/Shop/slot_small.png, slot_big.png,
label.png, icon_gem.png and icon_gold.png under the assets folder (the repository's by default).
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import Canvas, box, circle, ellipse, hex_rgb, polygon, shade, write_png  # noqa: E402

PACK_W, PACK_H = 160, 120
INK = hex_rgb("#2a1a0c")
GEM = hex_rgb("#3fd0a0")
GEM_LIGHT = hex_rgb("#c8fff0")
GOLD = hex_rgb("#f2c238")
GOLD_DARK = hex_rgb("#9a6a12")

# Container look per pack: (shape, body colour, trim colour, how many gems or coins show).
GEM_PACKS = {
    "bag_of_gems": ("bag", "#a0683a", "#6a3e1c", 2),
    "satchel_of_gems": ("satchel", "#8a5a34", "#e0b060", 3),
    "box_of_gems": ("box", "#b07a44", "#70431e", 4),
    "crate_of_gems": ("crate", "#c29256", "#7a5226", 5),
    "chest_of_gems": ("chest", "#8c4a2a", "#e8c060", 6),
    "trunk_of_gems": ("chest", "#5e3a24", "#d8d8e0", 7),
    "vault_of_gems": ("vault", "#6a7280", "#d8b040", 8),
    "storehouse_of_gems": ("house", "#9a5a34", "#e8c060", 10),
}
GOLD_PACKS = {
    "satchel_of_gold": ("satchel", "#8a5a34", "#e0b060", 4),
    "chest_of_gold": ("chest", "#8c4a2a", "#e8c060", 9),
}
TREASURE_PACKS = ["apprentice_treasure_pack", "journeyman_treasure_pack", "adventurer_treasure_pack",
                  "champion_treasure_pack"]


def gem(c, cx, cy, r):
    points = [(cx, cy - r), (cx + r * 0.9, cy - r * 0.3), (cx + r * 0.55, cy + r), (cx - r * 0.55, cy + r),
              (cx - r * 0.9, cy - r * 0.3)]
    c.shape(polygon(points), GEM, outline=INK, width=1.5)
    c.paint(polygon([(cx, cy - r * 0.8), (cx + r * 0.5, cy - r * 0.25), (cx, cy + r * 0.2),
                     (cx - r * 0.5, cy - r * 0.25)]), GEM_LIGHT)


def coin(c, cx, cy, r):
    c.shape(circle(cx, cy, r), GOLD, outline=GOLD_DARK, width=1.5)
    c.paint(circle(cx - r * 0.25, cy - r * 0.25, r * 0.35), shade(GOLD, 0.5))


def heap(c, count, draw, cy, spread):
    """Gems or coins piled over the container's opening, the first in the middle."""
    for k in range(count):
        row = k // 4
        col = k % 4
        x = PACK_W / 2 + (col - 1.5) * spread + (row % 2) * spread / 2
        draw(c, x, cy - row * spread * 0.7, 11)


def container(c, shape, body, trim):
    body, trim = hex_rgb(body), hex_rgb(trim)
    w, h = PACK_W, PACK_H
    if shape == "bag":
        c.shape(ellipse(w / 2, h * 0.64, 46, 38), body, outline=INK, width=2)
        c.shape(box(w / 2, h * 0.32, 18, 7, 3), trim, outline=INK, width=2)
    elif shape == "satchel":
        c.shape(box(w / 2, h * 0.64, 52, 34, 10), body, outline=INK, width=2)
        c.shape(box(w / 2, h * 0.5, 52, 8, 4), trim, outline=INK, width=1.5)
        c.paint(box(w / 2, h * 0.62, 8, 8, 2), trim)
    elif shape in ("box", "crate"):
        c.shape(box(w / 2, h * 0.64, 54, 34, 3), body, outline=INK, width=2)
        for dx in (-30, 0, 30) if shape == "crate" else (0,):
            c.paint(box(w / 2 + dx, h * 0.64, 3, 34), trim)
        c.paint(box(w / 2, h * 0.44, 54, 4), trim)
    elif shape == "chest":
        c.shape(box(w / 2, h * 0.66, 56, 32, 5), body, outline=INK, width=2)
        c.shape(ellipse(w / 2, h * 0.42, 56, 18), shade(body, 0.15), outline=INK, width=2)
        c.paint(box(w / 2, h * 0.66, 56, 4), trim)
        c.shape(box(w / 2, h * 0.62, 7, 9, 2), trim, outline=INK, width=1.5)
    elif shape == "vault":
        c.shape(box(w / 2, h * 0.6, 50, 42, 8), body, outline=INK, width=2)
        c.shape(circle(w / 2, h * 0.6, 22), shade(body, 0.25), outline=INK, width=2)
        for k in range(6):
            a = k * math.pi / 3
            c.paint(circle(w / 2 + 14 * math.cos(a), h * 0.6 + 14 * math.sin(a), 3), trim)
    elif shape == "house":
        c.shape(box(w / 2, h * 0.7, 54, 28, 2), body, outline=INK, width=2)
        c.shape(polygon([(w / 2 - 64, h * 0.48), (w / 2, h * 0.14), (w / 2 + 64, h * 0.48)]), trim,
                outline=INK, width=2)
        c.paint(box(w / 2, h * 0.78, 12, 18, 2), shade(body, -0.45))


def pack_picture(shape, body, trim, count, coins):
    c = Canvas(PACK_W, PACK_H, ss=2)
    draw = coin if coins else gem
    if shape in ("vault", "house"):
        container(c, shape, body, trim)
        heap(c, min(count, 4), draw, PACK_H * 0.3 if shape == "vault" else PACK_H * 0.9, 22)
    else:
        heap(c, count, draw, PACK_H * 0.26, 20)
        container(c, shape, body, trim)
    return c


def treasure_picture(rank):
    """A chest with gems, coins and the three power-ups' colours; more of each per rank."""
    c = Canvas(PACK_W, PACK_H, ss=2)
    heap(c, 3 + rank * 2, coin, PACK_H * 0.24, 19)
    for k in range(rank + 1):
        gem(c, PACK_W / 2 - 40 + k * 27, PACK_H * 0.16, 10)
    trims = ["#b0b0b8", "#d8b040", "#e0603a", "#a060e0"]
    container(c, "chest", "#7a3e22", trims[rank])
    for k, colour in enumerate(("#3a3a48", "#e8d040", "#6a9ae0")):
        c.shape(circle(PACK_W / 2 - 30 + k * 30, PACK_H * 0.88, 8), hex_rgb(colour), outline=INK, width=1.5)
    return c


def frame(width, height, fill, edge):
    c = Canvas(width, height, ss=2)
    c.paint(box(width / 2, height / 2, width / 2 - 1, height / 2 - 1, 10), hex_rgb(edge))
    c.paint(box(width / 2, height / 2, width / 2 - 5, height / 2 - 5, 7), hex_rgb(fill))
    c.paint(box(width / 2, height * 0.2, width / 2 - 9, height * 0.12, 5), shade(hex_rgb(fill), -0.12))
    return c


def label():
    c = Canvas(150, 44, ss=2)
    c.shape(polygon([(6, 4), (144, 4), (134, 22), (144, 40), (6, 40), (16, 22)]), hex_rgb("#d8402c"),
            outline=INK, width=1.5)
    return c


def icon(draw):
    c = Canvas(48, 48, ss=3)
    draw(c, 24, 24, 19)
    return c


def save(root, rel, canvas):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png(path, canvas.width, canvas.height, canvas.pixels())


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                              "assets")
    root = os.path.normpath(root)
    packs = os.path.join("Sprites", "UI", "Shop", "Packs")
    for name, (shape, body, trim, count) in GEM_PACKS.items():
        save(root, os.path.join(packs, name + ".png"), pack_picture(shape, body, trim, count, False))
    for name, (shape, body, trim, count) in GOLD_PACKS.items():
        save(root, os.path.join(packs, name + ".png"), pack_picture(shape, body, trim, count, True))
    for rank, name in enumerate(TREASURE_PACKS):
        save(root, os.path.join(packs, name + ".png"), treasure_picture(rank))
    shop = os.path.join("Sprites", "UI", "Shop")
    save(root, os.path.join(shop, "slot_small.png"), frame(150, 110, "#f0e2c0", "#6a4424"))
    save(root, os.path.join(shop, "slot_big.png"), frame(180, 223, "#f4dca8", "#8a5a1c"))
    save(root, os.path.join(shop, "label.png"), label())
    save(root, os.path.join(shop, "icon_gem.png"), icon(gem))
    save(root, os.path.join(shop, "icon_gold.png"), icon(coin))
    print("wrote the shop pictures to", os.path.join(root, shop))


if __name__ == "__main__":
    main()
