"""Puts the interface skin (uiskin.py) on the templates' plain coloured images: a button's own
image gets the button skin (a square close button the close skin), a board or a window's
background the panel skin, or the parchment one when its colour is light. The image keeps its
colour as the tint. Left as they are: images with a sprite or a type already, see-through
ones (shades, hit areas), white ones (pictures the code fills in; the white language buttons
excepted), meters, bars and their
fills, masks, icons and marks, swatches under 44 units, and screen backgrounds.

Run from the repository root after changing the rules: python3 tools/boardart/uiskin_apply.py
[--dry-run]; it edits the templates' text in place and prints what it skinned."""

import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uiskin import BORDERS, FOLDER  # noqa: E402

ROOTS = ["assets/Prefabs/UI", "assets/UiXml"]
# Templates left flat on purpose (none today).
KEEP_FILES = re.compile(r"(?!)")
KEEP_NAMES = re.compile(r"^(Icon.*|.*Image|.*Icon|Picture|.*Avatar|Giver|Cup|.*Character|Fill.*|Mask|Line|Handle|"
                        r"Check.*|.*Mark|Light\d*|Glow|Tick|Face|Bottle|Shaft|Bottom|Marker|Gauge\d*|Track|"
                        r".*Meter|Bar|Shade|.*Shade|Background|.*Background|Blocker|Backdrop|.*Fader|Veil|"
                        r"Particle.*|Image|Badge|Alert)$")
# White is a picture's placeholder everywhere but on the language buttons, which are white.
WHITE_BUTTONS = re.compile(r"language_select_window")
KEEP_COMPONENTS = {"RectMask2D", "Mask", "Scrollbar", "Slider"}
BUTTONS = {"Button", "Toggle"}
MIN_SIDE = 44
OPEN_TAG = re.compile(r'<component type="Image"([^>]*?)(/?)>')


def floats(text, default):
    try:
        return [float(v) for v in text.split(",")] if text else default
    except ValueError:
        return default


def types(obj):
    return {c.get("type") for c in obj.findall("component")}


def skin_of(path, obj, image, parent, is_root):
    """The skin name for this image, or None."""
    if image.get("sprite") is not None or any(p.get("name") == "type" for p in image.findall("property")):
        return None
    color = floats(image.get("color"), [1, 1, 1, 1])
    if len(color) != 4 or color[3] < 0.9 or (color[:3] == [1, 1, 1] and not WHITE_BUTTONS.search(path)):
        return None
    name = obj.get("name", "")
    own = types(obj)
    if KEEP_NAMES.match(name) or own & KEEP_COMPONENTS:
        return None
    for child in obj.findall("object"):
        if KEEP_NAMES.match(child.get("name", "")) and child.get("name", "").startswith("Fill"):
            return None  # a meter's back
    rect = next((c for c in obj.findall("component") if c.get("type") == "RectTransform"), None)
    attrs = rect.attrib if rect is not None else {}
    amin = floats(attrs.get("anchorMin"), [0.5, 0.5])
    amax = floats(attrs.get("anchorMax"), [0.5, 0.5])
    size = floats(attrs.get("sizeDelta"), [100, 100])
    fixed = [amin[k] == amax[k] for k in range(2)]
    if all(not f for f in fixed):
        if is_root or (parent is not None and "Canvas" in types(parent)):
            return None  # the screen's own background
    sides = [size[k] for k in range(2) if fixed[k]]
    if any(s < MIN_SIDE or s >= 1900 for s in sides):
        return None
    has_label = any(c.findall("component") and "Text" in types(c) for c in obj.findall("object"))
    if own & BUTTONS:
        if "Toggle" in own:
            return "panel"
        if "Close" in name and len(sides) == 2 and 0.75 <= sides[0] / sides[1] <= 1.34:
            return "close"
        return "button"
    if parent is not None and types(parent) & BUTTONS and has_label and all(fixed):
        return "button"
    light = 0.30 * color[0] + 0.59 * color[1] + 0.11 * color[2]
    return "parchment" if light > 0.6 else "panel"


def plan(path):
    tree = ET.parse(path)
    parents = {c: p for p in tree.iter() for c in p}
    root_obj = tree.getroot().find("object")
    skins = []
    for obj in tree.iter("object"):
        for comp in obj.findall("component"):
            if comp.get("type") == "Image":
                parent = parents.get(obj)
                skins.append((obj.get("name"), skin_of(path, obj, comp, parent if parent is not None and parent.tag == "object"
                                                        else None, obj is root_obj)))
    return skins


def apply(path, skins):
    text = open(path, encoding="utf-8").read()
    matches = list(OPEN_TAG.finditer(text))
    if len(matches) != len(skins):
        print("skipped, the images do not line up:", path, file=sys.stderr)
        return text
    out, at = [], 0
    for m, (_, skin) in zip(matches, skins):
        if skin is None:
            continue
        line_start = text.rfind("\n", 0, m.start()) + 1
        indent = text[line_start:m.start()]
        border = ",".join(str(v) for v in BORDERS[skin])
        attrs = m.group(1) + ' sprite="%s%s" border="%s"' % (FOLDER, skin, border)
        prop = '%s  <property name="type" value="Sliced"/>' % indent
        if m.group(2):
            new = '<component type="Image"%s>\n%s\n%s</component>' % (attrs, prop, indent)
        else:
            new = '<component type="Image"%s>\n%s' % (attrs, prop)
        out.append(text[at:m.start()])
        out.append(new)
        at = m.end()
    out.append(text[at:])
    return "".join(out)


def main(argv):
    dry = "--dry-run" in argv
    for root in ROOTS:
        for folder, _, files in sorted(os.walk(root)):
            for f in sorted(files):
                path = os.path.join(folder, f)
                if not f.endswith(".xml") or KEEP_FILES.search(path):
                    continue
                skins = plan(path)
                if not any(s for _, s in skins):
                    continue
                for name, skin in skins:
                    if skin:
                        print("%-70s %-28s %s" % (path, name, skin))
                if not dry:
                    new = apply(path, skins)
                    with open(path, "w", encoding="utf-8") as fh:
                        fh.write(new)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
