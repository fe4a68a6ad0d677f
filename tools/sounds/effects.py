"""The game's sound effects, made of a few designed families: clicks, whooshes, chimes and
arpeggios, pops, rock and wood hits, breaking ice and chains, explosions, machines, water and
short gruff voice lines. Each entry is a function of the clip's own seeded random stream.
"""

import math

from synth import (RATE, TAU, env_adsr, fm, highpass, lowpass, midi, mix, noise, normalise, pluck,
                   shape, silence, sweep_lowpass, tone, window)


def finish(samples, peak=0.7):
    return normalise(samples, peak)


# --- families

def click(rng, pitch=2400, body=0.025):
    out = shape(highpass(noise(rng, body), 0.5), 0.0005, body / 4)
    mix(out, tone(pitch, 0.05, ((1, 1.0), (2.7, 0.3)), attack=0.0005, decay=0.012), 0, 0.6)
    return finish(out, 0.6)


def whoosh(rng, seconds=0.45, up=True, peak=0.55, rise=0.6):
    raw = noise(rng, seconds)
    a0, a1 = (0.03, 0.35) if up else (0.35, 0.03)
    return finish(window(sweep_lowpass(raw, a0, a1), rise), peak)


def chime(notes, step=0.08, decay=0.5, ratio=3.5, index=1.8, tail=0.6, peak=0.6):
    out = silence(step * len(notes) + tail)
    for i, n in enumerate(notes):
        mix(out, fm(midi(n), tail + 0.2, ratio=ratio, index=index, decay=decay), i * step, 1.0)
    return finish(out, peak)


def pop(pitch, seconds=0.14, glide=1.6, peak=0.6):
    out = tone(pitch, seconds, ((1, 1.0), (2, 0.2)), attack=0.001, decay=seconds / 3,
               glide_to=pitch * glide)
    return finish(out, peak)


def thump(freq=90, seconds=0.3, decay=0.08):
    return tone(freq, seconds, ((1, 1.0),), attack=0.001, decay=decay, glide_to=freq * 0.5)


def hit(rng, seconds=0.35, grit=0.3, low=90, ring=None, peak=0.7):
    """A rock or wood knock: a low thump, a burst of gritty noise, an optional metallic ring."""
    out = thump(low, seconds)
    burst = shape(lowpass(noise(rng, seconds), grit), 0.001, seconds / 6)
    mix(out, burst, 0, 0.9)
    if ring:
        mix(out, fm(ring, seconds + 0.2, ratio=2.76, index=2.5, decay=0.12), 0, 0.35)
    return finish(out, peak)


def crumble(rng, seconds=0.6, grains=14, grit=0.25, low=140, peak=0.6):
    """Debris: many small knocks scattered over the clip, thinning out."""
    out = silence(seconds)
    for k in range(grains):
        at = seconds * (k / grains) ** 1.6 * 0.8
        g = shape(lowpass(noise(rng, 0.05), grit), 0.0005, 0.012)
        mix(out, g, at, rng.uniform(0.4, 1.0) * (1 - k / (grains + 2)))
    mix(out, thump(low, 0.25), 0, 0.6)
    return finish(out, peak)


def shatter(rng, seconds=0.5, glassy=True, peak=0.6):
    """Ice and glass: bright crackle with high inharmonic pings."""
    out = shape(highpass(noise(rng, seconds), 0.85), 0.0005, seconds / 5)
    if glassy:
        for k in range(6):
            f = rng.uniform(2200, 5200)
            mix(out, fm(f, 0.3, ratio=1.41, index=1.2, decay=0.08), rng.uniform(0, seconds * 0.4), 0.25)
    return finish(out, peak)


def clank(rng, seconds=0.5, freq=620, peak=0.6):
    """Metal on metal: an inharmonic FM strike over a short noise tick."""
    out = fm(freq, seconds, ratio=2.41, index=4.0, decay=0.15, index_decay=0.05)
    mix(out, shape(highpass(noise(rng, 0.03), 0.6), 0.0005, 0.006), 0, 0.6)
    return finish(out, peak)


