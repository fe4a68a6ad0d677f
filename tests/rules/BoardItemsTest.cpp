// Board items: the placement at level start (map-directed items, the table draw with its counts
// and its 3 x 3 exclusion, quest needs and owned-few favouring) and the road of a find (its
// events and credits at their times).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "board/effects/ChipAnimators.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/MatchPrefabsCacheSO.h"
#include "engine/core/Assets.h"
#include "core/EventController.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "profile/Quest.h"
#include "tests/rules/BoardItemsSupport.h"

namespace rwtest {
namespace {

using rw::board::BoardValueType;
using rw::profile::BoardPos;
using rw::profile::ItemType;
using rw::profile::PowerUpType;
using Strategy = rw::rules::BoardItemsStrategy;
namespace Keys = rw::core::EventKeys;

// Both sizes are cast to size_t, so they must not be negative. As every cell is ground, a 12 x 12
// board gives the table draw 144 ground candidates and no crates.
std::vector<std::string> Grass(int width, int height) {
    return std::vector<std::string>(static_cast<size_t>(height), std::string(static_cast<size_t>(width), 'r'));
}
// The digit is (x + 2y) % 4 above '1', so a step sideways changes it by one and a step down by
// two. Rows run "1234...", "3412...", "1234...": no two neighbours are equal, and the board starts
// without a ready match.
std::vector<std::string> Pieces(int width, int height) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row += static_cast<char>('1' + (x + 2 * y) % 4);
        }
        rows.push_back(row);
    }
    return rows;
}

// Each test first adds its table rows or map properties and then calls Init, since the placement
// happens in the strategies' OnInit. What is set after Init no longer affects where items were
// placed.
class BoardItemsTest : public ItemsBoardTest {
protected:
    // Gives the map's "Main" layer these properties, as the map file would.
    void MainProperties(const std::vector<std::pair<std::string, std::string>>& props) {
        // The new collection replaces the layer's whole property set. It needs the map that
        // ItemsBoard builds, so the call belongs between ItemsBoard and Init. Entries are added in
        // the order given, which matters when candidates run out.
        auto collection = std::make_shared<rw::board::Mapweave::PropertyCollection>();
        for (const auto& [name, value] : props) {
            collection->Add(name, value);
        }
        map->GetLayer("Main")->Properties = collection;
    }
    // Cells come row by row from the top index down, whatever order the items were placed in, so
    // two boards with the same items give lists that can be compared directly. Positions without a
    // cell are skipped.
    std::vector<const Cell*> WithItems() const {
        std::vector<const Cell*> cells;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Cell* c = map->GetCell(x, y);
                if (c && c->HiddenItem != ItemType::None) {
                    cells.push_back(c);
                }
            }
        }
        return cells;
    }
    // Diagonals count: (2,5) touches (3,6) but not (4,5). A cell also touches itself, which is why
    // the pair loops in the tests start at i + 1.
    static bool Touch(const Cell* a, const Cell* b) {
        return std::abs(a->BoardPos.x - b->BoardPos.x) <= 1 && std::abs(a->BoardPos.y - b->BoardPos.y) <= 1;
    }
    // SetUp makes a new GameData for each test, so the table starts without the rows of an earlier
    // test.
    rw::profile::CollectibleItemsData& Table() { return root->GameData->XMLItemsData; }
};

