#pragma once
// The intro's storm, drawn on the UI canvas over the castle pictures. The player (the keeper's
// RainParticles and LightningParticles) only activates and deactivates these objects:
//   IntroRain   scrolls its two sheets of streaks (each the size of its object) down the
//               screen, B always stacked right above A, and starts over once A has fallen
//               its own height, so the rain falls without a seam while its object is active.
//   IntroFlash  lights the screen each time its object becomes active (up over 0.06 s, out
//               over 0.4 s: the white cover and the bolt fade together) and then deactivates
//               its object, so the next activation flashes again.
// Both run on scaled time; the flash's fade is a tween bound to its object. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace rw::ui {

class IntroRain : public eng::Component {
public:
    float Speed = 1600; // canvas units per second

    eng::Handle<eng::RectTransform> SheetA, SheetB;

protected:
    void Update() override;

private:
    float _fallen = 0; // how far sheet A has fallen below its place, less than a sheet
};

class IntroFlash : public eng::Component {
public:
    static constexpr float RiseTime = 0.06f;
    static constexpr float FadeTime = 0.4f;
    static constexpr float Peak = 0.9f;

    eng::Handle<eng::CanvasGroup> Group;

protected:
    void OnEnable() override;
};

} // namespace rw::ui
