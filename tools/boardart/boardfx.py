"""The board's animations: the tile destroy animations (bursts of the layer's own material,
drawn frame by frame), the pieces' extra layers (the crow's second head pose, the owl's
eyelids, the bomb's fuse sparks, the amphora's glints), the power-up dock's unlock bursts and
the spark the main menu's helper pop-up flies to the donkey panel.

Each destroy animation is a template with a sprite renderer and a FrameAnimator
(board/effects/FrameAnimator.h) that shows its frames once and then hides itself; the tile
removal creates it on the cell and destroys it after 1.5 s. Fixed seeds: a run writes the same
files each time.
"""

import math
import random

from raster import Canvas, box, circle, ellipse, grow, hex_rgb, polygon, segment, shade, with_alpha
from pieces import INK

S = 96  # a destroy frame: a cell (62 px) and the debris thrown past its edges
FRAMES = 8
FRAME_TIME = 0.06
C = S / 2.0
DESTROY_FOLDER = "Sprites/Board/Effects/Destroy/"
ANIMATIONS = "Prefabs/Board/Animations/"


# ------------------------------------------------------------------ debris shapes

def _rotated(points, x, y, angle):
    ca, sa = math.cos(angle), math.sin(angle)
    return [(x + px * ca - py * sa, y + px * sa + py * ca) for px, py in points]


def _clod(x, y, r, angle):
    return polygon(_rotated([(-r, -0.6 * r), (-0.2 * r, -r), (0.9 * r, -0.5 * r), (r, 0.5 * r), (0.1 * r, r),
                             (-0.8 * r, 0.6 * r)], x, y, angle))


def _blade(x, y, r, angle):
    return polygon(_rotated([(-0.25 * r, 1.4 * r), (0.25 * r, 1.4 * r), (0.05 * r, -1.6 * r)], x, y, angle))


def _grain(x, y, r, angle):
    return circle(x, y, 0.55 * r)


def _splinter(x, y, r, angle):
    return polygon(_rotated([(-1.7 * r, -0.35 * r), (1.5 * r, -0.45 * r), (1.9 * r, 0.1 * r), (1.4 * r, 0.4 * r),
                             (-1.6 * r, 0.35 * r)], x, y, angle))


def _shard(x, y, r, angle):
    return polygon(_rotated([(-r, -0.7 * r), (1.2 * r, -0.2 * r), (-0.3 * r, 1.1 * r)], x, y, angle))


def _star(x, y, r, angle):
    pts = []
    for i in range(8):
        rr = r * (1.3 if i % 2 == 0 else 0.4)
        a = angle + math.pi / 4 * i
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return polygon(pts)


def _rod(x, y, r, angle):
    return polygon(_rotated([(-1.8 * r, -0.3 * r), (1.8 * r, -0.3 * r), (1.8 * r, 0.3 * r), (-1.8 * r, 0.3 * r)], x, y,
                            angle))


SHAPES = {"clod": _clod, "blade": _blade, "grain": _grain, "splinter": _splinter, "shard": _shard, "star": _star,
          "rod": _rod}

# Destroy animation -> (debris: (shape, colours, count, size), dust colour or None, gravity, flash colour or None).
# The iron bars' animation keeps the name the tile removal asks for; it throws bent bar pieces.
DESTROY = {
    "tile2_destroy_anim": ([("clod", ("#8a5a34", "#6e4526", "#a57246"), 12, 4.2)], "#9a7350", 1.0, None),
    "tile3_destroy_anim": ([("blade", ("#5fae3c", "#7fcf4e", "#3f8a2a"), 14, 3.6),
                            ("clod", ("#7a5230",), 4, 3.0)], "#8ec46a", 0.8, None),
    "tile4_destroy_anim": ([("grain", ("#e8cf8a", "#d4b46a", "#f4e2a8"), 26, 3.2)], "#ecd9a0", 1.2, None),
    "tile5_destroy_anim": ([("splinter", ("#b9834a", "#9a6a36", "#d09a5c"), 11, 4.0)], "#c9a070", 1.1, None),
    "tile6_destroy_anim": ([("clod", ("#5e3d25", "#4a2f1c", "#77502f"), 13, 4.5)], "#6e5038", 1.0, None),
    "tile7_destroy_anim": ([("clod", ("#5e3d25", "#77502f"), 10, 4.3), ("blade", ("#5fae3c", "#7fcf4e"), 8, 3.4)],
                           "#6e5038", 1.0, None),
    "tile8_destroy_anim": ([("star", ("#ffe36a", "#fff2b0", "#f5c030"), 12, 3.6)], None, 0.25, "#ffe89a"),
    "itemsinrock_destroy_anim": ([("shard", ("#8d8f99", "#6f717c", "#a9abb4"), 12, 4.6)], "#a0a0a8", 1.1, None),
    "grass_destroy_anim": ([("rod", ("#7c8694", "#5d6674", "#9aa4b2"), 9, 4.0), ("shard", ("#c0c8d4",), 5, 2.6)],
                           "#9aa2ae", 1.0, None),
}


