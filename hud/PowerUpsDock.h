#pragma once
// The power-ups dock of the board HUD: one slot each for the boots (the slot named "Jump"), the
// bomb and the lightning, with the count the player owns, a lock while the power-up is not
// unlocked and a "+" that opens the power-up buy window. A tap on an owned bomb or lightning
// selects it (OnPowerUpSelectedEvent 0.1 s later), a drag pulls it onto the board
// (OnPowerUpClickedEvent at once); the board's power-up strategy aims and fires it and answers
// with OnPowerUpUsedEvent or OnPowerUpDropedOnFieldEvent. The boots run without a target and
// only once the moves have run out: with moves left the dock asks the confirm window to
// explain, with none it spends one boots and raises OnPowerUpClickedEvent.
//
// Template parts (references set in the template; see PowerUpsPanel.xml): six objects per
// slot, `_PowerUp<Slot>Empty`, `_PowerUp<Slot>` (the available button, with PowerUpUIButton),
// `_PowerUp<Slot>Counter`, `_PowerUp<Slot>CounterLabelCount` (a Text), `_PowerUp<Slot>Add`,
// `_PowerUp<Slot>Lock`, where <Slot> is Jump, Bomb or Lighting (the lightning's first two
// names read "Lightning"); `_arrows` (one property per arrow of the free-power-up choice, each
// a CanvasGroup); `PlusOneEffect` (the path of the "+1" template). The buttons' object names
// are the names of the dock's operations: "<button name>OnClick" / "<button name>OnDragged".
//
// Slot looks follow the profile at every refresh: locked (state -1 or 0), available (count 1
// or more) or empty (count 0, with a clickable "+"). A selected or dragged power-up's button is
// not clickable until the board reports it used or returned.
//
// Counts never go below 0: the boots are spent only while one is owned, and a request for a
// power-up with none owned (the extra-moves window and tutorials call the slots by name) opens
// the buy window instead of firing or arming it.
//
// Life cycle: events subscribed in Awake and removed in OnDestroy; Start resets the slots and
// shows the profile. The 0.1 s selection wait and the wait for the finger to lift are routines
// of this component, the deselection 0.2 s after a return is a call by name on it, and every
// fade and effect tween is bound to its object, so nothing outlives the dock. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "profile/Consts.h"
#include "profile/GameDataEnums.h"

namespace rw::profile {
class UserData;
struct PowerUpData;
} // namespace rw::profile
namespace rw::ui {
class PowerUpUIButton;
}

namespace rw::hud {

// What the dock asks of the tutorial director, which lives above the HUD and installs itself
// here while its scene runs. Unset, no tutorial counts as running.
class IPowerUpTutorials {
public:
    virtual ~IPowerUpTutorials() = default;
    virtual profile::Consts::TutorialNames GetCurrentTutorialName() const = 0;
};

// The tutorial is stored in the profile as shown.
bool IsTutorialShown(const profile::UserData& player, profile::Consts::TutorialNames name);

class PowerUpsDock : public eng::Component {
public:
    using PowerUpType = profile::PowerUpType;

    static constexpr float SELECT_DELAY = 0.1f;
    static constexpr float UNSELECT_DELAY = 0.2f;
    static constexpr float LOCK_FADE_TIME = 0.1f;
    static constexpr float ARROW_FADE_TIME = 0.25f;
    static constexpr float FIRST_UNLOCK_EFFECT_LIFE = 3.0f;
    static constexpr float SECOND_UNLOCK_EFFECT_LIFE = 5.0f;
    static constexpr int FREE_POWERUP_POINTS = 500;
    static constexpr const char* BootsConfirmType = "boots_clicked_on_level";
    static constexpr const char* UnlockSound = "new_power-up_unlock";
    static constexpr const char* FirstUnlockEffectName = "Bonus_unlock_particle";
    static constexpr const char* SecondUnlockEffectName = "PowerUpSlotOpen_particle";
    static constexpr const char* DefaultPlusOneEffect = "Prefabs/UI/match_3_main_menu/PowerUpPlusOne";
    // Info: a tutorial started and no tutorial director answers which one.
    static constexpr const char* NoTutorialsText =
        "PowerUpsDock: no tutorial director; the + follows the counts";

