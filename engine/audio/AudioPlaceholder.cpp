/*
 * Turns a clip's name into sound. The last part of the path is hashed; the hash sets the length
 * directly and also seeds a NameStream, whose successive draws choose pitch, wave shape and notes.
 * PlaceholderPcm takes its count from PlaceholderSamples, so reported and synthesised lengths
 * agree, then fills it with an effect or a music loop. Draws are consumed in sequence, so adding
 * or moving one can change how existing names sound. EncodeWav stands apart and wraps 16-bit
 * samples in a file.
 */
#include "engine/audio/AudioPlaceholder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

// A tiny deterministic generator seeded by the name (the shared random streams must not be
// touched: a placeholder must not change what the game draws next).
class NameStream {
public:
    explicit NameStream(uint32_t seed) : _state(0x9E3779B97F4A7C15ull ^ seed) {}
    // A SplitMix64 step: the state advances by a fixed amount, a copy is mixed, and bits 16 to 47
    // of the result are returned.
    uint32_t Next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
    }
    // An integer in [lo, hi].
    int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }

private:
    uint64_t _state;
};

constexpr int kMinEffectSamples = kPlaceholderRate / 5;     // 0.2 s
constexpr int kMaxEffectSamples = kPlaceholderRate * 4 / 5; // 0.8 s
constexpr int kMinMusicSeconds = 20;
constexpr int kMaxMusicSeconds = 60;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Clamping first keeps the product within 16 bits: 1.0 gives 32767 and -1.0 gives -32767.
int16_t ToSample(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<int16_t>(std::lround(v * 32767.0));
}

std::string_view LastPart(std::string_view name) {
    const size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// A major pentatonic scale, in semitones above the root.
constexpr std::array<int, 5> kPentatonic = {0, 2, 4, 7, 9};

// Degrees count scale notes and must not be negative. Degree 7 is octave 1, step 2, so 12 + 4 = 16
// semitones above the root.
double NoteFrequency(double root, int degree) {
    const int octave = degree / 5;
    const int step = kPentatonic[static_cast<size_t>(degree % 5)];
    return root * std::pow(2.0, octave + step / 12.0);
}

std::vector<int16_t> SynthesiseEffect(uint32_t hash, int64_t count) {
    NameStream s(hash);
    const double f0 = s.Between(300, 1500);
    // Up, down or steady, by up to an octave.
    const double sweep = std::pow(2.0, (s.Between(0, 2) - 1) * s.Between(3, 12) / 12.0);
    const int shape = s.Between(0, 2); // sine, soft square, triangle
    const double attack = 0.005 * kPlaceholderRate;
    std::vector<int16_t> out(static_cast<size_t>(count));
    double phase = 0;
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(count);
        const double f = f0 * std::pow(sweep, t);
        // The phase is accumulated because the frequency changes with each sample; multiplying the
        // current frequency by the elapsed time would give the wrong pitch during a sweep.
        phase += kTwoPi * f / kPlaceholderRate;
        double wave = std::sin(phase);
        if (shape == 1) {
            wave = std::tanh(3.0 * wave) * 0.8;
        } else if (shape == 2) {
            // The arcsine of a sine is a triangle wave within plus or minus pi/2; the factor
            // scales it back to plus or minus 1.
            wave = 2.0 / std::numbers::pi * std::asin(wave);
        }
        const double rise = std::min(1.0, static_cast<double>(i) / attack);
        const double fall = std::pow(1.0 - t, 2.0);
        out[static_cast<size_t>(i)] = ToSample(0.35 * wave * rise * fall);
    }
    return out;
}

