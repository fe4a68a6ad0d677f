/*
 * Runs two power-ups, one that blasts a block of cells and one that adds moves. The bomb works in
 * two stages: StartGetCell collects the cells and completes, then End reports them to the board
 * for goals, score and removal. Between the stages the cells are held as handles, since the board
 * can change. The boots raise the board's move count from a delayed step, with End as the second
 * chance, and a flag keeps the two from both granting.
 */
#include "board/powerups/Bomb.h"

#include "board/MatchBoard.h"
#include "board/actions/GetCellAction.h"
#include "board/actions/GetTileAction.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/GameManager.h"
#include "core/MusicManager.h"
#include "core/QRemoteTuningVariables.h"
#include "profile/AnalyticsEvent.h"
#include "profile/UserData.h"

namespace rw::board {

namespace {

using rw::core::EventData;
using rw::core::EventManager;
namespace Keys = rw::core::EventKeys;

// The comparisons made with this rest on the numeric order of TileType, so moving or inserting a
// value there changes what the bomb accepts and which floors it hits.
int AsInt(TileType type) {
    return static_cast<int>(type);
}

// Floors and tiles the bomb may be aimed at (and takes) without a piece.
bool IsBombTile(TileType tile) {
    switch (tile) {
    case TileType::TT_Ground:
    case TileType::TT_Grass:
    case TileType::TT_Sand:
    case TileType::TT_LevelTile:
    case TileType::TT_IronBars:
        return true;
    default:
        return false;
    }
}

// Drops the handles whose cell has gone since the blast and keeps the order of the rest.
std::vector<Cell*> Live(const std::vector<eng::Handle<Cell>>& cells) {
    std::vector<Cell*> live;
    live.reserve(cells.size());
    for (const auto& handle : cells) {
        if (Cell* cell = handle.Get()) {
            live.push_back(cell);
        }
    }
    return live;
}

} // namespace

// Accepts more than GetCells takes: a rock holding an item passes here and is filtered out there.
// Null is an allowed argument and gives false.
bool Bomb::CanGetCell(const MatchBoard& board, const Cell* tc) {
    if (!tc) {
        return false;
    }
    const bool qualifies = PowerUpRules::PassesChipRule(*tc) || tc->CellType == CellType::CT_ItemInRock ||
                           tc->CellType == CellType::CT_Crate || tc->CellType == CellType::CT_Fog ||
                           IsBombTile(tc->TileType);
    return qualifies && PowerUpRules::InActiveRect(board, *tc);
}

std::vector<Cell*> Bomb::GetCells(PowerUpType, const MatchBoard& board, BoardPos pos) {
    std::vector<Cell*> cells;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            Cell* cell = board.GetCell(pos.x + dx, pos.y + dy);
            // CanGetCell has to stay first, because its false for a null neighbour ends the
            // condition before the cell is read.
            if (CanGetCell(board, cell) && cell->CellType != CellType::CT_ItemInRock && !cell->IsIce() &&
                cell->CellType != CellType::CT_SpiderWeb) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

// Looks only at the aimed cell, not at its neighbours. A chip counts only on a tile numbered above
// TT_Normal_1, while a crate, a rock with an item or a bomb tile counts without a chip. The base
// class has the last word.
bool Bomb::CanRunBonus() {
    const Cell* target = _board ? _board->GetCell(_pos) : nullptr;
    if (!target) {
        return false;
    }
    const bool qualifies = (target->IsChip() && AsInt(target->TileType) > AsInt(TileType::TT_Normal_1)) ||
                           target->CellType == CellType::CT_Crate ||
                           target->CellType == CellType::CT_ItemInRock || IsBombTile(target->TileType);
    return qualifies && PowerUpsBase::CanRunBonus();
}

void Bomb::Start() {
    PowerUpsBase::Start();
    if (!_board) {
        return;
    }
    BoardArea = _board->MatchBoardData().ActiveArea;
    After(BlastDelay, [this] { StartGetCell(); });
    // Only the explosion event depends on a cell at the centre; the blast scheduled above goes off
    // either way and takes whatever neighbours qualify.
    if (_board->GetCell(_pos)) {
        _board->SetBoardValue(BoardValueType::BVT_GlowChipExplosion, ExplosionId, 0.0f, _pos);
    }
    rw::profile::UserData* player = _board->Session().Player();
    if (player && player->CurrentLevelNumber == AnalyticsLevel) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0007_020_explode_bomb, false, false);
    }
}

