/*
 * Copies the level in progress into the profile's snapshot and rebuilds the level from it, driven
 * by the BVT_SaveLevel and BVT_RestoreLevel broadcasts. The save lets each cell write its own
 * record, then copies the counters, areas and lists and raises an event for the obstacle items.
 * The restore first sends the snapshot through a chain of fault finders, which return empty text
 * for a fit and otherwise describe the first misfit; the same check runs at set-up. Once it
 * passes, cells are loaded, rune-stone borders taken down and the level data overwritten, in that
 * order. The interface hears of it a moment later, through a delayed action that Update has to
 * step.
 */
#include "rules/strategies/SaveLoadStrategy.h"

#include <memory>
#include <set>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "core/EventData.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "profile/Consts.h"
#include "profile/SavedLevelData.h"
#include "profile/UserData.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::core::EventData;
using rw::core::EventManager;
using rw::profile::CellSaveData;
using rw::profile::FieldAreaData;
using rw::profile::MatchBoardSaveData;
using rw::profile::MatchLevelData;
using rw::profile::SavedLevelData;

// A chain is single or double.
constexpr int MaxChain = 2;

// Visits the board's cells column by column, as the save and the restore both walk them.
template <typename Visit> void ForEachCell(MatchBoard& board, Visit visit) {
    // Without a map nothing is visited, so a save then writes the counters but no cells. Places
    // where the board has no cell are skipped: a 3 by 3 map with one hole gives 8 visits, and
    // FindSnapshotFault counts those visits, not width times height.
    const rw::board::Mapweave::Map* map = board.MapData;
    if (!map) {
        return;
    }
    for (int x = 0; x < map->Width; ++x) {
        for (int y = 0; y < map->Height; ++y) {
            if (Cell* cell = board.GetCell(x, y)) {
                visit(*cell);
            }
        }
    }
}

// A stored number can be cast to an enumeration without being one of its values, so each stored
// enumeration goes through this test before the restore uses it. The using-declaration makes the
// profile's overloads visible whatever namespace the enumeration comes from.
template <typename Enum> bool Known(Enum value) {
    using rw::profile::IsKnown;
    return IsKnown(value);
}

// A value that failed the check has no name to print, so the log text shows the bare number.
template <typename Enum> std::string Number(Enum value) {
    return std::to_string(static_cast<int>(value));
}

// Tests one cell's record against the cell the map just made and stops at the first fault. An
// empty string means the record fits. A record with no ice and a chain of 3 in cell 17 gives "cell
// 17: ice 0, chain 3".
std::string CellFault(const Cell& cell, const CellSaveData& data, const MatchLevelData::DictAreaData& areas) {
    const std::string at = eng::Cat("cell ", cell.GetUniqueId(), ": ");
    if (data.BoardPos != cell.BoardPos) {
        return eng::Cat(at, "saved at ", data.BoardPos.x, ",", data.BoardPos.y);
    }
    if (!Known(data.CellType)) {
        return eng::Cat(at, "cell type ", Number(data.CellType));
    }
    if (!Known(data.ChipType)) {
        return eng::Cat(at, "chip type ", Number(data.ChipType));
    }
    // Either tile type can be the bad one, so the text gives both numbers.
    if (!Known(data.TileType) || !Known(data.UnderBlockerTileType)) {
        return eng::Cat(at, "tile type ", Number(data.TileType), " over ", Number(data.UnderBlockerTileType));
    }
    if (!Known(data.HiddenItem)) {
        return eng::Cat(at, "hidden item ", Number(data.HiddenItem));
    }
    if (data.Ice < 0 || data.Chain < 0 || data.Chain > MaxChain) {
        return eng::Cat(at, "ice ", data.Ice, ", chain ", data.Chain);
    }
    // The map gives each cell its area; a strategy may move a cell into another area of the
    // level, never into one the level does not have.
    if (data.AreaIndex != cell.AreaIndex && !areas.ContainsKey(data.AreaIndex)) {
        // The areas searched are the snapshot's own, handed in by FindSnapshotFault. An area that
        // a strategy added before the save is therefore accepted, even if the freshly loaded map
        // does not have it yet.
        return eng::Cat(at, "area ", data.AreaIndex);
    }
    return {};
}

