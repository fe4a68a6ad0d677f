/*
 * Builds both flights from independent tweens: the container's move, the group's fade and, on the
 * way out, a delayed destroy. A missing container or group drops just its own part of the effect;
 * the fly-out then times `gone` by moveTime alone and still destroys the banner.
 */
#include "hud/BannerFlight.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

namespace {

void FadeGroup(const BannerParts& parts, float from, float to, float delay) {
    // A copy of the handle, because the tween outlives this call and the caller's parts; it is
    // checked again on each tick.
    const eng::Handle<eng::CanvasGroup> group = parts.group;
    eng::Tweens::Value(from, to, parts.fadeTime,
                       [group](float a) {
                           if (group) {
                               group->alpha = a;
                           }
                       })
        .SetDelay(delay)
        .SetTarget(&parts.owner->gameObject());
}

} // namespace

void FlyBannerIn(const BannerParts& parts) {
    ui::PlayUiSound(BannerFlySound);
    if (eng::RectTransform* container = parts.container.Get()) {
        eng::Tweens::MoveLocal(container->transform(), {0, 0, 0}, parts.moveTime).SetEase(eng::Ease::OutBack);
    }
    FadeGroup(parts, 0.0f, 1.0f, 0.0f);
}

void FlyBannerOut(const BannerParts& parts, float moveDelta, float destroyDelay, std::function<void()> gone) {
    ui::PlayUiSound(BannerFlySound);
    // The fade waits one fadeTime first: with the defaults it runs from 0.25 s to 0.5 s and ends
    // together with the 0.5 s move.
    FadeGroup(parts, 1.0f, 0.0f, parts.fadeTime);
    eng::GameObject* self = &parts.owner->gameObject();
    if (eng::RectTransform* container = parts.container.Get()) {
        eng::Tweens::MoveLocal(container->transform(), {-moveDelta, 0, 0}, parts.moveTime)
            .SetEase(eng::Ease::InBack)
            .OnComplete(std::move(gone));
    } else {
        eng::Tweens::DelayedCall(parts.moveTime, std::move(gone)).SetTarget(self);
    }
    // The board takes taps again while the banner flies out.
    if (eng::CanvasGroup* group = parts.group.Get()) {
        group->blocksRaycasts = false;
    }
    eng::Tweens::DelayedCall(destroyDelay, [self] { eng::Engine::Current().Destroy(self); }).SetTarget(self);
}

} // namespace rw::hud
