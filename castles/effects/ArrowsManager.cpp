/*
 * Chooses the next hint and announces it as an event, one at a time. StartManager opens the gate,
 * ShowNextArrow checks that nothing stands in the way and asks ChoosePriority, and a finish event
 * clears the showing flag and leads to the next choice. CheckZonesDerelict leaves its castle and
 * red flag in members, which ShowNextArrow copies into the event. Nothing here polls, so a blocked
 * attempt is repeated only when ShowNextArrow is called again.
 */
#include "castles/effects/ArrowsManager.h"

#include "castles/CastlesUpgradesController.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "profile/Consts.h"
#include "profile/UserData.h"
#include "tutorials/MainTutorialsManager.h"

namespace rw::castles {

namespace {

namespace Keys = rw::core::EventKeys;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::core::MethodContainer;
using CastleUpgradeState = rw::profile::CastleData::CastleUpgradeState;

// Quitting is treated like having no game manager, so late callbacks simply do nothing.
GameManager* LiveRoot() {
    return GameManager::IsQuitting() ? nullptr : GameManager::Instance();
}

// A missing helper or tutorials manager counts as no tutorial running.
bool TutorialsActivated(const GameManager& gm) {
    const rw::tutorials::MainTutorialsManager* tutorials =
        gm.projectHelper ? gm.projectHelper->tutorialsManager.Get() : nullptr;
    return tutorials && tutorials->TutorialsActivated;
}

} // namespace

void ArrowsManager::Awake() {
    EventManager::OnArrowShowingFinished += MethodContainer(this, &ArrowsManager::OnArrowShowingFinished);
}

void ArrowsManager::OnDestroy() {
    EventManager::OnArrowShowingFinished -= MethodContainer(this, &ArrowsManager::OnArrowShowingFinished);
}

ArrowsManager* ArrowsManager::Find() {
    return eng::Engine::HasCurrent() ? eng::Engine::Current().FindObjectOfType<ArrowsManager>() : nullptr;
}

bool ArrowsManager::CheckAvailableUpgrades() {
    GameManager* gm = LiveRoot();
    CastlesUpgradesController* controller = gm ? gm->castlesUpgradesController.Get() : nullptr;
    CastleProgress* progress = controller ? controller->Progress() : nullptr;
    if (!progress) {
        return false;
    }
    // The panel's own queue decides which elements are considered when there is a panel.
    if (castles::RestorePanel* panel = controller->RestorePanel.Get()) {
        return progress->CheckAvailableUpgrades(panel->currentUpgradesQueue());
    }
    // Without the panel every element of the record: only the open group is ever available.
    std::vector<int> all;
    if (const rw::profile::CastleData* castle = progress->CurrentCastleData()) {
        // The list holds indices: three states give 0, 1, 2. Without a current castle it stays
        // empty.
        for (int i = 0; i < static_cast<int>(castle->upgradesStates.size()); ++i) {
            all.push_back(i);
        }
    }
    return progress->CheckAvailableUpgrades(all);
}

void ArrowsManager::StartManager() {
    if (!donkeyPanel) {
        eng::Log::Info(NoDonkeyPanelText);
    }
    // This class never clears the flag, so a second StartManager is just another attempt to show a
    // hint.
    _canStart = true;
    ShowNextArrow();
}

void ArrowsManager::OnArrowShowingFinished(const rw::core::EventDataPtr& e) {
    // Cleared ahead of the stopArrows test, so that a manager left idle can still respond to a
    // later call.
    _isArrowShowing = false;
    if (e && e->Has(Keys::stopArrows)) {
        return;
    }
    ShowNextArrow();
}

void ArrowsManager::ShowNextArrow() {
    GameManager* gm = LiveRoot();
    if (_isArrowShowing || !_canStart || !gm) {
        return;
    }
    if ((gm->GameFlow && gm->GameFlow->IsActivePopUp()) || TutorialsActivated(*gm)) {
        return;
    }
    const int priority = ChoosePriority();
    _currentPriority = priority;
    if (priority < 0) {
        return;
    }
    // Set before the event goes out: if a listener finishes the hint while the call is still
    // running, the finish must clear the flag after it was set, or the manager would wait on a
    // hint that is already gone.
    _isArrowShowing = true;
    auto data = std::make_shared<rw::core::EventData>("CallOnArrowShowNedded");
    data->Set(Keys::priority, priority);
    if (priority == 4) {
        data->Set(Keys::castleId, _castleId).Set(Keys::redMessage, _redMessage);
    }
    EventManager::Current().CallOnArrowShowNeeded(data);
}

// Needs a live game manager, which ShowNextArrow has checked. The order counts for more than rank:
// CheckZonesDerelict uses up its single try when asked, so it must not run while the donkey hint
// wins.
int ArrowsManager::ChoosePriority() {
    const rw::profile::UserData& player = LiveRoot()->Player();
    // At level 8 an unfed donkey wins even after its pop-up has been shown; at level 9 only a
    // pop-up not yet shown does.
    if (donkeyPanel &&
        (!player.DonkeyPopupShowed || (player.CurrentLevelNumber == 8 && !player.DonkeyFeededFirstTime))) {
        return 1;
    }
    if (CheckZonesDerelict()) {
        return 4;
    }
    if (CheckAvailableUpgrades()) {
        return 2;
    }
    // The fallback hint is held back while button clicks are blocked.
    if (!GameManager::ButtonsClickBlock()) {
        return 3;
    }
    return -1;
}

bool ArrowsManager::CheckZonesDerelict() {
    // Reset first, so that a negative answer never leaves an earlier castle behind.
    _redMessage = false;
    _castleId = -1;
    if (_castleArrowShowed) {
        return false;
    }
    // The try is spent here, even if no decayed zone is found afterwards.
    _castleArrowShowed = true;
    GameManager* gm = LiveRoot();
    if (!gm) {
        return false;
    }
    const rw::profile::UserData& player = gm->Player();
    bool found = false;
    for (const rw::profile::CastleData& castle : player.CastlesData) {
        if (castle.Id == player.CurrentCastle || castle.castleState != CastleUpgradeState::finished ||
            castle.Id > rw::profile::Consts::CASTLES_AMOUNT) {
            continue;
        }
        for (int health : castle.zonesState().Values()) {
            if (health > rw::profile::Consts::ZONE_50_PERCENT) {
                continue;
            }
            if (health == 0) {
                _redMessage = true;
            }
            // The first decayed castle is kept until a zone at 0 turns up. If the first has a zone
            // at 40 and a later one a zone at 0, the later one replaces it and ends the search.
            if (!found || _redMessage) {
                _castleId = castle.Id;
                found = true;
            }
            if (_redMessage) {
                return true;
            }
        }
    }
    return found;
}

} // namespace rw::castles