// Checks one saved area by itself. Whether the set of areas is complete is left to BoardDataFault,
// which calls this for each entry.
std::string AreaFault(int index, const FieldAreaData& area) {
    const std::string at = eng::Cat("area ", index, ": ");
    if (!Known(area.BoardType) || !Known(area.BadgeStatistic.CaveState)) {
        return eng::Cat(at, "board type ", Number(area.BoardType), ", cave state ",
                        Number(area.BadgeStatistic.CaveState));
    }
    // The set number has to be a valid position in CHIPS_SETS: with 4 sets, 0 to 3 pass and 4 is
    // refused.
    if (area.ChipsSet < 0 || static_cast<size_t>(area.ChipsSet) >= rw::profile::Consts::CHIPS_SETS.size()) {
        return eng::Cat(at, "chips set ", area.ChipsSet);
    }
    // The battle fields are tested whatever the area's board type, so an area without a battle
    // must hold known values here too.
    const rw::profile::BattleData& battle = area.BattleData;
    if (!Known(battle.ActiveBattlePlayer) || !Known(battle.EnemySkill)) {
        return eng::Cat(at, "battle side ", Number(battle.ActiveBattlePlayer), ", skill ",
                        Number(battle.EnemySkill));
    }
    // The activated counts say how far into their sequence the sides are: -1 (not yet written)
    // up to the sequence's length.
    auto sequenceFault = [](const std::vector<rw::profile::ChipType>& sequence, int activated) {
        // For a sequence of 3 chips the counts -1 to 3 pass and 4 is refused. The size is cast to
        // int to keep the comparison signed; against an unsigned size, -1 would turn into a huge
        // number and fail.
        if (activated < -1 || activated > static_cast<int>(sequence.size())) {
            return true;
        }
        for (rw::profile::ChipType chip : sequence) {
            if (!Known(chip)) {
                return true;
            }
        }
        return false;
    };
    if (sequenceFault(battle.SeqPlayer, battle.ActivatedPlayer) ||
        sequenceFault(battle.SeqEnemy, battle.ActivatedEnemy)) {
        return eng::Cat(at, "battle sequences");
    }
    return {};
}

// Checks the part of the snapshot that belongs to the whole level. The areas come first because
// the later test of the active area needs the set of keys gathered from them.
std::string BoardDataFault(const MatchBoardSaveData& data, const MatchLevelData& level) {
    const auto& areas = data.AreaData;
    std::set<int> areaKeys;
    // The entries are walked by position, so a key stored twice is met twice and the failed insert
    // reports it. A look-up by key would not reveal the second entry.
    for (int i = 0; i < areas.Count(); ++i) {
        const int index = areas.GetKeyAt(i);
        if (!areaKeys.insert(index).second) {
            return eng::Cat("area ", index, " saved twice");
        }
        if (std::string fault = AreaFault(index, areas.GetValueAt(i)); !fault.empty()) {
            return fault;
        }
    }
    // Strategies may add areas of their own later in the set-up; every area the map made must
    // be there.
    for (int index : level.AreaData.Keys()) {
        if (!areaKeys.contains(index)) {
            return eng::Cat("the map's area ", index, " is not saved");
        }
    }
    // Both fields have to name a saved area, since RestoreLevel assigns both and then refreshes
    // that area and moves the camera to it.
    if (!areaKeys.contains(data.ActiveArea) || !areaKeys.contains(data.ActiveAreaIndex)) {
        return eng::Cat("active area ", data.ActiveArea, " / ", data.ActiveAreaIndex);
    }
    if (!Known(data.BadgeStatistic.CaveState)) {
        return eng::Cat("cave state ", Number(data.BadgeStatistic.CaveState));
    }
    // The star count may equal the number of point thresholds but not pass it: with 3 thresholds,
    // 0 to 3 are accepted.
    if (data.Scores.Stars < 0 ||
        static_cast<size_t>(data.Scores.Stars) > data.Scores.StarPointsNeeded.size()) {
        return eng::Cat("stars ", data.Scores.Stars);
    }
    for (rw::profile::ItemType item : data.BattleStolenItems.Keys()) {
        if (!Known(item)) {
            return eng::Cat("stolen item ", Number(item));
        }
    }
    for (rw::profile::QuestsSO::QuestRequirement requirement : data.TempQuestRequirements.Keys()) {
        if (!Known(requirement)) {
            return eng::Cat("quest requirement ", Number(requirement));
        }
    }
    // Only the states are tested, not the entrance ids they are stored under. An id without an
    // entrance on this map does not refuse the snapshot, because SecretCaveEntranceStrategy skips
    // such ids in its own restore.
    for (auto state : data.EntrancesStates.Values()) {
        if (!Known(state)) {
            return eng::Cat("cave entrance state ", Number(state));
        }
    }
    return {};
}

} // namespace