TEST_F(BoardItemsTest, TableCountsFollowTheCandidateLists) {
    struct Case {
        size_t candidates;
        int needed;
        int ground;
        int crates;
    };
    // The rows fit one ground item per 40 candidates and one crate per 20, rounded down and capped
    // at 20, with at least one crate when there is a candidate. Half the need, rounded down, is
    // added: 40 candidates with 3 needed give 1 + 1 ground items and 2 + 1 crates. With no
    // candidates, a need of 4 still asks for 2 of each.
    const Case cases[] = {{0, 0, 0, 0},    {1, 0, 0, 1},     {20, 0, 0, 1},   {39, 0, 0, 1},
                          {40, 0, 1, 2},   {79, 0, 1, 3},    {400, 0, 10, 20}, {800, 0, 20, 20},
                          {5000, 0, 20, 20}, {40, 2, 2, 3},  {40, 3, 2, 3},   {0, 4, 2, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(Strategy::GroundItemsCount(c.candidates, c.needed), c.ground) << c.candidates << " " << c.needed;
        EXPECT_EQ(Strategy::CrateItemsCount(c.candidates, c.needed), c.crates) << c.candidates << " " << c.needed;
    }
}

TEST_F(BoardItemsTest, GroundItemsWithASeedNeverTouchAndCountAsCollectibles) {
    // Four of these may be drawn; Insta_bomb is marked for ground tiles like the rest, so its
    // absence below shows that the draw filters by kind and not by the row's flags.
    for (ItemType item : {ItemType::gold_nugget, ItemType::silver_ore, ItemType::obsidian_shard,
                          ItemType::arcane_cinders, ItemType::Insta_bomb}) {
        rw::profile::CollectibleItemData row;
        row.ItemType = item;
        row.InGroundTiles = true;
        Table().AddItem(row);
    }
    ItemsBoard(Pieces(12, 12), Grass(12, 12));
    Init();
    // 144 ground cells: floor(3.6) picks; chargers are never drawn from the table.
    const auto cells = WithItems();
    // A pick removes at most nine candidates, so after two picks at least 126 of the 144 remain
    // and the exclusion cannot be what lowers the count. The pair loop also relies on this size.
    ASSERT_EQ(cells.size(), 3u);
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_NE(cells[i]->HiddenItem, ItemType::Insta_bomb);
        for (size_t j = i + 1; j < cells.size(); ++j) {
            EXPECT_FALSE(Touch(cells[i], cells[j])) << rw::board::ToString(cells[i]->BoardPos) << rw::board::ToString(cells[j]->BoardPos);
        }
    }
    EXPECT_EQ(board->MatchBoardData().BadgeStatistic.TotalCollectibleItems, 3);

    // The same seed draws the same cells.
    std::vector<BoardPos> first;
    for (const Cell* c : cells) {
        first.push_back(c->BoardPos);
    }
    // The first placement has advanced the generator from the seed set in SetUp. It is seeded
    // again before ItemsBoard hands it to the new strategy; otherwise the second draw would go on
    // from where the first one ended.
    random.Seed(7);
    ItemsBoard(Pieces(12, 12), Grass(12, 12));
    Init();
    std::vector<BoardPos> second;
    for (const Cell* c : WithItems()) {
        second.push_back(c->BoardPos);
    }
    EXPECT_EQ(first, second);
}

TEST_F(BoardItemsTest, NoGroundItemsWhenTheStartingAreaIsNoNormalBoard) {
    rw::profile::CollectibleItemData row;
    row.ItemType = ItemType::gold_nugget;
    row.InGroundTiles = true;
    row.InCrates = true;
    Table().AddItem(row);
    ItemsBoard(Pieces(12, 12), Grass(12, 12));
    // The type is changed after the board exists but before Init places items. The same grass with
    // a normal starting area gets items in the test above, so the empty result comes from this
    // line.
    board->MatchBoardData().AreaData[0].BoardType = rw::profile::BoardType::Battle;
    Init();
    EXPECT_TRUE(WithItems().empty());
}

