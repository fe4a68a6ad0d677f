/*
 * Breaks crates and blocking obstacles beside matched cells, or beside a cell named by
 * BVT_CheckCrate. Both routes run CheckCrate, which tests four neighbours with Breakable and
 * passes the hits to Break. The _broken set carries what one match has already broken from cell to
 * cell, so the callers of CheckCrate clear it before they start and again when done.
 */
#include "rules/strategies/CrateStrategy.h"

#include <memory>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/actions/GetTileAction.h"
#include "board/model/Cell.h"
#include "core/EventManager.h"
#include "profile/BoardRecords.h"
#include "profile/QuestRecords.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::profile::CellType;

// Above, left, right, below; dy is the neighbour's row offset.
struct Offset {
    int dx;
    int dy;
};
constexpr Offset kNeighbours[] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};

// How far above the matched cell's row the cave's crate for a neighbour lies: y + 2 dy - 6.
constexpr int kCaveRowsUp = 6;

bool InCave(MatchBoard& board, const Cell& cell) {
    rw::profile::MatchLevelData& level = board.MatchBoardData();
    // The key is tested before the lookup, so a cell whose area has no data counts as outside a
    // cave.
    return level.AreaData.ContainsKey(cell.AreaIndex) &&
           level.AreaData[cell.AreaIndex].BoardType == rw::profile::BoardType::Cave;
}

} // namespace

void CrateStrategy::OnMatch(MatchBoard& board, rw::board::RefreshType, BoardPos,
                            const std::vector<Cell*>& aCell) {
    // Cleared per match, not per cell: if (3,4) and (5,4) both match beside a crate at (4,4), the
    // second touch finds it in _broken.
    _broken.clear();
    for (Cell* cell : aCell) {
        if (!cell) {
            continue;
        }
        CheckCrate(board, cell->BoardPos);
        // This tests the matched cell itself: a crate cell removed by a blast or power-up adds one
        // to the quest, while neighbours broken through CheckCrate add nothing here.
        if (cell->DestroyedWithBombOrPowerup && cell->CellType == CellType::CT_Crate) {
            rw::board::ActionTools::OnDailyQuestEvent(rw::profile::DailyQuestType::Destroy_X_CratesWithPowerUps,
                                                      1);
        }
    }
    _broken.clear();
}

void CrateStrategy::Update(MatchBoard&, float) {}

void CrateStrategy::OnInit(MatchBoard&) {}

void CrateStrategy::OnUnInit() {}

void CrateStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int, float, BoardPos boardPos) {
    if (type == BoardValueType::BVT_CheckCrate) {
        _broken.clear();
        CheckCrate(board, boardPos);
        _broken.clear();
    }
}

void CrateStrategy::OnLevelComplete(MatchBoard&) {}

bool CrateStrategy::Breakable(const Cell& cell) const {
    if (_broken.contains(&cell)) {
        return false;
    }
    return cell.CellType == CellType::CT_Crate || (cell.CellType == CellType::CT_Obstacle && cell.IsBlocker());
}

void CrateStrategy::Break(MatchBoard& board, Cell& cell) {
    // Recorded at once, because the layer goes through a queued action and the cell may still read
    // as a crate when the next matched cell is checked.
    _broken.insert(&cell);
    board.AddParalelAction(std::make_shared<rw::board::GetTileAction>(board, &cell));
    cell.Enabled = true;
}

void CrateStrategy::CheckCrate(MatchBoard& board, BoardPos position) {
    for (const Offset& o : kNeighbours) {
        Cell* neighbour = board.GetCell(position.x + o.dx, position.y + o.dy);
        if (!neighbour || !Breakable(*neighbour)) {
            continue;
        }
        Break(board, *neighbour);
        if (InCave(board, *neighbour)) {
            // The column is the matched cell's, even for side neighbours. With a match in row 10,
            // the neighbour above gives row 10 - 2 - 6 = 2, those beside it row 4, the one below
            // row 6.
            DestroyAllTopCrates(board, board.GetCell(position.x, position.y + 2 * o.dy - kCaveRowsUp));
        }
        board.AddScorePoints(neighbour, POINTS_FOR_BLOCKER, false);
        rw::core::EventManager::Current().CallOnUpdateGameBoardStatistic(nullptr);
    }
}

// Breaks at most the one cell it is given. In a cave the left and right neighbours lead to the
// same cell, and the _broken test keeps that to one layer.
void CrateStrategy::DestroyAllTopCrates(MatchBoard& board, Cell* cell) {
    if (!cell || cell->CellType != CellType::CT_Crate || _broken.contains(cell)) {
        return;
    }
    Break(board, *cell);
    board.AddScorePoints(cell, POINTS_FOR_BLOCKER, false);
    rw::core::EventManager::Current().CallOnUpdateGameBoardStatistic(nullptr);
}

} // namespace rw::rules
