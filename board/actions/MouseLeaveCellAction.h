#pragma once
// The piece the pointer has left drops back: the cell's current hover action is completed and
// detached, this one attaches itself as MouseOverAction, and the piece's local y goes back to 0
// over MouseEnterCellAction::CHIP_MOUSE_OVER_ANIM_TIME with an ease-in-out-sine curve; the
// tween's completion completes the action. Lifetime rules as for MouseEnterCellAction.

#include <memory>

#include "core/QAction.h"
#include "engine/core/Object.h"

namespace rw::board {

class Cell;

class MouseLeaveCellAction : public rw::core::QAction,
                             public std::enable_shared_from_this<MouseLeaveCellAction> {
public:
    explicit MouseLeaveCellAction(Cell* cell);

    void Start() override;
    void End() override;

private:
    eng::Handle<Cell> _cell;
    std::shared_ptr<int> _lifeToken = std::make_shared<int>(0);
};

} // namespace rw::board
