#pragma once
// The pulse of the selected piece: it breathes between 0.9 and 1.1 of its size, a period of
// pi seconds, until the board completes the action (a new selection, a cleared selection, a
// swap). Selecting an empty cell gives a pulse that changes nothing. The end puts the piece
// back at its cell's scale.
//
// The cell is held by weak handle: a pulse whose cell is gone completes at its next update.

#include "core/QAction.h"
#include "engine/core/Object.h"

namespace rw::board {

class Cell;

class DefaultSelectCellAction : public rw::core::QAction {
public:
    explicit DefaultSelectCellAction(Cell* cell);

    void Start() override;
    void Update(float dt) override;
    void End() override;

private:
    eng::Handle<Cell> _cell;
    float _time = 0.0f;
    int flipperScale = 1;
};

} // namespace rw::board
