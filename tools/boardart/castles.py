#!/usr/bin/env python3
"""Draws the castles' placeholder art and writes their catalogues and templates.

    python3 tools/boardart/castles.py [--assets DIR]      write everything (a minute or two)
    python3 tools/boardart/castles.py --check             write nothing; fail when a shipped castle
                                                          catalogue or template is malformed or
                                                          differs from what this tool writes
    python3 tools/boardart/castles.py --preview DIR [ID]  write castle ID (0) all ruined and all
                                                          restored as DIR/castle_<ID>_ruined.png
                                                          and DIR/castle_<ID>_restored.png

Writes, under the assets folder (the repository's assets/ by default):
  Data/Castles/Castle_<id>.json            the catalogue of each regular castle (0 to 6) and of each
                                           event castle (30 to 42, the months 2612 to 2712)
  Data/Castles/CastleTemplates.json        the castle templates in id order (0 to 42)
  Prefabs/Castles/Castle_<id>.xml          one template per castle id, 7 to 29 empty
  Prefabs/Castles/UpgradeElement.xml       the element template the castle builds elements from
  Prefabs/Castles/MainMenuBackground.xml   the sky and hills behind the castle
  Sprites/Castles/Castle_<id>/             element pictures (<Part>_ruined, <Part>_restored),
                                           panel icons (icon_<Part>), the castle's hill (back) and
                                           zone outlines (outline_<Zone>)
  Sprites/Castles/MainMenuBackground.png

The formats are in docs/castles.md. Every picture is drawn from code with a fixed seed, so a run
gives the same files each time. Needs only Python 3's standard library.
"""

import argparse
import json
import math
import os
import random
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import castles_art  # noqa: E402
import castles_ui  # noqa: E402
from castles_draw import Pix, darker, lighter, rgba  # noqa: E402
from raster import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))

REGULAR = 7  # ids 0..6
RETIRED = range(7, 30)  # retired monthly event castles: empty templates keep ids = positions
EVENT_FIRST_ID = 30  # the first monthly event castle
# The months of the shipped event castles (YYMM), one per id from EVENT_FIRST_ID in order.
EVENT_MONTHS = ("2612", "2701", "2702", "2703", "2704", "2705", "2706", "2707", "2708", "2709", "2710",
                "2711", "2712")
EVENTS = range(EVENT_FIRST_ID, EVENT_FIRST_ID + len(EVENT_MONTHS))
CASTLE_IDS = list(range(REGULAR)) + list(EVENTS)  # the castles with a catalogue and art
PPU = 100  # pixels per world unit, the sprites' default
FRAME_W, FRAME_H = 900, 560  # the castle's drawing frame in pixels; the template's origin is its centre
GROUND = 70  # the top of the castle's hill, in frame pixels from the bottom
ZONES = ("Entrance", "Outer_wall", "Residence", "Towers")  # ZoneTypes 0..3
ZONE_TINTS = {"Entrance": "1,0.85,0.4,1", "Outer_wall": "0.6,0.85,1,1", "Residence": "0.7,1,0.6,1",
              "Towers": "1,0.6,0.8,1"}
# The zones' objects are named as the castle script's fields: EntranceZone, OuterWallZone, ...
ZONE_OBJECTS = {"Entrance": "Entrance", "Outer_wall": "OuterWall", "Residence": "Residence", "Towers": "Towers"}
PRICE_TABLE = "Data/Castles/CastleUpgradesPriceData"
PRICE_TYPE = {0: 0, 1: 1, 2: 1, 3: 1, 4: 1, 5: 2, 6: 2}  # Type_A / Type_B / Type_C by castle
ELEMENT_COUNT = {0: 24, 1: 24, 2: 24, 3: 28, 4: 28, 5: 32, 6: 32}
# An event castle lasts one month: sixteen elements at the first castle's prices (30,200 gold; the
# game charges an event castle's prices as they stand).
for _cid in EVENTS:
    PRICE_TYPE[_cid] = 0
    ELEMENT_COUNT[_cid] = 16

# One palette and shape set per castle.
CASTLES = {
    0: dict(stone="#9a958d", roof="#b8463a", accent="#2f5fb8", plaster="#e8dcc0", timber="#7a5436",
            window="#ffd870", grass="#5f9a3e", flower="#e04a6a", gold="#e8c040", ground="#6e8a46",
            roof_style="cone", merlon=12, tower_windows=2, ox=375, ow=104, oh=280, ix=235, iw=72, ih=225,
            kw=170, kh=235, hx=140, hw=120, hh=130, gw=150, gh=190, wall_h=150),
    1: dict(stone="#c8ac7a", roof="#3a6aa8", accent="#b83a3a", plaster="#f0e2c4", timber="#6a4a30",
            window="#ffe08a", grass="#7aa03e", flower="#f0b040", gold="#f0d060", ground="#a08a50",
            roof_style="pyramid", merlon=14, tower_windows=2, ox=365, ow=116, oh=250, ix=225, iw=80, ih=205,
            kw=190, kh=215, hx=145, hw=130, hh=120, gw=160, gh=180, wall_h=140),
    2: dict(stone="#5e6068", roof="#4f9a86", accent="#e0b030", plaster="#c8c0b0", timber="#4a3a2c",
            window="#ffcc55", grass="#4a7a44", flower="#a070e0", gold="#f0c840", ground="#4f6a40",
            roof_style="tall", merlon=10, tower_windows=3, ox=380, ow=92, oh=310, ix=240, iw=64, ih=250,
            kw=150, kh=255, hx=135, hw=115, hh=140, gw=140, gh=200, wall_h=160),
    3: dict(stone="#e4e0d6", roof="#7a4aa8", accent="#2a9a9a", plaster="#fbf6ea", timber="#8a6a4a",
            window="#fff0a0", grass="#6ab04a", flower="#ff7aa0", gold="#f0d060", ground="#7aa050",
            roof_style="dome", merlon=12, tower_windows=2, ox=370, ow=110, oh=260, ix=230, iw=76, ih=215,
            kw=180, kh=225, hx=140, hw=125, hh=125, gw=150, gh=185, wall_h=145, tower_band=True),
    4: dict(stone="#a85a48", roof="#4e5660", accent="#e8c030", plaster="#e8d6b8", timber="#553a2a",
            window="#ffd060", grass="#5a9040", flower="#ffffff", gold="#e8c040", ground="#6a7a40",
            roof_style="pyramid", merlon=11, tower_windows=3, ox=378, ow=98, oh=295, ix=238, iw=70, ih=235,
            kw=165, kh=245, hx=138, hw=118, hh=135, gw=146, gh=195, wall_h=155, pennant=True),
    5: dict(stone="#7f8a78", roof="#d8742e", accent="#f4f4ec", plaster="#dcd8c0", timber="#5e4630",
            window="#ffdc7a", grass="#3f8a3a", flower="#ffd040", gold="#f0c040", ground="#4a7038",
            roof_style="onion", merlon=12, tower_windows=2, ox=372, ow=106, oh=270, ix=232, iw=74, ih=220,
            kw=175, kh=230, hx=140, hw=122, hh=128, gw=150, gh=188, wall_h=148, tower_band=True),
    6: dict(stone="#a8c0d0", roof="#d8b040", accent="#c02a4a", plaster="#eef4f8", timber="#6a5a50",
            window="#fff4c0", grass="#5a9a6a", flower="#80d0ff", gold="#ffe070", ground="#8aa8b8",
            roof_style="dome", merlon=13, tower_windows=3, ox=382, ow=100, oh=300, ix=240, iw=70, ih=240,
            kw=160, kh=250, hx=138, hw=118, hh=138, gw=146, gh=196, wall_h=158, pennant=True),
}

