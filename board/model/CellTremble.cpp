#include "board/model/CellTremble.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace rw::board {

void CellTremble::StartTremble(float strength, float time) {
    _shakeStrength = strength;
    _shakeTime = time;
    _shakeInTimer = 0.0f;
}

void CellTremble::SetStrength(float newStrength) {
    _shakeStrength = newStrength;
    Update(0.0f);
}

void CellTremble::Update(float dt) {
    _shakeTime = std::max(0.0f, _shakeTime - dt);
    _shakeInTimer += dt;
    if (_shakeInTimer >= OffsetInterval) {
        // A negative strength shakes as much as its size; the range must not be reversed.
        const float s = std::abs(_shakeStrength);
        auto& random = eng::Random::Cosmetic();
        Offset = {random.Range(-s, s), random.Range(-s, s)};
        _shakeInTimer = 0.0f;
    }
}

} // namespace rw::board
