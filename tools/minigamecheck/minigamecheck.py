#!/usr/bin/env python3
"""Proves the shipped levels of the four obstacle puzzles valid and solvable, each with a solver
of its own that shares nothing with the game's code (formats: docs/minigames.md and
docs/minigames-gears-difference.md):

  pipes       Data/Minigames/Pipes/level_NN.json: no board can start solved (with its removable
              pieces scattered to drop cells, no turn of the pieces leaks nowhere), and the
              board is solvable (some placement of the removable pieces and turns of the
              movable ones leaks nowhere);
  nonogram    Data/Minigames/Nonogram/level_NN.json: the clues give the picture and nothing
              else (a line solver with backtracking finds exactly one solution), no line has
              more runs than clue places, and every clue number has its picture in the board's
              bundle;
  gears       Data/Minigames/Gears/GearsLevels.json: the win test holds with the loose gears at
              their FinalPos (meshing: -12 <= distance - r1 - r2 <= -2, r = Scale x width / 2),
              and each loose gear has a pin there;
  difference  Data/Minigames/Difference/DifferenceLevels.json: every item's rectangle lies
              inside the picture, and every picture has an item.

  minigamecheck.py [--assets DIR]

Exits 1 after naming, for each fault, the level file, the level and the reason; 0 with one
summary line per kind otherwise. It is ctest minigamecheck."""

import argparse
import json
import os
import re
import sys

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))


class Fault(Exception):
    pass


def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        raise Fault("cannot be read: %s" % e.strerror)
    except ValueError as e:
        raise Fault("is not JSON: %s" % e)


def level_files(folder):
    """The numbered level files of a folder, in level order; a gap in the numbering is a fault
    of the folder (the game numbers levels by file)."""
    if not os.path.isdir(folder):
        return None
    numbered = []
    for name in os.listdir(folder):
        m = re.fullmatch(r"level_(\d+)\.json", name)
        if m:
            numbered.append((int(m.group(1)), name))
    return sorted(numbered)


# ------------------------------------------------------------------ pipes

STEP = {"R": (1, 0), "L": (-1, 0), "U": (0, -1), "D": (0, 1)}
OPPOSITE = {"R": "L", "L": "R", "U": "D", "D": "U"}
CLOCKWISE = {"U": "R", "R": "D", "D": "L", "L": "U"}
# The openings of each kind's picture before any turn.
BASE = {"Start": "R", "End": "L", "Line": "UD", "Corner": "DL", "Cross": "RLUD", "Triple": "UDL"}
KINDS = ["Empty", "Locked", "Start", "End", "Line", "Corner", "Cross", "Triple"]
MOVABLE = {"Line", "Corner", "Cross", "Triple"}


def turned(openings, times):
    out = frozenset(openings)
    for _ in range(times % 4):
        out = frozenset(CLOCKWISE[d] for d in out)
    return out


def openings_at(kind, angle):
    """The openings at an angle: the piece's base turned clockwise 1, 0, 3 or 2 times for 0,
    90, 180 and 270 degrees (a positive angle turns the picture counter-clockwise)."""
    g = angle % 360.0
    times = 1 + int(abs((g - 360.0) / 90.0))
    return turned(BASE[kind], times)


def all_turns(kind):
    return sorted({turned(BASE[kind], t) for t in range(4)}, key=sorted)


def pipe_kind(value):
    if isinstance(value, int) and 0 <= value < len(KINDS):
        return KINDS[value]
    if value in KINDS:
        return value
    raise Fault("has the unknown piece kind %r" % (value,))


def parse_pipes(data):
    if not isinstance(data, dict):
        raise Fault("is not a JSON object")
    size = data.get("Size")
    if not (isinstance(size, list) and len(size) == 2 and all(isinstance(v, int) and v >= 1 for v in size)):
        raise Fault("has no Size of two whole numbers of at least 1")
    width, height = size
    cells = {}
    for slot in data.get("Slots", []):
        pos = slot.get("BoardPos")
        if not (isinstance(pos, list) and len(pos) == 2 and all(isinstance(v, int) for v in pos)):
            raise Fault("has a slot without a BoardPos [x, y]")
        x, y = pos
        if not (0 <= x < width and 0 <= y < height):
            raise Fault("has a slot at [%d,%d] outside the %dx%d grid" % (x, y, width, height))
        kind = pipe_kind(slot.get("SlotType", "Empty"))
        removable = bool(slot.get("RemoveOnLoad", False))
        if removable and kind in ("Empty", "Locked"):
            raise Fault("marks the %s cell [%d,%d] removable, but only pieces can be" % (kind, x, y))
        if removable and kind not in MOVABLE:
            raise Fault("marks the %s piece at [%d,%d] removable, but it cannot be dragged" % (kind, x, y))
        cells[(x, y)] = (kind, float(slot.get("Rotation", 0.0)), removable)
    return width, height, cells


