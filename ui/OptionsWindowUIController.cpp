/*
 * Runs the options window: volume bars with step buttons, an animations checkbox, a version label
 * and buttons that lead to other windows or scenes. Start and OpenForm may come in either order;
 * both go through LookUpChildren, which finds and binds the controls once, and Refill, which sets
 * visibility, places and values from the profile. A control the player moves writes its value at
 * once and sets _settingsChanged, and Hide asks for a save only when that flag is set. What a
 * button opens goes through the game flow or the event bus. IsFormAvailable decides which of those
 * buttons are shown at all.
 */
#include "ui/OptionsWindowUIController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "ui/FrameworkTemplates.h"
#include "ui/LayoutFile.h"
#include "ui/UIButton.h"
#include "ui/UICreator.h"
#include "ui/WindowFlow.h"

#ifndef RUNEWICK_VERSION
// Must be a string literal, since VersionText appends it to "v"; without a definition from the
// build the label reads "vdev".
#define RUNEWICK_VERSION "dev"
#endif

namespace rw::ui {

namespace {

using core::EventManager;
using core::UIConsts;
namespace Keys = core::EventKeys;

core::GameManager* Root() {
    return core::GameManager::Instance();
}

// Null without a root object and also while the root has no Settings: Player() is asked only once
// they exist. Callers must test the result.
profile::UserData* Profile() {
    core::GameManager* gm = Root();
    return gm && gm->Settings ? &gm->Player() : nullptr;
}

profile::PlayerSettings* Settings() {
    core::GameManager* gm = Root();
    return gm ? gm->Settings.get() : nullptr;
}

core::GameFlow* Flow() {
    core::GameManager* gm = Root();
    return gm ? gm->GameFlow.get() : nullptr;
}

eng::Text* TextOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::Text>() : nullptr;
}

// Localised texts carry the current language's font, as LocalizedText labels do.
void Write(eng::Text* label, const std::string& text) {
    // A null label is accepted, so callers can pass the result of a failed lookup straight in.
    if (label) {
        label->text = text;
        // The font is looked up at each write, so rewriting a label after a language change also
        // gives it the matching font.
        label->font = core::Localer::GetLanguageFont(core::Localer::GetSystemLanguage());
    }
}

// Null when the owner is null, has no label child, or the child has no Text; Write then does
// nothing.
eng::Text* LabelOf(eng::GameObject* owner) {
    eng::GameObject* label = owner ? owner->FindChild(UIButton::LabelObjectName) : nullptr;
    return TextOf(label);
}

void SetActive(eng::Handle<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

eng::Vec3 LocalPosition(const eng::Handle<eng::GameObject>& object) {
    eng::GameObject* o = object.Get();
    // A missing object reports the zero vector, which cannot be told from an object that really
    // sits at the origin.
    return o ? eng::RectTransform::Of(*o)->anchoredPosition3D() : eng::Vec3{};
}

void PlaceAt(eng::Handle<eng::GameObject>& object, eng::Vec3 position) {
    if (eng::GameObject* o = object.Get()) {
        eng::RectTransform::Of(*o)->SetAnchoredPosition3D(position);
    }
}

} // namespace

// ------------------------------------------------------------------ OptionsScrollbar

OptionsScrollbar::OptionsScrollbar() {
    RegisterCall("ButtonLessOnClick", [this] { ButtonLessOnClick(); });
    RegisterCall("ButtonMoreOnClick", [this] { ButtonMoreOnClick(); });
}

void OptionsScrollbar::Awake() {
    if (eng::Scrollbar* bar = AScrollbar.Get()) {
        // The listener holds a handle and tests it at each call, so a change raised after this
        // component has gone does nothing.
        const eng::Handle<OptionsScrollbar> self(this);
        _listener = bar->onValueChanged.AddListener([self](float) {
            if (auto* scrollbar = self.Get()) {
                scrollbar->ShowFill();
            }
        });
    }
    // The listener reports only later changes, so the starting value has to be drawn here.
    ShowFill();
}

void OptionsScrollbar::OnDestroy() {
    if (eng::Scrollbar* bar = AScrollbar.Get(); bar && _listener >= 0) {
        bar->onValueChanged.RemoveListener(_listener);
    }
    // A negative id marks that nothing is registered, so a second call removes nothing.
    _listener = -1;
}

float OptionsScrollbar::value() const {
    const eng::Scrollbar* bar = AScrollbar.Get();
    // Without a bar the value counts as 0, which also draws the filler empty.
    return bar ? bar->value() : 0.0f;
}

void OptionsScrollbar::SetValue(float value) {
    if (eng::Scrollbar* bar = AScrollbar.Get()) {
        bar->SetValue(value);
    }
    ShowFill();
}

void OptionsScrollbar::SetValueWithoutNotify(float value) {
    if (eng::Scrollbar* bar = AScrollbar.Get()) {
        bar->SetValueWithoutNotify(value);
    }
    // The listener that normally redraws the filler is not raised on this path, so the filler is
    // drawn directly.
    ShowFill();
}

void OptionsScrollbar::ShowFill() {
    if (eng::UiImage* fill = Filler.Get()) {
        fill->SetFillAmount(value());
    }
}

// Rounds to the nearest tenth, takes STEP tenths off and stops at 0. Counting in whole tenths
// keeps repeated clicks from piling up float error: 0.37 gives floor(4.2) = 4 tenths before the
// step, so a bar dragged between marks returns to the tenths grid.
float OptionsScrollbar::StepDown(float value) {
    const int n = std::max(0, static_cast<int>(std::floor(value * 10.0f + 0.5f)) - STEP);
    return static_cast<float>(n) / 10.0f;
}

// The mirror of StepDown, stopping at 10 tenths: 0.96 gives floor(10.1) = 10, and the result stays
// at 1.0.
float OptionsScrollbar::StepUp(float value) {
    const int n = std::min(10, static_cast<int>(std::floor(value * 10.0f + 0.5f)) + STEP);
    return static_cast<float>(n) / 10.0f;
}

void OptionsScrollbar::ButtonLessOnClick() {
    // Goes through the notifying setter, so a click reaches the window's volume handler just as a
    // drag does.
    SetValue(StepDown(value()));
}

void OptionsScrollbar::ButtonMoreOnClick() {
    SetValue(StepUp(value()));
}

// ------------------------------------------------------------------ VersionInfoLabel

std::string VersionInfoLabel::VersionText() {
    return std::string("v") + RUNEWICK_VERSION;
}

void VersionInfoLabel::Start() {
    if (eng::Text* text = _text.Get()) {
        text->text = VersionText();
    }
}

// ------------------------------------------------------------------ the window

OptionsWindowUIController::OptionsWindowUIController() {
    RegisterCall("ButtonCloseOnClick", [this] { ButtonCloseOnClick(); });
    RegisterCall("ButtonCreditsOnClick", [this] { ButtonCreditsOnClick(); });
    RegisterCall("ButtonHelpOnClick", [this] { ButtonHelpOnClick(); });
    RegisterCall("ButtonRestartOnClick", [this] { ButtonRestartOnClick(); });
    RegisterCall("ButtonQuitOnClick", [this] { ButtonQuitOnClick(); });
    RegisterCall("ButtonSupportOnClick", [this] { ButtonSupportOnClick(); });
    RegisterCall("ButtonChangeOnClick", [this] { ButtonChangeOnClick(); });
    RegisterCall("ButtonSignInOnClick", [this] { ButtonSignInOnClick(); });
    // The sign-in button's object is "ButtonAuth": its click arrives under that name.
    RegisterCall("ButtonAuthOnClick", [this] { ButtonSignInOnClick(); });
    RegisterCall("ButtonLanguageOnClick", [this] { ButtonLanguageOnClick(); });
    RegisterCall("ModeButtonOnClick", [this] { ModeButtonOnClick(); });
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value, because the loop variable is gone when a click arrives.
        // The names run from "PopupCatcher_0OnClick" to "PopupCatcher_3OnClick".
        RegisterCall("PopupCatcher_" + std::to_string(i) + "OnClick", [this, i] { PopupCatcherOnClick(i); });
    }
}