TEST_F(BoardItemsTest, MapDirectedItemsTakeTheirCellsOrRandomOnesApart) {
    ItemsBoard(Pieces(9, 9), Grass(9, 9));
    // Three of the six entries place an item. Item names are matched without regard to case, and
    // "treasure_chest_key" stands for silver_treasure_chest_key. The others fail in three ways: a
    // coordinate that is no number, a cell outside the 9 x 9 board, and an unknown item. None of
    // them stops the remaining entries.
    MainProperties({{"putitem[2,5]", "OB_pickaxe"},
                    {"putitem_1", "ob_lantern"},
                    {"putitem[0,0]", "treasure_chest_key"},
                    {"putitem[a,3]", "ob_cogs"},
                    {"putitem[20,20]", "ob_file"},
                    {"putitem_2", "no_such_item"}});
    log.ExpectWarning("putitem[a,3]");
    log.ExpectWarning("ITEMS: cannot place - OB_file");
    log.ExpectError("BoardItemsStrategy: ItemPlacingBatchData error item name <no_such_item>");
    Init();
    EXPECT_EQ(At(2, 5).HiddenItem, ItemType::OB_pickaxe);
    const auto cells = WithItems();
    ASSERT_EQ(cells.size(), 3u);
    // The lantern has no named cell and lands on a random one, so the kinds are compared without
    // their positions. A multiset also shows a duplicate that a set would hide.
    std::multiset<ItemType> items;
    for (const Cell* c : cells) {
        items.insert(c->HiddenItem);
    }
    EXPECT_EQ(items, (std::multiset<ItemType>{ItemType::OB_pickaxe, ItemType::OB_lantern,
                                              ItemType::silver_treasure_chest_key}));
    for (size_t i = 0; i < cells.size(); ++i) {
        for (size_t j = i + 1; j < cells.size(); ++j) {
            EXPECT_FALSE(Touch(cells[i], cells[j]));
        }
    }
    // Three items lie on the board, yet the area total rises by one only, and the collectible
    // total, which table items do raise, stays at zero.
    EXPECT_EQ(board->MatchBoardData().AreaData[0].BadgeStatistic.TotalItems, 1) << "one per batch";
    EXPECT_EQ(board->MatchBoardData().BadgeStatistic.TotalCollectibleItems, 0) << "map items are not counted";
}

TEST_F(BoardItemsTest, ANamedCellNeedNotBeACandidateButTheLayerMustStillHaveOne) {
    // One candidate only, the crate at (5,2); gold tiles and plain cells are none. A named item
    // takes its cell whatever it is while a candidate is left, and each item placed takes its
    // 3 x 3 block off the candidates: so the properties' order decides which item is dropped.
    struct Case {
        std::vector<std::pair<std::string, std::string>> props;
        std::vector<std::pair<BoardPos, ItemType>> placed;
        std::string dropped;
    };
    // In the first case the pickaxe at (1,0) blocks x 0 to 2 and y 0 to 1, so the crate at (5,2)
    // stays a candidate. The diamond at (4,1) blocks x 3 to 5 and y 0 to 2, which takes the crate
    // off, and silver_ore is dropped. In the second case the diamond comes first, so the pickaxe
    // finds no candidate left.
    const Case cases[] = {
        {{{"putitem[1,0]", "ob_pickaxe"}, {"putitem[4,1]", "diamond"}, {"putitem[2,2]", "silver_ore"}},
         {{{1, 0}, ItemType::OB_pickaxe}, {{4, 1}, ItemType::diamond}},
         "ITEMS: cannot place - silver_ore, not enough cells."},
        {{{"putitem[4,1]", "diamond"}, {"putitem[1,0]", "ob_pickaxe"}},
         {{{4, 1}, ItemType::diamond}},
         "ITEMS: cannot place - OB_pickaxe, not enough cells."},
    };
    for (const Case& c : cases) {
        // Building anew for each case keeps the items and properties of the previous one out of
        // it.
        ItemsBoard(Pieces(6, 3), {"gggg..",
                                  "g.....",
                                  ".....c"});
        MainProperties(c.props);
        log.ExpectWarning(c.dropped);
        Init();
        const auto cells = WithItems();
        // The size check catches an item that landed somewhere unexpected, which the loop over the
        // expected positions alone would miss.
        ASSERT_EQ(cells.size(), c.placed.size()) << c.dropped;
        for (const auto& [position, item] : c.placed) {
            EXPECT_EQ(At(position.x, position.y).HiddenItem, item) << rw::board::ToString(position);
        }
        // The two cases drop different items, so the message logged by the first cannot satisfy
        // the check of the second.
        EXPECT_TRUE(log.Contains(c.dropped));
    }
}

