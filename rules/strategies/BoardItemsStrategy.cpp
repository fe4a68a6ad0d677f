/*
 * Hides items in the board's cells at level start and keeps the event subscriptions, the dock's
 * list and the player lookup that later collecting relies on. OnInit drives the placement: the
 * map's own requests go first, then the remaining cells are sorted by place and filled from the
 * item tables, chests before rocks, ground and crates. Those draws share one map of quest needs,
 * which they lower as they go, and one tally of what is already hidden, so their order decides who
 * gets what. OnUnInit ends the subscriptions and lets go of the board.
 */
#include "rules/strategies/BoardItemsStrategy.h"
#include "rules/strategies/MapText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "board/model/Mapweave.h"
#include "core/EventController.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "profile/GameData.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "ui/UIHelper.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::board::MatchConsts;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::profile::CellType;
using rw::profile::ItemType;
using rw::profile::TileType;

constexpr std::string_view TreasureChestKeyName = "treasure_chest_key";
constexpr std::string_view SilverTreasureChestKeyName = "silver_treasure_chest_key";

bool IsGroundTile(TileType type) {
    return type == TileType::TT_Ground || type == TileType::TT_Grass || type == TileType::TT_Sand ||
           type == TileType::TT_Dirt || type == TileType::TT_TopDirt;
}

// The cell position a "putitem[x,y]" name asks for; Zero without a bracket, nothing when the
// bracket does not read as two whole numbers.
std::optional<BoardPos> PositionOf(std::string_view name, int layerWidth, bool mirrored) {
    const BracketPair bracket = ReadBracketPair(name);
    if (!bracket.present) {
        // Zero is the mark for "no fixed cell": ProcessPlacementBatch draws a random cell for it.
        return rw::board::BoardPosZero;
    }
    if (!bracket.value) {
        return std::nullopt;
    }
    const auto [x, y] = *bracket.value;
    // A mirrored level counts columns from the other side: in a layer 9 wide, x 2 becomes 9 - 1 -
    // 2 = 6. The row stays as it is.
    return BoardPos{mirrored ? layerWidth - 1 - x : x, y};
}

// Adds up the open needs; a negative count adds nothing, so it cannot hide the need for another
// item.
int Sum(const std::map<ItemType, int>& needed) {
    int sum = 0;
    for (const auto& [item, count] : needed) {
        sum += std::max(count, 0);
    }
    return sum;
}

} // namespace

// Covers a strategy destroyed without OnUnInit: the static events would otherwise keep method
// containers pointing at a dead object.
BoardItemsStrategy::~BoardItemsStrategy() {
    Unsubscribe();
}

void BoardItemsStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos, const std::vector<Cell*>&) {}

void BoardItemsStrategy::Update(MatchBoard&, float) {}

void BoardItemsStrategy::OnLevelComplete(MatchBoard&) {}

// Board and root are set before the placement because its helpers read them, and the flip flag
// because it decides how the map's columns are read. The tally of hidden items belongs to one
// start, so it is cleared on both sides of PlaceItems.
void BoardItemsStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    _root = board.Session().Root();
    Subscribe();
    _tempAddedItems.clear();
    placedItemsInCells.clear();
    const rw::profile::UserData* player = board.Session().Player();
    _flippedLevel = player && player->FlippedLevel;
    PlaceItems(board);
    _tempAddedItems.clear();
}

// The root is kept, so Player can still find the profile for credits that are waiting when the
// board goes.
void BoardItemsStrategy::OnUnInit() {
    Unsubscribe();
    _board = nullptr;
}

// The flag makes a repeated call do nothing, so no handler is added twice. A handler added here
// needs its counterpart in Unsubscribe.
void BoardItemsStrategy::Subscribe() {
    if (_subscribed) {
        return;
    }
    _subscribed = true;
    EventManager::OnUpdateAnimationsShowing +=
        MethodContainer(this, &BoardItemsStrategy::OnUpdateAnimationsShowing);
    EventManager::OnCollectItemWithoutCellEvent +=
        MethodContainer(this, &BoardItemsStrategy::OnCollectItemWithoutCellEvent);
    EventManager::OnObstacleItemsListUpdateNeeded +=
        MethodContainer(this, &BoardItemsStrategy::OnObstacleItemsListUpdateNeeded);
    EventManager::OnObstacleItemsListSaveNeeded +=
        MethodContainer(this, &BoardItemsStrategy::OnObstacleItemsListSaveNeeded);
}

