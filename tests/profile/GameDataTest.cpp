/*
 * Loads the game's tables from several asset folders and checks what the rest of the game can read
 * from them. One folder holds odd but readable files, one holds damaged files, one is empty and
 * one is the shipped data; each test sets the asset root first and then calls Load. Because the
 * root and the clock are global, the fixture resets both after every test, and log lines a test
 * provokes are announced to the log capture beforehand. The later tests need no files: they build
 * small tables in memory and check sales, name lookups, level choice and castle prices.
 */
#include "profile/GameData.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/model/MatchConsts.h"
#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "profile/CastleUpgradesPriceData.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using Tables = rw::profile::GameData;
using rw::profile::Match3Balance;
using rw::profile::Match3BalanceData;
using rw::profile::Match3TestLevelsData;
using Item = Tables::ItemType;
using Shop = Tables::ShopItemType;
using PowerUp = Tables::PowerUpType;

// Points the asset store at a folder for one test and puts the previous root back.
class GameData : public ::testing::Test {
protected:
    void SetUp() override { _savedRoot = eng::Assets::Root(); }
    // Runs after failed tests too, so a changed root or a manual clock does not leak into the next
    // test. The log check comes last and covers the whole test.
    void TearDown() override {
        eng::Assets::SetRoot(_savedRoot);
        eng::Clock::Set(nullptr);
        log.CheckUnexpected();
    }
    // The root has to be set before Load, which reads through it. A test may call this twice; the
    // second call fills the same tables again from the new folder.
    void LoadFrom(const fs::path& root) {
        eng::Assets::SetRoot(root);
        data.Load();
    }
    static fs::path Fixture(const char* name) { return fs::path(RUNEWICK_TEST_DATA) / "gamedata" / name; }

    // Declared before the tables, so the capture is constructed first and destroyed last.
    rwtest::LogCapture log;
    Tables data;

private:
    fs::path _savedRoot;
};

// Searches by position and reports a missing id as a test failure. A fatal assertion cannot be
// used in a function that returns a value, so the failure is recorded and an empty item is
// returned; it is static because the caller gets a reference.
const rw::profile::ShopItemData& ShopItem(const Tables& data, Shop id) {
    static const rw::profile::ShopItemData none{};
    for (int i = 0; i < data.XMLshopItemsData.Count(); ++i) {
        if (data.XMLshopItemsData.GetKeyAt(i) == id) {
            return data.XMLshopItemsData.GetValueAt(i);
        }
    }
    ADD_FAILURE() << "no shop item " << EnumName(id);
    return none;
}

TEST_F(GameData, ShopTableReadsPresenceFlagsAndLaterIdsReplaceEarlierOnes) {
    LoadFrom(Fixture("edge"));
    // The extra parentheses around the vector are needed: without them the macro would take the
    // comma inside the braces as an argument separator.
    ASSERT_EQ(data.XMLshopItemsData.Keys(), (std::vector<Shop>{Shop::bag_of_gems, Shop::box_of_gems}))
        << "items at any depth, a replaced id keeps its place";

    const auto& bag = ShopItem(data, Shop::bag_of_gems);
    EXPECT_EQ(bag.Gem, 20);
    EXPECT_FLOAT_EQ(bag.Cost, 1.5f);
    EXPECT_FALSE(bag.BestDeal) << "the replacing entry has no bestdeal attribute";
    // The bag reads back -1 here while the flash sale below holds 0, so the two values are not
    // interchangeable as a sign of no reduced price.
    EXPECT_FLOAT_EQ(bag.ReducedPrice, -1);
    EXPECT_EQ(bag.ReducedMarketItem, "");

    const auto& box = ShopItem(data, Shop::box_of_gems);
    // All five figures differ, so two attributes read into each other's fields cannot go
    // unnoticed.
    EXPECT_EQ((std::vector<int>{box.Gem, box.Bomb, box.Boots, box.Lightning, box.Gold}),
              (std::vector<int>{100, 1, 2, 3, 4}));
    EXPECT_TRUE(box.RemoveAds) << "an empty value is present";
    EXPECT_TRUE(box.MostPopular) << "any value counts, \"no\" included";
    EXPECT_FALSE(box.BestDeal);

    // The file lists no flash sale: it is built in code.
    ASSERT_EQ(data.FlashSaleData.Count(), 1);
    const auto& flash = data.FlashSaleData[Shop::flash_sale];
    EXPECT_EQ(flash.Id, Shop::flash_sale);
    EXPECT_EQ(flash.Gem, 100);
    EXPECT_FLOAT_EQ(flash.Cost, 0.99f);
    EXPECT_FLOAT_EQ(flash.ReducedPrice, 0);
    EXPECT_FALSE(flash.BestDeal || flash.RemoveAds || flash.MostPopular);
}

TEST_F(GameData, BestDealFalseIsStillABestDeal) {
    rwtest::TempDir root;
    rwtest::WriteFile(
        root.path() / "Data/Shop/shopitemsdata.xml",
        R"(<s><item id="bag_of_gems" cost="0.99" gem="15" bomb="0" boots="0" lightning="0" gold="0" )"
        R"(bestdeal="false"/></s>)");
    // Must come before the load, since that is when the warnings are logged. Only the shop file
    // was written to the folder.
    log.ExpectWarning(eng::Assets::NotFoundText.data()); // the other tables are missing here
    LoadFrom(root.path());
    EXPECT_TRUE(ShopItem(data, Shop::bag_of_gems).BestDeal) << "presence alone counts";
}

