#include "tools/leveltool/LevelMoves.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>

#include "board/IMatchCore.h"
#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "profile/BoardRecords.h"
#include "profile/UserData.h"
#include "engine/core/Random.h"
#include "rules/MatchStrategy.h"

namespace rw::tools {

namespace {

using rw::board::BoardPos;
using rw::board::Cell;
using rw::board::MatchBoard;

bool Before(BoardPos a, BoardPos b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

} // namespace

std::vector<LevelMove> Candidates(MatchBoard& board, bool gold) {
    std::vector<Cell*> found;
    board.MatchCore->GetCanMatch(board, found, board.ActiveRect, false, gold);
    std::vector<LevelMove> moves;
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> seen;
    // On a board of several areas only the active one is played: while the camera moves between
    // areas the search's rectangle may still take in cells of the one left behind.
    const rw::profile::MatchLevelData& level = board.MatchBoardData();
    const bool areas = level.AreaData.Count() > 1;
    for (size_t i = 0; i + 1 < found.size(); i += 2) {
        if (!found[i] || !found[i + 1]) {
            continue;
        }
        if (areas && (found[i]->AreaIndex != level.ActiveArea || found[i + 1]->AreaIndex != level.ActiveArea)) {
            continue;
        }
        BoardPos a = found[i]->BoardPos;
        BoardPos b = found[i + 1]->BoardPos;
        if (Before(b, a)) {
            std::swap(a, b);
        }
        if (seen.insert({{a.x, a.y}, {b.x, b.y}}).second) {
            moves.emplace_back(found[i]->BoardPos, found[i + 1]->BoardPos);
        }
    }
    return moves;
}

namespace {

// The cells of the active area that still keep it from being cleared once its gold is gone:
// rock and ground tiles, crates, fog, chains and ice (what the board's cleared-all test
// refuses). Empty while gold is left: the hint aims at that.
std::vector<BoardPos> GoalsLeftBesideGold(MatchBoard& board) {
    std::vector<BoardPos> goals;
    const rw::profile::FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
    if (!area || !board.MapData ||
        area->BadgeStatistic.ClearedLevelTiles < area->BadgeStatistic.TotalLevelTiles) {
        return goals;
    }
    for (int y = 0; y < board.MapData->Height; ++y) {
        for (int x = 0; x < board.MapData->Width; ++x) {
            const Cell* cell = board.GetCell(x, y);
            if (!cell || cell->AreaIndex != area->Index) {
                continue;
            }
            if (cell->IsBlocker() || cell->IsIce() || cell->IsChain() || cell->IsCrate() ||
                cell->CellType == rw::profile::CellType::CT_Crate || cell->CellType == rw::profile::CellType::CT_Fog ||
                cell->CellType == rw::profile::CellType::CT_ItemInRock ||
                static_cast<int>(cell->TileType) >= static_cast<int>(rw::profile::TileType::TT_Ground)) {
                goals.push_back(cell->BoardPos);
            }
        }
    }
    return goals;
}

int Distance(BoardPos a, BoardPos b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

} // namespace

LevelMove HintMove(MatchBoard& board, const std::vector<LevelMove>& all) {
    LevelMove move = all.front();
    // The game's hint looks only at gold; with the gold gone the player aims at what is left
    // (a rune's rock, crates, fog), the first of the moves nearest to it.
    if (const std::vector<BoardPos> goals = GoalsLeftBesideGold(board); !goals.empty()) {
        int best = std::numeric_limits<int>::max();
        for (const LevelMove& each : all) {
            for (BoardPos goal : goals) {
                const int distance = std::min(Distance(each.first, goal), Distance(each.second, goal));
                if (distance < best) {
                    best = distance;
                    move = each;
                }
            }
        }
        return move;
    }
    if (auto* rules = dynamic_cast<rw::rules::MatchStrategy*>(board.MatchCore.get())) {
        rules->FindHintMove(board, move.first, move.second);
    }
    // A hint outside the moves offered (another area's, while the camera moves) is not taken.
    const auto same = [&move](const LevelMove& each) {
        return (each.first == move.first && each.second == move.second) ||
               (each.first == move.second && each.second == move.first);
    };
    if (board.MatchBoardData().AreaData.Count() > 1 && std::none_of(all.begin(), all.end(), same)) {
        return all.front();
    }
    return move;
}

std::vector<LevelMove> SpecialPieceMoves(MatchBoard& board) {
    std::vector<LevelMove> moves;
    if (!board.MapData) {
        return moves;
    }
    for (int y = 0; y < board.MapData->Height; ++y) {
        for (int x = 0; x < board.MapData->Width; ++x) {
            Cell* cell = board.GetCell(x, y);
            if (!cell || !cell->IsGlowingChip()) {
                continue;
            }
            for (BoardPos step : {BoardPos{1, 0}, BoardPos{0, 1}, BoardPos{-1, 0}, BoardPos{0, -1}}) {
                Cell* other = board.GetCell(x + step.x, y + step.y);
                if (other && other->IsChip() && board.MatchCore->CanSwap(board, cell, other)) {
                    moves.emplace_back(cell->BoardPos, other->BoardPos);
                }
            }
        }
    }
    return moves;
}

ChosenMove ChooseMove(MatchBoard& board, const std::vector<LevelMove>& moves, eng::Random& random,
                      float randomShare) {
    ChosenMove chosen;
    chosen.random = random.Chance(randomShare);
    chosen.move = chosen.random ? moves[static_cast<size_t>(random.Range(0, static_cast<int>(moves.size())))]
                                : HintMove(board, moves);
    return chosen;
}

ObstacleStep NextObstacleStep(MatchBoard& board) {
    ObstacleStep step;
    const rw::profile::UserData* player = board.Session().Player();
    if (!player) {
        return step;
    }
    const rw::profile::MatchLevelData& level = board.MatchBoardData();
    const int active = level.ActiveArea;
    bool lockedHere = false;
    for (const rw::profile::ObstacleUnlockingData& obstacle : level.ObstaclesData.Values()) {
        if (obstacle.Unlocked || obstacle.Unlocking || obstacle.UnlockedFromArea != active ||
            (obstacle.Required != "Item" && obstacle.Required != "Puzzle")) {
            continue;
        }
        if (obstacle.CouldBeUnlocked(*player)) {
            step.kind = ObstacleStep::Kind::UseItem;
            step.obstacleId = obstacle.Id;
            step.item = obstacle.Item;
            return step;
        }
        lockedHere = true;
    }
    const rw::profile::FieldAreaData* here = level.ActiveAreaData();
    if (!here || !here->BadgeStatistic.AllCleared) {
        return step;
    }
    for (const rw::profile::ObstacleUnlockingData& obstacle : level.ObstaclesData.Values()) {
        if (!obstacle.Unlocked || obstacle.Unlocking || !obstacle.ConnectedAreas.count(active)) {
            continue;
        }
        for (int area : obstacle.ConnectedAreas) {
            const rw::profile::FieldAreaData* there = level.AreaData.ContainsKey(area) ? &level.AreaData[area] : nullptr;
            if (area != active && there && !there->BadgeStatistic.AllCleared) {
                step.kind = ObstacleStep::Kind::Move;
                step.obstacleId = obstacle.Id;
                step.area = area;
                return step;
            }
        }
    }
    if (lockedHere) {
        step.kind = ObstacleStep::Kind::AwaitItem;
    }
    return step;
}

void TakeObstacleStep(const ObstacleStep& step) {
    namespace Keys = rw::core::EventKeys;
    using rw::core::EventData;
    using rw::core::EventManager;
    if (step.kind == ObstacleStep::Kind::UseItem) {
        auto used = std::make_shared<EventData>("OnObstacleItemUsedEvent");
        used->Set(Keys::itemName, step.item);
        used->Set(Keys::obstacleId, step.obstacleId);
        used->Set(Keys::handled_by_obstacle, true);
        EventManager::Current().CallOnObstacleItemUsedEvent(used);
    } else if (step.kind == ObstacleStep::Kind::Move) {
        auto clicked = std::make_shared<EventData>("OnObstacleMoveButtonClickedEvent");
        clicked->Set(Keys::obstacleId, step.obstacleId);
        EventManager::Current().CallOnObstacleMoveButtonClickedEvent(clicked);
    }
}

} // namespace rw::tools