void Bomb::StartGetCell() {
    for (Cell* cell : GetCells(_type, *_board, _pos)) {
        _cells.emplace_back(cell);
        // Decides which taken cells keep their floor: fog, tiles numbered below TT_Ground,
        // blockers, ice and chains. Iron bars are the exception among blockers, so they can still
        // be hit there. The cell itself stays in _cells in both cases.
        const bool noTileHit = cell->CellType == CellType::CT_Fog ||
                               AsInt(cell->TileType) < AsInt(TileType::TT_Ground) ||
                               (cell->IsBlocker() && cell->TileType != TileType::TT_IronBars) ||
                               cell->IsIce() || cell->IsChain();
        if (!noTileHit) {
            _board->AddParalelAction(std::make_shared<GetTileAction>(*_board, cell));
        }
    }
    // Called even when no cell was taken, so End still gets past its completion test and sends the
    // end event and the refresh.
    SetComplete();
}

void Bomb::Update(float dt) {
    _worker.UpdateActions(dt);
}

void Bomb::End() {
    PowerUpsBase::End();
    // Ended before its blast (the board torn down, the level over): nothing to hand over.
    if (!IsComplete() || !_board || _board->IsUnInitialized()) {
        return;
    }
    std::vector<Cell*> cells = Live(_cells);
    for (Cell* cell : cells) {
        // Set before OnMatch and GetCellAction receive the cells, so whatever they run finds the
        // mark in place.
        cell->DestroyedWithBombOrPowerup = true;
        if (cell->IsGem()) {
            _board->SetBoardValue(BoardValueType::BVT_CollectPortalGem, 0, 0.0f, cell->BoardPos);
        }
        if (cell->IsGemBlockerKey()) {
            _board->SetBoardValue(BoardValueType::BVT_CollectGemBlockerKey, 0, 0.0f, cell->BoardPos);
        }
        _board->AddScorePoints(cell, MatchConsts::POINTS_FOR_BOMBAMPHORA_PER_PIECE, false);
    }
    if (_board->MatchCore) {
        _board->MatchCore->CheckPowerUpChips(*_board, cells);
        _board->MatchCore->DestroyHints();
    }
    if (!cells.empty()) {
        _board->OnMatch(RefreshType::RT_None, BoardPosZero, cells);
        // OnMatch can leave the board uninitialised; in that case neither the removal nor the end
        // event and refresh may be queued on it.
        if (_board->IsUnInitialized()) {
            return;
        }
        auto removal = std::make_shared<GetCellAction>(*_board, cells, true);
        removal->SetDuration(RemovalDuration);
        _board->AddAction(removal);
    }
    _board->SetBoardValue(BoardValueType::BVT_EndBonus, EndBonusId, 0.0f, BoardPosZero);
    _cells.clear();
    // The board and area are copied to locals so the delayed step does not reach through this
    // power-up, which has already ended when the step runs.
    MatchBoard* board = _board;
    const int area = BoardArea;
    _board->AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
        [board, area] { board->SetMustRefresh(area, RefreshType::RT_Normal); }, RefreshDelay));
}

void Boots::Start() {
    PowerUpsBase::Start();
    _worker.AddAction(std::make_shared<rw::core::ExecuteAction>([this] { GiveMoves(); }, GiveMovesDelay));
    // This first event carries UsePowerUpEffect and goes out before the count changes; GiveMoves
    // sends a second one without that key once the moves are added.
    auto data = std::make_shared<EventData>("OnChangeMovesEvent");
    data->Set(Keys::UsePowerUpEffect, true);
    EventManager::Current().CallOnChangeMovesEvent(data);
}

void Boots::GiveMoves() {
    // Once: the step, or End when a long frame completed the boots before the step ran.
    if (_movesGiven || !_board) {
        return;
    }
    // Set before the event below is raised, so a handler that leads back here cannot grant the
    // moves twice.
    _movesGiven = true;
    // The default stays unless both the game manager and its tuning object are there.
    int moves = DefaultMoves;
    if (rw::core::GameManager* root = _board->Session().Root()) {
        if (const rw::core::QRemoteTuningVariables* tuning = root->RemoteTuningVariables.Get()) {
            moves = tuning->OutOfMoves02Boots;
        }
    }
    _board->MatchBoardData().MoveCount += moves;
    EventManager::Current().CallOnChangeMovesEvent(std::make_shared<EventData>("OnChangeMovesEvent"));
}

void Boots::Update(float dt) {
    _time += dt;
    // The clock is tested before the worker runs. A single frame of 0.7 s passes 0.6 and returns
    // here, so the step due at 0.5 s is never reached and End has to grant the moves. At exactly
    // 0.6 the boots are still running.
    if (_time > _endTime) {
        SetComplete();
        return;
    }
    _worker.UpdateActions(dt);
}

void Boots::End() {
    // There is no completion test as in Bomb::End, so boots ended early still grant their moves if
    // they have a board.
    PowerUpsBase::End();
    // The player paid for the moves: a frame that carried the clock past both the grant and the
    // end still grants them.
    GiveMoves();
    auto data = std::make_shared<EventData>("OnPowerUpUsedEvent");
    data->Set(Keys::type, static_cast<int>(_type));
    EventManager::Current().CallOnPowerUpUsedEvent(data);
    rw::core::MusicManager::playSound("use_boots_power-up");
}

} // namespace rw::board
