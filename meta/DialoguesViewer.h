#pragma once
// The developer's full-screen dialogue viewer and its test-scene driver. The driver prepares
// the viewer when its scene starts and half a second later runs its own show step, which shows
// nothing: no flow of the game drives the viewer, so it stays hidden (the game's dialogues are
// played by SimpleDialogueWindow). Prepared means: no characters, no queue, no lines, the skip
// button off and clear, the back, frame and haze pictures clear, and the viewer letting clicks
// through, and the main camera's blur (when it has one) kept in MapBlur and switched off.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "meta/DialoguesData.h"

namespace eng {
class Button;
class CameraBlur;
class CanvasGroup;
class UiImage;
} // namespace eng

namespace rw::meta {

class DialoguesViewer : public eng::Component {
public:
    static constexpr float CHANGE_BACK_SPEED = 0.5f;
    static constexpr float SHOW_DIALOG_SPEED = 1.0f;

    eng::Handle<eng::UiImage> Back, Frame, Haze;
    eng::Handle<eng::Button> SkipButton;
    eng::Handle<eng::CanvasGroup> SkipButtonGroup;
    eng::Handle<eng::CameraBlur> MapBlur;

    std::vector<DialoguesNames> queue;
    std::vector<Speech> speeches;
    int currentSpeech = -1;
    bool _canClick = false;
    bool _isShowing = false;
    DialoguesNames currentDialogue = DialoguesNames::none;
    DialoguesNames lastDialogue = DialoguesNames::none;

    void InitDialogsViewer();
};

class TestDialogsScript : public eng::Component {
public:
    eng::Handle<DialoguesViewer> m_Viewer;
    std::string m_dialogsName = "dialog_1";

    TestDialogsScript();

protected:
    void Start() override;
};

} // namespace rw::meta