def boom(rng, seconds=1.0, low=70, bright=0.12, peak=0.75):
    out = shape(lowpass(noise(rng, seconds), bright), 0.002, seconds / 4)
    mix(out, thump(low, seconds, seconds / 5), 0, 1.2)
    return finish(out, peak)


def sparkle(rng, seconds=0.9, count=12, lo=72, hi=96, peak=0.5):
    out = silence(seconds + 0.3)
    for k in range(count):
        n = rng.randint(lo, hi)
        mix(out, fm(midi(n), 0.35, ratio=3.01, index=1.0, decay=0.12), seconds * k / count, 0.5)
    return finish(out, peak)


def phrase(notes, step, lead="bell", tail=0.8, peak=0.65, rng=None):
    """A short tune: (note, beats) pairs played in sequence, each beat `step` seconds long."""
    total = sum(b for _, b in notes) * step + tail
    out = silence(total)
    at = 0.0
    for n, beats in notes:
        if n is not None:
            if lead == "bell":
                v = fm(midi(n), beats * step + tail, ratio=3.5, index=1.8, decay=0.45)
            elif lead == "pluck":
                v = pluck(midi(n), beats * step + tail, rng, brightness=0.7)
            elif lead == "brass":
                v = lowpass(tone(midi(n), beats * step + 0.1, tuple((k, 1.0 / k) for k in range(1, 7)),
                                 attack=0.03, decay=1.5, release=0.08, vibrato=0.003), 0.4)
            else:
                v = tone(midi(n), beats * step + 0.1, ((1, 1.0), (2, 0.3)), attack=0.02, decay=1.0)
            mix(out, v, at, 1.0)
        at += beats * step
    return finish(out, peak)


def ratchet(rng, clicks=6, gap=0.06, pitch=1800, peak=0.55):
    out = silence(clicks * gap + 0.1)
    for k in range(clicks):
        mix(out, click(rng, pitch * (1 + 0.03 * k), 0.015), k * gap, 0.8)
    return finish(out, peak)


def clockwork_bed(rng, seconds=4.0, step=0.25):
    """A soft, seamless loop: tick and tock on the beat, a quiet ratchet every bar, a low hiss.
    Every event wraps round the end, so the loop has no seam."""
    out = silence(seconds)
    for k in range(int(seconds / step)):
        mix(out, click(rng, 1250 if k % 2 == 0 else 980, 0.012), k * step, 0.45 if k % 2 == 0 else 0.3, wrap=True)
    for bar in range(int(seconds)):
        for j in range(3):
            mix(out, click(rng, 2100 + 90 * j, 0.008), bar + 0.6 + j * 0.035, 0.12, wrap=True)
    mix(out, lowpass(noise(rng, seconds), 0.05), 0, 0.08)
    return finish(out, 0.35)


def bubbles(rng, seconds=1.2, count=14, peak=0.5):
    out = silence(seconds + 0.2)
    for _ in range(count):
        f = rng.uniform(300, 900)
        mix(out, tone(f, 0.08, ((1, 1.0),), attack=0.002, decay=0.03, glide_to=f * 2.2),
            rng.uniform(0, seconds), rng.uniform(0.4, 1.0))
    mix(out, window(lowpass(noise(rng, seconds), 0.08), 0.3), 0, 0.5)
    return finish(out, peak)


def voice(rng, syllables, pitch=105, peak=0.6):
    """A gruff spoken murmur: a buzzy glottal source through two vowel formants per syllable.
    syllables: (vowel, seconds, pitch factor) with vowels a, e, o, u, m (hum)."""
    formants = {"a": (730, 1090), "e": (530, 1840), "o": (570, 840), "u": (440, 1020), "m": (280, 900)}
    out = []
    for vowel, seconds, bend in syllables:
        n = int(seconds * RATE)
        f1, f2 = formants[vowel]
        phase = 0.0
        seg = []
        for i in range(n):
            f = pitch * bend * (1 + 0.06 * math.sin(math.pi * i / n)) * (1 + 0.01 * rng.uniform(-1, 1))
            phase += f / RATE
            t = phase % 1.0
            # A glottal pulse train, rich in harmonics, shaped by resonances at the formants.
            src = (1 - t) ** 3
            seg.append(src)
        seg = [s - sum(seg) / max(1, n) for s in seg]
        v = [0.0] * n
        for fc, bw, g in ((f1, 90, 1.0), (f2, 120, 0.5)):
            r = math.exp(-math.pi * bw / RATE)
            c1, c2 = 2 * r * math.cos(TAU * fc / RATE), -r * r
            y1 = y2 = 0.0
            for i, s in enumerate(seg):
                y = s * (1 - r) + c1 * y1 + c2 * y2
                y2, y1 = y1, y
                v[i] += y * g
        env = env_adsr(n, 0.03, 10.0, 0.05)
        out.extend(x * e for x, e in zip(v, env))
        out.extend([0.0] * int(0.04 * RATE))
    return finish(out, peak)