// The waiting interface update holds a bare pointer to this strategy, so it has to be dropped even
// when OnUnInit was not called.
SaveLoadStrategy::~SaveLoadStrategy() {
    _worker.ResetActions();
}

void SaveLoadStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos, const std::vector<Cell*>&) {}

void SaveLoadStrategy::Update(MatchBoard&, float dt) {
    _worker.UpdateActions(dt);
}

void SaveLoadStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    const rw::profile::UserData* player = board.Session().Player();
    // The result is ignored because the call is made for its side effect: a misfit is removed from
    // the profile here, before a restore is asked for.
    if (player && player->IsCurrentLevelSaved()) {
        KeepSnapshotIfItFits(board);
    }
}

void SaveLoadStrategy::OnUnInit() {
    _worker.ResetActions();
    _board = nullptr;
}

// Saving and restoring run to their end inside the broadcast, apart from the interface update,
// which waits for Update. The id, value and position that come with the broadcast play no part.
void SaveLoadStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int, float, BoardPos) {
    if (type == BoardValueType::BVT_SaveLevel) {
        SaveLevel(board);
    } else if (type == BoardValueType::BVT_RestoreLevel) {
        RestoreLevel(board);
    }
}

void SaveLoadStrategy::OnLevelComplete(MatchBoard&) {}

// Shows in three steps that the saved cells and the map's cells are the same set: no key appears
// twice, every cell of the map has a key, and there are as many keys as cells. If a map of 64
// cells meets 65 different keys that cover them all, only the last step finds the stray record.
std::string SaveLoadStrategy::FindSnapshotFault(MatchBoard& board, const SavedLevelData& saved) {
    if (!board.MapData) {
        return "no map";
    }
    const auto& records = saved.Cells;
    std::set<int> keys;
    for (int key : records.Keys()) {
        if (!keys.insert(key).second) {
            return eng::Cat("cell ", key, " saved twice");
        }
    }
    int cells = 0;
    std::string fault;
    ForEachCell(board, [&](Cell& cell) {
        ++cells;
        // The walk cannot be stopped from inside, so after the first fault the remaining cells are
        // passed over and the first text is kept.
        if (!fault.empty()) {
            return;
        }
        const int id = cell.GetUniqueId();
        // This has to be tested before the record is read below, so that the dictionary is only
        // indexed with a key it holds.
        if (!keys.contains(id)) {
            fault = eng::Cat("cell ", id, " of the map is not saved");
            return;
        }
        fault = CellFault(cell, records[id], saved.BoardData.AreaData);
    });
    if (!fault.empty()) {
        return fault;
    }
    if (static_cast<int>(keys.size()) != cells) {
        return eng::Cat(keys.size(), " cells saved, the map has ", cells);
    }
    for (rw::profile::ItemType item : saved.CollectedGemBlockerItems) {
        if (!Known(item)) {
            return eng::Cat("gem blocker item ", Number(item));
        }
    }
    return BoardDataFault(saved.BoardData, board.MatchBoardData());
}