TEST_F(GameData, OtherTablesReadTheirFlagsAndDefaults) {
    LoadFrom(Fixture("edge"));

    // Subtitles: a missing delay is 2 s; a second sequence of a name continues the first.
    EXPECT_EQ(data.XMLIntroOutroData.Keys(), (std::vector<std::string>{"intro", "outro"}));
    // Sequences of one name are appended, unlike shop items, power-ups and paths, where the later
    // entry replaces the earlier one.
    EXPECT_EQ(data.XMLIntroOutroData["intro"], (std::vector<float>{2, 3.5f, 2, 0.5f}));
    EXPECT_EQ(data.XMLIntroOutroData["outro"], (std::vector<float>{1}));

    // Power-ups: only tags after the opening powerups tag; "True" exactly; a later type replaces.
    ASSERT_EQ(data.XMLPowerUpData.Keys(),
              (std::vector<PowerUp>{PowerUp::Bomb, PowerUp::Boots, PowerUp::Lightning}));
    // The key list was asserted first, so these lookups by key do not depend on what the table
    // does for an absent one.
    const auto& bomb = data.XMLPowerUpData[PowerUp::Bomb];
    EXPECT_EQ(bomb.GemsCost, 7);
    EXPECT_FALSE(bomb.AttachIconToCursor) << "the replacing entry does not say so";
    EXPECT_TRUE(bomb.RunWithoutClick);
    const auto& boots = data.XMLPowerUpData[PowerUp::Boots];
    EXPECT_FALSE(boots.AttachIconToCursor) << "\"true\" in lower case is false";
    EXPECT_TRUE(boots.RunWithoutClick);
    const auto& lightning = data.XMLPowerUpData[PowerUp::Lightning];
    EXPECT_EQ(lightning.Type, PowerUp::Lightning);
    EXPECT_EQ(lightning.GemsCost, 0);
    EXPECT_FALSE(lightning.AttachIconToCursor || lightning.RunWithoutClick);

    // Paths: points (X, Y, 0) in order; a later name replaces the earlier path.
    EXPECT_EQ(data.XMLSplineData.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(data.XMLSplineData["a"], (std::vector<eng::Vec3>{{9, 8, 0}}));
    EXPECT_TRUE(data.XMLSplineData["b"].empty());

    // Items: "True" exactly; no or zero cost cannot be sold; a replaced kind leaves its old places.
    const auto& items = data.XMLItemsData;
    // The diamond was replaced by a later entry yet still stands second: replacing changes the
    // record, not the order of the keys.
    ASSERT_EQ(items.ItemsData.Keys(),
              (std::vector<Item>{Item::gold_nugget, Item::diamond, Item::silver_ore}));
    const auto* nugget = items.Find(Item::gold_nugget);
    ASSERT_TRUE(nugget);
    EXPECT_TRUE(nugget->InSilverTreasureChests && nugget->InGroundTiles && nugget->InCrates);
    EXPECT_FALSE(nugget->InGoldTreasureChests || nugget->InRocks);
    EXPECT_EQ(nugget->Cost, 25);
    EXPECT_TRUE(nugget->IsCanSell);
    const auto* diamond = items.Find(Item::diamond);
    ASSERT_TRUE(diamond);
    EXPECT_EQ(diamond->Cost, 100);
    EXPECT_TRUE(diamond->IsCanSell);
    const auto* ore = items.Find(Item::silver_ore);
    ASSERT_TRUE(ore);
    EXPECT_EQ(ore->Cost, 0);
    EXPECT_FALSE(ore->IsCanSell);
    // The place lists repeat the flags of the records, in table order. The nugget is flagged for
    // silver chests, ground tiles and crates, so it appears in those three lists and in neither of
    // the other two. Flags and lists have to change together when a record is replaced.
    EXPECT_EQ(items.ItemsInSilverTreasureChest, (std::vector<Item>{Item::gold_nugget}));
    EXPECT_TRUE(items.ItemsInGoldTreasureChest.empty())
        << "the replacing diamond is no longer in gold chests";
    EXPECT_EQ(items.ItemsInGroundTiles, (std::vector<Item>{Item::gold_nugget, Item::silver_ore}));
    EXPECT_EQ(items.ItemsInRocks, (std::vector<Item>{Item::diamond}));
    EXPECT_EQ(items.ItemsInCrates, (std::vector<Item>{Item::gold_nugget}));
    EXPECT_EQ(items.Find(Item::Gem), nullptr);
    EXPECT_EQ(items.Find(static_cast<Item>(77)), nullptr) << "a value no member has is not found";

    // Fake points: every i at any depth; every child's perc.
    ASSERT_EQ(data.XMLfakePointsData.size(), 3u);
    EXPECT_EQ(data.XMLfakePointsData[0].Percentages, (std::vector<float>{0.1f, 0.5f}));
    EXPECT_TRUE(data.XMLfakePointsData[1].Percentages.empty());
    EXPECT_EQ(data.XMLfakePointsData[2].Percentages, (std::vector<float>{1}));

    // More games: "true" exactly, the last show wins; links at any depth in order.
    EXPECT_TRUE(data.ShowMoreGames);
    EXPECT_FALSE(data.ShowLogo) << "\"True\" with a capital is false";
    EXPECT_EQ(data.MoreGamesLinks,
              (std::vector<std::string>{"https://example.com/a", "https://example.com/b"}));

    // Data assets.
    EXPECT_EQ(data.LevelsData.dataArray.size(), 2u);
    EXPECT_EQ(data.TestLevelsData.dataArray.size(), 2u);
    ASSERT_EQ(data.QuestsData.Quests.size(), 1u);
    // Uses at() so that a quest without requirements throws and fails the test instead of reading
    // past the end.
    EXPECT_EQ(data.QuestsData.Quests[0].Requirements.at(0).ItemType, Item::Quest_Bandage);
}

TEST_F(GameData, AMalformedEntryStopsOnlyItsTableWithALogLine) {
    // Holds one damaged table: the log line it must produce and a check of what is left of it. All
    // the files are damaged at once, so each check also shows that the other faults did not reach
    // its table.
    struct Case {
        const char* what;
        eng::LogLevel level;
        const char* logLine;
        std::function<void(const Tables&)> check;
    };
    // What survives depends on the format. The XML tables keep the entries read before the bad
    // one, the balance and quest tables end up empty, and the test levels keep the row and lose
    // just the one value.
    const Case cases[] = {
        {"shop", eng::LogLevel::Error,
         "Data error in Data/Shop/shopitemsdata: item 2: attribute 'gold' is missing",
         [](const Tables& d) {
             // The first item was read before the second one failed, and the flash sale is still
             // added although reading the shop stopped early.
             EXPECT_EQ(d.XMLshopItemsData.Keys(), (std::vector<Shop>{Shop::bag_of_gems}));
             EXPECT_EQ(d.FlashSaleData.Count(), 1);
         }},
        {"subtitles", eng::LogLevel::Error, "Data error in Data/Dialogs/introoutrodata: line 2: delay 'abc'",
         [](const Tables& d) { EXPECT_EQ(d.XMLIntroOutroData.Keys(), (std::vector<std::string>{"intro"})); }},
        {"power-ups", eng::LogLevel::Error, "Data error in Data/PowerUps: powerup 2: type 'Hammer'",
         [](const Tables& d) { EXPECT_EQ(d.XMLPowerUpData.Keys(), (std::vector<PowerUp>{PowerUp::Bomb})); }},
        {"paths", eng::LogLevel::Error,
         "Data error in Data/Splines: Spline 2 PointF 1: X '1,5' is not a number",
         [](const Tables& d) { EXPECT_EQ(d.XMLSplineData.Keys(), (std::vector<std::string>{"a"})); }},
        {"items", eng::LogLevel::Error, "Data error in Data/ItemsData: Item 2: cost 'lots' is not a number",
         [](const Tables& d) {
             EXPECT_EQ(d.XMLItemsData.ItemsData.Keys(), (std::vector<Item>{Item::gold_nugget}));
             // The place lists are filled for the items that were read, even when a later entry
             // ends the table.
             EXPECT_EQ(d.XMLItemsData.ItemsInRocks, (std::vector<Item>{Item::gold_nugget}));
         }},
        {"fake points", eng::LogLevel::Error, "Data error in Data/Map/fakepointsdata: p 2: attribute 'perc'",
         [](const Tables& d) {
             // A fatal assertion inside a lambda leaves only the lambda, so the remaining cases
             // are still checked.
             ASSERT_EQ(d.XMLfakePointsData.size(), 1u);
             EXPECT_EQ(d.XMLfakePointsData[0].Percentages, (std::vector<float>{0.1f}));
         }},
        {"more games", eng::LogLevel::Error,
         "Data error in Data/Splash/more_games: link_win 2: attribute 'path'",
         [](const Tables& d) {
             EXPECT_TRUE(d.ShowMoreGames);
             EXPECT_EQ(d.MoreGamesLinks, (std::vector<std::string>{"https://example.com/a"}));
         }},
        {"balance", eng::LogLevel::Error, "JSON parse error in Data/Match3Balance",
         [](const Tables& d) { EXPECT_TRUE(d.LevelsData.dataArray.empty()); }},
        {"test levels", eng::LogLevel::Warning, "Stored member 'moves' could not be read",
         [](const Tables& d) {
             // The record reader keeps the row and defaults the bad member.
             ASSERT_EQ(d.TestLevelsData.dataArray.size(), 1u);
             EXPECT_EQ(d.TestLevelsData.dataArray[0].moves, 0);
             EXPECT_EQ(d.TestLevelsData.dataArray[0].score, 900);
         }},
        {"quests", eng::LogLevel::Error, "Data error in Data/QuestsData",
         [](const Tables& d) { EXPECT_TRUE(d.QuestsData.Quests.empty()); }},
    };
    // One load produces all the lines, so every expectation has to be registered before it.
    for (const Case& c : cases) {
        log.Expect(c.level, c.logLine);
    }
    LoadFrom(Fixture("broken"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(log.Count(c.logLine), 1) << "one line per broken table";
        c.check(data);
    }
}

TEST_F(GameData, MissingFilesLeaveEmptyTablesAndTheFlashSale) {
    rwtest::TempDir empty;
    log.ExpectWarning(eng::Assets::NotFoundText.data());
    LoadFrom(empty.path());
    // Ten is one lookup for each table: shop, subtitles, power-ups, paths, items, fake points,
    // more games, balance, test levels and quests. The flash sale has no file, so it adds none. A
    // new table with its own file raises this number.
    EXPECT_EQ(log.Count(eng::Assets::NotFoundText), 10) << "each table's file is looked up once";
    EXPECT_EQ(data.XMLshopItemsData.Count(), 0);
    EXPECT_EQ(data.FlashSaleData.Count(), 1);
    EXPECT_TRUE(data.MoreGamesLinks.empty());
    EXPECT_TRUE(data.LevelsData.dataArray.empty());
}

TEST_F(GameData, ShippedDataLoadsCleanly) {
    LoadFrom(RUNEWICK_SOURCE_ASSETS);
    EXPECT_TRUE(log.lines().empty()) << "first line: " << (log.lines().empty() ? "" : log.lines()[0].text);

    // The shop lists the thirteen products of the tuning defaults with the same figures.
    struct Product {
        Shop id;
        float cost;
        int gem, gold, each; // each: boots, bombs and lightnings
    };
    const Product products[] = {
        {Shop::bag_of_gems, 0.99f, 15, 0, 0},
        {Shop::satchel_of_gems, 4.99f, 50, 0, 0},
        {Shop::box_of_gems, 4.99f, 100, 0, 0},
        {Shop::crate_of_gems, 9.99f, 250, 0, 0},
        {Shop::trunk_of_gems, 14.99f, 400, 0, 0},
        {Shop::chest_of_gold, 19.99f, 0, 150000, 0},
        {Shop::vault_of_gems, 29.99f, 1000, 0, 0},
        {Shop::storehouse_of_gems, 49.99f, 1800, 0, 0},
        {Shop::apprentice_treasure_pack, 7.99f, 80, 10000, 7},
        {Shop::journeyman_treasure_pack, 17.99f, 300, 20000, 15},
        {Shop::adventurer_treasure_pack, 39.99f, 1100, 40000, 20},
        {Shop::champion_treasure_pack, 79.99f, 3000, 80000, 25},
        {Shop::satchel_of_gold, 1.99f, 0, 10000, 0},
    };
    // Together with the loop this rules out extras: thirteen different ids are each found, and the
    // table has thirteen entries.
    EXPECT_EQ(data.XMLshopItemsData.Count(), 13);
    for (const Product& p : products) {
        SCOPED_TRACE(EnumName(p.id));
        const auto& item = ShopItem(data, p.id);
        EXPECT_FLOAT_EQ(item.Cost, p.cost);
        // The figure for each is compared three times: the apprentice pack's 7 must show up as 7
        // boots, 7 bombs and 7 lightnings.
        EXPECT_EQ((std::vector<int>{item.Gem, item.Gold, item.Boots, item.Bomb, item.Lightning}),
                  (std::vector<int>{p.gem, p.gold, p.each, p.each, p.each}));
    }

    EXPECT_EQ(data.XMLPowerUpData.Count(), 6);
    for (const char* name :
         {"chip_get_1", "chip_get_2", "chip_get_3", "ChipGlowingMove1", "ChipGlowingMove2"}) {
        EXPECT_TRUE(data.XMLSplineData.ContainsKey(name)) << name;
    }
    // Fatal, because the next two lines dereference the pointers that Find returns.
    ASSERT_TRUE(data.XMLItemsData.Find(Item::gold_nugget) && data.XMLItemsData.Find(Item::diamond));
    EXPECT_GT(data.XMLItemsData.Find(Item::gold_nugget)->Cost, 0);
    EXPECT_GT(data.XMLItemsData.Find(Item::diamond)->Cost, 0);
    EXPECT_TRUE(data.XMLIntroOutroData.ContainsKey("intro") && data.XMLIntroOutroData.ContainsKey("outro"));
    EXPECT_FALSE(data.XMLfakePointsData.empty());
    EXPECT_FALSE(data.MoreGamesLinks.empty());

    // Every level the game plays: the tutorial ones and the cycle after them, each on its own map.
    constexpr int kLevels = rw::board::MatchConsts::TUTOR_LEVELS_AMOUNT + rw::board::MatchConsts::LEVELS_COUNT;
    ASSERT_EQ(data.LevelsData.dataArray.size(), static_cast<size_t>(kLevels));
    for (int level = 1; level <= kLevels; ++level) {
        // Level numbers start at 1 and rows at 0, so level 1 is row 0. The size assertion above
        // keeps the last index inside the array.
        const auto& row = data.LevelsData.dataArray[static_cast<size_t>(level - 1)];
        EXPECT_EQ(row.levelid, level);
        // Pads the number to three digits: 7 gives level_007, 42 gives level_042, and 120 stays
        // level_120.
        EXPECT_EQ(row.filename, eng::Cat("level_", level < 100 ? "0" : "", level < 10 ? "0" : "", level));
        EXPECT_GT(data.GetMovesForLevel(level, false), 0);
        EXPECT_GT(data.GetScoresForLevel(level, false), 0);
    }
    EXPECT_TRUE(data.TestLevelsData.dataArray.empty());
    EXPECT_FALSE(data.QuestsData.Quests.empty());

    rw::profile::CastleUpgradesPriceData prices;
    // Castle prices are not read by Load above; this call fetches them separately, which is why
    // the log is checked for emptiness a second time below.
    ASSERT_TRUE(Tables::LoadDataAsset("Data/Castles/CastleUpgradesPriceData", prices));
    EXPECT_FALSE(prices.priceA.empty());
    // Equal lengths mean that an index valid for one price type is valid for the other two.
    EXPECT_EQ(prices.priceA.size(), prices.priceB.size());
    EXPECT_EQ(prices.priceA.size(), prices.priceC.size());
    EXPECT_TRUE(log.lines().empty());
}

// What a reader of the tables sees of each of them, to compare two loads.
std::string Summary(const Tables& d) {
    // Most tables contribute only their size, so a changed item cost would not show; level rows
    // add file name, moves and score. The two flags and the link count are printed without gaps:
    // true, false and two links read as 102.
    std::ostringstream out;
    out << "shop " << d.XMLshopItemsData.Count() << " flash " << d.FlashSaleData.Count() << " subtitles "
        << d.XMLIntroOutroData.Count() << " power-ups " << d.XMLPowerUpData.Count() << " paths "
        << d.XMLSplineData.Count() << " items " << d.XMLItemsData.ItemsData.Count() << " rocks "
        << d.XMLItemsData.ItemsInRocks.size() << " fake points " << d.XMLfakePointsData.size() << " more games "
        << d.ShowMoreGames << d.ShowLogo << d.MoreGamesLinks.size() << " quests " << d.QuestsData.Quests.size()
        << " test levels " << d.TestLevelsData.dataArray.size() << " levels";
    for (const Match3BalanceData& row : d.LevelsData.dataArray) {
        out << " " << row.filename << "/" << row.moves << "/" << row.score;
    }
    return out.str();
}

// A second load of the same texts copies the tables the first one read (a process that builds
// the root object once per level reads the files once), and leaves alone what the game writes
// while it runs; a load that logged a problem is read again, and logs it again.
TEST_F(GameData, ALoadOfTheSameTextsGivesTheSameTablesAndAFaultIsReportedEveryTime) {
    LoadFrom(RUNEWICK_SOURCE_ASSETS);
    // The first load has to be clean, because a load that logged a problem is read again and would
    // not exercise the copying.
    ASSERT_TRUE(log.lines().empty());
    Tables again;
    // Both fields are set before Load, so the checks below show that loading does not overwrite
    // them.
    again.LevelTestingEnabled = true;
    again.TimedSaleItems.push_back({});
    again.Load();
    EXPECT_EQ(Summary(again), Summary(data));
    // Guards the comparison above, which two empty loads would also satisfy.
    EXPECT_FALSE(data.LevelsData.dataArray.empty());
    EXPECT_TRUE(again.LevelTestingEnabled);
    EXPECT_EQ(again.TimedSaleItems.size(), 1u);
    // Changing a copy changes no later load.
    again.LevelsData.dataArray.clear();
    // Compared with the first tables and not with the copy just emptied: if loads shared their
    // rows, the level list would be gone here.
    Tables third;
    third.Load();
    EXPECT_EQ(Summary(third), Summary(data));

    const std::string line = "Data error in Data/ItemsData: Item 2: cost 'lots' is not a number";
    // Short beginnings are enough for the expectations and cover all damaged tables. The full text
    // in line serves for counting just one of them.
    log.Expect(eng::LogLevel::Error, "Data error in ");
    log.Expect(eng::LogLevel::Error, "JSON parse error in ");
    log.Expect(eng::LogLevel::Warning, "Stored member 'moves' could not be read");
    LoadFrom(Fixture("broken"));
    EXPECT_EQ(log.Count(line), 1);
    Tables broken;
    broken.Load();
    // The log is not cleared between the two loads, so the count adds up: one line from the first
    // and one from the second.
    EXPECT_EQ(log.Count(line), 2) << "a faulty table is read, and reported, on every load";
    EXPECT_EQ(Summary(broken), Summary(data));
}

TEST_F(GameData, ActiveTimedSalesLieStrictlyInsideTheirWindow) {
    const eng::DateTime now = eng::DateTime::FromDate(2026, 3, 10, 12);
    // The clock's local time is three hours off. The first sale is open for just one tick on
    // either side of now, so comparing with local time would drop it.
    eng::Clock::Set(std::make_shared<eng::ManualClock>(now, 3 * 3600)); // local time plays no part
    const int64_t t = now.ticks;
    const int64_t hour = eng::DateTime::TicksPerHour;
    auto sale = [](const char* name, int64_t start, int64_t end) {
        Tables::TimedSaleItem item;
        item.MarketItemName = name;
        item.StartTimestamp = start;
        item.EndTimestamp = end;
        return item;
    };
    // The windows touch the tested moments exactly: one sale starts now, one ends now, and one
    // ends exactly 24 hours ahead. Each boundary would be counted if a strict comparison became an
    // inclusive one.
    data.TimedSaleItems = {
        sale("running", t - 1, t + 1),
        sale("starts now", t, t + 48 * hour),
        sale("tomorrow", t + 23 * hour, t + 25 * hour),
        sale("ends now", t - 48 * hour, t),
        sale("ends in a day", t - 1, t + 24 * hour),
    };
    auto names = [&](int hours) {
        std::vector<std::string> result;
        for (const auto& s : data.GetActiveTimedSales(hours)) {
            result.push_back(s.MarketItemName);
        }
        return result;
    };
    EXPECT_EQ(names(0), (std::vector<std::string>{"running", "ends in a day"}));
    // The argument moves the tested moment, here to t + 24 hours. The sale ending at exactly that
    // moment is out, and the one running from 23 to 25 hours ahead is in. A negative argument
    // looks back in the same way.
    EXPECT_EQ(names(24), (std::vector<std::string>{"starts now", "tomorrow"}));
    EXPECT_EQ(names(-24), (std::vector<std::string>{"ends now"}));
}

TEST_F(GameData, NameLookups) {
    struct ItemCase {
        const char* name;
        Item item;
    };
    // This lookup ignores case and answers None for unknown text, whereas ParseItemType is
    // case-sensitive and returns no value. The name none and an unknown name therefore give the
    // same result.
    for (ItemCase c :
         {ItemCase{"PHOENIXFEATHER", Item::PhoenixFeather}, ItemCase{"phoenixfeather", Item::PhoenixFeather},
          ItemCase{"gold", Item::Gold}, ItemCase{"Quest_String", Item::Quest_String},
          ItemCase{"none", Item::None}, ItemCase{"dragon", Item::None}, ItemCase{"", Item::None}}) {
        EXPECT_EQ(Tables::GetInventoryItemByString(c.name), c.item) << c.name;
    }
    EXPECT_EQ(Tables::GetInventoryGroupByString("CHRONICLERUNE"), Tables::ItemGroup::ChronicleRune);
    EXPECT_EQ(Tables::GetInventoryGroupByString("Food"), Tables::ItemGroup::food);
    EXPECT_EQ(Tables::GetInventoryGroupByString("tools"), Tables::ItemGroup::None);
    EXPECT_TRUE(data.GetItemsByGroup(Tables::ItemGroup::armor).empty());

    EXPECT_EQ(Tables::GetStringFromInventoryItem(Item::RuneOfKobol), "RuneOfKobol");
    EXPECT_EQ(Tables::GetStringFromInventoryItem(static_cast<Item>(77)), "77");

    struct NameCase {
        const char* name;
        bool powerUp, donkeyItem;
    };
    // These two checks are case-sensitive, unlike the lookups above: bomb is accepted and Bomb is
    // not. The name none counts as a power-up.
    for (NameCase c : {NameCase{"none", true, false}, NameCase{"bomb", true, false},
                       NameCase{"Bomb", false, false}, NameCase{"morningstar", true, false},
                       NameCase{"hay", false, true}, NameCase{"bucketofwater", false, true},
                       NameCase{"Hay", false, false}, NameCase{"hammer", false, false}}) {
        EXPECT_EQ(Tables::IsPowerUp(c.name), c.powerUp) << c.name;
        EXPECT_EQ(Tables::IsDonkeyItem(c.name), c.donkeyItem) << c.name;
    }

    // Tests both sides of each limit: 23 and 30 are out, 24 and 29 are in. The values -1 and 1000
    // show that numbers far outside the range are refused too.
    for (int id : {23, 24, 27, 29, 30, -1, 1000}) {
        EXPECT_EQ(Tables::IsItemInstaCharger(static_cast<Item>(id)), id >= 24 && id <= 29) << id;
    }
    for (int id : {12, 13, 16, 17, -1}) {
        EXPECT_EQ(Tables::IsTreasurePack(static_cast<Shop>(id)), id >= 13 && id <= 16) << id;
    }
    EXPECT_TRUE(Tables::IsDonkeyFoodItem(Tables::DonkeyItems::Hay));
    EXPECT_FALSE(Tables::IsDonkeyFoodItem(Tables::DonkeyItems::Brush));
    EXPECT_FALSE(Tables::IsDonkeyFoodItem(static_cast<Tables::DonkeyItems>(9)));
}

TEST_F(GameData, UnknownDonkeyItemFallsBackToCarrotsWithAnError) {
    EXPECT_EQ(Tables::GetDonkeyItemByString("APPLES"), Tables::DonkeyItems::Apples);
    EXPECT_EQ(Tables::GetDonkeyItemByString("BucketOfWater"), Tables::DonkeyItems::BucketOfWater);
    // Known names must log nothing. The log is what tells the fallback apart from a real request
    // for carrots, since the returned value is the same.
    EXPECT_TRUE(log.lines().empty());
    log.ExpectError("DonkeyItem with name saddle not found");
    EXPECT_EQ(Tables::GetDonkeyItemByString("saddle"), Tables::DonkeyItems::Carrots);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "DonkeyItem with name saddle not found"));
}

