#pragma once
// The tornado needs no target: a wind sweeps the board, every spider web of the active area
// starts to shake at a random moment between 0.2 s and 2 s, shakes harder for 0.7 s and then
// flies off to the side. After 4 s the tornado completes; End turns every web cell it found
// back into a normal cell and clears the level's IsPowerupWorks (set by the power-up strategy
// when it uses a tornado charger).

#include <map>
#include <vector>

#include "board/model/CellTremble.h"
#include "board/powerups/PowerUpsBase.h"

namespace rw::board {

// One web's shaking.
struct WindData {
    float Timer = 0.0f;
    CellTremble Tremble;
};

class Tornado : public PowerUpsBase {
public:
    static constexpr float BLOCKER_SHAKE_STRENGTH = 0.06f;
    static constexpr float BLOCKER_SHAKE_TIME = 1.0f;
    static constexpr float Duration = 4.0f;
    static constexpr float ShakeTime = 0.7f;
    static constexpr float MinShakeDelay = 0.2f;
    static constexpr float MaxShakeDelay = 2.0f;
    static constexpr float FlyTime = 0.7f;
    static constexpr float TurnTime = 1.0f;
    static constexpr float RefreshDelay = 0.25f;
    static constexpr float EffectLife = 5.0f;
    static constexpr int EndBonusId = 4;

    void Start() override;
    void Update(float dt) override;
    void End() override;
    bool CanRunBonus() override { return true; }

    int WebCount() const { return static_cast<int>(_cells.size()); }

private:
    void StartTremblingAndFly(Cell& cell);
    void BlowWebAway(Cell& cell);

    float _time = 0.0f;
    std::vector<eng::Handle<Cell>> _cells;
    std::map<int, std::pair<eng::Handle<Cell>, WindData>> _windDatas; // by the cell's unique id
};

} // namespace rw::board