void BoardItemsStrategy::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    EventManager::OnUpdateAnimationsShowing -=
        MethodContainer(this, &BoardItemsStrategy::OnUpdateAnimationsShowing);
    EventManager::OnCollectItemWithoutCellEvent -=
        MethodContainer(this, &BoardItemsStrategy::OnCollectItemWithoutCellEvent);
    EventManager::OnObstacleItemsListUpdateNeeded -=
        MethodContainer(this, &BoardItemsStrategy::OnObstacleItemsListUpdateNeeded);
    EventManager::OnObstacleItemsListSaveNeeded -=
        MethodContainer(this, &BoardItemsStrategy::OnObstacleItemsListSaveNeeded);
}

// ---------------------------------------------------------------- name tests

bool BoardItemsStrategy::IsInstaCharge(std::string_view name) {
    return name.starts_with("Insta_");
}

bool BoardItemsStrategy::IsObstacleItem(std::string_view name) {
    return name.starts_with("OB_");
}

// An item is collectible when its enum name also parses as a collectible item; None is ruled out
// before the name is looked at.
bool BoardItemsStrategy::CheckCollectibleItem(ItemType item) {
    return item != ItemType::None && rw::profile::ParseCollectibleItems(rw::profile::EnumName(item)).has_value();
}

// ---------------------------------------------------------------- placement

bool BoardItemsStrategy::IsGroundCellForItem(const MatchBoard& board, const Cell* cell) {
    if (!cell || !IsGroundTile(cell->TileType)) {
        return false;
    }
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const Cell* near = board.GetCell(cell->BoardPos + BoardPos{dx, dy});
            if (near && near->HiddenItem != ItemType::None) {
                return false;
            }
        }
    }
    return true;
}

void BoardItemsStrategy::RemoveCellFromList(std::vector<Cell*>& cells, BoardPos position) {
    auto it = std::find_if(cells.begin(), cells.end(), [&](const Cell* c) { return c->BoardPos == position; });
    if (it != cells.end()) {
        cells.erase(it);
    }
}

// The block includes the cell itself (dx and dy both 0). The picking loop in PlaceItems relies on
// that to shrink its list at every turn.
void BoardItemsStrategy::RemoveNeighboursCells(std::vector<Cell*>& cells, const Cell& cell) {
    const BoardPos centre = cell.BoardPos;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            RemoveCellFromList(cells, centre + BoardPos{dx, dy});
        }
    }
}

// The cap holds for the share alone; half the open needs come on top, rounded down, so a need of 5
// adds 2. The result can exceed the number of cells, and PlaceItems has to bound it.
int BoardItemsStrategy::GroundItemsCount(size_t candidates, int neededSum) {
    const float share = std::min(static_cast<float>(candidates) * GroundItemsShare, MaxTableItems);
    return static_cast<int>(std::floor(share)) + neededSum / 2;
}

// As for the ground, but one crate or more is enough to lift the share to at least 1. With no
// crates the lower bound is 0, though the needs are still added.
int BoardItemsStrategy::CrateItemsCount(size_t candidates, int neededSum) {
    float share = static_cast<float>(candidates) * CrateItemsShare;
    share = std::clamp(share, candidates > 0 ? 1.0f : 0.0f, MaxTableItems);
    return static_cast<int>(std::floor(share)) + neededSum / 2;
}

