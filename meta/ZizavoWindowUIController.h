#pragma once
// The story character window: a full-screen window in which the storyteller speaks the
// dialogue Rivive_1 line by line in one big bubble ("ZizavoWindow_Fon/ZizavoBigBubble", a
// DialogBubble), each line with its recorded voice when the file
// "VO/<dialogue in lower case>_<line text>" (.mp3, .ogg or .wav) exists, else for a reading time
// of 0.08 s per character. A line moves on by itself when its voice or reading time has run
// out, or earlier on a tap once the voice has started (0.5 s after the first line began, 1 s
// after a later one). Empty lines are logged and passed over.
//
// Opened by the flow with the payload keys "param" ("replay" when the story is watched again)
// and "callback" (a std::function<void(bool)>, called with true when the dialogue ends).
// Nothing is saved: the window does not mark the dialogue shown. Its routines and delayed calls
// are its own and end with it. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "meta/DialoguesData.h"
#include "ui/BaseUIController.h"

namespace eng {
class AudioSource;
}

namespace rw::meta {

class DialogBubble;

class ZizavoWindowUIController : public rw::ui::BaseUIController {
public:
    static constexpr std::string_view EmptyLineText = "Something wrong with dialogs";
    static constexpr std::string_view VoiceFolder = "VO/";
    static constexpr float SecondsPerCharacter = 0.08f;

    ZizavoWindowUIController();

    eng::Handle<DialogBubble> m_Bubble;
    std::vector<Speech> _speeches;
    int _currentSpeech = -1;
    bool _isDialog = false;
    bool _canClick = false;
    DialoguesNames _dialogueName = DialoguesNames::none;
    eng::Handle<eng::AudioSource> _aSource;
    eng::ClipPtr _loadedClip;
    std::string _param;
    std::function<void(bool)> currentCallback;

    bool OpenForm(const rw::core::EventDataPtr& data) override;
    void OnShowed() override;
    void Hide() override;
    void StartDialogs() { ShowDialog(DialoguesNames::Rivive_1); }
    void ButtonSkipOnClick();
    void ShowDialog(DialoguesNames name);
    void ShowNextSpeech();
    void CompleteSpeech();

    // The voice file's asset path of a line (without extension).
    static std::string VoicePath(DialoguesNames dialogue, const Speech& speech);
    static float ReadingTime(const std::string& text) {
        return SecondsPerCharacter * static_cast<float>(text.size());
    }

protected:
    void Awake() override;
    void Update() override;

private:
    eng::Routine VoiceRoutine(float delay, int line, float readingTime);
    void OnEndDialog();
    float _voiceVolume = 1;
};

} // namespace rw::meta
