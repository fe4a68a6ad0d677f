#!/usr/bin/env python3
"""Writes the nonogram and pipes levels under assets/Data/Minigames (format: docs/minigames.md).

Nonogram pictures are drawn below as text; each must have exactly one solution from its clues
(checked by a line solver with backtracking), or the generator refuses it. Pipe boards are a
random path from the start to the end through the middle columns, on the later boards with
detours (second ways between two cells of the path, whose ends are Triple pieces and which make
a Cross where they run straight across a Line), with some pieces marked to be scattered into
the tray columns at load, so that no board starts solved.

  puzzle_levels.py          write the levels
  puzzle_levels.py --check  fail when the written levels differ from what this would write
"""

import itertools
import json
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2] / "assets" / "Data" / "Minigames"

# Easiest first.
PICTURES = [
    ("cup", ["#####",
             "#...#",
             "#####",
             ".###.",
             "..#.."]),
    ("arrow", ["..#..",
               ".###.",
               "#####",
               "..#..",
               "..#.."]),
    ("key", ["###..",
             "#.#..",
             "#####",
             "...#.",
             "...##"]),
    ("house", ["..##..",
               ".####.",
               "######",
               "#....#",
               "#.##.#",
               "#.##.#"]),
    ("heart", [".##.##.",
               "#######",
               "#######",
               ".#####.",
               "..###..",
               "...#...",
               "......."]),
    ("mushroom", ["..###..",
                  ".#####.",
                  "##.#.##",
                  "#######",
                  "..#.#..",
                  "..#.#..",
                  "..###.."]),
    ("tree", ["...##...",
              "..####..",
              ".######.",
              "..####..",
              ".######.",
              "########",
              "...##...",
              "..####.."]),
    ("castle", ["#.#..#.#",
                "###..###",
                "########",
                ".######.",
                ".##..##.",
                ".######.",
                ".##..##.",
                ".##..##."]),
    ("sword", ["........##",
               ".......###",
               "......###.",
               ".....###..",
               "#...###...",
               "##.###....",
               ".####.....",
               "..##......",
               ".####.....",
               "##..#....."]),
    ("crown", ["#...##...#",
               "##..##..##",
               "###.##.###",
               "##########",
               "##########",
               "#.##..##.#",
               "##########",
               "..........",
               "##########",
               "##########"]),
]


def runs(line):
    out, run = [], 0
    for cell in list(line) + [0]:
        if cell:
            run += 1
        elif run:
            out.append(run)
            run = 0
    return out


def line_options(clue, n):
    options = []
    for combo in itertools.product([0, 1], repeat=n):
        if runs(combo) == clue:
            options.append(combo)
    return options


def count_solutions(rows_clues, cols_clues, n, limit=2):
    """Counts solutions up to limit: line propagation, then a guess on an open cell."""
    row_opts = [line_options(c, n) for c in rows_clues]
    col_opts = [line_options(c, n) for c in cols_clues]

    def solve(grid):
        grid = [row[:] for row in grid]
        changed = True
        while changed:
            changed = False
            for is_row in (True, False):
                for k in range(n):
                    line = grid[k] if is_row else [grid[j][k] for j in range(n)]
                    opts = [o for o in (row_opts if is_row else col_opts)[k]
                            if all(c is None or c == v for c, v in zip(line, o))]
                    if not opts:
                        return 0
                    for p in range(n):
                        vals = {o[p] for o in opts}
                        if line[p] is None and len(vals) == 1:
                            value = vals.pop()
                            if is_row:
                                grid[k][p] = value
                            else:
                                grid[p][k] = value
                            changed = True
        for j in range(n):
            for i in range(n):
                if grid[j][i] is None:
                    total = 0
                    for guess in (0, 1):
                        grid[j][i] = guess
                        total += solve(grid)
                        if total >= limit:
                            return total
                    return total
        return 1

    return solve([[None] * n for _ in range(n)])


