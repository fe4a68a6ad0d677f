"""Icons of the board items (the pictures a found item shows in its rock, rising from the board
and in the docks): one 62 x 62 picture per item type, named after the type. Each kind of item
has its own shape; the colour tells the items of one kind apart."""

import hashlib
import math

from raster import Canvas, box, circle, ellipse, hex_rgb, polygon, regular, ring, segment, shade, union, with_alpha
from pieces import INK, grad, radial

T = 62

# Every item type name of profile/GameDataEnums.h that can lie on a board or in the bag.
COLLECTIBLES = ["gold_nugget", "diamond", "silver_ore", "rune_dust", "mystic_crystal", "obsidian_shard",
                "arcane_cinders", "FirebrandsAmulet"]
RUNES = ["RuneOfAriel", "RuneOfPersephone", "RuneOfTheSunnyDale", "RuneOfDHoffryn", "RuneOfKobol", "RuneOfRagnar",
         "RuneOfEvangelion", "RuneOfAnatoray", "RuneOfDisith", "RuneOfArcadia"]
CHARGERS = {"Insta_bomb": "#ff8a2a", "Insta_jump": "#7cf05a", "Insta_lightning": "#8ac8ff",
            "Insta_tornado": "#d8e8f0", "Insta_morningstar": "#4ae0d0", "Insta_fire": "#ff5a1a"}
TOOLS = ["OB_battleshield", "OB_torch", "OB_woodplanks", "OB_pickaxe", "OB_lantern", "OB_paintbrush", "OB_cogs",
         "OB_magicwand", "OB_machete", "OB_pipewrench", "OB_mirror", "OB_doorkey", "OB_crowbar", "OB_file"]
GEM_KEYS = {"triangle_gem": ("#4a8aff", 3), "diamond_gem": ("#ff9a2a", 4), "circle_gem": ("#ff4a3a", 0),
            "oval_gem": ("#5ad05a", -1)}
KEYS = {"gold_treasure_chest_key": "#ffd84a", "silver_treasure_chest_key": "#c8d0d8"}
OTHERS = ["PhoenixFeather", "TradeTicket", "SlotToken"]
QUEST = ["Quest_Bandage", "Quest_Dagger", "Quest_DragonGlass", "Quest_DriftSugar", "Quest_EmberSeed",
         "Quest_ExplorerAmulet", "Quest_ExplorerJournal", "Quest_ExplorerRing", "Quest_FadeCluster",
         "Quest_FleetTincture", "Quest_GlintShard", "Quest_GloomEssence", "Quest_GlowSugar", "Quest_Horn",
         "Quest_LeatherBracer", "Quest_LightHelmet", "Quest_Mask", "Quest_Medallion", "Quest_MugShroom",
         "Quest_RabbitFoot", "Quest_Rune", "Quest_ScorchPod", "Quest_Scroll", "Quest_Seedling",
         "Quest_SteelBreastplate", "Quest_SturdyShield", "Quest_Wire", "Quest_Leather", "Quest_String"]


def colour_of(name):
    """A fixed, well-saturated colour for a name."""
    h = int(hashlib.sha1(name.encode()).hexdigest()[:6], 16)
    hue = (h % 360) / 360.0
    r, g, b = (0.5 + 0.45 * math.cos(2 * math.pi * (hue + k / 3.0)) for k in range(3))
    return (r, g, b, 1.0)


def gem(c, sides=6):
    cv = Canvas(T, T, ss=3)
    cv.shape(polygon(regular(31, 33, 22, sides, -90)), radial(c, 26, 26, 28), INK, 2.0)
    cv.paint(polygon(regular(31, 33, 11, sides, -90)), with_alpha(shade(c, 0.55), 0.8))
    return cv


def nugget(c):
    cv = Canvas(T, T, ss=3)
    lump = union(circle(25, 34, 14), circle(38, 30, 13), circle(32, 40, 12))
    cv.shape(lump, radial(c, 26, 26, 26), INK, 2.0)
    cv.paint(circle(27, 28, 3.5), with_alpha((1, 1, 1, 1), 0.7))
    return cv


def rune(c, index):
    cv = Canvas(T, T, ss=3)
    stone = hex_rgb("#9a927f")
    cv.shape(ellipse(31, 32, 23, 26), grad(stone, 6, 58, 0.3, -0.35), INK, 2.0)
    glow = shade(c, 0.2)
    cx, cy = 31, 32
    strokes = [((0, -14), (0, 14))] + [((0, -6 + (index % 3) * 5), (9 * (1 if index % 2 else -1), -12 + index))]
    strokes.append(((0, 4), (-8 * (1 if index % 4 < 2 else -1), 12 - index % 5)))
    for (ax, ay), (bx, by) in strokes:
        cv.paint(segment(cx + ax, cy + ay, cx + bx, cy + by, 3.0), with_alpha(glow, 0.55))
        cv.paint(segment(cx + ax, cy + ay, cx + bx, cy + by, 1.4), shade(c, 0.6))
    return cv


