#pragma once
// The castle switcher of the main menu: one button per regular castle (0 to 3 on the upper
// row, 4 to 6 on the lower row that folds open and shut) and, while an event castle is known,
// the event button on the lower row with its remaining time.
//
// A button shows whether its castle is locked (chain and lock; a tap shows the "CompleteCastle"
// pop-up and shakes the lock), restored (picture, health bar and percentage) or damaged (a
// yellow mark under 75, a red one under 50, pulsing). A tap on an open castle starts a switch:
// the panel sets IsLocked, SwitchingCastles, the menu's click block and the profile's
// CurrentCastle, then hands the work to the castle controller's Handle, which clears the flags
// when its effect has played. The repair hint (OnArrowShowNeeded, priority 4) points an arrow
// ("SimpleUIArrow" of the scene's template cache) at a castle that needs repair.
//
// Event castles: once per second (ONE_SECOND_TIME of frame time) the panel re-reads the event
// values, adds the event's records, follows the event button through its states (grey with a
// countdown while the next event waits, white with the time left while one runs, gone when
// none is known), takes a player standing on an ended event castle back to castle 0 and marks
// an event castle left unfinished as expired, once. Event times are the profile's local-clock
// ticks, read from eng::Clock::Now (injected); a countdown never shows a negative time.
//
// Layout (Prefabs/UI/main_menu/CastlesToggle.xml, object "CastlesToggle" in "main_menu"):
// "Button_0".."Button_3" and "AdditionalPanelContainer" with "Button_4".."Button_6",
// "Button_EventCastle" (its text "Text") and "Frame"; the lower row's "AdditionalPanelButton";
// "ChainedPopUp" with "Back", "Text", "Description"; "Hint" with "Text" and the full-screen
// "HintClicksCatcher". A castle button holds "Picture", "Chain", "Lock", "YellowMark",
// "RedMark" and "Indicator" ("Bar/Fill" a filled image, "Percent"). Missing parts are skipped.
//
// Time: the pop-up's and hint's fades and delays are tweens owned by their objects, the
// once-per-second check runs in Update, the dialogue wait is a routine of this component; none
// outlives the panel. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::castles {

class CastleProgress;

class CastlesToggle : public eng::Component {
public:
    static constexpr int CASTLES = 7;
    static constexpr float ADDITIONAL_PANEL_SHOW_POS = -105;
    static constexpr float ADDITIONAL_PANEL_HIDE_POS = -60;
    static constexpr float ADDITIONAL_PANEL_MOVE_TIME = 0.5f;
    static constexpr float CHAINED_POPUP_BACK_SIZE_SMALL = 190;
    static constexpr float CHAINED_POPUP_BACK_SIZE_BIG = 390;
    static constexpr float POPUP_FADE_TIME = 0.5f;
    static constexpr float POPUP_LOCKED_TIME = 3;
    static constexpr float POPUP_COMING_TIME = 5;
    static constexpr float POPUP_DROP = 1.1f; // world units under the button
    static constexpr float POPUP_TEXT_Y_SMALL = -95;
    static constexpr float POPUP_TEXT_Y_BIG = -110;
    static constexpr float HINT_DELAY = 1;
    static constexpr float HINT_FADE_IN = 1;
    static constexpr float HINT_FADE_OUT = 0.5f;
    static constexpr float ARROW_OFFSET = 0.5f; // world units under the button
    static constexpr const char* ArrowTemplate = "SimpleUIArrow";
    static constexpr const char* EventButtonSpritePrefix = "castle_button_start_";
    static constexpr const char* SwitchSound = "castles_switch";
    static constexpr const char* LockSound = "chains_upgrades";

    enum class ChainState { chained = 0, unchained = 1 };

    // A switch is in progress: set with the switch, cleared by the controller's routine.
    // Backed per engine run, so a test's leftovers never lock the next one.
    static bool& IsLocked();
    static bool& SwitchingCastles();

    // --- layout (template properties)
    // The effect the controller shows during a switch; empty: none.
    std::string SwitchCastlesEffect;
    // Sprite names in the scene's template cache, by castle id; a missing one is logged once
    // and the picture stays empty.
    std::vector<std::string> RestoredSprites;
    std::vector<std::string> NotRestoredSprites;
    // Health bar colours: [0] 75 and up, [1] 50-74, [2] under 25, [3] 25-49.
    std::vector<eng::Color> fillingBarColors;
    // Horizontal positions of buttons 4 to 6 on the lower row without the event button.
    std::vector<float> additionalButtonXPositions;
    std::string wideAdditionalPanelSprite;
    std::string defaultAdditionalPanelSprite;