# The event castles: the shape set of a regular castle and the colours and motif of their month.
# Names and themes follow the story's castles of the month (tools/story/OUTLINE.md).
EVENT_THEMES = {
    "2612": dict(name="Hollyhearth", base=0, motif="snow", stone="#b4aea6", roof="#b83a3a", accent="#2f8a4a",
                 flower="#e03a3a", ground="#dfe8f0", grass="#cfe0ea", sky=("#26365e", "#7a8cb8")),
    "2701": dict(name="Icemantle", base=3, motif="snow", stone="#b8d4e8", roof="#e8f4ff", accent="#5ab0e8",
                 flower="#9ad8ff", ground="#e4eef6", grass="#d0e4f0", sky=("#5a8ac8", "#cfe4f6")),
    "2702": dict(name="Rosewall", base=1, motif="heart", stone="#d8b4a8", roof="#c0304a", accent="#f07a9a",
                 flower="#e0304a", ground="#7a9a4e", grass="#5f9a3e", sky=("#e07a9a", "#f8d8e0")),
    "2703": dict(name="Cloverdown", base=4, motif="clover", stone="#b8bca0", roof="#3f9a4a", accent="#f0d040",
                 flower="#ffffff", ground="#5f9a3e", grass="#4f9a3a", sky=("#5aa0d8", "#d0ecd8")),
    "2704": dict(name="Rainbridge", base=2, motif="rain", stone="#8fa0ae", roof="#3a6ab8", accent="#e8c040",
                 flower="#5ab0e8", ground="#5a8a5a", grass="#4a8a4a", sky=("#5a6a80", "#b0bccc")),
    "2705": dict(name="Bloomhaven", base=5, motif="flower", stone="#e8dcc8", roof="#d060a0", accent="#f0d040",
                 flower="#ff7ab0", ground="#6aa04a", grass="#5aa03e", sky=("#7ab8ec", "#e8f0d8")),
    "2706": dict(name="Sunreach", base=6, motif="sun", stone="#f0e0b4", roof="#e08a2a", accent="#2a8ac8",
                 flower="#ffd040", ground="#d8c890", grass="#8ab04a", sky=("#2a90e0", "#bfe6ff")),
    "2707": dict(name="Coralcove", base=3, motif="shell", stone="#f0ccb4", roof="#e0665a", accent="#2ab0b0",
                 flower="#ff8a70", ground="#e0d098", grass="#6ab05a", sky=("#20a8d8", "#b8ecf0")),
    "2708": dict(name="Dunespire", base=5, motif="sun", stone="#dab87a", roof="#b8642a", accent="#2a5ab0",
                 flower="#e8a030", ground="#d8b870", grass="#a0a050", sky=("#e0a050", "#f8e8b8")),
    "2709": dict(name="Harvestmoor", base=1, motif="wheat", stone="#bc9c70", roof="#c8962a", accent="#8a3a2a",
                 flower="#e8c040", ground="#b8a050", grass="#8a9a40", sky=("#6aa0d0", "#f0e0b0")),
    "2710": dict(name="Gourdhollow", base=2, motif="pumpkin", stone="#6a6272", roof="#e07020", accent="#8a4ab0",
                 flower="#ff9a30", ground="#4a4a3a", grass="#4a5a3a", sky=("#2a2040", "#7a5a6a")),
    "2711": dict(name="Amberleaf", base=4, motif="leaf", stone="#a88c6c", roof="#c0502a", accent="#e0a030",
                 flower="#e07a2a", ground="#9a7a3a", grass="#8a7a30", sky=("#d08a50", "#f4dcb0")),
    "2712": dict(name="Frostbell", base=6, motif="snow", stone="#c8d0e0", roof="#3a5aa0", accent="#e8c040",
                 flower="#ffe070", ground="#e8eef6", grass="#d4e0ec", sky=("#203a6a", "#8aa8d0")),
}


def event_month(cid):
    return EVENT_MONTHS[cid - EVENT_FIRST_ID]


