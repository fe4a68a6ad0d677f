#pragma once
// A bouncing pointer arrow: it fades in, bounces its picture in place until hidden, and fades
// out. A UI arrow's opacity is its canvas group's alpha; a scene arrow's is the alpha of the
// sprites of its picture.
//
// The simple mode (ShowArrowAsSimple / HideArrowAsSimple) places the arrow next to a target
// after the window's show tween (UIConsts::SHOW_TWEEN_TIME + 0.5 s) and keeps `isShowing`:
// a second show while showing and a hide while hidden are ignored. A hide before the pending
// placement has run cancels it — the placement also checks `isShowing` itself — so a quick
// show-hide never leaves an arrow faded in that no hide can reach.
//
// The pointer mode (Show with a target and an offset, HideArrow: core::ISimpleArrow) is the
// one the board and the other callers below the tutorials use through the templates
// "SimpleArrow" (a sprite arrow in the world) and "SimpleUIArrow": the arrow waits
// UIConsts::SHOW_TWEEN_TIME, stands beside the target on the side it points from, fades in and
// bounces; HideArrow fades it out and destroys its object, so one object serves one show.
// A world arrow bounces 0.5 scene units.
//
// Every fade, the bounce and the pending placement are tweens owned by the arrow's object or
// its picture, so they end with them. Only HideArrow destroys the arrow.

#include <functional>

#include "core/SimpleArrow.h"
#include "core/UIConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "tutorials/BaseTutorial.h"

namespace rw::tutorials {

class ArrowScript : public BaseTutorial, public core::ISimpleArrow {
public:
    static constexpr float BOUNCE_SPEED = 0.25f;
    static constexpr float SHOW_HIDE_ARROW_SPEED = 0.25f;
    // The placement waits for the window it points into to finish sliding in.
    static constexpr float SIMPLE_SHOW_DELAY = core::UIConsts::SHOW_TWEEN_TIME + 0.5f;
    static constexpr float POINTER_SHOW_DELAY = core::UIConsts::SHOW_TWEEN_TIME;
    static constexpr float WORLD_BOUNCE_DISTANCE = 0.5f;

    float BounceDistance = 20;
    eng::Handle<eng::GameObject> ArrowObj;
    bool IsUI = true;
    bool MovingOnStart = false;
    eng::Handle<eng::CanvasGroup> Group;
    bool isShowing = false;

    void Show() override;
    void Hide() override;
    void ShowForce();
    void HideForce();

    void SetFromTopToBottom();
    void SetFromBottomToTop();
    void SetFromLeftToRight();
    void SetFromRightToLeft();

    void ShowArrowAsSimple(core::UIConsts::ArrowType type, eng::GameObject* target, float offset);
    void HideArrowAsSimple();

    // core::ISimpleArrow.
    void Show(core::UIConsts::ArrowType type, eng::GameObject* target, eng::Vec3 offset) override;
    void HideArrow() override;
    bool IsShowing() const override { return isShowing; }
    // What the pointer mode points at (null before a Show or once it has gone).
    eng::GameObject* Target() const { return _target.Get(); }

    // The current opacity: the group's alpha for a UI arrow, else the picture sprite's alpha.
    float Opacity() const;

protected:
    void Start() override;

private:
    void SetOpacity(float alpha);
    void KillTweens();
    void StartBounce();
    // Fades the arrow in from its opacity of the moment, then starts the bounce.
    void FadeInThenBounce();
    // Fades the arrow out, then hands it to `done` if it still lives.
    void FadeOutThen(std::function<void(ArrowScript&)> done);
    void PlaceAndFadeIn(core::UIConsts::ArrowType type, eng::Handle<eng::GameObject> target, float offset);
    void PointAndFadeIn(core::UIConsts::ArrowType type, eng::Handle<eng::GameObject> target, eng::Vec3 offset);
    // The arrow's picture (and, for a UI arrow, its group) is still there to fade.
    bool CanFade() const;

    eng::Handle<eng::GameObject> _target;
};

} // namespace rw::tutorials
