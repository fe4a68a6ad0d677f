"""The game's music: short looping pieces composed from a chord progression, a melody built from
two-bar motifs, a pad, a bass line and hand percussion. Each piece is a whole number of bars;
notes that ring past the last bar wrap round onto the first, so the loop joins without a gap.
"""

import math

from synth import RATE, fm, lowpass, highpass, midi, mix, noise, normalise, pluck, seeded, tone

MODES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
}

# Motif rhythms: (beat offset, length in beats, scale step from the note before).
RHYTHMS = [
    [(0, 1, 0), (1, 1, 1), (2, 1, 1), (3, 1, -2)],
    [(0, 1.5, 0), (1.5, 0.5, -1), (2, 1, -1), (3, 1, 2)],
    [(0, 0.5, 0), (0.5, 0.5, 1), (1, 1, 1), (2, 2, -1)],
    [(0, 2, 0), (2, 1, 2), (3, 1, -1)],
    [(0, 1, 0), (1, 0.5, -1), (1.5, 0.5, -1), (2, 1.5, 3), (3.5, 0.5, -1)],
    [(0, 3, 0), (3, 1, -1)],
    [(0.5, 0.5, 0), (1, 1, 2), (2, 0.5, -1), (2.5, 0.5, -1), (3, 1, -1)],
]

# Drum patterns over 16 eighth-note slots (two bars of 4/4 at 8 slots each would be 16; here one
# bar of 8 eighths): K kick/low drum, S snare/frame slap, h hat/shaker, T tambourine, . rest.
DRUMS = {
    "none": "........",
    "soft": "K...h...",
    "folk": "K.h.S.h.",
    "march": "K.hKS.h.",
    "dance": "KhShKhSh",
    "gallop": "K.hKS.hh",
    "tavern": "K.TKS.T.",
}


