// The level records: a level's fresh start, the star thresholds, the badge rule, areas built
// from their map layers, and the summary reader of level files.

#include "board/model/LevelRecords.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "board/model/Mapweave.h"
#include "board/model/MatchMapDataLoader.h"
#include "engine/core/Assets.h"
#include "profile/BoardRecords.h"
#include "profile/Consts.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

using rw::board::LevelRecords;
using rw::board::MatchMapDataLoader;
using rw::profile::BadgeStatistic;
using rw::profile::BoardPos;
using rw::profile::BoardType;
using rw::profile::FieldAreaData;
using rw::profile::ItemType;
using rw::profile::MatchLevelData;
using rw::profile::QuestsSO;
using rw::profile::ScoresData;
namespace Mapweave = rw::board::Mapweave;

using Thresholds = std::array<int, 3>;

// The bands are 65 percent, 80 percent and the whole of the target, with the first two cut down to
// a multiple of ten. For 1234 that is 802.1 to 800 and 987.2 to 980, while the last stays 1234. A
// target of zero or less gets the default set.
TEST(LevelRecords, StarThresholdsAreTensOfTheTargetInSinglePrecision) {
    struct Case {
        int scores;
        Thresholds expected;
    };
    const Case cases[] = {
        {0, {1300, 1600, 2000}},
        {-5, {1300, 1600, 2000}},
        {1234, {800, 980, 1234}},
        {1400, {900, 1120, 1400}}, // 1400 x 0.65 falls just below 910 in single precision
        {15, {0, 10, 15}},         // the first band has no width
        {10, {0, 0, 10}},          // neither has the second
        {99999, {64990, 79990, 99999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scores);
        const ScoresData scores(c.scores);
        EXPECT_EQ(scores.StarPointsNeeded, c.expected);
        EXPECT_EQ(scores.StarPoints, 0);
        EXPECT_EQ(scores.Stars, 0);
    }
}

// Dirties the record in nearly every field, runs the set-up once and checks three groups: what is
// emptied, what gets a special starting value and what is carried over.
TEST(LevelRecords, InitDataStartsTheLevelAfreshAndKeepsTheCarriedCounts) {
    MatchLevelData level;
    EXPECT_FALSE(level.Initialized);
    EXPECT_EQ(level.MoveCount, 0) << "blank until the set-up";

    // A level played before: everything dirty.
    level.AreaData.Set(0, {});
    level.ObstaclesData.Set(4, {});
    level.TreasureChestsData.emplace_back();
    level.ResourceVeinsData.emplace_back();
    level.UsedPowerupsHistory.push_back(rw::profile::PowerUpType::Bomb);
    level.BattleStolenItems.Set(ItemType::Gold, 3);
    // A count other than 0 under an existing key, so the walk at the end shows that old values are
    // replaced and not just missing keys added.
    level.TempQuestRequirements.Set(QuestsSO::QuestRequirement::WinBattles, 9);
    level.BadgeStatistic.CavesTotal = 2;
    level.BadgeStatistic.Badge = true;
    level.ActiveArea = 2;
    level.MoveCount = 4;
    level.MovesUsed = level.MovesUsedCave = level.MovesUsedBattle = level.MovesToClearGoldTiles = 5;
    level.Match3 = level.Match7 = level.FewestMoves = level.ExtraMoveCount = 6;
    level.GoldTreasureChestKeysAvailable = level.SilverTreasureChestKeysAvailable = 1;
    level.ResurrectionsWithAds = level.ResurrectionsWithGems = 1;
    level.IsPowerupWorks = level.IsGemsWorks = level.IsChestWorks = level.FlyingItemToInventory = true;
    level.RestoreLevelFromSavedState = level.CaveWasVisited = level.BattleWasVisited = true;
    level.FinishLevelPanelShowed = level.GoldTilesClearedAnimShowed = true;
    level.PrevArea = 3;
    level.Match3Gold = 50;
    level.TotalGoldCollected = 70;

    level.InitData(1234, true);

    EXPECT_TRUE(level.Initialized);
    EXPECT_EQ(level.Scores.StarPointsNeeded, (Thresholds{800, 980, 1234}));
    // The set-up leaves a marker value and not 0, so "no move count given yet" can be told from
    // "no moves left".
    EXPECT_EQ(level.MoveCount, MatchLevelData::UnsetMoveCount);
    // Counts cannot be negative, so a sum of 0 means that all three tables are empty.
    EXPECT_EQ(level.AreaData.Count() + level.ObstaclesData.Count() + level.BattleStolenItems.Count(), 0);
    EXPECT_TRUE(level.TreasureChestsData.empty() && level.ResourceVeinsData.empty() &&
                level.UsedPowerupsHistory.empty());
    EXPECT_EQ(level.BadgeStatistic.CavesTotal, 0) << "a new record, not InitData's partial clear";
    EXPECT_FALSE(level.BadgeStatistic.Badge);
    // Completed is the starting state of the cave, even for a level that has none.
    EXPECT_EQ(level.BadgeStatistic.CaveState, rw::profile::ECaveState::Completed);
    // The active area is among these: it goes from 2 back to 0, the first area.
    for (int counter :
         {level.ActiveArea, level.MovesUsed, level.MovesUsedCave, level.MovesUsedBattle,
          level.MovesToClearGoldTiles, level.Match3, level.Match7, level.FewestMoves, level.ExtraMoveCount,
          level.GoldTreasureChestKeysAvailable, level.SilverTreasureChestKeysAvailable,
          level.ResurrectionsWithAds, level.ResurrectionsWithGems}) {
        EXPECT_EQ(counter, 0);
    }
    for (bool flag :
         {level.IsPowerupWorks, level.IsGemsWorks, level.IsChestWorks, level.FlyingItemToInventory,
          level.RestoreLevelFromSavedState, level.CaveWasVisited, level.BattleWasVisited,
          level.FinishLevelPanelShowed, level.GoldTilesClearedAnimShowed}) {
        EXPECT_FALSE(flag);
    }
    // The one flag here that starts true, so it is kept out of the loop above.
    EXPECT_TRUE(level.CheckClearedChips);
    // These three keep the values given before the set-up; resetting them with the rest would lose
    // what the player brought along.
    EXPECT_EQ(level.PrevArea, 3);
    EXPECT_EQ(level.Match3Gold, 50);
    EXPECT_EQ(level.TotalGoldCollected, 70);

    // Every quest requirement once, in declaration order, at 0: the level's summary walks them.
    const auto& requirements = level.TempQuestRequirements;
    // The count is asserted first because the lookups by position below reach index 27, the last
    // of the 28.
    ASSERT_EQ(requirements.Count(), 28);
    EXPECT_EQ(requirements.GetKeyAt(0), QuestsSO::QuestRequirement::None);
    EXPECT_EQ(requirements.GetKeyAt(1), QuestsSO::QuestRequirement::CompleteLevels);
    EXPECT_EQ(requirements.GetKeyAt(27), QuestsSO::QuestRequirement::CompletePuzzle);
    for (int count : requirements.Values()) {
        EXPECT_EQ(count, 0);
    }
}

// Clearing the statistic on its own is gentler than setting up a level: the four totals survive
// here, while a level's set-up replaces the whole record.
TEST(LevelRecords, BadgeStatisticInitDataKeepsTheCaveAndGroundTotals) {
    BadgeStatistic stats;
    // Fields that must not survive get values other than their defaults, or the comparison below
    // could pass without anything being cleared.
    stats.TrasureChestsTotal = stats.ItemsInStonesCollected = stats.TotalChains = stats.clearedFogTiles = 3;
    stats.Badge = stats.AllCleared = stats.TriggeredBadge = stats.Finished =
        stats.TriggeredLevelTilesCleared = true;
    stats.CavesTotal = 2;
    stats.CavesClered = 1;
    stats.TotalSand = 4;
    stats.TotalGrass = 5;
    stats.InitData();
    BadgeStatistic expected;
    expected.CaveState = rw::profile::ECaveState::Completed;
    expected.CavesTotal = 2;
    expected.CavesClered = 1;
    expected.TotalSand = 4;
    expected.TotalGrass = 5;
    // Comparing the JSON forms covers every field that is written out, including those this test
    // never names, and prints both records on a mismatch.
    EXPECT_EQ(nlohmann::ordered_json(stats), nlohmann::ordered_json(expected));
}

// The badge needs all four goals met and the board's agreement. The trigger is raised when the
// badge is new, or on a level-wide check while the level still runs; a trigger that is already up
// stays up.
TEST(LevelRecords, BadgeRule) {
    enum Goal { None, GoldTile, Chest, Stone, Crate };
    struct Case {
        const char* what;
        Goal open;       // one goal left undone
        bool boardClear; // the board's answer
        bool wasCleared; // AllCleared before
        bool wasTriggered;
        bool global, levelFinished;
        // What must come out: the badge, the trigger, and whether the board was consulted at all.
        bool badge, triggered, boardAsked;
    };
    // Compare the second and third rows: both start already cleared, so the badge is not new. Only
    // the level-wide check raises the trigger again, and the fourth row shows that a finished
    // level stops even that.
    const Case cases[] = {
        {"first time everything is cleared", None, true, false, false, false, false, true, true, true},
        {"again with nothing changed", None, true, true, false, false, false, true, false, true},
        {"level-wide while the level runs", None, true, true, false, true, false, true, true, true},
        {"level-wide once finished", None, true, true, false, true, true, true, false, true},
        {"a gold tile left", GoldTile, true, false, false, false, false, false, false, false},
        {"a chest left", Chest, true, false, false, false, false, false, false, false},
        {"a buried item left", Stone, true, false, false, false, false, false, false, false},
        {"a crate left", Crate, true, false, false, false, false, false, false, false},
        {"goals met, blockers remain", None, false, false, false, false, false, false, false, true},
        {"lost again", Crate, true, true, false, false, false, false, true, false},
        {"the trigger is never cleared here", GoldTile, true, false, true, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BadgeStatistic stats;
        // Each goal has a total of 2, so the goal left open sits at 1 and exactly one condition
        // fails.
        stats.TotalLevelTiles = stats.TrasureChestsTotal = stats.ItemsInStonesTotal =
            stats.TotalCratesAndDirt = 2;
        stats.ClearedLevelTiles = c.open == GoldTile ? 1 : 2;
        stats.TrasureChestsOpened = c.open == Chest ? 1 : 3; // more than the total still counts
        stats.ItemsInStonesCollected = c.open == Stone ? 1 : 2;
        stats.ClearedCratesAndDirt = c.open == Crate ? 1 : 2;
        // The two flags are set together because the check also leaves them equal.
        stats.AllCleared = stats.Badge = c.wasCleared;
        stats.TriggeredBadge = c.wasTriggered;
        bool asked = false;
        bool askedGlobal = false;
        // The board's answer is asked for last: with any goal unmet the callback does not run. It
        // receives the level-wide flag unchanged.
        stats.CheckBadge(
            [&](bool global) {
                asked = true;
                askedGlobal = global;
                return c.boardClear;
            },
            c.global, c.levelFinished);
        EXPECT_EQ(stats.Badge, c.badge);
        EXPECT_EQ(stats.AllCleared, c.badge);
        EXPECT_EQ(stats.TriggeredBadge, c.triggered);
        EXPECT_EQ(asked, c.boardAsked);
        // Without a call this stays false, so the expectation holds for the cases that never reach
        // the board as well.
        EXPECT_EQ(askedGlobal, asked && c.global);
    }

    // The level's own check takes no finished argument. The badge is already earned here, so only
    // the level-wide route can raise the trigger, and the Finished flag alone decides between the
    // two calls.
    MatchLevelData level;
    level.BadgeStatistic.AllCleared = true;
    level.BadgeStatistic.Finished = true;
    level.CheckBadge([](bool) { return true; }, true);
    EXPECT_FALSE(level.BadgeStatistic.TriggeredBadge) << "the level's own Finished flag is read";
    level.BadgeStatistic.Finished = false;
    level.CheckBadge([](bool) { return true; }, true);
    EXPECT_TRUE(level.BadgeStatistic.TriggeredBadge);
}

TEST(LevelRecords, AreaLookupsAndShapes) {
    MatchLevelData level;
    // With no areas at all the lookup gives null, so callers must be ready for a level without an
    // active area.
    EXPECT_EQ(level.ActiveAreaData(), nullptr);
    EXPECT_TRUE(level.CavesWereVisited()) << "no cave at all";
    FieldAreaData cave;
    cave.CaveData.IsCave = true;
    level.AreaData.Set(0, {});
    level.AreaData.Set(1, cave);
    // Areas 0 and 1 exist; -1 and 2 are the first indices beyond them on either side.
    for (int active : {-1, 2}) {
        level.ActiveArea = active;
        EXPECT_EQ(level.ActiveAreaData(), nullptr) << active;
    }
    level.ActiveArea = 1;
    ASSERT_NE(level.ActiveAreaData(), nullptr);
    EXPECT_TRUE(level.ActiveAreaData()->CaveData.IsCave);
    // Area 0 is no cave and does not matter here; the unvisited cave in area 1 is enough to make
    // the answer false.
    EXPECT_FALSE(level.CavesWereVisited());
    level.AreaData[1].CaveData.isVisited = true;
    EXPECT_TRUE(level.CavesWereVisited());

    struct Bounds {
        BoardPos tl, rb, centre;
    };
    // The centre is the middle of the two corners, rounded down: (3, 2) and (11, 13) give 7 and
    // 7.5, hence (7, 7), and (3, 2) with (4, 3) gives (3, 2). A single cell is its own centre.
    for (Bounds b :
         {Bounds{{3, 2}, {11, 13}, {7, 7}}, Bounds{{3, 2}, {4, 3}, {3, 2}}, Bounds{{5, 5}, {5, 5}, {5, 5}}}) {
        FieldAreaData area;
        area.BoundRectTL = b.tl;
        area.BoundRectRB = b.rb;
        area.CalcCenter();
        EXPECT_EQ(area.Center, b.centre) << b.tl.x << "," << b.tl.y << " - " << b.rb.x << "," << b.rb.y;
    }

    rw::profile::ResourceVein vein;
    vein.Pos = {4, 10};
    // The centre lies two columns right of and one row below the stored position: (4, 10) becomes
    // (6, 11).
    EXPECT_EQ(vein.CenterPos(), (BoardPos{6, 11}));
    // Emptiness follows the capacity: a new vein has none, and a single unit is enough to change
    // the answer.
    EXPECT_TRUE(vein.IsEmpty());
    vein.Capacity = 1;
    EXPECT_FALSE(vein.IsEmpty());
}

// The item's name is matched without regard to case and the player must hold at least one. An item
// held zero times, one never recorded and a name that matches no item all leave the obstacle shut.
// A portal stays shut even with the right item in hand.
TEST(LevelRecords, ObstacleOpensOnlyWithItsItemAndNeverAsAPortal) {
    rw::profile::UserData player;
    player.ObstacleItems.Set(ItemType::OB_pickaxe, 1);
    // An entry with a count of 0 is not the same as a missing one, and both have to refuse.
    player.ObstacleItems.Set(ItemType::OB_cogs, 0);
    struct Case {
        const char* type;
        const char* item;
        bool opens;
    };
    for (Case c : {Case{"lians", "OB_pickaxe", true}, Case{"lians", "ob_PICKAXE", true},
                   Case{"portal", "OB_pickaxe", false}, Case{"lians", "OB_cogs", false},
                   Case{"lians", "OB_mirror", false}, Case{"lians", "no_such_item", false}}) {
        rw::profile::ObstacleUnlockingData obstacle;
        obstacle.Type = c.type;
        obstacle.Item = c.item;
        EXPECT_EQ(obstacle.CouldBeUnlocked(player), c.opens) << c.type << " " << c.item;
    }
}

// One tile set of twelve tiles (local ids 0..11) with the properties the counts read, and
// layers that place them. Gids are local ids + 1.
std::string LevelMap(const std::string& mapProperties, const std::string& layers) {
    // Both arguments are pasted in as raw XML. The map is 3 by 2, so a layer needs six numbers.
    // The property values mix upper and lower case on purpose: "Dirt" and "grass" must both be
    // recognised.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.2" orientation="orthogonal" renderorder="right-down" width="3" height="2" tilewidth="62" tileheight="62">
 <properties>)" +
           mapProperties +
           R"(</properties>
 <tileset firstgid="1" name="counts" tilewidth="62" tileheight="62">
  <image source="counts_sheet.png" width="248" height="186"/>
  <tile id="0"><properties><property name="cell_type" value="Dirt"/></properties></tile>
  <tile id="1"><properties><property name="cell_type" value="grass"/></properties></tile>
  <tile id="2"><properties><property name="cell_type" value="sand"/></properties></tile>
  <tile id="3"><properties><property name="cell_type" value="empty"/></properties></tile>
  <tile id="4"><properties><property name="cell_type" value="crate"/></properties></tile>
  <tile id="5"><properties><property name="cell_type" value="ground"/></properties></tile>
  <tile id="6"><properties><property name="cell_type" value="topground"/></properties></tile>
  <tile id="7"><properties><property name="ChestType" value="GoldenKey"/></properties></tile>
  <tile id="8"><properties><property name="ChestType" value="silverkey"/></properties></tile>
  <tile id="9"><properties><property name="veintype" value="gold"/></properties></tile>
  <tile id="10"><properties><property name="isRune" value="true"/></properties></tile>
  <tile id="11"><properties><property name="cell_type" value="grid"/></properties></tile>
 </tileset>
)" + layers +
           "</map>\n";
}

