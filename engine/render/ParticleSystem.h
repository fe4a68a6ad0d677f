#pragma once
// A small particle system: an emitter on its object that spawns short-lived points in the world.
//
// Emission. While emitting, `rateOverTime` particles per second are spawned (fractions carry
// over between frames, so 10 per second over 0.35 s and then 0.65 s gives exactly 10), plus
// each burst's count when the cycle time passes the burst's time (a burst at 0 fires as the
// cycle starts). A cycle lasts `duration` seconds; a looping system starts the next cycle, a
// one-shot stops emitting at the end of its first. No more than `maxParticles` live at once;
// spawns above that are dropped.
//
// A particle starts at the object's world position (within the emission shape), with a speed
// of `startSpeed` world units per second in `direction` degrees (counter-clockwise from +x,
// world y up) give or take half of `spread`, `startLifetime` seconds to live, `startSize` world
// units wide and its start colour (see ParticleColorMode). Over its life (age / lifetime, 0..1) its colour is start colour x
// colorOverLifetime and its size startSize x sizeOverLifetime; gravity (world units / s^2)
// bends its path. Particles live in world space: moving the emitter does not drag them.
//
// Drawing: the render system sorts a system among the sprite renderers by (sorting layer,
// sortingOrder, creation order) and draws its particles oldest first: a quad of `sprite`
// tinted by the particle's colour, or, with no sprite, a plain square spark (a filled rect).
//
// Life cycle. Play starts a new cycle (from a stopped system) or resumes emitting; Stop ends
// emission and lets the live particles run out; Stop(clear = true) also removes them. When a
// system that played is no longer emitting and its last particle has died, it stops and
// `onStopped` runs once (the stop report), from the step in which that happened — a Stop with
// no live particle reports in the next step. The report may destroy the object.
//
// Steps run in Update with the scaled frame time; Simulate(dt) steps by hand (tests, a
// pre-warm). Random draws come from Random::Cosmetic(), or from a source of the system's own
// when `randomSeed` is not 0 (the same seed, the same particles).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"

namespace eng {

// Colour keys over 0..1, linearly interpolated; outside the keys the end keys hold. No key
// is white.
struct ColorGradient {
    struct Key {
        float time = 0;
        Color color{1, 1, 1, 1};
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys; // sorted by time
    Color Evaluate(float t) const;
    // "t:r,g,b,a;t:#RRGGBBAA;..." (keys in any order); nullopt on a malformed text.
    static std::optional<ColorGradient> Parse(std::string_view text);
    bool operator==(const ColorGradient&) const = default;
};

// Value keys over 0..1, as the gradient. No key is 1.
struct FloatCurve {
    struct Key {
        float time = 0;
        float value = 1;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
    float Evaluate(float t) const;
    // "t:v;t:v;..."
    static std::optional<FloatCurve> Parse(std::string_view text);
    bool operator==(const FloatCurve&) const = default;
};

struct ParticleBurst {
    float time = 0; // seconds into the cycle
    int count = 0;
    bool operator==(const ParticleBurst&) const = default;
};

enum class ParticleShape {
    Point,  // at the object's position
    Circle, // anywhere inside a circle of shapeRadius
    Sprite, // anywhere inside shapeSprite's rect, placed as a sprite renderer would place it
};

// How a particle's start colour is drawn: startColor, a random mix of startColor and
// startColorMax, or a random point of startColorGradient.
enum class ParticleColorMode { Color, TwoColors, Gradient };

struct Particle {
    Color color{1, 1, 1, 1}; // start colour
    Vec2 position; // world
    Vec2 velocity; // world units per second
    float age = 0;
    float lifetime = 1;
    float rotation = 0; // degrees
    float Life() const { return lifetime > 0 ? age / lifetime : 1; }
};

class ParticleSystem : public Component {
public:
    ParticleSystem();

    // Emission
    bool playOnAwake = true;
    bool looping = true;
    float duration = 1;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    // Start values
    float startLifetime = 1;
    float startSpeed = 1;
    float startSize = 0.1f;
    ParticleColorMode startColorMode = ParticleColorMode::Color;
    Color startColor{1, 1, 1, 1};
    Color startColorMax{1, 1, 1, 1};
    ColorGradient startColorGradient;
    float direction = 90;
    float spread = 360;
    Vec2 gravity{0, 0};
    // Over life
    ColorGradient colorOverLifetime;
    FloatCurve sizeOverLifetime;
    // Shape
    ParticleShape shape = ParticleShape::Point;
    float shapeRadius = 0.5f;
    Sprite shapeSprite;
    // Drawing
    Sprite sprite; // none: square sparks
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    uint64_t randomSeed = 0;

    std::function<void()> onStopped;

    // Every setting above (not onStopped, not the live particles): a copy of an effect.
    void CopySettingsFrom(const ParticleSystem& other);

    void Play();
    void Stop(bool clear = false);
    void Clear();
    void Simulate(float dt);
    // Emits that many particles at once (up to maxParticles), playing or not.
    void Emit(int count);

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    // The live particles for an effect that restyles them in place (a fade); adding or
    // removing particles here is not supported.
    std::vector<Particle>& mutableParticles() { return _particles; }
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    uint64_t creationOrder() const { return _creationOrder; }

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Random& Source();
    Vec2 ShapeOffset(Random& random);

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _cycleTime = 0;
    float _emitCarry = 0;
    size_t _burstsDone = 0; // bursts of this cycle already fired
    std::optional<Random> _ownRandom;
    uint64_t _ownSeed = 0;
    uint64_t _creationOrder;
};

} // namespace eng
