#pragma once
// The piece under a hovering pointer lifts a little: its local y goes to 0.05 over
// CHIP_MOUSE_OVER_ANIM_TIME with an ease-in-out-sine curve, and the tween's completion completes
// the action. The action attaches itself to its cell as MouseOverAction; the next hover action
// of the cell, the selection or a swap completes and detaches it. Without a piece object
// nothing moves and the action waits for one of those.
//
// The lift is a tween bound to the piece object: a piece destroyed mid-lift ends it silently
// (and the action then waits as above). The tween's callback holds the action weakly, so an
// action completed and freed early is never reached. A swap cuts the lift off (CCellSwapAction).

#include <memory>

#include "core/QAction.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace rw::board {

class Cell;

class MouseEnterCellAction : public rw::core::QAction,
                             public std::enable_shared_from_this<MouseEnterCellAction> {
public:
    static constexpr float CHIP_MOUSE_OVER_ANIM_TIME = 0.12f;
    // The lift, scene units.
    static constexpr float LiftHeight = 0.05f;

    explicit MouseEnterCellAction(Cell* cell);

    void Start() override;
    void End() override;

private:
    eng::Handle<Cell> _cell;
    std::shared_ptr<int> _lifeToken = std::make_shared<int>(0);
};

} // namespace rw::board
