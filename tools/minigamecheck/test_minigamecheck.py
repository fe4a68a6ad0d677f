#!/usr/bin/env python3
"""minigamecheck on small broken asset folders: each case starts from a tiny valid set of the
four puzzles' files, breaks one thing, and expects exit 1 with a line naming the file, the
level and the reason (the valid set itself must pass). ctest minigamecheck_faults."""

import copy
import json
import os
import subprocess
import sys
import tempfile

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "minigamecheck.py")


def locked(width, height, taken):
    return [{"BoardPos": [x, y], "SlotType": "Locked"} for x in range(width) for y in range(height)
            if (x, y) not in taken]


def pipes_level(slots, width=5, height=3):
    taken = {tuple(s["BoardPos"]) for s in slots}
    return {"Size": [width, height], "Slots": slots + locked(width, height, taken)}


# Start (opens right at 90 degrees), a removable line (left-right at 0), End (opens left at 90).
PIPES_OK = pipes_level([
    {"BoardPos": [1, 1], "SlotType": "Start", "Rotation": 90},
    {"BoardPos": [2, 1], "SlotType": "Line", "Rotation": 0, "RemoveOnLoad": True},
    {"BoardPos": [3, 1], "SlotType": "End", "Rotation": 90},
])
# The cup's 3 x 3 cousin: a frame with its middle open.
NONOGRAM_OK = {"FieldSize": 3, "DigitsSize": 2, "Dx": 0, "Dy": 0, "Slots": [
    {"X": x, "Y": y, "Checked": (x, y) != (1, 1)} for x in range(3) for y in range(3)]}
# Start, a loose gear on its pin between, the goal: each pair overlaps by 7.
GEARS_OK = {"GearWidths": [100], "Levels": [{
    "Gears": [{"FinalPos": [0, 0], "IsStart": True},
              {"FinalPos": [93, 0], "StartPos": [0, -200]},
              {"FinalPos": [186, 0], "IsGoal": True}],
    "ExtraPins": [[93, 0]]}]}
DIFFERENCE_OK = {"PictureSize": [400, 300], "PicturesPoses": [[-210, 0], [210, 0]], "DifferenceLevels": [
    {"Name": "yard", "Background": "b", "Items": [{"Name": "pot", "Rect": [10, 10, 50, 50]}]}]}


def set_in(path, value):
    def change(files):
        target = files
        for key in path[:-1]:
            target = target[key]
        target[path[-1]] = value
    return change


def loop_in_the_trays(files):
    """Four removable corners that, scattered into an empty 2 x 2 block, close on themselves
    while Start and End already meet: a board that can be won at load."""
    corners = [((3, 1), 90), ((4, 1), 0), ((3, 2), 180), ((4, 2), 270)]
    empty = [(1, 3), (2, 3), (1, 4), (2, 4)]
    slots = [{"BoardPos": [1, 1], "SlotType": "Start", "Rotation": 90},
             {"BoardPos": [2, 1], "SlotType": "End", "Rotation": 90}]
    slots += [{"BoardPos": list(p), "SlotType": "Corner", "Rotation": a, "RemoveOnLoad": True} for p, a in corners]
    slots += [{"BoardPos": list(p), "SlotType": "Empty"} for p in empty]
    files["Data/Minigames/Pipes/level_00.json"] = pipes_level(slots, width=6, height=5)


def clue_pictures_up_to(n):
    def change(files):
        for look in ("notenough", "toomany", "correct"):
            for k in range(1, n + 1):
                files["Bundles/invisiblepaintingminigame/clue_%s_%d.png" % (look, k)] = b""
    return change


PIPES = "Data/Minigames/Pipes/level_00.json"
NONO = "Data/Minigames/Nonogram/level_00.json"
GEARS = "Data/Minigames/Gears/GearsLevels.json"
DIFF = "Data/Minigames/Difference/DifferenceLevels.json"