// The numbers run row by row, the first three being the top row, and 0 leaves a cell empty.
// Without properties the element is left out altogether, as in a layer that never had any.
std::string Layer(const std::string& name, const std::string& csv, const std::string& properties = "") {
    return "<layer name=\"" + name + "\" width=\"3\" height=\"2\">" +
           (properties.empty() ? "" : "<properties>" + properties + "</properties>") +
           "<data encoding=\"csv\">" + csv + "</data></layer>\n";
}

std::string Property(const std::string& name, const std::string& value) {
    return "<property name=\"" + name + "\" value=\"" + value + "\"/>";
}

// Lets a test write its own level files and read them through the normal asset lookup, by pointing
// the asset root at the test's temporary directory.
class LevelFiles : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Saved so that it can be put back: the root is shared by the whole process, and later
        // tests would otherwise search a directory that belongs to this one.
        _oldRoot = eng::Assets::Root();
        eng::Assets::SetRoot(temp->path() / "assets");
        // A level cached under the same name would hide the file written here. The cache is
        // emptied again in TearDown so that these files do not leak into other tests.
        eng::Assets::ClearCache();
    }
    void TearDown() override {
        eng::Assets::SetRoot(_oldRoot);
        eng::Assets::ClearCache();
        EngineTest::TearDown();
    }
    // The name comes without its extension, the same form in which it is later passed to the
    // loader.
    void WriteLevel(const std::string& name, const std::string& text) {
        rwtest::WriteFile(temp->path() / "assets/Levels" / (name + ".tmx"), text);
    }

    // Loads the level and checks it calls back exactly once, with itself.
    std::unique_ptr<MatchMapDataLoader> Read(const std::string& name, int levelNumber) {
        int calls = 0;
        // The callback runs inside the constructor, before the pointer to the new loader is
        // assigned. It therefore only notes whom it was given, and the comparison is made
        // afterwards.
        MatchMapDataLoader* seen = nullptr;
        auto loader = std::make_unique<MatchMapDataLoader>(
            name,
            [&](MatchMapDataLoader& l) {
                ++calls;
                seen = &l;
            },
            levelNumber);
        // Checked right after construction, so the reading has to be finished by then. The
        // callback refers to locals of this method and must not run later.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen, loader.get());
        return loader;
    }