class Piece:
    def __init__(self, name, bpm, root, mode, progression, lead, drums, bass="walk", pad=0.35,
                 lead_gain=0.55, counter=None, bars=16):
        self.name, self.bpm, self.root, self.mode = name, bpm, root, MODES[mode]
        self.progression, self.lead, self.drums, self.bass = progression, lead, DRUMS[drums], bass
        self.pad, self.lead_gain, self.counter, self.bars = pad, lead_gain, counter, bars
        self.rng = seeded(name)
        self.beat = 60.0 / bpm
        self.length = bars * 4 * self.beat
        self.out = [0.0] * int(self.length * RATE)

    # --- pitches

    def degree_note(self, degree, octave=0):
        scale = self.mode
        o, d = divmod(degree, len(scale))
        return self.root + 12 * (o + octave) + scale[d]

    def chord(self, bar):
        return self.progression[bar % len(self.progression)]

    # --- voices

    def add(self, samples, at, gain):
        mix(self.out, samples, at, gain, wrap=True)

    def instrument(self, kind, note, seconds):
        f = midi(note)
        if kind == "harp":
            return pluck(f, seconds + 0.8, self.rng, brightness=0.4, damping=0.997)
        if kind == "lute":
            return pluck(f, seconds + 0.4, self.rng, brightness=0.75, damping=0.994)
        if kind == "flute":
            return tone(f, seconds + 0.1, ((1, 1.0), (2, 0.25), (3, 0.08)), attack=0.06, decay=3.0,
                        release=0.08, vibrato=0.004, vib_rate=5.5)
        if kind == "bell":
            return fm(f, seconds + 1.0, ratio=3.5, index=2.2, decay=0.7)
        if kind == "keys":
            return fm(f, seconds + 0.3, ratio=1.0, index=1.6, decay=0.5, index_decay=0.25)
        if kind == "brass":
            raw = tone(f, seconds + 0.08, tuple((k, 1.0 / k) for k in range(1, 7)), attack=0.05,
                       decay=2.5, release=0.08, vibrato=0.003)
            return lowpass(raw, 0.35)
        if kind == "oboe":
            return tone(f, seconds + 0.08, ((1, 0.6), (2, 1.0), (3, 0.5), (4, 0.25)), attack=0.04,
                        decay=2.0, release=0.06, vibrato=0.005)
        raise ValueError(kind)

    def melody(self):
        rng = self.rng
        motifs = [rng.choice(RHYTHMS) for _ in range(4)]
        # Phrase plan over the bars: the opening idea returns, so the tune is recognisable.
        plan = [0, 1, 0, 2, 0, 1, 3, 2, 1, 1, 3, 2, 0, 1, 0, 3]
        prev = self.degree_note(self.chord(0), 1)
        for bar in range(self.bars):
            motif = motifs[plan[bar % len(plan)]]
            chord = self.chord(bar)
            # The bar opens on the chord tone nearest the last note: smooth voice leading.
            tones = [self.degree_note(chord + k, o) for k in (0, 2, 4) for o in (1, 2)]
            start = min(tones, key=lambda n: abs(n - prev))
            degree = self.degree_of(start)
            last_bar = bar == self.bars - 1
            for i, (off, dur, step) in enumerate(motif):
                if i:
                    degree += step
                note = self.degree_note(degree)
                # Keep the tune in a singable range.
                while note > self.root + 31:
                    degree -= 7
                    note = self.degree_note(degree)
                while note < self.root + 10:
                    degree += 7
                    note = self.degree_note(degree)
                if last_bar and i == len(motif) - 1:
                    note = self.degree_note(self.chord(0), 1)  # lead back to the top of the loop
                at = (bar * 4 + off) * self.beat
                self.add(self.instrument(self.lead, note, dur * self.beat), at, self.lead_gain)
                prev = note

    def degree_of(self, note):
        rel = note - self.root
        o, pc = divmod(rel, 12)
        best = min(range(len(self.mode)), key=lambda d: abs(self.mode[d] - pc))
        return o * len(self.mode) + best

    def countermelody(self):
        # Arpeggiated chord tones on eighths: a harp or lute figure under the tune.
        pattern = [0, 2, 4, 7, 4, 2, 0, 2]
        for bar in range(self.bars):
            chord = self.chord(bar)
            for i, k in enumerate(pattern):
                note = self.degree_note(chord + k, 0)
                at = (bar * 4 + i * 0.5) * self.beat
                self.add(self.instrument(self.counter, note, 0.5 * self.beat), at, 0.22)

    def pad_chords(self):
        if not self.pad:
            return
        bar_len = 4 * self.beat
        for bar in range(self.bars):
            chord = self.chord(bar)
            for k in (0, 2, 4):
                f = midi(self.degree_note(chord + k, 0))
                voice = tone(f, bar_len + 0.4, ((1, 1.0), (2, 0.3), (3, 0.1)), attack=0.35,
                             decay=6.0, release=0.45, vibrato=0.002, vib_rate=0.7 + 0.2 * k)
                self.add(voice, bar * bar_len, self.pad / 3)

    def bassline(self):
        bar_len = 4 * self.beat
        for bar in range(self.bars):
            chord = self.chord(bar)
            root = self.degree_note(chord, -1)
            fifth = self.degree_note(chord + 4, -1)
            if self.bass == "drone":
                hits = [(0, 4, root)]
            elif self.bass == "pulse":
                hits = [(b, 1, root if b % 2 == 0 else fifth) for b in range(4)]
            else:  # walk: root, fifth, a passing tone towards the next chord's root
                nxt = self.degree_note(self.chord(bar + 1), -1)
                passing = nxt + (1 if nxt < root else -1) * (2 if abs(nxt - root) > 2 else 0)
                hits = [(0, 1.5, root), (1.5, 0.5, root), (2, 1, fifth), (3, 1, passing)]
            for off, dur, note in hits:
                f = midi(note)
                voice = tone(f, dur * self.beat + 0.05, ((1, 1.0), (2, 0.45), (3, 0.15)),
                             attack=0.01, decay=0.5 if self.bass != "drone" else 4.0, release=0.05)
                self.add(voice, bar * bar_len + off * self.beat, 0.45)

    def percussion(self):
        if set(self.drums) == {"."}:
            return
        rng = self.rng
        eighth = self.beat / 2
        kick = normalise(tone(110, 0.35, ((1, 1.0),), attack=0.002, decay=0.12, glide_to=45), 1.0)
        snare_noise = highpass(noise(rng, 0.2), 0.7)
        snare = [n * math.exp(-i / (0.06 * RATE)) * 0.7 for i, n in enumerate(snare_noise)]
        mix(snare, tone(190, 0.15, ((1, 1.0),), attack=0.001, decay=0.05), 0, 0.5)
        hat_noise = highpass(noise(rng, 0.08), 0.3)
        hat = [n * math.exp(-i / (0.015 * RATE)) for i, n in enumerate(hat_noise)]
        tamb = [n * math.exp(-i / (0.05 * RATE)) for i, n in enumerate(highpass(noise(rng, 0.2), 0.2))]
        sounds = {"K": (kick, 0.45), "S": (snare, 0.28), "h": (hat, 0.12), "T": (tamb, 0.15)}
        intro_bars = 1
        for bar in range(self.bars):
            for i, ch in enumerate(self.drums):
                if ch == "." or (bar < intro_bars and ch != "K"):
                    continue
                sample, gain = sounds[ch]
                # A little human unevenness in the loudness.
                self.add(sample, (bar * 8 + i) * eighth, gain * rng.uniform(0.8, 1.0))
            if bar % 4 == 3 and "S" in self.drums:
                # A fill into the next phrase.
                for k in range(4):
                    self.add(snare, (bar * 8 + 6 + k * 0.5) * eighth, 0.18 + 0.04 * k)

    def render(self):
        self.pad_chords()
        self.bassline()
        if self.counter:
            self.countermelody()
        self.melody()
        self.percussion()
        # Gentle saturation, then leave headroom.
        soft = [math.tanh(1.2 * s) for s in normalise(self.out, 1.0)]
        return normalise(soft, 0.85)


