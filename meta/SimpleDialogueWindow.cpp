/*
 * Plays one dialogue in a window, line by line. Init names the dialogue and its director, OpenForm
 * activates the window, and the first Update loads the portraits and starts the lines. From then
 * on a tap or the skip button leads to ShowNextSpeech, which shows the next line with text, or
 * ends the dialogue when none is left. The end hides the window, and OnHided reports the dialogue
 * to the director. The flag _canClick gates both kinds of input, and coroutines reopen it a short
 * while after each line appears.
 */
#include "meta/SimpleDialogueWindow.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "meta/DialogBubble.h"
#include "meta/DialoguesController.h"
#include "meta/MapBlur.h"
#include "profile/AnalyticsEvent.h"
#include "profile/UserData.h"
#include "ui/UIHelper.h"

namespace rw::meta {

namespace {

using rw::core::GameManager;
using Speaker = Speech::SpeakerType;

constexpr float kPortraitFade = 0.5f;

// The cast to unsigned char is needed because tolower is undefined for negative char values.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Null until the game manager and its Settings exist; callers must check it.
rw::profile::UserData* Player() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->Settings ? &gm->Player() : nullptr;
}

// The empty check is needed because all_of is true for an empty list, which would make a player
// without castles count as finished.
bool EveryCastleFinished(const rw::profile::UserData& player) {
    return !player.CastlesData.empty() &&
           std::all_of(player.CastlesData.begin(), player.CastlesData.end(),
                       [](const rw::profile::CastleData& c) {
                           return c.castleState == rw::profile::CastleData::CastleUpgradeState::finished;
                       });
}

// Asks for the interface elements to be shown or hidden through an event. While the current level
// is 3 and its intro is still needed, nothing is sent, so the elements stay as they are. Without a
// player the event is still sent.
void ShowUISet(bool showElements, bool animated) {
    if (rw::profile::UserData* player = Player()) {
        if (player->CurrentLevelNumber == 3 &&
            player->IntroOutroState == rw::profile::EIntroOutroState::IntroNeeded) {
            return;
        }
    }
    auto data = std::make_shared<rw::core::EventData>("OnUISwitchNeededEvent");
    data->Set(rw::core::EventKeys::showElements, showElements).Set(rw::core::EventKeys::animated, animated);
    rw::core::EventManager::Current().CallOnUISwitchNeededEvent(data);
}

// Lines count from 0 and empty ones keep their number: ShowNextSpeech reports a line before
// checking its text. Inserting a line into a listed dialogue therefore shifts the rows after it.
void SendLineAnalytics(DialoguesNames dialogue, int line) {
    using E = rw::profile::AnalyticsEvent;
    using N = DialoguesNames;
    struct Row {
        N dialogue;
        int line;
        E event;
    };
    static constexpr Row kRows[] = {
        {N::Rivive_1, 0, E::yy_0001_a010_rivive_introduces01},
        {N::Rivive_1, 1, E::yy_0001_a010_rivive_introduces02},
        {N::Rivive_2, 0, E::yy_0002_a010_rivive_history},
        {N::Rivive_2_2, 0, E::yy_0002_a030_rivive_after_history},
        {N::Rivive_3, 0, E::yy_0003_a010_rivive_donkey},
        {N::Rivive_4, 0, E::yy_0003_a050_rivive_princess},
        {N::QuestDialogue_1, 0, E::yy_0004_a010_roslyn_appears},
        {N::QuestDialogue_2, 0, E::yy_0005_a010_nicholai_appears},
    };
    rw::profile::UserData* player = Player();
    for (const Row& row : kRows) {
        if (player && row.dialogue == dialogue && row.line == line) {
            player->AddAnalyticsEvent(row.event, false, false);
        }
    }
}

// A null image or one without a CanvasGroup is passed over, so callers may hand in an unbound
// portrait.
void FadePortrait(eng::GameObject* owner, eng::UiImage* image, bool in) {
    eng::CanvasGroup* group = image ? image->gameObject().GetComponent<eng::CanvasGroup>() : nullptr;
    if (!group) {
        return;
    }
    if (in) {
        rw::ui::Helpers::FadeInCanvasGroup(owner, group, kPortraitFade, true);
    } else {
        rw::ui::Helpers::FadeOutCanvasGroup(owner, group, kPortraitFade, true);
    }
}

} // namespace

