#pragma once
// The scene-transition fade: the screen goes to a colour over the fade time, holds it, and
// comes back over the fade time again, by itself across a scene load (its object survives
// scene changes). A new Fade while one runs starts over from the present alpha, so the screen
// is fully covered one fade time after the last request.
//
// The fade keeps its alpha; what draws it is the draw function (app/ or the window library
// installs it), called every frame after the game's update while the alpha is above 0.

#include <functional>

#include "core/Singleton.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"

namespace rw::core {

class SceneFader : public Singleton<SceneFader> {
public:
    void Fade(eng::Color color, float fadeTime, float holdTime);
    // The colour with the present alpha.
    eng::Color CurrentColor() const { return {_color.r, _color.g, _color.b, _alpha}; }
    float Alpha() const { return _alpha; }
    bool IsFading() const { return _alpha > 0 || _phase.IsActive(); }

    std::function<void(eng::Color)> draw;

protected:
    void LateUpdate() override;

private:
    eng::Color _color{0, 0, 0, 1};
    float _alpha = 0;
    eng::Tween _phase;
};

} // namespace rw::core
