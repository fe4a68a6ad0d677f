/*
 * Subtracts each step from the time left and completes at zero or below.
 */
#include "core/WaitAction.h"

namespace rw::core {

void WaitAction::Update(float dt) {
    _time -= dt;
    if (_time <= 0.0f) {
        SetComplete();
    }
}

} // namespace rw::core
