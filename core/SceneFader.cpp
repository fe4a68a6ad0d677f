#include "core/SceneFader.h"

namespace rw::core {

void SceneFader::Fade(eng::Color color, float fadeTime, float holdTime) {
    _phase.Kill();
    _color = color;
    // Each phase starts from where the last one left the alpha, bound to this component so
    // nothing runs once it is gone.
    _phase =
        eng::Tweens::To<float>([this] { return _alpha; }, [this](float a) { _alpha = a; }, 1.0f, fadeTime)
            .SetTarget(this)
            .OnComplete([this, fadeTime, holdTime] {
                _phase = eng::Tweens::To<float>([this] { return _alpha; }, [this](float a) { _alpha = a; },
                                                0.0f, fadeTime)
                             .SetDelay(holdTime)
                             .SetTarget(this);
            });
}

void SceneFader::LateUpdate() {
    if (_alpha > 0 && draw) {
        draw(CurrentColor());
    }
}

} // namespace rw::core