for _cid in EVENTS:
    _theme = EVENT_THEMES[event_month(_cid)]
    CASTLES[_cid] = dict(CASTLES[_theme["base"]])
    CASTLES[_cid].update({k: _theme[k] for k in ("stone", "roof", "accent", "flower", "ground", "grass")})


# Effects each kind shows when its zone decays: (derelict, single fire, fire, smoke).
EFFECTS = {"wall": (1, 1, 1, 1), "tower": (1, 1, 1, 1), "gatehouse": (1, 1, 1, 1), "hall": (1, 1, 1, 1),
           "roof": (0, 0, 1, 1), "gate": (0, 1, 0, 1), "bridge": (0, 1, 0, 0), "garden": (0, 0, 0, 0),
           "flag": (0, 0, 0, 0), "banner": (0, 0, 0, 0), "lantern": (0, 0, 0, 0)}


def layout(cid):
    """The castle's elements in purchase order: (part, kind, zone, centre x, bottom y, w, h, order),
    frame pixels (x from the centre, y from the bottom)."""
    c = CASTLES[cid]
    G = GROUND
    rs = {"cone": 1.0, "pyramid": 0.8, "tall": 1.35, "dome": 0.7, "onion": 1.0}[c["roof_style"]]
    parts = {}

    def put(part, kind, zone, x, y, w, h, order):
        parts[part] = (part, kind, zone, int(x), int(y), int(w), int(h), order)

    def flag_on(part, zone, x, y, order, size=1.0):
        put(part, "flag", zone, x + 27 * size - 5, y - 6, 54 * size, 74 * size, order)

    ox, ow, oh = c["ox"], c["ow"], c["oh"]
    ix, iw, ih = c["ix"], c["iw"], c["ih"]
    kw, kh = c["kw"], c["kh"]
    gw, gh = c["gw"], c["gh"]
    base = G - 10
    kr = int(kw * 0.62 * rs)
    put("Keep", "tower", "Residence", 0, G + 60, kw, kh, 10)
    put("KeepRoof", "roof", "Residence", 0, G + 60 + kh - 4, kw + 30, kr, 12)
    flag_on("KeepFlag", "Residence", 0, G + 60 + kh - 4 + kr * 0.9, 13, 1.2)
    for side, s in (("Left", -1), ("Right", 1)):
        hr = int(c["hw"] * 0.5 * rs)
        put("Hall" + side, "hall", "Residence", s * c["hx"], G + 50, c["hw"], c["hh"], 14)
        put("HallRoof" + side, "roof", "Residence", s * c["hx"], G + 50 + c["hh"] - 2, c["hw"] + 20, hr, 16)
        ir = int(iw * 0.9 * rs)
        put("InnerTower" + side, "tower", "Towers", s * ix, G + 40, iw, ih, 18)
        put("InnerRoof" + side, "roof", "Towers", s * ix, G + 40 + ih - 4, iw + 16, ir, 20)
        flag_on("InnerFlag" + side, "Towers", s * ix, G + 40 + ih - 4 + ir * 0.9, 21, 0.8)
        orr = int(ow * 0.95 * rs)
        put("Tower" + side, "tower", "Towers", s * ox, base, ow, oh, 30)
        put("TowerRoof" + side, "roof", "Towers", s * ox, base + oh - 4, ow + 22, orr, 32)
        flag_on("TowerFlag" + side, "Towers", s * ox, base + oh - 4 + orr * 0.9, 33)
        inner_edge, outer_edge = gw / 2 - 4, ox - ow / 2 + 6
        mid = (inner_edge + outer_edge) / 2
        seg = (outer_edge - inner_edge) / 2
        put("WallInner" + side, "wall", "Outer_wall", s * (inner_edge + seg / 2), base, seg + 8, c["wall_h"], 40)
        put("WallOuter" + side, "wall", "Outer_wall", s * (mid + seg / 2), base, seg + 8, c["wall_h"], 40)
        put("Banner" + side, "banner", "Entrance", s * (inner_edge + seg / 2), base + c["wall_h"] * 0.35, 28, 62, 42)
        put("Lantern" + side, "lantern", "Entrance", s * (gw / 2 + 16), base - 4, 30, 66, 48)
        put("Garden" + side, "garden", "Residence", s * (outer_edge - 70), G - 44, 150, 76, 52)
    put("Gatehouse", "gatehouse", "Entrance", 0, base, gw, gh, 44)
    put("Gate", "gate", "Entrance", 0, base, int(gw * 0.5), int(gh * 0.6), 46)
    put("Bridge", "bridge", "Entrance", 0, G - 54, int(gw * 0.72), 56, 50)
    if cid in EVENTS:
        return [parts[p] for p in EVENT_ORDER]
    order = ["Bridge", "Gate", "Gatehouse", "GardenLeft",
             "WallInnerLeft", "WallInnerRight", "WallOuterLeft", "WallOuterRight",
             "TowerLeft", "TowerRight", "TowerRoofLeft", "TowerRoofRight",
             "Keep", "KeepRoof", "HallLeft", "HallRight",
             "HallRoofLeft", "HallRoofRight", "InnerTowerLeft", "InnerTowerRight",
             "TowerFlagLeft", "TowerFlagRight", "KeepFlag", "GardenRight",
             "InnerRoofLeft", "InnerRoofRight", "BannerLeft", "BannerRight",
             "LanternLeft", "LanternRight", "InnerFlagLeft", "InnerFlagRight"]
    return [parts[p] for p in order[:ELEMENT_COUNT[cid]]]


# An event castle: the gatehouse, the walls, the outer towers and the keep, with no halls or inner
# towers; every zone keeps elements of its own.
EVENT_ORDER = ["Bridge", "Gate", "Gatehouse", "GardenLeft",
               "WallInnerLeft", "WallInnerRight", "WallOuterLeft", "WallOuterRight",
               "TowerLeft", "TowerRight", "TowerRoofLeft", "TowerRoofRight",
               "Keep", "KeepRoof", "KeepFlag", "GardenRight"]