TEST_F(BoardItemsTest, MirroredLevelsMirrorTheNamedCellAndABatchRunsOutOfCells) {
    ItemsBoard(Pieces(15, 1), Grass(15, 1));
    // On a row 15 wide the mirrored column is 15 - 1 - x, so the entry for (2,0) lands at (12,0).
    player().FlippedLevel = true;
    std::vector<std::pair<std::string, std::string>> props{{"putitem[2,0]", "ob_pickaxe"}};
    // Each entry needs its own name to be a separate request. With the pickaxe that makes nine
    // items, more than the row can keep apart, so at least one has to be dropped.
    for (int i = 1; i <= 8; ++i) {
        props.emplace_back("putitem_" + std::to_string(i), "ob_cogs");
    }
    MainProperties(props);
    log.ExpectWarning("ITEMS: cannot place - OB_cogs, not enough cells.");
    Init();
    EXPECT_EQ(At(12, 0).HiddenItem, ItemType::OB_pickaxe);
    // One row of 15 holds at most seven items kept apart; the others are logged and dropped.
    const size_t placed = WithItems().size();
    // The pickaxe at 12 blocks 11 to 13. Cell 14 then takes one item, and the eleven cells 0 to 10
    // need at least four picks before blocks of three cover them all: 1 + 1 + 4 = 6, whatever the
    // draw.
    EXPECT_GE(placed, 6u);
    EXPECT_LE(placed, 7u);
    EXPECT_TRUE(log.Contains("ITEMS: cannot place - OB_cogs, not enough cells."));
}

TEST_F(BoardItemsTest, QuestNeedsRaiseTheCountsButPickingStopsAtTheListsEnd) {
    rw::profile::CollectibleItemData row;
    row.ItemType = ItemType::gold_nugget;
    row.InGroundTiles = true;
    row.InCrates = true;
    Table().AddItem(row);
    // A quest that wants four nuggets: two more ground picks and two more crates than the
    // lists below can give.
    rw::profile::Quest quest;
    rw::profile::QuestsSO::QuestRequiredTask task;
    task.RequirementType = rw::profile::QuestsSO::QuestRequirement::CollectItems;
    task.ItemType = ItemType::gold_nugget;
    task.Amount = 4;
    quest.QuestData.Requirements.push_back(task);
    player().CurrentQuests.push_back(quest);
    // The need of 4 raises the ground count from 0 to 2 and the crate count from 1 to 3. The grass
    // is a 2 x 2 square, so the first pick blocks all of it and the second finds nothing. The
    // crate at (4,0) is too far away to be blocked and is used once.
    ItemsBoard(Pieces(5, 3), {"rr..c",
                              "rr...",
                              "....."});
    // Enough areas that the quests' share of a level takes the whole need.
    for (int index = 1; index <= 4; ++index) {
        rw::profile::FieldAreaData area;
        area.Index = index;
        board->MatchBoardData().AreaData.Set(index, area);
    }
    Init();
    const auto cells = WithItems();
    ASSERT_EQ(cells.size(), 2u) << "one ground cell (its 3 x 3 block empties the list) and the one crate";
    for (const Cell* c : cells) {
        EXPECT_EQ(c->HiddenItem, ItemType::gold_nugget);
    }
}

TEST_F(BoardItemsTest, QuestNeedsComeFirstAndItemsOwnedFewBeforeMany) {
    ItemsBoard(Pieces(6, 1), Grass(6, 1));
    // Init runs with an empty table and no map entries, so it places nothing; the cells are still
    // cleared below, because the direct call must start from empty ones.
    Init();
    player().AddItem(ItemType::gold_nugget, 50);
    std::vector<Cell*> cells;
    for (int x = 0; x < 6; ++x) {
        cells.push_back(&At(x, 0));
        At(x, 0).HiddenItem = ItemType::None;
    }
    // GenerateItemsForCells counts this map down as it places quest copies. The cells fill in the
    // order given: 0 and 1 take the two needed diamonds, 2 and 3 take diamond and silver_ore in
    // either order, 4 takes the nugget of which 50 are owned, and 5 is left over.
    std::map<ItemType, int> needed{{ItemType::diamond, 2}, {ItemType::Quest_Horn, 1}};
    const auto filled = itemsStrategy->GenerateItemsForCells(
        {ItemType::gold_nugget, ItemType::diamond, ItemType::silver_ore}, cells, needed);
    ASSERT_EQ(filled.size(), 5u) << "two quest copies and three distinct items; one cell stays empty";
    EXPECT_EQ(At(0, 0).HiddenItem, ItemType::diamond);
    EXPECT_EQ(At(1, 0).HiddenItem, ItemType::diamond);
    EXPECT_EQ(At(4, 0).HiddenItem, ItemType::gold_nugget) << "owned many: drawn last";
    EXPECT_EQ(At(5, 0).HiddenItem, ItemType::None);
    EXPECT_EQ(needed[ItemType::diamond], 0);
    EXPECT_EQ(needed[ItemType::Quest_Horn], 1) << "not in the source: no copies";
}