private:
    std::filesystem::path _oldRoot;
};

// Main gives four ground tiles (dirt twice, grass, sand) and New-1 one more, which makes 5; the
// "empty" and "grid" tiles do not count. Blockers gives two crates, a ground and a topground,
// which makes 4. Items holds two runes, and its dirt tile is ignored.
TEST_F(LevelFiles, SummaryCountsEachLayerKindByItsName) {
    WriteLevel(
        "level_042",
        LevelMap(Property("Scores", "1234") + Property("FewestMoves", "17") + Property("LevelType", "Cave"),
                 Layer("Main", "1,2,3,4,1,0") + Layer("New-1", "3,12,0,0,0,0") +
                     Layer("Blockers", "5,6,7,12,0,5") + Layer("TreasureChests", "9,0,8,0,0,0") +
                     Layer("Items", "11,11,0,0,0,1") + Layer("Resource veins", "10,0,0,0,0,0") +
                     // Names decide, not contents: none of these count.
                     Layer("Obstacle-1", "10,10,11,9,5,1") + Layer("Edges", "1,2,3,5,6,7")));
    auto loader = Read("level_042", 42);
    EXPECT_FALSE(loader->Failed()) << loader->Error();
    EXPECT_EQ(loader->LevelNumber, 42);
    EXPECT_EQ(loader->GroundTilesCount, 5);
    EXPECT_EQ(loader->CratesAndDirts, 4);
    EXPECT_EQ(loader->TreasureChestsCount, 2);
    // One golden chest among the two is enough to set this; the level below has two silver ones
    // and leaves it false.
    EXPECT_TRUE(loader->IsGoldChest);
    EXPECT_EQ(loader->RocksCount, 2);
    EXPECT_EQ(loader->ResourseVeinsCount, 1);
    EXPECT_EQ(loader->LevelType, BoardType::Cave);
    EXPECT_EQ(loader->FewestMoves, 17);
    EXPECT_EQ(loader->Scores.StarPointsNeeded, (Thresholds{800, 980, 1234}));

    // The property name and its value are in lower case here, in contrast to LevelType and Cave
    // above, and are still understood.
    WriteLevel("plain", LevelMap(Property("leveltype", "challenge"), Layer("TreasureChests", "9,9,0,0,0,0")));
    auto plain = Read("plain", 3);
    EXPECT_EQ(plain->LevelType, BoardType::Challenge);
    EXPECT_FALSE(plain->IsGoldChest);
    EXPECT_EQ(plain->TreasureChestsCount, 2);
    // A missing move target reads as 0.
    EXPECT_EQ(plain->FewestMoves, 0);
    EXPECT_EQ(plain->Scores.StarPointsNeeded, (Thresholds{1300, 1600, 2000})) << "no target: the default";
}

