/*
 * Shows a message box whose text, panel and buttons are chosen by a type string, and turns the
 * pressed button into the action or event that belongs to that type. OpenForm stores the type and
 * parameter and calls ReInit, which hides the optional parts and hands over to ApplyType. The
 * click handlers later read the same stored type, so a new type may need a branch in them as well
 * as in ApplyType. Profile, scene and music work goes through the actions table, while answers for
 * other windows go out as events. Hide also takes down the shade that ShowShadow or the opener
 * supplied.
 */
#include "ui/ConfirmWindowUIController.h"

#include <map>

#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "profile/AnalyticsEvent.h"
#include "profile/Consts.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::ui {

namespace {

using core::EventData;
using core::EventManager;
using core::UIConsts;
namespace Keys = core::EventKeys;

core::EventDataPtr Payload(const char* id) {
    return std::make_shared<EventData>(id);
}

// Null until both the manager and its settings exist. Settings is tested before Player() is
// called, and the default actions built on this fall back to a fixed value or do nothing.
profile::UserData* Profile() {
    auto* gm = core::GameManager::Instance();
    return gm && gm->Settings ? &gm->Player() : nullptr;
}

// A missing object, or one without a rectangle, reads as position zero; PlaceAt ignores the same
// cases, so a layout that lacks a button can still be opened.
eng::Vec3 AnchoredOf(eng::GameObject* o) {
    auto* rect = o ? eng::RectTransform::Of(*o) : nullptr;
    return rect ? rect->anchoredPosition3D() : eng::Vec3{};
}

void PlaceAt(eng::GameObject* o, eng::Vec3 position) {
    if (auto* rect = o ? eng::RectTransform::Of(*o) : nullptr) {
        rect->SetAnchoredPosition3D(position);
    }
}

void SetActive(eng::GameObject* o, bool active) {
    if (o) {
        o->SetActive(active);
    }
}

// Texts written here carry the current language's font, as localised labels do: a script the
// default font lacks would otherwise be drawn from fallback glyphs that do not fit its lines.
void SetText(eng::Text* label, const std::string& text) {
    if (label) {
        label->text = text;
        label->font = core::Localer::GetLanguageFont(core::Localer::GetSystemLanguage());
    }
}

} // namespace

// Binds the window to the running game. The entries that need the profile or the manager look it
// up when they are called, not when the table is built, so the window may be created before either
// exists.
ConfirmWindowUIController::Actions ConfirmWindowUIController::DefaultActions() {
    Actions a;
    a.currentLevelNumber = [] {
        auto* p = Profile();
        // Without a profile the level reads as 0, which does not match the level
        // SendAnalyticsBattleWin tests for, so nothing is recorded.
        return p ? p->CurrentLevelNumber : 0;
    };
    a.recordBattleWin = [] {
        if (auto* p = Profile()) {
            p->AddAnalyticsEvent(profile::AnalyticsEvent::yy_0013_030_battle_win, false, false);
        }
    };
    a.saveProfile = [] {
        auto* gm = core::GameManager::Instance();
        if (gm && gm->Settings) {
            gm->Settings->Save(nullptr, false, false);
        }
    };
    a.setSkipMinigames = [](bool skip) {
        if (auto* p = Profile()) {
            p->SkipMinigames = skip;
        }
    };
    a.toggleRelaxedMode = [] {
        if (auto* p = Profile()) {
            p->RelaxedMode = !p->RelaxedMode;
        }
    };
    // The profile's own rule: the stored board and its mirror flag go with the level number.
    a.clearSavedLevel = [] {
        if (auto* p = Profile()) {
            p->ClearSavedLevel();
        }
    };
    a.changeDerelict = [](bool winLevel) {
        if (auto* p = Profile()) {
            p->ChangeDerelict(winLevel);
        }
    };
    // Through the profile's own rule, which tells the gold dock; the field alone would not.
    a.addGlobalGold = [](int amount) {
        if (auto* p = Profile()) {
            p->AddGold(amount, profile::UserData::CurrencyBelongingType::Global);
        }
    };
    a.transitToScene = [](UIConsts::SCENE_ID scene) {
        auto* gm = core::GameManager::Instance();
        if (gm && gm->GameFlow) {
            gm->GameFlow->TransitToScene(scene);
        }
    };
    a.exitGame = [] {
        auto* gm = core::GameManager::Instance();
        if (gm && gm->GameFlow) {
            gm->GameFlow->ExitGame();
        }
    };
    a.currentActiveWindowId = [] { return core::GameFlow::CurrentActiveWindowId(); };
    a.reminderNumber = [] { return eng::Random::Cosmetic().Range(1, 6); };
    a.musicVolume = [] {
        auto* p = Profile();
        return p ? p->MusicVolume : core::MusicManager::DefaultVolume;
    };
    a.playTrack = [](const std::string& track, float crossfade) {
        core::MusicManager::PlayTrack(track, crossfade);
    };
    a.setMusicVolume = [](float volume, float duration) {
        core::MusicManager::setMusicVolume(volume, duration);
    };
    return a;
}