def drop_cells(width, height, cells):
    out = set()
    for x in range(width):
        for y in range(height):
            kind = cells.get((x, y), ("Empty",))[0]
            if kind == "Empty" or (kind == "Locked" and x in (0, width - 1) and 0 < y < height - 1):
                out.add((x, y))
    return out


def pipes_arrangement(width, height, cells, holes, pieces):
    """Whether some arrangement leaks nowhere: the fixed pieces (those in cells, not
    removable) at any of their turns, Start and End as written, and the removable kinds in
    `pieces` each in a distinct cell of `holes` at any turn. Cells are decided in reading
    order, each checked against the cells left of and above it."""
    domains = {}
    for (x, y), (kind, angle, removable) in cells.items():
        if removable or kind in ("Empty", "Locked"):
            continue
        domains[(x, y)] = [openings_at(kind, angle)] if kind in ("Start", "End") else all_turns(kind)
    order = [(x, y) for y in range(height) for x in range(width)]
    chosen = {}
    left = dict()
    for kind in pieces:
        left[kind] = left.get(kind, 0) + 1
    holes_after = [0] * (len(order) + 1)
    for k in range(len(order) - 1, -1, -1):
        holes_after[k] = holes_after[k + 1] + (1 if order[k] in holes else 0)

    def fits(x, y, opens):
        for d in "RLUD":
            nx, ny = x + STEP[d][0], y + STEP[d][1]
            inside = 0 <= nx < width and 0 <= ny < height
            if d in opens and not inside:
                return False
            if d in ("L", "U") and inside:
                if (d in opens) != (OPPOSITE[d] in chosen[(nx, ny)]):
                    return False
        return True

    def search(k):
        if sum(left.values()) > holes_after[k]:
            return False
        if k == len(order):
            return True
        x, y = order[k]
        options = []
        if (x, y) in domains:
            options = [(o, None) for o in domains[(x, y)]]
        elif (x, y) in holes:
            options = [(frozenset(), None)]
            options += [(o, kind) for kind in sorted(left) if left[kind] > 0 for o in all_turns(kind)]
        else:
            options = [(frozenset(), None)]
        for opens, kind in options:
            if not fits(x, y, opens):
                continue
            chosen[(x, y)] = opens
            if kind:
                left[kind] -= 1
            found = search(k + 1)
            if kind:
                left[kind] += 1
            if found:
                return True
        chosen.pop((x, y), None)
        return False

    return search(0)


def check_pipes(data):
    width, height, cells = parse_pipes(data)
    kinds = [kind for kind, _, _ in cells.values()]
    if kinds.count("Start") < 1 or kinds.count("End") < 1:
        raise Fault("needs a Start and an End piece")
    removable = {pos: kind for pos, (kind, _, r) in cells.items() if r}
    if not removable:
        raise Fault("has no removable piece, so it may start solved")
    drops = drop_cells(width, height, cells)
    if len(drops) < len(removable):
        raise Fault("has %d drop cells for %d removable pieces" % (len(drops), len(removable)))
    pieces = sorted(removable.values())
    if pipes_arrangement(width, height, cells, drops, pieces):
        raise Fault("can start solved: its removable pieces scattered to drop cells and turned leak nowhere")
    if not pipes_arrangement(width, height, cells, drops | set(removable), pieces):
        raise Fault("cannot be solved: no placement of the removable pieces and turns of the pieces leaks nowhere")
    return "%dx%d, %d removable" % (width, height, len(removable))


# ------------------------------------------------------------------ nonogram

def runs(line):
    out, run = [], 0
    for v in list(line) + [False]:
        if v:
            run += 1
        elif run:
            out.append(run)
            run = 0
    return out


def line_options(clue, n):
    """Every line of n cells whose runs are the clue."""
    if not clue:
        return [tuple([False] * n)]
    out = []
    first, rest = clue[0], clue[1:]
    need = sum(rest) + len(rest)
    for start in range(0, n - first - need + 1):
        head = [False] * start + [True] * first
        if rest:
            head.append(False)
        for tail in line_options(rest, n - len(head)):
            out.append(tuple(head) + tail)
    return out


