#!/usr/bin/env python3
"""Checks of the level generator's rules that the shipped maps alone do not exercise: where a
named item may lie, the second board on a board as wide as the camera takes, and the board
features (gem blockers and keys, chests, veins, portals, secret caves) and the battles the set
draws once they are switched on."""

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


# A board of 8 x 7 at map (1, 1) .. (8, 7), gold on row 3; a crate at (1, 1) and the cave's dirt
# on its last two rows (map rows 13 and 14).
WIDE = "map t\nlayer Main\n" + "oooooooo\n" * 2 + "oGGGGGGo\n" + "oooooooo\n" * 4
CAVE = ("layer New-1\nproperty boardtype cave\n" + ".\n" * 10 + ("..........ooooo\n" * 4) +
        "layer SecretCaveEntry-20\nproperty EntryAreaIndex 0\nproperty LinkedAreaIndex 1\n"
        "..........12\n..........34\n")
CRATE_AND_DIRT = "layer Blockers\nC\n" + ".\n" * 11 + "..........uuuuu\n" * 2
GOOD_CAVE = WIDE + "putitem 1 1 treasure_map\n" + CAVE + CRATE_AND_DIRT


class BoardFeatures(unittest.TestCase):
    def render(self, text):
        return levelgen.render(levelgen.parse_text(text, "t.txt"))

    def test_features_reach_the_map_as_the_board_reads_them(self):
        text = (WIDE + "putgemblockerkey 3 2 circle\nputgemblockerkey oval\n"
                "putitem 1 1 treasure_map\nputitem 8 1 silver_treasure_chest_key\n" + CAVE +
                "layer Blockers\nC......C\n" + ".\n" * 5 + "rg\n" + ".\n" * 5 +
                "..........uuuuu\n" * 2 + "layer TreasureChests\n.\n.\n.\n.\n.\n.\n.....S\n")
        tmx = self.render(text)
        for expected in ('name="putgemblockerkey[3,2]" value="circle"',
                         'name="putgemblockerkey_1" value="oval"',
                         'name="TreasureChests"', 'name="ChestType" value="silverkey"',
                         'name="SecretCaveEntry-20"', 'name="LinkedAreaIndex" type="int" value="1"',
                         'name="boardtype" value="cave"', 'name="obstacletype" value="portal"',
                         'firstgid="194" name="chests"', 'tilecount="72" columns="12"'):
            self.assertIn(expected, tmx)
        # The chest's 15 tiles: gids 194 + local id, its centre row at map row 7, below the board
        # (the data starts on a line of its own); no edge piece under the chest's art.
        rows = tmx.split('name="TreasureChests"')[1].split('<data encoding="csv">')[1].split("\n")
        self.assertEqual(rows[1 + 7].split(",")[4:9], [str(194 + i) for i in (5, 6, 7, 8, 9)])
        edges = tmx.split('name="Edges"')[1].split('<data encoding="csv">')[1].split("\n")
        self.assertEqual(edges[1 + 8].split(",")[4:9], ["0"] * 5)

    def test_refusals(self):
        vein = "layer Resource veins\n.\n.\n.\n..V\n"
        portal = ("layer New-1\n..........oooo\n..........oooo\n..........oooo\n"
                  "layer Portal-1\nproperty GemsAreaIndex 0\nproperty LinkedAreaIndex 1\n"
                  "property GemsCount {n}\n.\n.\n.\n.\n.\n123\n456\n")
        partner = ("layer Portal-2\nproperty GemsAreaIndex 1\nproperty LinkedAreaIndex 0\n"
                   ".\n..........123\n..........456\n")
        cases = [
            # (description, the refusal's words or None)
            (WIDE + "putgemblockerkey circle\n", "circle gem has no blocker"),
            (WIDE + "layer Blockers\n.\n.\n.\n.\n.\n.\nr\n", "circle gem has no key"),
            (WIDE + "putgemblockerkey 1 7 circle\nlayer Blockers\n.\n.\n.\n.\n.\n.\nr\n",
             "no free piece cell"),
            (WIDE + "putgemblockerkey 2 7 circle\nlayer Blockers\n.\n.\n.\n.\n.\n.\nr\n", None),
            (WIDE + "putgemblockerkey 1 2 circle\nlayer Blockers\n.\n.\n.\n.\n.\n.\nr\n",
             "ends on a gem blocker"),
            (WIDE + "layer TreasureChests\n.\n.\n.\n.\n.\n.\n..S\n", "could never be opened"),
            (WIDE + "putitem 1 1 silver_treasure_chest_key\nlayer Blockers\nC\n"
             "layer TreasureChests\n.\n.\n.\n.\n.\n..S\n", "partly off it"),
            (WIDE + "putitem 1 1 silver_treasure_chest_key\nlayer Blockers\nC\n"
             "layer TreasureChests\n.\n.\n..S\n", r"covers \(\d, 3\), which holds gold"),
            (WIDE + "putitem 1 1 silver_treasure_chest_key\nlayer Blockers\nC\n"
             "layer TreasureChests\n.\n.\n.\n.\n...S\n", "stands above the playing cell"),
            (WIDE + vein, None),
            (WIDE + portal.format(n=3), "no partner"),
            (WIDE + portal.format(n=60) + partner, "asks 60 gems"),
            (WIDE + portal.format(n=3) + partner, None),
            (GOOD_CAVE.replace("uuuuu\n..........uuuuu", "uuuuu\n.........."), "no dirt on its last row"),
            (GOOD_CAVE.replace("putitem 1 1 treasure_map\n", ""), "without a putitem treasure_map"),
            (GOOD_CAVE.replace("..........12\n", "........12\n"), "touches the board"),
            (GOOD_CAVE.replace("EntryAreaIndex 0", "EntryAreaIndex 1"), "must lead from a board area"),
            (GOOD_CAVE, None),
        ]
        for text, refusal in cases:
            with self.subTest(text=text):
                if refusal is None:
                    self.render(text)
                else:
                    with self.assertRaisesRegex(levelgen.LevelError, refusal):
                        self.render(text)

    def test_the_cycle_draws_them_only_when_switched_on_and_every_map_comes_out_whole(self):
        tuning = dict(cycle.load_tuning(), board_features=False)
        self.assertFalse(any(d.get("more") for d in cycle.make_designs(tuning).values()))
        tuning = dict(tuning, board_features=True)
        designs = cycle.make_designs(tuning)
        seen = {"gem_blockers": 0, "vein": 0, "chest": 0, "cave": 0, "portal": 0}
        for level, d in designs.items():
            with self.subTest(level=level):
                levelgen.render(levelgen.parse_text(cycle.description(d), "t.txt"))
                for key in seen:
                    seen[key] += bool((d.get("more") or {}).get(key))
                if (d.get("more") or {}).get("cave") or (d.get("more") or {}).get("portal"):
                    self.assertFalse(d["flipped"])
        self.assertTrue(all(seen.values()), seen)

    def test_level_12_puts_its_key_where_the_board_does(self):
        # Waiting in levels/pending until the board features are turned on, then in levels/.
        pending = cycle.PENDING / "level_012.txt"
        level = levelgen.parse(pending if pending.exists() else levelgen.LEVELS_SRC / "level_012.txt")
        self.assertEqual(level["gemkeys"]["Main"][0][:2], ((13, 16), "diamond"))
        levelgen.render(level)


