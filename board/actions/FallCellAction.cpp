/*
 * Moves a piece from one cell to another and keeps the shared count of running board movements.
 * Start hands the piece over in the model and shifts its object back to where it came from, Update
 * shrinks that shift to zero, and End unlocks the target, reports the landing to the board and
 * lowers the count. The static count functions serve other board actions too, and a raise needs
 * exactly one matching lower.
 */
#include "board/actions/FallCellAction.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/actions/SqueezeChipAction.h"
#include "board/model/Cell.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/Consts.h"

namespace rw::board {

using rw::profile::Consts;

int& FallCellAction::FallCount() {
    struct State {
        uint64_t engineSerial = 0;
        int count = 0;
    };
    static State state;
    // The count is a function-local static that outlives an engine, so a changed serial number
    // replaces it with 0; without a current engine the stored count is returned as it is.
    if (eng::Engine::HasCurrent() && state.engineSerial != eng::Engine::Current().Serial()) {
        state = State{eng::Engine::Current().Serial(), 0};
    }
    return state.count;
}

void FallCellAction::RaiseFallCount() {
    ++FallCount();
}

void FallCellAction::LowerFallCount(MatchBoard& board) {
    int& count = FallCount();
    if (count <= 0) {
        count = 0;
        return;
    }
    // Only the step from 1 to 0 schedules the refresh: with two movements running, the first to
    // end takes 2 to 1 and does nothing more.
    if (--count == 0) {
        board.SetMustRefresh(-1, RefreshType::RT_Normal);
    }
}

void FallCellAction::SetSortingLayerRecursively(eng::GameObject* object, std::string_view layerName) {
    if (!object) {
        return;
    }
    if (auto* renderer = object->GetComponent<eng::SpriteRenderer>()) {
        renderer->sortingLayerName = std::string(layerName);
    }
    for (eng::GameObject* child : object->children()) {
        SetSortingLayerRecursively(child, layerName);
    }
}

FallCellAction::FallCellAction(MatchBoard& board, Cell* cell1, Cell* cell2)
    : _board(&board), _cellTo(cell2), _cellFrom(cell1), _isFlipped(ActionTools::IsFlippedLevel()) {
    BoardArea = cell1 ? cell1->AreaIndex : 0;
}

void FallCellAction::Start() {
    Cell* to = _cellTo.Get();
    Cell* from = _cellFrom.Get();
    if (!to || !from) {
        SetComplete();
        return;
    }
    to->SwapChip(*from);
    const eng::Vec2 fromPos = from->GetScreenPosition();
    const eng::Vec2 toPos = to->GetScreenPosition();
    // Pixels become scene units at 100 to 1 and y changes sign: a source at (240, 100) and a
    // target at (160, 180) give (0.8, 0.8).
    _offset = {(fromPos.x - toPos.x) / 100.0f, -(fromPos.y - toPos.y) / 100.0f};
    eng::GameObject* piece = to->ChipObject.Get();
    if (piece) {
        // Still drawn where it was, now as the target's child.
        piece->transform().localPosition = {_isFlipped ? -_offset.x : _offset.x, _offset.y, 0};
        piece->transform().localScale = to->FlippedScale;
    }
    from->ChipType = rw::profile::ChipType::None;
    from->UpdateChipObject();
    to->Locked = true;
    to->FallingIntoThisCell = true;
    RaiseFallCount();
    _counted = true;
    SetSortingLayerRecursively(piece, Consts::SORTING_LAYER_NEWFALLINGCHIPS);
}

void FallCellAction::Update(float dt) {
    Cell* to = _cellTo.Get();
    if (!to) {
        SetComplete();
        return;
    }
    _time += dt;
    float a = _time / _endTime;
    // r is the share of the offset still to go: 1 at the start, about 0.71 after 0.15 seconds, and
    // exactly 0 once a reaches 1, so the piece lands right on its cell however long the last step
    // was.
    float r = 0.0f;
    if (a >= 1.0f) {
        SetComplete();
        a = 1.0f;
    } else {
        r = std::cos(a * std::numbers::pi_v<float> / 2.0f);
    }
    if (eng::GameObject* piece = to->ChipObject.Get()) {
        const float x = r * _offset.x;
        piece->transform().localPosition = {_isFlipped ? -x : x, r * _offset.y, 0};
    }
}

void FallCellAction::End() {
    if (Cell* to = _cellTo.Get()) {
        SetSortingLayerRecursively(to->ChipObject.Get(), Consts::SORTING_LAYER_CHIPS);
        to->Locked = false;
        to->FallingIntoThisCell = false;
        if (to->ChipType != rw::profile::ChipType::PortalGem &&
            _board->BoardState != GameBoardState::GBS_Unloading) {
            _board->AddParalelAction(std::make_shared<SqueezeChipAction>(*_board, to));
        }
        if (to->IsGem()) {
            _board->SetBoardValue(BoardValueType::BVT_CheckGems);
        }
        if (to->IsGemBlockerKey()) {
            _board->SetBoardValue(BoardValueType::BVT_CheckGemBlockerKey);
        }
        _cellTo.Reset();
        _cellFrom.Reset();
        _board->SetMustRefresh(BoardArea, RefreshType::RT_Normal);
    }
    if (_counted) {
        _counted = false;
        LowerFallCount(*_board);
    }
}

} // namespace rw::board
