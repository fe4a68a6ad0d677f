#pragma once
// Board items: things hidden in cells (Cell::HiddenItem) that the player finds while clearing
// the board. The strategy hides them when the level starts and hands each find to its panel.
//
// Placement (OnInit, once per board start, after the treasure chests were built and before a
// saved level is restored over the cells):
//   1. map-directed items: the "putitem" properties of the base layers ("Main", "New-<n>",
//      "HiddenArea"); a name ending in "[x,y]" names the cell (mirrored on a mirrored level),
//      any other name, and "[0,0]", takes a random candidate of the layer's area. Items placed
//      at random in one batch never touch each other, diagonals included.
//   2. the table draw from the item table's places: treasure chests (silver and gold), rune
//      rocks, ground tiles (only when the starting area is a normal board) and crates, with the
//      items the player's quests still need put in front and the items the player owns few of
//      before those owned many. Cave areas get nothing from the table.
// Counts past their candidate lists stop at the list's end; a named cell the board lacks and a
// bracket that does not read as two whole numbers are skipped with a warning.
//
// Finding (BVT_TileGet, BVT_CollectItem): announces BVT_HiddenItemFound (-1 for a find under
// a rune rock, 1 otherwise), credits the item to the profile, raises OnItemCollectedShowAnimaion
// at the cell's canvas position and, COLLECT_ANIMATION_TIME later, routes the item to its panel
// 70 canvas units higher: obstacle tools, chargers and the treasure map to the obstacle-item
// dock (OnObstacleItemCollectedEvent), anything else to the bag (OnInvenoryItemCollectedEvent).
// A charger credits its power-up 1.08 s after the flight starts; a found bomb charger adds to
// the bomb count and never lowers it. Items handed out without a cell (OnCollectItemWithoutCellEvent)
// take the same show-and-fly road.
//
// Timing: the show-and-fly steps are engine-time delayed calls bound to the object they run on
// (the cell's object for a find, the root object for an item without a cell), so a find still
// reaches its panel while the board pauses its strategies, and a cell that goes away cancels
// its own. Steps that reach back into the board (the goal check 3 s after a flight, the power-up
// broadcast) check that the strategy is still alive and initialised first.
//
// Random draws come from the injected source (the rules' stream unless a test sets one).
// Subscribes to the bus in OnInit and unsubscribes in OnUnInit and its destructor.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/IBoardStrategy.h"
#include "core/EventData.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "profile/BoardRecords.h"
#include "profile/GameDataEnums.h"

namespace rw::core {
class GameManager;
}
namespace rw::board::Mapweave {
class Map;
}
namespace rw::profile {
class UserData;
}

namespace rw::rules {

// One item the map asks to place; a Zero position means any candidate of its batch.
struct PutItemData {
    rw::board::BoardPos PredefinedPosition;
    rw::profile::ItemType Item = rw::profile::ItemType::None;
};

// The items one map layer asks for and the candidate cells of its area.
struct ItemPlacingBatchData {
    int AreaIndex = 0;
    std::vector<PutItemData> ItemsList;
    std::vector<rw::board::Cell*> CellsList;
};

class BoardItemsStrategy : public rw::board::IBoardStrategy {
public:
    using ItemType = rw::profile::ItemType;
    // The obstacle-item dock's list, shared with the dock ("list" of OnObstacleItemsListUpdateNeeded).
    using DockList = std::map<std::string, int>;

    // The layer whose batch finds no cells: its items are never placed.
    static constexpr int HiddenAreaIndex = -2;
    static constexpr std::string_view PutItemPrefix = "putitem";
    static constexpr std::string_view CollectSound = "collect_item";
    // The rise of a found item on the HUD and how far above the find it starts flying.
    static constexpr float COLLECT_ANIMATION_TIME = 2.0f;
    static constexpr float MIN_ITEM_POSITION_TO_FLY = 70.0f;
    // A charger's power-up is credited this long after its flight starts (the flight, 0.9 s, x 1.2).
    static constexpr float PowerUpCreditDelay = 0.9f * 1.2f;
    // The goals are looked at again this long after an item starts flying.
    static constexpr float StatisticUpdateDelay = 3.0f;
    // Share of the ground and crate candidates that receive an item, and the caps.
    static constexpr float GroundItemsShare = 0.025f;
    static constexpr float CrateItemsShare = 0.05f;
    static constexpr float MaxTableItems = 20.0f;

    BoardItemsStrategy() = default;
    ~BoardItemsStrategy() override;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    // The random source of the placement and the gold chests' counts.
    void SetRandom(eng::Random& random) { _random = &random; }

