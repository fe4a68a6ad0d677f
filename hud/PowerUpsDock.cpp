/*
 * Keeps three power-up slots in step with the player's profile and turns taps, drags and board
 * events into further events. Slot looks are recomputed from the stored state and count, so code
 * that changes the profile raises the changed event or calls Refresh afterwards. A tap goes
 * through ClickRoutine, which selects the power-up, spends a boots, grants a free one or opens a
 * window. The selected type and the arrows flag are the shared state: the first blocks repeated
 * taps, the second switches the slots into the free choice.
 */
#include "hud/PowerUpsDock.h"

#include "board/actions/BoardActionTools.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "hud/PopupTrigger.h"
#include "hud/RunningLevel.h"
#include "profile/BoardRecords.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "ui/PowerUpUIButton.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

namespace Keys = core::EventKeys;
using core::EventManager;
using core::MethodContainer;
using core::UIConsts;
using profile::PowerUpType;

namespace {

// The types that have a slot. Loops over the dock use this list, and each entry needs its case in
// SlotOf.
constexpr PowerUpType kDockTypes[] = {PowerUpType::Boots, PowerUpType::Bomb, PowerUpType::Lightning};

core::GameManager* Root() {
    return core::GameManager::Instance();
}

profile::UserData* Player() {
    core::GameManager* gm = Root();
    return gm ? &gm->Player() : nullptr;
}

// A missing profile or a type without an entry counts as none owned.
int Count(PowerUpType type) {
    int count = 0;
    if (profile::UserData* player = Player()) {
        player->PowerUpCounter.TryGetValue(type, count);
    }
    return count;
}

// Falls back to -1, so a type without an entry is drawn as locked.
int State(PowerUpType type) {
    int state = -1;
    if (profile::UserData* player = Player()) {
        player->PowerUpsState.TryGetValue(type, state);
    }
    return state;
}

int Meter() {
    profile::UserData* player = Player();
    return player ? player->BluePotionsMeter : 0;
}

void SetActive(eng::GameObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

// The tooltip of a slot's button, when it has one: on, or off with its pop-up hidden at once.
void SetTrigger(eng::GameObject* button, bool on) {
    PopupTrigger* trigger = button ? button->GetComponent<PopupTrigger>() : nullptr;
    if (!trigger) {
        return;
    }
    trigger->active = on;
    if (!on) {
        trigger->HidePopup();
    }
}

// Carries no unlock key, so the dock's own handler answers it with a plain Refresh.
void RaiseChanged() {
    EventManager::Current().CallOnPowerUpChangedEvent(
        std::make_shared<core::EventData>("OnPowerUpChangedEvent"));
}

eng::CanvasGroup* GroupOf(eng::GameObject* object) {
    if (!object) {
        return nullptr;
    }
    auto* group = object->GetComponent<eng::CanvasGroup>();
    return group ? group : object->AddComponent<eng::CanvasGroup>();
}

// Starts from the current alpha, so a fade begun halfway continues without a jump. The tween
// targets the group's object, which lets Tweens::Kill on that object stop it. The group must not
// be null.
void Fade(eng::CanvasGroup* group, float to, float duration, std::function<void()> done = {}) {
    const eng::Handle<eng::CanvasGroup> handle(group);
    eng::Tweens::Value(group->alpha, to, duration,
                       [handle](float a) {
                           if (handle) {
                               handle->alpha = a;
                           }
                       })
        .SetTarget(&group->gameObject())
        .OnComplete(std::move(done));
}

// The timer targets the object itself, and the handle is checked in case something else destroyed
// the object earlier.
void DestroyAfter(eng::GameObject* object, float seconds) {
    const eng::Handle<eng::GameObject> handle(object);
    eng::Tweens::DelayedCall(seconds, [handle] {
        if (handle) {
            eng::Engine::Current().Destroy(handle.Get());
        }
    }).SetTarget(object);
}

} // namespace

// The first record with the name decides; a tutorial without a record counts as not shown.
bool IsTutorialShown(const profile::UserData& player, profile::Consts::TutorialNames name) {
    for (const auto& record : player.tutorialsSavingData) {
        if (record.tutorialName == name) {
            return record.tutorialState == profile::UserTutorialsSavingData::TutorialShowingState::Shown;
        }
    }
    return false;
}

// Registers the names the slot buttons call, for example "PowerUpBombOnClick" or
// "PowerUpJumpAddOnClick". The lightning's names are built from "PowerUpLighting", so a button
// spelled otherwise does not reach its operation.
PowerUpsDock::PowerUpsDock() {
    struct Named {
        const char* name;
        PowerUpType type;
    };
    for (const Named& slot :
         {Named{"PowerUpJump", PowerUpType::Boots}, Named{"PowerUpBomb", PowerUpType::Bomb},
          Named{"PowerUpLighting", PowerUpType::Lightning}}) {
        const std::string name = slot.name;
        // Copied out of the loop entry and captured by value, because the calls run long after the
        // temporary list is gone.
        const PowerUpType type = slot.type;
        RegisterCall(name + "OnClick", [this, type] { PowerUpOnClick(type); });
        RegisterCall(name + "OnDragged", [this, type] { PowerUpOnDragged(type); });
        RegisterCall(name + "AddOnClick", [this, type] { PowerUpAddOnClick(type); });
        RegisterCall(name + "EmptyOnClick", [this, type] { PowerUpEmptyOnClick(type); });
    }
    // Registered by name because the delayed deselection uses Invoke and CancelInvoke with this
    // same string.
    RegisterCall("UnSelectPowerup", [this] { UnSelectPowerup(); });
}

void PowerUpsDock::Awake() {
    Subscribe(true);
}

void PowerUpsDock::OnDestroy() {
    Subscribe(false);
}

// The flag makes repeated calls harmless: handlers are added once and removed only if they were
// added.
void PowerUpsDock::Subscribe(bool on) {
    if (on == _subscribed) {
        return;
    }
    _subscribed = on;
    // One list serves both directions, so a handler added to it is also removed. Removal builds an
    // equal container from the same object and method.
    auto bind = [this, on](core::EventChannel& channel,
                           void (PowerUpsDock::*handler)(const core::EventDataPtr&)) {
        if (on) {
            channel += MethodContainer(this, handler);
        } else {
            channel -= MethodContainer(this, handler);
        }
    };
    bind(EventManager::OnPowerUpChangedEvent, &PowerUpsDock::OnPowerUpChangedEvent);
    bind(EventManager::OnPowerUpDropedOnFieldEvent, &PowerUpsDock::OnPowerUpDropedOnFieldEvent);
    bind(EventManager::OnPowerUpUsedEvent, &PowerUpsDock::OnPowerUpUsedEvent);
    bind(EventManager::OnEventFromResurrectWindowEvent, &PowerUpsDock::OnEventFromResurrectWindowEvent);
    bind(EventManager::OnFreePowerUpClickedEvent, &PowerUpsDock::OnFreePowerUpClickedEvent);
    bind(EventManager::OnTutorialStarted, &PowerUpsDock::OnTutorialStarted);
}

void PowerUpsDock::Start() {
    _selectedPowerup = PowerUpType::None;
    _arrowsNotVisible = true;
    core::GameManager* gm = Root();
    // Without a cache the two templates stay null, and PlayUnlock then skips the effects but still
    // unlocks.
    if (board::MatchPrefabsCache* cache = gm ? gm->PrefabsCache.Get() : nullptr) {
        _firstUnlockEffect = cache->GetParticle(FirstUnlockEffectName);
        _secondUnlockEffect = cache->GetParticle(SecondUnlockEffectName);
    }
    ResetSlots();
    Refresh();
}

// Resolves the handles anew on each call. The raw pointers are meant for immediate use; do not
// keep a Slot across a wait, since its objects may be destroyed meanwhile. A type without a slot
// gives a Slot with all pointers null, which callers must expect.
PowerUpsDock::Slot PowerUpsDock::SlotOf(PowerUpType type) const {
    Slot slot;
    slot.type = type;
    switch (type) {
    case PowerUpType::Boots:
        slot = {type,
                _PowerUpJumpEmpty.Get(),
                _PowerUpJump.Get(),
                _PowerUpJumpCounter.Get(),
                _PowerUpJumpCounterLabelCount.Get(),
                _PowerUpJumpAdd.Get(),
                _PowerUpJumpLock.Get()};
        break;
    case PowerUpType::Bomb:
        slot = {type,
                _PowerUpBombEmpty.Get(),
                _PowerUpBomb.Get(),
                _PowerUpBombCounter.Get(),
                _PowerUpBombCounterLabelCount.Get(),
                _PowerUpBombAdd.Get(),
                _PowerUpBombLock.Get()};
        break;
    case PowerUpType::Lightning:
        slot = {type,
                _PowerUpLightningEmpty.Get(),
                _PowerUpLightning.Get(),
                _PowerUpLightingCounter.Get(),
                _PowerUpLightingCounterLabelCount.Get(),
                _PowerUpLightingAdd.Get(),
                _PowerUpLightingLock.Get()};
        break;
    default:
        break;
    }
    return slot;
}

ui::PowerUpUIButton* PowerUpsDock::ButtonOf(PowerUpType type) const {
    eng::GameObject* available = SlotOf(type).available;
    return available ? available->GetComponent<ui::PowerUpUIButton>() : nullptr;
}

// Searches the table by key and returns a pointer into it, not a copy. Callers give up quietly on
// nullptr, because the error is logged here.
const profile::PowerUpData* PowerUpsDock::DataOf(PowerUpType type) const {
    core::GameManager* gm = Root();
    if (gm && gm->GameData) {
        auto& table = gm->GameData->XMLPowerUpData;
        for (int i = 0; i < table.Count(); ++i) {
            if (table.GetKeyAt(i) == type) {
                return &table.GetValueAt(i);
            }
        }
    }
    eng::Log::Error(eng::Cat("PowerUpsDock: no power-up data for ", profile::EnumName(type)));
    return nullptr;
}

// Puts every slot into a neutral state with all parts hidden. The "-1" is a placeholder that
// Refresh replaces with the real count.
void PowerUpsDock::ResetSlots() {
    for (PowerUpType type : kDockTypes) {
        const Slot slot = SlotOf(type);
        if (slot.label) {
            slot.label->text = "-1";
        }
        for (eng::GameObject* part : {slot.empty, slot.available, slot.counter, slot.add, slot.lock}) {
            SetActive(part, false);
        }
    }
}

void PowerUpsDock::Refresh() {
    for (PowerUpType type : kDockTypes) {
        if (eng::Text* label = SlotOf(type).label) {
            label->text = std::to_string(Count(type));
        }
    }
    for (PowerUpType type : kDockTypes) {
        ApplySlotLook(type);
    }
}

// Picks one of three looks from state and count. State 1 with count 2 shows the button, state 1
// with count 0 shows the empty part, and state 0 or -1 shows the lock whatever the count is. The
// tooltip follows the part that is visible, and a locked slot has none.
void PowerUpsDock::ApplySlotLook(PowerUpType type) {
    const Slot slot = SlotOf(type);
    const int state = State(type);
    const int count = Count(type);
    if (state >= 1 && count >= 1) {
        SetActive(slot.empty, false);
        SetActive(slot.available, true);
        ApplyCounterRule(false);
        SetActive(slot.lock, false);
        SetTrigger(slot.available, true);
        SetTrigger(slot.empty, false);
    } else if (state >= 1) {
        SetActive(slot.empty, true);
        SetActive(slot.available, false);
        ApplyCounterRule(false);
        if (slot.add) {
            if (auto* button = slot.add->GetComponent<eng::Button>()) {
                button->SetInteractable(true);
            }
        }
        SetActive(slot.lock, false);
        SetTrigger(slot.available, false);
        SetTrigger(slot.empty, true);
    } else if (state >= -1) {
        SetActive(slot.empty, true);
        SetActive(slot.available, false);
        SetActive(slot.counter, false);
        SetActive(slot.add, false);
        SetActive(slot.lock, true);
        SetTrigger(slot.available, false);
        SetTrigger(slot.empty, false);
    }
    // A state below -1 is not one the game writes: the slot keeps its look.
}

// Decides between the "+" and the counter for all three slots, not just the one being drawn. An
// unlocked slot shows exactly one of them. With tutorialException set, a bomb count of 2 still
// shows the "+" while TUTORIAL_8 runs and TUTORIAL_7 is stored as shown; the next Refresh passes
// false and brings the counter back. The boots have no such exception.
void PowerUpsDock::ApplyCounterRule(bool tutorialException) {
    using profile::Consts;
    const profile::UserData* player = Player();
    const Consts::TutorialNames running =
        tutorials ? tutorials->GetCurrentTutorialName() : Consts::TutorialNames::none;
    // All four conditions are needed: the caller's permission, a profile, the right tutorial
    // running and the one before it already shown.
    auto exception = [&](Consts::TutorialNames tutorial, Consts::TutorialNames before) {
        return tutorialException && player && running == tutorial && IsTutorialShown(*player, before);
    };
    for (PowerUpType type : kDockTypes) {
        const Slot slot = SlotOf(type);
        const int state = State(type);
        const int count = Count(type);
        bool add = false;
        bool counter = false;
        if (state < 0) {
            add = counter = false;
        } else if (count <= 0) {
            add = true;
        } else {
            // The power-up tutorials point at the "+": it shows even with some owned.
            if (type == PowerUpType::Bomb) {
                add = exception(Consts::TutorialNames::TUTORIAL_8, Consts::TutorialNames::TUTORIAL_7);
            } else if (type == PowerUpType::Lightning) {
                add = exception(Consts::TutorialNames::TUTORIAL_10, Consts::TutorialNames::TUTORIAL_9);
            }
            counter = !add;
        }
        SetActive(slot.add, add);
        SetActive(slot.counter, counter);
    }
}

// An event naming a power-up to unlock goes to the animation, which refreshes by itself; any other
// event, even a null one, just redraws the slots.
void PowerUpsDock::OnPowerUpChangedEvent(const core::EventDataPtr& ob) {
    if (ob && ob->Has(Keys::UnlockPowerUp)) {
        PlayUnlock(static_cast<PowerUpType>(ob->Get<int>(Keys::UnlockPowerUp)));
        return;
    }
    Refresh();
}

// Runs only for a state below 0, so a power-up whose state is already 0 or more is not unlocked
// again. The profile changes to state 1 when the lock has faded, not when the event arrives.
void PowerUpsDock::PlayUnlock(PowerUpType type) {
    const Slot slot = SlotOf(type);
    if (!slot.available || State(type) >= 0) {
        return;
    }
    // Captures the slot by reference, which holds only because both calls happen before this
    // method returns.
    auto effect = [this, &slot](const std::shared_ptr<const eng::Template>& tmpl, float life) {
        if (!tmpl) {
            return;
        }
        if (eng::GameObject* object = eng::Templates::Instantiate(*tmpl, nullptr)) {
            object->transform().SetPosition(slot.available->transform().position());
            // Attached to the dock after being placed at the button, so the effect belongs to the
            // dock and goes away with it.
            object->transform().SetParent(&transform(), true);
            DestroyAfter(object, life);
        }
    };
    effect(_firstUnlockEffect, FIRST_UNLOCK_EFFECT_LIFE);
    if (eng::CanvasGroup* group = GroupOf(slot.lock)) {
        const eng::Handle<PowerUpsDock> self(this);
        // The profile write does not depend on the dock, so only the redraw is guarded by the
        // handle. State is set before Refresh, which would otherwise draw the lock again.
        Fade(group, 0, LOCK_FADE_TIME, [self, type] {
            if (profile::UserData* player = Player()) {
                player->PowerUpsState.Set(type, 1);
            }
            if (self) {
                self->Refresh();
            }
        });
    }
    ui::PlayUiSound(UnlockSound);
    effect(_secondUnlockEffect, SECOND_UNLOCK_EFFECT_LIFE);
    // The state is still below 0 while the lock fades, so this redraw keeps the lock visible; the
    // one after the fade opens the slot.
    Refresh();
}

// Does nothing for a type whose button is missing.
void PowerUpsDock::SetClickable(PowerUpType type, bool clickable) {
    if (ui::PowerUpUIButton* button = ButtonOf(type)) {
        if (clickable) {
            button->Enable();
        } else {
            button->Disable();
        }
    }
}

void PowerUpsDock::PowerUpOnClick(PowerUpType type) {
    StartCoroutine(ClickRoutine(type));
}

// The checks run in order: a tap on the type already selected is ignored, an open free choice
// turns the tap into a grant, and only then does the power-up's data choose between selecting it
// and running it at once.
eng::Routine PowerUpsDock::ClickRoutine(PowerUpType type) {
    if (type == _selectedPowerup) {
        co_return;
    }
    if (_selectedPowerup != PowerUpType::None) {
        // A deselection may still be pending from a returned power-up. If the bomb came back at 0
        // s and the lightning is tapped at 0.1 s, the call due at 0.2 s would clear the new
        // selection.
        CancelInvoke("UnSelectPowerup");
    }
    if (!_arrowsNotVisible) {
        GrantFreePowerUp(type);
        co_return;
    }
    const profile::PowerUpData* data = DataOf(type);
    if (!data) {
        co_return;
    }
    if (!data->RunWithoutClick) {
        // Reached by name as well as from a shown slot: one not owned is offered, not armed.
        if (Count(type) < 1) {
            OpenBuyWindow(type, "", false);
            co_return;
        }
        // Button and selection are set before the wait, so a second tap during the 0.1 s finds the
        // type selected and stops at the first check.
        SetClickable(type, false);
        _selectedPowerup = type;
        co_await eng::WaitSeconds{SELECT_DELAY};
        auto selected = std::make_shared<core::EventData>("OnPowerUpSelectedEvent");
        selected->Set(Keys::type, static_cast<int>(type));
        EventManager::Current().CallOnPowerUpSelectedEvent(selected);
        co_return;
    }
    // With 3 moves left the player gets the confirm window; with 0 moves, or no current level, the
    // boots are spent.
    const profile::MatchLevelData* level = CurrentMatchLevelData();
    if (level && level->MoveCount >= 1) {
        auto confirm = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
        confirm->Set(Keys::form, UIConsts::FORM_ID::CONFIRM_WINDOW)
            .Set(Keys::type, BootsConfirmType)
            .Set(Keys::parameter, "");
        EventManager::Current().CallOnOpenFormNeededEvent(confirm);
        co_return;
    }
    SpendBoots();
}

void PowerUpsDock::SpendBoots() {
    // The extra-moves window reaches this by name too, so the count is checked here: a boots
    // that is not owned is offered for sale instead of being fired on credit.
    if (Count(PowerUpType::Boots) < 1) {
        OpenBuyWindow(PowerUpType::Boots, "", false);
        return;
    }
    // Raised before the count drops, so listeners still see the boots as owned.
    auto clicked = std::make_shared<core::EventData>("OnPowerUpClickedEvent");
    clicked->Set(Keys::type, static_cast<int>(PowerUpType::Boots));
    EventManager::Current().CallOnPowerUpClickedEvent(clicked);
    _selectedPowerup = PowerUpType::None;
    if (profile::UserData* player = Player()) {
        // Reads the count again, since a listener of the event above may have changed it, and the
        // clamp keeps it from falling below 0.
        player->PowerUpCounter.Set(PowerUpType::Boots, std::max(0, Count(PowerUpType::Boots) - 1));
    }
    // Must follow the write: the redraw reads the profile, so a last boots going from 1 to 0 turns
    // the slot empty here.
    RaiseChanged();
}

// Unlike a tap, a drag neither sets the selection nor waits; the clicked event goes out at once.
void PowerUpsDock::PowerUpOnDragged(PowerUpType type) {
    if (type == PowerUpType::Boots) {
        return; // the boots run where they are, never dragged
    }
    if (!_arrowsNotVisible) {
        GrantFreePowerUp(type);
        return;
    }
    const profile::PowerUpData* data = DataOf(type);
    if (!data) {
        return;
    }
    if (!data->RunWithoutClick) {
        // The button comes back through OnPowerUpUsedEvent or OnPowerUpDropedOnFieldEvent, so the
        // board has to answer with one of them.
        SetClickable(type, false);
    }
    auto clicked = std::make_shared<core::EventData>("OnPowerUpClickedEvent");
    clicked->Set(Keys::type, static_cast<int>(type));
    EventManager::Current().CallOnPowerUpClickedEvent(clicked);
}

// Free only when the choice is open, the meter has reached 500 and none is owned. A meter of 499,
// or a count of 1, leads to the buy window instead.
void PowerUpsDock::PowerUpAddOnClick(PowerUpType type) {
    if (!_arrowsNotVisible && Meter() >= FREE_POWERUP_POINTS && Count(type) == 0) {
        GrantFreePowerUp(type);
        return;
    }
    OpenBuyWindow(type, "", false);
}

// Outside the free choice, or with the meter below 500, a tap on an empty slot does nothing;
// buying goes through the "+".
void PowerUpsDock::PowerUpEmptyOnClick(PowerUpType type) {
    if (!_arrowsNotVisible && Meter() >= FREE_POWERUP_POINTS) {
        GrantFreePowerUp(type);
    }
}

// The event carries either the resurrect flag or the slot's button, never both. The flag is added
// only when true, so its mere presence has a meaning.
void PowerUpsDock::OpenBuyWindow(PowerUpType type, std::string_view fromScreen, bool resurrectPatch) {
    auto data = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, UIConsts::FORM_ID::POWERUP_BUY)
        .Set(Keys::powerup, type)
        .Set(Keys::fromScreen, std::string(fromScreen));
    if (resurrectPatch) {
        data->Set(Keys::resurrect_patch, true);
    } else if (eng::GameObject* button = SlotOf(type).available) {
        data->Set(Keys::gameObject, button);
    }
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

// Clears the selection only; making the button clickable again is left to the board event
// handlers.
void PowerUpsDock::UnSelectPowerup() {
    _selectedPowerup = PowerUpType::None;
}

// The power-up came back unused, so its button is restored, either at once or after the pointer is
// released. The selection lasts 0.2 s longer, and a tap on the same type within that time is
// ignored by ClickRoutine.
void PowerUpsDock::OnPowerUpDropedOnFieldEvent(const core::EventDataPtr& ob) {
    if (!ob || !ob->Has(Keys::type)) {
        return;
    }
    const auto type = static_cast<PowerUpType>(ob->Get<int>(Keys::type));
    if (!ButtonOf(type)) {
        return;
    }
    const bool wait = ob->Has(Keys::waitformouseup) && ob->Get<bool>(Keys::waitformouseup);
    if (wait) {
        StartCoroutine(WaitForRelease(type));
    } else {
        SetClickable(type, true);
    }
    Invoke("UnSelectPowerup", UNSELECT_DELAY);
}

eng::Routine PowerUpsDock::WaitForRelease(PowerUpType type) {
    // The finger that let the power-up go may still be down over its slot: the button comes
    // back only once it is lifted, so the release is not read as a fresh tap.
    const eng::Input& input = eng::Engine::Current().input();
    // Checks touches and the mouse button, so it works with either kind of input.
    co_await eng::WaitWhile{[&input] { return input.touchCount() > 0 || input.GetMouseButton(0); }};
    SetClickable(type, true);
}

// The power-up was spent, so the selection is cleared immediately, without the delay a returned
// one gets, and one use is reported to the daily quests.
void PowerUpsDock::OnPowerUpUsedEvent(const core::EventDataPtr& ob) {
    if (!ob || !ob->Has(Keys::type)) {
        return;
    }
    const auto type = static_cast<PowerUpType>(ob->Get<int>(Keys::type));
    if (!ButtonOf(type)) {
        return;
    }
    SetClickable(type, true);
    _selectedPowerup = PowerUpType::None;
    // The super map's views redraw on their own schedule once they exist.
    board::ActionTools::OnDailyQuestEvent(profile::DailyQuestType::Use_X_PowerUps, 1);
}

// "resurrect" takes the same path as a tap on the boots, including the checks for moves left and
// count. "buyresurrect" opens the buy window directly, and other commands are ignored.
void PowerUpsDock::OnEventFromResurrectWindowEvent(const core::EventDataPtr& ob) {
    if (!ob || !ob->Has(Keys::command)) {
        return;
    }
    const std::string command = ob->Get<std::string>(Keys::command);
    if (command == "resurrect") {
        PowerUpOnClick(PowerUpType::Boots);
    } else if (command == "buyresurrect") {
        // Tests only that the key is present; its value is not read.
        OpenBuyWindow(PowerUpType::Boots, "resurrect", ob->Has(Keys::resurrect_patch));
    }
}

// The same event has two uses. With the FinishLevel key it turns off the tooltips of the available
// buttons, which a later Refresh can turn on again; without it, the free choice is opened or
// closed.
void PowerUpsDock::OnFreePowerUpClickedEvent(const core::EventDataPtr& ob) {
    if (ob && ob->Has(Keys::FinishLevel)) {
        for (PowerUpType type : kDockTypes) {
            SetTrigger(SlotOf(type).available, false);
        }
        return;
    }
    ToggleChoiceMode();
}

// Opens the choice if the arrows are hidden and closes it otherwise. The flag flips at once while
// the fades still run, so taps follow the new mode straight away.
void PowerUpsDock::ToggleChoiceMode() {
    const bool turningOn = _arrowsNotVisible;
    for (const auto& handle : _arrows) {
        eng::CanvasGroup* arrow = handle.Get();
        if (!arrow) {
            continue;
        }
        arrow->gameObject().SetActive(true);
        // Drops the opposite fade if it is still running. Otherwise a pending fade-out could
        // switch off an arrow that is being shown again.
        eng::Tweens::Kill(&arrow->gameObject());
        if (turningOn) {
            Fade(arrow, 1, ARROW_FADE_TIME);
        } else {
            const eng::Handle<eng::GameObject> object(&arrow->gameObject());
            // The arrow is deactivated only after it has faded out completely.
            Fade(arrow, 0, ARROW_FADE_TIME, [object] { SetActive(object.Get(), false); });
        }
    }
    _arrowsNotVisible = !_arrowsNotVisible;
}

// Closes the choice first, so one opening gives one power-up. The count is not changed here: the
// event asks for the grant, and the rest is only the "+1" animation.
void PowerUpsDock::GrantFreePowerUp(PowerUpType type) {
    if (!_arrowsNotVisible) {
        ToggleChoiceMode();
    }
    const Slot slot = SlotOf(type);
    eng::Vec2 at{0, 0};
    if (slot.available) {
        // Adds the dock's own offset to the button's: a button at (-120, 10) in a dock at (0, 80)
        // sends (-120, 90). Without a button the event carries (0, 0).
        at = eng::RectTransform::Of(*slot.available)->anchoredPosition() +
             eng::RectTransform::Of(gameObject())->anchoredPosition();
    }
    auto grant = std::make_shared<core::EventData>("OnAddPowerUpFromMeterEvent");
    grant->Set(Keys::type, static_cast<int>(type)).Set(Keys::x, at.x).Set(Keys::y, at.y);
    EventManager::Current().CallOnAddPowerUpFromMeterEvent(grant);
    // Checked after the event, so a missing button or template costs only the animation, not the
    // grant.
    if (!slot.available || PlusOneEffect.empty()) {
        return;
    }
    eng::GameObject* effect = eng::Templates::Instantiate(PlusOneEffect, slot.available);
    if (!effect) {
        return;
    }
    effect->transform().localPosition = {0, 0, 0};
    const float rise = type == PowerUpType::Bomb ? 35.0f : 70.0f;
    eng::Tweens::MoveLocal(effect->transform(), {0, rise, 0}, 1.0f)
        .SetEase(eng::Ease::OutQuad)
        .SetTarget(effect);
    if (eng::GameObject* text = effect->FindChild("Text")) {
        eng::CanvasGroup* group = GroupOf(text);
        group->alpha = 0;
        Fade(group, 1, 0.2f);
        const eng::Handle<eng::CanvasGroup> handle(group);
        // The text fades in until 0.2 s, stays until 0.75 s and is gone at 0.95 s. The rise ends
        // at 1.0 s and the object is destroyed at 1.1 s, so changing one of these times means
        // checking the others.
        eng::Tweens::DelayedCall(0.75f, [handle] {
            if (handle) {
                Fade(handle.Get(), 0, 0.2f);
            }
        }).SetTarget(text);
    }
    DestroyAfter(effect, 1.1f);
}

// The one call that allows the tutorial exception. Without a director the running tutorial reads
// as none, so the result is the ordinary rule.
void PowerUpsDock::OnTutorialStarted(const core::EventDataPtr& /*ob*/) {
    if (!tutorials) {
        eng::Log::Info(NoTutorialsText);
    }
    ApplyCounterRule(true);
}

} // namespace rw::hud
