#!/usr/bin/env python3
"""Writes the board's level maps (TMX, as the map editor saves them) from short text files.

    levelgen.py                 write assets/Levels/<name>.tmx for every tools/levelgen/levels/*.txt
    levelgen.py --check         write nothing; fail when a committed map differs from its source
    levelgen.py FILE...         only these description files

The description format and the tile sets are in tools/levelgen/README.md and docs/tilesets.md.
Python 3 standard library only.
"""

import argparse
import difflib
import pathlib
import sys
from xml.sax.saxutils import quoteattr

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent.parent
LEVELS_SRC = HERE / "levels"
LEVELS_OUT = REPO / "assets" / "Levels"

CELL_PX = 62  # map grid and tile size: one board cell

# The tile sets every map embeds. The board swaps edge pieces by (gid - 82), so the edges must
# start at gid 82: the cells set in front of it holds exactly 81 tiles.
CELLS_FIRST_GID = 1
CELLS_COLUMNS, CELLS_ROWS = 9, 9
EDGES_FIRST_GID = 82
EDGES_COLUMNS, EDGES_ROWS = 8, 5
assert CELLS_FIRST_GID + CELLS_COLUMNS * CELLS_ROWS == EDGES_FIRST_GID

# ------------------------------------------------------------------ obstacle tile set
# The third set, right after the edges (it must not move them). Each obstacle type owns a
# block of two columns by four rows of the picture: three rows of body tiles (two by three
# cells on the board, the top-left one naming the type) and a row of two fringe tiles, drawn
# over playing cells that stay in play. See docs/tilesets.md.
OBSTACLES_FIRST_GID = EDGES_FIRST_GID + EDGES_COLUMNS * EDGES_ROWS
OBSTACLES_COLUMNS, OBSTACLES_ROWS = 12, 4
OBSTACLES_IMAGE = "obstacles_sheet_1.png"
OBSTACLE_TYPES = ("lians", "pulldowngate", "magicmirror", "painbrush", "holewithwater", "rockfall")
# Body tiles whose cells become playing cells when the obstacle opens (the vines are cut away).
OBSTACLE_UNLOCKABLE_TYPES = ("lians",)
OBSTACLE_BODY_WIDTH, OBSTACLE_BODY_HEIGHT = 2, 3
# Characters of an obstacle layer: body tiles 1-6 row by row, fringe tiles < and >.
OBSTACLE_BODY_CHARS = "123456"
OBSTACLE_FRINGE_CHARS = "<>"
assert OBSTACLES_FIRST_GID == 122
assert len(OBSTACLE_TYPES) * OBSTACLE_BODY_WIDTH <= OBSTACLES_COLUMNS


# Two rows more below the six types: the portal, three cells wide and two high, at columns 0-2
# (its top middle tile names the type), and the secret cave entrance, two by two, beside it. A
# map that places one of them declares the set six rows high; the first four keep their ids.
OBSTACLES_ROWS_WITH_FEATURES = 6
PORTAL_TYPE = "portal"
PORTAL_WIDTH, PORTAL_HEIGHT, PORTAL_ROW = 3, 2, 4
PORTAL_CHARS = "123456"  # row by row; 2 names the type
PORTAL_TYPE_CHAR = "2"
CAVE_ENTRY_COLUMN, CAVE_ENTRY_ROW = 3, 4  # the entrance's top-left tile
CAVE_ENTRY_SIZE = 2
CAVE_ENTRY_CHARS = "1234"  # row by row


def obstacle_local_id(type_index, column, row):
    """Local id in the obstacles set of a block's tile (column 0-1, row 0-3)."""
    return type_index * OBSTACLE_BODY_WIDTH + column + OBSTACLES_COLUMNS * row