def destroy_frames(name):
    debris, dust, gravity, flash = DESTROY[name]
    rng = random.Random(sum(map(ord, name)))
    pieces = []
    for shape, colours, count, size in debris:
        for i in range(count):
            angle = (i + rng.uniform(-0.35, 0.35)) * 2 * math.pi / count
            pieces.append({
                "shape": SHAPES[shape], "colour": hex_rgb(rng.choice(colours)), "size": size * rng.uniform(0.75, 1.25),
                "dx": math.cos(angle), "dy": math.sin(angle) - 0.35, "reach": rng.uniform(22, 40),
                "start": rng.uniform(2, 12), "spin0": rng.uniform(0, 6.28), "spin": rng.uniform(-5, 5),
            })
    frames = []
    for f in range(FRAMES):
        t = (f + 1) / float(FRAMES)
        cv = Canvas(S, S, ss=2)
        if dust:
            col = hex_rgb(dust)
            for k, (rx, ry) in enumerate(((-9, 4), (8, 6), (0, -6), (-4, 9), (6, -3))):
                r = 8 + 18 * t + k
                cx, cy = C + rx * (0.5 + t), C + ry * (0.5 + t) - 4 * t
                cv.paint(circle(cx, cy, r), with_alpha(col, 0.32 * (1 - t) ** 1.5),
                         bbox=(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))
        if flash and t < 0.5:
            col = hex_rgb(flash)
            r = 10 + 36 * t
            cv.paint(circle(C, C, r), with_alpha(col, 0.55 * (1 - 2 * t)), bbox=(C - r, C - r, C + r, C + r))
            for a in range(4):
                ang = a * math.pi / 2 + math.pi / 4
                cv.paint(segment(C, C, C + r * 1.2 * math.cos(ang), C + r * 1.2 * math.sin(ang), 1.6),
                         with_alpha((1, 1, 1, 1), 0.8 * (1 - 2 * t)))
        for p in pieces:
            d = p["start"] + p["reach"] * (1 - (1 - t) ** 2)
            x = C + p["dx"] * d
            y = C + p["dy"] * d + gravity * 30 * t * t
            r = p["size"] * (1 - 0.35 * t)
            alpha = 1.0 if t < 0.55 else max(0.0, 1 - (t - 0.55) / 0.45)
            if alpha <= 0.02:
                continue
            sdf = p["shape"](x, y, r, p["spin0"] + p["spin"] * t)
            bbox = (x - 3 * r - 2, y - 3 * r - 2, x + 3 * r + 2, y + 3 * r + 2)
            cv.paint(grow(sdf, 0.9), with_alpha(shade(p["colour"], -0.55), alpha), bbox=bbox)
            cv.paint(sdf, with_alpha(p["colour"], alpha), bbox=bbox)
        frames.append(cv)
    return frames


def animated_object(name, frame_paths, layer, order, frame_time=FRAME_TIME, loop=False, indent="  "):
    return (indent + '<object name="%s">\n' % name
            + indent + '  <component type="SpriteRenderer" sprite="%s" sortingLayerName="%s" sortingOrder="%d"/>\n'
            % (frame_paths[0], layer, order)
            + indent + '  <component type="FrameAnimator" frames="%s" frameTime="%g" loop="%s"/>\n'
            % (";".join(frame_paths), frame_time, "true" if loop else "false")
            + indent + "</object>\n")


def write_destroy_animations(w):
    for name in sorted(DESTROY):
        paths = []
        for i, frame in enumerate(destroy_frames(name)):
            path = DESTROY_FOLDER + "%s_%d" % (name, i)
            w.png(path, frame)
            paths.append(path)
        w.template(ANIMATIONS + name, animated_object(name, paths, "TopEffects", 10), "Animations")


