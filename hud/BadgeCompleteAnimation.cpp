/*
 * Shows a number that rises and fades in, then fades out on a timer. A play, direct or through the
 * named call, first binds missing parts, then stops what an earlier play left running, resets
 * height and alpha, and starts the routine that runs the fades.
 */
#include "hud/BadgeCompleteAnimation.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "ui/UIHelper.h"

namespace rw::hud {

BadgeCompleteAnimation::BadgeCompleteAnimation() {
    RegisterCall("PlayAnimation", [this](const std::any& arg) {
        // The pointer form of any_cast gives null for another type, so such a call is ignored
        // without throwing.
        if (const int* count = std::any_cast<int>(&arg)) {
            PlayAnimation(*count);
        }
    });
}

// Only empty handles are looked up, so parts set by the template are kept.
void BadgeCompleteAnimation::BindParts() {
    if (!AContainer) {
        if (eng::GameObject* container = gameObject().FindChild("AContainer")) {
            AContainer = container->GetComponent<eng::CanvasGroup>();
            if (!AContainer) {
                AContainer = container->AddComponent<eng::CanvasGroup>();
            }
        }
    }
    if (!AText) {
        if (eng::GameObject* text = gameObject().FindChild("AContainer/AText")) {
            AText = text->GetComponent<eng::Text>();
        }
    }
    if (!ATextRim) {
        if (eng::GameObject* text = gameObject().FindChild("AContainer/ATextRim")) {
            ATextRim = text->GetComponent<eng::Text>();
        }
    }
}

void BadgeCompleteAnimation::PlayAnimation(int count) {
    BindParts();
    for (eng::Text* label : {AText.Get(), ATextRim.Get()}) {
        if (label) {
            label->text = std::to_string(count);
        }
    }
    if (!AContainer) {
        return;
    }
    eng::Transform& container = AContainer->transform();
    // The rise always starts from the layout place, even when an earlier rise was cut short.
    if (!_startKnown) {
        _startY = container.localPosition.y;
        _startKnown = true;
    }
    eng::Tweens::Kill(&AContainer->gameObject());
    StopCoroutine(_sequence);
    // The fade is a routine of its own and needs its own stop.
    StopCoroutine(_fade);
    container.localPosition.y = _startY;
    eng::Tweens::MoveLocalY(container, RISE_HEIGHT, RISE_TIME);
    AContainer->alpha = 0;
    _sequence = StartCoroutine(Sequence());
}

eng::Routine BadgeCompleteAnimation::Sequence() {
    _fade = StartCoroutine(ui::Helpers::FadeInCanvasGroup(AContainer.Get(), FADE_IN_TIME));
    // The fade-out runs from 3.3 to 3.8 seconds, ending before the 4.5-second rise does.
    co_await eng::WaitSeconds{FADE_OUT_DELAY};
    StopCoroutine(_fade);
    _fade = StartCoroutine(ui::Helpers::FadeOutCanvasGroup(AContainer.Get(), FADE_OUT_TIME));
}

} // namespace rw::hud