def nonogram_levels():
    levels = []
    for name, rows in PICTURES:
        n = len(rows)
        assert all(len(r) == n for r in rows), name
        grid = [[1 if c == "#" else 0 for c in r] for r in rows]
        row_clues = [runs(grid[j]) for j in range(n)]
        col_clues = [runs([grid[j][i] for j in range(n)]) for i in range(n)]
        if count_solutions(row_clues, col_clues, n) != 1:
            raise SystemExit(f"nonogram picture '{name}' has more than one solution")
        digits = max(1, max(len(c) for c in row_clues + col_clues))
        slots = [{"X": i, "Y": j, "Checked": bool(grid[j][i])} for i in range(n) for j in range(n)]
        levels.append({"Name": name, "FieldSize": n, "DigitsSize": digits, "Dx": 0, "Dy": 0, "Slots": slots})
    return levels


# The pieces' openings, as the game turns them: base openings, and one clockwise quarter turn
# maps above -> right -> below -> left -> above.
BASE = {"Start": {"R"}, "End": {"L"}, "Line": {"U", "D"}, "Corner": {"D", "L"},
        "Cross": {"R", "L", "U", "D"}, "Triple": {"U", "D", "L"}}
CLOCKWISE = {"U": "R", "R": "D", "D": "L", "L": "U"}
STEP = {"R": (1, 0), "L": (-1, 0), "U": (0, -1), "D": (0, 1)}
OPPOSITE = {"R": "L", "L": "R", "U": "D", "D": "U"}


def turns_for_angle(angle):
    g = angle % 360
    return 1 + int(abs((g - 360) / 90))


def openings(kind, angle):
    out = set(BASE[kind])
    for _ in range(turns_for_angle(angle)):
        out = {CLOCKWISE[d] for d in out}
    return out


def angle_for(kind, wanted):
    for angle in (0, 90, 180, 270):
        if openings(kind, angle) == wanted:
            return angle
    raise ValueError((kind, wanted))


def random_path(rng, width, height, min_length):
    """A self-avoiding path from column 1 to column width-2 of at least min_length cells."""
    for _ in range(20000):
        start = (1, rng.randrange(height))
        path, seen = [start], {start}
        while True:
            x, y = path[-1]
            if x == width - 2 and len(path) >= min_length:
                return path
            steps = [d for d in "RLUD"
                     if 1 <= x + STEP[d][0] <= width - 2 and 0 <= y + STEP[d][1] < height
                     and (x + STEP[d][0], y + STEP[d][1]) not in seen]
            if not steps:
                break
            d = rng.choice(steps)
            cell = (x + STEP[d][0], y + STEP[d][1])
            path.append(cell)
            seen.add(cell)
    raise SystemExit("no path found")


def direction(a, b):
    for d, (dx, dy) in STEP.items():
        if (a[0] + dx, a[1] + dy) == b:
            return d
    raise ValueError((a, b))


def kind_of(ends):
    if len(ends) == 4:
        return "Cross"
    if len(ends) == 3:
        return "Triple"
    return "Line" if ends in ({"U", "D"}, {"L", "R"}) else "Corner"


def add_detour(rng, width, height, network, fixed, want_cross):
    """A second way between two cells of the network, through free cells of the middle columns:
    each of its two ends becomes a Triple; where it runs straight across a Line it makes a
    Cross. False when no such way was found (the network is left as it was)."""
    middle = [c for c, ends in network.items() if c not in fixed and len(ends) == 2]
    for _ in range(4000):
        a = rng.choice(middle)
        sides = [d for d in "RLUD" if d not in network[a]]
        first = rng.choice(sides)
        walk, seen, crossed = [a], {a}, []
        d = first
        while True:
            x, y = walk[-1]
            cell = (x + STEP[d][0], y + STEP[d][1])
            if not (1 <= cell[0] <= width - 2 and 0 <= cell[1] < height) or cell in seen:
                break
            ends = network.get(cell)
            if ends is None:
                walk.append(cell)
                seen.add(cell)
            elif (cell not in fixed and len(ends) == 2 and kind_of(ends) == "Line"
                  and OPPOSITE[d] not in ends and len(walk) > 1 and rng.random() < 0.7):
                # Straight across a line: the detour goes on in the same direction.
                walk.append(cell)
                seen.add(cell)
                crossed.append(cell)
                continue
            elif cell not in fixed and len(ends) == 2 and OPPOSITE[d] not in ends and len(walk) > 2:
                walk.append(cell)
                if want_cross and not crossed:
                    break
                for k in range(len(walk) - 1):
                    here, there = walk[k], walk[k + 1]
                    step = direction(here, there)
                    network.setdefault(here, set()).add(step)
                    network.setdefault(there, set()).add(OPPOSITE[step])
                return True
            else:
                break
            d = rng.choice([n for n in "RLUD" if n != OPPOSITE[d]])
    return False