// The strings are the names under which these methods are called from outside. Renaming a method
// leaves them as they are, but changing a string cuts off whoever calls by it.
ConfirmWindowUIController::ConfirmWindowUIController() {
    RegisterCall("ButtonYesOnClick", [this] { ButtonYesOnClick(); });
    RegisterCall("ButtonNoOnClick", [this] { ButtonNoOnClick(); });
    RegisterCall("ButtonByeOnClick", [this] { ButtonByeOnClick(); });
    RegisterCall("ButtonFinalMessageOkOnClick", [this] { ButtonFinalMessageOkOnClick(); });
    RegisterCall("SetByeButton", [this] { SetByeButton(); });
    RegisterCall("ShowShadow", [this] { ShowShadow(); });
}

void ConfirmWindowUIController::Start() {
    _started = true;
    LookUpChildren();
    // A window built hidden parks itself; one the flow has already opened stays on screen, or
    // the message would vanish while the flow still counts it open and refuses every other.
    if (!_openedBeforeStart) {
        gameObject().SetActive(false);
    }
}

// Start, OpenForm and ReInit each call this because any of them may come first; the flag makes the
// later calls return at once. It is set even if some parts are missing, so users of a part must
// still check it for null.
void ConfirmWindowUIController::LookUpChildren() {
    if (_childrenFound) {
        return;
    }
    _childrenFound = true;
    eng::GameObject* root = CurrentRectTransform() ? &CurrentRectTransform()->gameObject() : &gameObject();
    const auto child = [root](std::string_view path) { return root->FindChild(path); };
    const auto text = [](eng::GameObject* o) { return o ? o->GetComponent<eng::Text>() : nullptr; };
    _buttonYes = child("ButtonYes");
    _buttonYesText = text(child("ButtonYes/TextContainer/Text"));
    _buttonNo = child("ButtonNo");
    // The layout's own places have to be read before any message is applied, because
    // SetSingleButton and ShowCheckbox move the buttons. Read later, a shifted place would become
    // the one SetMultiButton restores.
    _buttonYesPos = AnchoredOf(_buttonYes.Get());
    _buttonNoPos = AnchoredOf(_buttonNo.Get());
    if (eng::GameObject* box = child("Checkbox")) {
        _checkbox = box->GetComponent<eng::Toggle>();
        _checkboxText = text(box->FindChild("Label"));
    }
    _battleWinObject = child("BattleWinObject");
    _captionText = text(child("ConfirmWindowFon/CaptionText"));
    _finalMessageOverlay = child("FinalMessageOverlay");
    _caveFinishedObject = child("CaveFinishedObject");
    _usePhoenixFeatherObject = child("UsePhoenixFeatherObject");
    _donkeyOutOfEnergyObject = child("DonkeyOutOfEnergyObject");
}

// Accepts every request. The type and parameter must be stored before ReInit runs, since ApplyType
// reads both.
bool ConfirmWindowUIController::OpenForm(const core::EventDataPtr& data) {
    _openedBeforeStart = !_started;
    LookUpChildren();
    SendAnalyticsBattleWin();
    RescaleForDonkeyOutOfEnergy(data);
    TryRescale();
    // Both strings are overwritten at each opening, with an empty one when the key is absent, so a
    // reused window does not answer with the previous message's type or text.
    _atype = data && data->Has(Keys::type) ? data->Get<std::string>(Keys::type) : std::string();
    _parameter = data && data->Has(Keys::parameter) ? data->Get<std::string>(Keys::parameter) : std::string();
    // A shade handed in by the opener becomes this window's to remove: Hide fades it out and
    // destroys it. A missing or null entry leaves _outroShadow as it was.
    if (const core::EventValue* shadow = data ? data->Find(Keys::shadow) : nullptr) {
        if (auto object = shadow->TryAs<eng::GameObject*>(); object && *object) {
            _outroShadow = *object;
        }
    }
    ReInit();
    return true;
}