# ------------------------------------------------------------------ the pieces' extra layers

class _Turned:
    """A canvas seen turned by an angle about a point: shapes painted on it land rotated."""

    def __init__(self, cv, cx, cy, degrees):
        self.cv, self.cx, self.cy = cv, cx, cy
        a = math.radians(degrees)
        self.ca, self.sa = math.cos(a), math.sin(a)

    def _back(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return self.cx + dx * self.ca + dy * self.sa, self.cy - dx * self.sa + dy * self.ca

    def paint(self, sdf, colour, bbox=None, opacity=1.0):
        def turned(x, y):
            return sdf(*self._back(x, y))
        fill = (lambda x, y: colour(*self._back(x, y))) if callable(colour) else colour
        self.cv.paint(turned, fill, None, opacity)

    def shape(self, sdf, fill, outline=None, width=2.0, bbox=None):
        if outline is not None:
            self.paint(grow(sdf, width), outline)
        self.paint(sdf, fill)


def crow_turned(draw_crow, T):
    """The crow with its head cocked up: the second pose of its idle turn."""
    cv = Canvas(T, T, ss=3)
    draw_crow(_Turned(cv, T * 0.45, T * 0.6, -16), T)
    return cv


def owl_eyelids(T):
    """Closed lids over the white owl's eyes, shown for a blink."""
    k = T / 62.0
    cv = Canvas(T, T, ss=3)
    lid = hex_rgb("#e6e9f0")
    for ex in (23, 39):
        cv.paint(circle(ex * k, 28 * k, 8.3 * k), INK)
        cv.paint(circle(ex * k, 28 * k, 7.6 * k), lid)
        cv.paint(ellipse(ex * k, 29.5 * k, 6.2 * k, 1.2 * k), INK)
    return cv


def glint():
    cv = Canvas(16, 16, ss=4)
    cv.paint(_star(8, 8, 5.2, 0), (1, 1, 0.85, 1))
    cv.paint(circle(8, 8, 1.8), (1, 1, 1, 1))
    return cv


# Sparks off a lit fuse, and glints rising off a glowing amphora: idle particles that follow the
# show-animations setting through the piece's ChipAnimationController.
FUSE_SPARKS = ('    <object name="FuseSparks">\n'
               '      <transform position="0.18,0.25,0"/>\n'
               '      <component type="ParticleSystem" looping="true" duration="1" rateOverTime="14" '
               'startLifetime="0.35" startSpeed="0.6" startSize="0.05" direction="70" spread="120" '
               'gravity="0,-1.5" startColor="1,0.85,0.3,1" colorOverLifetime="0:#FFFFFFFF;1:#FF600000" '
               'sortingLayerName="Chips" sortingOrder="2"/>\n'
               '    </object>\n')
AMPHORA_GLINTS = ('    <object name="Glints">\n'
                  '      <component type="ParticleSystem" looping="true" duration="1" rateOverTime="3" '
                  'startLifetime="0.9" startSpeed="0.12" startSize="0.1" direction="90" spread="60" '
                  'shape="Circle" shapeRadius="0.2" sprite="Sprites/Board/Effects/glint" '
                  'colorOverLifetime="0:#FFFFFF00;0.3:#FFFFFFFF;1:#FFFFFF00" sizeOverLifetime="0:0.4;0.4:1;1:0.3" '
                  'sortingLayerName="Chips" sortingOrder="2"/>\n'
                  '    </object>\n')


def chip_extras(chip_type):
    """The components on a board piece's root and the children after its "art", by piece."""
    if chip_type == 10:
        return ('    <component type="CrowHeadChanger" renderer1="@art" renderer2="@art2"/>\n',
                '    <object name="art2">\n'
                '      <component type="SpriteRenderer" sprite="Sprites/Board/Chips/chip_10_turned" '
                'sortingLayerName="Chips" sortingOrder="0"/>\n'
                '    </object>\n')
    if chip_type == 12:
        return ('    <component type="OwlEyesBlinker" ARenderer="@eyes"/>\n',
                '    <object name="eyes">\n'
                '      <component type="SpriteRenderer" sprite="Sprites/Board/Chips/chip_12_blink" '
                'sortingLayerName="Chips" sortingOrder="1"/>\n'
                '    </object>\n')
    if chip_type == 14:
        return ('    <component type="ChipAnimationController" particleSystem="@Glints"/>\n', AMPHORA_GLINTS)
    if chip_type == 15:
        return ('    <component type="ChipAnimationController" particleSystem="@FuseSparks"/>\n', FUSE_SPARKS)
    return "", ""


def write_chip_layers(w, draw_crow, T):
    w.png("Sprites/Board/Chips/chip_10_turned", crow_turned(draw_crow, T))
    w.png("Sprites/Board/Chips/chip_12_blink", owl_eyelids(T))
    w.png("Sprites/Board/Effects/glint", glint())


# ------------------------------------------------------------------ unlock bursts and scene effects

def ring_burst(t, colour, size=128):
    """A ring of sparks thrown out from the middle, fading: frame t (0..1) of an unlock burst."""
    cv = Canvas(size, size, ss=2)
    c = size / 2.0
    col = hex_rgb(colour)
    r = 10 + 44 * t
    cv.paint(circle(c, c, r), with_alpha(col, 0.35 * (1 - t)), bbox=(c - r, c - r, c + r, c + r))
    cv.paint(circle(c, c, r * 0.6), with_alpha((1, 1, 0.9, 1), 0.5 * (1 - t) ** 2), bbox=(c - r, c - r, c + r, c + r))
    for i in range(12):
        a = i * math.pi / 6 + 0.2
        d = 12 + 46 * (1 - (1 - t) ** 2)
        x, y = c + d * math.cos(a), c + d * math.sin(a)
        rr = 5.5 * (1 - 0.6 * t)
        cv.paint(_star(x, y, rr, a), with_alpha(col, 1 - t * t), bbox=(x - 9, y - 9, x + 9, y + 9))
    return cv


UNLOCK_BURSTS = {"Bonus_unlock_particle": ("#ffd84a", 10, 0.08), "PowerUpSlotOpen_particle": ("#8ae8ff", 12, 0.09)}


# Plays of an unlock burst: two rings 0.3 s apart and the fade end well inside the 3 s and 5 s
# the dock gives its two bursts.
UNLOCK_PLAYS = 2


def write_unlock_bursts(w):
    """The power-up dock's unlock bursts, drawn in the dock's interface: an image that plays its
    frames UNLOCK_PLAYS times (an UnlockObstacleAnimController on the "Burst" child), fades and
    removes the burst. Listed as the cache's particles (the dock asks for them there)."""
    for name, (colour, count, frame_time) in sorted(UNLOCK_BURSTS.items()):
        paths = []
        for i in range(count):
            path = "Sprites/Board/Effects/Unlock/%s_%d" % (name, i)
            w.png(path, ring_burst((i + 1) / float(count), colour))
            paths.append(path)
        body = ('  <object name="%s" layer="5">\n' % name
                + '    <component type="RectTransform" sizeDelta="160,160"/>\n'
                + '    <object name="Burst" layer="5">\n'
                + '      <component type="RectTransform" sizeDelta="160,160"/>\n'
                + '      <component type="Image" sprite="%s" raycastTarget="false"/>\n' % paths[0]
                + '      <component type="FrameAnimator" frames="%s" frameTime="%g"/>\n' % (";".join(paths), frame_time)
                + '      <component type="UnlockObstacleAnimController" Count="%d" Delay="0.3"/>\n' % UNLOCK_PLAYS
                + "    </object>\n"
                + "  </object>\n")
        w.template("Prefabs/Board/Particles/" + name, body, "Particles")


def write_scene_effects(w):
    # The spark that flies from the helper's button to the donkey panel, in the main menu.
    w.png("Sprites/UI/Effects/upgrade_spark", ring_burst(0.25, "#ffd84a", 64))
    w.template("Prefabs/Match3/Board/Effects/UnlockUpgradeParticle",
               '  <object name="UnlockUpgradeParticle" layer="5">\n'
               '    <component type="RectTransform" sizeDelta="90,90"/>\n'
               '    <component type="Image" sprite="Sprites/UI/Effects/upgrade_spark" raycastTarget="false"/>\n'
               '  </object>\n')


def write(w, draw_crow, T):
    write_destroy_animations(w)
    w.lists["Animations"].sort()
    write_chip_layers(w, draw_crow, T)
    write_unlock_bursts(w)
