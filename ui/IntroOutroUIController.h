#pragma once
// The intro/outro window (form INTRO_OUTRO_WINDOW): runs the story player on its child
// "IntroOutroScreen" with the sequence named by the open request's "parameter".
//
// It appears at once (no slide). It closes when the player's subtitles end, or when hidden:
// the castle art goes, the voice and the window fade out (1 s), and the main menu follows.
// Closing marks the part as shown (IntroNeeded -> IntroShowed, OutroNeeded -> OutroShowed);
// the player's skip button leaves the profile alone.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "ui/BaseUIController.h"
#include "ui/IntroAnimationKeeper.h"
#include "ui/IntroOutroKeeper.h"

namespace rw::ui {

class IntroOutroUIController : public BaseUIController {
public:
    static constexpr float GroupFadeTime = 1.0f;
    static constexpr const char* ScreenName = "IntroOutroScreen";
    static constexpr const char* ClicksCatcherPath = "UICanvas/ClicksCatcher";
    // "The intro/outro window needs a 'parameter'" (error): the request is refused.
    static constexpr const char* MissingParameterText = "The intro/outro window needs a 'parameter'";

    IntroOutroUIController();

    std::string _parameter;
    eng::Handle<IntroOutroKeeper> _keeper;
    eng::Handle<eng::CanvasGroup> _group;
    eng::Handle<IntroAnimationKeeper> introAnimKeeper;
    eng::Handle<eng::GameObject> _clicksCatcherObject;

    bool OpenForm(const core::EventDataPtr& data) override;
    void ReInit() override;
    void Show() override;
    void Hide() override;
    void OnIntroOutroCompleted();

    // The window's own closing mark (the base's is set only by its own slides).
    bool closing() const { return _closing; }

protected:
    // Built by the window factory, the window waits hidden for the flow, unless the flow
    // opened it before its first frame.
    void Start() override;

private:
    void ShowDayCastle(bool show);

    bool _closing = false;
    bool _opened = false;
};

} // namespace rw::ui