def nonogram_solutions(rows, cols, n, limit=2):
    """Up to `limit` solutions of the clues, by line solving with backtracking."""
    row_opts = [line_options(c, n) for c in rows]
    col_opts = [line_options(c, n) for c in cols]
    solutions = []

    def propagate(grid, ropts, copts):
        changed = True
        while changed:
            changed = False
            for lines, opts, is_row in ((ropts, None, True), (copts, None, False)):
                for k in range(n):
                    known = [grid[k][i] if is_row else grid[i][k] for i in range(n)]
                    keep = [o for o in lines[k] if all(v is None or v == o[i] for i, v in enumerate(known))]
                    if not keep:
                        return False
                    lines[k] = keep
                    for i in range(n):
                        if known[i] is None and all(o[i] == keep[0][i] for o in keep):
                            if is_row:
                                grid[k][i] = keep[0][i]
                            else:
                                grid[i][k] = keep[0][i]
                            changed = True
        return True

    def solve(grid, ropts, copts):
        if len(solutions) >= limit or not propagate(grid, ropts, copts):
            return
        for j in range(n):
            for i in range(n):
                if grid[j][i] is None:
                    for v in (True, False):
                        g = [row[:] for row in grid]
                        g[j][i] = v
                        solve(g, [o[:] for o in ropts], [o[:] for o in copts])
                    return
        solutions.append(tuple(tuple(row) for row in grid))

    solve([[None] * n for _ in range(n)], row_opts, col_opts)
    return solutions


def check_nonogram(data, clue_pictures):
    if not isinstance(data, dict):
        raise Fault("is not a JSON object")
    n, d = data.get("FieldSize"), data.get("DigitsSize")
    if not isinstance(n, int) or n < 1:
        raise Fault("has no FieldSize of at least 1")
    if not isinstance(d, int) or d < 0:
        raise Fault("has no DigitsSize")
    picture = [[False] * n for _ in range(n)]
    for slot in data.get("Slots", []):
        x, y = slot.get("X"), slot.get("Y")
        if not (isinstance(x, int) and isinstance(y, int) and 0 <= x < n and 0 <= y < n):
            raise Fault("has a cell [%s,%s] outside the %dx%d field" % (x, y, n, n))
        picture[y][x] = bool(slot.get("Checked", False))
    rows = [runs(picture[j]) for j in range(n)]
    cols = [runs([picture[j][i] for j in range(n)]) for i in range(n)]
    for name, lines in (("row", rows), ("column", cols)):
        for k, clue in enumerate(lines):
            if len(clue) > d:
                raise Fault("%s %d has %d runs but only %d clue places" % (name, k, len(clue), d))
            for number in clue:
                if clue_pictures is not None and number not in clue_pictures:
                    raise Fault("%s %d needs the clue %d, which the board has no picture for" % (name, k, number))
    found = nonogram_solutions(rows, cols, n)
    target = tuple(tuple(row) for row in picture)
    if len(found) != 1:
        raise Fault("has clues that allow more than one picture")
    if found[0] != target:
        raise Fault("has clues that give another picture")
    return "%dx%d" % (n, n)


def clue_pictures(assets):
    """The clue numbers the nonogram board can show: the numbers with a picture in all three
    looks of its bundle; None when the bundle is not there to ask."""
    folder = os.path.join(assets, "Bundles", "invisiblepaintingminigame")
    if not os.path.isdir(folder):
        return None
    looks = {}
    for name in os.listdir(folder):
        m = re.fullmatch(r"clue_(notenough|toomany|correct)_(\d+)\.png", name)
        if m:
            looks.setdefault(m.group(1), set()).add(int(m.group(2)))
    return set.intersection(*looks.values()) if len(looks) == 3 else set()


# ------------------------------------------------------------------ gears

MIN_DISTANCE_DIFF, MAX_DISTANCE_DIFF, PIN_SNAP = -12.0, -2.0, 16.0


def pair(value, what):
    if not (isinstance(value, list) and len(value) >= 2 and all(isinstance(v, (int, float)) for v in value[:2])):
        raise Fault("has a %s that is not [x, y]" % what)
    return float(value[0]), float(value[1])


