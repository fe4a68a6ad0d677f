/*
 * Start puts the action into the cell's hover slot and leaves the movement to a tween, whose
 * callback calls SetComplete only while the life token still exists.
 */
#include "board/actions/MouseEnterCellAction.h"

#include "board/model/Cell.h"

namespace rw::board {

MouseEnterCellAction::MouseEnterCellAction(Cell* cell) : _cell(cell) {
    if (cell) {
        BoardArea = cell->AreaIndex;
    }
}

void MouseEnterCellAction::Start() {
    Cell* cell = _cell.Get();
    if (!cell) {
        SetComplete();
        return;
    }
    // The slot is a shared pointer, so the cell keeps this action alive; lock gives null, not an
    // exception, if nothing shares the action yet.
    cell->MouseOverAction = weak_from_this().lock();
    if (eng::GameObject* piece = cell->ChipObject.Get()) {
        const std::weak_ptr<int> alive = _lifeToken;
        eng::Tweens::MoveLocalY(piece->transform(), LiftHeight, CHIP_MOUSE_OVER_ANIM_TIME)
            .SetEase(eng::Ease::InOutSine)
            .OnComplete([this, alive] {
                if (alive.lock()) {
                    SetComplete();
                }
            });
    }
}

void MouseEnterCellAction::End() {
    if (Cell* cell = _cell.Get()) {
        cell->MouseOverAction.reset();
    }
}

} // namespace rw::board
