/*
 * Melts the iced cells inside the active rectangle one after another. Start locks and lights them
 * all at once and gives each a later finishing time, and FinishFireOnCell then melts a cell and
 * passes it to the board. _newlySpreadedCells holds the cells still burning, and the power-up
 * completes when that list runs empty. End releases whatever is left in it, along with the
 * remaining effects.
 */
#include "board/powerups/Fire.h"

#include <algorithm>
#include <cmath>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/actions/GetCellAction.h"
#include "board/model/Cell.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace rw::board {

bool Fire::CanGetCell(const MatchBoard& board, const Cell* tc) {
    // BurnCell locks a cell, so one that is already burning is refused here.
    if (!tc || tc->Locked) {
        return false;
    }
    // A chip must be enabled and free of chains, but ice qualifies whatever the other flags say.
    const bool qualifies = (tc->Enabled && tc->IsChip() && !tc->IsChain()) ||
                           (tc->CellType == CellType::CT_Crate && tc->TileType == TileType::TT_Crate) ||
                           tc->IsIce();
    return qualifies && PowerUpRules::InActiveRect(board, *tc);
}

// There is no block around a target to report: Start scans the board for its cells itself.
std::vector<Cell*> Fire::GetCells(PowerUpType, const MatchBoard&, BoardPos) {
    return {};
}

void Fire::Start() {
    PowerUpsBase::Start();
    if (!_board) {
        SetComplete();
        return;
    }
    // Strictly inside the active rectangle: its first and last rows and columns are not scanned.
    const BoardRect& rect = _board->ActiveRect;
    int k = 0;
    // A top of 0 and a bottom of 9 scan rows 1 to 8, and a top of 2.5 starts at row 3.
    for (int y = static_cast<int>(std::trunc(rect.top)) + 1; static_cast<float>(y) < rect.bottom; ++y) {
        for (int x = static_cast<int>(std::trunc(rect.left)) + 1; static_cast<float>(x) < rect.right; ++x) {
            Cell* cell = _board->GetCell(x, y);
            if (!cell || !cell->IsIce()) {
                continue;
            }
            cell->Enabled = true;
            // Stays set while the cell burns; FinishFireOnCell or End clears it.
            cell->UnlockByPowerupAnimActive = true;
            BurnCell(*cell);
            if (cell->IsGem()) {
                _board->SetBoardValue(BoardValueType::BVT_CollectPortalGem, 0, 0.0f, cell->BoardPos);
            }
            _newlySpreadedCells.emplace_back(cell);
            // The step holds a handle and not the reference, because the cell may be destroyed
            // during the delay.
            const eng::Handle<Cell> burning(cell);
            // Only iced cells raise k, so gaps in the ice cost no time: the third iced cell found
            // has k = 2 and finishes two CellSteps after the first.
            After(FIRE_SPREAD_SPEED + CellStep * static_cast<float>(k), [this, burning] {
                if (Cell* live = burning.Get()) {
                    FinishFireOnCell(*live);
                } else {
                    // The cell went with its map: it burns no more.
                    auto& list = _newlySpreadedCells;
                    list.erase(std::remove(list.begin(), list.end(), burning), list.end());
                    if (list.empty()) {
                        SetComplete();
                    }
                }
            });
            ++k;
        }
    }
    // Nothing to melt: done at once, so the level's busy flag is cleared at End.
    if (_newlySpreadedCells.empty()) {
        SetComplete();
    }
}

void Fire::BurnCell(Cell& cell) {
    rw::core::MusicManager::playSound("fire_powerup_start");
    cell.Locked = true;
    // A missing cache or effect costs only the picture; the cell is locked and melts on time all
    // the same.
    if (const MatchPrefabsCache* cache = ActionTools::PrefabsCache()) {
        if (eng::GameObject* effect = cache->InstantiateBoardEffect("FireAnimation", &cell.gameObject())) {
            // Kept by the cell's id so that finishing one cell removes just its own flame.
            _fireEffects[cell.GetUniqueId()] = effect;
        }
    }
}

void Fire::FinishFireOnCell(Cell& cell) {
    if (auto it = _fireEffects.find(cell.GetUniqueId()); it != _fireEffects.end()) {
        if (eng::GameObject* effect = it->second.Get()) {
            eng::Engine::Current().Destroy(effect);
        }
        _fireEffects.erase(it);
    }
    if (cell.IsIce()) {
        // The ice flag and the unlock come before OnMatch and GetCellAction, so both receive a
        // cell that is no longer locked.
        cell.RemoveIceWithBomb = true;
        cell.Locked = false;
    }
    cell.DestroyedWithBombOrPowerup = true;
    cell.UnlockByPowerupAnimActive = false;
    _board->OnMatch(RefreshType::RT_None, BoardPosZero, std::vector<Cell*>{&cell});
    // Returning here leaves the cell in the burning list and the power-up incomplete; End then
    // clears the list.
    if (_board->IsUnInitialized()) {
        return;
    }
    _board->AddParalelAction(std::make_shared<GetCellAction>(*_board, &cell, false));
    _board->SetMustRefresh(cell.AreaIndex, RefreshType::RT_Normal);
    auto& list = _newlySpreadedCells;
    // Taken out only after its removal and refresh are queued, so the last cell completes the
    // power-up with its work already handed over.
    list.erase(std::remove(list.begin(), list.end(), eng::Handle<Cell>(&cell)), list.end());
    if (list.empty()) {
        SetComplete();
    }
}

void Fire::Update(float dt) {
    _worker.UpdateActions(dt);
}

void Fire::End() {
    PowerUpsBase::End();
    // Ended before every cell melted (the board torn down, the level over): the burning cells
    // are let go with their ice.
    for (const auto& handle : _newlySpreadedCells) {
        if (Cell* cell = handle.Get()) {
            cell->Locked = false;
            cell->UnlockByPowerupAnimActive = false;
        }
    }
    _newlySpreadedCells.clear();
    for (auto& [id, effect] : _fireEffects) {
        // An effect may have gone with its cell, and the engine itself may be gone at shutdown, so
        // both are checked before Destroy.
        if (eng::GameObject* object = effect.Get(); object && eng::Engine::HasCurrent()) {
            eng::Engine::Current().Destroy(object);
        }
    }
    _fireEffects.clear();
    if (_board) {
        // Cleared on every End with a board, whether the fire finished, found no ice or was cut
        // short.
        _board->MatchBoardData().IsPowerupWorks = false;
    }
}

} // namespace rw::board