// The id joins dialogue and speech text with an underscore, so a text of "2" under the name
// Rivive_1 gives Rivive_1_2. The additional speech has one fixed id shared by every dialogue.
std::string SpeechTextId(DialoguesNames dialogue, const Speech& speech) {
    if (speech.text == SimpleDialogueWindow::AdditionalSpeechKey) {
        return std::string(SimpleDialogueWindow::AdditionalSpeechTextId);
    }
    return rw::profile::EnumName(dialogue) + "_" + speech.text;
}

std::string SimpleDialogueWindow::LineText(DialoguesNames dialogue, const Speech& speech,
                                           const std::string& userName) {
    return WithUserName(rw::core::Localer::GetText(SpeechTextId(dialogue, speech)), userName);
}

std::string SimpleDialogueWindow::WithUserName(std::string text, const std::string& userName) {
    const std::string name = rw::core::EscapeRichText(userName);
    static constexpr std::string_view kUser = "[User]";
    // The search resumes behind the inserted name, so a name containing the marker cannot loop for
    // ever. In "Hi [User]!" with Ann the marker is at 3, the text becomes "Hi Ann!" and the search
    // goes on from 6.
    for (size_t at = text.find(kUser); at != std::string::npos; at = text.find(kUser, at + name.size())) {
        text.replace(at, kUser.size(), name);
    }
    return text;
}

// Invoke finds its target by these names: CompleteSpeech relies on "ShowNextSpeech" being
// registered here.
SimpleDialogueWindow::SimpleDialogueWindow() {
    RegisterCall("ButtonSkipOnClick", [this] { ButtonSkipOnClick(); });
    RegisterCall("ShowNextSpeech", [this] { ShowNextSpeech(); });
    RegisterCall("StartDialogs", [this] { StartDialogs(); });
}

void SimpleDialogueWindow::Awake() {
    BaseUIController::Awake();
    Bind();
}

void SimpleDialogueWindow::Bind() {
    eng::GameObject& root = gameObject();
    if (eng::GameObject* o = root.FindChild("Content")) {
        content = eng::RectTransform::Of(*o);
    }
    if (eng::GameObject* o = root.FindChild("Content/FirstCharacter")) {
        firstCharacter = o->GetComponent<eng::UiImage>();
    }
    if (eng::GameObject* o = root.FindChild("Content/SecondCharacter")) {
        secondCharacter = o->GetComponent<eng::UiImage>();
        // Remembered at binding, before any line can move the portrait, so ConfigureSpeakers can
        // work from the original place each time.
        _princessBase = eng::RectTransform::Of(*o)->anchoredPosition();
        _hasPrincessBase = true;
    }
    if (eng::GameObject* o = root.FindChild("Content/Bubble")) {
        m_Bubble = o->GetComponent<DialogBubble>();
    }
    if (eng::GameObject* o = root.FindChild("Content/ButtonSkip")) {
        skipButton = o->GetComponent<eng::Button>();
    }
}

// Null when the parent is unset, gone or of another type; the dialogue then has no lines and its
// finish is reported to nobody.
DialoguesController* SimpleDialogueWindow::Director() const {
    return dynamic_cast<DialoguesController*>(parentController.Get());
}

void SimpleDialogueWindow::Init(DialoguesController* controller, DialoguesNames dialogueName) {
    _dialogueName = dialogueName;
    parentController = controller;
    if (eng::RectTransform* rect = content.Get()) {
        SetCurrentRectTransform(rect);
    }
    FormID = FORM_ID::SIMPLE_DIALOGUES_WINDOW;
    _isDialog = false;
    if (!Dynamic) {
        gameObject().SetActive(false);
    }
}

// Only activates the window; the lines begin in the first Update.
bool SimpleDialogueWindow::OpenForm(const rw::core::EventDataPtr&) {
    TryRescale();
    _isDialog = true;
    gameObject().SetActive(true);
    return true;
}

