#pragma once
// Two pieces swap places along an overshooting curve (0.3 seconds), or, with `back` set (the
// swap makes no match), swap there and come back (0.6 seconds) leaving the model as it was.
//
// The model changes only in End, and only without `back`: the two cells exchange their pieces,
// the swapped-cell list follows a special piece to its new cell, the cascade counter starts
// afresh and the portal and gem-blocker strategies hear of a gem or key that moved. Either way
// End schedules a player's refresh (RT_Humman) of the area and sets ClearSwappedCells.
//
// Both cells are locked from Start to End, so the rules cannot select, match or move them
// meanwhile, and the swap counts as a running movement (FallCellAction::FallCount). A hover
// lift on either piece is cut off at Start. Cells are held by weak handle: when either cell is
// gone the swap completes at its next update and End exchanges nothing.

#include "core/QAction.h"
#include "engine/core/Object.h"

namespace rw::board {

class Cell;
class MatchBoard;

class CCellSwapAction : public rw::core::QAction {
public:
    static constexpr float SWAP_TIME = 0.3f;

    // checkAfterSwap is accepted and not used.
    CCellSwapAction(MatchBoard& board, Cell* cell1, Cell* cell2, bool back, bool checkAfterSwap);

    void Start() override;
    void Update(float dt) override;
    void End() override;

    // Completes and detaches the cell's hover action, stops its lift and puts the cell's piece
    // back on its cell.
    static void FinishOverAction(Cell* cell);

private:
    void DrawPieces(float f);

    bool _back;
    eng::Handle<Cell> _cell1;
    eng::Handle<Cell> _cell2;
    MatchBoard* _board;
    float _time = 0.0f;
    float _endTime = SWAP_TIME;
    bool _swapingBack = false;
    bool _flippedLevel = false;
    bool _counted = false;
};

} // namespace rw::board
