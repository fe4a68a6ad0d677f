"""Small additive/FM/plucked-string synthesiser shared by the game's sound generators.

Everything is mono float lists at RATE, peak-normalised by the caller; randomness comes only from
the seeded random.Random instances passed in, so a run always gives the same samples.
"""

import io
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave

RATE = 22050
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(dst, src, at_seconds=0.0, gain=1.0, wrap=False):
    """Adds src into dst from at_seconds on; grows dst unless wrap folds the overhang to the start
    (a loop's tail sounding over its beginning)."""
    start = int(at_seconds * RATE)
    n = len(dst)
    if not wrap and start + len(src) > n:
        dst.extend([0.0] * (start + len(src) - n))
    for i, s in enumerate(src):
        j = start + i
        if wrap:
            j %= n
        dst[j] += s * gain
    return dst


def normalise(samples, peak):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def env_adsr(n, attack, decay_tau, release=0.01):
    """Fast attack, exponential decay, short release at the end: a percussive or plucked shape."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        g = min(1.0, i / a) * math.exp(-i / (decay_tau * RATE)) if decay_tau > 0 else min(1.0, i / a)
        if i > n - r:
            g *= (n - i) / r
        out.append(g)
    return out


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=0.3, release=0.02,
         vibrato=0.0, vib_rate=5.0, glide_to=None):
    """A sum of harmonic partials under an envelope; glide_to sweeps the pitch exponentially."""
    n = int(seconds * RATE)
    env = env_adsr(n, attack, decay, release)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq * (glide_to / freq) ** (i / n)
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * vib_rate * t)
        phase += TAU * f / RATE
        s = 0.0
        for mult, amp in partials:
            if f * mult < RATE / 2:
                s += amp * math.sin(phase * mult)
        out[i] = s * env[i]
    return out


def fm(freq, seconds, ratio=1.4, index=3.0, decay=0.6, attack=0.002, index_decay=None):
    """Two-operator FM: bells and metallic pings (non-integer ratios), or soft keys (ratio 1)."""
    n = int(seconds * RATE)
    env = env_adsr(n, attack, decay, 0.02)
    idecay = index_decay if index_decay is not None else decay * 0.6
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        idx = index * math.exp(-t / idecay)
        out[i] = math.sin(TAU * freq * t + idx * math.sin(TAU * freq * ratio * t)) * env[i]
    return out


def pluck(freq, seconds, rng, brightness=0.5, damping=0.996):
    """Karplus-Strong string: a harp or lute note."""
    n = int(seconds * RATE)
    period = max(2, int(RATE / freq))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    # A gentler excitation sounds less like a guitar pick: smooth the noise first.
    for _ in range(int((1 - brightness) * 4)):
        buf = [(buf[i] + buf[i - 1]) * 0.5 for i in range(period)]
    out = [0.0] * n
    idx = 0
    for i in range(n):
        nxt = (idx + 1) % period
        v = buf[idx]
        buf[idx] = damping * 0.5 * (v + buf[nxt])
        out[i] = v
        idx = nxt
    rel = min(n, int(0.02 * RATE))
    for k in range(rel):
        out[n - 1 - k] *= k / rel
    return out


def noise(rng, seconds):
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def lowpass(samples, alpha):
    out, y = [], 0.0
    for s in samples:
        y += alpha * (s - y)
        out.append(y)
    return out


def highpass(samples, alpha):
    out, y, prev = [], 0.0, 0.0
    for s in samples:
        y = alpha * (y + s - prev)
        prev = s
        out.append(y)
    return out


def sweep_lowpass(samples, a0, a1):
    """A one-pole low-pass whose cutoff moves from a0 to a1 (0..1 coefficients): whooshes."""
    out, y, n = [], 0.0, max(1, len(samples))
    for i, s in enumerate(samples):
        a = a0 + (a1 - a0) * i / n
        y += a * (s - y)
        out.append(y)
    return out


def shape(samples, attack, decay_tau, release=0.02):
    env = env_adsr(len(samples), attack, decay_tau, release)
    return [s * g for s, g in zip(samples, env)]


def window(samples, rise=0.5):
    """A swell: sine-shaped rise over the first `rise` of the clip, then a fall."""
    n = len(samples)
    peak = max(1, int(n * rise))
    return [s * (math.sin(0.5 * math.pi * i / peak) if i < peak else math.cos(0.5 * math.pi * (i - peak) / max(1, n - peak)))
            for i, s in enumerate(samples)]


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def pcm16(samples):
    return b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)


def wav_bytes(samples):
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm16(samples))
    return buffer.getvalue()


def have_oggenc():
    return shutil.which("oggenc") is not None


def write_clip(samples, path_no_ext, quality, use_ogg, serial):
    """Writes <path>.ogg (Ogg Vorbis through oggenc, a fixed stream serial so the bytes repeat)
    or <path>.wav; removes the other form so one name has one file."""
    os.makedirs(os.path.dirname(path_no_ext), exist_ok=True)
    data = wav_bytes(samples)
    for ext in (".ogg", ".wav"):
        if os.path.exists(path_no_ext + ext):
            os.remove(path_no_ext + ext)
    if not use_ogg:
        with open(path_no_ext + ".wav", "wb") as f:
            f.write(data)
        return path_no_ext + ".wav"
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as tmp:
        tmp.write(data)
    try:
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "--discard-comments",
                        "-o", path_no_ext + ".ogg", tmp.name], check=True)
    finally:
        os.remove(tmp.name)
    return path_no_ext + ".ogg"


def seeded(name):
    """A random stream per clip name, stable across runs and Python versions."""
    h = 0
    for ch in name.encode():
        h = (h * 131 + ch) % (2 ** 31 - 1)
    return random.Random(h)
