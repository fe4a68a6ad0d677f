/*
 * Gathers the filled links of the main-menu chain, joins them in order and calls Handle on the
 * first; from there the links pass control along. InitStartQueue refreshes some of the slots and
 * starts StartHandle, which waits for GameFlow's UpgradesUIShowed flag before it runs the long
 * chain. The two purchase queues go through RunChain at once, without that wait. RunChain rewires
 * the links on each run, so the latest run decides who follows whom.
 */
#include "meta/ChainController.h"

#include "castles/CastlesUpgradesController.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/GameObject.h"
#include "meta/DialoguesController.h"
#include "meta/EnterNameChainController.h"
#include "meta/UISetsManager.h"
#include "profile/UserData.h"
#include "tutorials/MainTutorialsManager.h"

namespace rw::meta {

namespace {

// The level at which the chain does not slide the element sets in.
constexpr int kLevelWithoutElementSets = 3;

} // namespace

void ChainController::Awake() {
    if (auto* gm = rw::core::GameManager::Instance()) {
        gm->ChainController = this;
    }
    isWorking = false;
    gameObject().AddComponent<EnterNameChainController>();
    gameObject().AddComponent<UISetsManager>();
}

void ChainController::InitStartQueue(bool skipDailyRewards) {
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    // Looked up only while the slot is empty, as is the tutorials slot; the dialogue slot below is
    // taken afresh on each call.
    if (!CastleUpgradesHandler && gm) {
        CastleUpgradesHandler = ChainLinkRef::Of(gm->castlesUpgradesController.Get());
    }
    if (!TutorialsHandler && gm && gm->projectHelper) {
        TutorialsHandler = ChainLinkRef::Of(gm->projectHelper->tutorialsManager.Get());
    }
    DialoguesHandler = gm ? ChainLinkRef::Of(gm->dialoguesController.Get()) : ChainLinkRef();
    isWorking = true;
    StartCoroutine(StartHandle(skipDailyRewards));
    const rw::profile::UserData* player = gm && gm->Settings ? &gm->Player() : nullptr;
    // Without player data, at level 3 or with the intro still pending, the sets do not slide in.
    // The flag StartHandle polls is then set here directly, so its wait can end.
    const bool slideSetsIn = player && player->CurrentLevelNumber != kLevelWithoutElementSets &&
                             player->IntroOutroState != rw::profile::EIntroOutroState::IntroNeeded;
    if (slideSetsIn) {
        ShowUISet(true, true);
    } else if (gm && gm->GameFlow) {
        gm->GameFlow->UpgradesUIShowed = true;
    }
    rw::core::EventManager::Current().CallOnHideLoaderEvent(nullptr);
}

eng::Routine ChainController::StartHandle(bool skipDailyRewards) {
    // A null GameManager or GameFlow also ends the wait, since no flag could then ever turn true.
    co_await eng::WaitUntil{[] {
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        return !gm || !gm->GameFlow || gm->GameFlow->UpgradesUIShowed;
    }};
    std::vector<ChainLinkRef> slots;
    if (!skipDailyRewards) {
        slots.push_back(DailyRewardsWindow);
    }
    for (const ChainLinkRef& slot : {DialoguesHandler, ChangeUserNameHandler, QuestsHandler, TutorialsHandler,
                                     FlashSaleHandler, CastleUpgradesHandler, MainMenuHandler}) {
        slots.push_back(slot);
    }
    RunChain(slots);
}

void ChainController::RunChain(const std::vector<ChainLinkRef>& slots) {
    _lastChain.clear();
    for (const ChainLinkRef& slot : slots) {
        if (slot) {
            _lastChain.push_back(slot);
        }
    }
    if (_lastChain.empty()) {
        return;
    }
    // With slots A, empty, C the list is A, C: A gets C as its successor, C gets null, and A is
    // handled. Writing the bound as i + 1 < size leaves a single link untouched here.
    for (size_t i = 0; i + 1 < _lastChain.size(); ++i) {
        _lastChain[i].Get()->SetNext(_lastChain[i + 1].Get());
    }
    // The last link gets no successor (an earlier sale chain may have given it one).
    _lastChain.back().Get()->SetNext(nullptr);
    _lastChain.front().Get()->Handle();
}

void ChainController::BuyUpgradeQueue() {
    // The restoration panel registers with the castle controller once it exists; until then
    // the chain is castle upgrades -> main menu, or the main menu alone.
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    rw::castles::CastlesUpgradesController* castles = gm ? gm->castlesUpgradesController.Get() : nullptr;
    if (!RestorePanelHandler && castles) {
        RestorePanelHandler = ChainLinkRef::Of(castles->RestorePanel.Get());
    }
    if (!CastleUpgradesHandler && castles) {
        CastleUpgradesHandler = ChainLinkRef::Of(castles);
    }
    RunChain({RestorePanelHandler, CastleUpgradesHandler, MainMenuHandler});
}

void ChainController::BuySaleItemQueue() {
    // Without a sale link nothing runs at all, not even the main menu's link.
    if (!FlashSaleHandler) {
        return;
    }
    RunChain({FlashSaleHandler, MainMenuHandler});
}

void ChainController::ShowUISet(bool showElements, bool animated) {
    namespace Keys = rw::core::EventKeys;
    auto data = std::make_shared<rw::core::EventData>("OnUISwitchNeededEvent");
    data->Set(Keys::showElements, showElements).Set(Keys::animated, animated);
    rw::core::EventManager::Current().CallOnUISwitchNeededEvent(data);
}

} // namespace rw::meta
