/*
 * Animates the intro's rain and lightning. The rain repositions two sheets every frame from one
 * running offset, while the flash chains two tweens on each activation. Either does nothing when
 * the sheets or the canvas group it needs are missing.
 */
#include "ui/IntroWeather.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace rw::ui {

void IntroRain::Update() {
    eng::RectTransform* a = SheetA.Get();
    eng::RectTransform* b = SheetB.Get();
    const float height = a ? a->rect().height : 0;
    if (!b || height <= 0) {
        return;
    }
    // The remainder carries the overshoot into the next round, so the loop does not jump: with
    // height 1000, an offset of 990 and a step of 38 give 28, which puts A at -28 and B at 972.
    _fallen = std::fmod(_fallen + Speed * eng::Time::deltaTime(), height);
    a->SetAnchoredPosition({a->anchoredPosition().x, -_fallen});
    b->SetAnchoredPosition({b->anchoredPosition().x, height - _fallen});
}

void IntroFlash::OnEnable() {
    eng::CanvasGroup* group = Group.Get();
    if (!group) {
        return;
    }
    const eng::Handle<eng::CanvasGroup> handle(group);
    const eng::Handle<eng::GameObject> self(&gameObject());
    // A tween left from an earlier activation would otherwise keep writing alpha, or deactivate
    // the object in the middle of the new flash.
    eng::Tweens::Manager().Kill(gameObject().GetObjectId());
    group->alpha = 0;
    auto set = [handle](float v) {
        if (handle) {
            handle->alpha = v;
        }
    };
    eng::Tweens::Value(0.0f, Peak, RiseTime, set).SetTarget(&gameObject()).OnComplete([set, self] {
        if (!self) {
            return;
        }
        eng::Tweens::Value(Peak, 0.0f, FadeTime, set).SetTarget(self.Get()).OnComplete([self] {
            if (self) {
                self->SetActive(false);
            }
        });
    });
}

} // namespace rw::ui