void OptionsWindowUIController::Awake() {
    BaseUIController::Awake();
    ClickOutside = false;
    _currentPopupId = -1;
    // Held from Awake to OnDestroy rather than while enabled, so a window that is switched off
    // still has its texts rewritten when the language changes.
    EventManager::OnLocalizationLoadedEvent +=
        core::MethodContainer(this, &OptionsWindowUIController::OnLocalizationLoadedEvent);
}

void OptionsWindowUIController::OnDestroy() {
    EventManager::OnLocalizationLoadedEvent -=
        core::MethodContainer(this, &OptionsWindowUIController::OnLocalizationLoadedEvent);
    BaseUIController::OnDestroy();
}

void OptionsWindowUIController::Start() {
    // Must come before Refill, which shows the language button only if the language window can be
    // found.
    AddLanguageWindow();
    LookUpChildren();
    ReInit();
    // A window that is not Dynamic waits switched off until it is opened. If OpenForm has already
    // run, _opened is true and the window stays on.
    if (!Dynamic && !_opened) {
        gameObject().SetActive(false);
    }
    Refill();
}

void OptionsWindowUIController::AddLanguageWindow() {
    core::GameFlow* flow = Flow();
    auto* creator = flow ? dynamic_cast<UICreator*>(flow->UiCreator()) : nullptr;
    // The availability test also keeps a second copy from being built when a scene or an earlier
    // options window has already supplied one.
    if (!creator || IsFormAvailable(FORM_ID::LANGUAGE_SELECT_WINDOW) || !eng::Assets::Exists(LanguageWindowPath)) {
        return;
    }
    // Built inactive, as the scene's template cache builds its windows; the flow opens it.
    if (eng::GameObject* window = eng::Templates::Instantiate(LanguageWindowPath, creator->GetUICanvas())) {
        creator->AddFormToUIPrefabCacheList(FORM_ID::LANGUAGE_SELECT_WINDOW, window);
    }
}