def check_gears_level(level, widths):
    gears = []
    for k, g in enumerate(level.get("Gears", [])):
        kind = g.get("GearType", 0)
        if not isinstance(kind, int) or not 0 <= kind < len(widths):
            raise Fault("gear %d has the type %r, which has no width" % (k, kind))
        x, y = pair(g.get("FinalPos"), "FinalPos of gear %d" % k)
        radius = float(g.get("Scale", 1.0)) * widths[kind] / 2.0
        gears.append({"pos": (x, y), "r": radius, "start": bool(g.get("IsStart", False)),
                      "goal": bool(g.get("IsGoal", False))})
    if not any(g["start"] for g in gears):
        raise Fault("has no start gear")
    if not any(g["goal"] for g in gears):
        raise Fault("has no goal gear")
    pins = [pair(p, "pin") for p in level.get("ExtraPins", [])]
    for k, g in enumerate(gears):
        if not (g["start"] or g["goal"]) and not any(
                ((g["pos"][0] - px) ** 2 + (g["pos"][1] - py) ** 2) ** 0.5 <= PIN_SNAP for px, py in pins):
            raise Fault("loose gear %d has no pin at its FinalPos" % k)

    def mesh(a, b):
        d = ((a["pos"][0] - b["pos"][0]) ** 2 + (a["pos"][1] - b["pos"][1]) ** 2) ** 0.5 - a["r"] - b["r"]
        return MIN_DISTANCE_DIFF <= d <= MAX_DISTANCE_DIFF

    turning = [k for k, g in enumerate(gears) if g["start"]]
    seen = set(turning)
    while turning:
        a = turning.pop()
        for k, b in enumerate(gears):
            if k not in seen and mesh(gears[a], b):
                seen.add(k)
                turning.append(k)
    idle = [k for k, g in enumerate(gears) if g["goal"] and k not in seen]
    if idle:
        raise Fault("fails the win test with its loose gears at FinalPos: goal gear %d does not turn" % idle[0])
    return len(gears)


# ------------------------------------------------------------------ difference

def check_difference_level(level, size):
    if not isinstance(level, dict):
        raise Fault("is not a picture")
    if "PictureSize" in level:
        size = pair(level["PictureSize"], "PictureSize")
    width, height = size
    items = level.get("Items", [])
    if not items:
        raise Fault("has no item to find")
    names = set()
    for item in items:
        name = item.get("Name", "?")
        if name in names:
            raise Fault("has the item name '%s' twice" % name)
        names.add(name)
        rect = item.get("Rect")
        if not (isinstance(rect, list) and len(rect) == 4 and all(isinstance(v, (int, float)) for v in rect)):
            raise Fault("item '%s' has no [x, y, w, h] rectangle" % name)
        x, y, w, h = rect
        if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > width or y + h > height:
            raise Fault("item '%s' at %s lies outside the %gx%g picture" % (name, rect, width, height))
    return len(items)


# ------------------------------------------------------------------ the run

def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--assets", default=ASSETS, help="the asset root (default: the repository's)")
    args = parser.parse_args(argv)
    assets = args.assets
    faults = []
    summary = []

    def fault(path, level, reason):
        faults.append("%s: level %s %s" % (os.path.relpath(path, assets), level, reason))

    for kind, folder, check in (("pipes", "Pipes", check_pipes),
                                ("nonogram", "Nonogram", lambda d: check_nonogram(d, clue_pictures(assets)))):
        path = os.path.join(assets, "Data", "Minigames", folder)
        files = level_files(path)
        if not files:
            faults.append("%s: no level files" % os.path.relpath(path, assets))
            continue
        for expected, (number, name) in enumerate(files):
            if number != expected:
                fault(os.path.join(path, name), number, "follows level %d: the numbering has a gap" % (expected - 1))
                break
        ok = 0
        for number, name in files:
            file = os.path.join(path, name)
            try:
                check(load_json(file))
                ok += 1
            except Fault as e:
                fault(file, number, str(e))
        summary.append("%s: %d levels valid and solvable" % (kind, ok))

    for kind, file, run in (("gears", "Gears/GearsLevels.json", "gears"),
                            ("difference", "Difference/DifferenceLevels.json", "difference")):
        path = os.path.join(assets, "Data", "Minigames", file)
        try:
            data = load_json(path)
            if not isinstance(data, dict):
                raise Fault("is not a JSON object")
            if run == "gears":
                widths = data.get("GearWidths")
                if not (isinstance(widths, list) and widths and all(isinstance(w, (int, float)) and w > 0 for w in widths)):
                    raise Fault("has no GearWidths")
                levels = data.get("Levels")
            else:
                size = pair(data.get("PictureSize"), "PictureSize")
                levels = data.get("DifferenceLevels")
            if not isinstance(levels, list) or not levels or levels[0] is None:
                raise Fault("has no level 0")
        except Fault as e:
            faults.append("%s: %s" % (os.path.relpath(path, assets), e))
            continue
        ok = 0
        for number, level in enumerate(levels):
            if level is None:
                continue  # shows level 0
            try:
                if run == "gears":
                    check_gears_level(level, [float(w) for w in widths])
                else:
                    check_difference_level(level, size)
                ok += 1
            except Fault as e:
                fault(path, number, str(e))
        summary.append("%s: %d levels %s" % (kind, ok, "solvable" if run == "gears" else "valid"))

    if faults:
        for line in faults:
            print("minigamecheck: " + line, file=sys.stderr)
        return 1
    for line in summary:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
