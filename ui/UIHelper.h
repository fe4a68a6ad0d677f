#pragma once
// Stateless helpers used by windows, widgets and game logic: alpha fades of canvas groups and
// images (value tweens or per-frame routines), the endless button pulse, icons flying to a
// target, a fill-amount tween, list shuffles, lookups of named children, position and
// rectangle conversions and a recursive layer setter.
//
// The tween-based helpers start a tween bound to an owner object and return at once: cancel
// the owner's tweens (eng::Tweens::Kill) or destroy it and the helper's tween stops without a
// further step or completion. They reach their group or image through weak handles, so a
// faded element that dies first ends nothing but its own updates. Main thread only.
//
// Shuffles draw from a seeded stream (Random::Rules unless told otherwise), so a run under a
// fixed seed shuffles the same way every time.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"

namespace rw::ui {

struct Helpers {
    // The scale a pulsed button swings to, and the time of one swing.
    static constexpr float PulseScale = 1.3f;
    static constexpr float PulseTime = 1.0f;
    static constexpr float FlySecondLegDelay = 1.0f;
    static constexpr float FlyFirstLegTime = 2.0f;

    // The alpha of the object's sprite renderer colour; nothing without one.
    static void SetAlpha(eng::GameObject* object, float alpha);
    static void SetImageAlpha(eng::UiImage* image, float alpha);

    // Tweens the alpha to 0 (Out) or 1 (In) over time, owned by owner; with autoTime the time
    // shrinks with the distance left (a half-faded group takes half the time). The final alpha
    // is set exactly.
    static eng::Tween FadeOutCanvasGroup(eng::GameObject* owner, eng::CanvasGroup* group, float time,
                                         bool autoTime);
    static eng::Tween FadeInCanvasGroup(eng::GameObject* owner, eng::CanvasGroup* group, float time,
                                        bool autoTime);
    static eng::Tween FadeOutImage(eng::GameObject* owner, eng::UiImage* image, float time, bool autoTime);
    static eng::Tween FadeInImage(eng::GameObject* owner, eng::UiImage* image, float time, bool autoTime);

    // Waiting routines: the alpha moves by frame time / time each frame, then is set to the
    // end, and the routine ends one frame later. A group that dies ends the routine.
    static eng::Routine FadeOutCanvasGroup(eng::CanvasGroup* group, float time);
    static eng::Routine FadeInCanvasGroup(eng::CanvasGroup* group, float time);

    // Pulses the button's object between scale 1 and 1.3 without end (ease in-out elastic).
    static void PulsatingEffect(eng::Button* button);
    // Cancels every tween of the button's object; the scale stays where the pulse left it.
    static void CancelPulsatingEffect(eng::Button* button);

    // A copy of the image's object, under parent, flies from the image's world position to
    // target (world) and is destroyed at the end, after the callback. needDisableImage hides
    // the source; needSetUI makes the copy opaque white on its own canvas above the UI.
    static void FlyEffect(eng::UiImage* image, eng::Vec3 target, eng::GameObject* parent,
                          std::function<void()> callback, bool needDisableImage, bool needSetUI);
    // A copy showing picture flies to firstTarget (2 s), calls the callback and, 1 s later,
    // sends a second copy on to secondTarget with FlyEffect while it hides itself.
    static void FlyEffect_2(eng::UiImage* image, eng::Vec3 firstTarget, eng::Vec3 secondTarget,
                            eng::GameObject* parent, eng::Sprite picture, std::function<void()> callback);

    // Tweens the image's fill amount, owned by the image's object.
    static void LTSetFillAmount(eng::UiImage* image, float from, float to, float time);

    // A new list in random order; the input ends empty.
    template <typename T>
    static std::vector<T> ShuffleList(std::vector<T>& list, eng::Random& random = eng::Random::Rules()) {
        std::vector<T> result;
        result.reserve(list.size());
        while (!list.empty()) {
            const int index = random.Range(0, static_cast<int>(list.size()));
            result.push_back(std::move(list[static_cast<size_t>(index)]));
            list.erase(list.begin() + index);
        }
        return result;
    }
};

struct SharpTools {
    // Fisher-Yates from the end, in place.
    template <typename T>
    static void Shuffle(std::vector<T>& list, eng::Random& random = eng::Random::Rules()) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = random.Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }
};

struct HelperFunctions {
    // The name of the operation that called it. The compilers' own builtin, taken as a default
    // argument, names the caller; std::source_location is not there with every compiler this
    // builds with (the standard library's needs a builtin an older Clang lacks).
    static std::string GetCurrentMethod(const char* caller = __builtin_FUNCTION());
    // The first object named name among object and its descendants, depth first; inactive
    // ones (and what lies below them) only with includeInactive.
    static eng::GameObject* GetChildGameObject(eng::GameObject* object, std::string_view name,
                                               bool includeInactive);
    // The target's position in the anchor's space: local positions summed up the parent chain,
    // each step scaled by the next parent's scale (the anchor's included); z is 0. The target
    // must lie below the anchor; the walk stops at the root otherwise.
    static eng::Vec3 GetObjectLocalPositionOnUICanvas(const eng::Transform& target,
                                                      const eng::Transform& anchor);
    static eng::Vec3 GetScaleCorrectPosition(eng::Vec3 position, eng::Vec3 scale) {
        return {position.x * scale.x, position.y * scale.y, 0};
    }
};

struct RectTransformExtension {
    // The element's screen rectangle, top-left origin (y down), from its top-left and
    // bottom-right world corners projected through the canvas (its camera, or none for an
    // overlay).
    static eng::Rect GetScreenRect(const eng::RectTransform& rect, const eng::Canvas& canvas);
};

struct TransformExtensions {
    // The scene-graph layer of the object and of every descendant.
    static void SetLayer(eng::GameObject& object, int layer);
};

} // namespace rw::ui
