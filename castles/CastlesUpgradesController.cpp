#include "castles/CastlesUpgradesController.h"

#include "core/GameManager.h"

namespace rw::castles {

void CastlesUpgradesController::Awake() {
    if (auto* gm = rw::core::GameManager::Instance()) {
        gm->castlesUpgradesController = this;
    }
}

} // namespace rw::castles