eng::GameObject* OptionsWindowUIController::Panel() {
    eng::GameObject* panel = gameObject().FindChild(PanelName);
    // A template without a panel child is searched from the window's own object instead.
    return panel ? panel : &gameObject();
}

void OptionsWindowUIController::LookUpChildren() {
    // Start and OpenForm both lead here, and Refill calls it again. A second pass would add the
    // value listeners twice and read button places that Refill may have changed.
    if (_childrenFound) {
        return;
    }
    _childrenFound = true;
    eng::GameObject* panel = Panel();
    const auto child = [panel](std::string_view name) { return panel->FindChild(name); };
    ButtonLanguage = child("ButtonLanguage");
    if (eng::GameObject* language = ButtonLanguage.Get()) {
        _languageSelectButton = language->GetComponent<UIButton>();
    }
    ButtonQuit = child("ButtonQuit");
    ButtonCredits = child("ButtonCredits");
    ButtonSupport = child("ButtonSupport");
    ButtonHelp = child("ButtonHelp");
    ButtonRestart = child("ButtonRestart");
    ButtonAuth = child("ButtonAuth");
    ButtonChange = child("ButtonChange");
    // These places must be read before Refill first moves Restart and Support; afterwards the
    // template's layout can no longer be read from the objects.
    _helpPosition = LocalPosition(ButtonHelp);
    _restartPosition = LocalPosition(ButtonRestart);
    _supportPosition = LocalPosition(ButtonSupport);
    const auto bar = [&child](std::string_view name) -> OptionsScrollbar* {
        eng::GameObject* o = child(name);
        return o ? o->GetComponent<OptionsScrollbar>() : nullptr;
    };
    ScrollbarMusic = bar("ScrollbarMusic");
    ScrollbarSound = bar("ScrollbarSound");
    ScrollbarVoice = bar("ScrollbarVoice");
    if (eng::GameObject* box = child("CheckboxAnimations")) {
        CheckboxAnimations = box->GetComponent<eng::Toggle>();
    }
    _playerName = TextOf(child("PlayerName"));

    // Listeners are added before any value is filled in. That is harmless to _settingsChanged
    // because Refill sets the values without notifying.
    Bind(ScrollbarMusic, &OptionsWindowUIController::OnMusicValueChanged);
    Bind(ScrollbarSound, &OptionsWindowUIController::OnSoundValueChanged);
    Bind(ScrollbarVoice, &OptionsWindowUIController::OnVoiceValueChanged);
    if (eng::Toggle* toggle = CheckboxAnimations.Get()) {
        const eng::Handle<OptionsWindowUIController> self(this);
        toggle->onValueChanged.AddListener([self](bool on) {
            if (auto* window = self.Get()) {
                window->OnAnimationsValueChanged(on);
            }
        });
    }
    // The player's name and its change belong to the main menu.
    IWindowFlow* flow = CurrentWindowFlow();
    // Decided during the one-time lookup, so the answer holds for this window's whole life.
    // Without a window flow the scene counts as not the main menu.
    const bool mainMenu = flow && flow->CurrentScene() == UIConsts::SCENE_ID::MAINMENU;
    if (eng::Text* name = _playerName.Get()) {
        name->gameObject().SetActive(mainMenu);
        if (const profile::UserData* player = Profile(); player && mainMenu) {
            name->text = player->Name;
        }
    }
    SetActive(ButtonChange, mainMenu && IsFormAvailable(FORM_ID::NEW_USER_WINDOW));
}

