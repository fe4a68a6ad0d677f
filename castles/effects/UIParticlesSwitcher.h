#pragma once
// Keeps a scene particle effect from shining through the windows that open over it: each
// window shown dims it (or stops it, or hides its object), each window hiding brings it back.
// It does not count open windows: every hide restores, every show dims again.
//
// The start colours are read once, when the component wakes; a fade writes start colours
// derived from them, so later changes to the effect's colours are overwritten. Fades are
// tweens owned by the effect's object and cancel each other; the hide-object mode re-shows
// the object ShowTime after the last hide (an earlier pending show is cancelled), unless a
// window opened in between.
//
// Subscribed to the window events from Awake to OnDestroy.

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/render/ParticleSystem.h"

namespace rw::castles {

class UIParticlesSwitcher : public eng::Component {
public:
    static constexpr const char* OtherModesText = "Other modes dont suported"; // error

    bool UseStopPlay = false;
    bool UseObjectActiveSelf = false;
    float ShowTime = 0.25f;
    float HideTime = 0.25f;
    float HidedAlphaCoeficient = 0.5f;

    void OnShowWindow(const core::EventDataPtr& ob);
    void OnHideWindow(const core::EventDataPtr& ob);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetTwoColors(float v);
    eng::Tween FadeStartColor(eng::Color to, float time);

    bool _mustbeShowed = false;
    eng::Handle<eng::ParticleSystem> _particleSystem;
    eng::ParticleColorMode _mode = eng::ParticleColorMode::Color;
    eng::Color _colorMin{1, 1, 1, 1};
    eng::Color _colorMax{1, 1, 1, 1};
    eng::Color _color{1, 1, 1, 1};
    float _minAlpha2Colors = 0;
    float _maxAlpha2Colors = 0;
    float _minAlpha2ColorsDiff = 0;
    float _maxAlpha2ColorsDiff = 0;
    eng::Tween _pendingShow; // the hide-object mode's delayed show
    bool _subscribed = false;
};

} // namespace rw::castles