void ConfirmWindowUIController::SendAnalyticsBattleWin() {
    if (actions.currentLevelNumber() == 13) {
        actions.recordBattleWin();
    }
}

void ConfirmWindowUIController::RescaleForDonkeyOutOfEnergy(const core::EventDataPtr& data) {
    if (data && data->Has(Keys::type) && data->Get<std::string>(Keys::type) == "donkeyOutOfEnergy") {
        BaseScale = DonkeyScale;
    }
}

// Hides the optional parts and shows the caption again, which an earlier message may have hidden,
// before ApplyType switches on what the present type needs. In the other order the new message's
// panel would be hidden straight away.
void ConfirmWindowUIController::ReInit() {
    BaseUIController::ReInit();
    LookUpChildren();
    SetActive(_finalMessageOverlay.Get(), false);
    SetActive(_battleWinObject.Get(), false);
    if (_captionText) {
        _captionText->gameObject().SetActive(true);
    }
    SetActive(_caveFinishedObject.Get(), false);
    SetActive(_usePhoenixFeatherObject.Get(), false);
    SetActive(_donkeyOutOfEnergyObject.Get(), false);
    HideCheckbox();
    ApplyType();
}

void ConfirmWindowUIController::SetCaption(const std::string& text) {
    if (_captionText) {
        SetText(_captionText.Get(), text);
    }
}

// Only the text of the label at this path varies between openings. A panel without that label is
// still shown, with whatever its layout contains.
void ConfirmWindowUIController::ShowPanel(eng::GameObject* panel, const std::string& text) {
    if (!panel) {
        return;
    }
    panel->SetActive(true);
    if (eng::GameObject* label = panel->FindChild("Layout/CaptionTextBottomRight")) {
        if (auto* t = label->GetComponent<eng::Text>()) {
            SetText(t, text);
        }
    }
}

