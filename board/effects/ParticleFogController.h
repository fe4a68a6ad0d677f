#pragma once
// The drifting fog over a fogged cell: the one child of the fog cover's art. When it first runs
// it picks one of its candidate emitters (FogParticles) at random, seeds it and switches it on.
//
// TurnOffFog, when the fog over the cell clears: the chosen emitter stops looping and emitting
// and its particles drift up, and for one second every live particle keeps its
// own colour while its alpha falls to 0; the fog's own sprites fade with it. Then the whole fog
// piece (this object's parent, the cover) is destroyed. The fade is a tween bound to this
// object: it ends silently when the piece goes first.
//
// Cosmetic only: the draws come from the cosmetic random source.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/render/ParticleSystem.h"

namespace rw::board {

class ParticleFogController : public eng::Component {
public:
    static constexpr float FadeTime = 1.0f;
    // Gravity while the fog lifts: a slow drift upwards.
    static constexpr float LiftGravity = 0.1f;

    eng::Handle<eng::ParticleSystem> FogParticle;
    std::vector<eng::Handle<eng::ParticleSystem>> FogParticles;

    void TurnOffFog();
    bool IsTurningOff() const { return _turningOff; }

protected:
    void Start() override;

private:
    bool _turningOff = false;
    eng::Tween _fade;
};

} // namespace rw::board
