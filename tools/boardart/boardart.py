#!/usr/bin/env python3
"""Draws the board's placeholder art and writes it with its atlases and templates.

    python3 tools/boardart/boardart.py [assets folder]

Writes, under the assets folder (the repository's assets/ by default):
  Sprites/Board/            the pieces, floors, overlays, backgrounds, effects, the white square,
                            the pieces atlas and the tile-set pictures the level maps embed
                            (cells_sheet, edges_sheet, and the obstacle set's obstacles_sheet_1 with its
                            opened look obstacles_sheet_1_fixed; see docs/tilesets.md) with their atlases;
                            the vein set's veins_sheet and its spent look veins_sheet_fixed (veins.py)
  Prefabs/Board/            the templates the board's asset cache lists
  Prefabs/UI/match_3_main_menu/BigTextConfirm.xml   the battle HUD's big floating text
  Sprites/Board/Sprites/Items/, Sprites/UI/Obstacles/   the item icons and the item windows' pictures
                            (itemicons.py)
  Sprites/UI/Sale/          the sale button's and the sale window's pictures (sales.py)
  Sprites/UI/Tutorials/     the power-up tutorial's hand and arrow (tutorialhand.py)
  Sprites/UI/Tutorials/, Data/TutorialsFrames.json   the tutorial window's pictures (tutorials.py)
  Sprites/Board/Effects/Destroy/, Sprites/Board/Effects/Unlock/, Prefabs/Board/Particles/,
  Prefabs/Match3/Board/Effects/   the tile destroy animations, the pieces' idle layers, the power-up
                            dock's unlock bursts and the helper pop-up's spark (boardfx.py)
  Data/MatchPrefabsCache.xml                        the cache's list of all of the above

Every picture is drawn from code with a fixed seed, so a run gives the same files each time.
Needs only Python 3's standard library.
"""

import json
import os
import re
import sys
from xml.sax.saxutils import quoteattr

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import boardfx  # noqa: E402
import caves  # noqa: E402
import chests  # noqa: E402
import gemblockers  # noqa: E402
import itemicons  # noqa: E402
import obstacles  # noqa: E402
import pieces  # noqa: E402
import portals  # noqa: E402
import sales  # noqa: E402
import tiles  # noqa: E402
import tutorialhand  # noqa: E402
import tutorials  # noqa: E402
import veins  # noqa: E402
from raster import Canvas, Image, write_png  # noqa: E402

T = tiles.T


def read_chips_sets():
    """Columns 5-7 of Consts::CHIPS_SETS (tile family, floor variants, seamless flag), read from
    profile/Consts.h so the pictures follow the table."""
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "profile", "Consts.h"), encoding="utf-8") as f:
        text = f.read()
    start = text.index("CHIPS_SETS")
    block = text[start:text.index("}};", start)]
    rows = re.findall(r"\{\s*(-?\d+(?:\s*,\s*-?\d+){7})\s*\}", block)
    sets = [tuple(int(v) for v in row.split(","))[5:8] for row in rows]
    if not sets:
        raise SystemExit("CHIPS_SETS not found in profile/Consts.h")
    return sets


CHIPS_SETS = read_chips_sets()
UPGRADE_LEVELS = 3  # pictures chip_T_1 ... chip_T_3 of the ordinary pieces
MAX_ORDINARY = 13
ICE_LEVELS = 3
SEAMLESS_X, SEAMLESS_Y = 4, 2


class Writer:
    def __init__(self, root):
        self.root = root
        self.lists = {k: [] for k in ("Prefabs", "Backgrounds", "Chips", "Tiles", "Sprites", "Animations",
                                      "Particles", "Atlases")}

    def path(self, rel):
        full = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    def png(self, rel, canvas_or_image):
        if isinstance(canvas_or_image, Canvas):
            rows = canvas_or_image.pixels()
            w, h = canvas_or_image.width, canvas_or_image.height
        else:
            rows, w, h = canvas_or_image.rows, canvas_or_image.width, canvas_or_image.height
        write_png(self.path(rel + ".png"), w, h, rows)
        return rows

    def text(self, rel, content):
        with open(self.path(rel), "w", encoding="utf-8") as f:
            f.write(content)

    def template(self, rel, body, listed_in=None):
        self.text(rel + ".xml", '<?xml version="1.0" encoding="utf-8"?>\n<template>\n' + body + "</template>\n")
        if listed_in:
            self.lists[listed_in].append(rel)


