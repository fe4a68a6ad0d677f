#pragma once
// The level player's choice of move on a board at rest, apart from its run: `leveltool` plays
// the board harness with it and `gamebot` plays the shipped game with it, so both make the
// same kind of choice on the same board.
//
// The moves are the swaps the rules' move search offers (each counted once, in the order the
// search found them); the player takes the move the game's own hint would show or, with a
// given probability, a random one of them, drawn from a random stream of the caller's.

#include <string>
#include <utility>
#include <vector>

#include "board/model/BoardPos.h"

namespace eng {
class Random;
}

namespace rw::board {
class MatchBoard;
}

namespace rw::tools {

using LevelMove = std::pair<rw::board::BoardPos, rw::board::BoardPos>;

// The rules' swap candidates as distinct moves, in the order the search found them; on a board
// of several areas, those of the active area only.
std::vector<LevelMove> Candidates(rw::board::MatchBoard& board, bool gold);

// The move the game's own hint would show; once the active area's gold is gone, the first
// of the moves nearest to what still keeps the area from being cleared (a rune's rock, crates,
// fog, chains). `all` must not be empty.
LevelMove HintMove(rw::board::MatchBoard& board, const std::vector<LevelMove>& all);

// A special piece swapped with a neighbour is a move even without a run. The rules do not
// reshuffle a board that still holds one, so without it such a board would end the run.
std::vector<LevelMove> SpecialPieceMoves(rw::board::MatchBoard& board);

struct ChosenMove {
    LevelMove move;
    bool random = false;
};

// With probability randomShare a random one of `moves` (not empty), else the hint's move.
ChosenMove ChooseMove(rw::board::MatchBoard& board, const std::vector<LevelMove>& moves, eng::Random& random,
                      float randomShare);

// What the player does about the board's obstacles before its next swap, on a board at rest.
// It uses an item as soon as it holds the one a locked obstacle of the active area needs (the
// board then opens the area and moves into it), and once the active area is cleared it moves
// through an opened obstacle into an area still to clear, as the move button would.
struct ObstacleStep {
    enum class Kind {
        None,      // swap as usual
        UseItem,   // the pop-up's use button on `obstacleId` with `item`
        Move,      // the move button of `obstacleId`, into `area`
        AwaitItem, // the active area is cleared and its obstacle's item may still be flying in
    };
    Kind kind = Kind::None;
    int obstacleId = -1;
    std::string item;
    int area = -1;
};

ObstacleStep NextObstacleStep(rw::board::MatchBoard& board);

// Raises what the pop-up's button (UseItem) or the move button (Move) raises; other steps
// raise nothing.
void TakeObstacleStep(const ObstacleStep& step);

} // namespace rw::tools