def sprite_dir(cid):
    return "Sprites/Castles/Castle_%d" % cid


def units(v):
    return round(v / PPU, 3)


def piece_position(x, y, w, h):
    """A piece's local position in the castle: its centre, from the frame's centre, in units."""
    return {"x": units(x), "y": units(y + h / 2 - FRAME_H / 2)}


def prices(cid):
    with open(os.path.join(REPO, "assets", PRICE_TABLE + ".json"), encoding="utf-8") as f:
        table = json.load(f)
    return table[("priceA", "priceB", "priceC")[PRICE_TYPE[cid]]]


def catalogue(cid):
    """The castle's catalogue as the JSON record (docs/castles.md)."""
    table = prices(cid)
    items = []
    for i, (part, kind, zone, x, y, w, h, order) in enumerate(layout(cid)):
        pos = piece_position(x, y, w, h)
        derelict, single, fire, smoke = EFFECTS[kind]
        at = {"x": pos["x"], "y": round(pos["y"] + units(h * 0.1), 3), "z": -0.1}
        items.append({
            "upgradeName": "Castle%d_%s" % (cid, part),
            "price": table[i],
            "upgradeIcon": "%s/icon_%s" % (sprite_dir(cid), part),
            "startStateSprite": [{"position": pos, "sprite": "%s/%s_ruined" % (sprite_dir(cid), part),
                                  "localScale": {"x": 1, "y": 1}, "sortingOrder": order}],
            "finishStateSprite": [{"position": pos, "sprite": "%s/%s_restored" % (sprite_dir(cid), part),
                                   "localScale": {"x": 1, "y": 1}, "sortingOrder": order}],
            "zoneType": ZONES.index(zone),
            "derelictData": {
                "derelictEffectNeed": bool(derelict), "singleFireEffectNeed": bool(single),
                "fireEffectNeed": bool(fire), "smokeEffectNeed": bool(smoke),
                "derelictPosition": at,
                "singleFirePosition": {"x": round(at["x"] + units(w * 0.2), 3), "y": round(at["y"] + units(h * 0.2), 3),
                                       "z": -0.1},
                "firePosition": at,
                "smokePosition": {"x": at["x"], "y": round(at["y"] + units(h * 0.3), 3), "z": -0.1},
            },
        })
    return {"upgradesPriceData": PRICE_TABLE, "upgradesPriceType": PRICE_TYPE[cid], "castleUpgradeItems": items}


def zone_boxes(cid):
    """Per zone the frame-pixel box (x0, y0, x1, y1) around its elements."""
    boxes = {}
    for part, kind, zone, x, y, w, h, order in layout(cid):
        b = (x - w / 2, y, x + w / 2, y + h)
        old = boxes.get(zone)
        boxes[zone] = b if old is None else (min(old[0], b[0]), min(old[1], b[1]), max(old[2], b[2]),
                                             max(old[3], b[3]))
    return boxes


def fmt(*values):
    return ",".join(("%g" % v) for v in values)


# The build effects of every regular castle (assets/Prefabs/Castles/Effects/, drawn by hand).
BUILD_EFFECTS = ["Prefabs/Castles/Effects/UpgradeSparkles"]


def castle_template(cid):
    name = "Castle_%d" % cid
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           "<!-- Written by tools/boardart/castles.py; the layout is described in docs/castles.md. -->",
           "<template>", "  <object name=%s>" % quoteattr(name)]
    if cid in RETIRED:
        out += ['    <component type="RestoreScript" CastleId="%d" isEventCastle="true"/>' % cid,
                '    <object name="Backs"/>', '    <object name="TempWeathers"/>',
                '    <object name="MaintenanceMark" active="false"/>', "  </object>", "</template>"]
        return "\n".join(out) + "\n"
    boxes = zone_boxes(cid)
    entrance = boxes["Entrance"]
    popup = (0, units(entrance[3] - FRAME_H / 2) + 0.5)
    out += ['    <component type="RestoreScript" CastleId="%d" isEventCastle="%s" IsFinal="false"'
            ' IsWithoutFinalState="true" upgradesData="Data/Castles/Castle_%d"'
            ' upgradeElementTemplate="Prefabs/Castles/UpgradeElement" RestorePopupOffset="%s"'
            ' MaintenanceMark="@MaintenanceMark"/>' % (cid, "true" if cid in EVENTS else "false", cid,
                                                       fmt(*popup))]
    out += ['    <object name="Backs">',
            '      <object name="Back">',
            '        <transform position="0,%g,0.1"/>' % units(40 - FRAME_H / 2),
            '        <component type="SpriteRenderer" sprite="%s/back" sortingOrder="-10"/>' % sprite_dir(cid),
            "      </object>", "    </object>",
            '    <object name="TempWeathers"/>',
            '    <object name="MaintenanceMark" active="false">',
            '      <transform position="0,%g,0"/>' % units(FRAME_H - 20 - FRAME_H / 2),
            "    </object>",
            '    <object name="RestoreUpgradeEffectTemplates">']
    # The build effects, parked inactive: the castle plays a copy of each on a bought element.
    out += ['      <instance template="%s" active="false"/>' % path for path in BUILD_EFFECTS]
    out += ['    </object>']
    out.append('    <object name="Zones">')
    for zone in ZONES:
        x0, y0, x1, y1 = boxes[zone]
        key = ZONE_OBJECTS[zone]
        out += ['      <object name="%sZone" active="false">' % key,
                '        <transform position="%s"/>' % fmt(units((x0 + x1) / 2), units((y0 + y1) / 2 - FRAME_H / 2), -0.2),
                '        <component type="ZoneClick" zone="%s" color="%s" size="%s"/>'
                % (zone, ZONE_TINTS[zone], fmt(units(x1 - x0), units(y1 - y0))),
                "      </object>"]
    out.append("    </object>")
    out.append('    <object name="DerelictEffectPoints">')
    for zone in ZONES:
        x0, y0, x1, y1 = boxes[zone]
        key = ZONE_OBJECTS[zone]
        out.append('      <object name="%sZone">' % key)
        points = [((x0 + x1) / 2, y1), (x0 + (x1 - x0) * 0.25, (y0 + y1) / 2), (x0 + (x1 - x0) * 0.75, (y0 + y1) / 2)]
        for k, (px, py) in enumerate(points):
            out += ['        <object name="Point_%d">' % k,
                    '          <transform position="%s"/>' % fmt(units(px), units(py - FRAME_H / 2), 0),
                    "        </object>"]
        out.append("      </object>")
    out.append("    </object>")
    out.append('    <object name="Outlines">')
    for zone in ZONES:
        x0, y0, x1, y1 = boxes[zone]
        key = ZONE_OBJECTS[zone]
        out += ['      <object name="%sZone" active="false">' % key,
                '        <transform position="%s"/>' % fmt(units((x0 + x1) / 2), units((y0 + y1) / 2 - FRAME_H / 2), -0.05),
                '        <component type="SpriteRenderer" sprite="%s/outline_%s" sortingOrder="90"/>'
                % (sprite_dir(cid), zone),
                '        <component type="CastleDerelictOutline" zone="%s" popUpOffset="0,0.6"/>' % zone,
                "      </object>"]
    out += ["    </object>", "  </object>", "</template>"]
    return "\n".join(out) + "\n"


