#include "castles/CastlesUpgradesController.h"

#include "castles/ZonesPanelScript.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "profile/PlayerSettings.h"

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

void CastlesUpgradesController::SetCastleTemplates(CastleTemplateList templates) {
    restoreScripts = std::move(templates.restoreScripts);
    SetCatalogues(std::move(templates.catalogues));
}

void CastlesUpgradesController::Creation(int64_t nowTicks) {
    CastleProgress* progress = Progress();
    if (!progress) {
        return;
    }
    // Event castles are not refreshed yet: the event step adds them.
    progress->Player().CurrentCastle = progress->GetNeededCastleID(nowTicks);
    CheckCastlesData();
}

void CastlesUpgradesController::CheckCastlesData() {
    CastleProgress* progress = Progress();
    if (!progress) {
        return;
    }
    progress->CheckCastlesData();
    CreateCastleByID(progress->Player().CurrentCastle, true);
    if (auto* gm = rw::core::GameManager::Instance(); gm && gm->Settings) {
        gm->Settings->Save(nullptr, false, false);
    }
}

int CastlesUpgradesController::GetRestoreScriptIndex(int castleId) const {
    for (size_t i = 0; i < restoreScripts.size(); ++i) {
        if (restoreScripts[i].CastleId == castleId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float CastlesUpgradesController::CastleScale(int castleId) {
    switch (castleId) {
    case 2: return 1.7f;
    case 1: return 1.5f;
    default: return 1.15f;
    }
}

RestoreScript* CastlesUpgradesController::CreateCastleByID(int id, bool visible) {
    if (restoreScripts.empty()) {
        return nullptr;
    }
    int index = GetRestoreScriptIndex(id);
    if (index < 0) {
        index = 0;
    }
    eng::GameObject* object = eng::Templates::Instantiate(restoreScripts[static_cast<size_t>(index)].path, &gameObject());
    RestoreScript* castle = object ? object->GetComponent<RestoreScript>() : nullptr;
    if (!castle) {
        if (object) {
            eng::Engine::Current().Destroy(object);
        }
        return nullptr;
    }
    castle->controller = this;
    castle->outlineManager = outlineManager;
    currentSOData = castle->upgradesData;
    currentCastle = castle;
    if (ZonesPanelScript* panel = ZonesPanel.Get()) {
        panel->ReInit();
    }
    if (!visible) {
        object->SetActive(false);
    }
    const float scale = CastleScale(castle->CastleId);
    object->transform().localScale = {scale, scale, scale};
    return castle;
}

void CastlesUpgradesController::ChangeCastle() {
    if (RestoreScript* castle = currentCastle.Get()) {
        eng::Engine::Current().Destroy(&castle->gameObject());
    }
    currentCastle = nullptr;
    CheckCastlesData();
}

} // namespace rw::castles
