/*
 * Fires three parallel line blasts, one through the starting cell and one on each side of it. All
 * three are handed to the board's runner and run on by themselves; this action does not wait for
 * them and completes as soon as its own runner is empty.
 */
#include "board/actions/GetTripleLineAction.h"

#include "board/MatchBoard.h"
#include "board/model/Cell.h"

namespace rw::board {

GetTripleLineAction::GetTripleLineAction(MatchBoard& board, Cell* startingCell, BlowLineType lineType)
    : _board(&board), _startingCell(startingCell), _worker(std::make_unique<rw::core::QActionWorker>()),
      _lineType(lineType) {
    BoardArea = startingCell ? startingCell->AreaIndex : 0;
}

bool GetTripleLineAction::CouldStartLineFromCell(const Cell* cell) {
    // Looser than the blast's own test: a side cell that cannot be blown still starts its line.
    return cell && !cell->IsBorder();
}

void GetTripleLineAction::Start() {
    Cell* start = _startingCell.Get();
    if (!start) {
        return;
    }
    _board->AddParalelAction(std::make_shared<GetLineAction>(*_board, start, _lineType, true));
    const BoardPos p = start->BoardPos;
    const bool vertical = _lineType == BlowLineType::Vertical;
    // A vertical blast from (4, 2) adds lines from (3, 2) and (5, 2). Only the middle line plays
    // the pops.
    const BoardPos sides[2] = {vertical ? BoardPos{p.x - 1, p.y} : BoardPos{p.x, p.y - 1},
                               vertical ? BoardPos{p.x + 1, p.y} : BoardPos{p.x, p.y + 1}};
    for (const BoardPos side : sides) {
        Cell* cell = _board->GetCell(side);
        if (CouldStartLineFromCell(cell)) {
            _board->AddParalelAction(std::make_shared<GetLineAction>(*_board, cell, _lineType, false));
        }
    }
}

void GetTripleLineAction::Update(float dt) {
    _worker->UpdateActions(dt);
    if (!_worker->HasActions()) {
        SetComplete();
    }
}

} // namespace rw::board
