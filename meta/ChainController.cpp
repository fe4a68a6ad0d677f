#include "meta/ChainController.h"

#include "core/GameManager.h"

namespace rw::meta {

void ChainController::Awake() {
    if (auto* gm = rw::core::GameManager::Instance()) {
        gm->ChainController = this;
    }
}

} // namespace rw::meta