TEST_F(GameData, MovesAndScoresComeFromTheTableInUse) {
    LoadFrom(Fixture("edge"));
    struct Case {
        int level;
        bool tested;
        int moves, score;
        bool missing;
    };
    // Level 1 appears twice on purpose: it has 20 moves in the normal table and no row in the test
    // table, so falling back from one table to the other would be noticed.
    const Case cases[] = {
        {1, false, 20, 1000, false}, {2, false, 25, 1500, false}, {21, true, 30, 5000, false},
        {5, true, 18, 900, false},   {3, false, 0, 0, true},      {0, false, 0, 0, true},
        {1, true, 0, 0, true}, // a tested level reads only the test table
    };
    log.ExpectError(Tables::NoBalanceRowText.data());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.tested ? " tested" : ""));
        // Clearing for each case keeps lines from earlier cases out of the count.
        log.Clear();
        EXPECT_EQ(data.GetMovesForLevel(c.level, c.tested), c.moves);
        EXPECT_EQ(data.GetScoresForLevel(c.level, c.tested), c.score);
        // A missing row is logged twice because the moves and the scores are looked up separately,
        // and each lookup reports it.
        EXPECT_EQ(log.Count(eng::Cat(Tables::NoBalanceRowText, c.level)), c.missing ? 2 : 0);
    }
}

