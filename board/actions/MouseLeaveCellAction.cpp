/*
 * Clears the cell's one hover slot, takes it over and lowers the piece by a tween that reports
 * back only while the life token exists.
 */
#include "board/actions/MouseLeaveCellAction.h"

#include "board/actions/MouseEnterCellAction.h"
#include "board/model/Cell.h"
#include "engine/core/Tween.h"

namespace rw::board {

MouseLeaveCellAction::MouseLeaveCellAction(Cell* cell) : _cell(cell) {
    if (cell) {
        BoardArea = cell->AreaIndex;
    }
}

void MouseLeaveCellAction::Start() {
    Cell* cell = _cell.Get();
    if (!cell) {
        SetComplete();
        return;
    }
    // The local pointer keeps the old action alive through SetComplete once the slot is empty.
    // This action attaches itself only afterwards, because the End of a hover action empties the
    // slot whoever is in it.
    if (std::shared_ptr<rw::core::QAction> hover = cell->MouseOverAction) {
        cell->MouseOverAction.reset();
        hover->SetComplete();
    }
    cell->MouseOverAction = weak_from_this().lock();
    if (eng::GameObject* piece = cell->ChipObject.Get()) {
        const std::weak_ptr<int> alive = _lifeToken;
        eng::Tweens::MoveLocalY(piece->transform(), 0.0f, MouseEnterCellAction::CHIP_MOUSE_OVER_ANIM_TIME)
            .SetEase(eng::Ease::InOutSine)
            .OnComplete([this, alive] {
                if (alive.lock()) {
                    SetComplete();
                }
            });
    }
}

void MouseLeaveCellAction::End() {
    if (Cell* cell = _cell.Get()) {
        cell->MouseOverAction.reset();
    }
}

} // namespace rw::board
