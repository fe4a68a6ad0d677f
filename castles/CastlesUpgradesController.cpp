#include "castles/CastlesUpgradesController.h"

#include "core/GameManager.h"
#include "engine/core/Log.h"

namespace rw::castles {

void CastlesUpgradesController::Awake() {
    if (auto* gm = rw::core::GameManager::Instance()) {
        gm->castlesUpgradesController = this;
    }
}

void CastlesUpgradesController::Handle() {
    eng::Log::Info(HandlingText);
    // No castle switch is in progress (the switcher panel that starts one is not in the scene
    // yet): hand over at once.
    if (rw::core::IChainHandler* next = link.nextHandler.Get()) {
        next->Handle();
    }
}

void CastlesUpgradesController::SetCatalogues(CastleCatalogues catalogues) {
    _catalogues = std::move(catalogues);
    _progress.reset();
}

CastleProgress* CastlesUpgradesController::Progress() {
    auto* gm = rw::core::GameManager::Instance();
    if (gm == nullptr) {
        return nullptr;
    }
    rw::profile::UserData& player = gm->Player();
    // A profile swap (a cloud copy taken, a new player) rebuilds the rules over the new one.
    if (!_progress || _progressPlayer != &player) {
        _progress = std::make_unique<CastleProgress>(player, _catalogues);
        _progressPlayer = &player;
    }
    return _progress.get();
}

CastleReward CastlesUpgradesController::CreateCastleCompletionReward(bool tutorial50Shown) {
    if (CastleProgress* progress = Progress()) {
        castleCompletionReward = progress->CreateCastleCompletionReward(tutorial50Shown);
        castleCompletionRewardCreated = true;
    }
    return castleCompletionReward;
}

CastleReward CastlesUpgradesController::GetCastleCompletionReward(bool tutorial50Shown) {
    if (!castleCompletionRewardCreated) {
        CreateCastleCompletionReward(tutorial50Shown);
    }
    return castleCompletionReward;
}

const std::vector<CastleReward>& CastlesUpgradesController::GetEventCastleCompletionReward() {
    if (!eventCastleCompletionRewardCreated) {
        if (CastleProgress* progress = Progress()) {
            eventCastleCompletionReward = progress->CreateEventCastleReward();
            eventCastleCompletionRewardCreated = true;
        }
    }
    return eventCastleCompletionReward;
}

} // namespace rw::castles
