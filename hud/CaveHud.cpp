/*
 * Three components hook handlers to static event lists in Awake and take them off in OnDestroy.
 * The meter turns a reported depth into the marker's local Y and moves it by tween or at once. The
 * fader chains its run through completion callbacks: fade in, a delayed call for the hold, fade
 * out, then deactivation. The callbacks hold a handle and test it before use, because a step can
 * fire later than the call that set it up.
 */
#include "hud/CaveHud.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "hud/RunningLevel.h"
#include "profile/BoardRecords.h"

namespace rw::hud {

namespace {

using core::EventManager;
using core::MethodContainer;
namespace Keys = core::EventKeys;

} // namespace

// ---------------------------------------------------------------- CaveMeter

void CaveMeter::Awake() {
    EventManager::OnCaveMarkerPositionChangedEvent +=
        MethodContainer(this, &CaveMeter::OnCaveMarkerPositionChangedEvent);
    EventManager::OnCaveExitEvent += MethodContainer(this, &CaveMeter::OnCaveExitEvent);
    EventManager::OnChangeBoardUIEvent += MethodContainer(this, &CaveMeter::OnChangeBoardUIEvent);
}

void CaveMeter::OnDestroy() {
    // Each removal builds a new container from the same object and method as in Awake, so the two
    // lists must be kept in step when an event is added or dropped.
    EventManager::OnCaveMarkerPositionChangedEvent -=
        MethodContainer(this, &CaveMeter::OnCaveMarkerPositionChangedEvent);
    EventManager::OnCaveExitEvent -= MethodContainer(this, &CaveMeter::OnCaveExitEvent);
    EventManager::OnChangeBoardUIEvent -= MethodContainer(this, &CaveMeter::OnChangeBoardUIEvent);
}

// The handlers are live from Awake on, so a report can come before Start; without the flag, Start
// would hide a meter that had just been shown.
void CaveMeter::Start() {
    if (!_shownByEvent) {
        gameObject().SetActive(false);
    }
}

void CaveMeter::OnCaveMarkerPositionChangedEvent(const core::EventDataPtr& data) {
    // Set before the activation, so a Start that runs from here on leaves the meter visible.
    _shownByEvent = true;
    gameObject().SetActive(true);
    // A report without a payload only shows the meter and leaves the marker where it is.
    if (!data) {
        return;
    }
    // Only the presence of the key counts; its value is not read, and Position and Animated are
    // ignored.
    if (data->Has(Keys::MoveToBotoom)) {
        if (eng::GameObject* marker = Marker.Get()) {
            eng::Tweens::Kill(marker);
            eng::Tweens::MoveLocalY(marker->transform(), BottomCavePositionY, BottomMoveTime);
        }
        return;
    }
    const core::EventValue* position = data->Find(Keys::Position);
    const core::EventValue* animated = data->Find(Keys::Animated);
    // A missing key or a value of another type falls back to depth 0 and an immediate move.
    UpdatePosition(position ? position->TryAs<float>().value_or(0.0f) : 0.0f,
                   animated ? animated->TryAs<bool>().value_or(false) : false);
}

void CaveMeter::UpdatePosition(float position, bool animated) {
    eng::GameObject* marker = Marker.Get();
    if (!marker) {
        return;
    }
    const float depth = std::clamp(position, 0.0f, 1.0f);
    const float y = StartMarkerY + depth * (BottomCavePositionY - StartMarkerY);
    // Needed for the immediate move too: a tween still running would overwrite the new position on
    // its next step.
    eng::Tweens::Kill(marker);
    if (animated) {
        eng::Tweens::MoveLocalY(marker->transform(), y, MoveTime);
    } else {
        eng::Vec3 at = marker->transform().localPosition;
        at.y = y;
        marker->transform().localPosition = at;
    }
}

void CaveMeter::OnChangeBoardUIEvent(const core::EventDataPtr&) {
    const profile::MatchLevelData* level = CurrentMatchLevelData();
    const profile::FieldAreaData* area = level ? level->ActiveAreaData() : nullptr;
    // No level or no active area counts as being out of a cave. On a cave board the meter is left
    // as it is, not shown.
    if (!area || area->BoardType != profile::BoardType::Cave) {
        gameObject().SetActive(false);
    }
}

void CaveMeter::OnCaveExitEvent(const core::EventDataPtr&) {
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------- CaveTransitionFader

void CaveTransitionFader::Awake() {
    EventManager::OnStartFadeToCaveTransition +=
        MethodContainer(this, &CaveTransitionFader::OnStartFadeToCaveTransition);
}

void CaveTransitionFader::OnDestroy() {
    EventManager::OnStartFadeToCaveTransition -=
        MethodContainer(this, &CaveTransitionFader::OnStartFadeToCaveTransition);
}

void CaveTransitionFader::Start() {
    if (_shownByEvent) {
        return;
    }
    if (eng::UiImage* image = FaderImage.Get()) {
        image->SetEnabled(false);
    }
    gameObject().SetActive(false);
}

void CaveTransitionFader::SetColorAlpha(float alpha) {
    if (eng::UiImage* image = FaderImage.Get()) {
        image->color = {0, 0, 0, alpha};
    }
}

void CaveTransitionFader::OnStartFadeToCaveTransition(const core::EventDataPtr&) {
    _shownByEvent = true;
    gameObject().SetActive(true);
    eng::UiImage* image = FaderImage.Get();
    if (!image) {
        return;
    }
    image->SetEnabled(true);
    // The fades and the hold's delayed call all target this game object, so one kill cancels
    // whichever is pending; a leftover fade-out would otherwise deactivate the veil in the middle
    // of the new run.
    eng::Tweens::Kill(&gameObject());
    const eng::Handle<CaveTransitionFader> self(this);
    FadeAlpha(0.0f, 1.0f).OnComplete([self] {
        if (!self) {
            return;
        }
        eng::Tweens::DelayedCall(HoldTime, [self] {
            if (self) {
                self->FadeOut();
            }
        }).SetTarget(&self->gameObject());
    });
}

// Returns the tween so that the caller can attach its own completion: the hold after the fade in,
// the deactivation after the fade out.
eng::Tween CaveTransitionFader::FadeAlpha(float from, float to) {
    const eng::Handle<CaveTransitionFader> self(this);
    return eng::Tweens::Value(from, to, FadeTime,
                              [self](float a) {
                                  if (self) {
                                      self->SetColorAlpha(a);
                                  }
                              })
        .SetEase(eng::Ease::InSine)
        .SetTarget(&gameObject());
}

void CaveTransitionFader::FadeOut() {
    const eng::Handle<CaveTransitionFader> self(this);
    FadeAlpha(1.0f, 0.0f).OnComplete([self] {
        if (!self) {
            return;
        }
        // Restores the resting state that Start sets up, image disabled and object inactive; the
        // next request undoes both.
        if (eng::UiImage* image = self->FaderImage.Get()) {
            image->SetEnabled(false);
        }
        self->gameObject().SetActive(false);
    });
}

// ---------------------------------------------------------------- Lantern

void Lantern::Awake() {
    EventManager::OnPlayFinalCaveAnimation += MethodContainer(this, &Lantern::OnPlayFinalCaveAnimation);
}

void Lantern::OnDestroy() {
    EventManager::OnPlayFinalCaveAnimation -= MethodContainer(this, &Lantern::OnPlayFinalCaveAnimation);
}

void Lantern::OnPlayFinalCaveAnimation(const core::EventDataPtr&) {}

// The strings are the names templates use, so they must stay in step with the templates. The
// durations are compile-time constants and cannot be set there.
void RegisterCaveHudComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<CaveMeter>("CaveMeter")
        .Property("Marker", &CaveMeter::Marker)
        .Property("StartMarkerY", &CaveMeter::StartMarkerY)
        .Property("BottomCavePositionY", &CaveMeter::BottomCavePositionY);
    registry.Register<CaveTransitionFader>("CaveTransitionFader")
        .Property("FaderImage", &CaveTransitionFader::FaderImage);
    registry.Register<Lantern>("Lantern");
}

} // namespace rw::hud