def portal_local_id(i):
    return i % PORTAL_WIDTH + OBSTACLES_COLUMNS * (PORTAL_ROW + i // PORTAL_WIDTH)


def cave_entry_local_id(i):
    return CAVE_ENTRY_COLUMN + i % CAVE_ENTRY_SIZE + OBSTACLES_COLUMNS * (CAVE_ENTRY_ROW + i // CAVE_ENTRY_SIZE)


def _obstacles_properties(with_features=False):
    """Local id -> list of (name, type, value) of the obstacles set; with_features, of the set
    with its second band."""
    props = {}
    for t, name in enumerate(OBSTACLE_TYPES):
        for row in range(OBSTACLE_BODY_HEIGHT):
            for column in range(OBSTACLE_BODY_WIDTH):
                tile = []
                if row == 0 and column == 0:
                    tile.append(("obstacletype", "string", name))
                if name in OBSTACLE_UNLOCKABLE_TYPES:
                    tile.append(("Unlockable", "bool", "true"))
                if tile:
                    props[obstacle_local_id(t, column, row)] = tile
        for column in range(OBSTACLE_BODY_WIDTH):
            props[obstacle_local_id(t, column, OBSTACLE_BODY_HEIGHT)] = [
                ("Accessible", "bool", "true"), ("NoPopup", "bool", "true")]
    if with_features:
        props[portal_local_id(PORTAL_CHARS.index(PORTAL_TYPE_CHAR))] = [("obstacletype", "string", PORTAL_TYPE)]
    return props


OBSTACLES_PROPERTIES = _obstacles_properties()
OBSTACLES_PROPERTIES_WITH_FEATURES = _obstacles_properties(True)


def obstacle_layer(name):
    """(index, type) of an obstacle layer's name "Obstacle-<n> <type>", or None."""
    words = name.split()
    if not words or words[0].split("-")[0] != "Obstacle":
        return None
    head = words[0].split("-")
    if len(head) != 2 or not head[1].isdigit() or len(words) != 2:
        raise LevelError(f"obstacle layer '{name}': write it as 'Obstacle-<n> <type>'")
    if words[1] not in OBSTACLE_TYPES:
        raise LevelError(f"obstacle layer '{name}': unknown type '{words[1]}' "
                         f"(one of {', '.join(OBSTACLE_TYPES)})")
    return int(head[1]), words[1]


def obstacle_legend(obstacle_type):
    if obstacle_type == PORTAL_TYPE:
        return {ch: portal_local_id(i) for i, ch in enumerate(PORTAL_CHARS)}
    t = OBSTACLE_TYPES.index(obstacle_type)
    legend = {}
    for i, ch in enumerate(OBSTACLE_BODY_CHARS):
        legend[ch] = obstacle_local_id(t, i % OBSTACLE_BODY_WIDTH, i // OBSTACLE_BODY_WIDTH)
    for i, ch in enumerate(OBSTACLE_FRINGE_CHARS):
        legend[ch] = obstacle_local_id(t, i, OBSTACLE_BODY_HEIGHT)
    return legend


def is_obstacle_body(local):
    column, row = local % OBSTACLES_COLUMNS, local // OBSTACLES_COLUMNS
    if row >= PORTAL_ROW:  # the rows added below the types: the portal's block
        return column < PORTAL_WIDTH and row - PORTAL_ROW < PORTAL_HEIGHT
    return column < len(OBSTACLE_TYPES) * OBSTACLE_BODY_WIDTH and row < OBSTACLE_BODY_HEIGHT


def indexed_layer(name, base):
    """The index n of a layer named "<base>-<n>", or None."""
    head = name.split("-")
    if head[0] == base and len(head) == 2 and head[1].isdigit():
        return int(head[1])
    return None


# ------------------------------------------------------------------ chests and veins
# Two sets of their own after the ones a map already embeds (their first gids follow them). A
# chest is 5 x 3 cells, silver in rows 0-2 of its picture and gold in rows 3-5, its centre tile
# naming its kind; a vein is 6 x 4 cells, full in columns 0-5 and spent in 6-11 (the board takes
# the spent tile 6 ids on), its top-left tile marking it. Neither tile is "Accessible": the
# cells under them leave play.
CHEST_WIDTH, CHEST_HEIGHT = 5, 3
CHESTS_COLUMNS, CHESTS_ROWS = CHEST_WIDTH, 2 * CHEST_HEIGHT
CHESTS_IMAGE = "chests_sheet.png"
CHEST_KINDS = {"S": (0, "silverkey"), "K": (CHEST_HEIGHT, "goldenkey")}  # anchor char -> first row, ChestType
VEIN_WIDTH, VEIN_HEIGHT = 6, 4
VEINS_COLUMNS, VEINS_ROWS = 2 * VEIN_WIDTH, VEIN_HEIGHT
VEINS_IMAGE = "veins_sheet.png"
CHESTS_LAYER, VEINS_LAYER = "TreasureChests", "Resource veins"


def _chests_properties():
    return {CHEST_WIDTH // 2 + CHESTS_COLUMNS * (row + CHEST_HEIGHT // 2): [("ChestType", "string", kind)]
            for row, kind in CHEST_KINDS.values()}


def _veins_properties():
    return {0: [("veintype", "string", "gold")]}


def chest_tiles(anchor, kind_char):
    """The 15 tiles (cell -> local id) of a chest whose centre is `anchor`."""
    row = CHEST_KINDS[kind_char][0]
    x0, y0 = anchor[0] - CHEST_WIDTH // 2, anchor[1] - CHEST_HEIGHT // 2
    return {(x0 + i, y0 + j): i + CHESTS_COLUMNS * (row + j)
            for i in range(CHEST_WIDTH) for j in range(CHEST_HEIGHT)}


def vein_tiles(corner):
    """The 24 tiles of a vein whose top-left cell is `corner`."""
    return {(corner[0] + i, corner[1] + j): i + VEINS_COLUMNS * j
            for i in range(VEIN_WIDTH) for j in range(VEIN_HEIGHT)}


def area_of_layer(name):
    """The area index a base layer loads its cells into (Main 0, New-<n> n), or None."""
    if name == "Main":
        return 0
    return indexed_layer(name, "New")


def check_obstacles(level, grids):
    """An obstacle opens the area of its index from a neighbouring area: its body stands on
    cells of both, it names its type on one tile, and nothing playable lies below its body in
    a column (no new piece could reach past it)."""
    name = level["name"]
    area_at = {}
    for layer, grid in grids.items():
        area = area_of_layer(layer)
        if area is not None:
            for p in grid:
                area_at[p] = area
    board = playing_cells(grids)
    bodies = {}
    for layer, grid in grids.items():
        parsed = obstacle_layer(layer)
        if not parsed:
            continue
        index, obstacle_type = parsed
        if index < 1:
            raise LevelError(f"{name}: obstacle layer '{layer}': the index is the area it opens, 1 or more")
        if index in bodies:
            raise LevelError(f"{name}: two obstacle layers open area {index}")
        type_tile = obstacle_legend(obstacle_type)[OBSTACLE_BODY_CHARS[0]]
        if type_tile not in grid.values():
            raise LevelError(f"{name}: obstacle layer '{layer}' has no tile "
                             f"'{OBSTACLE_BODY_CHARS[0]}', the one that names its type")
        body = {p for p, local in grid.items() if is_obstacle_body(local)}
        areas = {area_at.get(p) for p in body}
        if index not in areas or len(areas - {None}) < 2 or None in areas:
            raise LevelError(f"{name}: obstacle layer '{layer}': its body must stand on cells of "
                             f"area {index} and of the area it is opened from")
        bodies[index] = (body, obstacle_type)
    for index, (body, obstacle_type) in bodies.items():
        if obstacle_type in OBSTACLE_UNLOCKABLE_TYPES:
            continue
        for x, y in body:
            below = y + 1
            while (x, below) in body:
                below += 1
            if (x, below) in board:
                raise LevelError(f"{name}: obstacle {index} stands above the playing cell "
                                 f"({x},{below}); no new piece could fall past it")


# Base tiles that are ground-type cells for a hidden item (dirt, grass, sand) and blockers that
# the board hides an item in (crate, fog, and the dirt blockers, which are ground-type tiles).
ITEM_GROUND_IDS = {2, 3, 4}
ITEM_BLOCKER_IDS = {36, 37, 38, 40}
# Where play uncovers a hidden item: a goal tile cleared, a blocker or web taken away.
UNCOVERED_BLOCKER_IDS = {36, 37, 38, 40, 41}


def check_item_places(layer, items, grids):
    """The board places a layer's items at level start, named cells first, then the others at
    random among its candidates: the layer's ground-type cells, crates and fog. A named item
    goes on its cell whatever that cell is, but only while the layer still has a candidate at
    its turn, and every item placed takes its 3 x 3 block off the candidates, so an item can be
    dropped (the layer's order is its properties' order in the file, sorted by name, so the
    description's order does not decide it). A named item on a cell that nothing uncovers (no goal tile, no blocker) would never
    be found. Both are refused here; for the random items the check takes the first candidates,
    the board's own draw may use up more."""
    base = grids.get(layer, {})
    blockers = grids.get("Blockers", {})
    candidates = [c for c in sorted(base) if base[c] in ITEM_GROUND_IDS or
                  blockers.get(c) in ITEM_BLOCKER_IDS]
    # The board reads them in the layer's order, which is the properties' as written: by name.
    named = dict(zip((name for name, _, _ in putitem_properties(items)), items))
    order = [named[n] for n in sorted(named)]
    ordered = [i for i in order if i[0] is not None] + [i for i in order if i[0] is None]
    for cell, item, where in ordered:
        if not candidates:
            raise LevelError(f"{where}: no cell of layer '{layer}' can take {item} at its turn "
                             "(a ground-type cell, crate or fog cell outside the 3 x 3 blocks of "
                             "the items placed before it); the board would not place it")
        if cell is None:
            cell = candidates[0]
        elif base[cell] not in GOAL_IDS and blockers.get(cell) not in UNCOVERED_BLOCKER_IDS:
            raise LevelError(f"{where}: putitem at {cell} hides {item} in a plain cell, which "
                             "nothing uncovers; put it under a goal tile or a blocker")
        candidates = [c for c in candidates
                      if max(abs(c[0] - cell[0]), abs(c[1] - cell[1])) > 1]


def layer_property(level, layer, name, default=None):
    for pname, _, value in level.get("properties", {}).get(layer, []):
        if pname.lower() == name.lower():
            return value
    return default


def int_property(level, layer, name):
    value = layer_property(level, layer, name, "0")
    try:
        return int(value)
    except ValueError:
        raise LevelError(f"{level['name']}: layer '{layer}': property {name} must be a whole "
                         f"number, not '{value}'") from None


def cave_areas(level):
    """The areas whose base layer is a cave board (property boardtype cave)."""
    return {area_of_layer(layer) for layer, _ in level["layers"]
            if area_of_layer(layer) is not None and
            str(layer_property(level, layer, "boardtype", "")).lower() == "cave"}


def check_features(level, grids):
    """Portals, gem blockers and their keys, chests, veins and secret caves: each must be
    playable as drawn, since the board only finds out at play that one never opens."""
    name = level["name"]
    board = playing_cells(grids)
    area_at = {}
    for layer, grid in grids.items():
        area = area_of_layer(layer)
        if area is not None:
            for p in grid:
                area_at[p] = area
    areas = set(area_at.values())
    pieces = grids.get("Game Pieces", {})
    blockers = grids.get("Blockers", {})
    gold = {p for layer, grid in grids.items() if is_base_layer(layer)
            for p, i in grid.items() if i in GOAL_IDS}

    def below_is_free(cells, what):
        # Art that takes cells out of play stands at the bottom of its columns: no new piece
        # could reach a playing cell below it.
        for x, y in cells:
            below = y + 1
            while (x, below) in cells:
                below += 1
            if (x, below) in board:
                raise LevelError(f"{name}: {what} stands above the playing cell ({x},{below}); "
                                 "no new piece could fall past it")

    def on_plain_cells(cells, what):
        for p in sorted(cells):
            if p not in board:
                raise LevelError(f"{name}: {what} covers {p}, which is no cell of the board")
            if p in gold or p in pieces or p in blockers:
                raise LevelError(f"{name}: {what} covers {p}, which holds gold, a piece or a "
                                 "blocker; the art takes the cell out of play")

    # Portals: their bodies on cells of the area their gems are scattered in, a partner for
    # every portal that opens by its gems, and room for the gems.
    portals = []
    for layer, grid in grids.items():
        if indexed_layer(layer, "Portal") is None:
            continue
        if obstacle_legend(PORTAL_TYPE)[PORTAL_TYPE_CHAR] not in grid.values():
            raise LevelError(f"{name}: portal layer '{layer}' has no tile '{PORTAL_TYPE_CHAR}', "
                             "the one that names it")
        gems_area = int_property(level, layer, "GemsAreaIndex")
        linked = int_property(level, layer, "LinkedAreaIndex")
        count = int_property(level, layer, "GemsCount")
        body = {p for p, local in grid.items() if is_obstacle_body(local)}
        if {area_at.get(p) for p in body} != {gems_area}:
            raise LevelError(f"{name}: portal layer '{layer}': its body must stand on cells of "
                             f"its gems' area {gems_area}")
        if linked not in areas or linked == gems_area:
            raise LevelError(f"{name}: portal layer '{layer}' leads to area {linked}, which is "
                             "no other area of the map")
        room = [p for p, a in area_at.items() if a == gems_area and p not in body and
                p not in blockers and p not in pieces]
        if count > len(room):
            raise LevelError(f"{name}: portal layer '{layer}' asks {count} gems of area "
                             f"{gems_area}, which has {len(room)} cells for them")
        below_is_free(body, f"portal '{layer}'")
        portals.append((layer, gems_area, linked, count))
    ids = [gems for _, gems, _, _ in portals]
    if len(ids) != len(set(ids)):
        raise LevelError(f"{name}: two portals scatter their gems in one area (a portal's id is "
                         "its gems' area)")
    for layer, gems_area, linked, count in portals:
        if count > 0 and not any(other_linked == gems_area or other_gems == linked
                                 for other, other_gems, other_linked, _ in portals if other != layer):
            raise LevelError(f"{name}: portal layer '{layer}' has no partner leading back to "
                             f"area {gems_area}")

    # Gem blockers and their keys: every colour on the map has both.
    blocker_colours = {GEM_BLOCKER_IDS[i] for i in blockers.values() if i in GEM_BLOCKER_IDS}
    key_colours = set()
    for layer, keys in level.get("gemkeys", {}).items():
        for cell, shape, where in keys:
            key_colours.add(GEM_KEY_SHAPES[shape])
            if cell is not None and (cell not in grids.get(layer, {}) or cell in pieces or
                                     cell in blockers):
                raise LevelError(f"{where}: putgemblockerkey at {cell} is no free piece cell of "
                                 f"layer '{layer}' (the key replaces the piece there)")
            if cell is not None:
                # The key leaves the board over the hole below its column's last cell; a
                # gem blocker there holds it for good (only a blast could take it then).
                bottom = max(y for x, y in board if x == cell[0])
                if blockers.get((cell[0], bottom)) in GEM_BLOCKER_IDS:
                    raise LevelError(f"{where}: putgemblockerkey at {cell} stands in a column "
                                     "that ends on a gem blocker; the key could never drop off "
                                     "the board")
    for colour in sorted(blocker_colours ^ key_colours):
        shape = next(s for s, c in GEM_KEY_SHAPES.items() if c == colour)
        what = "no key" if colour in blocker_colours else "no blocker"
        raise LevelError(f"{name}: the {shape} gem has {what} on the map; "
                         + ("its blockers never open" if colour in blocker_colours else
                            "the key opens nothing"))

    # Chests and veins: whole on the board, at the bottom of their columns, off the gold.
    items = {item for entries in level.get("putitems", {}).values() for _, item, _ in entries}
    veins = set(grids.get(VEINS_LAYER, {}))
    on_plain_cells(veins, "a resource vein")
    below_is_free(veins, "a resource vein")
    # A chest belongs to the area of the board cells under it, and is pointed at on its cells
    # off the board (the only ones the board makes chest cells): it needs both.
    chest_cells = grids.get(CHESTS_LAYER, {})
    for corner in sorted(p for p, local in chest_cells.items() if local % (CHESTS_COLUMNS * CHEST_HEIGHT) == 0):
        chest = {(corner[0] + i, corner[1] + j) for i in range(CHEST_WIDTH) for j in range(CHEST_HEIGHT)}
        on_plain_cells(chest & board, "a treasure chest")
        below_is_free(chest, "a treasure chest")
        if not chest & board or chest <= board:
            raise LevelError(f"{name}: the treasure chest at {corner} must stand partly on the "
                             "board (its area) and partly off it (where it is pointed at)")
    chest_kinds = {ch for ch, (row, _) in CHEST_KINDS.items()
                   for local in chest_cells.values() if local == CHESTS_COLUMNS * row}
    for ch in sorted(chest_kinds):
        key = "gold_treasure_chest_key" if ch == "K" else "silver_treasure_chest_key"
        if key not in items:
            raise LevelError(f"{name}: a {'gold' if ch == 'K' else 'silver'} chest without a "
                             f"putitem {key} on the map; it could never be opened")

    # Secret caves: the cave's last row is dug to finish it, an entrance off the board leads
    # into it, and a treasure map to open the entrance lies on the board. The level is won only
    # with every cave finished.
    caves = cave_areas(level)
    entrances = {}
    for layer, grid in grids.items():
        if indexed_layer(layer, "SecretCaveEntry") is None:
            continue
        linked = int_property(level, layer, "LinkedAreaIndex")
        entry = int_property(level, layer, "EntryAreaIndex")
        if linked not in caves or entry not in areas or entry in caves:
            raise LevelError(f"{name}: entrance layer '{layer}' must lead from a board area to a "
                             f"cave (LinkedAreaIndex {linked}, EntryAreaIndex {entry})")
        if indexed_layer(layer, "SecretCaveEntry") in areas:
            raise LevelError(f"{name}: entrance layer '{layer}': its index is taken by an area "
                             "(the entrance's cells take it as theirs)")
        for x, y in grid:
            if any((x + dx, y + dy) in board for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                raise LevelError(f"{name}: entrance '{layer}' at ({x},{y}) touches the board; "
                                 "it lies off the board, clear of its edge")
        entrances[linked] = layer
    for cave in sorted(caves):
        cave_cells = [p for p, a in area_at.items() if a == cave]
        bottom = max(y for _, y in cave_cells)
        if not any(blockers.get((x, y)) in DIRT_BLOCKER_IDS for x, y in cave_cells if y == bottom):
            raise LevelError(f"{name}: the cave of area {cave} has no dirt on its last row; it "
                             "could never be finished")
        if cave not in entrances:
            raise LevelError(f"{name}: the cave of area {cave} has no entrance")
        if "treasure_map" not in items:
            raise LevelError(f"{name}: a cave without a putitem treasure_map on the map; its "
                             "entrance could never be opened")


def _cells_properties():
    """Local id -> list of (name, type, value) of the cells set."""
    props = {
        0: [("cell_type", "string", "empty")],
        1: [("cell_type", "string", "leveltile")],
        2: [("cell_type", "string", "dirt")],
        3: [("cell_type", "string", "grass")],
        4: [("cell_type", "string", "sand")],
        36: [("cell_type", "string", "crate")],
        37: [("cell_type", "string", "ground")],
        38: [("cell_type", "string", "topground")],
        39: [("cell_type", "string", "grid")],
        40: [("cell_type", "string", "fog")],
        41: [("cell_type", "string", "web")],
        52: [("cell_type", "string", "chain"), ("type", "string", "single")],
        53: [("cell_type", "string", "chain"), ("type", "string", "double")],
        54: [("isRune", "bool", "true")],
    }
    for chip in range(1, 21):  # ordinary pieces 1-13, amphora, bomb, portal gem, four keys
        props[8 + chip] = [("chip_type", "int", str(chip))]
    for gem in range(1, 5):
        props[44 + gem] = [("cell_type", "string", "gemblocker"), ("gem", "int", str(gem))]
    for strength in range(1, 4):
        props[48 + strength] = [("cell_type", "string", "ice"), ("broken", "int", str(strength))]
    return props


CELLS_PROPERTIES = _cells_properties()

# Characters of the layers, to local ids of the cells set ('.' is always "no tile").
BASE_LEGEND = {"o": 0, "G": 1, "D": 2, "g": 3, "s": 4}
PIECES_LEGEND = {str(n): 8 + n for n in range(1, 10)}
PIECES_LEGEND.update({"a": 18, "b": 19, "c": 20, "d": 21, "A": 22, "B": 23, "P": 24})
PIECES_LEGEND.update({"w": 25, "x": 26, "y": 27, "z": 28})
BLOCKERS_LEGEND = {"C": 36, "u": 37, "t": 38, "I": 39, "f": 40, "W": 41, "1": 49, "2": 50,
                   "3": 51, "c": 52, "d": 53, "b": 45, "o": 46, "r": 47, "g": 48}
# Gem blockers by colour (the tile's "gem"), and the key shapes that open them.
GEM_BLOCKER_IDS = {45: 1, 46: 2, 47: 3, 48: 4}
GEM_KEY_SHAPES = {"triangle": 1, "diamond": 2, "circle": 3, "oval": 4}
DIRT_BLOCKER_IDS = {37, 38}  # what a cave is dug through
GOAL_IDS = {1, 2, 3, 4}
ITEMS_LEGEND = {"R": 54}  # the centre of a rune rock; the board lays the 3 x 3 rock round it

BASE_LAYER_NAMES = ("Main", "HiddenArea")  # and New-<n>
LAYER_LEGENDS = {"Game Pieces": PIECES_LEGEND, "Blockers": BLOCKERS_LEGEND, "Items": ITEMS_LEGEND}

# Edge pieces (local ids of the edges set) by which orthogonal neighbours are playing cells;
# with none, by the single diagonal one. 1 and 9 stand for their random variant groups.
N, S, E, W = (0, -1), (0, 1), (1, 0), (-1, 0)
EDGE_BY_SIDES = {
    frozenset([S]): 1, frozenset([N]): 9, frozenset([E]): 6, frozenset([W]): 7,
    frozenset([S, E]): 14, frozenset([S, W]): 15, frozenset([N, E]): 16, frozenset([N, W]): 17,
}
EDGE_BY_DIAGONAL = {(1, 1): 0, (-1, 1): 5, (1, -1): 8, (-1, -1): 13}


DIRECTIVES = ("map", "origin", "size", "layer", "edges", "putitem", "putgemblockerkey", "property")


class LevelError(Exception):
    pass


def is_base_layer(name):
    return name in BASE_LAYER_NAMES or name.split("-")[0] == "New"


def parse(path):
    """Reads one description; returns a dict with name, origin, size, layers (name, rows)."""
    return parse_text(path.read_text(encoding="utf-8"), path.name)


def parse_text(text, source_name):
    """parse() of a description held in memory; source_name only names it in errors."""
    level = {"name": None, "origin": (1, 1), "size": None, "layers": [], "edges": True, "putitems": {},
             "gemkeys": {}, "properties": {}}
    current = None
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        words = line.split()
        where = f"{source_name}:{number}"
        if current is not None and words[0] not in DIRECTIVES:
            if len(words) != 1 or line[0].isspace():
                raise LevelError(f"{where}: a grid row is one word, written from column 1")
            current[1].append(line)
            continue
        key, args = words[0], words[1:]
        if key == "map" and len(args) == 1:
            level["name"] = args[0]
        elif key in ("origin", "size") and len(args) == 2 and all(a.isdigit() for a in args):
            level[key] = (int(args[0]), int(args[1]))
        elif key == "edges" and args in (["auto"], ["none"]):
            level["edges"] = args == ["auto"]
        elif key == "layer" and args:
            current = (" ".join(args), [])
            level["layers"].append(current)
        elif key == "putitem" and len(args) in (1, 3) and all(a.isdigit() for a in args[:-1]):
            # An item hidden on the current base layer: at a cell (map column and row), or
            # anywhere in the layer's area.
            if current is None or not is_base_layer(current[0]):
                raise LevelError(f"{where}: putitem belongs under a base layer (Main, New-<n>, "
                                 "HiddenArea)")
            cell = (int(args[0]), int(args[1])) if len(args) == 3 else None
            level["putitems"].setdefault(current[0], []).append((cell, args[-1], where))
        elif key == "putgemblockerkey" and len(args) in (1, 3) and all(a.isdigit() for a in args[:-1]):
            # A gem blocker's key hidden among the pieces of the current base layer's area: at
            # a cell (map column and row), or on a random piece of the area.
            if current is None or not is_base_layer(current[0]):
                raise LevelError(f"{where}: putgemblockerkey belongs under a base layer")
            if args[-1] not in GEM_KEY_SHAPES:
                raise LevelError(f"{where}: unknown key shape '{args[-1]}' "
                                 f"(one of {', '.join(GEM_KEY_SHAPES)})")
            cell = (int(args[0]), int(args[1])) if len(args) == 3 else None
            level["gemkeys"].setdefault(current[0], []).append((cell, args[-1], where))
        elif key == "property" and len(args) == 2 and current is not None:
            # A property of the current layer: a whole number is written as an int.
            value = args[1]
            kind = "int" if value.lstrip("-").isdigit() else "string"
            level["properties"].setdefault(current[0], []).append((args[0], kind, value))
        else:
            raise LevelError(f"{where}: cannot read '{line.strip()}'")
    if not level["name"]:
        raise LevelError(f"{source_name}: no 'map <file name>' line")
    if not any(is_base_layer(name) for name, _ in level["layers"]):
        raise LevelError(f"{source_name}: no base layer (Main, New-<n> or HiddenArea)")
    return level


def layout(level):
    """Places every layer's grid on the map; returns (width, height, {layer: {(x, y): id}})."""
    ox, oy = level["origin"]
    grids = {}
    extent_x = extent_y = 0
    for name, rows in level["layers"]:
        legend = BASE_LEGEND if is_base_layer(name) else LAYER_LEGENDS.get(name)
        obstacle = obstacle_layer(name)
        if obstacle:
            legend = obstacle_legend(obstacle[1])
        elif indexed_layer(name, "Portal") is not None:
            legend = obstacle_legend(PORTAL_TYPE)
        elif indexed_layer(name, "SecretCaveEntry") is not None:
            legend = {ch: cave_entry_local_id(i) for i, ch in enumerate(CAVE_ENTRY_CHARS)}
        elif name == CHESTS_LAYER:
            legend = {ch: ch for ch in CHEST_KINDS}  # anchors, spread out below
        elif name == VEINS_LAYER:
            legend = {"V": "V"}
        if legend is None:
            raise LevelError(f"{level['name']}: layer '{name}' has no legend here")
        if name in grids:
            raise LevelError(f"{level['name']}: layer '{name}' given twice")
        cells = {}
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch == ".":
                    continue
                if ch not in legend:
                    raise LevelError(f"{level['name']}: layer '{name}' row {y + 1}: "
                                     f"unknown character '{ch}'")
                cells[(ox + x, oy + y)] = legend[ch]
        if name in (CHESTS_LAYER, VEINS_LAYER):
            # A chest's character marks its centre, a vein's its top-left cell: the layer
            # gets every tile of the art.
            spread = {}
            for anchor, ch in sorted(cells.items()):
                tiles = chest_tiles(anchor, ch) if name == CHESTS_LAYER else vein_tiles(anchor)
                if set(tiles) & set(spread) or min(min(c) for c in tiles) < 0:
                    raise LevelError(f"{level['name']}: layer '{name}': the art at {anchor} "
                                     "overlaps another or leaves the map")
                spread.update(tiles)
            cells = spread
        extent_x = max([extent_x] + [x + 1 for x, _ in cells])
        extent_y = max([extent_y] + [y + 1 for _, y in cells])
        grids[name] = cells
    width, height = level["size"] or (extent_x + 1, extent_y + 1)
    for name, cells in grids.items():
        for x, y in cells:
            if x >= width or y >= height:
                raise LevelError(f"{level['name']}: layer '{name}' reaches ({x},{y}), "
                                 f"outside the {width}x{height} map")
    return width, height, grids


def playing_cells(grids):
    cells = set()
    for name, grid in grids.items():
        if is_base_layer(name):
            cells.update(grid)
    return cells


def check_board(level, width, height, grids):
    """The board rules the maps must keep to, each caught here rather than in play."""
    name = level["name"]
    board = playing_cells(grids)
    if not board:
        raise LevelError(f"{name}: no playing cell")
    if not any(i in GOAL_IDS for g, grid in grids.items() if is_base_layer(g) for i in grid.values()):
        raise LevelError(f"{name}: no goal tile, the level could never be won")
    for x, y in board:
        if x == 0 or y == 0 or x == width - 1 or y == height - 1:
            raise LevelError(f"{name}: playing cell ({x},{y}) on the map's rim leaves no room "
                             "for its edge")
    for layer, grid in grids.items():
        # A cave entrance lies off the board, a chest partly (check_features).
        if not is_base_layer(layer) and indexed_layer(layer, "SecretCaveEntry") is None and \
                layer != CHESTS_LAYER:
            stray = sorted(p for p in grid if p not in board)
            if stray:
                raise LevelError(f"{name}: layer '{layer}' places a tile off the board at "
                                 f"{stray[0]}")
    runes = grids.get("Items", {})
    for position in sorted(runes):
        if position in grids.get("Game Pieces", {}):
            raise LevelError(f"{name}: rune centre {position} holds a piece; the rune is the piece")
        # The rock replaces the floor of its 3 x 3 block: a goal tile there could never be cleared.
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                cell = (position[0] + dx, position[1] + dy)
                for layer, grid in grids.items():
                    if is_base_layer(layer) and grid.get(cell) in GOAL_IDS:
                        raise LevelError(f"{name}: goal tile {cell} lies under the rock of the rune "
                                         f"at {position}; the rock would hide it for good")
    for layer, items in level.get("putitems", {}).items():
        cells = [cell for cell, _, _ in items if cell is not None]
        for cell, _, where in items:
            if cell is not None and cell not in grids.get(layer, {}):
                raise LevelError(f"{where}: putitem at {cell} is not a cell of layer '{layer}'")
            if cell is not None and cells.count(cell) > 1:
                raise LevelError(f"{where}: two putitem lines name the cell {cell}")
        check_item_places(layer, items, grids)
    # New pieces drop in from the position above each column's top cell, which must be an
    # edge position with no playing cell beside it; a column with a gap would never refill
    # below the gap.
    for x in sorted({x for x, _ in board}):
        ys = sorted(y for bx, y in board if bx == x)
        if ys != list(range(ys[0], ys[-1] + 1)):
            raise LevelError(f"{name}: column {x} has a gap; pieces could not fall past it")
        top = ys[0]
        for side in (x - 1, x + 1):
            if (side, top - 1) in board:
                raise LevelError(f"{name}: column {x} starts below its neighbour {side}; "
                                 "no new pieces could drop into it")


def edge_tiles(name, width, height, board, skip=()):
    """Edge pieces by position; none on the positions in `skip` (art that frames the board there
    itself: a chest standing off it)."""
    edges = {}
    for y in range(height):
        for x in range(width):
            if (x, y) in board or (x, y) in skip:
                continue
            sides = frozenset(d for d in (N, S, E, W) if (x + d[0], y + d[1]) in board)
            if sides:
                if sides not in EDGE_BY_SIDES:
                    raise LevelError(f"{name}: no edge piece fits ({x},{y}) between playing "
                                     "cells on opposite or three sides; widen the gap")
                piece = EDGE_BY_SIDES[sides]
                if piece in (1, 9):  # the loader re-rolls these; vary them for the editor's view
                    piece += x % 4
                edges[(x, y)] = piece
                continue
            diagonals = [d for d in EDGE_BY_DIAGONAL if (x + d[0], y + d[1]) in board]
            if len(diagonals) > 1:
                raise LevelError(f"{name}: no edge piece fits ({x},{y}), a corner of two "
                                 "boards; widen the gap")
            if diagonals:
                edges[(x, y)] = EDGE_BY_DIAGONAL[diagonals[0]]
    return edges


def property_xml(props, indent):
    lines = [f"{indent}<properties>"]
    for pname, ptype, value in sorted(props):  # the editor keeps them sorted by name
        type_attr = "" if ptype == "string" else f' type="{ptype}"'
        lines.append(f"{indent} <property name={quoteattr(pname)}{type_attr} "
                     f"value={quoteattr(value)}/>")
    lines.append(f"{indent}</properties>")
    return lines


def tileset_xml(first_gid, set_name, image, columns, rows, properties):
    out = [f' <tileset firstgid="{first_gid}" name="{set_name}" tilewidth="{CELL_PX}" '
           f'tileheight="{CELL_PX}" tilecount="{columns * rows}" columns="{columns}">',
           f'  <image source="../Sprites/Board/{image}" width="{columns * CELL_PX}" '
           f'height="{rows * CELL_PX}"/>']
    for local in sorted(properties):
        out.append(f'  <tile id="{local}">')
        out.extend(property_xml(properties[local], "   "))
        out.append("  </tile>")
    out.append(" </tileset>")
    return out


def layer_xml(layer_id, layer_name, width, height, gids, props=()):
    rows = []
    for y in range(height):
        rows.append(",".join(str(gids.get((x, y), 0)) for x in range(width)))
    head = [f' <layer id="{layer_id}" name={quoteattr(layer_name)} width="{width}" '
            f'height="{height}">']
    if props:
        head += property_xml(props, "  ")
    return head + ['  <data encoding="csv">'] + [",\n".join(rows)] + ["</data>", " </layer>"]


def putitem_properties(items):
    """The layer properties of a base layer's hidden items: "putitem[x,y]" for a cell,
    "putitem_<n>" (numbered in the description's order) for anywhere in the area."""
    props, anywhere = [], 0
    for cell, item, _ in items:
        if cell is None:
            anywhere += 1
            props.append((f"putitem_{anywhere}", "string", item))
        else:
            props.append((f"putitem[{cell[0]},{cell[1]}]", "string", item))
    return props


def gemkey_properties(keys):
    """"putgemblockerkey[x,y]" for a key at a cell, "putgemblockerkey_<n>" for one anywhere in
    the area; the value is the key's shape."""
    props, anywhere = [], 0
    for cell, shape, _ in keys:
        if cell is None:
            anywhere += 1
            props.append((f"putgemblockerkey_{anywhere}", "string", shape))
        else:
            props.append((f"putgemblockerkey[{cell[0]},{cell[1]}]", "string", shape))
    return props


def render(level):
    width, height, grids = layout(level)
    check_board(level, width, height, grids)
    check_obstacles(level, grids)
    check_features(level, grids)
    names = [n for n, _ in level["layers"]]
    has_features = any(indexed_layer(n, "Portal") is not None or
                       indexed_layer(n, "SecretCaveEntry") is not None for n in names)
    has_obstacles = has_features or any(obstacle_layer(n) for n in names)
    has_chests, has_veins = CHESTS_LAYER in names, VEINS_LAYER in names
    # Each set after the ones before it: the cells and edges, then those the map uses.
    obstacles_rows = OBSTACLES_ROWS_WITH_FEATURES if has_features else OBSTACLES_ROWS
    chests_first = OBSTACLES_FIRST_GID + (OBSTACLES_COLUMNS * obstacles_rows if has_obstacles else 0)
    veins_first = chests_first + (CHESTS_COLUMNS * CHESTS_ROWS if has_chests else 0)
    layers = []
    for layer_name, _ in level["layers"]:
        first_gid = CELLS_FIRST_GID
        obstacle = obstacle_layer(layer_name)
        if obstacle:
            # The map's layer is named without the type; the type is on the tiles.
            layers.append((f"Obstacle-{obstacle[0]}",
                           {p: OBSTACLES_FIRST_GID + i for p, i in grids[layer_name].items()}))
            continue
        if indexed_layer(layer_name, "Portal") is not None or \
                indexed_layer(layer_name, "SecretCaveEntry") is not None:
            first_gid = OBSTACLES_FIRST_GID
        elif layer_name == CHESTS_LAYER:
            first_gid = chests_first
        elif layer_name == VEINS_LAYER:
            first_gid = veins_first
        layers.append((layer_name, {p: first_gid + i for p, i in grids[layer_name].items()}))
    if level["edges"]:
        edges = edge_tiles(level["name"], width, height, playing_cells(grids),
                           set(grids.get(CHESTS_LAYER, {})))
        gids = {p: EDGES_FIRST_GID + i for p, i in edges.items()}
        # Right after the base layers, so that blockers and pieces are applied to the cells
        # after the board's shape is known, as the rule book expects.
        last_base = max(i for i, (n, _) in enumerate(layers) if is_base_layer(n))
        layers.insert(last_base + 1, ("Edges", gids))
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" '
           f'renderorder="right-down" width="{width}" height="{height}" tilewidth="{CELL_PX}" '
           f'tileheight="{CELL_PX}" infinite="0" nextlayerid="{len(layers) + 1}" '
           f'nextobjectid="1">']
    out += tileset_xml(CELLS_FIRST_GID, "cells", "cells_sheet.png", CELLS_COLUMNS, CELLS_ROWS,
                       CELLS_PROPERTIES)
    out += tileset_xml(EDGES_FIRST_GID, "edges", "edges_sheet.png", EDGES_COLUMNS, EDGES_ROWS, {})
    if has_obstacles:
        # Only maps that place an obstacle embed the set; its gids are the same in every map.
        # A map with a portal or a cave entrance declares its two added rows.
        out += tileset_xml(OBSTACLES_FIRST_GID, "obstacles", OBSTACLES_IMAGE, OBSTACLES_COLUMNS,
                           obstacles_rows, OBSTACLES_PROPERTIES_WITH_FEATURES if has_features else
                           OBSTACLES_PROPERTIES)
    if has_chests:
        out += tileset_xml(chests_first, "chests", CHESTS_IMAGE, CHESTS_COLUMNS, CHESTS_ROWS,
                           _chests_properties())
    if has_veins:
        out += tileset_xml(veins_first, "veins", VEINS_IMAGE, VEINS_COLUMNS, VEINS_ROWS,
                           _veins_properties())
    putitems = level.get("putitems", {})
    gemkeys = level.get("gemkeys", {})
    properties = level.get("properties", {})
    for index, (layer_name, gids) in enumerate(layers, 1):
        source_name = next((n for n, _ in level["layers"] if n == layer_name or
                            obstacle_layer(n) and layer_name == f"Obstacle-{obstacle_layer(n)[0]}"),
                           layer_name)
        out += layer_xml(index, layer_name, width, height, gids,
                         putitem_properties(putitems.get(layer_name, [])) +
                         gemkey_properties(gemkeys.get(layer_name, [])) +
                         properties.get(source_name, []))
    out.append("</map>")
    return "\n".join(out) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="fail when a committed map differs from its description")
    parser.add_argument("--out", type=pathlib.Path, default=LEVELS_OUT,
                        help="folder of the maps (default assets/Levels)")
    parser.add_argument("files", nargs="*", type=pathlib.Path)
    args = parser.parse_args(argv)
    sources = args.files or sorted(LEVELS_SRC.glob("*.txt"))
    if not sources:
        print("no level descriptions found", file=sys.stderr)
        return 1
    failed = False
    names = set()
    for source in sources:
        try:
            level = parse(source)
            if level["name"] in names:
                raise LevelError(f"{source.name}: map name {level['name']} used twice")
            names.add(level["name"])
            text = render(level)
        except (LevelError, OSError) as error:
            print(f"error: {error}", file=sys.stderr)
            failed = True
            continue
        target = args.out / f"{level['name']}.tmx"
        if args.check:
            old = target.read_text(encoding="utf-8") if target.exists() else ""
            if old != text:
                print(f"out of date: {target}", file=sys.stderr)
                sys.stderr.writelines(difflib.unified_diff(
                    old.splitlines(True), text.splitlines(True), str(target), "generated", n=1))
                failed = True
        else:
            args.out.mkdir(parents=True, exist_ok=True)
            target.write_text(text, encoding="utf-8")
            print(f"wrote {target}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
