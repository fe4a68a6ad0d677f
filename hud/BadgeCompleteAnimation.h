#pragma once
// The gold amount that rises over a star or a badge when it is earned (template
// "BadgeCompleteAnimation"). PlayAnimation (count) writes the count, lifts the container to
// RISE_HEIGHT over RISE_TIME and fades it in, and FADE_OUT_DELAY seconds after the start fades
// it out again; the object stays, hidden, for its owner to reuse or destroy. Also reachable by
// name: "PlayAnimation" with an int.
//
// Template parts: AContainer (the moving, fading group), AText (its number) and ATextRim (a
// dark copy of the number under it, so the amount reads over a bright star), set from the
// template or found by the child names "AContainer", "AContainer/AText" and
// "AContainer/ATextRim". A second play
// starts over from the bottom. The fades are routines of this component and the rise a tween
// bound to the container, so nothing outlives them. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace rw::hud {

class BadgeCompleteAnimation : public eng::Component {
public:
    static constexpr float RISE_HEIGHT = 110.0f;
    static constexpr float RISE_TIME = 4.5f;
    static constexpr float FADE_IN_TIME = 0.2f;
    static constexpr float FADE_OUT_DELAY = 3.3f;
    static constexpr float FADE_OUT_TIME = 0.5f;

    eng::Handle<eng::CanvasGroup> AContainer;
    eng::Handle<eng::Text> AText;
    eng::Handle<eng::Text> ATextRim;

    BadgeCompleteAnimation();

    void PlayAnimation(int count);

private:
    void BindParts();
    eng::Routine Sequence();

    eng::RoutineHandle _sequence;
    eng::RoutineHandle _fade;
    float _startY = 0;
    bool _startKnown = false;
};

} // namespace rw::hud
