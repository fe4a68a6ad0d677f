#include "board/actions/SqueezeChipAction.h"

#include <cmath>
#include <numbers>

#include "board/MatchBoard.h"
#include "board/model/Cell.h"

namespace rw::board {

SqueezeChipAction::SqueezeChipAction(MatchBoard& board, Cell* cell) : _cell1(cell), _board(&board) {
    if (cell) {
        flippedScale = static_cast<int>(cell->FlippedScale.x);
        BoardArea = cell->AreaIndex;
    }
}

void SqueezeChipAction::Start() {
    // Attached here rather than in the constructor: a settle only owns itself once it is
    // shared, and the board starts it as soon as it is made.
    if (Cell* cell = _cell1.Get()) {
        cell->FallingAction = weak_from_this().lock();
    } else {
        Break();
    }
}

void SqueezeChipAction::Update(float dt) {
    Cell* cell = _cell1.Get();
    eng::GameObject* piece = cell ? cell->ChipObject.Get() : nullptr;
    if (!piece) {
        Break();
        return;
    }
    _time += dt;
    float a = _time / _endTime;
    if (a >= 1.0f) {
        SetComplete();
        a = 1.0f;
    }
    constexpr float pi = std::numbers::pi_v<float>;
    const float theta = 2.0f * pi * std::sin(2.0f * a) / std::sin(2.0f);
    const float v = 1.0f - (1.0f - std::cos(theta)) / (3.0f * (1.0f + pi));
    const float h = (1.0f + (1.0f - v) / 2.0f) * static_cast<float>(flippedScale);
    piece->transform().localScale = {h, v, 1.0f};
    piece->transform().localPosition = {0.0f, -(62.0f - 62.0f * v) / 2.0f / 100.0f, 0.0f};
}

void SqueezeChipAction::End() {
    if (Cell* cell = _cell1.Get()) {
        // A later settle of the same cell may have taken the slot; that one stays attached.
        if (cell->FallingAction.get() == this) {
            cell->FallingAction.reset();
        }
        eng::GameObject* piece = cell->ChipObject.Get();
        if (!_breaked && piece) {
            piece->transform().localScale = cell->FlippedScale;
            piece->transform().localPosition = {0.0f, 0.0f, 0.0f};
        }
    }
    _board->SetMustRefresh(BoardArea, RefreshType::RT_Normal);
}

void SqueezeChipAction::Break() {
    _breaked = true;
    SetComplete();
}

} // namespace rw::board
