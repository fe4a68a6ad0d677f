#pragma once
// Value tweens (filled in by the tween module).

namespace eng {

class TweenManager {
public:
    void Step(float dt, float unscaledDt);
    void KillAll();
};

} // namespace eng
