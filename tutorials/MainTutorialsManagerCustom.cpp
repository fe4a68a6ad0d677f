// The director's custom steps: power-up tutorials, guided purchases, dialogues and the
// minigames' own introductions.
#include <algorithm>
#include <memory>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "profile/UserData.h"
#include "tutorials/BaseCustomTutorial.h"
#include "tutorials/BasePowerUpsTutorial.h"
#include "tutorials/CustomTutorialAction.h"
#include "tutorials/MainTutorialsManager.h"
#include "tutorials/TutorialEvents.h"

namespace rw::tutorials {

namespace Keys = rw::core::EventKeys;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::GameManager;
using Custom = TutorialNodeData::CustomActionType;
using FORM_ID = rw::core::UIConsts::FORM_ID;

// Hands the step's record to the director and returns. The step stays the running one until some
// path of StartCustomAction reaches CompleteAction, at once or from a later event.
void CustomTutorialAction::Start() {
    Director().StartCustomAction(Step().customTutorialData);
}

namespace {

// Reads a text value from an event. A null event, an absent key and a value that cannot be read as
// a string all give nullopt, so a listener can ignore the event instead of throwing.
std::optional<std::string> TextIn(const EventDataPtr& ob, const char* key) {
    if (!ob || !ob->Has(key)) {
        return std::nullopt;
    }
    try {
        return ob->Get<std::string>(key);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

// Takes the larger of the two numbers: with count 3, an owned 1 becomes 3 and an owned 5 stays 5.
// Running the same tutorial step again therefore adds nothing more.
void MainTutorialsManager::GiveTutorialStock(int& owned, int count) {
    owned = std::max(owned, count);
}

void MainTutorialsManager::GiveTutorialFeather(rw::profile::UserData& player) {
    GiveTutorialStock(player.PhoenixFeathersCount, TutorialFeathers);
}

void MainTutorialsManager::GiveTutorialCarrots(rw::profile::UserData& player) {
    using rw::profile::DonkeyItems;
    // A player without a carrot entry counts as owning 0 and ends up with 3. The top-up works on
    // this local copy, so the result has to be written back with Set.
    int owned = player.DonkeyItems.ContainsKey(DonkeyItems::Carrots) ? player.DonkeyItems[DonkeyItems::Carrots] : 0;
    GiveTutorialStock(owned, TutorialCarrots);
    player.DonkeyItems.Set(DonkeyItems::Carrots, owned);
}

// Picks the behaviour by action type. Each branch must either finish the step or leave something
// behind that will, such as a listener, a callback or a UI wait; otherwise the tutorial stops
// here. Types not listed drop out of the switch and complete at once with a warning.
void MainTutorialsManager::StartCustomAction(const Node::CustomTutorialData& data) {
    switch (data.customActionType) {
    case Custom::BombTutorial:
    case Custom::LightingTutorial:
        InitPowerUpsTutorials(data.customActionType);
        return;
    case Custom::UpgradePurchasing:
        InitCastleUpgradesActions();
        return;
    case Custom::TutorialBattle:
    case Custom::GemIntroduction:
    case Custom::GemCollected:
        // These steps have nothing to show; waiting on them would hold the player for good.
        eng::Log::Warning(std::string(NoCustomBehaviourText) +
                          std::to_string(static_cast<int>(data.customActionType)) + " in " +
                          rw::profile::EnumName(GetCurrentTutorialName()));
        CompleteAction();
        return;
    case Custom::ShopItemPurchasing:
        InitShopPurchasingActions();
        return;
    case Custom::ShowDialogue:
        InitDialoguesStartByTutorial();
        return;
    case Custom::IntroduceSlotMachine:
        ShowSlotMachineByTutorial();
        return;
    case Custom::ShowCartWindowBubbleDialog:
        // The listener is in place before the bubble dialog is requested, so a window that closes
        // in direct response is not missed. Other windows closing leave the step waiting.
        ListenForStep(EventManager::OnHideWindowEvent, [this](const EventDataPtr& ob) {
            if (detail::FormOf(ob) != FORM_ID::MINE_CART_WINDOW) {
                return false;
            }
            CompleteAction();
            return true;
        });
        EventManager::Current().CallOnCartWindowBubbleDialogNeeded(nullptr);
        return;
    case Custom::BingoWindowTutorial: {
        // Either the bingo window's own introduction ends or the player confirms closing it.
        auto finish = [this](const EventDataPtr&) {
            CompleteAction();
            return true;
        };
        // Whichever event comes first completes the step, and the end of the step removes both
        // listeners, so the other one cannot complete the step after it.
        ListenForStep(EventManager::OnCompleteTUTORIAL_51, finish);
        ListenForStep(EventManager::OnCloseBingoWindowConfirm, finish);
        EventManager::Current().CallOnBingoWindowActionStarted(nullptr);
        return;
    }
    // Nothing is started from here: the step only waits for the finish event. The Ruvureduv case
    // below works the same way with its own event.
    case Custom::SudokuIntroductionTutorial:
        ListenForStep(EventManager::OnSudokuTutorFinishNeeded, [this](const EventDataPtr&) {
            CompleteAction();
            return true;
        });
        return;
    case Custom::RuvureduvIntroductionTutorial:
        ListenForStep(EventManager::OnRuvureduvTutorFinishNeeded, [this](const EventDataPtr&) {
            CompleteAction();
            return true;
        });
        return;
    }
    eng::Log::Warning(std::string(NoCustomBehaviourText) + std::to_string(static_cast<int>(data.customActionType)));
    CompleteAction();
}

// Builds the power-up tutorial from its template under the HUD object and waits for its callback.
// When the template, the HUD or the expected component is missing, the step is logged and
// completed so that the player is not held up.
void MainTutorialsManager::InitPowerUpsTutorials(Node::CustomActionType type) {
    GameManager* gm = detail::LiveRoot();
    rw::core::UIPrefabCache* cache = gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    std::shared_ptr<const eng::Template> prefab = cache ? cache->Load(BasePowerUpsTutorial::TemplateName) : nullptr;
    eng::GameObject* canvas = gm && gm->GameFlow ? gm->GameFlow->GetUICanvas() : nullptr;
    eng::GameObject* hud = canvas ? canvas->FindChild(BasePowerUpsTutorial::HudName) : nullptr;
    // The HUD is looked for under the UI canvas first, and by name through the engine only when
    // that fails.
    if (!hud && eng::Engine::HasCurrent()) {
        hud = eng::Engine::Current().Find(BasePowerUpsTutorial::HudName);
    }
    if (!prefab || !hud) {
        eng::Log::Warning(std::string(PowerUpTutorialMissingText) +
                          (prefab ? BasePowerUpsTutorial::HudName : BasePowerUpsTutorial::TemplateName));
        CompleteAction();
        return;
    }
    eng::GameObject* created = eng::Templates::Instantiate(*prefab, hud);
    BaseCustomTutorial* tutorial = created ? created->GetComponent<BaseCustomTutorial>() : nullptr;
    if (!tutorial) {
        eng::Log::Warning(std::string(PowerUpTutorialMissingText) + BasePowerUpsTutorial::TemplateName);
        // The object was already created under the HUD, so it has to be destroyed before the step
        // is given up, or it would stay on screen.
        if (created) {
            eng::Engine::Current().Destroy(created);
        }
        CompleteAction();
        return;
    }
    eng::Handle<eng::GameObject> handle(created);
    // Remembers which step this tutorial belongs to. If it was started as run 7 and run 8 is now
    // going, a late callback still removes its own object but does not complete step 8.
    const uint64_t run = _stepRun;
    // Interrupted or ended otherwise, the step takes the tutorial's objects with it.
    AddStepCleanup([handle] {
        if (eng::GameObject* o = handle.Get()) {
            eng::Engine::Current().Destroy(o);
        }
    });
    tutorial->SetCallbackAction([this, handle, run] {
        if (eng::GameObject* o = handle.Get()) {
            eng::Engine::Current().Destroy(o);
        }
        if (run == _stepRun) {
            CompleteAction();
        }
    });
    // Started only after the cleanup and the callback are set, so a tutorial that finishes
    // straight away still ends the step properly.
    tutorial->InitTutorial(type);
}

// Decides from the player's castles whether the upgrade still has to be bought. Without a player,
// or when no castle holds the upgrade, show stays false and the tutorial is treated as not needed.
void MainTutorialsManager::InitCastleUpgradesActions() {
    if (!currentAction) {
        return;
    }
    const std::string& upgrade = currentAction->customTutorialData.upgradeName;
    bool show = false;
    if (rw::profile::UserData* player = Player()) {
        using Element = rw::profile::CastleData::UpgradeState::ElementState;
        for (const rw::profile::CastleData& castle : player->CastlesData) {
            bool held = false;
            for (const auto& state : castle.upgradesStates) {
                if (state.upgradeName != upgrade) {
                    continue;
                }
                held = true;
                // A castle may list the same upgrade in several states, and one unfinished entry
                // is enough. With one entry finished and another waitingForQueue, the step is
                // shown.
                if (state.elementState != Element::finished) {
                    show = true;
                    break;
                }
            }
            // The first castle that holds the element decides.
            if (held) {
                break;
            }
        }
    }
    if (!show) {
        eng::Log::Info(UpgradeBoughtText);
        // Ends the whole tutorial, not just this step, so the steps after the purchase are not run
        // either.
        CompleteTutorial();
        return;
    }
    InitUIActionByCustomTutorialData(false);
}

// Prepares a guided purchase in order: sets the pop-up's wait, finds the slot, applies the sale
// look, then shows the pointer or simply listens. Without a slot the step completes, since there
// would be nothing to buy.
void MainTutorialsManager::InitShopPurchasingActions() {
    if (!currentAction || !currentTutorial || !mainTutorialsDataSO) {
        CompleteAction();
        return;
    }
    // The step's pop-up waits for a purchase: the loaded record is changed for it.
    for (Node& node : mainTutorialsDataSO->tutorials) {
        // currentTutorial points to const data, so the same node is found again by address in the
        // loaded asset, where it can be changed.
        if (&node != currentTutorial) {
            continue;
        }
        // The step's index is its distance from the start of the node's array: the third step
        // gives 2. A negative distance becomes a huge size_t, so the single comparison below
        // rejects both ends.
        const auto index = static_cast<size_t>(currentAction - node.tutorialsActions.data());
        if (index < node.tutorialsActions.size()) {
            node.tutorialsActions[index].customTutorialData.tutorialPopUp.callBack = CallBackType::ShopItemPurchased;
        }
    }
    const Node::CustomTutorialData& data = currentAction->customTutorialData;
    const TutorialsHooks& hooks = Hooks();
    std::string typeName;
    // A negative shopItemName means that no item is set. The name then stays empty, the hook is
    // not asked, and the log shows "None".
    if (data.shopItemName >= 0) {
        typeName = rw::profile::EnumName(static_cast<rw::profile::ShopItemType>(data.shopItemName));
    }
    eng::GameObject* slot = hooks.shopSlot && !typeName.empty() ? hooks.shopSlot(typeName) : nullptr;
    if (!slot) {
        eng::Log::Info(std::string(NoShopSlotText) + (typeName.empty() ? "None" : typeName));
        CompleteAction();
        return;
    }
    constexpr int BestDeal = 1;
    constexpr int Free = 2;
    if (data.slotSaleType == BestDeal) {
        if (rw::profile::UserData* player = Player()) {
            // The sale runs an hour from now; the sale logic reads universal ticks.
            player->FlashSaleEndTime = eng::Clock::UtcNow().ticks + eng::DateTime::TicksPerHour;
            player->FlashSaleShown = false;
        }
    }
    if ((data.slotSaleType == BestDeal || data.slotSaleType == Free) && hooks.shopSlotTutorialLook) {
        hooks.shopSlotTutorialLook(slot, data.slotSaleType, true);
        eng::Handle<eng::GameObject> slotHandle(slot);
        const int saleType = data.slotSaleType;
        // The look belongs to this step only and is taken off however the step ends. The slot is
        // held by handle because the shop may have closed by then, and the sale type is copied so
        // that the cleanup does not depend on the step record.
        AddStepCleanup([slotHandle, saleType] {
            eng::GameObject* s = slotHandle.Get();
            if (s && Hooks().shopSlotTutorialLook) {
                Hooks().shopSlotTutorialLook(s, saleType, false);
            }
        });
    }
    if (data.form || data.arrow || data.popUp) {
        // Passing true makes the step wait for the pop-up record's callback type, which was set to
        // ShopItemPurchased above.
        InitUIActionByCustomTutorialData(true);
        return;
    }
    // Nothing to point with: the step waits for the purchase itself.
    ListenForStep(EventManager::OnShopItemPurchased, [this](const EventDataPtr&) {
        CompleteAction();
        return true;
    });
}

// Schedules the dialogue and waits for the finish event that carries its name. The step ends with
// the dialogue, not with its start.
void MainTutorialsManager::InitDialoguesStartByTutorial() {
    if (!currentAction) {
        return;
    }
    const Node::CustomTutorialData& data = currentAction->customTutorialData;
    const uint64_t run = _stepRun;
    // A negative delay is treated as 0. The run check, together with the Kill in the cleanup,
    // keeps an ended step from opening its dialogue over a later one.
    eng::Tween delayed = eng::Tweens::DelayedCall(std::max(0.0f, data.dialogueDelay), [this, run] {
                             if (run == _stepRun) {
                                 StartDialogWithDelay();
                             }
                         }).SetTarget(this);
    AddStepCleanup([delayed] { delayed.Kill(); });
    ListenForStep(EventManager::OnDialogueFinished, [this](const EventDataPtr& ob) {
        std::optional<std::string> name = TextIn(ob, Keys::name);
        if (!name || !currentAction) {
            return false;
        }
        const DialoguesNames wanted = currentAction->customTutorialData.dialogueName;
        // Dialogues are matched by enumeration name, so another dialogue finishing meanwhile does
        // not end this step.
        if (*name != rw::profile::EnumName(wanted)) {
            return false;
        }
        // The donkey's gift follows its dialogue before the tutorial goes on.
        if (wanted == DialoguesNames::Rivive_4) {
            EventManager::Current().CallOnAddDonkeyItemsAfterDialogueNeeded(nullptr);
        }
        CompleteAction();
        return true;
    });
    if (Hooks().checkDialoguesData) {
        Hooks().checkDialoguesData(data.dialogueName);
    }
}

// Called from the delayed call, so it checks again that a custom step is running before it reads
// the dialogue name from the record.
void MainTutorialsManager::StartDialogWithDelay() {
    if (!currentAction || currentAction->tutorialActionType != TutorialActionType::custom) {
        return;
    }
    if (Hooks().startDialogue) {
        Hooks().startDialogue(currentAction->customTutorialData.dialogueName);
    }
}

void MainTutorialsManager::ShowSlotMachineByTutorial() {
    if (Hooks().showSlotMachineButton) {
        Hooks().showSlotMachineButton();
    }
    if (rw::profile::UserData* player = Player()) {
        // Set as the step begins, not when it ends, so the machine counts as introduced even if
        // the tutorial is interrupted.
        player->slotMachineIntroduced = true;
    }
    InitUIActionByCustomTutorialData(false);
}

// The answer follows the running step, not the tutorial: it is true only during the purchase step
// itself and false for the same tutorial's other kinds of step.
bool MainTutorialsManager::CheckUpgradePurchasingNeededByAction() const {
    return currentAction && currentAction->tutorialActionType == TutorialActionType::custom &&
           currentAction->customTutorialData.customActionType == Custom::UpgradePurchasing;
}

} // namespace rw::tutorials
