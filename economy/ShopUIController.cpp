#include "economy/ShopUIController.h"

#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"

namespace rw::economy {

void ShopUIController::Awake() {
    if (auto* gm = rw::core::GameManager::Instance(); gm && gm->projectHelper) {
        gm->projectHelper->shopUIController = this;
    }
}

} // namespace rw::economy
