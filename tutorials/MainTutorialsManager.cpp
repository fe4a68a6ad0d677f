#include "tutorials/MainTutorialsManager.h"

#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"

namespace rw::tutorials {

void MainTutorialsManager::Awake() {
    if (auto* gm = rw::core::GameManager::Instance(); gm && gm->projectHelper) {
        gm->projectHelper->tutorialsManager = this;
    }
}

} // namespace rw::tutorials
