#pragma once
// The confirm window (form CONFIRM_WINDOW): the one window behind every yes/no question and
// every one-button message. A request carries "type" (which question) and "parameter" (a text,
// empty when the question needs none); the type picks the caption, panels and buttons, and what
// each answer does. Most answers raise one bus event the asking feature listens to; a few change
// the profile or the scene themselves (through Actions, so tests can watch them).
//
// One instance per scene, reused for every opening: texts, button positions, the caption
// rectangle moved by ShowCheckbox and the 2.4 scale of "donkeyOutOfEnergy" persist from one
// opening to the next unless the new type's row sets them. An unknown type keeps the previous
// caption and buttons; its answers only hide the window.
//
// Hiding does not touch the flow's open-window list: the flow tracks this window with its own
// confirm flag, which the hide event's "confirm_window" key clears. Every answer hides first and
// then acts, so its events are handled while the slide-out still runs.
//
// The shadow: an opening whose request carries "shadow" (the outro's darkening overlay) hands
// that overlay to the window, and ShowShadow makes one. The window holds it while it is open
// and fades it out and destroys it when it hides, so no overlay outlives its message and
// covers the screen.
//
// "confirm_leave" is the board's back-key question: the caption and Yes of "confirm_quit" (the
// level in progress saved, the main menu), but No only closes it, since the player did not come
// from the options window. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "ui/BaseUIController.h"

namespace eng {
class ComponentTypeRegistry;
class Text;
class Toggle;
} // namespace eng

namespace rw::ui {

class ConfirmWindowUIController : public BaseUIController {
public:
    static constexpr const char* HideEventId = "OnHideWindowEvent";
    static constexpr float CheckboxLift = 35;
    static constexpr float DonkeyScale = 2.4f;
    static constexpr const char* ShadowPath = "Prefabs/UI/outro/OutroShadow";
    static constexpr const char* ShadowName = "outro_shadow";
    static constexpr const char* ShadowTrack = "Track_9";
    static constexpr float ShadowFadeTime = 0.5f;

    // The answers' steps that leave the window framework. Defaults reach the root object's
    // profile and flow, and do nothing when there is none.
    struct Actions {
        std::function<int()> currentLevelNumber;
        std::function<void()> recordBattleWin; // once-per-player analytics event
        std::function<void()> saveProfile;     // PlayerSettings::Save, no callback
        std::function<void(bool)> setSkipMinigames;
        std::function<void()> toggleRelaxedMode;
        std::function<void()> clearSavedLevel;
        std::function<void(bool winLevel)> changeDerelict;
        std::function<void(int amount)> addGlobalGold; // not forced, not silent
        std::function<void(core::UIConsts::SCENE_ID)> transitToScene;
        std::function<void()> exitGame;
        std::function<core::UIConsts::FORM_ID()> currentActiveWindowId;
        std::function<int()> reminderNumber; // 1 to 5
        std::function<float()> musicVolume;  // the player's
        std::function<void(const std::string& track, float crossfade)> playTrack;
        std::function<void(float volume, float duration)> setMusicVolume;
    };
    static Actions DefaultActions();

    ConfirmWindowUIController();

    Actions actions = DefaultActions();
    // Registry of the shadow's component types; nullptr: ComponentTypeRegistry::Global().
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    bool OpenForm(const core::EventDataPtr& data) override;
    void ReInit() override;
    void Hide() override;

    void ButtonYesOnClick();
    void ButtonNoOnClick();
    void ButtonByeOnClick();
    void ButtonFinalMessageOkOnClick();

    void ShowUISet(bool showElements, bool animated);
    void SetMultiButton();
    void SetSingleButton();
    void SetByeButton();
    void ShowCheckbox(std::string_view textId, bool state);
    void HideCheckbox();
    void ToNextScene();
    // Darkens what lies under the window: "Track_9" starts, the music drops to
    // INTRO_MUSIC_VOLUME, and the overlay "outro_shadow" fades in as the last child of the
    // window's parent. Reuses the overlay the window already holds.
    void ShowShadow();

    const std::string& atype() const { return _atype; }
    const std::string& parameter() const { return _parameter; }
    bool hiding() const { return isHiding(); }
    eng::GameObject* outroShadow() const { return _outroShadow.Get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void LookUpChildren();
    void SendAnalyticsBattleWin();
    void RescaleForDonkeyOutOfEnergy(const core::EventDataPtr& data);
    void ApplyType();
    void SetCaption(const std::string& text);
    void ShowPanel(eng::GameObject* panel, const std::string& text);
    void OpenOptionsWindow();

    std::string _atype;
    std::string _parameter;
    eng::Handle<eng::GameObject> _buttonYes;
    eng::Handle<eng::Text> _buttonYesText;
    eng::Handle<eng::GameObject> _buttonNo;
    eng::Vec3 _buttonYesPos{};
    eng::Vec3 _buttonNoPos{};
    eng::Handle<eng::Toggle> _checkbox;
    eng::Handle<eng::Text> _checkboxText;
    eng::Handle<eng::GameObject> _battleWinObject;
    eng::Handle<eng::Text> _captionText;
    eng::Handle<eng::GameObject> _finalMessageOverlay;
    eng::Handle<eng::GameObject> _outroShadow;
    eng::Handle<eng::GameObject> _caveFinishedObject;
    eng::Handle<eng::GameObject> _usePhoenixFeatherObject;
    eng::Handle<eng::GameObject> _donkeyOutOfEnergyObject;
    bool _childrenFound = false;
    // Opened by the flow before its first Start (built and asked for in the scene's first
    // frame, as the main menu's notice is): Start then must not park it hidden.
    bool _openedBeforeStart = false;
    bool _started = false;
};

} // namespace rw::ui