void OptionsWindowUIController::Bind(eng::Handle<OptionsScrollbar>& bar,
                                     void (OptionsWindowUIController::*handler)(float)) {
    OptionsScrollbar* scrollbar = bar.Get();
    // The handler is attached to the engine's bar inside the OptionsScrollbar, so drags and step
    // buttons both reach it. If either object is missing the control is left unbound.
    eng::Scrollbar* engineBar = scrollbar ? scrollbar->AScrollbar.Get() : nullptr;
    if (!engineBar) {
        return;
    }
    // No listener id is kept for removal; instead the handle turns the call into nothing once the
    // window has gone.
    const eng::Handle<OptionsWindowUIController> self(this);
    engineBar->onValueChanged.AddListener([self, handler](float value) {
        if (auto* window = self.Get()) {
            (window->*handler)(value);
        }
    });
}

bool OptionsWindowUIController::OpenForm(const core::EventDataPtr& data) {
    // The window may be opened before its Start has run, so the controls are looked up here as
    // well.
    LookUpChildren();
    // Tells a later Start not to switch the window off again.
    _opened = true;
    _settingsChanged = false;
    const core::EventValue* scene = data ? data->Find(Keys::scene) : nullptr;
    // Without data or a scene entry the name is empty, and Refill then lays the window out as for
    // any scene other than the match.
    _currentScene = scene ? scene->ToString() : std::string();
    TryRescale();
    Refill();
    return true;
}

void OptionsWindowUIController::ReInit() {
    BaseUIController::ReInit();
    // Makes Restart clickable and fully opaque again, whatever state it was left in. Both
    // components are optional.
    if (eng::GameObject* restart = ButtonRestart.Get()) {
        if (auto* button = restart->GetComponent<eng::Selectable>()) {
            button->SetInteractable(true);
        }
        if (auto* group = restart->GetComponent<eng::CanvasGroup>()) {
            group->alpha = 1;
        }
    }
    RefreshTexts();
    InitAuthBtnText();
}