    static inline IPowerUpTutorials* tutorials = nullptr;

    PowerUpsDock();

    // --- template parts
    std::string PlusOneEffect = DefaultPlusOneEffect;
    eng::Handle<eng::GameObject> _PowerUpBombEmpty, _PowerUpBomb, _PowerUpBombCounter, _PowerUpBombAdd,
        _PowerUpBombLock;
    eng::Handle<eng::Text> _PowerUpBombCounterLabelCount;
    eng::Handle<eng::GameObject> _PowerUpJumpEmpty, _PowerUpJump, _PowerUpJumpCounter, _PowerUpJumpAdd,
        _PowerUpJumpLock;
    eng::Handle<eng::Text> _PowerUpJumpCounterLabelCount;
    eng::Handle<eng::GameObject> _PowerUpLightningEmpty, _PowerUpLightning, _PowerUpLightingCounter,
        _PowerUpLightingAdd, _PowerUpLightingLock;
    eng::Handle<eng::Text> _PowerUpLightingCounterLabelCount;
    std::vector<eng::Handle<eng::CanvasGroup>> _arrows;

    // --- operations called by name from the slots' buttons
    void PowerUpOnClick(PowerUpType type);
    void PowerUpOnDragged(PowerUpType type);
    void PowerUpAddOnClick(PowerUpType type);
    void PowerUpEmptyOnClick(PowerUpType type);
    void UnSelectPowerup();

    // --- event handlers
    void OnPowerUpChangedEvent(const core::EventDataPtr& ob);
    void OnPowerUpDropedOnFieldEvent(const core::EventDataPtr& ob);
    void OnPowerUpUsedEvent(const core::EventDataPtr& ob);
    void OnEventFromResurrectWindowEvent(const core::EventDataPtr& ob);
    void OnFreePowerUpClickedEvent(const core::EventDataPtr& ob);
    void OnTutorialStarted(const core::EventDataPtr& ob);

    PowerUpType selectedPowerup() const { return _selectedPowerup; }
    bool arrowsNotVisible() const { return _arrowsNotVisible; }
    // The available button of a dock type, or nullptr for a type without a slot.
    ui::PowerUpUIButton* ButtonOf(PowerUpType type) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Slot {
        PowerUpType type = PowerUpType::None;
        eng::GameObject* empty = nullptr;
        eng::GameObject* available = nullptr;
        eng::GameObject* counter = nullptr;
        eng::Text* label = nullptr;
        eng::GameObject* add = nullptr;
        eng::GameObject* lock = nullptr;
    };

    Slot SlotOf(PowerUpType type) const;
    void ResetSlots();
    void Refresh();
    void ApplySlotLook(PowerUpType type);
    void ApplyCounterRule(bool tutorialException);
    void PlayUnlock(PowerUpType type);
    eng::Routine ClickRoutine(PowerUpType type);
    eng::Routine WaitForRelease(PowerUpType type);
    void SpendBoots();
    void OpenBuyWindow(PowerUpType type, std::string_view fromScreen, bool resurrectPatch);
    void ToggleChoiceMode();
    void GrantFreePowerUp(PowerUpType type);
    void SetClickable(PowerUpType type, bool clickable);
    void Subscribe(bool on);
    const profile::PowerUpData* DataOf(PowerUpType type) const;

    PowerUpType _selectedPowerup = PowerUpType::None;
    bool _arrowsNotVisible = true;
    bool _subscribed = false;
    std::shared_ptr<const eng::Template> _firstUnlockEffect;
    std::shared_ptr<const eng::Template> _secondUnlockEffect;
};

} // namespace rw::hud
