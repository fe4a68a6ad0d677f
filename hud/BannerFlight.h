#pragma once
// How the board's two banners (the level-start title and the gold-cleared banner) cross the
// screen: their moving part flies in from the right and out to the left with the same sound,
// easing and fades. The tweens belong to the banner's object, so a banner destroyed early
// leaves nothing running. Main thread only.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace rw::hud {

inline constexpr const char* BannerFlySound = "level_start_text_fly_in_out";

struct BannerParts {
    eng::Component* owner = nullptr;
    eng::Handle<eng::CanvasGroup> group;
    eng::Handle<eng::RectTransform> container;
    float moveTime = 0.5f;
    float fadeTime = 0.25f;
};

// Plays the fly sound, moves the container to its place (back-out) and fades the group in.
void FlyBannerIn(const BannerParts& parts);
// Plays the fly sound, fades the group out after fadeTime, moves the container moveDelta to
// the left (back-in) and calls `gone` when it has left (after moveTime without a container);
// the banner stops taking taps at once and is destroyed destroyDelay seconds later.
void FlyBannerOut(const BannerParts& parts, float moveDelta, float destroyDelay, std::function<void()> gone);

} // namespace rw::hud
