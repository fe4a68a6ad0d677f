#pragma once
// The fire needs no target: it sets every iced cell strictly inside the active rectangle alight
// at once, and each burning cell, in scan order, melts 0.6 s after ignition plus 0.1 s per cell
// before it: its ice goes, its piece stays, and it is reported as its own one-cell match. The
// fire completes when the last cell has melted, at once when there was none, and clears the
// level's IsPowerupWorks at End (the power-up strategy sets it when it uses a fire charger).

#include <map>
#include <vector>

#include "board/powerups/PowerUpsBase.h"

namespace rw::board {

class Fire : public PowerUpsBase {
public:
    static constexpr float FIRE_SPREAD_SPEED = 0.6f;
    static constexpr float CellStep = 0.1f;

    static bool CanGetCell(const MatchBoard& board, const Cell* tc);
    // Nothing is highlighted.
    static std::vector<Cell*> GetCells(PowerUpType type, const MatchBoard& board, BoardPos pos);

    void Start() override;
    void Update(float dt) override;
    void End() override;
    bool CanRunBonus() override { return true; }

    int BurningCount() const { return static_cast<int>(_newlySpreadedCells.size()); }

private:
    void BurnCell(Cell& cell);
    void FinishFireOnCell(Cell& cell);

    std::vector<eng::Handle<Cell>> _newlySpreadedCells;
    std::map<int, eng::Handle<eng::GameObject>> _fireEffects; // by the cell's unique id
};

} // namespace rw::board
