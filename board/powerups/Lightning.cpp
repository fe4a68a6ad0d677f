/*
 * Start fixes the list of struck cells once, then drives the rest through delayed steps on the
 * power-up's own worker, which Update advances together with the clock. Each strike sorts its cell
 * into one of three paths: special chips are fired on the spot, iced or chained cells get their
 * own removal step, and the others wait in _cells for End. End hands _cells to the board as one
 * match, or merely unlocks cells when the run was cut short. Cells and effect objects are held by
 * handle, since they can disappear between two steps.
 */
#include "board/powerups/Lightning.h"

#include <algorithm>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/actions/GetCellAction.h"
#include "board/actions/GetTileAction.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/powerups/LightningBranch.h"
#include "core/ExecuteAction.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "profile/AnalyticsEvent.h"
#include "profile/UserData.h"

namespace rw::board {

namespace {

int AsInt(TileType type) {
    return static_cast<int>(type);
}

} // namespace

bool Lightning::CanGetCell(const MatchBoard& board, const Cell* tc) {
    return tc && PowerUpRules::PassesChipRule(*tc) && !tc->IsGemBlockerKey() &&
           PowerUpRules::InActiveRect(board, *tc);
}

std::vector<Cell*> Lightning::GetCells(PowerUpType, const MatchBoard& board, BoardPos pos) {
    std::vector<Cell*> cells;
    const Cell* target = board.GetCell(pos);
    if (!target) {
        // Only a missing target stops the search. The target itself is not tested here, so its
        // chip kind still counts when the cell has become locked since it was chosen.
        return cells;
    }
    const ChipType reference = target->ChipType;
    for (Cell* cell : PowerUpRules::ActiveRectCells(board)) {
        if (CanGetCell(board, cell) && cell->ChipType == reference && !cell->IsGem()) {
            cells.push_back(cell);
        }
    }
    return cells;
}

bool Lightning::CanRunBonus() {
    const Cell* target = _board ? _board->GetCell(_pos) : nullptr;
    // The comparison relies on the numeric order of TileType: a target needs a tile ranked above
    // TT_Normal_1. Reordering the enum would change which cells can be aimed at.
    if (!target || !target->IsChip() || AsInt(target->TileType) <= AsInt(TileType::TT_Normal_1) ||
        target->IsGem()) {
        return false;
    }
    return PowerUpsBase::CanRunBonus();
}

void Lightning::Start() {
    PowerUpsBase::Start();
    if (!_board) {
        SetComplete();
        return;
    }
    BoardArea = _board->MatchBoardData().ActiveArea;
    rw::core::MusicManager::playSound("lightning");

    std::vector<Cell*> sorted = GetCells(_type, *_board, _pos);
    const BoardPos target = _pos;
    // The stable sort keeps cells at equal distance in the order of ActiveRectCells, row by row
    // from the top and left to right, so the strike order is repeatable.
    std::stable_sort(sorted.begin(), sorted.end(), [target](const Cell* a, const Cell* b) {
        return DistanceTo(a->BoardPos, target) < DistanceTo(b->BoardPos, target);
    });
    float delay = FirstStrikeDelay;
    for (Cell* cell : sorted) {
        // Locking must follow GetCells, whose chip rule refuses locked cells. From here on the
        // same rule keeps other power-ups from picking a cell that still waits for its strike.
        cell->Locked = true;
        _order.emplace_back(cell);
        const eng::Handle<Cell> struck(cell);
        After(delay, [this, struck] {
            if (Cell* live = struck.Get()) {
                AddCellWithLightning(*live);
            }
        });
        // With 10 chips the strikes fall at 0.10, 0.13 and so on up to 0.37 s; delay leaves the
        // loop at 0.40, which makes _endTime 1.40.
        delay += StrikeStep;
    }
    // The delay has run on past the last strike: 1.1 + 0.03 n.
    _endTime = delay + AfterLastStrike;
    // A target that went invalid after Create and found no chip of its kind has no anchor for
    // the bolt: the lightning then runs without it and completes as usual.
    if (!sorted.empty()) {
        // The front cell is the nearest one, which is the target itself (distance 0) whenever it
        // passed the filter.
        CreateBranchLightning(sorted.front()->transform().position());
    }
    rw::profile::UserData* player = _board->Session().Player();
    if (player && player->CurrentLevelNumber == AnalyticsLevel) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0008_020_explode_lightning, false, false);
    }
}

void Lightning::CreateBranchLightning(eng::Vec3 from) {
    if (!eng::Engine::HasCurrent()) {
        return;
    }
    eng::GameObject* object =
        eng::Engine::Current().CreateGameObject(LightningBranch::ObjectName, _board->EffectsContainer.Get());
    auto* branch = object->AddComponent<LightningBranch>();
    branch->Init({from.x, from.y}, {from.x, from.y + BranchHeight});
    _branchesObj.emplace_back(object);
}

