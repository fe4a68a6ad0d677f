/*
 * Puts a new piece into a cell and lets its object fall into place from an offset. The constructor
 * breaks the settle still running there, Start locks the cell and launches the tweens, and End
 * brings the piece to rest, unlocks the cell and hands it to a SqueezeChipAction. Completion comes
 * from the move tween or from the time limit in Update, whichever is first.
 */
#include "board/actions/NewCellAction.h"

#include <vector>

#include "board/MatchBoard.h"
#include "board/actions/FallCellAction.h"
#include "board/actions/SqueezeChipAction.h"
#include "board/model/Cell.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::board {

NewCellAction::NewCellAction(MatchBoard& board, rw::profile::ChipType newChipType, Cell* cell,
                             float cellOffset, bool startPiecesAppearing)
    : _cell(cell), _board(&board), _newChipType(newChipType), _cellOffset(cellOffset),
      _startPiecesAppearing(startPiecesAppearing) {
    if (!cell) {
        return;
    }
    BoardArea = cell->AreaIndex;
    // The settle of the piece this one replaces must not go on squashing the new one.
    if (std::shared_ptr<rw::core::QAction> settle = cell->FallingAction) {
        // The slot is emptied first; the local pointer keeps the settle alive through Break.
        cell->FallingAction.reset();
        settle->Break();
    }
}

NewCellAction::~NewCellAction() {
    _moveTween.Kill();
    _fadeTween.Kill();
}

void NewCellAction::Start() {
    _time = 0.0f;
    Cell* cell = _cell.Get();
    if (!cell) {
        SetComplete();
        return;
    }
    cell->Locked = true;
    // The model gets its type before the object is rebuilt, and ChipObject is read only after
    // that, so the tweens act on the new piece.
    cell->ChipType = _newChipType;
    cell->UpdateChipObject();
    if (eng::GameObject* piece = cell->ChipObject.Get()) {
        if (_startPiecesAppearing) {
            if (auto* own = piece->GetComponent<eng::SpriteRenderer>()) {
                own->color.a = 0.0f;
            }
        }
        piece->transform().localPosition = {0.0f, _cellOffset, 0.0f};
        const std::weak_ptr<int> alive = _lifeToken;
        _moveTween = eng::Tweens::MoveLocal(piece->transform(), {0.0f, 0.0f, 0.0f}, NEW_CELL_TIME)
                         .SetEase(eng::Ease::Linear)
                         .OnComplete([this, alive] {
                             if (alive.lock()) {
                                 SetComplete();
                             }
                         });

        std::vector<eng::Handle<eng::SpriteRenderer>> details;
        for (eng::GameObject* child : piece->children()) {
            if (auto* renderer = child->GetComponent<eng::SpriteRenderer>()) {
                // White replaces whatever tint the detail had, here and at each step of the fade.
                renderer->color = {1.0f, 1.0f, 1.0f, 0.0f};
                details.emplace_back(renderer);
            }
        }
        if (!details.empty()) {
            // The callback captures the handles by value and not this action, so it needs no life
            // token; a detail destroyed meanwhile is skipped.
            _fadeTween = eng::Tweens::Value(0.0f, 1.0f, NEW_CELL_TIME,
                                            [details](float a) {
                                                for (const auto& detail : details) {
                                                    if (auto* renderer = detail.Get()) {
                                                        renderer->color = {1.0f, 1.0f, 1.0f, a};
                                                    }
                                                }
                                            })
                             .SetEase(eng::Ease::Linear)
                             .SetTarget(piece);
        }
    }
    // The check keeps the count from going below zero when a piece arrives without a removal
    // before it.
    if (_board->RemovedChipsCount > 0) {
        --_board->RemovedChipsCount;
    }
    FallCellAction::RaiseFallCount();
    // Set only after the raise, so an End that follows the early return above lowers nothing.
    _counted = true;
}

void NewCellAction::Update(float dt) {
    if (!_cell) {
        SetComplete();
        return;
    }
    _time += dt;
    // With steps of 0.25 s the second reaches 0.5 and goes on, the third reaches 0.75 and
    // completes.
    if (_time > 2.0f * _endTime) {
        SetComplete();
    }
}

void NewCellAction::End() {
    // A drop cut short (safeguard, Break, tear-down) still ends with the piece on its cell and
    // its details opaque, before the settle takes the piece over.
    _moveTween.Complete();
    _fadeTween.Complete();
    if (Cell* cell = _cell.Get()) {
        if (eng::GameObject* piece = cell->ChipObject.Get()) {
            // Written directly as well, for the case where the tween was killed earlier and can no
            // longer bring the piece down.
            piece->transform().localPosition = {0.0f, 0.0f, 0.0f};
        }
        // Unlocked before the settle starts and the refresh is requested, so neither finds the
        // cell still locked by this drop.
        cell->Locked = false;
        // No settle is started while the board is torn down: it would outlive the board.
        if (_board->BoardState != GameBoardState::GBS_Unloading) {
            _board->AddParalelAction(std::make_shared<SqueezeChipAction>(*_board, cell));
        }
        _board->SetMustRefresh(BoardArea, RefreshType::RT_Normal);
    }
    // Outside the cell check, so the count goes down even when the cell is gone; clearing the flag
    // keeps a repeated End from lowering it twice.
    if (_counted) {
        _counted = false;
        FallCellAction::LowerFallCount(*_board);
    }
}

} // namespace rw::board
