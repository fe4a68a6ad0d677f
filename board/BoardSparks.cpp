#include "board/BoardSparks.h"

#include <string>

#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace rw::board {

namespace {

using rw::profile::ChipType;

// A round spark with a solid core (tools/boardart/castle_fx.py), tinted by the piece's colour.
constexpr const char* kSparkSprite = "Sprites/Board/Effects/spark_round";
// Each emitter has its own fixed seed, so sparks never take draws from a shared stream.
constexpr uint64_t kSeedBase = 0x5ba4c000;

eng::Color Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

eng::Color Lighter(eng::Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

} // namespace

eng::Color BoardSparks::ColorOf(ChipType chip) {
    // The main colour of each piece's picture (tools/boardart/pieces.py), lifted a little where
    // the picture is too dark to read as a spark.
    switch (chip) {
    case ChipType::Food: return Hex(0xe3a23c);
    case ChipType::Wood: return Hex(0xc08a4a);
    case ChipType::Stone: return Hex(0xb4bac2);
    case ChipType::BluePotion: return Hex(0x4f8cf0);
    case ChipType::Shield: return Hex(0xe0403a);
    case ChipType::Skull: return Hex(0xede4c8);
    case ChipType::Gargulia: return Hex(0x9a68d0);
    case ChipType::Helmet: return Hex(0xaac4dc);
    case ChipType::Eye: return Hex(0x6fcf2a);
    case ChipType::Crow: return Hex(0x7a80b8);
    case ChipType::Morningstar: return Hex(0x2fc3b8);
    case ChipType::WhiteOwl: return Hex(0xf4f6fa);
    case ChipType::GreenBottle: return Hex(0x3ebe5a);
    case ChipType::Amphora: return Hex(0xf2c23a);
    case ChipType::Bomb: return Hex(0xff8a3a);
    case ChipType::PortalGem: return Hex(0xe84ad0);
    default: return {1, 1, 1, 1};
    }
}

BoardSparks* BoardSparks::Of(MatchBoard& board) {
    eng::GameObject* container = board.EffectsContainer.Get();
    if (!container || container->IsDestroying() || !eng::Engine::HasCurrent()) {
        return nullptr;
    }
    if (eng::GameObject* existing = container->FindChild(ObjectName)) {
        if (auto* sparks = existing->GetComponent<BoardSparks>()) {
            return sparks;
        }
    }
    eng::GameObject* object = eng::Engine::Current().CreateGameObject(ObjectName, container);
    return object->AddComponent<BoardSparks>();
}

void BoardSparks::BurstAt(MatchBoard& board, const Cell& cell) {
    // Sparks are for the eye: a run that has never drawn the world (the board harness, the
    // benchmarks, the level checker) makes none and pays nothing for them.
    if (!eng::Engine::HasCurrent() || eng::RenderSystem::Current().framesBuilt() == 0) {
        return;
    }
    BoardSparks* sparks = Of(board);
    if (!sparks) {
        return;
    }
    const eng::GameObject* chip = cell.ChipObject.Get();
    const eng::Vec3 at = chip ? chip->transform().position() : cell.transform().position();
    sparks->Burst(at, ColorOf(cell.ChipType), cell.IsGlowingChip());
}

void BoardSparks::MakePool() {
    // Plain square sparks where the picture is not shipped (a test's own asset folder), without
    // the texture store's missing-picture warning.
    const eng::Sprite spark = eng::Assets::Exists(std::string(kSparkSprite) + ".png")
                                  ? eng::Sprite::FromTexture(kSparkSprite)
                                  : eng::Sprite{};
    _pool.reserve(PoolSize);
    for (int i = 0; i < PoolSize; ++i) {
        eng::GameObject* object = eng::Engine::Current().CreateGameObject("Sparks", &gameObject());
        auto* p = object->AddComponent<eng::ParticleSystem>();
        p->playOnAwake = false;
        p->looping = false;
        p->duration = 0.05f;
        p->rateOverTime = 0;
        p->bursts = {{0.0f, SmallCount}};
        p->maxParticles = BigCount;
        p->startLifetime = SmallLifetime;
        p->startSpeed = 2.4f;
        p->startSize = 0.21f;
        p->startColorMode = eng::ParticleColorMode::TwoColors;
        p->direction = 90;
        p->spread = 360;
        p->gravity = {0, -5};
        p->colorOverLifetime = {{{0, {1, 1, 1, 1}}, {0.6f, {1, 1, 1, 0.85f}}, {1, {1, 1, 1, 0}}}};
        p->sizeOverLifetime = {{{0, 1}, {1, 0.3f}}};
        // From the piece's centre: a point costs no draws of its own, and a cascade emits many.
        p->shape = eng::ParticleShape::Point;
        p->sprite = spark;
        p->sortingLayerName = SortingLayer;
        p->sortingOrder = 5;
        p->randomSeed = kSeedBase + static_cast<uint64_t>(i) + 1;
        _pool.emplace_back(p);
    }
}

eng::ParticleSystem* BoardSparks::Take() {
    if (_pool.empty()) {
        MakePool();
    }
    const size_t n = _pool.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (_next + k) % n;
        eng::ParticleSystem* p = _pool[i].Get();
        if (p && !p->isPlaying()) {
            _next = (i + 1) % n;
            return p;
        }
    }
    // All busy: cut the oldest short. The empty step ends its play, so Play starts a new cycle.
    eng::ParticleSystem* p = _pool[_next].Get();
    _next = (_next + 1) % n;
    if (p) {
        p->Stop(true);
        p->Simulate(0);
    }
    return p;
}

void BoardSparks::Burst(eng::Vec3 worldPosition, eng::Color color, bool big) {
    eng::ParticleSystem* p = Take();
    if (!p) {
        return;
    }
    p->transform().SetPosition(worldPosition);
    // Lifted towards white so that a spark reads on the board's pale floor.
    p->startColor = Lighter(color, 0.2f);
    p->startColorMax = Lighter(color, 0.7f);
    p->bursts[0].count = big ? BigCount : SmallCount; // in place: no allocation per burst
    p->startLifetime = big ? BigLifetime : SmallLifetime;
    p->startSpeed = big ? 3.6f : 2.4f;
    p->startSize = big ? 0.28f : 0.21f;
    p->Play();
    ++_bursts;
}

int BoardSparks::LiveParticles() const {
    int live = 0;
    for (const auto& handle : _pool) {
        if (const eng::ParticleSystem* p = handle.Get()) {
            live += p->particleCount();
        }
    }
    return live;
}

int BoardSparks::PlayingEmitters() const {
    int playing = 0;
    for (const auto& handle : _pool) {
        if (const eng::ParticleSystem* p = handle.Get(); p && p->isPlaying()) {
            ++playing;
        }
    }
    return playing;
}

} // namespace rw::board
