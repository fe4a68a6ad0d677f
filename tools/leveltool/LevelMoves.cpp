#include "tools/leveltool/LevelMoves.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "board/IMatchCore.h"
#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "profile/BoardRecords.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "rules/MatchStrategy.h"
#include "rules/strategies/BattleLevelStrategy.h"
#include "rules/strategies/ObstaclesStrategy.h"
#include "rules/strategies/PortalStrategy.h"
#include "rules/strategies/SecretCaveEntranceStrategy.h"

namespace rw::tools {

namespace {

using rw::board::BoardPos;
using rw::board::Cell;
using rw::board::MatchBoard;

bool Before(BoardPos a, BoardPos b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

const rw::profile::FieldAreaData* AreaOf(const rw::profile::MatchLevelData& level, int area) {
    return level.AreaData.ContainsKey(area) ? &level.AreaData[area] : nullptr;
}

// An area done for the level: a battle won (and its board cleared), a cave finished, a board
// cleared. A battle board may hold no gold, so its badge alone says nothing.
bool Done(const rw::profile::FieldAreaData& area) {
    if (area.BattleData.IsBattle && !area.BattleData.Finished) {
        return false;
    }
    return area.CaveData.IsCave ? area.CaveData.Completed : area.BadgeStatistic.AllCleared;
}

bool Cleared(const rw::profile::MatchLevelData& level, int area) {
    const rw::profile::FieldAreaData* there = AreaOf(level, area);
    return !there || Done(*there);
}

// A portal takes the player through once its gems are in (its own record stays locked: only
// the partner's area is unlocked when it opens), or once its record is open.
bool PortalOpen(const MatchBoard& board, const rw::profile::ObstacleUnlockingData& portal) {
    if (portal.Unlocked) {
        return true;
    }
    for (const auto& strategy : board.Strategies()) {
        if (auto* portals = dynamic_cast<rw::rules::PortalStrategy*>(strategy.get())) {
            const rw::rules::PortalData* data = portals->GetPortalDataFromObstacle(portal.Id);
            return data && data->SlotsCount > 0 && data->CollectedGems >= data->SlotsCount;
        }
    }
    return false;
}

// The area a portal leads to: its map layer's LinkedAreaIndex (the layer whose gems' area
// makes the portal's id); -1 when the map has no such layer.
int PortalDestination(const MatchBoard& board, int portalId) {
    if (!board.MapData) {
        return -1;
    }
    for (const auto& layer : board.MapData->Layers) {
        if (layer->NameWithoutIndex == "Portal" &&
            layer->GetPropertyAsInt("GemsAreaIndex") + rw::rules::ObstaclesStrategy::PortalIdBase == portalId) {
            return layer->GetPropertyAsInt("LinkedAreaIndex");
        }
    }
    return -1;
}

// Whether entrance `id` has been opened (with a map) and can be tapped.
bool EntranceOpen(const MatchBoard& board, int id) {
    for (const auto& strategy : board.Strategies()) {
        if (auto* caves = dynamic_cast<rw::rules::SecretCaveEntranceStrategy*>(strategy.get())) {
            const auto found = caves->Entrances().find(id);
            return found != caves->Entrances().end() &&
                   found->second.State == rw::rules::SecretCaveEntranceDataState::Unlocked;
        }
    }
    return false;
}

// The first cell of the entrance that leads from `area` into a cave still to finish, and the
// cave; none when the map has no such entrance (or its cells are gone).
std::pair<const Cell*, int> CaveEntrance(MatchBoard& board, int area) {
    if (!board.MapData) {
        return {nullptr, -1};
    }
    const rw::profile::MatchLevelData& level = board.MatchBoardData();
    for (const auto& layer : board.MapData->Layers) {
        if (layer->NameWithoutIndex != "SecretCaveEntry" || layer->GetPropertyAsInt("EntryAreaIndex") != area) {
            continue;
        }
        const int cave = layer->GetPropertyAsInt("LinkedAreaIndex");
        const rw::profile::FieldAreaData* there = AreaOf(level, cave);
        if (!there || !there->CaveData.IsCave || there->CaveData.Completed) {
            continue;
        }
        // The entrance's cells carry the layer's index as their area (column by column, as
        // the entrance strategy gathers them).
        for (int x = 0; x < board.MapData->Width; ++x) {
            for (int y = 0; y < board.MapData->Height; ++y) {
                const Cell* cell = board.GetCell(x, y);
                if (cell && cell->CellType == rw::profile::CellType::CT_SecretCaveEntrance &&
                    cell->AreaIndex == layer->Index) {
                    return {cell, cave};
                }
            }
        }
    }
    return {nullptr, -1};
}

// On a battle board still to win, the game's own best-move rule for the player (a five, then a
// four, whose matches strike the opponent's meter, then a swap moving its next sequence chip):
// the gold hint has nothing to aim at there.
std::optional<LevelMove> BattleHint(MatchBoard& board) {
    const rw::profile::FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
    if (!area || area->BoardType != rw::profile::BoardType::Battle || !area->BattleData.IsBattle ||
        area->BattleData.Finished) {
        return std::nullopt;
    }
    for (const auto& strategy : board.Strategies()) {
        if (auto* battle = dynamic_cast<rw::rules::BattleLevelStrategy*>(strategy.get())) {
            const rw::rules::CellList pair = battle->EnemyLogic().GetCellsForHardestDifficultLogic(board, true);
            if (pair.size() < 2 || !pair[0] || !pair[1]) {
                return std::nullopt;
            }
            return LevelMove{pair[0]->BoardPos, pair[1]->BoardPos};
        }
    }
    return std::nullopt;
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
            // A gem key or portal gem leaves the board over the hole below its column: the
            // matches to aim at are those below it, which let it fall.
            if (cell->IsGemBlockerKey() || cell->IsGem()) {
                goals.push_back({cell->BoardPos.x, cell->BoardPos.y + 1});
                continue;
            }
            // A gem blocker opens with its key and a chest with its own; a vein is mined beside
            // it but never cleared: matches do nothing for them.
            using rw::profile::CellType;
            if (cell->CellType == CellType::CT_GemBlocker || cell->CellType == CellType::CT_TreasureChest ||
                cell->CellType == CellType::CT_ResourceVein || cell->CellType == CellType::CT_SecretCaveEntrance) {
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
        // A gem or key resting on a special piece waits for ever (no match moves the piece):
        // setting the piece off blasts both.
        std::vector<LevelMove> pool = all;
        for (const LevelMove& special : SpecialPieceMoves(board)) {
            const Cell* above = board.GetCell(special.first.x, special.first.y - 1);
            if (above && (above->IsGem() || above->IsGemBlockerKey()) &&
                std::find(goals.begin(), goals.end(), special.first) != goals.end()) {
                pool.push_back(special);
            }
        }
        for (const LevelMove& each : pool) {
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
    if (!chosen.random) {
        if (const std::optional<LevelMove> strike = BattleHint(board)) {
            chosen.move = *strike;
        }
    }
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
    namespace Events = rw::core;
    if (level.IsGemsWorks || level.IsChestWorks) {
        // A key flies to its blockers or a chest opens: the board takes no area move now.
        step.kind = ObstacleStep::Kind::AwaitFeature;
        return step;
    }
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
    if (Events::EventManager::OnChestKeyUsedEvent.HandlerCount() > 0) {
        for (const rw::profile::TreasureChest& chest : level.TreasureChestsData) {
            if (chest.IsOpened || chest.AreaIndex != active) {
                continue;
            }
            const rw::profile::ItemType key = chest.Type == rw::profile::TreasureChestType::TCT_ItemGold
                                                  ? rw::profile::ItemType::gold_treasure_chest_key
                                                  : rw::profile::ItemType::silver_treasure_chest_key;
            if (player->InventoryItems.ContainsKey(key) && player->InventoryItems[key] > 0) {
                step.kind = ObstacleStep::Kind::UseChestKey;
                step.chestId = chest.Id;
                step.item = rw::profile::GameData::GetStringFromInventoryItem(key);
                return step;
            }
        }
    }
    const rw::profile::FieldAreaData* here = level.ActiveAreaData();
    if (!here || !here->BadgeStatistic.AllCleared || (here->BattleData.IsBattle && !here->BattleData.Finished)) {
        return step;
    }
    for (const rw::profile::ObstacleUnlockingData& obstacle : level.ObstaclesData.Values()) {
        if (!obstacle.Unlocked || obstacle.Unlocking || !obstacle.ConnectedAreas.count(active)) {
            continue;
        }
        for (int area : obstacle.ConnectedAreas) {
            const rw::profile::FieldAreaData* there = level.AreaData.ContainsKey(area) ? &level.AreaData[area] : nullptr;
            if (area != active && there && !Done(*there)) {
                step.kind = ObstacleStep::Kind::Move;
                step.obstacleId = obstacle.Id;
                step.area = area;
                return step;
            }
        }
    }
    // Through an opened portal of this area, to the area it leads to.
    for (const rw::profile::ObstacleUnlockingData& portal : level.ObstaclesData.Values()) {
        if (portal.Type != rw::profile::ObstacleUnlockingData::PortalType || !PortalOpen(board, portal) ||
            portal.Unlocking || !portal.ConnectedAreas.count(active)) {
            continue;
        }
        const int there = PortalDestination(board, portal.Id);
        if (there >= 0 && there != active && !Cleared(level, there)) {
            step.kind = ObstacleStep::Kind::Move;
            step.obstacleId = portal.Id;
            step.area = there;
            return step;
        }
    }
    // Into the area's secret cave: the dock's treasure map to the entrance (while it holds
    // one; an opened entrance ignores it), then the tap.
    // Without a map a closed entrance is left alone: the map may still be found on the board.
    const rw::profile::ItemType map = rw::profile::ItemType::treasure_map;
    const bool mapInHand = player->ObstacleItems.ContainsKey(map) && player->ObstacleItems[map] > 0;
    if (const auto [entrance, cave] = CaveEntrance(board, active);
        entrance && Events::EventManager::OnTryUnlockCaveEvent.HandlerCount() > 0 &&
        (mapInHand || EntranceOpen(board, entrance->AreaIndex))) {
        step.kind = ObstacleStep::Kind::EnterCave;
        step.board = &board;
        step.cell = entrance->BoardPos;
        step.area = cave;
        if (mapInHand && !EntranceOpen(board, entrance->AreaIndex)) {
            step.item = rw::profile::GameData::GetStringFromInventoryItem(map);
        }
        return step;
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
    } else if (step.kind == ObstacleStep::Kind::UseChestKey) {
        auto used = std::make_shared<EventData>("OnChestKeyUsedEvent");
        used->Set(Keys::chestId, step.chestId);
        used->Set(Keys::itemType, static_cast<int>(rw::profile::GameData::GetInventoryItemByString(step.item)));
        EventManager::Current().CallOnChestKeyUsedEvent(used);
    } else if (step.kind == ObstacleStep::Kind::EnterCave && step.board) {
        if (!step.item.empty()) {
            // What the dock raises once a treasure map has landed in it: the entrance opens
            // at once and spends the map.
            EventManager::Current().CallOnTryUnlockCaveEvent(std::make_shared<EventData>("OnTryUnlockCaveEvent"));
        }
        // A press on the entrance, as the board hears one: the pointer over its cell, then the
        // press (the entrance strategy reads the cell under the pointer).
        MatchBoard& board = *step.board;
        // The pointer is in window pixels from the bottom left, not canvas units: an entrance
        // off the middle of the board would otherwise hit some other cell.
        Cell* entrance = board.GetCell(step.cell);
        const eng::Camera* camera = board.GetCamera();
        if (entrance && camera) {
            const eng::Vec2 screen = eng::UiSystem::ScreenSize();
            const eng::Vec2 at = camera->WorldToScreenPoint(entrance->transform().position(), screen);
            board.MousePos = {at.x, screen.y - at.y, 0};
            board.SetBoardValue(rw::board::BoardValueType::BVT_OnMouseDown);
        }
    }
}

} // namespace rw::tools