ELEMENT_TEMPLATE = """<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/boardart/castles.py. One castle element: the castle names the object after the
     element and adds one child sprite per piece of the catalogue item. -->
<template>
  <object name="UpgradeElement">
    <component type="UpgradeElement"/>
  </object>
</template>
"""

BACKGROUND_W, BACKGROUND_H, BACKGROUND_SCALE = 480, 270, 4.2

BACKGROUND_TEMPLATE = """<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/boardart/castles.py. The sky, mountains and hills behind the castle of the main
     menu: %dx%d pixels drawn %g times, about 20 by 11 units, behind everything of the scene. -->
<template>
  <object name="MainMenuBackground">
    <transform position="0,0,1" scale="%g,%g,1"/>
    <component type="SpriteRenderer" sprite="Sprites/Castles/MainMenuBackground" sortingOrder="-1000"/>
  </object>
</template>
""" % (BACKGROUND_W, BACKGROUND_H, BACKGROUND_SCALE, BACKGROUND_SCALE, BACKGROUND_SCALE)


def template_list():
    return {"restoreScripts": ["Prefabs/Castles/Castle_%d" % cid for cid in range(0, EVENTS.stop)]}


def json_text(value):
    return json.dumps(value, indent=2) + "\n"


# ------------------------------------------------------------------ drawing

def style_of(cid):
    c = CASTLES[cid]
    return {"roof": c["roof_style"], "merlon": c["merlon"], "tower_windows": c["tower_windows"],
            "tower_band": c.get("tower_band", False), "pennant": c.get("pennant", False)}


def draw_element(cid, part, kind, w, h, restored):
    c = CASTLES[cid]
    p = Pix(w, h)
    rng = random.Random("%d/%s/%d" % (cid, part, restored))
    castles_art.KINDS[kind](p, w, h, c, style_of(cid), restored, rng)
    return p


def draw_back(cid):
    p = Pix(FRAME_W, 80)
    castles_art.hill(p, FRAME_W, 80, CASTLES[cid], random.Random("back/%d" % cid))
    return p


def compose(cid, restored_parts, elements=None):
    """The whole castle in its frame: the hill, then the elements by drawing order."""
    frame = Pix(FRAME_W, FRAME_H)
    frame.blit(draw_back(cid), 0, 0)
    elements = elements or {}
    for part, kind, zone, x, y, w, h, order in sorted(layout(cid), key=lambda e: e[7]):
        restored = part in restored_parts
        pic = elements.get((part, restored)) or draw_element(cid, part, kind, w, h, restored)
        frame.blit(pic, int(x - w / 2 + FRAME_W / 2), int(y))
    return frame


def dilate(solid, width, height, r):
    """Separable square dilation of a boolean grid by r cells."""
    def run(line, n):
        prefix = [0]
        for v in line:
            prefix.append(prefix[-1] + v)
        return [1 if prefix[min(n, i + r + 1)] - prefix[max(0, i - r)] > 0 else 0 for i in range(n)]
    rows = [run(row, width) for row in solid]
    cols = [run([rows[y][x] for y in range(height)], height) for x in range(width)]
    return [[cols[x][y] for x in range(width)] for y in range(height)]


def zone_outline(cid, zone, elements):
    x0, y0, x1, y1 = zone_boxes(cid)[zone]
    pad = 4
    w, h = int(x1 - x0) + 2 * pad, int(y1 - y0) + 2 * pad
    mask = Pix(w, h)
    for part, kind, z, x, y, ew, eh, order in layout(cid):
        if z == zone:
            mask.blit(elements[(part, True)], int(x - ew / 2 - x0 + pad), int(y - y0 + pad))
    solid = [[1 if row[i * 4 + 3] > 40 else 0 for i in range(w)] for row in mask.rows]
    grown = dilate(solid, w, h, 3)
    out = Pix(w, h)
    white = bytes(rgba("#ffffff"))
    for j in range(h):
        for i in range(w):
            if grown[j][i] and not solid[j][i]:
                out.rows[j][i * 4:i * 4 + 4] = white
    return out


