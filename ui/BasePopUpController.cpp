/*
 * Slides a small pop-up in from its parking position and back out, and works out where it can
 * stand without leaving the canvas. The slides write the anchored position of the rectangle that
 * myRect caches. UiCorrect depends on the canvas found by ReInit, so ReInit has to run again if
 * the pop-up moves under another canvas.
 */
#include "ui/BasePopUpController.h"

#include <cmath>

#include "core/EventManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"

namespace rw::ui {

using core::UIConsts;

void BasePopUpController::Awake() {
    core::EventManager::OnShowPopUpEvent +=
        core::MethodContainer(this, &BasePopUpController::OnShowPopUpEvent);
    core::EventManager::OnHidePopUpEvent +=
        core::MethodContainer(this, &BasePopUpController::OnHidePopUpEvent);
    _scale = 1;
}

void BasePopUpController::OnDestroy() {
    // Removal has to name the same object and handlers as Awake, or the static events would keep
    // handlers of a destroyed pop-up.
    core::EventManager::OnShowPopUpEvent -=
        core::MethodContainer(this, &BasePopUpController::OnShowPopUpEvent);
    core::EventManager::OnHidePopUpEvent -=
        core::MethodContainer(this, &BasePopUpController::OnHidePopUpEvent);
}

eng::RectTransform* BasePopUpController::myRect() {
    if (!_rectTransform) {
        _rectTransform = eng::RectTransform::Of(gameObject());
    }
    return _rectTransform.Get();
}

void BasePopUpController::Slide(eng::Vec3 from, eng::Vec3 to, float duration, eng::Ease ease, float delay) {
    const eng::Handle<BasePopUpController> self(this);
    eng::Tweens::Value<eng::Vec3>(from, to, duration,
                                  [self](eng::Vec3 v) {
                                      if (auto* popUp = self.Get()) {
                                          if (auto* rect = popUp->myRect()) {
                                              rect->SetAnchoredPosition3D(v);
                                          }
                                      }
                                  })
        .SetEase(ease)
        .SetDelay(delay)
        .SetTarget(&gameObject());
}

void BasePopUpController::Show(eng::Vec3 /*position*/) {
    Reset();
    if (auto* rect = myRect()) {
        // The tween starts after a delay, so the pop-up is parked first and does not stand at its
        // old place meanwhile.
        rect->SetAnchoredPosition3D(UIConsts::START_POSITION);
    }
    Slide(UIConsts::START_POSITION, UIConsts::STOP_POSITION, UIConsts::SHOW_TWEEN_TIME, UIConsts::SHOW_EASE,
          UIConsts::SHOW_DELAY_TIME);
}

void BasePopUpController::Hide() {
    // Without a payload the flow treats it like any closing window.
    core::EventManager::Current().CallOnHideWindowEvent(nullptr);
    Slide(UIConsts::STOP_POSITION, UIConsts::START_POSITION, UIConsts::HIDE_TWEEN_TIME, UIConsts::HIDE_EASE,
          UIConsts::HIDE_DELAY_TIME);
}

void BasePopUpController::ReInit() {
    // The search starts at the parent, so a canvas on the pop-up itself is not taken for the
    // containing one. Without a parent the result is null and UiCorrect shifts nothing.
    eng::GameObject* parent = gameObject().parent();
    _canva = parent ? parent->GetComponentInParent<eng::Canvas>() : nullptr;
}

eng::Vec3 BasePopUpController::UiCorrect(eng::Vec3 pos) {
    eng::RectTransform* rect = myRect();
    // The edges below are measured from the anchored position, so the pop-up must already stand at
    // pos. It is left there, and the caller has to apply the returned value.
    rect->SetAnchoredPosition({pos.x, pos.y});
    eng::Canvas* canvas = _canva.Get();
    if (!canvas) {
        // Without its canvas the pop-up cannot be kept inside; it stays where it was asked.
        return pos;
    }
    const eng::Rect canvasRect = canvas->rectTransform()->rect();
    const float halfW = canvasRect.width / 2;
    const float halfH = canvasRect.height / 2;

    const eng::Vec2 at = rect->anchoredPosition();
    const eng::Rect own = rect->rect();
    const eng::Vec2 pivot = rect->pivot();
    const float top = at.y + own.height * pivot.y;
    const float bottom = at.y - own.height * pivot.y;
    // With a canvas 1000 wide, a pop-up 200 wide and pivot 0.5, the sideways extent is 1.7 * 200 *
    // 0.5 = 170. Asked for x 400, the right edge is 570, past 500, so x becomes 330.
    const float right = at.x + HorizontalExtentFactor * own.width * pivot.x;
    const float left = at.x - HorizontalExtentFactor * own.width * pivot.x;

    float y = pos.y;
    if (top > halfH) {
        y = pos.y + (halfH - top);
    }
    if (bottom < -halfH) {
        y = y + (std::fabs(bottom) - halfH);
    }
    float x = pos.x;
    if (right > halfW) {
        x = pos.x + (halfW - right);
    }
    if (left < -halfW) {
        x = x + (std::fabs(left) - halfW);
    }
    return {x, y, pos.z};
}

} // namespace rw::ui