void OptionsWindowUIController::Refill() {
    LookUpChildren();
    // The places the template gives Help and Restart, read once: read at every opening, a
    // second opening on the board would find Restart already moved and send Support onto it.
    const eng::Vec3 help = _helpPosition;
    const eng::Vec3 restart = _restartPosition;
    // Buttons whose window is not part of this build stay hidden rather than doing nothing.
    SetActive(ButtonAuth, IsFormAvailable(FORM_ID::CONNECT_TO_SOCIALS));
    SetActive(ButtonSupport, IsFormAvailable(FORM_ID::SUPPORT_WINDOW));
    // Help is hidden in both layouts, which is what leaves its place free for Restart in a match.
    SetActive(ButtonHelp, false);
    SetActive(ButtonLanguage, IsFormAvailable(FORM_ID::LANGUAGE_SELECT_WINDOW));
    if (_currentScene == MatchScene) {
        SetActive(ButtonQuit, true);
        SetActive(ButtonRestart, true);
        SetActive(ButtonCredits, false);
        // In a match the buttons move up one place: Restart takes Help's and Support takes
        // Restart's.
        PlaceAt(ButtonRestart, help);
        PlaceAt(ButtonSupport, restart);
    } else {
        // Puts both buttons back where the template had them, since an earlier opening in a match
        // may have moved them.
        PlaceAt(ButtonRestart, restart);
        PlaceAt(ButtonSupport, _supportPosition);
        // The credits are a scene of their own, with its own layout.
        SetActive(ButtonCredits,
                  eng::Assets::Exists(LayoutFile::AssetPath(UIConsts::FormName(FORM_ID::CREDITS))));
        SetActive(ButtonQuit, false);
        SetActive(ButtonRestart, false);
    }
    if (const profile::UserData* player = Profile()) {
        if (eng::Toggle* toggle = CheckboxAnimations.Get()) {
            // The values here and below are set without notifying. Otherwise filling the window
            // would run the value handlers, set _settingsChanged and make Hide save although the
            // player had changed nothing.
            toggle->SetIsOnWithoutNotify(player->ShowAnimations);
        }
        if (auto* bar = ScrollbarMusic.Get()) {
            bar->SetValueWithoutNotify(player->MusicVolume);
        }
        if (auto* bar = ScrollbarSound.Get()) {
            bar->SetValueWithoutNotify(player->SoundVolume);
        }
        if (auto* bar = ScrollbarVoice.Get()) {
            bar->SetValueWithoutNotify(player->VoiceVolume);
        }
    }
    _currentPopupId = -1;
    InitAuthBtnText();
}

void OptionsWindowUIController::InitAuthBtnText() {
    eng::GameObject* auth = ButtonAuth.Get();
    if (!auth) {
        return;
    }
    const profile::UserData* player = Profile();
    // The label names what the button offers, not the current state: a signed-in player sees the
    // sign-out text. Having no profile counts as signed out.
    const bool signedIn = player && player->isLoggedIn;
    Write(LabelOf(auth), core::Localer::GetText(signedIn ? SignOutTextId : SignInTextId));
}

void OptionsWindowUIController::RefreshTexts() {
    eng::GameObject* panel = Panel();
    // Paths are relative to the panel. A path that finds no object or no Text is skipped by Write,
    // so a template may leave captions out.
    const auto write = [panel](std::string_view path, const char* textId) {
        Write(TextOf(panel->FindChild(path)), core::Localer::GetText(textId));
    };
    write("Title", TitleTextId);
    write("ScrollbarMusic/Label", MusicTextId);
    write("ScrollbarSound/Label", SoundTextId);
    write("ScrollbarVoice/Label", VoiceTextId);
    write("CheckboxAnimations/Label", AnimationsTextId);
    write("LanguageCaption", LanguageTextId);
    write("ButtonRestart/Label", RestartTextId);
    write("ButtonQuit/Label", QuitTextId);
    // The text id is built from the language: if it were "en", the id would be "lang.en". The
    // result is kept so that Update can notice a change.
    _languageText = core::Localer::GetText("lang." + core::Localer::GetSystemLanguage());
    Write(LabelOf(ButtonLanguage.Get()), _languageText);
}

void OptionsWindowUIController::Update() {
    // Looked up each frame and compared with the last text written, so the label is touched only
    // when the language name really differs.
    const std::string language = core::Localer::GetText("lang." + core::Localer::GetSystemLanguage());
    if (language != _languageText) {
        _languageText = language;
        Write(LabelOf(ButtonLanguage.Get()), _languageText);
    }
    // The key is ignored during the hide, so Hide does not start twice, and while the language
    // window is on top, so one press does not close both.
    if (eng::Engine::Current().input().BackKeyDown() && !isHiding() && !LanguageWindowOpen()) {
        Hide();
    }
    UpdateInput();
}

bool OptionsWindowUIController::LanguageWindowOpen() const {
    // The handle stays empty until the language button has been clicked and the cached window
    // found. Being active in the hierarchy is the test, because a cached window can exist while
    // switched off.
    const eng::GameObject* window = _languageWindow.Get();
    return window && window->activeInHierarchy();
}