// Gathers the putitem properties of the main, new and hidden-area layers into one batch per layer.
// A name or item that cannot be read is logged and skipped, and the rest of its layer still
// counts. A layer that yields no item gives no batch.
std::vector<ItemPlacingBatchData> BoardItemsStrategy::ReadPlacementBatches(const rw::board::Mapweave::Map& map,
                                                                           bool mirrored) {
    std::vector<ItemPlacingBatchData> batches;
    for (const auto& layer : map.Layers) {
        const std::string& base = layer->NameWithoutIndex;
        if (!layer->Properties ||
            (base != MatchConsts::CELL_MAIN && base != MatchConsts::CELL_NEW && base != MatchConsts::CELL_HIDDENAREA)) {
            continue;
        }
        ItemPlacingBatchData batch;
        for (const auto& [name, value] : *layer->Properties) {
            if (!name.starts_with(PutItemPrefix)) {
                continue;
            }
            const std::optional<BoardPos> position = PositionOf(name, layer->Width, mirrored);
            if (!position) {
                eng::Log::Warning(eng::Cat("BoardItemsStrategy: the cell of ", name, " in layer ", layer->Name,
                                           " is not two whole numbers; the item is not placed"));
                continue;
            }
            // The chest key without a colour is the silver one.
            const std::string itemName = value == TreasureChestKeyName ? std::string(SilverTreasureChestKeyName) : value;
            const ItemType item = rw::profile::GameData::GetInventoryItemByString(itemName);
            if (item == ItemType::None) {
                eng::Log::Error(eng::Cat("BoardItemsStrategy: ItemPlacingBatchData error item name <", value, ">"));
                continue;
            }
            batch.ItemsList.push_back({*position, item});
        }
        if (!batch.ItemsList.empty()) {
            // The test is on the full name, while the filter above used the name without its
            // index: a hidden-area layer with a number in its name keeps that index, and the bare
            // one takes HiddenAreaIndex.
            batch.AreaIndex = layer->Name == MatchConsts::CELL_HIDDENAREA ? HiddenAreaIndex : layer->Index;
            batches.push_back(std::move(batch));
        }
    }
    return batches;
}