def fanfare(notes, step=0.14, tail=0.8):
    return phrase(notes, step, "brass", tail, 0.7)


def gust(rng, seconds=3.0, peak=0.5):
    base = lowpass(noise(rng, seconds), 0.03)
    swell = [0.4 + 0.6 * math.sin(math.pi * i / len(base)) ** 2 for i in range(len(base))]
    return finish([b * s for b, s in zip(base, swell)], peak)


# --- the clips, by the names the game plays

def _match(k):
    # Pops that climb a major scale step with each cascade level.
    steps = [0, 2, 4, 5, 7, 9, 11, 12]
    return lambda rng: finish(
        mix(pop(midi(67 + steps[k - 1]), 0.12, 1.35), fm(midi(79 + steps[k - 1]), 0.3, ratio=3.0, index=1.0,
                                                          decay=0.08), 0.01, 0.35), 0.6)


def _sequence(k):
    return lambda rng: chime([72 + [0, 2, 4, 7, 9, 12][min(k, 6) - 1]], 0.0, 0.35, tail=0.5)


def _pickaxe(k):
    rings = [1480, 1620, 1390, 1730]
    return lambda rng: hit(rng, 0.4, 0.35, 120 + 10 * k, rings[k - 1], 0.7)


def _blacksmith(k):
    lines = [
        [("o", 0.18, 1.0), ("a", 0.3, 0.92)],
        [("m", 0.2, 1.0), ("e", 0.22, 1.1), ("a", 0.25, 0.9)],
        [("a", 0.15, 1.05), ("o", 0.15, 1.0), ("u", 0.3, 0.85)],
        [("e", 0.2, 1.1), ("a", 0.32, 0.95)],
        [("m", 0.25, 0.95), ("m", 0.25, 0.9)],
        [("o", 0.2, 1.08), ("e", 0.16, 1.0), ("a", 0.34, 0.88)],
        [("a", 0.28, 1.15), ("o", 0.24, 0.9)],
    ]
    return lambda rng: voice(rng, lines[k - 1], 98)


def _firework(k):
    return lambda rng: finish(mix(boom(rng, 1.2, 60 + 10 * k, 0.2), sparkle(rng, 1.0, 16, 84, 100), 0.15, 0.4))