    // --- parts, bound by name in Awake (index = castle id)
    std::array<eng::Handle<eng::Button>, CASTLES> Buttons;
    std::array<eng::Handle<eng::UiImage>, CASTLES> ButtonsImages;
    std::array<eng::Handle<eng::UiImage>, CASTLES> derelictStateFillers;
    std::array<eng::Handle<eng::Text>, CASTLES> derelictPercentsTexts;
    std::array<eng::Handle<eng::GameObject>, CASTLES> Chaines;
    std::array<eng::Handle<eng::GameObject>, CASTLES> Locks;
    std::array<eng::Handle<eng::GameObject>, CASTLES> YellowMarks;
    std::array<eng::Handle<eng::GameObject>, CASTLES> RedMarks;
    eng::Handle<eng::GameObject> ChainedPopUp;
    eng::Handle<eng::Text> ChainedPopUpText;
    eng::Handle<eng::Text> nextCastleDescriptionText;
    eng::Handle<eng::GameObject> chainedPopupBackground;
    eng::Handle<eng::GameObject> hint;
    eng::Handle<eng::Text> hintText;
    eng::Handle<eng::GameObject> hintClicksCatcher;
    eng::Handle<eng::GameObject> arrow;
    eng::Handle<eng::GameObject> additionalPanel;
    eng::Handle<eng::GameObject> additionalPanelButton;
    eng::Handle<eng::UiImage> additionalPanelFrameImage;
    eng::Handle<eng::GameObject> eventCastleButton;
    eng::Handle<eng::UiImage> eventCastleButtonImage;
    eng::Handle<eng::Text> eventCastleButtonText;

    // --- state
    int _castleId = -1;
    std::array<ChainState, CASTLES> chainState{};
    bool additionalPanelShowed = false;
    bool eventCastleIsActive = false;
    bool eventCastleWasClosed = false;
    float timer = 1;
    int eventCastleButtonId = -1;
    int prevCastleId = -1;
    bool isCurrentEvent = false;
    // The pop-up shows the castle of this id (-1: hidden), for tests and the event button.
    int popUpCastleId = -1;

    // --- operations
    void CastleButtonOnClick(int index);
    void ChangeCastle(int n);
    void UpdateToggles();
    void UpdateMarks();
    void SetUpDerelictIndicators(int id);
    void UpdateTexts();
    void OnUnlockNextCastle();
    void ShowPopUp(int castleId);
    void PopUpButtonOnClick();
    void PlayLockAnimation(int castleId);
    void ShowHint(int castleId, bool showRedMessage);
    void HideHint();
    void HintClicksCatcherOnClick();
    void AdditionalPanelButtonOnClick();
    void UpdateAdditionalPanel();
    bool HintShown() const;

    // --- event castle
    void TryShowPanelWithEventCastle(bool castleChanged);
    void CheckExpiration(int id, bool canStartDialogues);
    void EventCastleButtonOnClick();
    // The once-per-second check, as Update runs it.
    void EventCastleSecondCheck();
    void ActualizeEventCastlesData();
    void CheckToRemoveEvent();
    void CurrentCastleTimeCheck();
    void UpdateEventCastleButtonColor();
    // `remainingTicks` below 0 counts as 0.
    void SetRemaingTimeText(int64_t remainingTicks);
    // The countdown text of a remaining time: "CastleDays" with whole days + 1 above two days,
    // else hours (all of them), minutes and seconds.
    static std::string RemainingTimeText(int64_t remainingTicks);
    bool EventButtonShown() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindParts();
    void SetEventButtonShown(bool shown, bool wide);
    void SetEventButtonPicture(int id);
    void FadePopUp(float to);
    void MoveAdditionalButtons(bool toEventLayout);
    void SetMark(eng::GameObject* mark, bool shown);
    eng::Routine TryShowDialogues();
    void StartDialogues();
    CastleProgress* Progress() const;
    eng::Sprite SceneSprite(const std::string& name);

    void OnToggleMarkShowNeeded(const rw::core::EventDataPtr& e);
    void OnArrowShowNeeded(const rw::core::EventDataPtr& e);
    void OnLocalizationLoaded(const rw::core::EventDataPtr& e);
    void OnCastlesToggleButtonNeeded(const rw::core::EventDataPtr& e);
    void OnChangeCastleNeeded(const rw::core::EventDataPtr& e);

    std::array<float, 3> _buttonsY{};
    std::array<float, 3> _upperX{};
    bool _additionalPanelMoving = false;
    bool _wideFrame = false;
};

// CastlesToggle with the properties its layout sets.
void RegisterCastlesToggleComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::castles