    // --- name tests of the item kinds
    static bool IsInstaCharge(std::string_view name);
    static bool IsObstacleItem(std::string_view name);
    static bool IsMapItem(std::string_view name) { return name == "map"; }
    static bool IsJournalItem(std::string_view name) { return name == "journal"; }
    static bool CheckCollectibleItem(ItemType item);

    // --- placement
    static bool IsGroundCellForItem(const rw::board::MatchBoard& board, const rw::board::Cell* cell);
    // The cell and its eight neighbours leave the list (by position).
    static void RemoveNeighboursCells(std::vector<rw::board::Cell*>& cells, const rw::board::Cell& cell);
    static void RemoveCellFromList(std::vector<rw::board::Cell*>& cells, rw::board::BoardPos position);
    // How many ground and crate cells the table draw picks from lists of that size.
    static int GroundItemsCount(size_t candidates, int neededSum);
    static int CrateItemsCount(size_t candidates, int neededSum);
    // The batches the map's layers ask for (no candidates yet); mirrored takes x from the layer's
    // right edge.
    static std::vector<ItemPlacingBatchData> ReadPlacementBatches(const rw::board::Mapweave::Map& map,
                                                                  bool mirrored);

    void ProcessPlacementBatch(ItemPlacingBatchData& batch);
    std::vector<rw::board::Cell*> GenerateItemsForCells(const std::vector<ItemType>& source,
                                                        const std::vector<rw::board::Cell*>& cells,
                                                        std::map<ItemType, int>& needed);
    rw::profile::TreasureChestType GetTreasureChestTypeByCell(const rw::board::Cell& cell) const;
    static void CalculateTotalCollectibleItems(rw::profile::BadgeStatistic& statistic,
                                               const std::vector<ItemType>& items);

    // Every item of the table draw and the quests' remainder: the level's collectible total.
    const std::vector<ItemType>& PlacedItemsInCells() const { return placedItemsInCells; }

    // --- finding and collecting
    // Credits and announces one found item at the cell's position.
    void CollectItem(rw::board::MatchBoard& board, ItemType item, rw::board::BoardPos position, int count);
    // Raises the rise on the HUD and sends the item to its panel once the rise is over. The
    // routine runs on host (it ends with it); a world position is converted to the canvas when
    // convert is set and a board is there to do it.
    void CollectItemOnScreen(eng::GameObject* host, eng::Vec3 position, ItemType item, int count, bool convert);
    void StartFlyItemToPanel(eng::GameObject* host, ItemType item, eng::Vec3 position, int count);

private:
    void OnUpdateAnimationsShowing(const rw::core::EventDataPtr& data);
    void OnCollectItemWithoutCellEvent(const rw::core::EventDataPtr& data);
    void OnObstacleItemsListUpdateNeeded(const rw::core::EventDataPtr& data);
    void OnObstacleItemsListSaveNeeded(const rw::core::EventDataPtr& data);
    void Subscribe();
    void Unsubscribe();

    void PlaceItems(rw::board::MatchBoard& board);
    void OnItemAddedToCell(ItemType item);
    void AddPlacedItemsToList(const std::vector<rw::board::Cell*>& cells);
    void AddPlacedItemsToList(const std::vector<ItemType>& items);

    void CollectObstacleItem(const std::string& name, eng::Vec3 position);
    void CollectBombCharger(eng::GameObject* host, const std::string& name, eng::Vec3 position, int count);
    void CollectInstaCharger(eng::GameObject* host, const std::string& name, eng::Vec3 position, int count);
    void CollectInventoryItem(const std::string& name, eng::Vec3 position);
    void AddBombPowerUpFromInstacharge(int count);
    void AddPowerUpFromInstacharge(rw::profile::PowerUpType powerUp, int count);
    void SendAnalyticsFindsWoodplanks(ItemType item);
    // The profile of the running level; the root's one once the board is gone.
    rw::profile::UserData* Player() const;
    // A timed step, run on engine time, bound to the host object (none: unbound). The step
    // runs only while the strategy lives.
    void After(eng::GameObject* host, float seconds, std::function<void()> step);

    rw::board::MatchBoard* _board = nullptr;
    eng::Random* _random = &eng::Random::Rules();
    std::vector<ItemPlacingBatchData> _placingJobs;
    std::map<ItemType, int> _tempAddedItems;
    std::vector<ItemType> placedItemsInCells;
    std::shared_ptr<DockList> _items;
    bool _flippedLevel = false;
    bool _subscribed = false;
    eng::Handle<rw::core::GameManager> _root;
    // Lives as long as the strategy; delayed steps look at it before they touch the strategy.
    std::shared_ptr<bool> _life = std::make_shared<bool>(true);
};

} // namespace rw::rules