// Used at set-up and again at the start of a restore. Without a player there is nothing to drop
// and the answer is simply false.
bool SaveLoadStrategy::KeepSnapshotIfItFits(MatchBoard& board) {
    rw::profile::UserData* player = board.Session().Player();
    if (!player) {
        return false;
    }
    const std::string fault = FindSnapshotFault(board, player->SavedLevelData);
    if (fault.empty()) {
        return true;
    }
    eng::Log::Warning(eng::Cat(SnapshotDroppedText, fault));
    // Not ClearSavedLevel: that also clears the mirror flag, which the map was just loaded
    // with and the board's actions read for the rest of the level.
    player->SavedLevel = -1;
    player->SavedLevelData = {};
    return false;
}

// Writes into the profile's record in place. It does not set SavedLevel, so marking the profile as
// holding this level is the business of whoever asks for the save.
void SaveLoadStrategy::SaveLevel(MatchBoard& board) {
    rw::profile::UserData* player = board.Session().Player();
    if (!player) {
        return;
    }
    SavedLevelData& saved = player->SavedLevelData;
    const MatchLevelData& level = board.MatchBoardData();

    ForEachCell(board, [&saved](Cell& cell) {
        const int id = cell.GetUniqueId();
        // The record is added on a cell's first save and reused by later ones. It has to exist
        // before the cell is given a reference to it.
        if (!saved.Cells.ContainsKey(id)) {
            saved.Cells.Add(id, {});
        }
        cell.Save(saved.Cells[id]);
    });

    MatchBoardSaveData& data = saved.BoardData;
    data.Scores = level.Scores;
    data.MoveCount = level.MoveCount;
    data.ExtraMoveCount = level.ExtraMoveCount;
    data.MovesUsed = level.MovesUsed;
    data.MovesUsedCave = level.MovesUsedCave;
    data.MovesUsedBattle = level.MovesUsedBattle;
    data.ActiveArea = level.ActiveArea;
    data.GoldTreasureChestKeysAvailable = level.GoldTreasureChestKeysAvailable;
    data.SilverTreasureChestKeysAvailable = level.SilverTreasureChestKeysAvailable;
    data.BadgeStatistic = level.BadgeStatistic;
    data.Match3 = level.Match3;
    data.Match4 = level.Match4;
    data.Match5 = level.Match5;
    data.Match6 = level.Match6;
    data.Match7 = level.Match7;
    data.FewestMoves = level.FewestMoves;
    // The purse is called Gold in the snapshot and Match3Gold in the running level. RestoreLevel
    // reverses each of these assignments, so a counter added to one list needs its partner in the
    // other.
    data.Gold = level.Match3Gold;
    data.AreaData = level.AreaData;
    data.ActiveAreaIndex = level.ActiveArea;
    data.CaveWasVisited = level.CaveWasVisited;
    data.BattleWasVisited = level.BattleWasVisited;
    data.FinishLevelPanelShowed = level.FinishLevelPanelShowed;
    data.ResurrectionsWithAds = level.ResurrectionsWithAds;
    data.GoldTilesClearedAnimShowed = level.GoldTilesClearedAnimShowed;
    data.ResurrectionsWithGems = level.ResurrectionsWithGems;

    for (const rw::profile::TreasureChest& chest : level.TreasureChestsData) {
        if (chest.IsOpened) {
            data.OpenedTreasureChests.push_back(chest.Id);
        }
    }
    for (const rw::profile::ResourceVein& vein : level.ResourceVeinsData) {
        data.OpenedResourceVeins.push_back({vein.Id, vein.Capacity});
    }
    for (const rw::profile::ObstacleUnlockingData& obstacle : level.ObstaclesData.Values()) {
        if (obstacle.Unlocked) {
            data.OpenedObstacles.push_back(obstacle.Id);
        }
        if (obstacle.BlockedByMinigame) {
            data.BlockedByMinigameObstacles.push_back(obstacle.Id);
        }
    }
    for (const auto& pair : level.BattleStolenItems) {
        data.BattleStolenItems.Add(pair);
    }
    for (const auto& pair : level.TempQuestRequirements) {
        data.TempQuestRequirements.Add(pair);
    }

    // Raised once the record is filled. UpdateUI raises the same event after a restore, so
    // listeners tell the two apart by the Save or Load key.
    auto event = std::make_shared<EventData>("OnObstacleItemSaveLoadEvent");
    event->Set(rw::core::EventKeys::Save, true);
    EventManager::Current().CallOnObstacleItemSaveLoadEvent(event);
}

