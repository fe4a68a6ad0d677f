/*
 * Removes the pieces of one cell or of a list of cells. Start sorts out the cells that keep their
 * piece, locks the rest and starts their effects; it then queues RemoveChipObjects on the action's
 * own worker, which Update drives. End unlocks both the emptied cells and those that only lost a
 * chain level, then asks for a refresh and checks the area's badge. _cells shrinks during Start,
 * so the later steps see just the cells to be emptied.
 */
#include "board/actions/GetCellAction.h"

#include <algorithm>
#include <array>
#include <utility>

#include "board/BoardSparks.h"
#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/actions/FallCellAction.h"
#include "board/actions/GetCellEffectAction.h"
#include "board/model/Cell.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"

namespace rw::board {

namespace {

using rw::profile::ChipType;

} // namespace

GetCellAction::GetCellAction(MatchBoard& board, Cell* cell, bool showEffect) : _board(&board) {
    Init();
    // Init sets _showEffect to true, so the argument must be stored after it.
    _showEffect = showEffect;
    if (!cell) {
        return;
    }
    _cells.emplace_back(cell);
    BoardArea = cell->AreaIndex;
    // The duration is chosen here because Start resets the attributes, and CA_SpecialChecked would
    // be gone by then.
    if (!cell->IsGem() && !cell->IsIce() && !cell->IsChain() &&
        cell->ChipAttributes.ContainsAttr(CellAttribute::CA_SpecialChecked)) {
        _endTime = SpecialChipDuration;
    }
}

GetCellAction::GetCellAction(MatchBoard& board, const std::vector<Cell*>& cells, bool showEffect)
    : _board(&board) {
    Init();
    _showEffect = showEffect;
    for (Cell* cell : cells) {
        _cells.emplace_back(cell);
    }
    BoardArea = !cells.empty() && cells.front() ? cells.front()->AreaIndex : 0;
}

void GetCellAction::Init() {
    _worker = std::make_unique<rw::core::QActionWorker>();
    _time = 0.0f;
    _endTime = DefaultDuration;
    _cells.clear();
    _lockedCells.clear();
    _couldRefresh = true;
    _showEffect = true;
}

void GetCellAction::Start() {
    auto takeOut = [this](const Cell* cell) {
        auto it =
            std::find_if(_cells.begin(), _cells.end(), [cell](const CellRef& ref) { return ref == cell; });
        if (it != _cells.end()) {
            _cells.erase(it);
        }
    };

    // takeOut erases from _cells, so the loop walks a copy.
    const std::vector<CellRef> walk = _cells;
    for (const CellRef& ref : walk) {
        Cell* cell = ref.Get();
        if (!cell) {
            continue;
        }
        // FlyCellToCenterAction picks its centre from this list; a cell that is being cleared must
        // not remain a candidate.
        auto& swapped = _board->JustSwapedCells;
        if (auto it = std::find(swapped.begin(), swapped.end(), cell); it != swapped.end()) {
            swapped.erase(it);
        }
        cell->ChipAttributes.Reset();
        // The three checks are not exclusive: a chained piece under ice loses a chain level
        // and keeps its ice.
        if (cell->IsIce()) {
            // Ice keeps the piece in its cell either way; only a cell flagged RemoveIceWithBomb
            // loses its ice here, all levels at once (3 becomes 0).
            if (cell->RemoveIceWithBomb) {
                cell->RemoveIceWithBomb = false;
                cell->Ice = 0;
                cell->UpdateIceObject(true);
                cell->DestroyedWithBombOrPowerup = false;
            }
            takeOut(cell);
        }
        if (cell->IsChain()) {
            // A chain loses one level per pass; a cell this pass has already hit is locked and
            // keeps its piece and its remaining chain.
            if (!cell->Locked) {
                TryRemoveOneLevelOfChain(*cell);
                _lockedCells.emplace_back(cell);
                cell->Locked = true;
            }
            takeOut(cell);
            cell->DestroyedWithBombOrPowerup = false;
        }
        if (cell->IsGem() || cell->CellType == CellType::CT_Fog || cell->CellType == CellType::CT_SpiderWeb) {
            takeOut(cell);
            cell->DestroyedWithBombOrPowerup = false;
        }
    }

    for (const CellRef& ref : _cells) {
        Cell* cell = ref.Get();
        if (!cell) {
            continue;
        }
        cell->Locked = true;
        if (std::shared_ptr<rw::core::QAction> settle = cell->FallingAction) {
            settle->Break();
        }
        if (cell->IsChip()) {
            _board->SetBoardValue(BoardValueType::BVT_ChipGet, static_cast<int>(cell->ChipType), 0.0f,
                                  cell->BoardPos);
            if (_showEffect) {
                _board->AddParalelAction(std::make_shared<GetCellEffectAction>(*_board, cell));
                BoardSparks::BurstAt(*_board, *cell);
            }
        }
    }

    // The removal is left to the worker, so the types are still in place for the board values and
    // effects above. The lambda may hold this because the worker belongs to the action.
    _worker->AddAction(std::make_shared<rw::core::ExecuteAction>([this] { RemoveChipObjects(); }, 0.0f));
    FallCellAction::RaiseFallCount();
    _counted = true;
}

void GetCellAction::TryRemoveOneLevelOfChain(Cell& cell) {
    if (cell.Chain <= 0) {
        return;
    }
    --cell.Chain;
    cell.UpdateChainObject(&_board->MatchBoardData(), true);
    rw::core::EventManager::Current().CallOnUpdateGameBoardStatistic(nullptr);
}

void GetCellAction::RemoveChipObjects() {
    for (const CellRef& ref : _cells) {
        Cell* cell = ref.Get();
        if (!cell) {
            continue;
        }
        // The quest counter needs the old type, so it is raised before the type becomes None.
        CheckChipTypeForQuest(cell->ChipType, cell->AreaIndex);
        ++_board->RemovedChipsCount;
        cell->ChipType = ChipType::None;
        cell->UpdateChipObject();
    }
}

void GetCellAction::CheckChipTypeForQuest(ChipType chipType, int areaIndex) {
    (void)areaIndex;
    rw::profile::MatchLevelData& level = _board->MatchBoardData();
    if (!level.CheckClearedChips) {
        return;
    }
    ActionTools::AddPieceQuestCounter(level, chipType);
}

void GetCellAction::Update(float dt) {
    // The worker runs before the time test, so even a step longer than the whole duration updates
    // it once before completion.
    _worker->UpdateActions(dt);
    _time += dt;
    // A duration of 0 or less completes at once and is never used as a divisor.
    if (_endTime <= 0.0f || _time / _endTime >= 1.0f) {
        SetComplete();
    }
}

void GetCellAction::End() {
    for (const auto* list : {&_cells, &_lockedCells}) {
        for (const CellRef& ref : *list) {
            if (Cell* cell = ref.Get()) {
                // A fall that has already started into the emptied cell set the lock for itself;
                // FallCellAction's End releases it, and unlocking here would free the cell while
                // the piece is still moving.
                if (!cell->FallingIntoThisCell) {
                    cell->Locked = false;
                }
                cell->DestroyedWithBombOrPowerup = false;
            }
        }
    }
    if (_couldRefresh) {
        _board->SetMustRefresh(BoardArea, RefreshType::RT_Normal);
    }
    _cells.clear();
    if (_counted) {
        _counted = false;
        FallCellAction::LowerFallCount(*_board);
    }
    rw::profile::MatchLevelData& level = _board->MatchBoardData();
    if (rw::profile::FieldAreaData* area = level.ActiveAreaData()) {
        MatchBoard* board = _board;
        area->BadgeStatistic.CheckBadge([board](bool global) { return board->IsClearedAll(global); }, false,
                                        level.BadgeStatistic.Finished);
        // The flag is cleared on the spot, so one triggered badge updates the statistics once.
        if (area->BadgeStatistic.TriggeredBadge) {
            area->BadgeStatistic.TriggeredBadge = false;
            _board->UpdateBoardStatistic(false);
        }
    }
}

} // namespace rw::board
