#pragma once
// The dialogue window (form SIMPLE_DIALOGUES_WINDOW): plays one dialogue of the asset, line by
// line, with the speaker's portrait, the additional speaker's portrait beside it and the line in
// a speech bubble that points at the main side (mirrored when someone else speaks). The
// director makes a fresh window from the scene's template "SimpleDialogueWindow" for each
// dialogue, calls Init and opens it; the window hands the dialogue back to the director
// (HandleDialogueFinish) exactly once, when it has hidden.
//
// Template parts, by child name, bound in Awake: "Content" (the moving rectangle),
// "Content/FirstCharacter" and "Content/SecondCharacter" (images with canvas groups),
// "Content/Bubble" (DialogBubble) and "Content/ButtonSkip" (its UIButton calls
// ButtonSkipOnClick). Portraits are "<PortraitFolder>/<speaker in lower case>"; a speaker
// without a picture keeps the portrait shown before.
//
// Line timing: a tap (pointer down anywhere but on the skip button) goes to the next line once
// 1 s has passed since the line began; the skip button, under the same condition, fades the
// bubble and moves on one frame later. A line with an empty text is logged and passed over; the
// dialogue ends after its last line. The player's name in "[User]" is made safe for markup
// before it enters the line. Routines and delayed calls are the window's own and end with it.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "meta/DialoguesData.h"
#include "ui/BaseUIController.h"

namespace eng {
class CanvasGroup;
class UiImage;
class RectTransform;
class Button;
} // namespace eng

namespace rw::meta {

class DialogBubble;
class DialoguesController;

class SimpleDialogueWindow : public rw::ui::BaseUIController {
public:
    static constexpr std::string_view EmptyLineText = "Something wrong with dialogues";
    static constexpr std::string_view PortraitFolder = "Sprites/UI/Dialogues/Portraits";
    static constexpr std::string_view AdditionalSpeechKey = "additionalSpeech";
    static constexpr std::string_view AdditionalSpeechTextId = "QuestDialogue_44_7";
    static constexpr float TapDelay = 1.0f;
    static constexpr float PrincessShift = 60.0f;
    static constexpr float PrincessY = -105.0f;

    SimpleDialogueWindow();

    eng::Handle<DialogBubble> m_Bubble;
    eng::Handle<eng::RectTransform> content;
    eng::Handle<eng::UiImage> firstCharacter, secondCharacter;
    eng::Handle<eng::Button> skipButton;
    std::map<std::string, eng::Sprite, std::less<>> charactersLinks;
    std::vector<Speech> _speeches;
    int _currentSpeech = -1;
    bool _isDialog = false;
    bool _canClick = false;
    DialoguesNames _dialogueName = DialoguesNames::none;
    eng::Handle<eng::Component> parentController;
    bool isFinishing = false;
    bool justSkipedSpeech = false;

    void Init(DialoguesController* controller, DialoguesNames dialogueName);
    bool OpenForm(const rw::core::EventDataPtr& data) override;
    void ButtonSkipOnClick();
    void StartDialogs() { ShowDialog(); }
    void ShowDialog();
    void ShowNextSpeech();
    void CompleteSpeech(bool forced);
    void ConfigureSpeakers(const Speech& speech);
    void Hide() override;
    void OnHided() override;
    void OnShowed() override;

    // The text a line shows: its localised id with "[User]" replaced by the escaped name.
    static std::string LineText(DialoguesNames dialogue, const Speech& speech, const std::string& userName);
    // Every "[User]" of the text replaced by the name, made safe for markup first.
    static std::string WithUserName(std::string text, const std::string& userName);

protected:
    void Awake() override;
    void Update() override;

private:
    void Bind();
    void OnEndDialog();
    eng::Routine TurnBubble(bool mirrored, float delay);
    eng::Routine TapDelayRoutine();
    DialoguesController* Director() const;

    bool _firstRunDone = false;
    bool _handedBack = false;
    // The slide-in has ended; a dialogue over before then hides once it has.
    bool _shown = false;
    bool _hideWhenShown = false;
    bool _hasPrincessBase = false;
    eng::Vec2 _princessBase{};
    eng::RoutineHandle _turnRoutine, _tapRoutine;
};

// The dialogue's member name, "_" and the line's text: the line's text id.
std::string SpeechTextId(DialoguesNames dialogue, const Speech& speech);

} // namespace rw::meta
