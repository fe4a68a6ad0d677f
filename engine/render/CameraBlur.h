#pragma once
// A blur of what a camera draws, for a window that wants the world behind it out of focus.
//
// Put on the main camera's object: while the component is enabled and blurSize is above 0, the
// render system draws the world pass again, shifted in a ring of directions by up to
// blurSize x (screen height / 360) pixels, each copy over the picture so far at alpha 1 / (n + 1)
// for the n-th copy. It is made of ordinary draw commands, so the SDL, software and headless
// renderers show the same picture and tests can read it from the draw list. Every command of a
// copy is blended at the copy's alpha on its own (the renderers have no layers to composite a
// copy as one picture), so stacked art, the camera's background included, mixes: edges soften
// and the picture fades towards the colours beneath, a soft-focus look that serves behind a
// shaded window but is no true blur. Only the world is blurred; the overlays (the UI) drawn
// after it stay sharp.
//
// The cost is the world's commands once more per tap (Taps, below), paid only while blurring.

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class DrawList;

class CameraBlur : public Component {
public:
    // Copies drawn over the sharp picture: two rings of six.
    static constexpr int Taps = 12;
    // Pixels of shift per unit of blurSize on a screen 360 pixels high; taller screens scale.
    static constexpr float PixelsPerSizeAt360 = 1.0f;

    float blurSize = 0;

    // The widest shift in pixels on a screen of this height.
    float Radius(float screenHeight) const;

    // Appends the shifted copies of the commands from `first` on; nothing for a radius under
    // a tenth of a pixel.
    static void Apply(DrawList& list, size_t first, float radius);
};

} // namespace eng
