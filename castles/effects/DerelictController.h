#pragma once
// Holds the particle systems of a castle decay effect (falling dust and debris of a ruined
// element) so that the element can lift them above its own pieces: SetOrderInLayer gives every
// one of them that drawing order. The list is the template's: every particle system of the
// effect's tree (its root included), collected once the template's values are set; a system
// gone since is skipped.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace rw::castles {

class DerelictController : public eng::Component {
public:
    std::vector<eng::Handle<eng::ParticleSystem>> allParticles;

    // Fills allParticles with the particle systems of this object and its descendants.
    void CollectParticles();
    void SetOrderInLayer(int setOrder);
};

} // namespace rw::castles
