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
// fog, chains, a cave's dirt, the cell below a gem key or portal gem still on the board).
// `all` must not be empty.
LevelMove HintMove(rw::board::MatchBoard& board, const std::vector<LevelMove>& all);

// A special piece swapped with a neighbour is a move even without a run. The rules do not
// reshuffle a board that still holds one, so without it such a board would end the run.
std::vector<LevelMove> SpecialPieceMoves(rw::board::MatchBoard& board);

struct ChosenMove {
    LevelMove move;
    bool random = false;
};

// With probability randomShare a random one of `moves` (not empty), else the hint's move; on a
// battle board still to win, the game's own best move for the player when it finds one.
ChosenMove ChooseMove(rw::board::MatchBoard& board, const std::vector<LevelMove>& moves, eng::Random& random,
                      float randomShare);

// What the player does about the board's obstacles before its next swap, on a board at rest.
// It uses an item as soon as it holds the one a locked obstacle of the active area needs (the
// board then opens the area and moves into it), and once the active area is cleared it moves
// through an opened obstacle or portal into an area still to clear, as the move button would.
// It opens a closed chest of the active area with a key of its kind as soon as it holds one (the
// chest pop-up's use button), and once the active area is cleared and its secret cave is still
// to finish it hands the dock's treasure map to the entrance and taps the entrance (in the cave
// it digs with its usual swaps; the board takes it back once the cave is finished). Gem keys
// need nothing of it: the board sends a collected key to its blockers by itself (the harness
// stands in for the dock's flight, see LevelPlayer). Each step is offered only while the
// feature answers its event, so a board without the feature never waits on it.
struct ObstacleStep {
    enum class Kind {
        None,          // swap as usual
        UseItem,       // the pop-up's use button on `obstacleId` with `item`
        Move,          // the move button of `obstacleId`, into `area`
        AwaitItem,     // the active area is cleared and its obstacle's item may still be flying in
        AwaitFeature,  // a gem key or a chest is at work: the board refuses area moves meanwhile
        UseChestKey,   // the chest pop-up's use button on chest `chestId` with the key `item`
        EnterCave,     // a tap on the entrance `cell`, into the cave `area`, after the dock's
                       // treasure map (`item`, when it holds one) has opened it
    };
    Kind kind = Kind::None;
    int obstacleId = -1;
    std::string item;
    int area = -1;
    int chestId = -1;
    rw::board::BoardPos cell;
    // The board the step is taken on (the tap needs it); null for the steps that only raise.
    rw::board::MatchBoard* board = nullptr;
};

ObstacleStep NextObstacleStep(rw::board::MatchBoard& board);

// Raises what the pop-up's button (UseItem), the move button (Move) or the chest pop-up's button
// (UseChestKey) raises, or what the dock raises for the treasure map and a press on the
// entrance (EnterCave); other steps raise nothing.
void TakeObstacleStep(const ObstacleStep& step);

} // namespace rw::tools