def charger(c):
    cv = Canvas(T, T, ss=3)
    cv.shape(circle(31, 31, 24), radial(c, 24, 24, 30), INK, 2.0)
    cv.paint(ring(31, 31, 18, 2.0), with_alpha((1, 1, 1, 1), 0.6))
    bolt = polygon([(34, 12), (22, 34), (30, 34), (26, 50), (40, 26), (32, 26)])
    cv.shape(bolt, hex_rgb("#fff6c0"), INK, 1.2)
    return cv


def tool(c, index):
    cv = Canvas(T, T, ss=3)
    handle = hex_rgb("#8a5a32")
    angle = math.radians(45 + (index % 3) * 15)
    hx, hy = 31 + 20 * math.cos(angle), 31 + 20 * math.sin(angle)
    cv.shape(segment(31 - 16 * math.cos(angle), 31 - 16 * math.sin(angle), hx, hy, 4.0), grad(handle, 10, 52), INK,
             1.5)
    head_x, head_y = 31 - 14 * math.cos(angle), 31 - 14 * math.sin(angle)
    shapes = [box(head_x, head_y, 13, 6, 3), circle(head_x, head_y, 10), polygon(regular(head_x, head_y, 12, 3 + index % 4))]
    cv.shape(shapes[index % 3], radial(c, head_x - 4, head_y - 4, 16), INK, 2.0)
    return cv


def key(c):
    cv = Canvas(T, T, ss=3)
    cv.shape(ring(20, 24, 10, 5), radial(c, 16, 18, 16), INK, 1.5)
    cv.shape(union(box(38, 36, 16, 3.5), box(48, 43, 3, 6), box(40, 43, 3, 5)), grad(c, 30, 50), INK, 1.5)
    return cv


def treasure_map():
    cv = Canvas(T, T, ss=3)
    paper = hex_rgb("#e8d8a8")
    cv.shape(polygon([(8, 14), (22, 10), (40, 16), (54, 12), (54, 48), (40, 52), (22, 46), (8, 50)]),
             grad(paper, 10, 52, 0.2, -0.2), INK, 1.8)
    for a, b in (((16, 40), (26, 30)), ((26, 30), (34, 36)), ((34, 36), (42, 24))):
        cv.paint(segment(a[0], a[1], b[0], b[1], 1.0), hex_rgb("#a0402a"))
    cv.paint(segment(40, 20, 46, 28, 1.6), hex_rgb("#c02a1a"))
    cv.paint(segment(46, 20, 40, 28, 1.6), hex_rgb("#c02a1a"))
    return cv


def parcel(c, index):
    """Quest and other bag items: a wrapped bundle with the item's own colour."""
    cv = Canvas(T, T, ss=3)
    shapes = [box(31, 33, 18, 16, 5), circle(31, 32, 19), polygon(regular(31, 33, 21, 5 + index % 3))]
    cv.shape(shapes[index % 3], radial(c, 24, 24, 30), INK, 2.0)
    cv.paint(segment(31, 14, 31, 50, 1.8), with_alpha(shade(c, 0.6), 0.8))
    return cv


def all_icons():
    """Item type name -> canvas, for every item a board can hide or the bag can hold."""
    icons = {}
    for i, name in enumerate(COLLECTIBLES):
        c = colour_of(name)
        icons[name] = nugget(hex_rgb("#e8b830") if name == "gold_nugget" else c) if i % 2 == 0 else gem(c, 5 + i % 3)
    for i, name in enumerate(RUNES):
        icons[name] = rune(colour_of(name), i)
    for name, colour in CHARGERS.items():
        icons[name] = charger(hex_rgb(colour))
    for i, name in enumerate(TOOLS):
        icons[name] = tool(colour_of(name), i)
    for name, (colour, sides) in GEM_KEYS.items():
        c = hex_rgb(colour)
        if sides > 0:
            icons[name] = gem(c, sides)
        else:
            cv = Canvas(T, T, ss=3)
            cv.shape(circle(31, 32, 21) if sides == 0 else ellipse(31, 32, 15, 22), radial(c, 25, 25, 26), INK, 2.0)
            icons[name] = cv
    for name, colour in KEYS.items():
        icons[name] = key(hex_rgb(colour))
    icons["treasure_map"] = treasure_map()
    for i, name in enumerate(OTHERS + QUEST):
        icons[name] = parcel(colour_of(name), i)
    return icons