void SimpleDialogueWindow::Update() {
    if (!_firstRunDone) {
        _firstRunDone = true;
        for (int i = 1; i <= static_cast<int>(Speaker::Shepley); ++i) {
            const std::string name = Lower(EnumName(static_cast<Speaker>(i)));
            // The lower-cased speaker name is both the file name and the map key, so
            // ConfigureSpeakers must lower its lookups the same way. A speaker without a picture
            // gets no entry.
            const std::string path = std::string(PortraitFolder) + "/" + name;
            if (eng::Assets::Exists(path + ".png")) {
                charactersLinks.emplace(name, eng::Sprite::FromTexture(path));
            }
        }
        if (eng::UiImage* first = firstCharacter.Get()) {
            if (auto* group = first->gameObject().GetComponent<eng::CanvasGroup>()) {
                group->alpha = 1;
            }
        }
        if (DialogBubble* bubble = m_Bubble.Get()) {
            bubble->InitBubble();
        }
        ShowDialog();
        return;
    }
    if (!_isDialog || !_canClick || !eng::Engine::Current().input().GetMouseButtonDown(0)) {
        return;
    }
    // A press on the skip button is the button's; everything else is a tap on the window.
    if (eng::Button* skip = skipButton.Get(); skip && skip->isPointerInside()) {
        return;
    }
    ShowNextSpeech();
}

void SimpleDialogueWindow::ShowDialog() {
    _isDialog = true;
    _canClick = false;
    _currentSpeech = -1;
    const DialoguesController* director = Director();
    const DialoguesData* dialogue =
        director ? director->GetDialogueByName(rw::profile::EnumName(_dialogueName)) : nullptr;
    _speeches = dialogue ? dialogue->Speeches : std::vector<Speech>{};
    ShowNextSpeech();
}

void SimpleDialogueWindow::ShowNextSpeech() {
    // Empty lines are passed over, one after another, so a dialogue never stalls on one.
    for (;;) {
        _canClick = false;
        justSkipedSpeech = false;
        ++_currentSpeech;
        SendLineAnalytics(_dialogueName, _currentSpeech);
        if (_currentSpeech >= static_cast<int>(_speeches.size())) {
            OnEndDialog();
            return;
        }
        // The previous line's routines must stop here, or its tap delay could reopen clicks too
        // early for the new line and its turn could flip the new bubble.
        StopCoroutine(_turnRoutine);
        StopCoroutine(_tapRoutine);
        if (!_speeches[static_cast<size_t>(_currentSpeech)].text.empty()) {
            break;
        }
        eng::Log::Warning(
            eng::Cat(EmptyLineText, ": ", rw::profile::EnumName(_dialogueName), " line ", _currentSpeech));
    }
    const Speech& speech = _speeches[static_cast<size_t>(_currentSpeech)];
    const rw::profile::UserData* player = Player();
    const std::string text = LineText(_dialogueName, speech, player ? player->Name : std::string());
    DialogBubble* bubble = m_Bubble.Get();
    // Read before ShowText starts, as it describes the previous line's bubble: if that is still
    // up, the turn waits for the change; otherwise it happens without delay.
    const bool showing = bubble && bubble->IsShowing();
    _turnRoutine = StartCoroutine(
        TurnBubble(speech.speaker != speech.mainSpeaker, showing ? DialogBubble::CHANGE_BUBBLE_SPEED : 0.0f));
    if (bubble) {
        bubble->StartCoroutine(bubble->ShowText(text));
    }
    _tapRoutine = StartCoroutine(TapDelayRoutine());
    ConfigureSpeakers(speech);
}

eng::Routine SimpleDialogueWindow::TurnBubble(bool mirrored, float delay) {
    if (delay > 0) {
        co_await eng::WaitSeconds{delay};
    }
    // Checked after the wait, so a line skipped in the meantime does not turn the bubble.
    if (justSkipedSpeech) {
        co_return;
    }
    DialogBubble* bubble = m_Bubble.Get();
    const float x = mirrored ? -1.0f : 1.0f;
    if (eng::GameObject* back = bubble ? bubble->m_Back.Get() : nullptr) {
        back->transform().localScale = {x, 1, 1};
    }
    if (eng::Text* label = bubble ? bubble->m_Text.Get() : nullptr) {
        label->gameObject().transform().localScale = {x, 1, 1};
    }
}

eng::Routine SimpleDialogueWindow::TapDelayRoutine() {
    co_await eng::WaitSeconds{TapDelay};
    _canClick = true;
}