# (case, change to the valid set, the line expected on stderr)
CASES = [
    ("pipes end turned away", set_in([PIPES, "Slots", 2, "Rotation"], 270),
     PIPES + ": level 0 cannot be solved"),
    ("pipes without a removable piece", set_in([PIPES, "Slots", 1, "RemoveOnLoad"], False),
     PIPES + ": level 0 has no removable piece"),
    ("pipes won at load", loop_in_the_trays, PIPES + ": level 0 can start solved"),
    ("pipes unknown kind", set_in([PIPES, "Slots", 1, "SlotType"], "Spiral"),
     PIPES + ": level 0 has the unknown piece kind 'Spiral'"),
    ("pipes numbering gap", lambda f: f.update({"Data/Minigames/Pipes/level_02.json": copy.deepcopy(PIPES_OK)}),
     "Data/Minigames/Pipes/level_02.json: level 2 follows level 0"),
    ("nonogram two pictures", lambda f: f.update({NONO: {"FieldSize": 2, "DigitsSize": 1, "Slots": [
        {"X": 0, "Y": 0, "Checked": True}, {"X": 1, "Y": 1, "Checked": True}]}}),
     NONO + ": level 0 has clues that allow more than one picture"),
    ("nonogram too few clue places", set_in([NONO, "DigitsSize"], 1),
     NONO + ": level 0 row 1 has 2 runs but only 1 clue places"),
    ("nonogram cell outside", lambda f: f[NONO]["Slots"].append({"X": 3, "Y": 0, "Checked": True}),
     NONO + ": level 0 has a cell [3,0] outside the 3x3 field"),
    ("nonogram clue without picture", clue_pictures_up_to(2),
     NONO + ": level 0 row 0 needs the clue 3, which the board has no picture for"),
    ("gears goal out of reach", set_in([GEARS, "Levels", 0, "Gears", 2, "FinalPos"], [200, 0]),
     GEARS + ": level 0 fails the win test with its loose gears at FinalPos: goal gear 2 does not turn"),
    ("gears loose gear without pin", set_in([GEARS, "Levels", 0, "ExtraPins"], [[60, 0]]),
     GEARS + ": level 0 loose gear 1 has no pin at its FinalPos"),
    ("gears unknown type", set_in([GEARS, "Levels", 0, "Gears", 1, "GearType"], 1),
     GEARS + ": level 0 gear 1 has the type 1, which has no width"),
    ("difference item outside", set_in([DIFF, "DifferenceLevels", 0, "Items", 0, "Rect"], [380, 10, 50, 50]),
     DIFF + ": level 0 item 'pot' at [380, 10, 50, 50] lies outside the 400x300 picture"),
    ("difference without items", set_in([DIFF, "DifferenceLevels", 0, "Items"], []),
     DIFF + ": level 0 has no item to find"),
    ("difference broken file", lambda f: f.update({DIFF: b"{"}), DIFF + ": is not JSON"),
]


def write(root, files):
    for rel, content in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content if isinstance(content, bytes) else json.dumps(content).encode())


def run(files):
    with tempfile.TemporaryDirectory() as root:
        write(root, files)
        done = subprocess.run([sys.executable, TOOL, "--assets", root], capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr


def main():
    valid = {PIPES: PIPES_OK, NONO: NONOGRAM_OK, GEARS: GEARS_OK, DIFF: DIFFERENCE_OK}
    failures = []
    code, out, err = run(copy.deepcopy(valid))
    if code != 0 or len(out.splitlines()) != 4:
        failures.append("the valid set: exit %d, out %r, err %r" % (code, out, err))
    for name, change, expected in CASES:
        files = copy.deepcopy(valid)
        change(files)
        code, out, err = run(files)
        if code != 1 or expected not in err:
            failures.append("%s: exit %d, expected %r in %r" % (name, code, expected, err))
    for line in failures:
        print("test_minigamecheck: " + line, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
