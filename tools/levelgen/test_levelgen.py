#!/usr/bin/env python3
"""Checks of the level generator's rules that the shipped maps alone do not exercise: where a
named item may lie, and the second board on a board as wide as the camera takes."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import cycle  # noqa: E402
import levelgen  # noqa: E402

BOARD = "map t\nlayer Main\noooo\noGGo\noooo\n"


class ItemPlaces(unittest.TestCase):
    def test_named_items_against_the_boards_placement(self):
        # (lines after the board, the refusal's words or None)
        cases = [
            ("putitem 3 2 OB_pickaxe\n", "no cell of layer 'Main' can take OB_pickaxe"),
            ("putitem 3 2 OB_pickaxe\nlayer Blockers\nC\n", None),  # gold cell, a crate left
            ("putitem 1 1 OB_pickaxe\nlayer Blockers\nC\n", None),  # in the crate itself
            ("putitem 2 3 OB_pickaxe\nlayer Blockers\nC\n", "plain cell, which nothing uncovers"),
            # The crate and fog both lie in the pickaxe's 3 x 3 block: nothing is left for the
            # diamond. The map lists them by name ("putitem[3,2]" before "putitem[4,1]"), so
            # the description's order does not matter.
            ("putitem 3 2 OB_pickaxe\nputitem 4 1 diamond\nlayer Blockers\n...C\n...f\n",
             "can take diamond"),
            ("putitem 4 1 diamond\nputitem 3 2 OB_pickaxe\nlayer Blockers\n...C\n...f\n",
             "can take diamond"),
            ("putitem 2 2 OB_pickaxe\nputitem 4 2 diamond\nlayer Blockers\nC\n...f\n", None),
            ("putitem diamond\n", "can take diamond"),
        ]
        for extra, refusal in cases:
            with self.subTest(extra=extra):
                level = levelgen.parse_text(BOARD + extra, "t.txt")
                if refusal is None:
                    levelgen.render(level)
                else:
                    with self.assertRaisesRegex(levelgen.LevelError, refusal):
                        levelgen.render(level)


class SecondBoards(unittest.TestCase):
    def test_every_second_board_fits_and_keeps_the_first_boards_blockers_out_of_its_rectangle(self):
        designs = cycle.make_designs(cycle.load_tuning())
        wide = 0
        for level, d in designs.items():
            area = d.get("area")
            if not area:
                continue
            with self.subTest(level=level):
                # The first board with its bridge column stays within the camera's width.
                self.assertLessEqual(max(area["bridge"] + 1, len(d["lengths"])), cycle.MAX_WIDTH)
                self.assertEqual(d["lengths"][area["bridge"]:], [3] if area["bridge"] < len(
                    d["lengths"]) else [])
                reach = cycle.area_reach(area["bridge"], cycle.AREA_WIDTHS[0])
                self.assertTrue(all(x < reach for x, _ in d["blockers"]), d["blockers"])
                self.assertFalse({(area["bridge"], y) for y in range(3)} & set(d["gold"]))
                wide += area["bridge"] == len(d["lengths"]) - 1
        self.assertGreater(wide, 0, "no full-width board has a second board")

    def test_the_rectangle_reach_follows_the_boards_middle(self):
        # bridge column, area width -> first description column inside the rectangle
        for bridge, width, reach in [(8, 5, 4), (9, 5, 5), (9, 7, 6)]:
            self.assertEqual(cycle.area_reach(bridge, width), reach, (bridge, width))


if __name__ == "__main__":
    unittest.main()
