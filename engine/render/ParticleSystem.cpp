/*
 * Emits particles over repeating or single cycles, moves and ages them, and works out their colour
 * and size from keyed curves. Play opens a run, and Update feeds each frame's time to Simulate,
 * which moves the living particles, removes expired ones and then emits what bursts and rate owe.
 * _playing and _emitting are separate: Stop ends emission, but the run lasts until the last
 * particle is gone, and then onStopped is called. Curves are parsed from text into time-sorted
 * keys and evaluated over a particle's life.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

namespace eng {

namespace {

// Keys "time:value"; the value is parsed as a T.
template <typename Key, typename T> std::optional<std::vector<Key>> ParseKeys(std::string_view text) {
    // One malformed part rejects the whole text, so callers never get a partial curve.
    std::vector<Key> keys;
    for (std::string_view part : SplitPropertyList(text, ';')) {
        const size_t colon = part.find(':');
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        const auto time = ParsePropertyText<float>(part.substr(0, colon));
        const auto value = ParsePropertyText<T>(part.substr(colon + 1));
        if (!time || !value) {
            return std::nullopt;
        }
        keys.push_back({*time, *value});
    }
    // Evaluation needs ascending times. The stable sort keeps keys of equal time in text order,
    // which allows a hard step: with 0:1;0.5:1;0.5:0;1:0 the value is 1 up to 0.5 and 0 right
    // after it.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return keys;
}

// Holds the first value before the first key and the last value after the last, and blends
// linearly between. Keys 0:1 and 1:0 at t = 0.25 give 1 + (0 - 1) * 0.25 = 0.75. The member
// pointer selects which field of the key is blended.
template <typename Key, typename V> V EvaluateKeys(const std::vector<Key>& keys, float t, V none, V Key::*field) {
    if (keys.empty()) {
        return none;
    }
    if (t <= keys.front().time) {
        return keys.front().*field;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            const float k = span > 0 ? (t - a.time) / span : 1;
            return a.*field + (b.*field - a.*field) * k;
        }
    }
    return keys.back().*field;
}

Color Lerp(Color a, Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

} // namespace

// Follows the same rule as EvaluateKeys, blending through Lerp. Without keys it returns opaque
// white, which leaves a colour unchanged when ColorOf multiplies by it.
Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) {
        return {1, 1, 1, 1};
    }
    if (t <= keys.front().time) {
        return keys.front().color;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            return Lerp(keys[i - 1].color, keys[i].color, span > 0 ? (t - keys[i - 1].time) / span : 1);
        }
    }
    return keys.back().color;
}

std::optional<ColorGradient> ColorGradient::Parse(std::string_view text) {
    auto keys = ParseKeys<Key, Color>(text);
    if (!keys) {
        return std::nullopt;
    }
    return ColorGradient{std::move(*keys)};
}

float FloatCurve::Evaluate(float t) const {
    // The fallback of 1 means that a curve without keys leaves the size as it is in SizeOf.
    return EvaluateKeys(keys, t, 1.0f, &Key::value);
}

std::optional<FloatCurve> FloatCurve::Parse(std::string_view text) {
    auto keys = ParseKeys<Key, float>(text);
    if (!keys) {
        return std::nullopt;
    }
    return FloatCurve{std::move(*keys)};
}

void ParticleSystem::Start() {
    if (playOnAwake && !_playing) {
        Play();
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

// Seed 0 draws from the shared cosmetic generator. Any other seed gets a private one, rebuilt when
// randomSeed changes but not on Play, so a second run continues the sequence.
Random& ParticleSystem::Source() {
    if (randomSeed == 0) {
        return Random::Cosmetic();
    }
    if (!_ownRandom || _ownSeed != randomSeed) {
        _ownRandom.emplace(randomSeed);
        _ownSeed = randomSeed;
    }
    return *_ownRandom;
}

// Copies configuration alone: living particles, cycle progress and the onStopped callback stay
// this object's own. A new setting must be added here by hand or copies will lack it.
void ParticleSystem::CopySettingsFrom(const ParticleSystem& other) {
    playOnAwake = other.playOnAwake;
    looping = other.looping;
    duration = other.duration;
    rateOverTime = other.rateOverTime;
    bursts = other.bursts;
    maxParticles = other.maxParticles;
    startLifetime = other.startLifetime;
    startSpeed = other.startSpeed;
    startSize = other.startSize;
    startColorMode = other.startColorMode;
    startColor = other.startColor;
    startColorMax = other.startColorMax;
    startColorGradient = other.startColorGradient;
    direction = other.direction;
    spread = other.spread;
    gravity = other.gravity;
    colorOverLifetime = other.colorOverLifetime;
    sizeOverLifetime = other.sizeOverLifetime;
    shape = other.shape;
    shapeRadius = other.shapeRadius;
    shapeSprite = other.shapeSprite;
    sprite = other.sprite;
    sortingLayerName = other.sortingLayerName;
    sortingOrder = other.sortingOrder;
    randomSeed = other.randomSeed;
}

// Calling this during a run, for example after Stop while particles are still fading, resumes
// emission where the cycle stood; the counters are reset when a new run begins.
void ParticleSystem::Play() {
    if (!_playing) {
        _cycleTime = 0;
        _emitCarry = 0;
        _burstsDone = 0;
    }
    _playing = true;
    _emitting = true;
}

// Even with clear set, the run is closed by the next Simulate, which is also where onStopped is
// called.
void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear) {
        Clear();
    }
}

void ParticleSystem::Clear() {
    _particles.clear();
}

Vec2 ParticleSystem::ShapeOffset(Random& random) {
    switch (shape) {
    case ParticleShape::Point:
        return {0, 0};
    case ParticleShape::Circle: {
        // Uniform over the disc: the radius goes with the square root of a uniform draw.
        const float angle = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
        const float r = shapeRadius * std::sqrt(random.Value());
        return {std::cos(angle) * r, std::sin(angle) * r};
    }
    // Scatters over the sprite's rectangle around its pivot. A 64-pixel width at 32 pixels per
    // unit and scale 1 is 2 units wide, so a pivot of 0.5 gives x from -1 to 1. An unusable sprite
    // behaves like a point.
    case ParticleShape::Sprite: {
        if (!shapeSprite.IsValid() || shapeSprite.pixelsPerUnit <= 0) {
            return {0, 0};
        }
        const Vec3 scale = transform().lossyScale();
        const float w = shapeSprite.rect.width / shapeSprite.pixelsPerUnit * scale.x;
        const float h = shapeSprite.rect.height / shapeSprite.pixelsPerUnit * scale.y;
        return {(random.Value() - shapeSprite.pivot.x) * w, (random.Value() - shapeSprite.pivot.y) * h};
    }
    }
    return {0, 0};
}

// Particles beyond maxParticles are dropped, not postponed. The order of random draws (offset,
// angle, colour) is part of what a seed reproduces, so reordering them changes seeded effects.
void ParticleSystem::Emit(int count) {
    Random& random = Source();
    const Vec3 origin = transform().position();
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        Particle p;
        const Vec2 offset = ShapeOffset(random);
        p.position = {origin.x + offset.x, origin.y + offset.y};
        // spread is the full angle, centred on direction: 90 with a spread of 30 gives 75 to 105
        // degrees. Zero spread draws no random number.
        const float half = spread / 2;
        const float degrees = direction + (half > 0 ? random.Range(-half, half) : 0.0f);
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        p.velocity = {std::cos(radians) * startSpeed, std::sin(radians) * startSpeed};
        p.lifetime = startLifetime;
        switch (startColorMode) {
        case ParticleColorMode::Color:
            p.color = startColor;
            break;
        case ParticleColorMode::TwoColors:
            p.color = Lerp(startColor, startColorMax, random.Value());
            break;
        case ParticleColorMode::Gradient:
            p.color = startColorGradient.Evaluate(random.Value());
            break;
        }
        p.rotation = degrees;
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!_playing || dt < 0) {
        return;
    }
    // Age and move first, so a particle born this step starts at age 0 and is drawn once.
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity is updated before position, so the move already includes this step's gravity.
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_emitting) {
        // The lower bound keeps a zero duration from producing steps of length 0, with which a
        // looping system would never use up the time left.
        const float cycle = std::max(duration, 1e-4f);
        float left = dt;
        // A long step may cross a cycle's end: emit what each cycle owes, bursts included.
        while (_emitting) {
            // With looping on, a duration of 1 and dt = 2.5 from a cycle's start, the steps are 1,
            // 1 and 0.5, and a burst at time 0 fires three times.
            const float step = std::min(left, cycle - _cycleTime);
            for (size_t i = _burstsDone; i < bursts.size(); ++i) {
                // bursts are kept in time order by their setter; fire those the step reaches
                if (bursts[i].time <= _cycleTime + step) {
                    Emit(bursts[i].count);
                    _burstsDone = i + 1;
                } else {
                    break;
                }
            }
            // Fractions carry over between steps: at 10 per second and steps of 0.016 each adds
            // 0.16, so the seventh reaches 1.12, emits one particle and leaves 0.12.
            _emitCarry += rateOverTime * step;
            // The slack keeps float sums such as 0.35 + 0.65 from owing 9.9999 particles.
            const int whole = static_cast<int>(std::floor(_emitCarry + 1e-4f));
            if (whole > 0) {
                Emit(whole);
                // Because of the slack, whole can slightly exceed the carry; the max stops that
                // from becoming a negative debt.
                _emitCarry = std::max(0.0f, _emitCarry - static_cast<float>(whole));
            }
            _cycleTime += step;
            left -= step;
            if (_cycleTime < cycle) {
                break;
            }
            if (!looping) {
                _emitting = false;
                break;
            }
            _cycleTime = 0;
            _burstsDone = 0;
            // When the step ends exactly on the cycle's boundary, bursts at time 0 of the next
            // cycle wait for the next call.
            if (left <= 0) {
                break;
            }
        }
    }

    // _playing is cleared before the callback, so a Play made from inside it starts a new run with
    // fresh counters.
    if (!_emitting && _particles.empty()) {
        _playing = false;
        if (onStopped) {
            std::function<void()> report = onStopped; // the report may destroy this object
            report();
        }
    }
}

// Multiplies channel by channel, alpha included, so the lifetime gradient tints and fades the
// colour chosen at birth without changing the stored one.
Color ParticleSystem::ColorOf(const Particle& p) const {
    const Color over = colorOverLifetime.Evaluate(p.Life());
    return {p.color.r * over.r, p.color.g * over.g, p.color.b * over.b, p.color.a * over.a};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return startSize * sizeOverLifetime.Evaluate(p.Life());
}

} // namespace eng
