/*
 * Turns touches into aiming and firing of the armed power-up. Presses and moves hand the cell
 * above the finger to HighlightCells, which stores it as the target when the power-up accepts it;
 * the release acts on that stored target and ignores its own position. Depending on the drag flag
 * and the previous tap, the release fires, re-aims or asks for the power-up to be given back.
 * UsePowerUp creates the power-up and, except for the morning star, spends one, queues it on the
 * board and swaps this state for the matching one.
 */
#include "board/input/BoardMousePowerUpState.h"

#include <algorithm>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/input/BoardMouseMatchingState.h"
#include "board/model/Cell.h"
#include "board/model/CellTremble.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/powerups/PowerUpsBase.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/UserData.h"

namespace rw::board {

namespace {

using rw::core::EventData;
using rw::core::EventManager;
namespace Keys = rw::core::EventKeys;
using rw::profile::PowerUpType;

} // namespace

// The offset is two cell heights and is added to the touch position, whose y grows upward: with
// cells 80 high, a finger at y 300 would aim at y 460.
BoardMousePowerUpState::BoardMousePowerUpState(MatchBoard* board)
    : BoardMouseStateBase(board), _mouseOffset{0.0f, 2.0f * MatchConsts::CELL_SIZE.y} {
    _type = BoardMouseStateType::BMST_PowerUp;
}

void BoardMousePowerUpState::MouseDown(eng::Vec2 pos, int /*button*/) {
    if (_board->ActivePowerUp == PowerUpType::None || _board->IsPowerupDragging) {
        return;
    }
    Cell* cell = _board->GetCellOnPoint(pos + _mouseOffset);
    if (!cell) {
        _powerupPlacedPos.reset();
        return;
    }
    // Both positions are empty until a press has landed on a cell, so the cursor is attached once
    // and later taps just move it through the event below.
    if (!_powerupPlacedPos && !_prevPowerupPlacedPos) {
        PowerUpsBase::AttachPowerUpCursor(_board->ActivePowerUp, true);
    }
    const eng::Vec3 canvasPos = _board->ConvertPositionFromLocalToScreenSpace(cell->transform().position());
    auto data = std::make_shared<EventData>("OnUpdateMatch3Cursor");
    data->Set(Keys::posX, canvasPos.x).Set(Keys::posY, canvasPos.y);
    EventManager::Current().CallOnUpdateMatch3Cursor(data);
    _powerupPlacedPos = cell->BoardPos;
    // A tap shorter than a frame sees no move: the pressed cell is aimed at here already.
    HighlightCells(cell);
}

void BoardMousePowerUpState::MouseMove(eng::Vec2 pos) {
    Cell* cell = _board->GetCellOnPoint(pos + _mouseOffset);
    HighlightCells(cell);
    // Leaving the pressed cell turns the aim into a drag. From then on MouseDown returns at once
    // and MouseUp takes its dragging branch, so the second-tap rule no longer applies.
    if (cell && _powerupPlacedPos && *_powerupPlacedPos != cell->BoardPos) {
        _board->IsPowerupDragging = true;
        auto data = std::make_shared<EventData>("OnUpdateMatch3Cursor");
        data->Set(Keys::stucked, false);
        EventManager::Current().CallOnUpdateMatch3Cursor(data);
    }
}

void BoardMousePowerUpState::MouseUp(eng::Vec2 /*pos*/, int button) {
    if (button == 1) {
        GiveBack();
        return;
    }
    if (button != 0) {
        return;
    }
    Cell* target = _highlightedCell.Get();
    if (!target || !target->Highlighted) {
        GiveBack();
        return;
    }
    if (_board->IsPowerupDragging) {
        // Every running power-up is asked; the tap is theirs when any of them takes it.
        bool taken = false;
        for (const auto& powerUp : PowerUpsBase::RunningOn(*_board)) {
            // The call stands left of the || so that a power-up is still asked after an earlier
            // one has taken the tap; the other order would short-circuit.
            taken = powerUp->OnMouseDown(target) || taken;
        }
        if (!taken) {
            UsePowerUp();
        }
        return;
    }
    // Tap on A: the earlier position is empty, so A is stored below. A second tap on A finds A in
    // both and fires. A tap on B instead finds A against B, stores B, and the next tap on B fires.
    if (_prevPowerupPlacedPos && _prevPowerupPlacedPos == _powerupPlacedPos) {
        UsePowerUp();
        return;
    }
    _prevPowerupPlacedPos = _powerupPlacedPos;
    _powerupPlacedPos = target->BoardPos;
}

void BoardMousePowerUpState::GiveBack() {
    // The strategy replaces this state from inside the broadcast.
    const auto keep = weak_from_this().lock();
    _board->SetBoardValue(BoardValueType::BVT_ReturnPowerUp);
    ClearHighlightedCells();
}

void BoardMousePowerUpState::HighlightCells(Cell* cell) {
    // Moves arrive every frame while the touch is held, so an unchanged cell returns before the
    // target test and the marking are repeated.
    if (_prevMouseOverCell.Get() == cell) {
        return;
    }
    _prevMouseOverCell = cell;
    if (Cell* highlighted = _highlightedCell.Get(); highlighted && highlighted != cell) {
        highlighted->Highlighted = false;
        _highlightedCell.Reset();
    }
    const PowerUpType type = _board->ActivePowerUp;
    // TargetTest must refuse a null cell, because a cell that passes is dereferenced below.
    const bool valid = PowerUpsBase::TargetTest(type, *_board, cell);
    bool cleared = false;
    if (_highlightedCell.Get() != cell) {
        ClearHighlightedCells();
        cleared = true;
    }
    if (!valid) {
        return;
    }
    _highlightedCell = cell;
    cell->Highlighted = true;
    if (!cleared) {
        return;
    }
    const MatchPrefabsCache* cache = ActionTools::PrefabsCache();
    for (Cell* affected : PowerUpsBase::AffectedCells(type, *_board, cell->BoardPos)) {
        affected->Highlighted = true;
        _board->StartTremble(*affected, HighlightTrembleStrength, HighlightTrembleTime);
        // Without a prefab cache the cells still get their flag and tremble, just no marker.
        if (cache) {
            if (eng::GameObject* marker =
                    cache->InstantiateBoardEffect(HighlighterEffect, &affected->gameObject())) {
                if (affected->IsBlocker()) {
                    if (auto* renderer = marker->GetComponentInChildren<eng::SpriteRenderer>()) {
                        renderer->sortingLayerName = BlockersLayer;
                    }
                }
                _highlighters.emplace_back(marker);
            }
        }
        // Each marked cell is remembered here, since ClearHighlightedCells undoes the flag and
        // tremble from this list alone.
        _prevHighlightedCell.emplace_back(affected);
    }
}

void BoardMousePowerUpState::ClearHighlightedCells() {
    for (const auto& marker : _highlighters) {
        // Handles are used because a marker or cell may be gone by now; such entries are skipped.
        // The engine is checked too, as Destroy needs a current one.
        if (eng::GameObject* object = marker.Get(); object && eng::Engine::HasCurrent()) {
            eng::Engine::Current().Destroy(object);
        }
    }
    _highlighters.clear();
    for (const auto& handle : _prevHighlightedCell) {
        Cell* cell = handle.Get();
        if (!cell) {
            continue;
        }
        cell->Highlighted = false;
        if (cell->ChipTremble) {
            // The tremble can be cut off in mid-swing, so the chip is put back at its cell's
            // centre before the tremble is dropped.
            if (eng::GameObject* chip = cell->ChipObject.Get()) {
                chip->transform().localPosition = {0, 0, 0};
            }
            cell->ChipTremble.reset();
        }
    }
    _prevHighlightedCell.clear();
}

bool BoardMousePowerUpState::IsOwned(PowerUpType type) const {
    const rw::profile::UserData* player = _board->Session().Player();
    int count = 0;
    // No player, no entry for the kind and a count of 0 all mean not owned.
    return player && player->PowerUpCounter.TryGetValue(type, count) && count > 0;
}

void BoardMousePowerUpState::UsePowerUp() {
    const PowerUpType type = _board->ActivePowerUp;
    Cell* target = _highlightedCell.Get();
    if (!target) {
        return;
    }
    // Only what the player owns is fired: the count is spent here, never below 0. The morning
    // star is not counted here (it runs already and takes its taps itself).
    if (type != PowerUpType::Morningstar && !IsOwned(type)) {
        GiveBack();
        return;
    }
    // Created before anything is cleared or spent, so a kind that yields no power-up costs the
    // player nothing and leaves the aim as it was.
    std::shared_ptr<PowerUpsBase> powerUp = PowerUpsBase::Create(type, target->BoardPos, _board);
    if (!powerUp) {
        return;
    }
    ClearHighlightedCells();
    if (type == PowerUpType::Morningstar) {
        const std::weak_ptr<BoardMousePowerUpState> self = weak_from_this();
        _board->AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
            [self] {
                // By the time the delay has run, the board may hold another state; comparing with
                // MouseState keeps this callback from replacing that one.
                if (auto state = self.lock(); state && state->_board->MouseState == state) {
                    state->ReturnToMatchingState();
                }
            },
            ReturnDelay));
        return;
    }
    // Held while the state replaces itself below.
    const auto keep = weak_from_this().lock();
    DecreasePowerupCounter(type);
    auto data = std::make_shared<EventData>("OnPowerUpUsedEvent");
    data->Set(Keys::type, static_cast<int>(type));
    EventManager::Current().CallOnPowerUpUsedEvent(data);
    _board->PowerUpWorker.AddParalelAction(powerUp);
    ReturnToMatchingState();
}