// Row i gets level id i + 1, and the tests below rely on that to tell from the id which row was
// returned.
std::vector<Match3BalanceData> Rows(int count) {
    std::vector<Match3BalanceData> rows;
    for (int i = 0; i < count; ++i) {
        rows.emplace_back(i + 1, eng::Cat("level_", i + 1), 20, 1000, false, "", "");
    }
    return rows;
}

TEST_F(GameData, BalanceRowBeyondTheTableIsDrawnAndKeptWhileTheLevelIsSaved) {
    Match3Balance table;
    table.dataArray = Rows(20);
    // The fixed seed makes runs repeatable. The cases share one generator, so a drawn row depends
    // on the draws before it; that is why only its range is checked.
    eng::Random random(7);
    struct Case {
        const char* what;
        int index, randomLevel;
        bool saved;
        int expectedRow;         // -1: a drawn row
        int expectedRandomLevel; // -1: the drawn row
        bool clearSaved;
    };
    // With 20 rows, index 19 is the last direct hit and 20 the first that needs a draw. Index 300
    // with row 17 kept and a level saved returns row 17 again, so a player resumes the same level.
    // Without a saved level, index 10 returns its own row and sets the kept number back to 0.
    const Case cases[] = {
        {"last row", 19, 0, false, 19, 0, false},
        {"kept row while saved", 300, 17, true, 17, 17, false},
        {"no saved level resets the kept row", 10, 17, false, 10, 0, false},
        {"beyond the table, nothing saved", 20, 0, false, -1, -1, false},
        {"beyond the table drops a saved level of another row", 25, 0, true, -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Passed in with the kept row and the saved flag, and read back afterwards: GetLevel
        // reports its decision through RandomLevelNumber and ClearSavedLevel. A fresh one for each
        // case keeps an earlier answer from carrying over.
        Match3Balance::LevelChoice choice{c.randomLevel, c.saved, false};
        auto row = table.GetLevel(c.index, choice, random);
        ASSERT_TRUE(row);
        if (c.expectedRow >= 0) {
            EXPECT_EQ(row->levelid, c.expectedRow + 1);
            EXPECT_EQ(choice.RandomLevelNumber, c.expectedRandomLevel);
        } else {
            // Draws leave out the tutorial rows at the start of the table, so the lower limit is
            // their number and not 0.
            EXPECT_GE(choice.RandomLevelNumber, Match3Balance::TUTOR_LEVELS_AMOUNT);
            EXPECT_LT(choice.RandomLevelNumber, 20);
            EXPECT_EQ(row->levelid, choice.RandomLevelNumber + 1);
        }
        EXPECT_EQ(choice.ClearSavedLevel, c.clearSaved);
    }

    Match3Balance tutorialOnly;
    tutorialOnly.dataArray = Rows(15);
    Match3Balance::LevelChoice choice;
    log.ExpectError("Available levels count: 15");
    // Index 15 is one past the last of 15 rows, and there is nothing after the tutorial rows to
    // draw from, so no row comes back and the row count is logged.
    EXPECT_FALSE(tutorialOnly.GetLevel(15, choice, random));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Available levels count: 15"));
    EXPECT_FALSE(tutorialOnly.GetLevel(-1, choice, random)) << "no row below the table either";
}

TEST_F(GameData, TestLevelRowsFollowTheListUnderTest) {
    Match3TestLevelsData tests;
    // Level 21 has two rows so that the cases can show the first one winning.
    tests.dataArray = {Match3BalanceData(5, "test_005", 18, 900, false, "", ""),
                       Match3BalanceData(21, "test_021", 30, 5000, true, "", ""),
                       Match3BalanceData(21, "second_021", 30, 5000, true, "", "")};
    struct Case {
        const char* list;
        int level;
        bool experiment;
        const char* filename; // null: no row
    };
    // List entries are compared as whole numbers: 211 does not admit level 21. The experiment flag
    // waives membership in the list, but the list must not be empty and the level still needs a
    // row, which level 7 lacks.
    for (Case c : {Case{"5,21", 21, false, "test_021"}, Case{"5,211", 21, false, nullptr},
                   Case{"5,211", 21, true, "test_021"}, Case{"", 21, true, nullptr},
                   Case{"5;21", 7, true, nullptr}, Case{"12, 40;5", 5, false, "test_005"}}) {
        SCOPED_TRACE(testing::Message() << "'" << c.list << "' level " << c.level);
        const Match3BalanceData* row = tests.GetABTestLevel(c.level, c.list, c.experiment);
        if (c.filename) {
            ASSERT_TRUE(row);
            EXPECT_EQ(row->filename, c.filename);
        } else {
            EXPECT_EQ(row, nullptr);
        }
    }

    using Numbers = std::vector<int>;
    EXPECT_EQ(Match3TestLevelsData::GetNumbersListFromString("12, 40;41"), (Numbers{12, 40, 41}));
    EXPECT_EQ(Match3TestLevelsData::GetNumbersListFromString("7"), (Numbers{7}));
    EXPECT_EQ(Match3TestLevelsData::GetNumbersListFromString(""), Numbers{});
    // Only digits form numbers, so the minus sign is dropped and -3 reads as 3. The long run of
    // nines does not fit an int and is left out without ending the scan, so 8 is still found.
    EXPECT_EQ(Match3TestLevelsData::GetNumbersListFromString("-3x99999999999,8"), (Numbers{3, 8}));
}

// The profile's castle records as the upgrade lookups see them.
struct TestUpgrade {
    // These types exist only here, so the lookups must be templates that reach upgradesStates,
    // upgradeName and elementState by name. Renaming one of them breaks the build.
    enum class ElementState { locked = 0, available = 1, restores = 4 };
    std::string upgradeName;
    ElementState elementState = ElementState::locked;
};
struct TestCastle {
    std::vector<TestUpgrade> upgradesStates;
};

TEST_F(GameData, UpgradeLookupsOverTheCastleList) {
    using State = TestUpgrade::ElementState;
    const std::vector<TestCastle> castles = {
        {{{"gate", State::locked}}},
        {{{"wall", State::available}, {"tower", State::restores}, {"tower", State::locked}}},
    };
    // The second castle has two towers, at 1 and 2, and the first match wins.
    EXPECT_EQ(Tables::GetUpgradeElementIndex("tower", 1, castles), 1);
    EXPECT_EQ(Tables::GetUpgradeElementIndex("Tower", 1, castles), 3) << "exact names; none: the length";
    // The 0 for an absent castle is also a valid index, while a missing upgrade gives the list
    // length. A caller has to check the castle number itself and compare the result with the
    // length before indexing.
    EXPECT_EQ(Tables::GetUpgradeElementIndex("tower", 5, castles), 0) << "a castle the list lacks";
    EXPECT_EQ(Tables::GetUpgradeElementIndex("tower", -1, castles), 0);

    // Castle 0 counts as restored whatever the name, even though its only upgrade is locked. For
    // the other castles the state of the first match decides, and an unknown upgrade or castle
    // gives false.
    EXPECT_TRUE(data.IsUpgradeWasRestored(0, "anything", castles));
    EXPECT_TRUE(data.IsUpgradeWasRestored(1, "tower", castles));
    EXPECT_FALSE(data.IsUpgradeWasRestored(1, "wall", castles));
    EXPECT_FALSE(data.IsUpgradeWasRestored(1, "moat", castles));
    EXPECT_FALSE(data.IsUpgradeWasRestored(4, "tower", castles));
}

TEST_F(GameData, CastlePricesAreCopiedByPriceType) {
    using PriceType = rw::profile::CastleUpgradesPriceData::UpgradesPriceType;
    // The starting price of -1 marks an item that was never written, which a price of 0 could not
    // do as clearly.
    struct UpgradeItem {
        int price = -1;
    };
    rw::profile::CastleUpgradesPriceData prices;
    // The lists are longer, shorter and empty compared with the three items: type A leaves its
    // fourth price unused, type B fills two items and leaves the third at -1, and type C, which
    // has no prices, changes nothing.
    prices.priceA = {1, 2, 3, 4};
    prices.priceB = {10, 20};
    struct Case {
        PriceType type;
        std::vector<int> expected;
    };
    for (Case c : {Case{PriceType::Type_A, {1, 2, 3}}, Case{PriceType::Type_B, {10, 20, -1}},
                   Case{PriceType::Type_C, {-1, -1, -1}}, Case{static_cast<PriceType>(3), {-1, -1, -1}}}) {
        SCOPED_TRACE(EnumName(c.type));
        std::vector<UpgradeItem> items(3);
        // Copies position by position and stops at the shorter of the two lists. A type outside
        // the three known ones leaves every item as it was.
        prices.UpdatePriceData(c.type, items);
        std::vector<int> got;
        for (const auto& item : items) {
            got.push_back(item.price);
        }
        EXPECT_EQ(got, c.expected);
    }
}

} // namespace