void Lightning::AddCellWithLightning(Cell& cell) {
    if (const MatchPrefabsCache* cache = ActionTools::PrefabsCache()) {
        PowerUpRules::DestroyAfter(cache->InstantiateBoardEffect("Lightning", &cell.gameObject()),
                                   StrikeEffectLife);
    }
    if (cell.IsGlowingChip()) {
        // A special chip is fired and unlocked at once and never enters _cells, so End does not
        // remove it a second time.
        _board->BlowSpecialChip(&cell);
        cell.Locked = false;
        return;
    }
    _cells.emplace_back(&cell);
    // The tile is hit only when neither ice nor a chain covers the cell, and only when it ranks
    // above TT_Normal_2.
    if (AsInt(cell.TileType) > AsInt(TileType::TT_Normal_2) && !cell.IsIce() && !cell.IsChain()) {
        _board->AddParalelAction(std::make_shared<GetTileAction>(*_board, &cell));
    }
    // Chips with these attributes skip the delayed fade and score step, but they are already in
    // _cells and so still belong to End's match.
    if (cell.ChipAttributes.ContainsAttr(CellAttribute::CA_GlowingPieceX) ||
        cell.ChipAttributes.ContainsAttr(CellAttribute::CA_GlowingPiece7)) {
        return;
    }
    const eng::Handle<Cell> struck(&cell);
    After(ChipRemovalDelay, [this, struck] {
        if (Cell* live = struck.Get()) {
            RemoveChipFromCell(*live);
        }
    });
    if (cell.IsIce() || cell.IsChain()) {
        // Takes back the entry pushed earlier in this call. The cell's GetCellAction comes from
        // RemoveChipFromCell instead, and leaving it in _cells would give it another one at End.
        _cells.pop_back();
    }
}

void Lightning::RemoveChipFromCell(Cell& cell) {
    if (cell.IsIce() || cell.IsChain()) {
        if (cell.IsIce()) {
            // Whatever the ice value was, it is 1 by the time the GetCellAction is created.
            cell.Ice = 1;
        }
        cell.Locked = false;
        _board->AddAction(std::make_shared<GetCellAction>(*_board, &cell, false));
    } else if (eng::GameObject* chip = cell.ChipObject.Get()) {
        // Only the sprites vanish here, almost instantly; the cell stays locked and keeps its chip
        // until End removes it with the others.
        PowerUpRules::FadeOutSprites(chip, 0.01f);
    }
    _board->SetBoardValue(BoardValueType::BVT_CheckCrate, 0, 0.0f, cell.BoardPos);
    _board->AddScorePoints(&cell, MatchConsts::POINTS_FOR_POWERUP_PER_PIECE, false);
}

void Lightning::Update(float dt) {
    // Walking backwards lets the erase shift only entries that were already visited.
    for (size_t i = _branchesObj.size(); i-- > 0;) {
        eng::GameObject* object = _branchesObj[i].Get();
        LightningBranch* branch = object ? object->GetComponent<LightningBranch>() : nullptr;
        if (!branch || branch->IsFinished()) {
            if (object) {
                eng::Engine::Current().Destroy(object);
            }
            _branchesObj.erase(_branchesObj.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            branch->Advance(dt);
        }
    }
    // The worker runs before the clock is checked, so steps due in this frame are carried out
    // before the lightning can complete.
    _worker.UpdateActions(dt);
    _time += dt;
    if (_time > _endTime) {
        SetComplete();
    }
}

void Lightning::End() {
    PowerUpsBase::End();
    for (const auto& handle : _branchesObj) {
        if (eng::GameObject* object = handle.Get(); object && eng::Engine::HasCurrent()) {
            eng::Engine::Current().Destroy(object);
        }
    }
    _branchesObj.clear();
    std::vector<Cell*> cells;
    for (const auto& handle : _cells) {
        if (Cell* cell = handle.Get()) {
            cell->DestroyedWithBombOrPowerup = true;
            cell->Locked = false;
            cells.push_back(cell);
        }
    }
    // Ended before its time (the board torn down, the level over): the struck cells are let go
    // and nothing is handed to the board.
    if (!IsComplete() || !_board || _board->IsUnInitialized()) {
        // _order also holds the cells that were locked in Start but not yet struck; _cells alone
        // would leave those locked.
        for (const auto& handle : _order) {
            if (Cell* cell = handle.Get()) {
                cell->Locked = false;
            }
        }
        _cells.clear();
        return;
    }
    if (_board->MatchCore) {
        _board->MatchCore->CheckPowerUpChips(*_board, cells);
        _board->MatchCore->DestroyHints();
    }
    // Struck special chips and cells under ice or chains leave nothing to remove.
    if (!cells.empty()) {
        _board->OnMatch(RefreshType::RT_None, BoardPosZero, cells);
        // OnMatch can leave the board uninitialized, and then nothing more may be queued on it.
        if (_board->IsUnInitialized()) {
            return;
        }
        _board->AddAction(std::make_shared<GetCellAction>(*_board, cells, false));
    }
    _board->SetBoardValue(BoardValueType::BVT_EndBonus, EndBonusId, 0.0f, BoardPosZero);
    _cells.clear();
    // The refresh fires 0.65 s after End, when this power-up may be gone. It therefore captures
    // copies instead of this, and runs on the board's queue instead of _worker, which Update no
    // longer advances.
    MatchBoard* board = _board;
    const int area = BoardArea;
    _board->AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
        [board, area] { board->SetMustRefresh(area, RefreshType::RT_Normal); }, RefreshDelay));
}

} // namespace rw::board