// Sets the box up for _atype, compared exactly: first against the table of plain messages, then
// branch by branch. A type found in neither changes nothing here.
void ConfirmWindowUIController::ApplyType() {
    using core::Localer;
    const std::string& t = _atype;
    const auto hideCaption = [this] {
        if (_captionText) {
            _captionText->gameObject().SetActive(false);
        }
    };
    // Uses the overlay as the text surface in place of the caption, which is why the types that
    // call this also hide the caption.
    const auto overlayText = [this](const std::string& text) {
        if (!_finalMessageOverlay) {
            return;
        }
        _finalMessageOverlay->SetActive(true);
        if (auto* label = _finalMessageOverlay->GetComponentInChildren<eng::Text>(true)) {
            SetText(label, text);
        }
    };
    // Types whose row is a localised caption and one of the two layouts.
    static const std::map<std::string, std::pair<std::string_view, bool>, std::less<>> plain = {
        {"delete_user", {"ConfirmDeleteUser", true}},
        {"confirm_quit", {"ConfirmQuitLevel", true}},
        {"confirm_leave", {"ConfirmQuitLevel", true}},
        {"confirm_restart", {"ConfirmRestartLevel", true}},
        {"confirm_facebook_logout", {"FBLogoutConfirmationText", true}},
        {"final_not_200", {"final_not_200", false}},
        {"confirm_upgrade", {"ConfirmUpgrade", true}},
        {"confirm_replay_battle", {"ConfirmReplayBattle", true}},
        {"skipped_puzzle", {"MinigameSkipped", false}},
        {"relaxed_mode", {"confirm_change_mode", true}},
        {"tutor_mode", {"confirm_change_tutor_mode", true}},
        {"to_normal_levels", {"to_normal_levels", false}},
        {"boots_clicked_on_level", {"BootsMessage", false}},
        {"closeBingoWindow", {"BingoExit", true}},
        {"closeSudokuWindow", {"SudokuExit", true}},
        {"closeRuvureduvMinigame", {"RuvureduvExit", true}},
    };
    // The flag is true for Yes and No, false for a lone button: confirm_restart shows the text
    // ConfirmRestartLevel with two buttons, to_normal_levels gets one. The table holds text ids,
    // not texts, so GetText runs at each opening and follows the language in use then.
    if (auto it = plain.find(t); it != plain.end()) {
        SetCaption(Localer::GetText(it->second.first));
        it->second.second ? SetMultiButton() : SetSingleButton();
    } else if (t == "confirm_exitreminder") {
        // The number completes the text id, so 3 gives DR_ExitReminder3; each number that
        // reminderNumber can return needs a text of its own.
        SetCaption(Localer::GetText("DR_ExitReminder" + std::to_string(actions.reminderNumber())));
    } else if (t == "information_dialog" || t == "code_message" || t == "minerOff") {
        // Here _parameter is shown as it comes, without a lookup in Localer, so the opener has to
        // pass the finished text and not a text id.
        SetCaption(_parameter);
        SetSingleButton();
    } else if (t == "UseSudokuHint") {
        SetCaption(_parameter);
        SetMultiButton();
    } else if (t == "confirm_skip_puzzle") {
        SetCaption(Localer::GetText("ConfirmSkipPuzzle"));
        SetMultiButton();
        // Must follow SetMultiButton, which puts the buttons at their layout places. ShowCheckbox
        // lifts them from where they stand, so the reverse order would undo the lift, and without
        // the reset each opening would lift them further.
        ShowCheckbox("AlwaysSkipMinigames", false);
    } else if (t == "battle_won") {
        ShowPanel(_battleWinObject.Get(), std::to_string(profile::Consts::GOLD_PER_BATTLE));
        hideCaption();
        SetSingleButton();
    } else if (t == "final_message") {
        if (_finalMessageOverlay) {
            _finalMessageOverlay->SetActive(true);
            // Placed last among its siblings so that it lies over the rest of the box.
            _finalMessageOverlay->transform().SetAsLastSibling();
        }
    } else if (t == "battle_help") {
        overlayText(Localer::GetText("T_32"));
        hideCaption();
        SetSingleButton();
    } else if (t == "confirmation_dialog") {
        overlayText(_parameter);
        hideCaption();
        SetSingleButton();
    } else if (t == "cave_finished") {
        ShowPanel(_caveFinishedObject.Get(), std::to_string(profile::Consts::GOLD_NUGGETS_PER_CAVE) + " x " +
                                                 Localer::GetText("gold_nugget"));
        hideCaption();
        SetSingleButton();
    } else if (t == "usePhoenixFeather" || t == "donkeyOutOfEnergy") {
        SetActive(t == "usePhoenixFeather" ? _usePhoenixFeatherObject.Get() : _donkeyOutOfEnergyObject.Get(),
                  true);
        hideCaption();
        SetMultiButton();
    }
}

// Undoes what an earlier message did to the buttons: SetSingleButton hides No, relabels Yes and
// moves it, and ShowCheckbox lifts both. That is why text, visibility and place are all set again.
void ConfirmWindowUIController::SetMultiButton() {
    if (_buttonYesText) {
        SetText(_buttonYesText.Get(), core::Localer::GetText("Yes"));
    }
    SetActive(_buttonYes.Get(), true);
    SetActive(_buttonNo.Get(), true);
    PlaceAt(_buttonYes.Get(), _buttonYesPos);
    PlaceAt(_buttonNo.Get(), _buttonNoPos);
}

void ConfirmWindowUIController::SetSingleButton() {
    if (_buttonYesText) {
        SetText(_buttonYesText.Get(), core::Localer::GetText("ok"));
    }
    SetActive(_buttonYes.Get(), true);
    SetActive(_buttonNo.Get(), false);
    // The midpoint between the two layout places: with Yes at x -120 and No at x 120, the lone
    // button lands at 0. It is worked out from the stored places, not the current ones, so
    // repeated calls do not make it drift.
    PlaceAt(_buttonYes.Get(), (_buttonYesPos + _buttonNoPos) * 0.5f);
}

// Called by its registered name. Both answer buttons stay hidden until SetMultiButton or
// SetSingleButton shows them again.
void ConfirmWindowUIController::SetByeButton() {
    SetActive(_buttonYes.Get(), false);
    SetActive(_buttonNo.Get(), false);
}

