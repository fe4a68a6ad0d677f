#pragma once
// The contract between the board and its board strategies (one strategy per level feature:
// obstacles, portals, chests, saving, statistics, ...). The strategies live above the board
// (rules/); the board only knows this interface.
//
// The board calls every strategy of its list in list order, the next one only after the
// previous one returned:
// - OnInit once inside MatchBoard::Init, after the cells have their first pieces and before the
//   camera goes to the first area; a strategy keeps the board and subscribes its handlers here.
// - Update once per board frame step, right after the match rules' own Update, unless the
//   board is paused for strategies.
// - OnMatch for every group of cells taken off the board; `aCell` is read-only to strategies.
// - OnSetValue for every board event. A strategy may send board events from any operation; the
//   nested broadcast reaches the whole list (the sender too) before the outer one moves on.
// - OnUnInit once at tear-down, after BVT_UnloadLevel; a strategy removes its handlers here.
// - OnLevelComplete is never called by the board.
// Strategies must not add or remove strategies during a broadcast.

#include <vector>

#include "board/BoardEvents.h"
#include "board/model/BoardPos.h"

namespace rw::board {

class Cell;
class MatchBoard;

class IBoardStrategy {
public:
    IBoardStrategy() = default;
    IBoardStrategy(const IBoardStrategy&) = delete;
    IBoardStrategy& operator=(const IBoardStrategy&) = delete;
    virtual ~IBoardStrategy() = default;

    virtual void OnMatch(MatchBoard& board, RefreshType type, BoardPos lastCell,
                         const std::vector<Cell*>& aCell) = 0;
    virtual void Update(MatchBoard& board, float dt) = 0;
    virtual void OnInit(MatchBoard& board) = 0;
    virtual void OnUnInit() = 0;
    virtual void OnSetValue(MatchBoard& board, BoardValueType type, int id, float value,
                            BoardPos boardPos) = 0;
    virtual void OnLevelComplete(MatchBoard& board) = 0;
};

} // namespace rw::board