TEST_F(LevelFiles, UnreadableLevelsCallBackAsFailed) {
    // The expected messages are announced before the read, because the loader logs while it is
    // being constructed.
    log.ExpectWarning("Asset not found: Levels/missing");
    log.ExpectError(MatchMapDataLoader::MissingLevelText.data());
    auto missing = Read("missing", 7);
    EXPECT_TRUE(missing->Failed());
    EXPECT_NE(missing->Error().find("missing"), std::string::npos);
    // A failed loader still has usable thresholds, the default ones, and does not leave them
    // blank.
    EXPECT_EQ(missing->Scores.StarPointsNeeded, (Thresholds{1300, 1600, 2000}));

    // A layer of the wrong size must not become an empty level read as fine.
    log.ExpectError("failed to load");
    // Three numbers where a 3 by 2 layer needs six.
    WriteLevel("short", LevelMap(Property("Scores", "500"), Layer("Blockers", "5,5,5")));
    auto shortLayer = Read("short", 8);
    EXPECT_TRUE(shortLayer->Failed());
    EXPECT_NE(shortLayer->Error().find("Blockers"), std::string::npos) << shortLayer->Error();
    // The two crates' worth of readable tiles must not turn into a partial count.
    EXPECT_EQ(shortLayer->CratesAndDirts, 0);
}