# Progressions as scale degrees from 0, one chord per bar.
PIECES = [
    # The map: a calm walk through the castle lands.
    Piece("Track_map", 84, 50, "dorian", [0, 3, 6, 0, 2, 3, 4, 4], "flute", "soft", bass="walk",
          counter="harp"),
    # The board's rotation: brighter, each with its own colour.
    Piece("Track_1", 112, 55, "major", [0, 5, 3, 4, 0, 5, 1, 4], "lute", "folk", counter="harp"),
    Piece("Track_2", 120, 57, "minor", [0, 5, 6, 4, 0, 3, 4, 4], "oboe", "gallop", bass="pulse",
          counter="lute"),
    Piece("Track_3", 100, 53, "major", [0, 3, 4, 0, 5, 3, 1, 4], "bell", "folk", counter="harp",
          lead_gain=0.45),
    Piece("Track_4", 126, 52, "mixolydian", [0, 6, 3, 0, 0, 6, 4, 0], "flute", "tavern",
          bass="pulse", counter="lute"),
    Piece("Track_5", 96, 50, "dorian", [0, 3, 0, 4, 5, 3, 6, 4], "keys", "soft", counter="harp"),
    Piece("Track_6", 116, 60, "major", [0, 4, 5, 3, 0, 4, 3, 4], "brass", "march", bass="pulse",
          counter="lute", lead_gain=0.5),
    Piece("Track_7", 108, 55, "minor", [0, 6, 5, 6, 0, 3, 4, 4], "lute", "dance", counter="harp"),
    # The intro and the outro: slow and wide.
    Piece("Track_9", 70, 53, "major", [0, 5, 3, 4, 0, 5, 3, 4], "bell", "none", bass="drone",
          pad=0.5, counter="harp", lead_gain=0.4, bars=12),
    # The new player's welcome: a fanfare over a march.
    Piece("RW_intro", 92, 55, "major", [0, 3, 4, 0, 5, 3, 4, 0], "brass", "march", bass="pulse",
          pad=0.3, lead_gain=0.5, bars=12),
]