def sprite_object(name, sprite, layer="Default", order=0, scale=None, position=None, children="", indent="  "):
    transform = ""
    if scale or position:
        attrs = ""
        if position:
            attrs += " position=%s" % quoteattr(position)
        if scale:
            attrs += " scale=%s" % quoteattr(scale)
        transform = indent + "  <transform%s/>\n" % attrs
    renderer = ""
    if sprite:
        renderer = (indent + '  <component type="SpriteRenderer" sprite=%s sortingLayerName=%s sortingOrder="%d"/>\n'
                    % (quoteattr(sprite), quoteattr(layer), order))
    return (indent + "<object name=%s>\n" % quoteattr(name) + transform + renderer + children
            + indent + "</object>\n")


def empty_object(name):
    return "  <object name=%s/>\n" % quoteattr(name)


def atlas_json(texture, name, frames, tile_size, spacing=0):
    """The engine's atlas JSON with the board's keys; one frame a line, so diffs stay readable."""
    head = {"texture": texture, "name": name, "tileSize": tile_size, "spacing": spacing, "pixelsPerUnit": 100}
    lines = ["{"] + ["  %s: %s," % (json.dumps(k), json.dumps(v)) for k, v in head.items()] + ['  "sprites": [']
    rows = [json.dumps({"name": n, "x": x, "y": y, "w": w, "h": h}) for (n, x, y, w, h) in frames]
    lines += ["    " + r + ("," if i + 1 < len(rows) else "") for i, r in enumerate(rows)]
    lines += ["  ]", "}"]
    return "\n".join(lines) + "\n"


# ------------------------------------------------------------------ pieces

def draw_piece(chip_type, level=1, background=None):
    cv = Canvas(T, T, ss=3, fill=background or (0, 0, 0, 0))
    pieces.upgrade_ring(cv, T, level)
    pieces.PIECES[chip_type][1](cv, T)
    return cv.pixels()


def piece_names(chip_type):
    if chip_type <= MAX_ORDINARY:
        return "Chip_%d_1" % chip_type, "UIChip_%d_1" % chip_type
    name = pieces.PIECES[chip_type][0]
    return "Chip_" + name, "UIChip_" + name


