#pragma once
// The reshuffle notice (form RESHUFFLE_ANIMATION, layout "reshuffle_text_animation"): opened
// by the board when no move is left, just before it reshuffles. It slides in as every window
// does, stays SHOW_TIME seconds and slides out by itself; the flow's bookkeeping follows the
// ordinary window events.
//
// Built with the scene's interface and parked inactive when it starts; a notice asked to show
// before its first frame is left showing. Show restarts the stay when it comes again. The
// stay is a routine of this component, so a notice destroyed meanwhile never hides.

#include "engine/core/Routine.h"
#include "ui/BaseUIController.h"

namespace rw::hud {

class ReshuffleAnimationController : public ui::BaseUIController {
public:
    static constexpr float SHOW_TIME = 2.0f;

    void Show() override;

protected:
    void Start() override;

private:
    eng::Routine ShowSequence();

    eng::RoutineHandle _sequence;
    bool _showRequested = false;
};

} // namespace rw::hud
