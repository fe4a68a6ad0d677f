/*
 * Times the gap between releases and compares squared distances, so 30 pixels becomes a limit of
 * 900 with no square root; a release that completes no pair starts one.
 */
#include "board/input/BoardDoubleTap.h"

namespace rw::board {

void BoardDoubleTap::Tick(float dt) {
    if (_lastMouseUpEventTimer >= 0.0f) {
        _lastMouseUpEventTimer += dt;
    }
}

bool BoardDoubleTap::Release(eng::Vec2 pos) {
    const eng::Vec2 d = pos - _lastMouseUpPosition;
    const bool near = d.x * d.x + d.y * d.y <= MaxDistance * MaxDistance;
    if (_lastMouseUpEventTimer >= 0.0f && _lastMouseUpEventTimer <= MaxDelay && near) {
        _lastMouseUpEventTimer = -1.0f;
        return true;
    }
    _lastMouseUpEventTimer = 0.0f;
    _lastMouseUpPosition = pos;
    return false;
}

} // namespace rw::board