std::vector<int16_t> SynthesiseMusic(uint32_t hash, int64_t count) {
    NameStream s(hash);
    const double root = 196.0 * std::pow(2.0, s.Between(0, 7) / 12.0); // G3 and up
    const int notesPerSecond = s.Between(2, 4);
    // Whole seconds times whole notes per second: the last note ends exactly at the loop point.
    const int64_t notes = count / kPlaceholderRate * notesPerSecond;
    // Kept fractional: at 4 notes per second a slot is 5512.5 samples, and rounding it would let
    // the notes drift from the loop's end.
    const double slot = static_cast<double>(count) / static_cast<double>(notes); // samples per note
    const double slotSeconds = slot / kPlaceholderRate;
    std::array<int, 8> phrase{};
    for (int& degree : phrase) {
        degree = s.Between(0, 9);
    }
    const std::array<int, 4> bassLine = {0, s.Between(2, 4), s.Between(0, 3), s.Between(3, 4)};
    // Per note: the melody and bass frequencies, and the envelope over one slot (the same for
    // every note), so the sample loop only adds sines.
    std::vector<double> melodyStep(static_cast<size_t>(notes)), bassStep(static_cast<size_t>(notes));
    for (int64_t n = 0; n < notes; ++n) {
        melodyStep[static_cast<size_t>(n)] =
            kTwoPi * NoteFrequency(root, phrase[static_cast<size_t>(n % 8)]) / kPlaceholderRate;
        // Each bass note spans two slots, so the four of them last as long as the eight-note
        // phrase and both start over at note 8.
        bassStep[static_cast<size_t>(n)] =
            kTwoPi * NoteFrequency(root / 2, bassLine[static_cast<size_t>(n / 2 % 4)]) / kPlaceholderRate;
    }
    std::vector<double> envelope(static_cast<size_t>(std::ceil(slot)) + 1);
    for (size_t k = 0; k < envelope.size(); ++k) {
        const double inNote = static_cast<double>(k) / kPlaceholderRate;
        // Each note dies away inside its slot, so no note is cut at the loop point.
        envelope[k] = std::exp(-6.0 * inNote / slotSeconds) * std::min(1.0, inNote * 200.0) *
                      std::max(0.0, 1.0 - inNote / slotSeconds);
    }
    std::vector<int16_t> out(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        // The cap keeps a quotient rounded up at the very end from indexing past the last note.
        const int64_t note =
            std::min<int64_t>(notes - 1, static_cast<int64_t>(static_cast<double>(i) / slot));
        const double offset =
            static_cast<double>(i) - static_cast<double>(note) * slot; // samples into the note
        const double env = envelope[std::min(envelope.size() - 1, static_cast<size_t>(offset))];
        // The phase restarts at 0 in every slot. That causes no click, because the envelope is
        // zero at a slot's start and has died away by its end.
        const double melody = std::sin(melodyStep[static_cast<size_t>(note)] * offset);
        const double bass = std::sin(bassStep[static_cast<size_t>(note)] * offset);
        out[static_cast<size_t>(i)] = ToSample((0.22 * melody + 0.16 * bass) * env);
    }
    return out;
}

} // namespace

// The multiplication is meant to wrap at 32 bits. The cast to uint8_t stops a signed char above
// 0x7F from flipping the upper bits through sign extension.
uint32_t AudioNameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

int64_t PlaceholderSamples(std::string_view name, ClipKind kind) {
    const uint32_t hash = AudioNameHash(LastPart(name));
    if (kind == ClipKind::Effect) {
        // The + 1 makes the maximum reachable: 4410 + hash % 13231 gives 4410 to 17640 samples.
        return kMinEffectSamples + hash % (kMaxEffectSamples - kMinEffectSamples + 1);
    }
    // A hash of 100 gives 20 + 100 % 41 = 38 seconds. Whole seconds are what SynthesiseMusic
    // relies on to fit whole notes.
    const int seconds = kMinMusicSeconds + static_cast<int>(hash % (kMaxMusicSeconds - kMinMusicSeconds + 1));
    return static_cast<int64_t>(seconds) * kPlaceholderRate;
}

std::vector<int16_t> PlaceholderPcm(std::string_view name, ClipKind kind) {
    const std::string_view base = LastPart(name);
    const uint32_t hash = AudioNameHash(base);
    const int64_t count = PlaceholderSamples(base, kind);
    return kind == ClipKind::Effect ? SynthesiseEffect(hash, count) : SynthesiseMusic(hash, count);
}

std::string EncodeWav(const std::vector<int16_t>& samples, int frequency, int channels) {
    // Bytes are written lowest first by shifting, so the file is little-endian whatever the host's
    // byte order.
    auto put32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto put16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, static_cast<uint16_t>(channels));
    put32(out, static_cast<uint32_t>(frequency));
    put32(out, static_cast<uint32_t>(frequency * channels * 2));
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (int16_t v : samples) {
        put16(out, static_cast<uint16_t>(v));
    }
    return out;
}

} // namespace eng
