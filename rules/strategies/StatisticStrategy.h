#pragma once
// The level's result: win, out of moves, the reshuffle window and the statistics.
// For now it counts the level's goals when the board is set up and answers the end of moves
// with the reshuffle: input paused, the reshuffle notice opened, and a second later the pieces
// redrawn. The win, the loss and the statistics follow.

#include <vector>

#include "board/IBoardStrategy.h"

namespace rw::rules {

class StatisticStrategy : public rw::board::IBoardStrategy {
public:
    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    // Counts the level's and each area's goals (gold tiles, ground, sand, grass, crates and
    // dirt, fog, iron bars, chains) from the built board.
    void CalculateTilesToClearCount(rw::board::MatchBoard& board);

private:
    void OnNoMoreMove(rw::board::MatchBoard& board);
};

} // namespace rw::rules
