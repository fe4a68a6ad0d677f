/*
 * Chooses one fog emitter at start-up and later fades the whole fog piece out. Start stores its
 * choice in FogParticle, and TurnOffFog reads that handle to stop the emitter and fade its
 * particles together with the sprites below this object. One value tween from 1 to 0 drives both
 * fades, and its completion destroys the piece. The callbacks hold handles, since particles,
 * sprites or the object may go before the tween does.
 */
#include "board/effects/ParticleFogController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::board {

namespace {

// The alpha a particle shows at the fade's value: the start alpha scaled, on the 0..255 scale.
float FadedAlpha(float startAlpha, float value) {
    // A start alpha of 0.5 at value 0.5 gives 0.25, or 63.75 of 255, which rounds to 64 / 255.
    const float a = std::clamp(startAlpha * value, 0.0f, 1.0f);
    return std::round(a * 255.0f) / 255.0f;
}

} // namespace

// Empty handles are dropped before the draw, so the index always lands on a live emitter. With
// none left, FogParticle stays as it was.
void ParticleFogController::Start() {
    std::vector<eng::ParticleSystem*> candidates;
    for (const auto& handle : FogParticles) {
        if (eng::ParticleSystem* p = handle.Get()) {
            candidates.push_back(p);
        }
    }
    if (candidates.empty()) {
        return;
    }
    eng::Random& random = eng::Random::Cosmetic();
    eng::ParticleSystem* chosen = candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
    // The seed is set before the object is activated, so it is in place when the emitter begins to
    // run.
    chosen->randomSeed = static_cast<uint64_t>(random.Range(0, 1000));
    chosen->gameObject().SetActive(true);
    FogParticle = chosen;
}

// Runs once: the flag is never cleared, so later calls cannot start a second fade. Without a
// chosen emitter the sprites still fade and the piece is still destroyed.
void ParticleFogController::TurnOffFog() {
    if (_turningOff) {
        return;
    }
    _turningOff = true;
    float startAlpha = 1.0f;
    if (eng::ParticleSystem* fog = FogParticle.Get()) {
        fog->gravity = {0.0f, LiftGravity};
        fog->looping = false;
        // No new fog: the emitter's cycle is taken as run to its end, the live particles go on.
        fog->Stop();
        startAlpha = fog->startColor.a;
    }
    // The fog's own sprites (a fog drawn as a picture) fade alongside, from their own alpha.
    std::vector<std::pair<eng::Handle<eng::SpriteRenderer>, float>> sprites;
    // Walks this object and its descendants with an explicit stack. Each sprite's alpha is
    // recorded now, because the fade scales that starting value; scaling the current alpha would
    // compound from step to step.
    std::vector<eng::GameObject*> pending{&gameObject()};
    while (!pending.empty()) {
        eng::GameObject* current = pending.back();
        pending.pop_back();
        for (eng::SpriteRenderer* r : current->GetComponents<eng::SpriteRenderer>()) {
            sprites.emplace_back(r, r->color.a);
        }
        pending.insert(pending.end(), current->children().begin(), current->children().end());
    }
    const eng::Handle<eng::ParticleSystem> fogHandle = FogParticle;
    const eng::Handle<eng::GameObject> self(&gameObject());
    _fade = eng::Tweens::Value(1.0f, 0.0f, FadeTime,
                               [fogHandle, sprites, startAlpha](float value) {
                                   if (eng::ParticleSystem* fog = fogHandle.Get()) {
                                       for (eng::Particle& p : fog->mutableParticles()) {
                                           // Particles all take the same alpha, derived from the
                                           // emitter's start colour and not from their own current
                                           // alpha.
                                           p.color.a = FadedAlpha(startAlpha, value);
                                       }
                                   }
                                   for (const auto& [handle, alpha] : sprites) {
                                       if (eng::SpriteRenderer* r = handle.Get()) {
                                           r->color.a = FadedAlpha(alpha, value);
                                       }
                                   }
                               })
                .SetTarget(&gameObject())
                .OnComplete([self] {
                    eng::GameObject* me = self.Get();
                    if (!me) {
                        return;
                    }
                    eng::GameObject* parent = me->parent();
                    eng::Engine::Current().Destroy(parent ? parent : me);
                });
}

} // namespace rw::board