void ConfirmWindowUIController::ShowCheckbox(std::string_view textId, bool state) {
    if (_checkbox) {
        _checkbox->gameObject().SetActive(true);
        // Set without notification, so that giving the box its starting state is not taken for a
        // click by the player and does not run the toggle's listeners.
        _checkbox->SetIsOnWithoutNotify(state);
    }
    if (_checkboxText) {
        SetText(_checkboxText.Get(), core::Localer::GetText(textId));
    }
    for (eng::GameObject* button : {_buttonYes.Get(), _buttonNo.Get()}) {
        PlaceAt(button, AnchoredOf(button) + eng::Vec3{0, CheckboxLift, 0});
    }
    if (_captionText) {
        auto* rect = eng::RectTransform::Of(_captionText->gameObject());
        // Only the caption's height and y are replaced, to make room for the checkbox; its width
        // and x stay as they are.
        rect->SetSizeDelta({rect->sizeDelta().x, 90});
        rect->SetAnchoredPosition({rect->anchoredPosition().x, 55});
    }
}

void ConfirmWindowUIController::HideCheckbox() {
    if (_checkbox) {
        _checkbox->gameObject().SetActive(false);
    }
}

void ConfirmWindowUIController::ShowUISet(bool showElements, bool animated) {
    auto data = Payload("OnUISwitchNeededEvent");
    data->Set(Keys::showElements, showElements).Set(Keys::animated, animated);
    EventManager::Current().CallOnUISwitchNeededEvent(data);
}

void ConfirmWindowUIController::ToNextScene() {
    actions.transitToScene(UIConsts::SCENE_ID::MAINMENU);
}

