/*
 * Walks an object tree depth first to list its particle systems, then writes one sorting order to
 * those still alive.
 */
#include "castles/effects/DerelictController.h"

#include "engine/core/GameObject.h"

namespace rw::castles {

namespace {

void Collect(eng::GameObject& object, std::vector<eng::Handle<eng::ParticleSystem>>& out) {
    for (eng::ParticleSystem* system : object.GetComponents<eng::ParticleSystem>()) {
        out.emplace_back(system);
    }
    for (eng::GameObject* child : object.children()) {
        Collect(*child, out);
    }
}

} // namespace

void DerelictController::CollectParticles() {
    // Clearing first keeps a repeated call from listing the same system twice; the walk itself
    // only appends.
    allParticles.clear();
    Collect(gameObject(), allParticles);
}

void DerelictController::SetOrderInLayer(int setOrder) {
    for (const eng::Handle<eng::ParticleSystem>& handle : allParticles) {
        if (eng::ParticleSystem* system = handle.Get()) {
            system->sortingOrder = setOrder;
        }
    }
}

} // namespace rw::castles
