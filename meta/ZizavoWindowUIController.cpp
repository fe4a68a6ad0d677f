/*
 * Plays a scripted dialogue as a sequence that drives itself. OpenForm stores the payload,
 * OnShowed calls ShowDialog, and from there ShowNextSpeech puts up a line and starts VoiceRoutine,
 * while CompleteSpeech ends the line and schedules ShowNextSpeech again. When the lines run out,
 * OnEndDialog hides the window and reports. _currentSpeech is the position in _speeches; _isDialog
 * and _canClick together decide whether a tap, the skip button or the routine may finish a line.
 * Whichever finishes it first clears _canClick, which shuts out the others.
 */
#include "meta/ZizavoWindowUIController.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "meta/DialogBubble.h"
#include "meta/DialoguesController.h"
#include "meta/MapBlur.h"
#include "meta/SimpleDialogueWindow.h"
#include "profile/UserData.h"

namespace rw::meta {

namespace {

// Goes through unsigned char because std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Null until both the manager and its settings exist, so callers test the result before use.
rw::profile::UserData* Player() {
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    return gm && gm->Settings ? &gm->Player() : nullptr;
}

void ShowUISet(bool showElements, bool animated) {
    auto data = std::make_shared<rw::core::EventData>("OnUISwitchNeededEvent");
    data->Set(rw::core::EventKeys::showElements, showElements).Set(rw::core::EventKeys::animated, animated);
    rw::core::EventManager::Current().CallOnUISwitchNeededEvent(data);
}

// The empty check matters because std::all_of is true for an empty range: a profile without castle
// records would otherwise count as finished.
bool EveryCastleFinished(const rw::profile::UserData& player) {
    return !player.CastlesData.empty() &&
           std::all_of(player.CastlesData.begin(), player.CastlesData.end(),
                       [](const rw::profile::CastleData& c) {
                           return c.castleState == rw::profile::CastleData::CastleUpgradeState::finished;
                       });
}

} // namespace

std::string ZizavoWindowUIController::VoicePath(DialoguesNames dialogue, const Speech& speech) {
    return std::string(VoiceFolder) + Lower(rw::profile::EnumName(dialogue)) + "_" + speech.text;
}

// CompleteSpeech passes the name ShowNextSpeech to Invoke, so the registered name and that string
// have to stay the same.
ZizavoWindowUIController::ZizavoWindowUIController() {
    RegisterCall("ButtonSkipOnClick", [this] { ButtonSkipOnClick(); });
    RegisterCall("ShowNextSpeech", [this] { ShowNextSpeech(); });
    RegisterCall("StartDialogs", [this] { StartDialogs(); });
}

void ZizavoWindowUIController::Awake() {
    BaseUIController::Awake();
    if (eng::GameObject* bubble = gameObject().FindChild("ZizavoWindow_Fon/ZizavoBigBubble")) {
        m_Bubble = bubble->GetComponent<DialogBubble>();
    }
    _isDialog = false;
    if (!Dynamic) {
        gameObject().SetActive(false);
    }
    _aSource = gameObject().AddComponent<eng::AudioSource>();
    // The volume is taken from the profile once, here, and stays at 1 without a profile. OpenForm
    // applies this stored value again.
    if (const rw::profile::UserData* player = Player()) {
        _voiceVolume = player->VoiceVolume;
    }
    _aSource.Get()->SetVolume(_voiceVolume);
}

bool ZizavoWindowUIController::OpenForm(const rw::core::EventDataPtr& data) {
    TryRescale();
    // Cleared first so that "replay" from an earlier opening does not carry over to one without a
    // param.
    _param.clear();
    if (data && data->Has("param")) {
        if (auto p = data->Find("param")->TryAs<std::string>()) {
            _param = *p;
        }
    }
    _isDialog = true;
    gameObject().SetActive(true);
    if (data && data->Has("callback")) {
        // The callback travels as a shared pointer to a function, so both the payload's type and
        // the pointer are tested before the function is copied out.
        if (auto cb = data->Find("callback")->TryAs<std::shared_ptr<std::function<void(bool)>>>();
            cb && *cb) {
            currentCallback = **cb;
        }
    }
    if (eng::AudioSource* source = _aSource.Get()) {
        source->SetVolume(_voiceVolume);
    }
    return true;
}

void ZizavoWindowUIController::OnShowed() {
    BaseUIController::OnShowed();
    ShowDialog(DialoguesNames::Rivive_1);
}

void ZizavoWindowUIController::ShowDialog(DialoguesNames name) {
    _isDialog = true;
    _canClick = false;
    // Starts one before the first line because ShowNextSpeech increments before it reads: -1
    // becomes 0.
    _currentSpeech = -1;
    _dialogueName = name;
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    const DialoguesController* director = gm ? gm->dialoguesController.Get() : nullptr;
    const DialoguesData* dialogue =
        director ? director->GetDialogueByName(rw::profile::EnumName(name)) : nullptr;
    // The lines are copied, so the running dialogue does not depend on the director's data. An
    // unknown dialogue gives an empty list, and ShowNextSpeech then goes straight to OnEndDialog.
    _speeches = dialogue ? dialogue->Speeches : std::vector<Speech>{};
    ShowNextSpeech();
}

void ZizavoWindowUIController::ShowNextSpeech() {
    // Passes unusable lines within the same call, so a dialogue made up of nothing else still
    // reaches OnEndDialog. With an empty line followed by a good one, the index goes from -1 to 0,
    // logs, and stops at 1.
    for (;;) {
        _canClick = false;
        ++_currentSpeech;
        if (_currentSpeech >= static_cast<int>(_speeches.size())) {
            OnEndDialog();
            return;
        }
        const Speech& s = _speeches[static_cast<size_t>(_currentSpeech)];
        if (s.speaker != Speech::SpeakerType::none && !s.text.empty()) {
            break;
        }
        eng::Log::Warning(
            eng::Cat(EmptyLineText, ": ", rw::profile::EnumName(_dialogueName), " line ", _currentSpeech));
    }
    const Speech& speech = _speeches[static_cast<size_t>(_currentSpeech)];
    const rw::profile::UserData* player = Player();
    const std::string text = SimpleDialogueWindow::WithUserName(
        rw::core::Localer::GetText(Lower(rw::profile::EnumName(_dialogueName)) + "_" + speech.text),
        player ? player->Name : std::string());
    DialogBubble* bubble = m_Bubble.Get();
    // Read before ShowText starts, so it tells whether an earlier text is still up; the voice then
    // waits 1 s instead of 0.5 s.
    const bool showing = bubble && bubble->IsShowing();
    if (bubble) {
        bubble->StartCoroutine(bubble->ShowText(text));
    }
    StartCoroutine(VoiceRoutine(showing ? 1.0f : 0.5f, _currentSpeech, ReadingTime(text)));
}

eng::Routine ZizavoWindowUIController::VoiceRoutine(float delay, int line, float readingTime) {
    // Kept locally because _dialogueName may change while the routine waits; the check at the end
    // compares the two.
    const DialoguesNames dialogue = _dialogueName;
    co_await eng::WaitSeconds{delay};
    // A line without a voice of its own plays none: an earlier line's clip is never reused.
    _loadedClip = eng::AudioClips::Load(VoicePath(dialogue, _speeches[static_cast<size_t>(line)]));
    _canClick = true;
    if (_loadedClip) {
        if (eng::AudioSource* source = _aSource.Get()) {
            source->SetClip(_loadedClip);
            source->Play();
        }
        co_await eng::WaitSeconds{_loadedClip->length()};
    } else {
        co_await eng::WaitSeconds{readingTime};
    }
    // A tap during the wait has already cleared _canClick, and a later line may have set it again,
    // so the dialogue and line number are compared as well. Without that, an old routine could cut
    // a newer line short.
    if (_canClick && _dialogueName == dialogue && _currentSpeech == line && _isDialog) {
        CompleteSpeech();
    }
}

void ZizavoWindowUIController::Update() {
    if (_isDialog && _canClick && eng::Engine::Current().input().GetMouseButtonDown(0)) {
        CompleteSpeech();
    }
}

void ZizavoWindowUIController::ButtonSkipOnClick() {
    if (_isDialog && _canClick) {
        CompleteSpeech();
    }
}

void ZizavoWindowUIController::CompleteSpeech() {
    _canClick = false;
    if (eng::AudioSource* source = _aSource.Get()) {
        source->Stop();
    }
    DialogBubble* bubble = m_Bubble.Get();
    const bool hidNow = bubble && bubble->IsShowing();
    if (hidNow) {
        bubble->HideBubble();
    }
    // After the last line the dialogue counts as over at once, so taps are ignored while the
    // delayed call that leads to OnEndDialog is pending. With three lines this happens at index 2.
    if (_currentSpeech + 1 >= static_cast<int>(_speeches.size())) {
        _isDialog = false;
    }
    // A bubble that was hidden just now gets 0.5 s before the next text; with none showing the
    // wait is 0.1 s.
    Invoke("ShowNextSpeech", hidNow ? 0.5f : 0.1f);
}

// Hides first, then reports to the opener, then decides what follows: a replay stops there, a
// profile with finished castles brings the UI elements back animated, and otherwise the
// dialogue-ended event is raised.
void ZizavoWindowUIController::OnEndDialog() {
    _isDialog = false;
    Hide();
    if (currentCallback) {
        currentCallback(true);
    }
    if (_param == "replay") {
        return;
    }
    if (const rw::profile::UserData* player = Player(); player && EveryCastleFinished(*player)) {
        ShowUISet(true, true);
    } else {
        rw::core::EventManager::Current().CallOnFinlayDialogEndedEvent(
            std::make_shared<rw::core::EventData>("OnFinlayDialogEndedEvent"));
    }
}

void ZizavoWindowUIController::Hide() {
    // The sound is stopped and the clip released even when the window is already hiding or
    // inactive; the early return below keeps the base hide, the blur release and the UI event from
    // running a second time.
    if (eng::AudioSource* source = _aSource.Get()) {
        source->Stop();
        source->SetClip(nullptr);
    }
    _loadedClip.reset();
    if (isHiding() || !gameObject().activeSelf()) {
        return;
    }
    BaseUIController::Hide();
    MapBlur::Release();
    ShowUISet(true, false);
}

} // namespace rw::meta
