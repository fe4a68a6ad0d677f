#pragma once
// The options window (form OPTIONS_WINDOW), opened from the main menu ("scene" = "mainmenu")
// and from the board HUD's menu button ("scene" = "match3"): the music, sound and voice bars,
// the show-animations checkbox, the current language and the buttons that lead on (language,
// restart and quit the level on the board, credits, support, help, sign-in, name change).
//
// Its layout ("options_window") places one panel template, "OptionsPanel", that holds every
// control by name, and the close button. The panel's buttons are two levels below the window,
// so their clicks reach the window's operations by name.
//
// A button whose window or scene does not exist in this build (support, help, sign-in, name
// change, credits) is hidden, never left to do nothing; the board's restart and quit are
// always there. The language button works in both scenes: the language set here switches
// every text on screen at once (the language window reloads the texts, and the options window,
// like every window that writes its own texts, rewrites them on the localisation-loaded event).
//
// Volumes and the animations flag go to the profile as the controls move (the music and sound
// players follow at once); the profile is saved when the window closes, if any of them changed,
// so a setting survives a quit. The hidden service-code field is not part of this window yet.
//
// The language window opens through the flow's template-cache route; a scene whose template
// cache lacks it (the board) gets it from its template when the options window starts.
//
// Life cycle: Awake subscribes to the localisation-loaded event (removed in OnDestroy); the
// children are looked up once, at Start or at the first opening, whichever comes first; Start
// deactivates the built window unless it is already open. Every opening runs OpenForm (scene
// layout, values) and the base Show. The back key closes it while it is the top window (not
// while the language window it opened lies over it). Main thread only.

#include <string>
#include <string_view>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "ui/BaseUIController.h"

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::ui {

class UIButton;

// A volume bar: a scrollbar with a filled image that shows its value and minus and plus
// buttons that move it in tenths. Its buttons call ButtonLessOnClick and ButtonMoreOnClick on
// this object by name.
class OptionsScrollbar : public eng::Component {
public:
    static constexpr int STEP = 1;

    eng::Handle<eng::Scrollbar> AScrollbar;
    eng::Handle<eng::UiImage> Filler;

    OptionsScrollbar();

    float value() const;
    // Sets the value and tells the bar's listeners (the window stores the volume).
    void SetValue(float value);
    // Shows a value without telling anyone (the window filling itself from the profile).
    void SetValueWithoutNotify(float value);
    void ButtonLessOnClick();
    void ButtonMoreOnClick();

    // The value one step down or up: tenths, the value rounded half up first, kept in 0..1.
    static float StepDown(float value);
    static float StepUp(float value);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowFill();

    int _listener = -1;
};

// A label that shows the application's version when it first becomes active.
class VersionInfoLabel : public eng::Component {
public:
    eng::Handle<eng::Text> _text;

    static std::string VersionText();

protected:
    void Start() override;
};

class OptionsWindowUIController : public BaseUIController {
public:
    static constexpr const char* MatchScene = "match3";
    static constexpr const char* MainMenuScene = "mainmenu";
    static constexpr const char* PanelName = "OptionsPanel";
    // The language window, for a scene whose template cache does not hold it (the board).
    static constexpr const char* LanguageWindowPath = "Prefabs/UI/language_select_window/LanguageSelectWindow";
    static constexpr const char* LanguageClickedText = "Language select button clicked";
    static constexpr eng::Color GreyLabel{0.5f, 0.5f, 0.5f, 1};
    // Text ids of the window's own captions.
    static constexpr const char* TitleTextId = "Options.Title";
    static constexpr const char* MusicTextId = "Options.Music";
    static constexpr const char* SoundTextId = "Options.Sound";
    static constexpr const char* VoiceTextId = "Options.Voice";
    static constexpr const char* AnimationsTextId = "Options.Animations";
    static constexpr const char* LanguageTextId = "Options.Language";
    static constexpr const char* RestartTextId = "Options.Restart";
    static constexpr const char* QuitTextId = "Options.Quit";
    static constexpr const char* SignInTextId = "SignInText";
    static constexpr const char* SignOutTextId = "SignOutText";

    OptionsWindowUIController();

    // --- fields (the children are looked up by name in the panel)
    std::string _currentScene;
    eng::Handle<UIButton> _languageSelectButton;
    eng::Handle<eng::GameObject> ButtonQuit, ButtonCredits, ButtonSupport, ButtonHelp, ButtonRestart, ButtonAuth,
        ButtonChange, ButtonLanguage;
    eng::Handle<OptionsScrollbar> ScrollbarMusic, ScrollbarSound, ScrollbarVoice;
    eng::Handle<eng::Toggle> CheckboxAnimations;
    eng::Handle<eng::Text> _playerName;
    std::string _languageText;
    int _currentPopupId = -1;

    bool OpenForm(const core::EventDataPtr& data) override;
    void ReInit() override;
    void Hide() override;
    void Refill();
    void InitAuthBtnText();

    // --- buttons
    void ButtonCloseOnClick() { Hide(); }
    void ButtonCreditsOnClick();
    void ButtonHelpOnClick();
    void ButtonRestartOnClick();
    void ButtonQuitOnClick();
    void ButtonSupportOnClick();
    void ButtonChangeOnClick();
    void ButtonSignInOnClick();
    void ButtonLanguageOnClick();
    void ModeButtonOnClick() {}
    // No tooltip is registered in this window yet: a catcher has nothing to open or close.
    void PopupCatcherOnClick(int index);

    // --- value handlers
    void OnMusicValueChanged(float value);
    void OnSoundValueChanged(float value);
    void OnVoiceValueChanged(float value);
    void OnAmbientValueChanged(float value);
    void OnTutorialsValueChanged(bool value);
    void OnRelaxedModeValueChanged(bool value);
    void OnSkipMinigamesValueChanged(bool value);
    void OnAnimationsValueChanged(bool value);

    void OnLocalizationLoadedEvent(const core::EventDataPtr& data);

    // Whether a window can be opened in the current scene: built (from its layout or the
    // scene's template cache), or listed for the scene and built on request from a layout
    // that exists.
    static bool IsFormAvailable(FORM_ID id);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LookUpChildren();
    // Makes the language window this scene's template cache lacks (once per scene).
    void AddLanguageWindow();
    void RefreshTexts();
    void Bind(eng::Handle<OptionsScrollbar>& bar, void (OptionsWindowUIController::*handler)(float));
    void OpenConfirm(const char* type);
    void OpenTemplateCacheWindow(FORM_ID id, bool reinit);
    bool LanguageWindowOpen() const;
    eng::GameObject* Panel();

    bool _childrenFound = false;
    bool _opened = false;
    // A setting changed since the window opened: the profile is saved when it closes.
    bool _settingsChanged = false;
    eng::Handle<eng::GameObject> _languageWindow;
    eng::Vec3 _helpPosition, _restartPosition, _supportPosition;
};

// "OptionsWindowUIController", "OptionsScrollbar" and "VersionInfoLabel" for templates.
void RegisterOptionsComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::ui
