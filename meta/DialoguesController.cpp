#include "meta/DialoguesController.h"

#include "core/GameManager.h"

namespace rw::meta {

void DialoguesController::Awake() {
    if (auto* gm = rw::core::GameManager::Instance()) {
        gm->dialoguesController = this;
    }
}

} // namespace rw::meta
