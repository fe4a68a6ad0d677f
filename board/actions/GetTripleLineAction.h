#pragma once
// The blast of two bombs swapped with each other: three parallel line blasts, the middle one
// from the starting cell with its pops, the two beside it (left and right of a vertical line,
// above and below a horizontal one) silent. A side line starts only from a cell of the board
// that is not a border cell.
//
// The three lines are queued side by side on the board's runner at Start and run on by
// themselves; this action has nothing left to do and completes on its first update.

#include <memory>

#include "board/actions/GetLineAction.h"
#include "core/QAction.h"
#include "core/QActionWorker.h"
#include "engine/core/Object.h"

namespace rw::board {

class Cell;
class MatchBoard;

class GetTripleLineAction : public rw::core::QAction {
public:
    GetTripleLineAction(MatchBoard& board, Cell* startingCell, BlowLineType lineType);

    void Start() override;
    void Update(float dt) override;

    static bool CouldStartLineFromCell(const Cell* cell);

private:
    MatchBoard* _board;
    eng::Handle<Cell> _startingCell;
    // Stays empty: the lines run on the board's runner.
    std::unique_ptr<rw::core::QActionWorker> _worker;
    BlowLineType _lineType;
};

} // namespace rw::board
