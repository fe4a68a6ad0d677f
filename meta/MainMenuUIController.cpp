#include "meta/MainMenuUIController.h"

#include "core/GameManager.h"

namespace rw::meta {

void MainMenuUIController::Awake() {
    if (auto* gm = rw::core::GameManager::Instance()) {
        gm->mainMenuUIController = this;
    }
}

} // namespace rw::meta