// Leaves the board untouched when there is no player, when the saved level is not the current one,
// or when the check fails. After that the order is fixed: cells, rune-stone borders, level data,
// and last the refresh and the camera, which need the restored active area.
void SaveLoadStrategy::RestoreLevel(MatchBoard& board) {
    rw::profile::UserData* player = board.Session().Player();
    // Loading cells from a record that is not there would empty the board.
    if (!player || !player->IsCurrentLevelSaved() || !KeepSnapshotIfItFits(board)) {
        return;
    }
    _board = &board;
    // Read from a copy: the strategies and the events raised below may save the level again,
    // which replaces the profile's record while it is being applied.
    const SavedLevelData saved = player->SavedLevelData;
    MatchLevelData& level = board.MatchBoardData();
    // Raised before the first cell loads, so code that looks at it during loading already sees a
    // restore. This strategy does not lower it again.
    level.RestoreLevelFromSavedState = true;

    // The bridges of the rune stones cleared before the save come down once every cell is
    // loaded: a neighbour's own load shows all of its border pieces again, which would bring
    // back a piece hidden before it. The cells they look at are loaded either way by then.
    std::vector<BoardPos> clearedRunes;
    ForEachCell(board, [&](Cell& cell) {
        // Every cell has its record: the check above refuses a snapshot that lacks one.
        if (cell.Load(saved.Cells[cell.GetUniqueId()])) {
            clearedRunes.push_back(cell.BoardPos);
        }
        // A cell with a chip and no tile kept under a blocker ends up unlocked, whatever lock
        // state its load left behind.
        if (cell.ContainedChip && cell.UnderBlockerTileType == rw::profile::TileType::TT_None) {
            cell.Locked = false;
        }
    });
    // Each cleared rune stone deals with the neighbours one step up in x and in y: a rune at 4,5
    // looks at 5,5 and 4,6.
    for (BoardPos rune : clearedRunes) {
        ClearRuneStoneBridge(board, rune, {1, 0});
        ClearRuneStoneBridge(board, rune, {0, 1});
    }

    const MatchBoardSaveData& data = saved.BoardData;
    level.Scores = data.Scores;
    level.MoveCount = data.MoveCount;
    level.ExtraMoveCount = data.ExtraMoveCount;
    level.MovesUsed = data.MovesUsed;
    level.MovesUsedCave = data.MovesUsedCave;
    level.MovesUsedBattle = data.MovesUsedBattle;
    level.ActiveArea = data.ActiveArea;
    level.GoldTreasureChestKeysAvailable = data.GoldTreasureChestKeysAvailable;
    level.SilverTreasureChestKeysAvailable = data.SilverTreasureChestKeysAvailable;
    level.BadgeStatistic = data.BadgeStatistic;
    level.Match3 = data.Match3;
    level.Match4 = data.Match4;
    level.Match5 = data.Match5;
    level.Match6 = data.Match6;
    level.Match7 = data.Match7;
    level.FewestMoves = data.FewestMoves;
    level.Match3Gold = data.Gold;
    level.AreaData = data.AreaData;
    // Replaces the value taken from data.ActiveArea above. SaveLevel fills both fields from the
    // same source, and the refresh and the camera below follow this one.
    level.ActiveArea = data.ActiveAreaIndex;
    level.CaveWasVisited = data.CaveWasVisited;
    level.BattleWasVisited = data.BattleWasVisited;
    level.FinishLevelPanelShowed = data.FinishLevelPanelShowed;
    level.ResurrectionsWithAds = data.ResurrectionsWithAds;
    level.GoldTilesClearedAnimShowed = data.GoldTilesClearedAnimShowed;
    level.ResurrectionsWithGems = data.ResurrectionsWithGems;

    // Starts as true and falls at the first area that still holds a level tile. The list cannot be
    // empty at this point, as the check requires the active area to be in it.
    _allTilesCollected = true;
    for (const FieldAreaData& area : level.AreaData.Values()) {
        if (area.BadgeStatistic.ContainsLevelTile()) {
            _allTilesCollected = false;
            break;
        }
    }
    if (_allTilesCollected) {
        board.BoardState = rw::board::GameBoardState::GBS_LevelTilesCleared;
    }

    for (const auto& pair : data.BattleStolenItems) {
        level.BattleStolenItems.Add(pair);
    }
    // Behind the running level's own pairs: reads and writes during play reach the running
    // pair of a requirement, and the level summary counts every pair.
    for (const auto& pair : data.TempQuestRequirements) {
        level.TempQuestRequirements.Add(pair);
    }

    board.SetMustRefresh(level.ActiveArea, rw::board::RefreshType::RT_Normal);
    board.MoveCameraToArea(level.ActiveArea, false, MatchBoard::BOARD_MOVE_TIME);

    // The action reads _allTilesCollected when it runs, so the flag has to keep its value until
    // then. It is queued on this strategy's own runner, and a reset of the runner cancels it.
    _worker.AddAction(std::make_shared<rw::core::ExecuteAction>([this] { UpdateUI(); }, UpdateUIDelay));
}