// --- finding

struct TimedTap {
    explicit TimedTap(rw::core::EventChannel& channel, const float& clock) : _channel(channel), _clock(clock) {
        _channel += Handler();
    }
    ~TimedTap() { _channel -= Handler(); }
    // The constructor and the destructor each build a container with a new lambda; what the two
    // have in common for += and -= is `this`.
    rw::core::MethodContainer Handler() {
        return rw::core::MethodContainer(this, [this](const rw::core::EventDataPtr& data) {
            // Both lists grow together, so the same index in times and payloads describes the same
            // event.
            times.push_back(_clock);
            payloads.push_back(data);
        });
    }
    std::vector<float> times;
    std::vector<rw::core::EventDataPtr> payloads;

private:
    rw::core::EventChannel& _channel;
    const float& _clock;
};

// Time moves only through Run, so a find happens at the current value of now and the times in
// these tests count from there.
class ItemFindTest : public BoardItemsTest {
protected:
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame. kDt is not exact in floating point, and a
        // plain cast could turn the 6 frames of 0.1 s into 5.
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // The clock advances after the frame, so an event is stamped with the time at which
            // its frame began.
            now += kDt;
        }
    }
    void Find(ItemType item, int x = 1, int y = 1) {
        // The item is put straight into the cell, past the placement, and the board value then
        // sets off the find. Whatever the strategies do at once has already happened when Find
        // returns.
        At(x, y).HiddenItem = item;
        board->SetBoardValue(BoardValueType::BVT_TileGet, 1, 3.0f, {x, y});
    }
    int PowerUps(PowerUpType type) {
        int count = 0;
        player().PowerUpCounter.TryGetValue(type, count);
        return count;
    }
    float now = 0.0f;
};

TEST_F(ItemFindTest, AChargerRisesFliesToTheDockAndCreditsItsPowerUp) {
    ItemsBoard(Pieces(3, 3), {});
    Init();
    // The taps must exist before Find, because the show and info events are raised inside that
    // call and not in a later frame.
    TimedTap show(rw::core::EventManager::OnItemCollectedShowAnimaion, now);
    TimedTap dock(rw::core::EventManager::OnObstacleItemCollectedEvent, now);
    TimedTap bag(rw::core::EventManager::OnInvenoryItemCollectedEvent, now);
    TimedTap info(rw::core::EventManager::OnObstacleItemInfoUpdateEvent, now);
    Find(ItemType::Insta_lightning);

    const auto found = recorder->Of(BoardValueType::BVT_HiddenItemFound);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].value, 1.0f);
    ASSERT_EQ(show.times.size(), 1u);
    EXPECT_EQ(show.payloads[0]->Get<ItemType>(Keys::item), ItemType::Insta_lightning);
    EXPECT_TRUE(show.payloads[0]->Get<bool>(Keys::moveup));
    EXPECT_EQ(show.payloads[0]->Get<int32_t>(Keys::count), 1);
    EXPECT_EQ(info.times.size(), 1u);
    EXPECT_EQ(player().GetItemsCount(ItemType::Insta_lightning), 1) << "in the inventory at once";
    EXPECT_EQ(At(1, 1).HiddenItem, ItemType::None);

    // The checks close in on two moments. The dock event comes between 1.95 s and 2.05 s after the
    // find, and the power-up between 3.05 s and 3.15 s. The inventory is credited at the find
    // itself, the dock count with the flight, and the power-up last.
    Run(1.95f);
    EXPECT_TRUE(dock.times.empty());
    Run(0.1f);
    ASSERT_EQ(dock.times.size(), 1u);
    EXPECT_EQ(dock.payloads[0]->Get<std::string>(Keys::itemName), "Insta_lightning");
    // The item flies off from the end of its rise, 70 above the place where it was shown.
    EXPECT_FLOAT_EQ(dock.payloads[0]->Get<float>(Keys::y), show.payloads[0]->Get<float>(Keys::y) + 70.0f);
    EXPECT_EQ(player().GetObstcleItemsCount(ItemType::Insta_lightning), 1);
    EXPECT_EQ(PowerUps(PowerUpType::Lightning), 0);
    Run(1.0f);
    EXPECT_EQ(PowerUps(PowerUpType::Lightning), 0) << "1.08 s after the flight";
    Run(0.1f);
    EXPECT_EQ(PowerUps(PowerUpType::Lightning), 1);
    const auto collected = recorder->Of(BoardValueType::BVT_PowerUpCollected);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].id, static_cast<int>(PowerUpType::Lightning));
    EXPECT_TRUE(bag.times.empty());
}