class Battles(unittest.TestCase):
    def test_the_cycle_draws_them_only_when_switched_on_on_gold_free_boards_behind_a_gate(self):
        tuning = dict(cycle.load_tuning(), battles=False)
        off = cycle.make_designs(tuning)
        self.assertFalse(any((d.get("area") or {}).get("battle") for d in off.values()))
        on = cycle.make_designs(dict(tuning, battles=True))
        battles = [lv for lv, d in on.items() if d["area"] and d["area"]["battle"]]
        for level in cycle.BATTLE_LEVELS:
            self.assertIn(level, battles)
        self.assertTrue(all(lv >= cycle.BATTLE_FROM for lv in battles))
        # A share of the levels, not all of those that could take a second board.
        self.assertLess(len(battles), len(on) // 4)
        self.assertGreater(len(battles), len(cycle.BATTLE_LEVELS))
        for level, d in on.items():
            with self.subTest(level=level):
                text = cycle.description(d)
                if level not in battles:
                    # The battle's stream of its own: every other level is drawn as before.
                    self.assertEqual(text, cycle.description(off[level]))
                    continue
                self.assertEqual(d["area"]["gold"], set(), "a won battle closes its board")
                # A blocker only a lucky match down a one-wide column reaches (level 18's fog
                # in its corner) would leave the level to luck once its battle is won.
                free = d["cells"] - set(d["blockers"])
                self.assertFalse([c for c in d["blockers"] if cycle.walled_in(free, c)])
                self.assertEqual(d["area"]["kind"], "pulldowngate")
                parsed = levelgen.parse_text(text, "t.txt")
                self.assertEqual(parsed["properties"]["New-1"], [("boardtype", "string", "battle")])
                self.assertIn("OB_cogs", [item for _, item, _ in parsed["putitems"]["Main"]])
                levelgen.render(parsed)

    def test_level_13_holds_its_battle_behind_a_gate_whose_cogs_play_uncovers(self):
        # Waiting in levels/pending until the battles are turned on, then in levels/.
        pending = cycle.PENDING / "level_013.txt"
        level = levelgen.parse(pending if pending.exists() else levelgen.LEVELS_SRC / "level_013.txt")
        self.assertEqual(level["properties"]["New-1"], [("boardtype", "string", "battle")])
        self.assertEqual([item for _, item, _ in level["putitems"]["Main"]], ["OB_cogs"])
        levelgen.render(level)


if __name__ == "__main__":
    unittest.main()
