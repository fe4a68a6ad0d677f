#include "board/MatchManager.h"

#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"

namespace rw::board {

namespace {

rw::core::ProjectCoreHelper* Helper() {
    // Not while the root object is going: Instance would warn at quit.
    if (rw::core::GameManager::IsQuitting()) {
        return nullptr;
    }
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    return gm ? gm->projectHelper.Get() : nullptr;
}

} // namespace

void MatchManager::Awake() {
    if (auto* helper = Helper()) {
        helper->matchManager = this;
    }
}

void MatchManager::OnDestroy() {
    if (auto* helper = Helper(); helper && helper->matchManager == this) {
        helper->matchManager = nullptr;
    }
}

} // namespace rw::board
