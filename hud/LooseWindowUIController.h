#pragma once
// The lose window: offered a player out of moves the relaxed mode or a way back to the main
// menu. Nothing opens it today; it is kept working for the day a level flow asks for it.
//
// Opening data: "board" (the match manager of the running board). Buttons, by name:
// ButtonRelaxOnClick hides the window and, HIDE_TWEEN_TIME later, turns relaxed mode on, puts
// the board back into normal play with the ordinary touch input, gives the level one move and
// raises OnChangeMovesEvent {relax: true}; ButtonExitOnClick drops the saved level and the
// last-win trigger, saves the profile and goes to the main menu. The delayed relax step is
// bound to the window and holds the board by a weak handle, so neither outliving the other
// can crash it. Start re-initialises the window and, unless dynamic, deactivates it. Main
// thread only.

#include "core/EventData.h"
#include "engine/core/Object.h"
#include "ui/BaseUIController.h"

namespace rw::board {
class MatchManager;
}

namespace rw::hud {

class LooseWindowUIController : public ui::BaseUIController {
public:
    static constexpr const char* ClickSound = "button_click";

    eng::Handle<board::MatchManager> board;

    LooseWindowUIController();

    bool OpenForm(const core::EventDataPtr& data) override;
    void ButtonRelaxOnClick();
    void ButtonExitOnClick();

protected:
    void Start() override;

private:
    void EnterRelaxedMode();
};

} // namespace rw::hud