TEST_F(ItemFindTest, ABombChargerAddsToTheBombsAlreadyOwned) {
    ItemsBoard(Pieces(3, 3), {});
    Init();
    player().AddPowerup(PowerUpType::Bomb, 3);
    Find(ItemType::Insta_bomb);
    // 3.2 s lies beyond the moment of the power-up credit. The three bombs given after Init must
    // still be there: 3 + 1 = 4.
    Run(3.2f);
    EXPECT_EQ(PowerUps(PowerUpType::Bomb), 4);
}

TEST_F(ItemFindTest, RoutesByKind) {
    ItemsBoard(Pieces(3, 3), {});
    Init();
    TimedTap dock(rw::core::EventManager::OnObstacleItemCollectedEvent, now);
    TimedTap bag(rw::core::EventManager::OnInvenoryItemCollectedEvent, now);
    player().CurrentLevelNumber = 4;
    // Both finds run at the same time from opposite corners, so one payload on each channel also
    // shows that neither item takes the other's road.
    Find(ItemType::OB_woodplanks, 0, 0);
    Find(ItemType::gold_nugget, 2, 2);
    Run(2.1f);
    ASSERT_EQ(dock.payloads.size(), 1u);
    EXPECT_EQ(dock.payloads[0]->Get<std::string>(Keys::itemName), "OB_woodplanks");
    ASSERT_EQ(bag.payloads.size(), 1u);
    EXPECT_EQ(bag.payloads[0]->Get<std::string>(Keys::itemName), "gold_nugget");
    EXPECT_EQ(player().GetItemsCount(ItemType::OB_woodplanks), 0) << "tools go to the dock only";
    EXPECT_EQ(player().GetObstcleItemsCount(ItemType::OB_woodplanks), 1);
    EXPECT_EQ(player().GetItemsCount(ItemType::gold_nugget), 1);
    EXPECT_EQ(board->MatchBoardData().BadgeStatistic.CollectedItems, 1) << "only the collectible";
    EXPECT_EQ(board->MatchBoardData().AreaData[0].BadgeStatistic.CollectedItems, 2);
}

TEST_F(ItemFindTest, AnItemWithoutACellRisesAndFliesToTheBagUncredited) {
    ItemsBoard(Pieces(3, 3), {});
    Init();
    TimedTap show(rw::core::EventManager::OnItemCollectedShowAnimaion, now);
    TimedTap bag(rw::core::EventManager::OnInvenoryItemCollectedEvent, now);
    auto data = std::make_shared<rw::core::EventData>("OnCollectItemWithoutCellEvent");
    // With ConvertPos false the position is used as it stands: x stays 10 and the flight starts at
    // y = 20 + 70 = 90.
    data->Set(Keys::Position, eng::Vec3{10, 20, 0})
        .Set(Keys::Item, ItemType::gold_nugget)
        .Set(Keys::Count, 1)
        .Set(Keys::ConvertPos, false);
    rw::core::EventManager::Current().CallOnCollectItemWithoutCellEvent(data);
    // A payload of the wrong shape shows nothing.
    auto wrong = std::make_shared<rw::core::EventData>("OnCollectItemWithoutCellEvent");
    // Position is an int and Item a string here, where the handler expects a vector and an
    // ItemType. The count of one show event below proves that this payload is ignored without
    // harming the first.
    wrong->Set(Keys::Position, 3).Set(Keys::Item, "gold_nugget");
    rw::core::EventManager::Current().CallOnCollectItemWithoutCellEvent(wrong);

    ASSERT_EQ(show.payloads.size(), 1u);
    EXPECT_FLOAT_EQ(show.payloads[0]->Get<float>(Keys::x), 10.0f);
    Run(2.05f);
    ASSERT_EQ(bag.payloads.size(), 1u);
    EXPECT_FLOAT_EQ(bag.payloads[0]->Get<float>(Keys::y), 90.0f);
    EXPECT_EQ(player().GetItemsCount(ItemType::gold_nugget), 0) << "the sender credits it";
}