void BoardItemsStrategy::PlaceItems(MatchBoard& board) {
    if (!board.MapData) {
        return;
    }
    const int width = board.MapData->Width;
    const int height = board.MapData->Height;
    rw::profile::MatchLevelData& level = board.MatchBoardData();

    // Map-directed items.
    _placingJobs = ReadPlacementBatches(*board.MapData, _flippedLevel);
    // Candidates are gathered for all batches before the first item is hidden, so
    // IsGroundCellForItem cannot see what the batches themselves will place. ProcessPlacementBatch
    // keeps the distance by thinning its own list.
    if (!_placingJobs.empty()) {
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                Cell* cell = board.GetCell(x, y);
                if (!cell) {
                    continue;
                }
                const bool candidate = IsGroundCellForItem(board, cell) || cell->CellType == CellType::CT_Fog ||
                                       (cell->CellType == CellType::CT_Crate && cell->TileType == TileType::TT_Crate);
                if (!candidate) {
                    continue;
                }
                for (ItemPlacingBatchData& batch : _placingJobs) {
                    if (batch.AreaIndex == cell->AreaIndex) {
                        batch.CellsList.push_back(cell);
                    }
                }
            }
        }
        for (ItemPlacingBatchData& batch : _placingJobs) {
            ProcessPlacementBatch(batch);
            if (level.AreaData.ContainsKey(batch.AreaIndex)) {
                ++level.AreaData[batch.AreaIndex].BadgeStatistic.TotalItems;
            }
        }
        _placingJobs.clear();
    }

    // The cells the table draw fills, by place.
    std::vector<Cell*> ground, silverChests, goldChests, rocks, crates;
    // This pass has to follow the map's items: cells they took are skipped, and the ground beside
    // them fails the neighbour test.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            Cell* cell = board.GetCell(x, y);
            if (!cell || cell->HiddenItem != ItemType::None) {
                continue;
            }
            if (cell->AreaIndex >= 0 && level.AreaData.ContainsKey(cell->AreaIndex) &&
                level.AreaData[cell->AreaIndex].BoardType == rw::profile::BoardType::Cave) {
                continue;
            }
            // Fog and spider web cells join whatever their tile or neighbours are; the spacing
            // test is applied to plain ground alone.
            if (IsGroundCellForItem(board, cell) || cell->CellType == CellType::CT_Fog ||
                cell->CellType == CellType::CT_SpiderWeb) {
                ground.push_back(cell);
            }
            if (cell->TileAttributes.ContainsAttr(rw::board::CellAttribute::CA_TC_Start)) {
                (GetTreasureChestTypeByCell(*cell) == rw::profile::TreasureChestType::TCT_ItemSilver ? silverChests
                                                                                                    : goldChests)
                    .push_back(cell);
            }
            if (cell->CellType == CellType::CT_ItemInRock) {
                rocks.push_back(cell);
            }
            if (cell->TileType == TileType::TT_Crate) {
                crates.push_back(cell);
            }
        }
    }

    // The quests' needs are asked (a random draw of its own) only when some cell can hide one.
    const bool anyPlace = !(silverChests.empty() && goldChests.empty() && rocks.empty() && ground.empty() &&
                            crates.empty());
    std::map<ItemType, int> needed;
    // Without a root or settings the needs stay empty, and the draws below work from the tables
    // alone.
    if (rw::core::GameManager* root = _root.Get(); anyPlace && root && root->Settings) {
        needed = root->Settings->GetItemsNeeded();
    }
    const rw::profile::GameData* data = board.Session().Data();
    // A named local, because `table` binds to it by reference when the session has no data.
    const rw::profile::CollectibleItemsData empty;
    const rw::profile::CollectibleItemsData& table = data ? data->XMLItemsData : empty;

    // Each draw lowers `needed` and raises the tally, so the silver chests get the first chance at
    // a quest item and later places see what is left. Moving a draw changes the outcome and the
    // use of the random source.
    AddPlacedItemsToList(GenerateItemsForCells(table.ItemsInSilverTreasureChest, silverChests, needed));
    AddPlacedItemsToList(GenerateItemsForCells(table.ItemsInGoldTreasureChest, goldChests, needed));

    // A draw that can hide nothing takes nothing from the random source, so a level without
    // such items plays exactly as before.
    if (!table.ItemsInRocks.empty()) {
        ui::SharpTools::Shuffle(rocks, *_random);
    }
    const std::vector<Cell*> filledRocks = GenerateItemsForCells(table.ItemsInRocks, rocks, needed);
    AddPlacedItemsToList(filledRocks);
    // Rocks beyond the number of items drawn are not in this list and stay as they were.
    for (Cell* rock : filledRocks) {
        rock->Enabled = false;
        rock->UpdateItemInRock();
    }

    // Sum is taken after the chests and rocks have had their turn, so the count grows with the
    // needs that are still open, not with the original ones.
    if (board.Session().ActiveBoardType() == rw::profile::BoardType::Normal) {
        const int count = table.ItemsInGroundTiles.empty() ? 0 : GroundItemsCount(ground.size(), Sum(needed));
        if (count > 0) {
            ui::SharpTools::Shuffle(ground, *_random);
        }
        std::vector<Cell*> picks;
        // The count does not look at the list: picking stops when the list runs out.
        while (static_cast<int>(picks.size()) < count && !ground.empty()) {
            Cell* pick = ground.front();
            RemoveNeighboursCells(ground, *pick);
            picks.push_back(pick);
        }
        AddPlacedItemsToList(GenerateItemsForCells(table.ItemsInGroundTiles, picks, needed));
    }

    const int crateCount = table.ItemsInCrates.empty() ? 0 : CrateItemsCount(crates.size(), Sum(needed));
    if (crateCount > 0) {
        ui::SharpTools::Shuffle(crates, *_random);
    }
    // Cuts the shuffled list to the count without growing it: 3 crates with a count of 5 stay 3,
    // since a larger size would add null cells.
    crates.resize(std::min(crates.size(), static_cast<size_t>(std::max(crateCount, 0))));
    AddPlacedItemsToList(GenerateItemsForCells(table.ItemsInCrates, crates, needed));

    // Needs that found no cell still go on the list, and so count in the total below.
    std::vector<ItemType> remainder;
    for (const auto& [item, count] : needed) {
        for (int i = 0; i < count; ++i) {
            remainder.push_back(item);
        }
    }
    AddPlacedItemsToList(remainder);
    CalculateTotalCollectibleItems(level.BadgeStatistic, placedItemsInCells);
}