void OptionsWindowUIController::Hide() {
    // Value handlers run for every small movement of a bar, so the window asks for the save once,
    // on closing. The flag is cleared first, and a further Hide without new changes saves nothing.
    if (_settingsChanged) {
        _settingsChanged = false;
        if (profile::PlayerSettings* settings = Settings()) {
            settings->Save(nullptr, false, false);
        }
    }
    _opened = false;
    BaseUIController::Hide();
}

void OptionsWindowUIController::OnLocalizationLoadedEvent(const core::EventDataPtr& /*data*/) {
    RefreshTexts();
    InitAuthBtnText();
}

// --- buttons

void OptionsWindowUIController::OpenConfirm(const char* type) {
    // The confirm window is requested over the event bus and learns what to ask from the type,
    // such as "confirm_quit". The parameter is sent as an empty string.
    auto data = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, FORM_ID::CONFIRM_WINDOW).Set(Keys::type, std::string(type)).Set(Keys::parameter, std::string());
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

void OptionsWindowUIController::OpenTemplateCacheWindow(FORM_ID id, bool reinit) {
    // Without a flow the request is dropped and nothing opens.
    if (core::GameFlow* flow = Flow()) {
        flow->OpenPrefabCacheForm(id, reinit);
    }
}

void OptionsWindowUIController::ButtonCreditsOnClick() {
    // Hiding first saves changed settings before the scene change is requested.
    Hide();
    if (core::GameFlow* flow = Flow()) {
        flow->TransitToScene(UIConsts::SCENE_ID::CREDITS_SCENE);
    }
}

void OptionsWindowUIController::ButtonHelpOnClick() {
    Hide();
    OpenTemplateCacheWindow(FORM_ID::HELP, false);
}

void OptionsWindowUIController::ButtonRestartOnClick() {
    Hide();
    // Nothing restarts here: the click only opens the question, with the type telling which action
    // is meant.
    OpenConfirm("confirm_restart");
}

void OptionsWindowUIController::ButtonQuitOnClick() {
    Hide();
    OpenConfirm("confirm_quit");
}

void OptionsWindowUIController::ButtonSupportOnClick() {
    Hide();
    OpenTemplateCacheWindow(FORM_ID::SUPPORT_WINDOW, false);
}

void OptionsWindowUIController::ButtonChangeOnClick() {
    Hide();
    auto data = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, FORM_ID::NEW_USER_WINDOW).Set(Keys::isforce, true);
    EventManager::Current().CallOnOpenFormNeededEvent(data);
    // The profile is marked after the request has been sent; without a profile the window is still
    // requested.
    if (profile::UserData* player = Profile()) {
        player->changeUserWindowShowed = true;
    }
}

void OptionsWindowUIController::ButtonSignInOnClick() {
    Hide();
    // The same window is opened whether the button reads sign in or sign out.
    OpenTemplateCacheWindow(FORM_ID::CONNECT_TO_SOCIALS, false);
}

void OptionsWindowUIController::ButtonLanguageOnClick() {
    eng::Log::Info(LanguageClickedText);
    OpenTemplateCacheWindow(FORM_ID::LANGUAGE_SELECT_WINDOW, false);
    // It opens over this window without closing it; until it has gone the back key is its.
    core::GameFlow* flow = Flow();
    auto* creator = flow ? dynamic_cast<UICreator*>(flow->UiCreator()) : nullptr;
    if (creator) {
        // The window is picked out of the cache after it has been opened, so that
        // LanguageWindowOpen can watch it. If it is not there, the earlier handle is kept.
        const auto& cached = creator->PrefabCacheUIList();
        if (auto it = cached.find(FORM_ID::LANGUAGE_SELECT_WINDOW); it != cached.end()) {
            _languageWindow = it->second;
        }
    }
}

// The four catcher names are registered and their clicks arrive here, but they have no effect.
void OptionsWindowUIController::PopupCatcherOnClick(int /*index*/) {}

// --- value handlers

void OptionsWindowUIController::OnMusicValueChanged(float value) {
    // Set even when no settings exist, which does no harm because Hide looks for the settings
    // again before saving.
    _settingsChanged = true;
    if (profile::PlayerSettings* settings = Settings()) {
        settings->SetMusicVolume(value);
    }
}

void OptionsWindowUIController::OnSoundValueChanged(float value) {
    _settingsChanged = true;
    if (profile::PlayerSettings* settings = Settings()) {
        settings->SetSoundVolume(value);
    }
}

