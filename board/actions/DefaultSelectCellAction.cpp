/*
 * Pulses the selected cell's piece by rewriting its scale on each update: Start ends a hover
 * action and restores the cell's scale, Update applies a sine to it, and End restores the scale
 * and drops the cell handle.
 */
#include "board/actions/DefaultSelectCellAction.h"

#include <cmath>

#include "board/model/Cell.h"

namespace rw::board {

DefaultSelectCellAction::DefaultSelectCellAction(Cell* cell) : _cell(cell) {
    if (cell) {
        // The cast drops the fraction, so this expects 1 or -1; a mirrored cell gives -1 and its
        // piece pulses between -0.9 and -1.1 in x.
        flipperScale = static_cast<int>(cell->FlippedScale.x);
        BoardArea = cell->AreaIndex;
    }
}

void DefaultSelectCellAction::Start() {
    Cell* cell = _cell.Get();
    if (!cell || !cell->IsChip()) {
        return;
    }
    if (std::shared_ptr<rw::core::QAction> hover = cell->MouseOverAction) {
        cell->MouseOverAction.reset();
        hover->SetComplete();
    }
    if (eng::GameObject* piece = cell->ChipObject.Get()) {
        piece->transform().localScale = cell->FlippedScale;
    }
}

void DefaultSelectCellAction::Update(float dt) {
    Cell* cell = _cell.Get();
    if (!cell) {
        SetComplete();
        return;
    }
    _time += 2.0f * dt;
    const float s = 1.0f + std::sin(_time) / 10.0f;
    if (!cell->IsChip()) {
        return;
    }
    if (eng::GameObject* piece = cell->ChipObject.Get()) {
        piece->transform().localScale = {s * static_cast<float>(flipperScale), s, 1.0f};
    }
}

void DefaultSelectCellAction::End() {
    if (Cell* cell = _cell.Get(); cell && cell->IsChip()) {
        if (eng::GameObject* piece = cell->ChipObject.Get()) {
            piece->transform().localScale = cell->FlippedScale;
        }
    }
    _cell.Reset();
}

} // namespace rw::board
