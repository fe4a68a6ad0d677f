#pragma once
// Crates (and the dirt and top dirt cells that stand in for them, and an obstacle cell whose tile
// is a blocker) break one layer when a match happens beside them: every cell a match removes,
// and every cell a blast or a power-up names with BVT_CheckCrate, breaks its four orthogonal
// neighbours (above, left, right, below). Gem blockers and iron bars are cells of their own
// kind and are left to their own rules and to blasts. A blocker breaks at most once per check of a match, however many
// of the match's cells touch it: its layer is gone at the first touch.
//
// In a cave, where the rows of crates stack above the board the player sees, a break also takes
// the crate a fixed number of rows further up (6 rows above the matched cell for a neighbour
// beside it, 8 for one above, 4 for one below), so the cave's rows keep up with the visible ones.
//
// No state of its own; every break goes through the board (tile-removal action, points, the
// statistic event).

#include <set>
#include <vector>

#include "board/IBoardStrategy.h"

namespace rw::rules {

class CrateStrategy : public rw::board::IBoardStrategy {
public:
    static constexpr int POINTS_FOR_BLOCKER = 5;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    void CheckCrate(rw::board::MatchBoard& board, rw::board::BoardPos position);
    void DestroyAllTopCrates(rw::board::MatchBoard& board, rw::board::Cell* cell);

private:
    // Whether a check may break the cell: a crate, or an obstacle cell whose tile is a blocker,
    // that this check has not broken yet.
    bool Breakable(const rw::board::Cell& cell) const;
    void Break(rw::board::MatchBoard& board, rw::board::Cell& cell);

    // The cells broken by the match (or the single check) being handled.
    std::set<const rw::board::Cell*> _broken;
};

} // namespace rw::rules