// Builds one area from each layer. The layer's properties decide the board type and the chip set,
// the level number supplies defaults, and the level record collects the number of caves.
TEST_F(LevelFiles, AreaIsBuiltFromItsBaseLayer) {
    const std::string text = LevelMap(
        "",
        Layer("Main", "1,1,1,1,1,1") + Layer("New-1", "1,0,0,0,0,0", Property("BoardType", "Cave")) +
            Layer("New-2", "1,0,0,0,0,0", Property("boardtype", "battle") + Property("ChipsSet", "7")) +
            Layer("New-3", "1,0,0,0,0,0", Property("boardtype", "Challenge") + Property("chipsset", "24")) +
            Layer("New-4", "1,0,0,0,0,0", Property("chipsset", "-1")));
    std::unique_ptr<Mapweave::Map> map;
    map = std::make_unique<Mapweave::Map>("areas", text, true, [](Mapweave::Map&) {});
    ASSERT_FALSE(map->Failed()) << map->Error();

    MatchLevelData level;
    level.InitData(0, false);
    // Counts how often an opponent is asked for, since areas that are not battles must not ask.
    int skillAsked = 0;
    const auto skill = [&] {
        ++skillAsked;
        return rw::profile::BattleEnemyLogicDifficult::Strong;
    };
    // Two layers below carry a chip set outside the table, 24 and -1; their warnings are expected
    // and are counted at the end.
    log.ExpectWarning(LevelRecords::ChipsSetRangeText.data());
    auto areaOf = [&](const char* name, int index, int levelNumber) {
        const Mapweave::Layer* layer = map->GetLayer(name);
        EXPECT_NE(layer, nullptr) << name;
        // A missing layer gives an empty area after the failure is recorded, so the null pointer
        // is never followed.
        return layer ? LevelRecords::MakeFieldAreaData(*layer, index, levelNumber, level, skill)
                     : FieldAreaData{};
    };

    const FieldAreaData main = areaOf("Main", 0, 13);
    EXPECT_EQ(main.BoardType, BoardType::Normal);
    EXPECT_EQ(main.Index, 0);
    // Main names no chip set, so the default for its area index and level number applies.
    EXPECT_EQ(main.ChipsSet, rw::profile::Consts::ChipsSetFor(0, 13));
    EXPECT_EQ(main.BoundRectTL, (BoardPos{200, 200})) << "inverted, so the first cell sets the bounds";
    EXPECT_EQ(main.BoundRectRB, (BoardPos{0, 0}));
    EXPECT_EQ(main.CaveData.LastBlowingLine, -1);
    EXPECT_FALSE(main.BattleData.IsBattle);

    const FieldAreaData cave = areaOf("New-1", 1, 13);
    EXPECT_EQ(cave.BoardType, BoardType::Cave);
    EXPECT_TRUE(cave.CaveData.IsCave);
    // Building the area has a side effect on the level record: each cave adds one to its total.
    EXPECT_EQ(level.BadgeStatistic.CavesTotal, 1);
    EXPECT_EQ(skillAsked, 0) << "only a battle asks for an opponent";

    const FieldAreaData battle = areaOf("New-2", 2, 13);
    EXPECT_EQ(battle.BoardType, BoardType::Battle);
    // A chip set given by the layer and found in the table wins over the default.
    EXPECT_EQ(battle.ChipsSet, 7);
    EXPECT_EQ(skillAsked, 1);
    EXPECT_TRUE(battle.BattleData.IsBattle);
    EXPECT_EQ(battle.BattleData.EnemySkill, rw::profile::BattleEnemyLogicDifficult::Strong);
    EXPECT_EQ(battle.BattleData.ActiveBattlePlayer, rw::profile::BattlePlayer::Player);
    EXPECT_EQ(battle.BattleData.PlayerMeter, 100.0f);
    EXPECT_EQ(battle.BattleData.EnemyMeterFull, 100.0f);
    EXPECT_EQ(battle.BattleData.ActivatedEnemy, -1);
    EXPECT_TRUE(battle.BattleData.needHints) << "level 13 teaches battles";
    // Builds the same area again for the next level, which asks for an opponent a second time; the
    // count of 1 is therefore checked before this line.
    EXPECT_FALSE(areaOf("New-2", 2, 14).BattleData.needHints);

    // A chip set the table lacks would be read past its end: the default set, with a warning.
    const FieldAreaData challenge = areaOf("New-3", 3, 13);
    EXPECT_EQ(challenge.BoardType, BoardType::Challenge);
    EXPECT_EQ(challenge.ChipsSet, rw::profile::Consts::ChipsSetFor(3, 13));
    // A negative number is refused just like one that is too large.
    EXPECT_EQ(areaOf("New-4", 4, 13).ChipsSet, rw::profile::Consts::ChipsSetFor(4, 13));
    EXPECT_EQ(log.Count(LevelRecords::ChipsSetRangeText), 2);
    // Still the single cave from New-1: battle and challenge areas leave the total alone.
    EXPECT_EQ(level.BadgeStatistic.CavesTotal, 1);
}

} // namespace