def icon(pic, size=96):
    scale = min((size - 8) / pic.width, (size - 8) / pic.height)
    small = pic.scaled(max(1, int(pic.width * scale)), max(1, int(pic.height * scale)))
    out = Pix(size, size)
    out.blit(small, (size - small.width) // 2, (size - small.height) // 2)
    return out


def draw_background():
    w, h = BACKGROUND_W, BACKGROUND_H
    p = Pix(w, h)
    top, low = (0.36, 0.58, 0.86, 1.0), (0.78, 0.87, 0.95, 1.0)
    for y in range(h):
        t = y / h
        p.rect(0, y, w, y + 1, tuple(low[i] + (top[i] - low[i]) * t for i in range(4)))
    p.circle(w * 0.8, h * 0.8, 18, "#fff6c8")
    rng = random.Random("menu background")
    for _ in range(6):
        cx, cy = rng.uniform(0, w), rng.uniform(h * 0.6, h * 0.92)
        for k in range(4):
            p.circle(cx + k * 12 - 18, cy + (6 if k in (1, 2) else 0), 11 + (4 if k in (1, 2) else 0), (1, 1, 1, 0.85))
    peaks = [(0, h * 0.42)]
    x = 0
    while x < w:
        x += rng.uniform(30, 60)
        peaks.append((x, h * rng.uniform(0.48, 0.66)))
        x += rng.uniform(20, 40)
        peaks.append((x, h * rng.uniform(0.38, 0.46)))
    p.poly([(0, 0), (w, 0)] + list(reversed(peaks)) + [(0, h * 0.42)], "#8f9fb8")
    for layer, (color, lo, amp) in enumerate((("#6f9a6a", 0.30, 0.05), ("#5a8a4e", 0.18, 0.05))):
        pts = [(w - w * i / 48, h * (lo + amp * (0.5 + 0.5 * math.sin(i / 48 * math.pi * (2 + layer) + layer))))
               for i in range(49)]
        p.poly([(0, 0), (w, 0)] + pts, color)
    return p


# ------------------------------------------------------------------ interface pictures

MENU_CACHE = "Data/UIPrefabs/MainMenu.xml"  # the main menu's template cache, which names them


def ui_sprites():
    """Every interface picture of the castle world: cache name -> asset path (docs/castles.md)."""
    ui, sprites = castles_ui.UI_DIR, {}
    for cid in range(REGULAR):
        for look in ("restored", "ruined"):
            sprites["castle_button_%d_%s" % (cid, look)] = "%s/Buttons/castle_button_%d_%s" % (ui, cid, look)
    for cid in EVENTS:
        month = event_month(cid)
        sprites["castle_button_start_%d" % cid] = "%s/Buttons/castle_button_start_%d" % (ui, cid)
        sprites["CastleInfoBack%s" % month] = "%s/Trophies/CastleInfoBack%s" % (ui, month)
        sprites["Castle%sFinished" % month] = "%s/Finished/Castle%sFinished" % (ui, month)
    for cid in range(REGULAR):  # castle<N>_..., N = 1 to 7 for the castle ids 0 to 6
        for zone in ZONES:
            name = "castle%d_%s" % (cid + 1, castles_ui.ZONE_BUTTON_NAMES[zone])
            sprites[name] = "%s/Zones/%s" % (ui, name)
    for name in ("trophy_empty", "trophy_filled"):
        sprites[name] = "%s/Trophies/%s" % (ui, name)
    for name in ("rain_drop", "bolt", "cloud"):
        sprites["weather_" + name] = "%s/%s" % (castles_ui.WEATHER_DIR, name)
    return sprites


def hammer_frame(k):
    return "%s/Hammer/hammer_anim_%d" % (castles_ui.UI_DIR, k)


def castle_sky(cid):
    if cid in EVENTS:
        return EVENT_THEMES[event_month(cid)]["sky"]
    return ("#5c94dc", "#c6def2")


def compose_zone(cid, zone, elements):
    frame = Pix(FRAME_W, FRAME_H)
    for part, kind, z, x, y, w, h, order in sorted(layout(cid), key=lambda e: e[7]):
        if z == zone:
            frame.blit(elements[(part, True)], int(x - w / 2 + FRAME_W / 2), int(y))
    return frame


def write_ui(w, cid, elements):
    """The castle's interface pictures, from its drawn elements."""
    sprites = ui_sprites()
    parts = {e[0] for e in layout(cid)}
    restored = compose(cid, parts, elements)
    sky = castle_sky(cid)
    if cid < REGULAR:
        ruined = compose(cid, set(), elements)
        w.png(sprites["castle_button_%d_restored" % cid], castles_ui.castle_button(restored, sky, True))
        w.png(sprites["castle_button_%d_ruined" % cid], castles_ui.castle_button(ruined, sky, False))
        for zone in ZONES:
            name = "castle%d_%s" % (cid + 1, castles_ui.ZONE_BUTTON_NAMES[zone])
            tint = tuple(float(v) for v in ZONE_TINTS[zone].split(","))
            w.png(sprites[name], castles_ui.zone_button(compose_zone(cid, zone, elements), tint))
        return
    month = event_month(cid)
    theme = EVENT_THEMES[month]
    w.png(sprites["castle_button_start_%d" % cid], castles_ui.castle_button(restored, sky, True, theme["motif"]))
    w.png(sprites["CastleInfoBack%s" % month], castles_ui.info_back(restored, sky, theme["ground"], theme["motif"]))
    w.png(sprites["Castle%sFinished" % month],
          castles_ui.finished_picture(restored, sky, theme["ground"], theme["motif"]))


def write_ui_common(w):
    sprites = ui_sprites()
    w.png(sprites["trophy_empty"], castles_ui.trophy(False))
    w.png(sprites["trophy_filled"], castles_ui.trophy(True))
    # The repair hammer's template names its frames by path: they are not in the scene's list.
    for k in range(1, castles_ui.HAMMER_FRAMES + 1):
        w.png(hammer_frame(k), castles_ui.hammer(k - 1))
    w.png(sprites["weather_rain_drop"], castles_ui.rain_drop())
    w.png(sprites["weather_bolt"], castles_ui.bolt())
    w.png(sprites["weather_cloud"], castles_ui.cloud())


class Writer:
    def __init__(self, root):
        self.root = root

    def path(self, rel):
        full = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    def png(self, rel, pix):
        write_png(self.path(rel + ".png"), pix.width, pix.height, pix.rows)

    def text(self, rel, content):
        with open(self.path(rel), "w", encoding="utf-8") as f:
            f.write(content)


def text_files():
    """Every text file the tool writes: relative path -> content."""
    files = {"Data/Castles/CastleTemplates.json": json_text(template_list()),
             "Prefabs/Castles/UpgradeElement.xml": ELEMENT_TEMPLATE,
             "Prefabs/Castles/MainMenuBackground.xml": BACKGROUND_TEMPLATE}
    for cid in range(0, EVENTS.stop):
        files["Prefabs/Castles/Castle_%d.xml" % cid] = castle_template(cid)
    for cid in CASTLE_IDS:
        files["Data/Castles/Castle_%d.json" % cid] = json_text(catalogue(cid))
    return files


def write_all(root):
    w = Writer(root)
    for rel, content in text_files().items():
        w.text(rel, content)
    w.png("Sprites/Castles/MainMenuBackground", draw_background())
    write_ui_common(w)
    for cid in CASTLE_IDS:
        d = sprite_dir(cid)
        w.png(d + "/back", draw_back(cid))
        elements = {}
        for part, kind, zone, x, y, ew, eh, order in layout(cid):
            for restored in (False, True):
                pic = draw_element(cid, part, kind, ew, eh, restored)
                elements[(part, restored)] = pic
                w.png("%s/%s_%s" % (d, part, "restored" if restored else "ruined"), pic)
            w.png("%s/icon_%s" % (d, part), icon(elements[(part, True)]))
        for zone in ZONES:
            w.png("%s/outline_%s" % (d, zone), zone_outline(cid, zone, elements))
        write_ui(w, cid, elements)
        print("castle %d: %d elements" % (cid, len(layout(cid))))


# ------------------------------------------------------------------ check

class Problems(list):
    def add(self, where, what):
        self.append("%s: %s" % (where, what))


def check_piece(problems, where, piece, root):
    for field, kind in (("position", dict), ("sprite", str), ("localScale", dict), ("sortingOrder", int)):
        if not isinstance(piece.get(field), kind):
            problems.add(where, "piece field %s missing or not a %s" % (field, kind.__name__))
            return
    for field in ("position", "localScale"):
        if not all(isinstance(piece[field].get(a), (int, float)) for a in ("x", "y")):
            problems.add(where, "piece %s needs numbers x and y" % field)
    if not os.path.isfile(os.path.join(root, piece["sprite"] + ".png")):
        problems.add(where, "sprite %s.png missing" % piece["sprite"])


ITEM_FIELDS = (("upgradeName", str), ("price", int), ("upgradeIcon", str), ("startStateSprite", list),
               ("finishStateSprite", list), ("zoneType", int), ("derelictData", dict))
DERELICT_FLAGS = ("derelictEffectNeed", "singleFireEffectNeed", "fireEffectNeed", "smokeEffectNeed")
DERELICT_POSITIONS = ("derelictPosition", "singleFirePosition", "firePosition", "smokePosition")


def check_catalogue(problems, cid, path, root, seen_names):
    where = path
    try:
        with open(os.path.join(root, path + ".json"), encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        problems.add(where, "cannot be read: %s" % e)
        return
    if data.get("upgradesPriceData") != PRICE_TABLE:
        problems.add(where, "upgradesPriceData is not %s" % PRICE_TABLE)
    if data.get("upgradesPriceType") not in (0, 1, 2):
        problems.add(where, "upgradesPriceType is no price type")
    items = data.get("castleUpgradeItems")
    if not isinstance(items, list) or not items:
        problems.add(where, "castleUpgradeItems missing or empty")
        return
    if len(items) % 4:
        problems.add(where, "%d elements, not a multiple of four" % len(items))
    if cid == 0 and len(items) > 32:
        problems.add(where, "castle 0 has dialogues for at most 32 elements")
    if cid in EVENTS and len(items) >= min(ELEMENT_COUNT[c] for c in range(REGULAR)):
        problems.add(where, "an event castle lasts a month: it should have fewer elements than a regular one")
    try:
        with open(os.path.join(root, PRICE_TABLE + ".json"), encoding="utf-8") as f:
            table = json.load(f)[("priceA", "priceB", "priceC")[data.get("upgradesPriceType", 0)]]
    except (OSError, ValueError, KeyError, IndexError, TypeError):
        table = []
    if len(table) < len(items):
        problems.add(where, "the price table has %d prices for %d elements" % (len(table), len(items)))
    for i, item in enumerate(items):
        at = "%s item %d" % (where, i)
        if not isinstance(item, dict):
            problems.add(at, "not an object")
            continue
        bad = [f for f, kind in ITEM_FIELDS if not isinstance(item.get(f), kind) or isinstance(item.get(f), bool)
               and kind is int]
        if bad:
            problems.add(at, "fields missing or of the wrong type: %s" % ", ".join(bad))
            continue
        name = item["upgradeName"]
        if not name:
            problems.add(at, "empty upgradeName")
        elif name in seen_names:
            problems.add(at, "upgradeName %s already used by %s" % (name, seen_names[name]))
        else:
            seen_names[name] = path
        if item["price"] <= 0:
            problems.add(at, "price %d is not positive" % item["price"])
        elif i < len(table) and item["price"] != table[i]:
            problems.add(at, "price %d differs from the price table's %d" % (item["price"], table[i]))
        if item["zoneType"] not in range(4):
            problems.add(at, "zoneType %d is no real zone" % item["zoneType"])
        if not os.path.isfile(os.path.join(root, item["upgradeIcon"] + ".png")):
            problems.add(at, "icon %s.png missing" % item["upgradeIcon"])
        for field in ("startStateSprite", "finishStateSprite"):
            if not item[field]:
                problems.add(at, "%s is empty: the element has no %s look" % (
                    field, "ruined" if field.startswith("start") else "restored"))
            for piece in item[field]:
                check_piece(problems, "%s %s" % (at, field), piece if isinstance(piece, dict) else {}, root)
        if item["startStateSprite"] and item["finishStateSprite"] and \
                item["startStateSprite"][0].get("sprite") == item["finishStateSprite"][0].get("sprite"):
            problems.add(at, "the ruined and restored looks are the same picture")
        dd = item["derelictData"]
        for flag in DERELICT_FLAGS:
            if not isinstance(dd.get(flag), bool):
                problems.add(at, "derelictData.%s missing or not a bool" % flag)
        for pos in DERELICT_POSITIONS:
            v = dd.get(pos)
            if not isinstance(v, dict) or not all(isinstance(v.get(a), (int, float)) for a in ("x", "y", "z")):
                problems.add(at, "derelictData.%s needs numbers x, y and z" % pos)


def check(root):
    problems = Problems()
    for rel, content in text_files().items():
        full = os.path.join(root, rel)
        try:
            with open(full, encoding="utf-8") as f:
                shipped = f.read()
        except OSError:
            problems.add(rel, "missing (run tools/boardart/castles.py)")
            continue
        if shipped != content:
            problems.add(rel, "differs from what tools/boardart/castles.py writes")
    try:
        with open(os.path.join(root, "Data/Castles/CastleTemplates.json"), encoding="utf-8") as f:
            templates = json.load(f)["restoreScripts"]
    except (OSError, ValueError, KeyError) as e:
        problems.add("Data/Castles/CastleTemplates.json", "cannot be read: %s" % e)
        templates = []
    seen_names = {}
    for position, path in enumerate(templates):
        try:
            tree = ET.parse(os.path.join(root, path + ".xml"))
        except (OSError, ET.ParseError) as e:
            problems.add(path, "cannot be read: %s" % e)
            continue
        obj = tree.getroot().find("object")
        script = obj.find("component[@type='RestoreScript']") if obj is not None else None
        if script is None:
            problems.add(path, "no RestoreScript on the root object")
            continue
        if script.get("CastleId") != str(position):
            problems.add(path, "CastleId %s at position %d" % (script.get("CastleId"), position))
        if position not in RETIRED:
            if script.get("isEventCastle") != ("true" if position in EVENTS else "false"):
                problems.add(path, "isEventCastle should be %s" % ("true" if position in EVENTS else "false"))
            catalogue_path = script.get("upgradesData")
            if not catalogue_path:
                problems.add(path, "no upgradesData")
                continue
            check_catalogue(problems, position, catalogue_path, root, seen_names)
            for child in ("Backs/Back", "Zones/EntranceZone", "Zones/OuterWallZone", "Zones/ResidenceZone",
                          "Zones/TowersZone", "Outlines/EntranceZone", "DerelictEffectPoints/TowersZone/Point_0"):
                node = obj
                for name in child.split("/"):
                    node = node.find("object[@name='%s']" % name) if node is not None else None
                if node is None:
                    problems.add(path, "no object %s" % child)
            for renderer in obj.iter("component"):
                sprite = renderer.get("sprite")
                if sprite and not os.path.isfile(os.path.join(root, sprite + ".png")):
                    problems.add(path, "sprite %s.png missing" % sprite)
            element = script.get("upgradeElementTemplate")
            if not element or not os.path.isfile(os.path.join(root, element + ".xml")):
                problems.add(path, "element template %s missing" % element)
            effects = obj.find("object[@name='RestoreUpgradeEffectTemplates']")
            placed = [e.get("template") for e in effects.findall("instance")] if effects is not None else []
            if not placed:
                problems.add(path, "no build effect in RestoreUpgradeEffectTemplates")
            for effect in placed:
                if not effect or not os.path.isfile(os.path.join(root, effect + ".xml")):
                    problems.add(path, "build effect template %s missing" % effect)
        elif script.get("isEventCastle") != "true" or script.get("upgradesData"):
            problems.add(path, "a retired event castle should be an empty event-castle template")
    try:
        cache = ET.parse(os.path.join(root, MENU_CACHE)).getroot()
        cached = {e.get("name"): e.get("path") for e in cache.findall("sprite")}
    except (OSError, ET.ParseError) as e:
        problems.add(MENU_CACHE, "cannot be read: %s" % e)
        cached = {}
    for name, path in ui_sprites().items():
        if not os.path.isfile(os.path.join(root, path + ".png")):
            problems.add(path, "picture %s.png missing (run tools/boardart/castles.py)" % path)
        if cached.get(name) != path:
            problems.add(MENU_CACHE, 'needs <sprite name="%s" path="%s"/>' % (name, path))
    if len(templates) != EVENTS.stop:
        problems.add("Data/Castles/CastleTemplates.json", "%d templates, not one per id 0 to %d" % (
            len(templates), EVENTS.stop - 1))
    for line in problems:
        print(line, file=sys.stderr)
    if problems:
        print("%d problem(s) in the castles' data" % len(problems), file=sys.stderr)
        return 1
    print("castles: %d templates, %d elements checked" % (len(templates), len(seen_names)))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(REPO, "assets"))
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--preview", metavar="DIR")
    parser.add_argument("castle", nargs="?", type=int, default=0)
    args = parser.parse_args()
    root = os.path.normpath(args.assets)
    if args.check:
        return check(root)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        parts = [e[0] for e in layout(args.castle)]
        sky = draw_background().scaled(FRAME_W, FRAME_H)
        for name, restored in (("ruined", ()), ("restored", parts)):
            pic = Pix(FRAME_W, FRAME_H)
            pic.blit(sky, 0, 0)
            pic.blit(compose(args.castle, set(restored)), 0, 0)
            write_png(os.path.join(args.preview, "castle_%d_%s.png" % (args.castle, name)), pic.width, pic.height,
                      pic.rows)
        return 0
    write_all(root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