void OptionsWindowUIController::OnVoiceValueChanged(float value) {
    _settingsChanged = true;
    if (profile::PlayerSettings* settings = Settings()) {
        settings->SetVoiceVolume(value);
    }
}

void OptionsWindowUIController::OnAmbientValueChanged(float value) {
    _settingsChanged = true;
    if (profile::PlayerSettings* settings = Settings()) {
        settings->SetAmbientVolume(value);
    }
}

void OptionsWindowUIController::OnTutorialsValueChanged(bool value) {
    _settingsChanged = true;
    if (profile::PlayerSettings* settings = Settings()) {
        settings->SetTutorials(value);
    }
}

void OptionsWindowUIController::OnRelaxedModeValueChanged(bool value) {
    if (profile::UserData* player = Profile()) {
        player->RelaxedMode = value;
    }
}

void OptionsWindowUIController::OnSkipMinigamesValueChanged(bool value) {
    if (profile::UserData* player = Profile()) {
        player->SkipMinigames = value;
    }
}

void OptionsWindowUIController::OnAnimationsValueChanged(bool value) {
    // The value goes straight into the profile here rather than through a settings call; this flag
    // is what makes Hide save it.
    _settingsChanged = true;
    if (profile::UserData* player = Profile()) {
        player->ShowAnimations = value;
    }
    // In a match the change is also announced, so listeners on the event bus learn of it while the
    // window is still open. In other scenes only the profile changes.
    if (_currentScene == MatchScene) {
        auto data = std::make_shared<core::EventData>("OnUpdateAnimationsShowing");
        data->Set(Keys::s, value);
        EventManager::Current().CallOnUpdateAnimationsShowing(data);
    }
}

// --- availability

bool OptionsWindowUIController::IsFormAvailable(FORM_ID id) {
    // A window counts as available if it is already built, waits in the template cache, or can be
    // built from a layout in the current scene. The places are tried in that order, and without a
    // UICreator the answer is false.
    core::GameFlow* flow = Flow();
    auto* creator = flow ? dynamic_cast<UICreator*>(flow->UiCreator()) : nullptr;
    if (!creator) {
        return false;
    }
    // An object already being destroyed can still be found through its handle; it must not count,
    // or a button would be shown for a window that is going away.
    const auto live = [](const eng::Handle<eng::GameObject>& window) {
        const eng::GameObject* object = window.Get();
        return object && !object->IsDestroying();
    };
    const std::string_view name = UIConsts::FormName(id);
    // Built windows are listed by name, so an id without a name can only be found in the cache,
    // which is keyed by id.
    if (!name.empty()) {
        const auto& built = creator->UIList();
        if (auto it = built.find(name); it != built.end() && live(it->second)) {
            return true;
        }
    }
    const auto& cached = creator->PrefabCacheUIList();
    if (auto it = cached.find(id); it != cached.end() && live(it->second)) {
        return true;
    }
    const auto& scenes = flow->ScenesData();
    auto scene = scenes.find(UIConsts::SceneName(flow->CurrentScene()));
    // An unknown scene gives no form, and so false.
    const core::FormData* form = scene == scenes.end() ? nullptr : scene->second.FindForm(id);
    // Being listed for the scene is not enough: the form must be Dynamic and its layout asset must
    // exist. A listed form without a layout file leaves its button hidden.
    return form && form->Dynamic && !name.empty() && eng::Assets::Exists(LayoutFile::AssetPath(name));
}

// --- templates

void RegisterOptionsComponents(eng::ComponentTypeRegistry& registry) {
    // The registered names are plain strings: renaming a class or field in the code does not
    // change them, and changing a string here breaks whatever refers to the old one.
    auto window = registry.Register<OptionsWindowUIController>("OptionsWindowUIController");
    WindowProperties(window);
    registry.Register<OptionsScrollbar>("OptionsScrollbar")
        .Property("AScrollbar", &OptionsScrollbar::AScrollbar)
        .Property("Filler", &OptionsScrollbar::Filler);
    registry.Register<VersionInfoLabel>("VersionInfoLabel").Property("_text", &VersionInfoLabel::_text);
}

} // namespace rw::ui