// A speaker without a loaded picture leaves the portrait as it was. The second portrait fades out
// only when the line names no additional speaker.
void SimpleDialogueWindow::ConfigureSpeakers(const Speech& speech) {
    eng::GameObject* owner = &gameObject();
    if (auto it = charactersLinks.find(Lower(EnumName(speech.speaker))); it != charactersLinks.end()) {
        if (eng::UiImage* first = firstCharacter.Get()) {
            first->sprite = it->second;
            FadePortrait(owner, first, true);
        }
    }
    eng::UiImage* second = secondCharacter.Get();
    if (speech.additionalSpeaker == Speaker::none) {
        FadePortrait(owner, second, false);
        return;
    }
    auto it = charactersLinks.find(Lower(EnumName(speech.additionalSpeaker)));
    if (it == charactersLinks.end() || !second) {
        return;
    }
    second->sprite = it->second;
    FadePortrait(owner, second, true);
    if (speech.additionalSpeaker == Speaker::Burro_princess && _hasPrincessBase) {
        // Beside the speaker, always from the portrait's own place: never shifted twice.
        eng::GameObject& o = second->gameObject();
        o.transform().localScale = {1, 1, 1};
        eng::RectTransform* rect = eng::RectTransform::Of(o);
        rect->SetAnchoredPosition({_princessBase.x + PrincessShift, PrincessY});
        o.transform().localPosition.z = 0;
        o.transform().SetAsLastSibling();
    }
}

// CompleteSpeech clears _canClick first, so a second press before the next line cannot schedule
// another advance.
void SimpleDialogueWindow::ButtonSkipOnClick() {
    if (_isDialog && _canClick) {
        CompleteSpeech(true);
    }
}

void SimpleDialogueWindow::CompleteSpeech(bool forced) {
    _canClick = false;
    justSkipedSpeech = forced;
    DialogBubble* bubble = m_Bubble.Get();
    const bool hidNow = bubble && bubble->IsShowing();
    if (hidNow) {
        bubble->HideBubble();
    }
    // On the last line taps are shut off before the end is reached: with 3 lines and index 2, 2 +
    // 1 >= 3.
    if (_currentSpeech + 1 >= static_cast<int>(_speeches.size())) {
        _isDialog = false;
    }
    // A forced advance uses no delay; otherwise it waits 0.5 s when a bubble was just hidden and
    // 0.1 s when there was none.
    Invoke("ShowNextSpeech", forced ? 0.0f : (hidNow ? 0.5f : 0.1f));
}

// When every castle is finished, the animated request comes after Hide, which may already have
// sent an unanimated one.
void SimpleDialogueWindow::OnEndDialog() {
    _isDialog = false;
    Hide();
    if (rw::profile::UserData* player = Player(); player && EveryCastleFinished(*player)) {
        ShowUISet(true, true);
        isFinishing = true;
    }
}

void SimpleDialogueWindow::Hide() {
    if (!gameObject().activeSelf()) {
        return;
    }
    if (isHiding()) {
        // Still sliding in (a dialogue whose lines were all passed over ends at once): the
        // hide must not be lost, or the window would stay up and the chain wait for ever.
        if (!_shown) {
            _hideWhenShown = true;
        }
        return;
    }
    BaseUIController::Hide();
    // The castle comes back into focus while the window slides out.
    MapBlur::Release();
    ShowUISet(true, false);
}

// Carries out a hide that was asked for during the slide-in. _shown is set first, so that from
// here on Hide no longer postpones a request.
void SimpleDialogueWindow::OnShowed() {
    BaseUIController::OnShowed();
    _shown = true;
    if (_hideWhenShown) {
        _hideWhenShown = false;
        Hide();
    }
}

void SimpleDialogueWindow::OnHided() {
    // The dialogue's end goes to the director once per window, however often the window hides:
    // its rewards, its unchaining and the chain's release must not come twice.
    if (!_handedBack) {
        // Set before the director is called, so a hide arriving during that call does not hand the
        // dialogue back again.
        _handedBack = true;
        isFinishing = true;
        if (DialoguesController* director = Director()) {
            director->HandleDialogueFinish(rw::profile::EnumName(_dialogueName));
        }
    }
    BaseUIController::OnHided();
}

} // namespace rw::meta