// Places one layer's items. Requests with a fixed cell go first, so that a random draw cannot take
// the cell they name; within each group the map's order is kept.
void BoardItemsStrategy::ProcessPlacementBatch(ItemPlacingBatchData& batch) {
    if (batch.CellsList.empty() || !_board) {
        return;
    }
    std::vector<PutItemData> ordered;
    std::copy_if(batch.ItemsList.begin(), batch.ItemsList.end(), std::back_inserter(ordered),
                 [](const PutItemData& d) { return d.PredefinedPosition != rw::board::BoardPosZero; });
    std::copy_if(batch.ItemsList.begin(), batch.ItemsList.end(), std::back_inserter(ordered),
                 [](const PutItemData& d) { return d.PredefinedPosition == rw::board::BoardPosZero; });
    std::vector<BoardPos> used;
    for (const PutItemData& data : ordered) {
        const std::string name = rw::profile::EnumName(data.Item);
        // The list shrinks by up to nine cells per item, so a small area can run out early; the
        // remaining items, fixed ones included, are then logged and skipped.
        if (batch.CellsList.empty()) {
            eng::Log::Warning(eng::Cat("ITEMS: cannot place - ", name, ", not enough cells."));
            continue;
        }
        Cell* cell = nullptr;
        if (data.PredefinedPosition != rw::board::BoardPosZero) {
            // A fixed cell comes from the board, not from the candidates, so the ground and
            // spacing tests do not bind it.
            cell = _board->GetCell(data.PredefinedPosition);
            if (!cell) {
                eng::Log::Warning(eng::Cat("ITEMS: cannot place - ", name, ", the board has no cell at ",
                                           rw::board::ToString(data.PredefinedPosition), "."));
                continue;
            }
        } else {
            // Draws until a cell not yet used turns up, ten times at most. If the tenth is used as
            // well, the error is logged and that cell is taken all the same. The list is not empty
            // here, so the range is valid.
            for (int draw = 0; draw < 10; ++draw) {
                cell = batch.CellsList[static_cast<size_t>(_random->Range(0, static_cast<int>(batch.CellsList.size())))];
                if (std::find(used.begin(), used.end(), cell->BoardPos) == used.end()) {
                    break;
                }
                if (draw == 9) {
                    eng::Log::Error(eng::Cat("Incorrect item placing: ", name, " on position (", cell->BoardPos.x,
                                             ", ", cell->BoardPos.y, ")"));
                }
            }
        }
        used.push_back(cell->BoardPos);
        RemoveCellFromList(batch.CellsList, cell->BoardPos);
        cell->HiddenItem = data.Item;
        // Raises the tally that lets the later table draws drop a copy of this item.
        OnItemAddedToCell(data.Item);
        RemoveNeighboursCells(batch.CellsList, *cell);
    }
}

