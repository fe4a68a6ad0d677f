#include "board/input/BoardMouseMatchingState.h"

#include <cmath>

#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchConsts.h"

namespace rw::board {

namespace {

bool IsZero(eng::Vec2 v) {
    return v.x * v.x + v.y * v.y < 1e-10f;
}

int Sign(float v) {
    return v < 0.0f ? -1 : 1;
}

} // namespace

BoardMouseMatchingState::BoardMouseMatchingState(MatchBoard* board) : BoardMouseStateBase(board) {
    _type = BoardMouseStateType::BMST_Matching;
}

void BoardMouseMatchingState::MouseDown(eng::Vec2 pos, int /*button*/) {
    // A finished battle takes no presses, nor does the player's turn once its move is made and
    // the board is still settling: one move per turn.
    if (const auto* area = _board->MatchBoardData().ActiveAreaData()) {
        const auto& battle = area->BattleData;
        if (battle.IsBattle &&
            (battle.Finished || (_board->IsPlayerMadeMoveInBattle() &&
                                 battle.ActiveBattlePlayer == rw::profile::BattlePlayer::Player))) {
            return;
        }
    }

    _board->MousePressed = true;
    Cell* cell = _board->GetCellOnPoint(pos);
    if (cell) {
        _board->SetBoardValue(BoardValueType::BVT_OnMouseDownOnCell, 0, 0.0f, cell->BoardPos);
        _mousepos = pos;
        if (Cell* selected = _board->GetSelectCell(); selected && _board->SwapCell(cell, selected)) {
            return;
        }
    }
    // A tap on a cell that cannot be swapped with the selection selects it instead; a tap
    // beside the board clears the selection.
    _board->SetSelectCell(cell);
}

void BoardMouseMatchingState::MouseMove(eng::Vec2 pos) {
    Cell* selected = _board->GetSelectCell();
    if (!selected || IsZero(pos) || IsZero(_mousepos)) {
        return;
    }
    const eng::Vec2 press{std::trunc(_mousepos.x), std::trunc(_mousepos.y)};
    // Screen y grows upward while board rows grow downward.
    const float dx = pos.x - press.x;
    const float dy = press.y - pos.y;
    constexpr float swapDist = static_cast<float>(MatchConsts::SwapDist);
    if (!(dx * dx + dy * dy > swapDist * swapDist)) {
        return;
    }
    const BoardPos dir = std::fabs(dx) > std::fabs(dy) ? BoardPos{Sign(dx), 0} : BoardPos{0, Sign(dy)};
    Cell* target = _board->GetCell(selected->BoardPos + dir);
    // The press is spent whatever the board answers: one press swaps at most once, and a drag
    // off the board's edge asks for a swap with no cell, which the board refuses.
    _board->SwapCell(target, selected);
    _mousepos = {0, 0};
}

void BoardMouseMatchingState::MouseUp(eng::Vec2 /*pos*/, int /*button*/) {
    _board->MousePressed = false;
    _mousepos = {0, 0};
}

void BoardMouseMatchingState::MouseDoubleClick(eng::Vec2 pos) {
    // The double tap reaches the state whatever the pause, but firing a piece is a move like a
    // swap: a paused board (level finish, reshuffle window) must not lose one to it.
    if (_board->PauseType != BoardPauseType::BPT_None) {
        return;
    }
    Cell* cell = _board->GetCellOnPoint(pos);
    if (!cell || !cell->IsGlowingChip()) {
        return;
    }
    const rw::profile::MatchLevelData& data = _board->MatchBoardData();
    const rw::profile::FieldAreaData* area = data.ActiveAreaData();
    const bool movesLeft = data.MoveCount > 0;
    const bool freeBoard = area && (area->BoardType == rw::profile::BoardType::Challenge ||
                                    area->BoardType == rw::profile::BoardType::Cave);
    if (movesLeft || freeBoard) {
        _board->UseMove();
        _board->BlowSpecialChip(cell);
    }
}

} // namespace rw::board