EFFECTS = {
    "button_click": lambda rng: click(rng, 2600),
    "shop_change_tabs": lambda rng: finish(mix(click(rng, 1900), click(rng, 2500), 0.05, 0.7)),
    "menu_slide_in": lambda rng: whoosh(rng, 0.35, True, 0.45),
    "combo_whoosh": lambda rng: finish(mix(whoosh(rng, 0.5, True, 0.6), chime([79, 84], 0.06, 0.2, tail=0.3), 0.3, 0.4)),
    "level_start_text_fly_in_out": lambda rng: finish(mix(whoosh(rng, 0.5, True, 0.6, 0.4), whoosh(rng, 0.5, False, 0.6), 0.9, 1.0)),
    "spellcasting_back": lambda rng: whoosh(rng, 0.6, False, 0.5),
    "spellcasting_cast": lambda rng: finish(mix(whoosh(rng, 0.6, True, 0.5), sparkle(rng, 0.7, 10, 84, 100), 0.2, 0.8)),
    "fog tile disappears": lambda rng: whoosh(rng, 0.8, False, 0.4, 0.3),
    "tornado": lambda rng: finish([s * (0.6 + 0.4 * math.sin(TAU * 6 * i / RATE)) for i, s in enumerate(whoosh(rng, 1.6, True, 0.7, 0.5))]),
    "piece_pop": lambda rng: pop(520, 0.1, 1.5, 0.5),
    "collect_item": lambda rng: chime([84, 88, 91], 0.05, 0.3),
    "difference_collect": lambda rng: chime([81, 88], 0.07, 0.3),
    # a solved puzzle: a rising fanfare with a sparkle; a skipped one: a plain two-note close
    "minigame_completed": lambda rng: finish(mix(chime([72, 76, 79, 84, 88], 0.08, 0.7), sparkle(rng, 0.9, 10, 84, 100), 0.35, 0.4)),
    "minigame_skipped": lambda rng: chime([76, 84], 0.1, 0.45),
    "star1": lambda rng: chime([76, 83], 0.06, 0.5),
    "star2": lambda rng: chime([79, 86], 0.06, 0.5),
    "star3": lambda rng: chime([83, 91], 0.06, 0.55),
    "new_star_achieved": lambda rng: chime([72, 76, 79, 84, 88], 0.06, 0.55),
    "sequence_complete": lambda rng: chime([72, 76, 79, 84, 79, 84, 88], 0.07, 0.5),
    "brilliant": lambda rng: finish(mix(chime([72, 76, 79, 84, 88, 91], 0.07, 0.6), sparkle(rng, 1.0, 14, 88, 103), 0.3, 0.5)),
    "rewarding": lambda rng: chime([67, 72, 76, 79], 0.09, 0.6),
    "rewarding chime 28": lambda rng: chime([76, 81], 0.08, 0.5),
    "rewarding chime 31": lambda rng: chime([79, 84], 0.08, 0.5),
    "rewarding chime 33": lambda rng: chime([81, 86], 0.08, 0.5),
    "rewarding chime 55": lambda rng: chime([72, 79, 84, 91], 0.1, 0.7),
    "rewarding sound of the cave": lambda rng: chime([57, 64, 69, 76], 0.14, 1.0, ratio=2.0, tail=1.2),
    "rewarding_riff_2": lambda rng: phrase([(67, 1), (72, 1), (76, 1), (79, 2), (76, 1), (84, 3)], 0.09, "bell"),
    "treasure_chest_unlock": lambda rng: finish(mix(clank(rng, 0.3, 480), chime([72, 79, 84, 88], 0.08, 0.6), 0.2, 0.8)),
    "gift_open": lambda rng: finish(mix(whoosh(rng, 0.3, True, 0.4), chime([76, 79, 84, 88, 91], 0.06, 0.5), 0.15, 0.9)),
    "new_power-up_unlock": lambda rng: finish(mix(whoosh(rng, 0.6, True, 0.4), chime([67, 74, 79, 86, 91], 0.08, 0.6), 0.3, 0.9)),
    "cave_lit_up": lambda rng: finish(mix(boom(rng, 0.8, 60, 0.06, 0.4), chime([60, 67, 72, 79], 0.12, 0.9, ratio=2.0), 0.1, 0.9)),
    "portal_activate": lambda rng: finish([s * (0.7 + 0.3 * math.sin(TAU * 9 * i / RATE)) for i, s in
                                           enumerate(tone(220, 1.0, ((1, 1.0), (1.5, 0.5), (2, 0.4)), attack=0.2, decay=1.0, glide_to=660))], 0.5),
    "portal_use": lambda rng: finish(mix(tone(880, 0.5, ((1, 1.0), (1.5, 0.4)), attack=0.01, decay=0.2, glide_to=220), whoosh(rng, 0.5, False, 0.5), 0, 0.6)),
    "phoenix_feather_use": lambda rng: finish(mix(tone(330, 1.2, ((1, 1.0), (2, 0.4), (3, 0.2)), attack=0.3, decay=1.0, glide_to=990), sparkle(rng, 1.2, 14, 86, 102), 0.2, 0.6)),
    "use_boots_power-up": lambda rng: finish(mix(thump(70, 0.4, 0.1), crumble(rng, 0.4, 6, 0.2, 100), 0.02, 0.6)),
    "all_red_tiles_cleared": lambda rng: phrase([(72, 1), (76, 1), (79, 1), (84, 3)], 0.1, "bell"),
    "board_cleared": lambda rng: phrase([(67, 1), (72, 1), (76, 1), (79, 1), (84, 1), (88, 4)], 0.09, "bell"),
    "user wins battle": lambda rng: fanfare([(67, 1), (67, 1), (72, 2), (76, 1), (79, 4)]),
    "user lose battle": lambda rng: phrase([(67, 2), (66, 2), (65, 2), (64, 5)], 0.16, "brass", 0.6, 0.6),
    "ran_out_of_moves": lambda rng: phrase([(72, 1), (69, 1), (65, 3)], 0.14, "tone", 0.5, 0.55),
    "no_more_moves": lambda rng: phrase([(64, 1), (60, 3)], 0.14, "tone", 0.4, 0.5),
    "outro_0": lambda rng: phrase([(60, 2), (64, 2), (67, 2), (72, 4), (71, 2), (72, 6)], 0.18, "bell", 1.5),
    "building": lambda rng: finish(mix(mix(hit(rng, 0.3, 0.3, 110), hit(rng, 0.3, 0.3, 120), 0.3, 0.9), chime([72, 79, 84], 0.08, 0.5), 0.7, 0.7)),
    "battle": lambda rng: fanfare([(60, 1), (60, 1), (67, 2), (60, 1), (67, 3)], 0.16),
    "user": lambda rng: voice(rng, [("e", 0.18, 1.3), ("a", 0.22, 1.15)], 150),
    "battle board bomb stuns opponent": lambda rng: finish(mix(boom(rng, 0.8, 80, 0.2), sparkle(rng, 0.6, 8, 80, 92), 0.2, 0.4)),
    "battle board bomb stuns opponent_2": lambda rng: finish(mix(boom(rng, 0.8, 70, 0.15), tone(700, 0.6, ((1, 1.0), (2.1, 0.4)), decay=0.3, glide_to=300), 0.1, 0.4)),
    "battle board spell cast on opponent": lambda rng: finish(mix(whoosh(rng, 0.5, True, 0.5), fm(midi(74), 0.8, 1.5, 3.0, 0.3), 0.3, 0.7)),
    "bomb": lambda rng: boom(rng, 1.0, 65, 0.15),
    "bomb_amphora_create": lambda rng: finish(mix(pop(300, 0.2, 2.0), clank(rng, 0.4, 900), 0.05, 0.4)),
    "lightning": lambda rng: finish(mix(shape(highpass(noise(rng, 0.4), 0.9), 0.0005, 0.08), boom(rng, 1.0, 50, 0.03, 0.6), 0.05, 0.7)),
    "fire_powerup_start": lambda rng: finish(window(lowpass(noise(rng, 0.9), 0.12), 0.7), 0.6),
    "morningstar_hit": lambda rng: finish(mix(clank(rng, 0.5, 340), hit(rng, 0.4, 0.3, 80), 0, 0.8)),
    "crate_destroy": lambda rng: crumble(rng, 0.5, 10, 0.45, 180),
    "dirt_destroy": lambda rng: crumble(rng, 0.45, 12, 0.12, 110, 0.5),
    "dirt_blocker_cleared": lambda rng: crumble(rng, 0.6, 16, 0.12, 100),
    "sand_destroy": lambda rng: finish(window(highpass(noise(rng, 0.5), 0.5), 0.2), 0.35),
    "grass_destroy": lambda rng: finish(mix(window(sweep_lowpass(noise(rng, 0.35), 0.6, 0.2), 0.15), pop(900, 0.08, 0.7), 0, 0.3), 0.45),
    "goal_tile_remove": lambda rng: finish(mix(pop(700, 0.12, 1.3), chime([88], 0, 0.2, tail=0.3), 0.02, 0.4)),
    "rune_rock_destroy": lambda rng: finish(mix(crumble(rng, 0.6, 14, 0.3, 120), chime([76, 83], 0.05, 0.4, ratio=2.0), 0.05, 0.5)),
    "ice_crack": lambda rng: shatter(rng, 0.3, False, 0.5),
    "ice_break": lambda rng: shatter(rng, 0.6, True, 0.65),
    "chain_break": lambda rng: finish(mix(clank(rng, 0.4, 760), clank(rng, 0.35, 910), 0.07, 0.8)),
    "chains_upgrades": lambda rng: finish(mix(ratchet(rng, 5, 0.05, 1500), chime([79, 84], 0.08, 0.4), 0.3, 0.8)),
    "obstacle gem goes to obstacle": lambda rng: finish(mix(whoosh(rng, 0.35, True, 0.4), chime([86], 0, 0.2, tail=0.3), 0.3, 0.7)),
    "obstacle gem goes to obstacle_2": lambda rng: finish(mix(whoosh(rng, 0.35, True, 0.4), chime([83], 0, 0.2, tail=0.3), 0.3, 0.7)),
    "collect_chronicle_rune": lambda rng: chime([74, 81, 86, 93], 0.07, 0.5, ratio=2.0),
    "resource_vein_match": lambda rng: hit(rng, 0.35, 0.35, 130, 1250, 0.6),
    "resource_vein_deplete": lambda rng: finish(mix(crumble(rng, 0.8, 18, 0.3, 90), hit(rng, 0.4, 0.3, 80, 980), 0, 0.6)),
    "rockpile_pickaxe": lambda rng: hit(rng, 0.4, 0.35, 125, 1550, 0.7),
    "castles_switch": lambda rng: finish(mix(whoosh(rng, 0.5, True, 0.5), click(rng, 1400), 0.4, 0.6)),
    "buy_item_from_shop": lambda rng: finish(mix(mix(clank(rng, 0.25, 1900), clank(rng, 0.25, 2300), 0.07, 0.8), chime([84, 91], 0.06, 0.3), 0.15, 0.5)),
    "slot_machine_level_pull": lambda rng: finish(mix(ratchet(rng, 8, 0.04, 1200), clank(rng, 0.4, 300), 0.32, 0.8)),
    "slow_machine_slot_stop": lambda rng: finish(mix(thump(140, 0.15, 0.04), click(rng, 1100, 0.03), 0, 0.8), 0.6),
    "slow_machine_coin_drop": lambda rng: finish(mix(mix(clank(rng, 0.3, 2100), clank(rng, 0.25, 2500), 0.09, 0.6), clank(rng, 0.2, 2300), 0.16, 0.4)),
    "level_summary_counting": lambda rng: ratchet(rng, 10, 0.045, 2100, 0.45),
    "gears_grab": lambda rng: finish(mix(click(rng, 900), clank(rng, 0.2, 520), 0.02, 0.5)),
    "gears_pin": lambda rng: finish(mix(clank(rng, 0.3, 700), thump(160, 0.1, 0.03), 0, 0.6)),
    "gears_back": clockwork_bed,
    "gears_final": lambda rng: finish(mix(ratchet(rng, 10, 0.05, 1000), chime([72, 79, 84, 88], 0.09, 0.6), 0.5, 0.8)),
    "pipes_rotate": lambda rng: finish(mix(ratchet(rng, 3, 0.04, 700), thump(120, 0.12, 0.03), 0.12, 0.6), 0.5),
    # Water let into the pipes: a rushing stream that swells and fades, with bubbles in it.
    "pipes_water": lambda rng: finish(mix(window(lowpass(noise(rng, 1.8), 0.16), 0.25), bubbles(rng, 1.5, 22, 0.5),
                                          0.1, 0.7), 0.55),
    "firework_shoot": lambda rng: finish(mix(highpass(tone(900, 0.8, ((1, 1.0),), attack=0.05, decay=0.6, glide_to=2400), 0.9),
                                              shape(lowpass(noise(rng, 0.8), 0.3), 0.01, 0.4), 0, 0.3), 0.5),
    "weather_wind": lambda rng: gust(rng, 3.0, 0.45),
}
for _k in range(1, 9):
    EFFECTS["match_create_%d" % _k] = _match(_k)
for _k in range(1, 6):
    EFFECTS["sequence_match_%d" % _k] = _sequence(_k)
for _k in range(1, 5):
    EFFECTS["rockpile_pickaxe0%d" % _k] = _pickaxe(_k)
for _k in range(1, 8):
    EFFECTS["blacksmith_greeting_%d" % _k] = _blacksmith(_k)
for _k in range(1, 4):
    EFFECTS["firework_explode_%d" % _k] = _firework(_k)