# (middle columns, rows, shortest path, scattered pieces, detours, a detour must cross the
# path), easiest first. The detours of the later boards bring the Triple and Cross pieces.
PIPE_SIZES = [(3, 3, 5, 1, 0, False), (3, 3, 6, 1, 0, False), (4, 3, 7, 2, 0, False), (4, 4, 8, 2, 0, False),
              (4, 4, 10, 2, 0, False), (5, 4, 10, 3, 0, False), (5, 4, 9, 3, 1, False), (5, 5, 10, 4, 1, True),
              (6, 5, 12, 4, 2, False), (6, 6, 14, 5, 2, True)]


def pipes_levels():
    rng = random.Random(39)
    levels = []
    for inner, height, min_length, removable, detours, want_cross in PIPE_SIZES:
        width = inner + 2
        path = random_path(rng, width, height, min_length)
        network = {}
        for k, cell in enumerate(path):
            ends = set()
            if k > 0:
                ends.add(direction(cell, path[k - 1]))
            if k < len(path) - 1:
                ends.add(direction(cell, path[k + 1]))
            network[cell] = ends
        fixed = {path[0], path[-1]}
        for n in range(detours):
            if not add_detour(rng, width, height, network, fixed, want_cross and n == 0):
                raise SystemExit("no detour found for a %dx%d board" % (width, height))
        kinds = {}
        for cell, ends in network.items():
            kinds[cell] = ("Start" if cell == path[0] else "End" if cell == path[-1] else kind_of(ends), ends)
        middle = sorted(c for c in network if c not in fixed)
        scattered = set(rng.sample(middle, min(removable, len(middle))))
        slots = []
        for x in range(width):
            for y in range(height):
                if (x, y) in kinds:
                    kind, ends = kinds[(x, y)]
                    slots.append({"BoardPos": [x, y], "SlotType": kind, "Rotation": angle_for(kind, ends),
                                  "RemoveOnLoad": (x, y) in scattered})
                else:
                    slots.append({"BoardPos": [x, y], "SlotType": "Locked"})
        check_pipes(width, height, slots, removable)
        levels.append({"Size": [width, height], "Slots": slots})
    return levels


def check_pipes(width, height, slots, removable):
    """The written rotations solve the board, and the scatter has room and leaves a hole."""
    cells = {tuple(s["BoardPos"]): s for s in slots}
    for (x, y), s in cells.items():
        if s["SlotType"] == "Locked":
            continue
        for d in openings(s["SlotType"], s["Rotation"]):
            n = cells.get((x + STEP[d][0], y + STEP[d][1]))
            assert n and n["SlotType"] != "Locked" and OPPOSITE[d] in openings(n["SlotType"], n["Rotation"]), (x, y)
    drop = sum(1 for (x, y), s in cells.items()
               if s["SlotType"] == "Locked" and x in (0, width - 1) and 0 < y < height - 1)
    scattered = sum(1 for s in slots if s.get("RemoveOnLoad"))
    assert 1 <= scattered <= drop and scattered == removable


def render(level):
    # One slot a line: small diffs when a level changes.
    head = {k: v for k, v in level.items() if k != "Slots"}
    text = json.dumps(head)[:-1] + ', "Slots": [\n'
    text += ",\n".join("  " + json.dumps(s) for s in level["Slots"])
    return text + "\n]}\n"


def main():
    check = "--check" in sys.argv[1:]
    outputs = {}
    for k, level in enumerate(nonogram_levels()):
        outputs[ROOT / "Nonogram" / f"level_{k:02d}.json"] = render(level)
    for k, level in enumerate(pipes_levels()):
        outputs[ROOT / "Pipes" / f"level_{k:02d}.json"] = render(level)
    stale = []
    for path, text in outputs.items():
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(str(path))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    if stale:
        print("out of date (run tools/minigames/puzzle_levels.py):\n  " + "\n  ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
