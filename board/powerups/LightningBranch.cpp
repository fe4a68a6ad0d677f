/*
 * Turns two end points into a flickering bolt in two stages: Reroll computes fresh polylines into
 * _lines, and Draw lays one stretched sprite along each of their segments. The sprites form a pool
 * in _segments that is reused from one look to the next. Init has to come first, as it sets the
 * end points and draws the first look; after that Advance alone drives the rerolls and the fade.
 */
#include "board/powerups/LightningBranch.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::board {

namespace {

constexpr const char* SegmentTexture = "Sprites/Board/white";
constexpr const char* SegmentLayer = "TopEffects";
constexpr float Pi = 3.14159265f;

eng::Vec2 Lerp(eng::Vec2 a, eng::Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A jagged line from a to b in the given number of steps, its inner points pushed sideways.
std::vector<eng::Vec2> Jagged(eng::Vec2 a, eng::Vec2 b, int steps, float jitter) {
    eng::Random& random = eng::Random::Cosmetic();
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The unit vector at right angles to the line. For a line of zero length it is zero, which
    // avoids a division by zero and leaves the points unpushed.
    const eng::Vec2 normal = length > 0 ? eng::Vec2{-dy / length, dx / length} : eng::Vec2{0, 0};
    std::vector<eng::Vec2> points;
    points.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        eng::Vec2 p = Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps));
        // The two end points are never pushed, so the line starts and ends exactly where it was
        // asked to.
        if (i > 0 && i < steps) {
            // The push scales with the step length: a line of 6 units in 12 steps with jitter 0.12
            // moves its points by at most 0.12 * 6 / 12 * 2 = 0.12 units to either side.
            const float push = random.Range(-1.0f, 1.0f) * jitter * length / static_cast<float>(steps) * 2.0f;
            p = {p.x + normal.x * push, p.y + normal.y * push};
        }
        points.push_back(p);
    }
    return points;
}

} // namespace

void LightningBranch::Init(eng::Vec2 start, eng::Vec2 end) {
    _start = start;
    _end = end;
    _time = 0.0f;
    _sinceReroll = 0.0f;
    Reroll();
}

void LightningBranch::Advance(float dt) {
    _time += dt;
    _sinceReroll += dt;
    if (_sinceReroll >= RerollInterval) {
        // The remainder is dropped, so a long frame of 0.2 s causes one reroll and not four.
        _sinceReroll = 0.0f;
        Reroll();
    }
    // The bolt fades over its last third.
    const float fade = std::fmin(1.0f, (Lifetime - _time) / (Lifetime / 3.0f));
    for (const auto& handle : _segments) {
        if (eng::GameObject* segment = handle.Get()) {
            if (auto* renderer = segment->GetComponent<eng::SpriteRenderer>()) {
                // Applied after Reroll because sprites newly made by Draw start at full alpha. At
                // 0.8 s the fade is 0.2 / 0.333 = 0.6; past the lifetime it would turn negative,
                // hence the lower bound.
                renderer->color.a = std::fmax(0.0f, fade);
            }
        }
    }
}

void LightningBranch::Reroll() {
    _lines.clear();
    std::vector<eng::Vec2> main = Jagged(_start, _end, MainSegments, Jitter);
    eng::Random& random = eng::Random::Cosmetic();
    for (int i = 0; i < SideBranches; ++i) {
        // The index stays between 1 and 11 of the main line's points 0 to 12, so a side branch
        // never grows from either end.
        const int from = random.Range(1, MainSegments - 1);
        const eng::Vec2 origin = main[static_cast<size_t>(from)];
        // For a bolt 6 units high the side branches are 0.9 to 1.8 units long.
        const float length = std::fabs(_end.y - _start.y) * random.Range(0.15f, 0.3f);
        // The angle is measured from the vertical, so with at most 50 degrees to either side the
        // tip lies above its origin.
        const float angle = (random.Chance(0.5f) ? 1.0f : -1.0f) * random.Range(20.0f, 50.0f) * Pi / 180.0f;
        const eng::Vec2 tip{origin.x + std::sin(angle) * length, origin.y + std::cos(angle) * length};
        _lines.push_back(Jagged(origin, tip, 4, Jitter));
    }
    // The main line goes to the front only now, because the loop above still reads its points.
    _lines.insert(_lines.begin(), std::move(main));
    Draw();
}

void LightningBranch::Draw() {
    if (!eng::Engine::HasCurrent()) {
        return;
    }
    eng::Engine& engine = eng::Engine::Current();
    size_t used = 0;
    for (const auto& line : _lines) {
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            eng::GameObject* segment = used < _segments.size() ? _segments[used].Get() : nullptr;
            if (!segment) {
                segment = engine.CreateGameObject("BoltSegment", &gameObject());
                auto* renderer = segment->AddComponent<eng::SpriteRenderer>();
                renderer->sprite = eng::Sprite::FromTexture(SegmentTexture);
                renderer->color = {0.75f, 0.85f, 1.0f, 1.0f};
                renderer->sortingLayerName = SegmentLayer;
                // A sprite that was destroyed from outside is replaced in its own slot; the pool
                // grows only when the look needs more. One look takes 12 + 3 * 4 = 24 sprites.
                if (used < _segments.size()) {
                    _segments[used] = segment;
                } else {
                    _segments.emplace_back(segment);
                }
            }
            ++used;
            const eng::Vec2 a = line[i];
            const eng::Vec2 b = line[i + 1];
            const float dx = b.x - a.x;
            const float dy = b.y - a.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            auto* renderer = segment->GetComponent<eng::SpriteRenderer>();
            const eng::Vec2 size = renderer ? renderer->sprite.WorldSize() : eng::Vec2{1, 1};
            eng::Transform& t = segment->transform();
            t.SetPosition({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0.0f});
            // Scale is the wanted size over the sprite's own size, with length along y. A sprite
            // without size keeps scale 1 instead of dividing by zero.
            t.localScale = {size.x > 0 ? Width / size.x : 1.0f, size.y > 0 ? length / size.y : 1.0f, 1.0f};
            // A segment pointing straight up gives 0, and one leaning 45 degrees to the right
            // gives -45.
            t.localRotation = -std::atan2(dx, dy) * 180.0f / Pi;
        }
    }
    for (size_t i = used; i < _segments.size(); ++i) {
        if (eng::GameObject* spare = _segments[i].Get()) {
            engine.Destroy(spare);
        }
    }
    _segments.resize(used);
}

} // namespace rw::board
