#pragma once
// The reshuffle of a board that has no move left: the board's pieces are redrawn until a move
// exists (at most MaxRolls times; the last roll stands even without one), then every redrawn
// piece drops in again and the input pause the no-more-moves answer set is lifted.
//
// An operation of the board, kept with the rules because it is the rules' draws and search
// that it runs: it works through the board's MatchCore, so it needs nothing of MatchStrategy.
// Called by the level's statistics strategy, 1 second after BVT_NoMoreMove, while the
// reshuffle notice shows. The drops are NewCellActions on the board's runner and end with it.

#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "profile/BoardRecords.h"

namespace rw::rules {

inline constexpr int MaxRolls = 5;

// Rolls, searches, replays and lifts the pause. Returns the number of rolls made.
int Reshuffle(rw::board::MatchBoard& board);
// One roll: every rollable piece gets a new kind. On a normal board the active rectangle is
// rolled, on any other board every cell of the map.
void ReshuffleChips(rw::board::MatchBoard& board);
// The new kind of the piece at (x, y): the ordinary draw with its re-draws against the left
// and upper neighbours; the tutorial's forced kinds do not apply.
rw::profile::ChipType GenerateNewChipForReshuffle(rw::board::MatchBoard& board, int x, int y);
// An ordinary piece the reshuffle may redraw: a piece with its object on a normal or obstacle
// cell, and neither a portal gem nor a gem-blocker key.
bool IsRollable(const rw::board::Cell* cell);

} // namespace rw::rules
