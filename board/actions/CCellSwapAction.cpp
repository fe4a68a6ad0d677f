/*
 * Animates the pieces of two cells changing places and makes the exchange when the animation ends.
 * Start locks both cells and raises the fall count, Update moves the pieces by their local
 * positions, and End releases both and then either swaps the chips or puts the pieces back. Until
 * End each piece still belongs to its own cell, so an attempt that returns has no board data to
 * undo.
 */
#include "board/actions/CCellSwapAction.h"

#include <algorithm>
#include <cmath>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/actions/FallCellAction.h"
#include "board/model/Cell.h"

namespace rw::board {

namespace {

void PutPieceBack(Cell* cell) {
    if (eng::GameObject* piece = cell ? cell->ChipObject.Get() : nullptr) {
        piece->transform().localPosition = {0.0f, 0.0f, 0.0f};
    }
}

} // namespace

CCellSwapAction::CCellSwapAction(MatchBoard& board, Cell* cell1, Cell* cell2, bool back, bool checkAfterSwap)
    : _back(back), _cell1(cell1), _cell2(cell2), _board(&board),
      _flippedLevel(ActionTools::IsFlippedLevel()) {
    (void)checkAfterSwap;
    BoardArea = cell1 ? cell1->AreaIndex : 0;
    PutPieceBack(cell1);
    PutPieceBack(cell2);
}

void CCellSwapAction::FinishOverAction(Cell* cell) {
    if (!cell) {
        return;
    }
    if (std::shared_ptr<rw::core::QAction> hover = cell->MouseOverAction) {
        // The cell lets go of the hover action before completing it; the local pointer keeps the
        // action alive through the call.
        cell->MouseOverAction.reset();
        hover->SetComplete();
    }
    // The lift's tween would go on moving the piece after it has been put back.
    Cell::TryToCancelTweenOnObject(cell->ChipObject.Get());
    PutPieceBack(cell);
}

void CCellSwapAction::Start() {
    FallCellAction::RaiseFallCount();
    // End lowers the fall count only if this is set, so an action ended without having started
    // does not unbalance it.
    _counted = true;
    Cell* cell1 = _cell1.Get();
    Cell* cell2 = _cell2.Get();
    FinishOverAction(cell1);
    FinishOverAction(cell2);
    if (cell1) {
        cell1->Locked = true;
    }
    if (cell2) {
        cell2->Locked = true;
    }
}

void CCellSwapAction::Update(float dt) {
    // Either cell may have gone since the last step. DrawPieces uses both without a check, so this
    // test has to come first.
    if (!_cell1 || !_cell2) {
        SetComplete();
        return;
    }
    _time += dt;
    float a = _time / _endTime;
    if (a >= 1.0f) {
        if (_back && !_swapingBack) {
            // The return half starts its own clock. With a at 0 the curve is 0 and 1 - 0 draws the
            // pieces fully exchanged, exactly where the first half left them.
            _time = 0.0f;
            _swapingBack = true;
            a = 0.0f;
        } else {
            SetComplete();
            a = 1.0f;
        }
    }
    // Both angles lie past a quarter turn, so the curve overshoots and settles at exactly 1 when a
    // is 1. With 2.2 it peaks near 1.24 at a of about 0.71; with 1.9 the peak is only about 1.06.
    const float theta = _back ? 1.9f : 2.2f;
    const float curve = std::sin(a * theta) / std::sin(theta);
    DrawPieces(_swapingBack ? 1.0f - curve : curve);
}

void CCellSwapAction::DrawPieces(float f) {
    Cell* cell1 = _cell1.Get();
    Cell* cell2 = _cell2.Get();
    const eng::Vec2 p1 = cell1->GetScreenPosition();
    const eng::Vec2 p2 = cell2->GetScreenPosition();
    const float sx = _flippedLevel ? -1.0f : 1.0f;
    if (eng::GameObject* piece = cell2->ChipObject.Get()) {
        // With p1.x 200, p2.x 100 and f 0.5 the piece of cell2 stands at x 0.5, or -0.5 on a
        // flipped level. The y difference changes sign on every level.
        piece->transform().localPosition = {sx * f * (p1.x - p2.x) / 100.0f, -f * (p1.y - p2.y) / 100.0f,
                                            0.0f};
    }
    if (eng::GameObject* piece = cell1->ChipObject.Get()) {
        piece->transform().localPosition = {sx * f * (p2.x - p1.x) / 100.0f, -f * (p2.y - p1.y) / 100.0f,
                                            0.0f};
    }
}

void CCellSwapAction::End() {
    if (_counted) {
        _counted = false;
        FallCellAction::LowerFallCount(*_board);
    }
    Cell* cell1 = _cell1.Get();
    Cell* cell2 = _cell2.Get();
    if (cell1) {
        cell1->Locked = false;
    }
    if (cell2) {
        cell2->Locked = false;
    }
    if (cell1 && cell2 && !_back) {
        const bool special1 = cell1->IsGlowingChip();
        const bool special2 = cell2->IsGlowingChip();
        // When just one piece glows, its entry in JustSwapedCells must follow it to the other
        // cell. This is worked out before SwapChip, while the flags still tell where the piece
        // came from.
        if (special1 != special2) {
            Cell* from = special1 ? cell1 : cell2;
            Cell* to = special1 ? cell2 : cell1;
            auto& swapped = _board->JustSwapedCells;
            if (auto it = std::find(swapped.begin(), swapped.end(), from); it != swapped.end()) {
                swapped.erase(it);
            }
            swapped.push_back(to);
        }
        // The chips change cells before the broadcasts, so the gem and key checks see the new
        // layout.
        cell1->SwapChip(*cell2);
        _board->ResetCascadeCounter();
        if (cell1->IsGem() || cell2->IsGem()) {
            _board->SetBoardValue(BoardValueType::BVT_CheckGems);
        }
        if (cell1->IsGemBlockerKey() || cell2->IsGemBlockerKey()) {
            _board->SetBoardValue(BoardValueType::BVT_CheckGemBlockerKey);
        }
    } else {
        // The return half ends on the pieces' own cells; an early end, or a swap whose partner
        // is gone, must too.
        PutPieceBack(cell1);
        PutPieceBack(cell2);
    }
    _board->SetMustRefresh(BoardArea, RefreshType::RT_Humman);
    _board->ClearSwappedCells = true;
}

} // namespace rw::board
