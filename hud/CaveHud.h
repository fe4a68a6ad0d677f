#pragma once
// The board HUD's cave widgets, placed in the board window's layout; they only react to events.
//
// CaveMeter: the depth meter beside a cave. Hidden until the first depth report of a cave
// (OnCaveMarkerPositionChangedEvent); a report places its Marker between StartMarkerY (depth 0)
// and BottomCavePositionY (the bottom), in 1 s when animated, at once otherwise, a new report
// cancelling a running move; "MoveToBotoom" slides it to the bottom in 3 s. The cave's back
// button (OnCaveExitEvent) hides it.
//
// CaveTransitionFader: the black veil over the jump into and out of a cave. On
// OnStartFadeToCaveTransition it fades its FaderImage in from clear to black in 1 s (ease-in
// sine), holds 0.2 s and fades back out in 1 s, then hides: black at 1 s, clear at 2.2 s. A new
// request during a run starts the run again from clear.
//
// Lantern: listens for the end of a cave (OnPlayFinalCaveAnimation) and does nothing with it.
//
// Each subscribes in Awake and unsubscribes in OnDestroy; the meter and the fader hide
// themselves when they first start unless a request has already shown them. Their tweens are
// bound to their own objects. Main thread only.

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/ui/UiImage.h"

namespace rw::hud {

class CaveMeter : public eng::Component {
public:
    static constexpr float MoveTime = 1.0f;
    static constexpr float BottomMoveTime = 3.0f;

    eng::Handle<eng::GameObject> Marker;
    float StartMarkerY = 0.0f;
    float BottomCavePositionY = -300.0f;

    void UpdatePosition(float position, bool animated);
    void OnCaveMarkerPositionChangedEvent(const core::EventDataPtr& data);
    void OnCaveExitEvent(const core::EventDataPtr& data);
    // The board arrived in an area: out of a cave (a finished cave's way back) the meter goes.
    void OnChangeBoardUIEvent(const core::EventDataPtr& data);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool _shownByEvent = false;
};

class CaveTransitionFader : public eng::Component {
public:
    static constexpr float FadeTime = 1.0f;
    static constexpr float HoldTime = 0.2f;

    eng::Handle<eng::UiImage> FaderImage;

    void OnStartFadeToCaveTransition(const core::EventDataPtr& data);
    void FadeOut();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetColorAlpha(float alpha);
    // One leg of the fade, eased in, on the fader's own tweens.
    eng::Tween FadeAlpha(float from, float to);
    bool _shownByEvent = false;
};

class Lantern : public eng::Component {
public:
    void OnPlayFinalCaveAnimation(const core::EventDataPtr& data);

protected:
    void Awake() override;
    void OnDestroy() override;
};

void RegisterCaveHudComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::hud