void BoardMousePowerUpState::DecreasePowerupCounter(PowerUpType type) {
    if (rw::profile::UserData* player = _board->Session().Player()) {
        int count = 0;
        // A missing entry leaves count at 0 and stores 0; a count of 3 becomes 2. The new count is
        // stored before the event is raised, so listeners that read the profile see it.
        player->PowerUpCounter.TryGetValue(type, count);
        player->PowerUpCounter.Set(type, std::max(0, count - 1));
    }
    EventManager::Current().CallOnPowerUpChangedEvent(std::make_shared<EventData>("OnPowerUpChangedEvent"));
}

void BoardMousePowerUpState::ReturnToMatchingState() {
    MatchBoard* board = _board;
    // The cursor is detached by kind, so this must come before ActivePowerUp is reset. The board
    // pointer is copied to a local above because the assignment to MouseState may destroy this
    // object, and the drag flag is cleared after it.
    PowerUpsBase::DetachPowerUpCursor(board->ActivePowerUp);
    board->ActivePowerUp = PowerUpType::None;
    ClearHighlightedCells();
    // The last owner of this state may be the board: nothing of it is touched after this.
    board->MouseState = std::make_shared<BoardMouseMatchingState>(board);
    board->IsPowerupDragging = false;
}

} // namespace rw::board
