#!/usr/bin/env python3
"""Writes the game's music and sound effects (mono, 22050 Hz).

    assets/music/<track>.ogg          the tracks (music.py): the map's, the board's seven, the
                                      intro/outro's and the new player's welcome; 30-60 s loops
    assets/Sounds/<group>/<name>.ogg  the effects (effects.py), grouped by where they are heard

Ogg Vorbis through oggenc (vorbis-tools), needed only here, not by the build or the game; without
oggenc, or with --wav, the same samples are written as 16-bit WAV, which the game reads as well.
Every clip's samples come from a random stream seeded by its name, and oggenc is given a fixed
stream serial, so a run writes the same files.

    game_sounds.py [--wav] [--only NAME ...] [--jobs N]
"""

import multiprocessing
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import effects  # noqa: E402
import music  # noqa: E402
from synth import have_oggenc, seeded, write_clip  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

# Where each effect lives under Sounds/, by the part of the game that plays it; the scenes'
# template caches list theirs by these paths (assets/Data/UIPrefabs/*.xml).
BOARD = {
    "piece_pop", "bomb", "bomb_amphora_create", "crate_destroy", "dirt_blocker_cleared", "dirt_destroy",
    "goal_tile_remove", "grass_destroy", "rune_rock_destroy", "sand_destroy", "ice_break", "ice_crack",
    "chain_break", "fire_powerup_start", "morningstar_hit", "tornado", "lightning", "use_boots_power-up",
    "combo_whoosh", "all_red_tiles_cleared", "board_cleared", "ran_out_of_moves", "no_more_moves",
    "cave_lit_up", "collect_chronicle_rune", "fog tile disappears", "obstacle gem goes to obstacle",
    "obstacle gem goes to obstacle_2", "portal_activate", "portal_use", "resource_vein_match",
    "resource_vein_deplete", "rewarding sound of the cave", "treasure_chest_unlock", "user lose battle",
    "user wins battle", "battle", "battle board bomb stuns opponent", "battle board bomb stuns opponent_2",
    "battle board spell cast on opponent", "sequence_complete", "new_star_achieved", "new_power-up_unlock",
    "level_start_text_fly_in_out", "level_summary_counting", "phoenix_feather_use", "brilliant",
} | {"match_create_%d" % k for k in range(1, 9)} | {"sequence_match_%d" % k for k in range(1, 6)}
MINIGAMES = {
    "gears_back", "gears_final", "gears_grab", "gears_pin", "pipes_rotate", "pipes_water",
    "difference_collect", "slot_machine_level_pull", "slow_machine_coin_drop", "slow_machine_slot_stop",
    "spellcasting_back", "spellcasting_cast", "rockpile_pickaxe", "minigame_completed", "minigame_skipped",
} | {"rockpile_pickaxe0%d" % k for k in range(1, 5)}
CASTLE = {
    "building", "castles_switch", "chains_upgrades", "firework_shoot", "weather_wind", "outro_0",
} | {"firework_explode_%d" % k for k in range(1, 4)}
VOICES = {"user"} | {"blacksmith_greeting_%d" % k for k in range(1, 8)}


def group(name):
    for folder, names in (("Board", BOARD), ("Minigames", MINIGAMES), ("Castle", CASTLE), ("Voices", VOICES)):
        if name in names:
            return folder
    return "Interface"


def effect_path(name):
    return os.path.join(ASSETS, "Sounds", group(name), name)


def _serial(name):
    return seeded(name).randrange(1, 2 ** 31 - 1)


def make_effect(args):
    name, use_ogg = args
    samples = effects.EFFECTS[name](seeded(name))
    return write_clip(samples, effect_path(name), 4, use_ogg, _serial(name))


def make_track(args):
    index, use_ogg = args
    piece = music.PIECES[index]
    samples = piece.render()
    return write_clip(samples, os.path.join(ASSETS, "music", piece.name), 3, use_ogg, _serial(piece.name))


def main(argv):
    use_ogg = "--wav" not in argv and have_oggenc()
    if "--wav" not in argv and not use_ogg:
        print("game_sounds: oggenc not found, writing WAV", file=sys.stderr)
    only = set()
    if "--only" in argv:
        only = {a for a in argv[argv.index("--only") + 1:] if not a.startswith("--")}
    jobs = int(argv[argv.index("--jobs") + 1]) if "--jobs" in argv else 4
    tracks = [(i, use_ogg) for i, p in enumerate(music.PIECES) if not only or p.name in only]
    clips = [(n, use_ogg) for n in sorted(effects.EFFECTS) if not only or n in only]
    with multiprocessing.Pool(jobs) as pool:
        # The long tracks first, so the effects fill the gaps.
        for path in pool.imap_unordered(make_track, tracks):
            print(os.path.relpath(path, ASSETS))
        for path in pool.imap_unordered(make_effect, clips):
            print(os.path.relpath(path, ASSETS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
