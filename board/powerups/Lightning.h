#pragma once
// The lightning is aimed at a chip and strikes every chip of that kind in the active area, one
// after another in order of distance from the target (0.1 s, then 0.03 s more per chip), and
// at End removes them as one match. It completes 1.0 s after its last strike: 1.1 + 0.03 n s
// for n chips. A branching bolt stands above the target while it runs.
//
// Struck cells stay locked until End (special chips until they are fired, iced and chained
// cells until their removal step 0.2 s after the strike, which leaves their chip).

#include <vector>

#include "board/powerups/PowerUpsBase.h"
#include "engine/core/Math.h"

namespace rw::board {

class Lightning : public PowerUpsBase {
public:
    static constexpr float FirstStrikeDelay = 0.1f;
    static constexpr float StrikeStep = 0.03f;
    static constexpr float AfterLastStrike = 1.0f;
    static constexpr float ChipRemovalDelay = 0.2f;
    static constexpr float RefreshDelay = 0.65f;
    static constexpr float StrikeEffectLife = 0.6f;
    static constexpr int EndBonusId = 3;
    static constexpr int AnalyticsLevel = 8;
    // The bolt reaches this many world units above the target.
    static constexpr float BranchHeight = 6.0f;

    static bool CanGetCell(const MatchBoard& board, const Cell* tc);
    // Every valid cell of the active rectangle with the target's chip kind, no portal gems.
    static std::vector<Cell*> GetCells(PowerUpType type, const MatchBoard& board, BoardPos pos);

    void Start() override;
    void Update(float dt) override;
    void End() override;
    bool CanRunBonus() override;

    float EndTime() const { return _endTime; }
    // The struck cells in strike order (nearest first).
    const std::vector<eng::Handle<Cell>>& StrikeOrder() const { return _order; }

private:
    void AddCellWithLightning(Cell& cell);
    void RemoveChipFromCell(Cell& cell);
    void CreateBranchLightning(eng::Vec3 from);

    std::vector<eng::Handle<eng::GameObject>> _branchesObj;
    float _time = 0.0f;
    float _endTime = 5.0f;
    std::vector<eng::Handle<Cell>> _cells;
    std::vector<eng::Handle<Cell>> _order;
};

} // namespace rw::board
