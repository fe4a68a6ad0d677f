#!/usr/bin/env python3
"""Writes the castle scene's weather sounds into assets/Sounds/Weather/ (16-bit mono WAV, 22050 Hz).

Placeholders made from filtered noise and tones, so the wind and the rain loop as a murmur rather
than as the game's generic synthesised beep:

    Wind                         a slow, swelling low rush (loop)
    Rain                         a soft hiss with scattered patters (loop)
    weather_strong_rain          a louder, denser hiss (loop)
    weather_strong_rain_thunder  a crack followed by a low rumble
    weather_bird_1..3            short chirps; weather_crow a hoarse caw
    weather_fog_owl              two soft hoots; weather_fog_bell a distant bell
    weather_rain_drip_1..2       a drop falling into a puddle

The loops fade in and out over their ends' last 50 ms so that they join without a click. Fixed
seeds: a run writes the same bytes; --check compares the shipped files and fails on a
difference (ctest weather_sounds_check).
"""

import io
import math
import os
import random
import struct
import sys
import wave

from synth import lowpass

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "Sounds", "Weather")
RATE = 22050


def noise(seed, seconds):
    rng = random.Random(seed)
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def normalise(samples, peak):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def loop_ends(samples, fade=0.05):
    n = int(fade * RATE)
    out = list(samples)
    for i in range(n):
        g = i / n
        out[i] *= g
        out[-1 - i] *= g
    return out


def envelope(samples, attack, release):
    n = len(samples)
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    return [s * min(1.0, i / a) * min(1.0, (n - i) / r) for i, s in enumerate(samples)]


def wind():
    base = lowpass(noise(1, 4.0), 0.02)
    swell = [0.55 + 0.45 * math.sin(2 * math.pi * (i / RATE) / 4.0 - math.pi / 2) ** 2 for i in range(len(base))]
    return loop_ends(normalise([b * s for b, s in zip(base, swell)], 0.5))


def rain(seed, seconds, density, peak):
    hiss = lowpass(noise(seed, seconds), 0.35)
    rng = random.Random(seed + 100)
    out = [h * 0.5 for h in hiss]
    for _ in range(int(density * seconds)):
        at = rng.randrange(len(out) - 400)
        amp = rng.uniform(0.3, 1.0)
        freq = rng.uniform(2500, 5000)
        for k in range(300):
            out[at + k] += amp * math.exp(-k / 40.0) * math.sin(2 * math.pi * freq * k / RATE)
    return loop_ends(normalise(out, peak))


def thunder():
    seconds = 2.5
    crack = noise(7, 0.25)
    rumble = lowpass(lowpass(noise(8, seconds), 0.01), 0.05)
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        c = crack[i] * math.exp(-t / 0.05) if i < len(crack) else 0.0
        r = rumble[i] * 40 * math.exp(-t / 0.9) * min(1.0, t / 0.08)
        out.append(c + r)
    return envelope(normalise(out, 0.8), 0.002, 0.3)


def chirp(seed):
    rng = random.Random(seed)
    out = []
    for _ in range(rng.randint(2, 4)):
        f0, f1 = rng.uniform(2500, 3500), rng.uniform(3800, 5200)
        length = rng.uniform(0.06, 0.12)
        n = int(length * RATE)
        phase = 0.0
        for i in range(n):
            f = f0 + (f1 - f0) * i / n
            phase += 2 * math.pi * f / RATE
            out.append(math.sin(phase) * math.sin(math.pi * i / n))
        out.extend([0.0] * int(rng.uniform(0.04, 0.09) * RATE))
    return normalise(out, 0.35)


def crow():
    n = int(0.45 * RATE)
    hoarse = lowpass(noise(21, 0.45), 0.3)
    out = []
    for i in range(n):
        t = i / RATE
        f = 520 - 120 * t
        tone = sum(math.sin(2 * math.pi * f * h * t) / h for h in (1, 2, 3, 4))
        out.append((tone * 0.6 + hoarse[i] * 2.0) * math.sin(math.pi * i / n))
    return normalise(out, 0.35)


def owl():
    out = []
    for length, f in ((0.35, 390), (0.55, 370)):
        n = int(length * RATE)
        for i in range(n):
            out.append(math.sin(2 * math.pi * f * i / RATE) * math.sin(math.pi * i / n) ** 2)
        out.extend([0.0] * int(0.2 * RATE))
    return normalise(out, 0.3)


def bell():
    n = int(2.0 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(sum(a * math.sin(2 * math.pi * f * t) for f, a in ((440, 1.0), (1064, 0.5), (1780, 0.25)))
                   * math.exp(-t / 0.6))
    return envelope(normalise(lowpass(out, 0.4), 0.25), 0.003, 0.2)


def drip(seed):
    rng = random.Random(seed)
    n = int(0.18 * RATE)
    f0 = rng.uniform(700, 1000)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (f0 + 1800 * t) / RATE
        out.append(math.sin(phase) * math.exp(-t / 0.04))
    return envelope(normalise(out, 0.3), 0.001, 0.02)


SOUNDS = {
    "Wind": wind,
    "Rain": lambda: rain(2, 3.0, 25, 0.4),
    "weather_strong_rain": lambda: rain(3, 3.0, 70, 0.6),
    "weather_strong_rain_thunder": thunder,
    "weather_bird_1": lambda: chirp(11),
    "weather_bird_2": lambda: chirp(12),
    "weather_bird_3": lambda: chirp(13),
    "weather_crow": crow,
    "weather_fog_owl": owl,
    "weather_fog_bell": bell,
    "weather_rain_drip_1": lambda: drip(31),
    "weather_rain_drip_2": lambda: drip(32),
}


def encode(name):
    samples = SOUNDS[name]()
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
    return buffer.getvalue()


def main(argv):
    check = "--check" in argv
    if not check:
        os.makedirs(OUT, exist_ok=True)
    bad = []
    for name in SOUNDS:
        data = encode(name)
        path = os.path.join(OUT, name + ".wav")
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        bad.append(name + ".wav differs from what the tool writes")
            except OSError:
                bad.append(name + ".wav is missing")
        else:
            with open(path, "wb") as f:
                f.write(data)
    for line in bad:
        print("weather_sounds: " + line, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
