#pragma once
// Removes the pieces of one cell or of a list of cells: the one way matched pieces, pieces hit
// by a line blast and pieces hit by a power-up leave the board.
//
// Start sorts the cells: a piece under ice stays (the ice melts at once when a bomb or power-up
// marked it RemoveIceWithBomb); a chained piece stays and its chain loses one level, the cell
// kept locked until End so the rules cannot match it again in the same pass (a chained cell
// already locked by such a hit is left alone); portal gems, fog and spider-web cells are left
// to their strategies. Every other cell is locked, its settle broken, and each piece is
// announced (BVT_ChipGet, before its object goes) with an optional grow-and-fade effect. The
// pieces disappear on the first update; the action completes once its duration has passed (one
// update with the usual 0.01 s, 0.3 s for a triggered special piece) and is ended on the next
// update: only then are the cells unlocked (except one a fall has started into meanwhile, which
// the fall unlocks) and the area refreshed, which brings the falls and the refill.
//
// Counts as a running movement (FallCellAction::FallCount) from Start to End. Cells are held by
// weak handle: a cell that is gone by then is skipped.

#include <memory>
#include <vector>

#include "core/QAction.h"
#include "core/QActionWorker.h"
#include "engine/core/Object.h"
#include "profile/BoardRecords.h"

namespace rw::board {

class Cell;
class MatchBoard;

class GetCellAction : public rw::core::QAction {
public:
    static constexpr float DefaultDuration = 0.01f;
    static constexpr float SpecialChipDuration = 0.3f;

    GetCellAction(MatchBoard& board, Cell* cell, bool showEffect);
    GetCellAction(MatchBoard& board, const std::vector<Cell*>& cells, bool showEffect);

    void Start() override;
    void Update(float dt) override;
    void End() override;

    void SetDuration(float seconds) { _endTime = seconds; }
    void SetCouldRefresh(bool couldRefresh) { _couldRefresh = couldRefresh; }

    // Lowers a chain by one level (a double chain becomes single, a single one goes).
    void TryRemoveOneLevelOfChain(Cell& cell);
    // Takes the pieces of the cells still in the list off the board.
    void RemoveChipObjects();
    // Raises the running level's quest counter for the piece, when the level counts pieces.
    void CheckChipTypeForQuest(rw::profile::ChipType chipType, int areaIndex);

private:
    using CellRef = eng::Handle<Cell>;

    void Init();

    float _time = 0.0f;
    float _endTime = DefaultDuration;
    std::vector<CellRef> _cells;
    bool _couldRefresh = true;
    MatchBoard* _board;
    bool _showEffect = true;
    std::vector<CellRef> _lockedCells;
    std::unique_ptr<rw::core::QActionWorker> _worker;
    bool _counted = false;
};

} // namespace rw::board
