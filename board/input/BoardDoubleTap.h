#pragma once
// The scene controller's double-tap rule: a release that follows the previous release within
// MaxDelay seconds and MaxDistance screen pixels (both inclusive) is a double tap. After a
// double tap the timer stops (-1) until the next release, so a third quick tap starts a new
// pair instead of completing another one.
//
// The timer only runs while the board receives input: the scene controller calls Tick once per
// frame in which the touch reaches the board, and Release for every release it sees (whatever
// the board's pause), then hands a double tap to the input state's MouseDoubleClick before
// that release's MouseUp.

#include "engine/core/Math.h"

namespace rw::board {

class BoardDoubleTap {
public:
    static constexpr float MaxDelay = 1.5f;
    static constexpr float MaxDistance = 30.0f;

    void Tick(float dt);
    // True when this release completes a double tap.
    bool Release(eng::Vec2 pos);

    float LastMouseUpEventTimer() const { return _lastMouseUpEventTimer; }

private:
    // Seconds since the last release; -1 right after a double tap (not counting).
    float _lastMouseUpEventTimer = 0.0f;
    eng::Vec2 _lastMouseUpPosition{0, 0};
};

} // namespace rw::board