void ConfirmWindowUIController::OpenOptionsWindow() {
    auto data = Payload("OnOpenFormNeededEvent");
    data->Set(Keys::form, UIConsts::FORM_ID::OPTIONS_WINDOW).Set(Keys::scene, "match3");
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

// Hide comes first, so the box has raised its hide event and left the pop-up list before the
// answer's own event or scene change. Hide leaves _atype alone, and it still selects the branch.
// Types without a branch, such as information_dialog, just close.
void ConfirmWindowUIController::ButtonYesOnClick() {
    Hide();
    auto& bus = EventManager::Current();
    // This is a reference, so if a listener reopens the box while an answer's event is being
    // raised, the type changes under it. The chain allows for that, because nothing reads t once a
    // branch has started; keep it so when adding code after a call.
    const std::string& t = _atype;
    if (t == "confirm_quit" || t == "confirm_leave") {
        // The order matters: listeners of this event get their chance to store the level before
        // the profile is written, and the scene change comes last because it leaves the level.
        bus.CallOnNeedSaveLevelEvent(Payload("OnNeedSaveLevelEvent"));
        actions.saveProfile();
        actions.transitToScene(UIConsts::SCENE_ID::MAINMENU);
    } else if (t == "confirm_restart") {
        // Cleared before the save, so that the profile written no longer holds the old board.
        actions.clearSavedLevel();
        actions.saveProfile();
        actions.changeDerelict(false);
        actions.transitToScene(UIConsts::SCENE_ID::MATCH3);
    } else if (t == "confirm_upgrade") {
        auto data = Payload("OnConfirmUpgradeEvent");
        // The No button raises the same event without this key, which is how a listener can tell
        // the two answers apart.
        data->Set(Keys::buy, true);
        bus.CallOnConfirmUpgradeEvent(data);
    } else if (t == "confirm_skip_puzzle") {
        // The tick takes effect only together with Yes. An unticked or missing checkbox stores
        // false.
        actions.setSkipMinigames(_checkbox && _checkbox->isOn());
        bus.CallOnConfirmSkipPuzzleEvent(Payload("OnConfirmSkipPuzzleEvent"));
    } else if (t == "confirm_replay_battle") {
        auto data = Payload("OnRestartBattleLevelConfirmClickedEvent");
        // This event carries its answer as the string yes or no, whereas the donkey event puts a
        // bool under the same key; a listener has to read the matching type.
        data->Set(Keys::result, "yes");
        bus.CallOnRestartBattleLevelConfirmClickedEvent(data);
    } else if (t == "skipped_puzzle") {
        bus.CallOnSkipedPuzzleMessageShowedEvent(Payload("OnSkipedPuzzleMessageShowedEvent"));
    } else if (t == "battle_won") {
        bus.CallOnBattleWonMessageShowedEvent(Payload("OnBattleWonMessageShowedEvent"));
    } else if (t == "relaxed_mode") {
        // Flips the flag instead of setting it, so one message serves both for entering and for
        // leaving the mode. The new value is saved before the scene is loaded.
        actions.toggleRelaxedMode();
        actions.saveProfile();
        actions.transitToScene(UIConsts::SCENE_ID::MATCH3);
    } else if (t == "tutor_mode") {
        actions.clearSavedLevel();
        actions.transitToScene(UIConsts::SCENE_ID::MATCH3);
    } else if (t == "to_normal_levels") {
        ToNextScene();
    } else if (t == "cave_finished") {
        bus.CallOnCaveFinishedMessageShowedEvent(Payload("OnCaveFinishedMessageShowedEvent"));
    } else if (t == "minerOff") {
        actions.addGlobalGold(3000);
    } else if (t == "usePhoenixFeather") {
        // Raising the event is the whole message here, as with the Sudoku hint below: the payload
        // is null, so listeners must not read from it.
        bus.CallOnPhoenixFeathersUsingConfirmed(nullptr);
    } else if (t == "donkeyOutOfEnergy") {
        auto data = Payload("OnStartWithoutDonkeyConfirmed");
        data->Set(Keys::result, true);
        bus.CallOnStartWithoutDonkeyConfirmed(data);
    } else if (t == "closeBingoWindow") {
        auto data = Payload("OnBingoWindowClosingConfirmed");
        data->Set(Keys::closeWindow, true);
        bus.CallOnBingoWindowClosingConfirmed(data);
    } else if (t == "UseSudokuHint") {
        bus.CallOnSudokuHintUsed(nullptr);
    } else if (t == "closeSudokuWindow") {
        auto data = Payload("OnSudokuClosingConfirmed");
        data->Set(Keys::closeWindow, true);
        bus.CallOnSudokuWindowClosingConfirmed(data);
    } else if (t == "closeRuvureduvMinigame") {
        auto data = Payload("OnRuvureduvClosingConfirmed");
        data->Set(Keys::closeWindow, true);
        bus.CallOnRuvureduvWindowClosingConfirmed(data);
    }
}

// Update sends the back key here too, so this also runs for messages that show no No button. A
// type without a branch only closes the box.
void ConfirmWindowUIController::ButtonNoOnClick() {
    Hide();
    auto& bus = EventManager::Current();
    const std::string& t = _atype;
    if (t == "delete_user") {
        auto data = Payload("OnOpenFormNeededEvent");
        data->Set(Keys::form, UIConsts::FORM_ID::USER_SELECTION_WINDOW).Set(Keys::name, gameObject().name());
        // confirm_leave shares its caption and its Yes branch with confirm_quit but is not in this
        // list: refusing it only closes the box, while these types lead to the options window.
        bus.CallOnOpenFormNeededEvent(data);
    } else if (t == "confirm_quit" || t == "confirm_restart" || t == "relaxed_mode" || t == "tutor_mode") {
        OpenOptionsWindow();
    } else if (t == "confirm_upgrade") {
        bus.CallOnConfirmUpgradeEvent(Payload("OnConfirmUpgradeEvent"));
    } else if (t == "confirm_replay_battle") {
        auto data = Payload("OnRestartBattleLevelConfirmClickedEvent");
        data->Set(Keys::result, "no");
        bus.CallOnRestartBattleLevelConfirmClickedEvent(data);
    } else if (t == "donkeyOutOfEnergy") {
        auto data = Payload("OnStartWithoutDonkeyConfirmed");
        data->Set(Keys::result, false);
        bus.CallOnStartWithoutDonkeyConfirmed(data);
    } else if (t == "closeBingoWindow") {
        auto data = Payload("OnBingoWindowClosingConfirmed");
        // A refusal is announced with false and not by silence, so a listener waiting for the
        // answer gets one whichever button is pressed.
        data->Set(Keys::closeWindow, false);
        bus.CallOnBingoWindowClosingConfirmed(data);
    } else if (t == "closeRuvureduvMinigame") {
        auto data = Payload("OnRuvureduvClosingConfirmed");
        data->Set(Keys::closeWindow, false);
        bus.CallOnRuvureduvWindowClosingConfirmed(data);
    }
}

// There is no Hide here, unlike in the other button handlers, because the answer ends the game.
// For any other type the press does nothing.
void ConfirmWindowUIController::ButtonByeOnClick() {
    if (_atype == "confirm_exitreminder") {
        actions.exitGame();
    }
}

void ConfirmWindowUIController::ButtonFinalMessageOkOnClick() {
    Hide();
    ShowUISet(true, true);
}

void ConfirmWindowUIController::ShowShadow() {
    actions.playTrack(ShadowTrack, 2.0f);
    // The volume is only ever lowered. A player whose setting is already at or below
    // INTRO_MUSIC_VOLUME keeps it, so muted music stays muted.
    if (profile::Consts::INTRO_MUSIC_VOLUME < actions.musicVolume()) {
        actions.setMusicVolume(profile::Consts::INTRO_MUSIC_VOLUME, 1.0f);
    }
    eng::GameObject* shadow = _outroShadow.Get();
    // A shade that is already up, or was handed in through OpenForm, is used again. One that is
    // being destroyed counts as absent, since a fade on it would be lost with the object.
    if (!shadow || shadow->IsDestroying()) {
        eng::RectTransform* rect = CurrentRectTransform();
        // The shade goes under the window's parent, not under the window, so the window's slide
        // does not carry it along. As the last sibling it then also lies over the window.
        eng::GameObject* parent = rect ? rect->gameObject().parent() : gameObject().parent();
        shadow = eng::Templates::Instantiate(
            ShadowPath, parent, templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global());
        if (!shadow) {
            return; // the template store said why
        }
        shadow->SetName(ShadowName);
        _outroShadow = shadow;
    }
    shadow->transform().SetAsLastSibling();
    shadow->transform().localScale = {1, 1, 1};
    auto* group = shadow->GetComponent<eng::CanvasGroup>();
    if (!group) {
        group = shadow->AddComponent<eng::CanvasGroup>();
    }
    // A fade still running on a reused shade would compete with the new one for alpha, so it is
    // stopped before alpha is set to 0.
    eng::Tweens::Kill(shadow);
    group->alpha = 0;
    Helpers::FadeInCanvasGroup(shadow, group, ShadowFadeTime, false);
}

// The event, the pop-up list and the start of the shade's fade are dealt with at once, while the
// box itself stays active until the slide begun by SlideOut ends.
void ConfirmWindowUIController::Hide() {
    if (eng::GameObject* shadow = _outroShadow.Get()) {
        // Forgotten before the fade starts, so that a ShowShadow or a second Hide during the fade
        // does not pick up a shade that is about to be destroyed.
        _outroShadow.Reset();
        eng::Tweens::Kill(shadow);
        // Something else may destroy the shade before the fade ends. The completion therefore goes
        // through a handle, which then yields null, and the object is not destroyed twice.
        const eng::Handle<eng::GameObject> handle(shadow);
        if (auto* group = shadow->GetComponent<eng::CanvasGroup>()) {
            Helpers::FadeOutCanvasGroup(shadow, group, UIConsts::HIDE_TWEEN_TIME, true).OnComplete([handle] {
                if (eng::GameObject* object = handle.Get()) {
                    eng::Engine::Current().Destroy(object);
                }
            });
        } else {
            eng::Engine::Current().Destroy(shadow);
        }
    }
    auto data = Payload(HideEventId);
    // Marks the hide event as coming from this box, since the payload id is the one that other
    // hiding windows use too.
    data->Set(Keys::confirm_window, true);
    EventManager::Current().CallOnHideWindowEvent(data);
    if (IWindowFlow* flow = CurrentWindowFlow()) {
        flow->RemoveActivePopUpFromList(gameObject().name());
    }
    PlayUiSound(SlideSound);
    SlideOut();
}

void ConfirmWindowUIController::Update() {
    // The back key counts as No, so it raises the same refusal events and opens the same follow-up
    // windows as the button.
    if (eng::Engine::Current().input().BackKeyDown()) {
        ButtonNoOnClick();
    }
    // Repeated every frame while this box is the active window, so a control that gets selected in
    // the meantime does not keep the selection.
    if (actions.currentActiveWindowId() == UIConsts::FORM_ID::CONFIRM_WINDOW) {
        if (auto* events = eng::EventSystem::current()) {
            events->SetSelectedGameObject(nullptr);
        }
    }
}

} // namespace rw::ui