// Fills the given cells in order and returns those that got an item, which form the front of the
// list. `needed` is also an output: it is lowered by what is hidden here.
std::vector<Cell*> BoardItemsStrategy::GenerateItemsForCells(const std::vector<ItemType>& source,
                                                             const std::vector<Cell*>& cells,
                                                             std::map<ItemType, int>& needed) {
    // Items hidden earlier in this start are not hidden again unless a quest wants them.
    std::vector<ItemType> work = source;
    // One copy leaves the table per hidden kind, however high its tally. The test is for the key,
    // not the count, so an item whose need has already dropped to 0 stays exempt.
    for (const auto& [item, count] : _tempAddedItems) {
        if (needed.contains(item)) {
            continue;
        }
        if (auto it = std::find(work.begin(), work.end(), item); it != work.end()) {
            work.erase(it);
        }
    }
    // Leaving before the shuffle means a place without cells takes nothing from the random source.
    if (cells.empty()) {
        return {};
    }
    // Insta chargers are struck before the needs are matched, so a quest cannot bring one back
    // through this draw.
    std::erase_if(work, [](ItemType item) { return rw::profile::GameData::IsItemInstaCharger(item); });
    ui::SharpTools::Shuffle(work, *_random);

    std::vector<ItemType> distinct;
    for (ItemType item : work) {
        if (std::find(distinct.begin(), distinct.end(), item) == distinct.end()) {
            distinct.push_back(item);
        }
    }
    // Items the player has fewest of come first; the stable sort leaves equal ones in their
    // shuffled order. Without a player the shuffle alone decides.
    if (const rw::profile::UserData* player = Player()) {
        std::stable_sort(distinct.begin(), distinct.end(), [player](ItemType a, ItemType b) {
            return player->GetItemsCount(a) < player->GetItemsCount(b);
        });
    }

    std::vector<std::pair<ItemType, int>> byNeed(needed.begin(), needed.end());
    std::stable_sort(byNeed.begin(), byNeed.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // The budget keeps the extra copies within the number of cells, so a need that is lowered has
    // a cell to show for it. With 4 cells and needs A 2, B 1, the list starts B, A, A and one cell
    // is left for the regular order.
    int budget = static_cast<int>(cells.size());
    // A copy of what this place may hold, taken before `distinct` grows. A needed item outside it
    // is left for another place.
    const std::vector<ItemType> own = distinct;
    for (const auto& [item, ignored] : byNeed) {
        if (std::find(own.begin(), own.end(), item) == own.end()) {
            continue;
        }
        // The reference writes to the caller's map; the loop runs over the copy in byNeed.
        int& count = needed[item];
        while (count > 0 && budget > 0) {
            distinct.insert(distinct.begin(), item);
            --count;
            --budget;
        }
    }

    std::vector<Cell*> result;
    size_t next = 0;
    for (Cell* cell : cells) {
        // The list may be shorter than the cells: 6 cells and 4 entries fill 4, and the last 2
        // stay empty.
        if (next >= distinct.size()) {
            break;
        }
        cell->HiddenItem = distinct[next++];
        OnItemAddedToCell(cell->HiddenItem);
        result.push_back(cell);
    }
    return result;
}

// Matches a chest by its position, so it suits the chest's own cell rather than any cell it
// covers. No match, or no board, gives silver.
rw::profile::TreasureChestType BoardItemsStrategy::GetTreasureChestTypeByCell(const Cell& cell) const {
    if (_board) {
        for (const rw::profile::TreasureChest& chest : _board->MatchBoardData().TreasureChestsData) {
            if (chest.Pos == cell.BoardPos) {
                return chest.Type;
            }
        }
    }
    return rw::profile::TreasureChestType::TCT_ItemSilver;
}

void BoardItemsStrategy::OnItemAddedToCell(ItemType item) {
    ++_tempAddedItems[item];
}

// Reads the item back from the cell, so it has to run after the draw has filled the cells.
void BoardItemsStrategy::AddPlacedItemsToList(const std::vector<Cell*>& cells) {
    for (const Cell* cell : cells) {
        placedItemsInCells.push_back(cell->HiddenItem);
    }
}

void BoardItemsStrategy::AddPlacedItemsToList(const std::vector<ItemType>& items) {
    placedItemsInCells.insert(placedItemsInCells.end(), items.begin(), items.end());
}

// Sets the total instead of adding to it, counting repeated items as often as they are listed.
void BoardItemsStrategy::CalculateTotalCollectibleItems(rw::profile::BadgeStatistic& statistic,
                                                        const std::vector<ItemType>& items) {
    statistic.TotalCollectibleItems =
        static_cast<int>(std::count_if(items.begin(), items.end(), [](ItemType i) { return CheckCollectibleItem(i); }));
}

// ---------------------------------------------------------------- the dock's list and options

void BoardItemsStrategy::OnUpdateAnimationsShowing(const rw::core::EventDataPtr&) {
    if (_board) {
        _board->UpdateAnimationsShowing();
    }
}

// The old list is dropped first, so an event without a usable list leaves none. The list is
// shared, not copied, so a save writes the counts it has at that moment.
void BoardItemsStrategy::OnObstacleItemsListUpdateNeeded(const rw::core::EventDataPtr& data) {
    _items.reset();
    if (const rw::core::EventValue* value = data ? data->Find(rw::core::EventKeys::list) : nullptr) {
        if (auto list = value->TryAs<std::shared_ptr<DockList>>()) {
            _items = *list;
        }
    }
}

// Writes just into a level that is already saved; names absent from the list keep their saved
// count.
void BoardItemsStrategy::OnObstacleItemsListSaveNeeded(const rw::core::EventDataPtr&) {
    rw::profile::UserData* player = Player();
    if (!player || !_items || !player->IsCurrentLevelSaved()) {
        return;
    }
    for (const auto& [name, count] : *_items) {
        player->SavedLevelData.CollectedOBItems.Set(name, count);
    }
}

// The session's player while the board is live, otherwise the root's, so delayed credits still
// reach the profile. While the game is quitting the root is not asked, and callers have to expect
// null.
rw::profile::UserData* BoardItemsStrategy::Player() const {
    if (_board && !_board->Session().IsRetired()) {
        return _board->Session().Player();
    }
    rw::core::GameManager* root = _root.Get();
    return root && !rw::core::GameManager::IsQuitting() ? &root->Player() : nullptr;
}

} // namespace rw::rules