TEST_F(ItemFindTest, TheDockListIsSavedOnlyIntoASnapshot) {
    ItemsBoard(Pieces(3, 3), {});
    Init();
    auto save = [] {
        rw::core::EventManager::Current().CallOnObstacleItemsListSaveNeeded(
            std::make_shared<rw::core::EventData>("OnObstacleItemsListSaveNeeded"));
    };
    // Both numbers stay at 30 for the two saves. The second save does store entries, so the first
    // one stores nothing only because no list has arrived.
    player().CurrentLevelNumber = 30;
    player().SavedLevel = 30;
    save();
    EXPECT_EQ(player().SavedLevelData.CollectedOBItems.Count(), 0) << "no list received yet";

    // The list is shared, not copied: the entry added after the update event still reaches the
    // second save, so the strategy has to keep the pointer and read it when saving.
    auto list = std::make_shared<Strategy::DockList>(Strategy::DockList{{"OB_pickaxe", 2}});
    auto update = std::make_shared<rw::core::EventData>("OnObstacleItemsListUpdateNeeded");
    update->Set(Keys::list, list);
    rw::core::EventManager::Current().CallOnObstacleItemsListUpdateNeeded(update);
    (*list)["OB_cogs"] = 1; // the dock's own dictionary, held by reference
    save();
    EXPECT_EQ(player().SavedLevelData.CollectedOBItems["OB_pickaxe"], 2);
    EXPECT_EQ(player().SavedLevelData.CollectedOBItems["OB_cogs"], 1);
}

// The animations option, switched during a level, reaches the pieces already on the board
// through the board's event: the crows stop turning their heads, and start again.
TEST_F(BoardItemsTest, TheAnimationsOptionReachesThePiecesOnTheBoard) {
    // The member initialiser reads the old root before the constructor body sets the new one. The
    // destructor puts it back even when an ASSERT leaves the test early, so later tests keep their
    // root.
    struct AssetRoot {
        std::string saved = eng::Assets::Root();
        AssetRoot() { eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS); }
        ~AssetRoot() { eng::Assets::SetRoot(saved); }
    } shipped;
    engine().CreateGameObject("MatchPrefabsCache")
        ->AddComponent<rw::board::MatchPrefabsCache>(rw::board::MatchPrefabsCacheSO::Load());
    player().ShowAnimations = true;
    ItemsBoard({"1a2",
                "a3a"},
               {"...",
                "..."});
    Init();
    std::vector<rw::board::CrowHeadChanger*> crows;
    // These are the three 'a' cells of the rows above, as x and y. Each gets its chip object and
    // one frame before its head changer is looked up.
    for (auto [x, y] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{2, 1}}) {
        At(x, y).UpdateChipObject();
        Frames(1);
        ASSERT_TRUE(At(x, y).ChipObject);
        auto* crow = At(x, y).ChipObject.Get()->GetComponent<rw::board::CrowHeadChanger>();
        ASSERT_NE(crow, nullptr);
        crows.push_back(crow);
    }
    // The player's option is set before the event goes out, so a listener finds the same value in
    // both places. One frame then passes before the routines are counted.
    auto optionSwitched = [&](bool shown) {
        player().ShowAnimations = shown;
        auto data = std::make_shared<rw::core::EventData>("OnUpdateAnimationsShowing");
        data->Set(Keys::s, shown);
        rw::core::EventManager::Current().CallOnUpdateAnimationsShowing(data);
        Frames(1);
    };
    // The crows begin with animations on, so off comes first and on second; in the reverse order
    // the first switch would change nothing.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        optionSwitched(shown);
        for (const auto* crow : crows) {
            // Exactly one routine after switching on again means that the old one was not left
            // running beside a new one.
            EXPECT_EQ(crow->Routines(), shown ? 1 : 0);
        }
    }
}

} // namespace
} // namespace rwtest