def write_pieces(w):
    level1 = {}
    for chip_type in sorted(pieces.PIECES):
        rows = draw_piece(chip_type)
        level1[chip_type] = rows
        img = Image(T, T)
        img.blit(rows, 0, 0)
        sprite = "Sprites/Board/Chips/chip_%d" % chip_type
        w.png(sprite, img)
        board_name, ui_name = piece_names(chip_type)
        art = sprite_object("art", sprite, "Chips", 0, indent="    ")
        components, layers = boardfx.chip_extras(chip_type)
        w.template("Prefabs/Board/Chips/" + board_name,
                   "  <object name=%s>\n%s%s%s  </object>\n" % (quoteattr(board_name), components, art, layers),
                   "Chips")
        w.template("Prefabs/Board/Chips/" + ui_name,
                   "  <object name=%s layer=\"5\">\n"
                   '    <component type="RectTransform" sizeDelta="62,62"/>\n'
                   "    <component type=\"Image\" sprite=%s preserveAspect=\"true\"/>\n"
                   "  </object>\n" % (quoteattr(ui_name), quoteattr(sprite)), "Chips")

    # The pieces atlas: every upgrade level of the ordinary kinds, the special kinds once.
    frames = []
    cells = []
    for chip_type in range(1, MAX_ORDINARY + 1):
        for level in range(1, UPGRADE_LEVELS + 1):
            cells.append(("chip_%d_%d" % (chip_type, level), chip_type, level))
    for chip_type in range(MAX_ORDINARY + 1, 21):
        cells.append(("chip_%d" % chip_type, chip_type, 1))
    columns = 10
    rows_count = (len(cells) + columns - 1) // columns
    sheet = Image(columns * T, rows_count * T)
    for i, (name, chip_type, level) in enumerate(cells):
        x, y = (i % columns) * T, (i // columns) * T
        sheet.blit(level1[chip_type] if level == 1 else draw_piece(chip_type, level), x, y)
        frames.append((name, x, y, T, T))
    w.png("Sprites/Board/Atlases/chips_sheet", sheet)
    w.text("Sprites/Board/Atlases/chips_sheet.json",
           atlas_json("Sprites/Board/Atlases/chips_sheet", "art/match3/board/chips_sheet", frames, T))
    w.lists["Atlases"].append("Sprites/Board/Atlases/chips_sheet")
    return level1


# ------------------------------------------------------------------ tile-set pictures

def write_cells_sheet(w, level1):
    columns = 9
    sheet = Image(columns * T, columns * T)
    art = {0: tiles.plain_cell(), 1: tiles.goal_gold(), 2: tiles.goal_ground(), 3: tiles.goal_grass(),
           4: tiles.goal_sand(), 36: tiles.crate(), 37: tiles.dirt_blocker(False), 38: tiles.dirt_blocker(True),
           39: tiles.iron_bars(), 40: tiles.fog(), 41: tiles.web(), 52: tiles.chain(1), 53: tiles.chain(2),
           54: tiles.rune_rock()}
    for colour in range(1, 5):
        art[44 + colour] = gemblockers.closed(colour)
    for strength in range(1, ICE_LEVELS + 1):
        art[48 + strength] = tiles.ice(strength)
    named = []
    # Reserved ids the maps never place hold the rock around a buried rune, which the cells
    # atlas carries under its own names.
    for piece in range(9):
        art[63 + piece] = tiles.rune_piece(piece)
        named.append(("rune_%d" % piece, 63 + piece))
    for i, piece in enumerate((1, 2, 3, 5, 6, 7, 8)):
        art[72 + i] = tiles.rune_border(piece)
        named.append(("runeborder_%d" % piece, 72 + i))
    art[79] = tiles.rune_border(8, second=True)
    named.append(("runeborder_8_1", 79))
    frames = []
    for local in range(columns * columns):
        x, y = (local % columns) * T, (local // columns) * T
        if local in art:
            sheet.blit(art[local].pixels(), x, y)
        elif 9 <= local <= 28:
            sheet.blit(level1[local - 8], x, y)  # the editor's view of the starting pieces
        frames.append(("cells_sheet_%d" % local, x, y, T, T))
    for name, local in named:
        frames.append((name, (local % columns) * T, (local // columns) * T, T, T))
    w.png("Sprites/Board/cells_sheet", sheet)
    w.text("Sprites/Board/cells_sheet.json", atlas_json("Sprites/Board/cells_sheet", "cells_sheet", frames, T))
    w.lists["Atlases"].append("Sprites/Board/cells_sheet")
    return art


def write_edges_sheet(w):
    columns, rows_count = 8, 5
    sheet = Image(columns * T, rows_count * T)
    frames = []
    for local in range(columns * rows_count):
        x, y = (local % columns) * T, (local // columns) * T
        piece = tiles.edge_piece(local)
        if piece is not None:
            sheet.blit(piece.pixels(), x, y)
        frames.append(("edges_sheet_%d" % local, x, y, T, T))
    w.png("Sprites/Board/edges_sheet", sheet)
    w.text("Sprites/Board/edges_sheet.json", atlas_json("Sprites/Board/edges_sheet", "edges_sheet", frames, T))
    w.lists["Atlases"].append("Sprites/Board/edges_sheet")


# ------------------------------------------------------------------ floors and overlays

def write_floors(w):
    variants = {}
    seamless_families = set()
    for family, count, flag in CHIPS_SETS:
        if flag == 1:
            seamless_families.add(family)
        else:
            variants[family] = max(variants.get(family, 0), count)
    for family, count in sorted(variants.items()):
        for dark in (False, True):
            shade_name = "dark" if dark else "light"
            for variant in range(count):
                sprite = "Sprites/Board/Tiles/floor_%d_%s_%d" % (family, shade_name, variant)
                w.png(sprite, tiles.floor(family, dark, variant))
                name = "BaseTile%s_%d_%d" % ("Dark" if dark else "Light", family, variant)
                w.template("Prefabs/Board/Tiles/" + name, sprite_object(name, sprite, "Default", -100), "Tiles")
    for family in sorted(seamless_families):
        for tx in range(SEAMLESS_X):
            for ty in range(SEAMLESS_Y):
                sprite = "Sprites/Board/Tiles/seamless_%d_%d%d" % (family, tx, ty)
                w.png(sprite, tiles.seamless(family, tx, ty))
                name = "BaseTileSeamless_%d_%d%d" % (family, tx, ty)
                w.template("Prefabs/Board/Tiles/" + name, sprite_object(name, sprite, "Default", -100), "Tiles")


def write_overlays(w, cell_art):
    for strength in range(1, ICE_LEVELS + 1):
        sprite = "Sprites/Board/Overlays/ice_%d" % strength
        w.png(sprite, cell_art[48 + strength])
        w.template("Prefabs/Board/Tiles/IceTile_%d" % strength,
                   sprite_object("IceTile_%d" % strength, sprite, "IceChain", 0), "Tiles")
    for level in (1, 2):
        sprite = "Sprites/Board/Overlays/chain_%d" % level
        w.png(sprite, cell_art[51 + level])
        w.template("Prefabs/Board/Tiles/ChainTile_%d" % level,
                   sprite_object("ChainTile_%d" % level, sprite, "IceChain", 1), "Tiles")
    sprite = "Sprites/Board/Sprites/top_item_in_rock"
    w.png(sprite, tiles.top_item_in_rock())
    w.lists["Sprites"].append((sprite, "top_item_in_rock"))


# ------------------------------------------------------------------ backgrounds, effects, prefabs

# Shows the closed chest each time the cave bottom is switched on; the cave opens it.
CAVE_BOTTOM_ANIMATOR = '    <component type="CaveBottomAnimator" ChestClosed="@ChestClosed" ChestOpened="@ChestOpened"/>\n'


def write_backgrounds(w):
    scale = "4,4,1"  # 320 x 240 pictures drawn 12.8 x 9.6 units wide, behind the board
    for number in sorted(tiles.BACKGROUNDS):
        sprite = "Sprites/Board/Backgrounds/background_%d" % number
        w.png(sprite, tiles.background(number))
        name = "Background_%d" % number
        w.template("Prefabs/Board/Backgrounds/" + name, sprite_object(name, sprite, "Default", -1000, scale=scale),
                   "Backgrounds")
    w.png("Sprites/Board/Backgrounds/cave_bottom", tiles.cave_bottom())
    # The cave's back wall, swapped in by the background strategy while the camera is in a cave.
    w.png("Sprites/Board/Backgrounds/back_0", tiles.cave_back())
    w.png("Sprites/Board/Backgrounds/chest_closed", tiles.chest(False))
    w.png("Sprites/Board/Backgrounds/chest_opened", tiles.chest(True))
    chests = (sprite_object("ChestClosed", "Sprites/Board/Backgrounds/chest_closed", "Default", -990,
                            position="0,0.1,0", scale="0.5,0.5,1", indent="    ")
              + sprite_object("ChestOpened", "Sprites/Board/Backgrounds/chest_opened", "Default", -990,
                              position="0,0.1,0", scale="0.5,0.5,1", indent="    "))
    w.template("Prefabs/Board/Backgrounds/Cave_bottom",
               sprite_object("Cave_bottom", "Sprites/Board/Backgrounds/cave_bottom", "Default", -1000,
                             scale="4,4,1", children=CAVE_BOTTOM_ANIMATOR + chests), "Backgrounds")


# Board effects and animated objects the game asks for by name -> picture (None: an empty
# object, a stand-in until the effect is drawn).
ANIMATIONS = {
    "Arrow_fall": "arrow", "Ash": "spark_ash", "BaseTile_1_outline": "outline_cyan",
    "BaseTile_2_outline": "outline_orange", "BaseTile_tutor_8_outlinr": "outline_gold",
    "BattleBlockedEffect": "burst_red", "BootsTrail_particle": "spark_green", "Bulava_particle": "spark_teal",
    "CellHighlighter": "highlight", "ChipExplosion_3": "burst", "ComboBlowH": "burst", "FireAnimation": "spark_fire",
    "LastLevelTileEffect": "spark_gold", "Lightning": "spark_blue", "Portal": "spark_magenta",
    "ResourcesEffect1": "spark_gold", "ResourcesEffect2": "spark_blue", "ResourcesEffect3": "spark_green",
    "ResourcesEffect4": "spark_magenta", "SequenceCompleteEffect": "burst", "SpecialChipIdleEffect": "spark_white",
    "VeinDepleted": None, "VeinFlyingParticle": "spark_gold", "WindPowerup": "spark_white", "keyRotation": None,
    "BadgeCompleteAnimation": "burst", "Bonus_unlock_particle": "spark_gold", "PowerUpSlotOpen_particle": "spark_gold",
    "PowerupBuyPlus1Anim": None, "SunburstCursor": "highlight", "SunburstMatch3": "burst",
    "ice_destroy_anim": "shards", "Bomb": "burst_orange", "CrossBomb": "burst_orange", "FogTileEffect": "fog",
}
PREFABS = {
    "FreePowerupArrowNew": "arrow", "lantern_5_board": None,
}
# Board effects that fly over the board and leave a fading trail of their own sparks -> the
# trail's tint. Each flight gets its own copy of the trail's look (UniqueTrailMaterial).
TRAILS = {"VeinFlyingParticle": "1,0.85,0.35,0.8"}


def trail_components(sprite, color, indent="  "):
    return (indent + '  <component type="TrailRenderer" time="0.3" startWidth="0.8" endWidth="0.2"'
            ' minVertexDistance="0.05" sortingLayerName="TopEffects" sortingOrder="9"/>\n'
            + indent + '  <component type="UniqueTrailMaterial" sprite=%s color=%s/>\n'
            % (quoteattr(sprite), quoteattr(color)))


def effect_pictures():
    return {
        "arrow": tiles.arrow(), "burst": tiles.burst(), "burst_red": tiles.burst("#ff4a3a"),
        "burst_orange": tiles.burst("#ff9a2a"), "shards": tiles.shards(), "highlight": tiles.highlight(),
        "outline_cyan": tiles.outline("#7affff"), "outline_orange": tiles.outline("#ffa040"),
        "outline_gold": tiles.outline("#ffe060"), "fog": tiles.fog(),
        "spark_ash": tiles.spark("#9a9a9a"), "spark_green": tiles.spark("#7cf05a"),
        "spark_teal": tiles.spark("#4ae0d0"), "spark_fire": tiles.spark("#ff7a1a"),
        "spark_gold": tiles.spark("#ffd84a"), "spark_blue": tiles.spark("#8ac8ff"),
        "spark_magenta": tiles.spark("#ff6ae0"), "spark_white": tiles.spark("#ffffff"),
    }


HAND_WRITTEN_ANIMATIONS = ["ComboBlowV"]
# The HUD's banners, written by hand under Prefabs/Board/Prefabs.
HAND_WRITTEN_PREFABS = ["GoldTilesClearedAnim", "StartLevelAnim"]
# The battle overlay's projectiles and cursor, drawn by battlehud.py.
HAND_WRITTEN_PREFABS += ["BattleAttack", "BattleAttackEnemy", "EnemyCursor"]


def write_effects(w):
    pictures = effect_pictures()
    for key, canvas in sorted(pictures.items()):
        w.png("Sprites/Board/Effects/" + key, canvas)
    for name, key in sorted(ANIMATIONS.items()):
        if name in obstacles.EFFECT_TEMPLATES:
            body = obstacles.EFFECT_TEMPLATES[name]()
        elif name in veins.EFFECT_TEMPLATES:
            body = veins.EFFECT_TEMPLATES[name]()
        elif name in TRAILS:
            sprite = "Sprites/Board/Effects/" + key
            body = sprite_object(name, sprite, "TopEffects", 10, children=trail_components(sprite, TRAILS[name]))
        else:
            body = (sprite_object(name, "Sprites/Board/Effects/" + key, "TopEffects", 10) if key else empty_object(name))
        w.template("Prefabs/Board/Animations/" + name, body, "Animations")
    # Written by hand (not drawn here), but listed in the cache with the drawn ones.
    for name in HAND_WRITTEN_ANIMATIONS:
        w.lists["Animations"].append("Prefabs/Board/Animations/" + name)
    w.lists["Animations"].sort()
    for name, key in sorted(PREFABS.items()):
        body = (sprite_object(name, "Sprites/Board/Effects/" + key, "TopEffects", 10) if key else empty_object(name))
        w.template("Prefabs/Board/Prefabs/" + name, body, "Prefabs")
    for name in HAND_WRITTEN_PREFABS:
        w.lists["Prefabs"].append("Prefabs/Board/Prefabs/" + name)
    w.lists["Prefabs"].sort()


def write_big_text(w):
    w.template("Prefabs/UI/match_3_main_menu/BigTextConfirm",
               '  <object name="BigTextConfirm" layer="5">\n'
               '    <component type="RectTransform" sizeDelta="600,120"/>\n'
               '    <component type="Text" fontSize="64" alignment="MiddleCenter" color="1,0.9,0.4,1"/>\n'
               "  </object>\n")


def write_white(w):
    img = Image(100, 100)
    for row in img.rows:
        row[:] = b"\xff" * len(row)
    w.png("Sprites/Board/white", img)


def write_cache_list(w):
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           "<!-- Written by tools/boardart/boardart.py: the board asset cache's lists. -->",
           "<MatchPrefabsCache>"]
    for key in ("Prefabs", "Backgrounds", "Chips", "Tiles", "Sprites", "Animations", "Particles", "Atlases"):
        entries = w.lists[key]
        if not entries:
            out.append("  <%s/>" % key)
            continue
        out.append("  <%s>" % key)
        for entry in entries:
            if key == "Sprites":
                out.append("    <sprite path=%s name=%s/>" % (quoteattr(entry[0]), quoteattr(entry[1])))
            elif key == "Atlases":
                out.append("    <atlas path=%s/>" % quoteattr(entry))
            else:
                out.append("    <template path=%s/>" % quoteattr(entry))
        out.append("  </%s>" % key)
    out.append("</MatchPrefabsCache>")
    w.text("Data/MatchPrefabsCache.xml", "\n".join(out) + "\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                              "assets")
    w = Writer(os.path.normpath(root))
    write_white(w)
    level1 = write_pieces(w)
    cell_art = write_cells_sheet(w, level1)
    write_edges_sheet(w)
    write_floors(w)
    write_overlays(w, cell_art)
    write_backgrounds(w)
    write_effects(w)
    boardfx.write(w, pieces.PIECES[10][1], T)  # destroy animations, the pieces' idle layers, unlock bursts
    boardfx.write_scene_effects(w)
    obstacles.write(w, atlas_json)  # the obstacle tile set's two sheets and the padlock
    portals.write(w, atlas_json)  # the portal block of those sheets, the gem slots, the open portal
    veins.write(w, atlas_json)  # the vein tile set's two sheets
    caves.write(w, atlas_json)  # the cave entrance in those sheets, its effects, the lantern
    chests.write(w, atlas_json)  # the chest tile set's two sheets, the keys and the sparkles
    gemblockers.write(w, atlas_json)  # the gem blockers' opening look
    write_big_text(w)
    itemicons.write(w)
    sales.write(w)  # the sale button's and the sale window's pictures (Sprites/UI/Sale/)
    tutorialhand.write(w)  # the power-up tutorial's hand and arrow (Sprites/UI/Tutorials/)
    tutorials.write(w)  # the tutorial window's frame packs and pictures (Sprites/UI/Tutorials/)
    write_cache_list(w)


if __name__ == "__main__":
    main()