void SaveLoadStrategy::UpdateUI() {
    if (_allTilesCollected) {
        EventManager::Current().CallOnShowGoalAchievedPopup(
            std::make_shared<EventData>("OnShowGoalAchievedPopup"));
    }
    auto event = std::make_shared<EventData>("OnObstacleItemSaveLoadEvent");
    event->Set(rw::core::EventKeys::Load, true);
    EventManager::Current().CallOnObstacleItemSaveLoadEvent(event);
    // The score dock is up before the board restores its record and would show 0 until the
    // next match.
    EventManager::Current().CallOnPointsCountChangedEvent(std::make_shared<EventData>("OnPointsCountChangedEvent"));
}

// Works from the neighbour and the cell diagonally below it. For a rune cleared at 4,5 and offset
// 1,0 the neighbour is 5,5 and the diagonal 4,4; for offset 0,1 they are 4,6 and 3,5. A rune stone
// on the diagonal still needs one of the neighbour's pieces, so only the other is hidden.
void SaveLoadStrategy::ClearRuneStoneBridge(MatchBoard& board, BoardPos position, BoardPos offset) {
    Cell* neighbour = board.GetCell(position + offset);
    if (!neighbour) {
        return;
    }
    const Cell* diagonal = board.GetCell(neighbour->BoardPos - BoardPos{1, 1});
    const bool diagonalIsRune = diagonal && diagonal->CellType == rw::profile::CellType::CT_ItemInRock;
    auto& borders = neighbour->RuneBordersObjects;
    // The calls to front and back below need a list with at least one piece. A neighbour that is
    // itself a rune stone keeps all its borders.
    if (!borders || borders->empty() || neighbour->CellType == rw::profile::CellType::CT_ItemInRock) {
        return;
    }
    if (diagonalIsRune) {
        // The piece on the other side still joins the neighbour to a rune stone.
        const Cell::ObjectRef& piece = offset == BoardPos{1, 0} ? borders->front() : borders->back();
        // The piece is only switched off and stays in the list, so front and back go on meaning
        // the same sides.
        if (eng::GameObject* object = piece.Get()) {
            object->SetActive(false);
        }
        return;
    }
    // No rune stone is left on the diagonal, so every piece goes. Resetting the list afterwards
    // makes a second call for this neighbour return at the check above.
    for (const Cell::ObjectRef& piece : *borders) {
        if (eng::GameObject* object = piece.Get()) {
            eng::Engine::Current().Destroy(object);
        }
    }
    borders.reset();
}

} // namespace rw::rules
