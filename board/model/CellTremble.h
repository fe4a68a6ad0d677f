#pragma once
// The chip shake: while time is left the chip jumps to a new random offset every 0.02 s
// (cosmetic random stream). The cell steps it each frame and puts the chip back when it ends.

#include "engine/core/Math.h"

namespace rw::board {

class CellTremble {
public:
    static constexpr float OffsetInterval = 0.02f;

    void StartTremble(float strength, float time);
    void SetStrength(float newStrength);
    void Update(float dt);
    bool IsDone() const { return _shakeTime <= 0.0f; }

private:
    float _shakeStrength = 0.0f;
    float _shakeTime = 0.0f;
    float _shakeInTimer = 0.0f;

public:
    eng::Vec2 Offset;
};

} // namespace rw::board
