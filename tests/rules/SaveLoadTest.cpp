// The level in progress written into the profile and put back: the board, its counters and
// records through the profile's own save, held as copies; a snapshot that does not fit the map
// or holds a value out of range is dropped and the level starts afresh; the rune-stone border
// pieces of a rune cleared before the save; and the real scene flow leaving the board and
// coming back.

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/GameWiring.h"
#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "profile/PlayerSettings.h"
#include "profile/SavedLevelData.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"
#include "rules/strategies/SaveLoadStrategy.h"
#include "tests/app/ShippedGameTest.h"
#include "tests/rules/RefillSupport.h"

namespace {

using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::GameBoardState;
using rw::board::MatchBoard;
using rw::core::EventDataPtr;
using rw::profile::BoardPos;
using rw::profile::CellType;
using rw::profile::ChipType;
using rw::profile::ItemType;
using rw::profile::SavedLevelData;
using rw::profile::TileType;
using rw::rules::SaveLoadStrategy;
using Requirement = rw::profile::QuestsSO::QuestRequirement;
using Json = nlohmann::ordered_json;

// What turns a into b, as a JSON patch: "[]" when they are the same, short when they are not.
template <typename A> std::string Diff(const A& a, const Json& b) {
    return Json::diff(Json(a), b).dump();
}

struct BusEvent {
    std::string channel;
    EventDataPtr data;
    float at;
};

// A level of the rules' tests: gold tiles, ice, chains and a crate around plain pieces, no run
// of three anywhere, so nothing matches while the board runs.
const std::vector<std::string> kRows = {
    "12312",
    "23123",
    "31231",
    "12312",
};
const std::vector<std::string> kTiles = {
    "gg.i.",
    "..h..",
    "g..I.",
    "...c.",
};

class SaveLoad : public rwtest::RefillBoardTest {
protected:
    void SetUp() override {
        RefillBoardTest::SetUp();
        cameraObject = engine().CreateGameObject("BoardCamera");
        camera = cameraObject->AddComponent<eng::Camera>();
        for (rw::core::EventChannel* channel : {&rw::core::EventManager::OnObstacleItemSaveLoadEvent,
                                                &rw::core::EventManager::OnShowGoalAchievedPopup}) {
            const std::string name(channel->Name());
            *channel += rw::core::MethodContainer(channel, [this, name](const EventDataPtr& data) {
                bus.push_back({name, data, now});
            });
        }
        rw::core::EventManager::OnPointsCountChangedEvent +=
            rw::core::MethodContainer(this, [this](const EventDataPtr&) { ++scoreUpdates; });
    }
    void TearDown() override {
        if (board) {
            board->UnInit();
        }
        RefillBoardTest::TearDown();
    }

    // The level as the match manager builds it: a freshly loaded map, the rules, the save/load
    // strategy, the set-up, and the restore when the profile holds a snapshot of this level.
    // beforeRestore plays the strategies that prepare cells in their own set-up; flipped is the
    // mirror flag the map was loaded with.
    MatchBoard& Level(const std::vector<std::string>& rows = kRows,
                      const std::vector<std::string>& tiles = kTiles,
                      const std::function<void()>& beforeRestore = nullptr, bool flipped = false) {
        if (board) {
            board->UnInit();
        }
        BuildBoard(rows, tiles);
        player().FlippedLevel = flipped;
        board = std::make_unique<MatchBoard>();
        board->MatchCore = std::make_unique<rw::rules::MatchStrategy>(board.get());
        board->AddBoardStrategy(std::make_unique<rw::rules::SaveLoadStrategy>());
        saveLoad = static_cast<SaveLoadStrategy*>(board->Strategies().back().get());
        board->Init(map.get(), camera, nullptr);
        if (beforeRestore) {
            beforeRestore();
        }
        bus.clear();
        if (player().IsCurrentLevelSaved()) {
            board->SetBoardValue(BoardValueType::BVT_RestoreLevel);
        }
        return *board;
    }

    rw::profile::MatchLevelData& Running() { return board->MatchBoardData(); }

    // Some play: pieces moved on, ice and a chain broken, a gold tile cleared, and the level's
    // counters and lists as a level in progress has them.
    void Play() {
        At(0, 0).ChipType = ChipType::Bomb;
        At(4, 0).ChipType = ChipType::Amphora;
        At(3, 0).Ice = 0;
        At(2, 1).Chain = 0;
        At(1, 0).TileType = TileType::TT_Normal_1;
        rw::profile::MatchLevelData& level = Running();
        level.MoveCount = 17;
        level.MovesUsed = 13;
        level.ExtraMoveCount = 5;
        level.Scores.StarPoints = 1240;
        level.Match3 = 9;
        level.Match4 = 2;
        level.Match3Gold = 30;
        level.GoldTilesClearedAnimShowed = true;
        level.ResurrectionsWithGems = 1;
        level.BadgeStatistic.TotalLevelTiles = 3;
        level.BadgeStatistic.ClearedLevelTiles = 1;
        level.AreaData[0].BadgeStatistic = level.BadgeStatistic;
        level.TempQuestRequirements[Requirement::DestroyLocks] = 3;
        level.BattleStolenItems.Add(ItemType::Gem, 2);
        level.TreasureChestsData.resize(2);
        level.TreasureChestsData[0].Id = 4;
        level.TreasureChestsData[0].IsOpened = true;
        level.TreasureChestsData[1].Id = 5;
        level.ResourceVeinsData.resize(2);
        level.ResourceVeinsData[0].Id = 7;
        level.ResourceVeinsData[0].Capacity = 0;
        level.ResourceVeinsData[1].Id = 8;
        level.ResourceVeinsData[1].Capacity = 40;
        for (int id : {2, 3, 1}) {
            rw::profile::ObstacleUnlockingData obstacle;
            obstacle.Id = id;
            obstacle.Unlocked = id != 3;
            obstacle.BlockedByMinigame = id == 2;
            level.ObstaclesData.Add(id, obstacle);
        }
    }

    // Every cell as it would be saved, in the save's order.
    Json CellsNow() {
        Json cells = Json::array();
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                rw::profile::CellSaveData data;
                At(x, y).Save(data);
                cells.push_back(data);
            }
        }
        return cells;
    }

    // The profile through its own save to storage and back, as at the next start of the game.
    void RestartProfile() {
        root->Settings->Save();
        eng::Prefs::Close();
        auto loaded = std::make_shared<rw::profile::PlayerSettings>();
        loaded->LoadLocal();
        root->Settings = loaded;
    }

    // Steps the board and the engine together.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            now += kFrame;
            Frame();
        }
    }

    std::vector<BusEvent> BusOf(const std::string& channel) const {
        std::vector<BusEvent> found;
        for (const BusEvent& e : bus) {
            if (e.channel == channel) {
                found.push_back(e);
            }
        }
        return found;
    }

    eng::GameObject* cameraObject = nullptr;
    eng::Camera* camera = nullptr;
    SaveLoadStrategy* saveLoad = nullptr;
    std::vector<BusEvent> bus;
    int scoreUpdates = 0;
    float now = 0.0f;
};

TEST_F(SaveLoad, ALevelSavedThroughTheProfileComesBackWithItsBoardCountersAndRecordsAsCopies) {
    Level();
    Play();
    const Json cells = CellsNow();
    board->SaveCurrentLevel();
    const Json saved = player().SavedLevelData;
    const auto saveEvents = BusOf("OnObstacleItemSaveLoadEvent");
    ASSERT_EQ(saveEvents.size(), 1u);
    EXPECT_TRUE(saveEvents[0].data->Get<bool>(rw::core::EventKeys::Save));

    // The lists: opened chests only, every vein (an empty one too), an obstacle in both lists.
    const rw::profile::MatchBoardSaveData& data = player().SavedLevelData.BoardData;
    EXPECT_EQ(data.OpenedTreasureChests, std::vector<int>{4});
    ASSERT_EQ(data.OpenedResourceVeins.size(), 2u);
    EXPECT_EQ(data.OpenedResourceVeins[0].Id, 7);
    EXPECT_EQ(data.OpenedResourceVeins[0].Capacity, 0);
    EXPECT_EQ(data.OpenedObstacles, (std::vector<int>{2, 1}));
    EXPECT_EQ(data.BlockedByMinigameObstacles, std::vector<int>{2});
    EXPECT_EQ(player().SavedLevelData.Cells.Count(), width * height);

    // A second save starts from an empty record again: the same lists, not doubled ones.
    board->SaveCurrentLevel();
    EXPECT_EQ(Diff(player().SavedLevelData, saved), "[]");

    // Play goes on after the save: the snapshot keeps the moment of the save.
    Running().Scores.StarPoints = 9999;
    Running().BadgeStatistic.ClearedLevelTiles = 3;
    Running().AreaData[0].BadgeStatistic.ClearedLevelTiles = 3;
    Running().AreaData[0].ChipsSet = 5;
    Running().TempQuestRequirements[Requirement::DestroyLocks] = 8;
    EXPECT_EQ(Diff(player().SavedLevelData, saved), "[]");

    RestartProfile();
    ASSERT_EQ(Diff(player().SavedLevelData, saved), "[]") << "the profile's save keeps the snapshot whole";
    Level();
    EXPECT_EQ(Diff(CellsNow(), cells), "[]");
    rw::profile::MatchLevelData& level = Running();
    EXPECT_TRUE(level.RestoreLevelFromSavedState);
    EXPECT_EQ(level.MoveCount, 17);
    EXPECT_EQ(level.MovesUsed, 13);
    EXPECT_EQ(level.ExtraMoveCount, 5);
    EXPECT_EQ(level.Scores.StarPoints, 1240);
    EXPECT_EQ(level.Match4, 2);
    EXPECT_EQ(level.Match3Gold, 30);
    EXPECT_EQ(level.ResurrectionsWithGems, 1);
    EXPECT_EQ(Diff(level.BadgeStatistic, saved["BoardData"]["BadgeStatistic"]), "[]");
    EXPECT_EQ(Diff(level.AreaData, saved["BoardData"]["AreaData"]), "[]");
    EXPECT_EQ(board->BoardState, GameBoardState::GBS_Normal) << "a gold tile is left";
    EXPECT_EQ(level.BattleStolenItems[ItemType::Gem], 2);

    // The running pair of each quest requirement comes first, the saved one behind it: play
    // counts on the running pair and the level summary counts both.
    const auto& quests = level.TempQuestRequirements;
    const size_t requirements = saved["BoardData"]["TempQuestRequirements"]["keys"].size();
    ASSERT_EQ(static_cast<size_t>(quests.Count()), 2 * requirements);
    EXPECT_EQ(quests[Requirement::DestroyLocks], 0);
    rw::board::ActionTools::AddQuestCounter(level, Requirement::DestroyLocks, 2);
    EXPECT_EQ(quests[Requirement::DestroyLocks], 2);
    int summary = 0;
    for (const auto& [requirement, count] : quests) {
        summary += requirement == Requirement::DestroyLocks ? count : 0;
    }
    EXPECT_EQ(summary, 5);

    // The running level is a copy: play after the restore leaves the stored snapshot alone.
    level.AreaData[0].BadgeStatistic.ClearedLevelTiles = 3;
    level.BadgeStatistic.ClearedLevelTiles = 3;
    level.Scores.StarPoints = 1;
    EXPECT_EQ(Diff(player().SavedLevelData, saved), "[]");

    // The interface update comes a tenth of a second later; no gold tile is cleared yet.
    Run(0.05f);
    EXPECT_TRUE(BusOf("OnObstacleItemSaveLoadEvent").empty());
    Run(0.1f);
    const auto loads = BusOf("OnObstacleItemSaveLoadEvent");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_TRUE(loads[0].data->Get<bool>(rw::core::EventKeys::Load));
    EXPECT_TRUE(BusOf("OnShowGoalAchievedPopup").empty());
    EXPECT_EQ(scoreUpdates, 1) << "the score dock shows the restored score";
}

TEST_F(SaveLoad, ALevelWhoseGoldTilesAreAllClearedComesBackClearedAndSaysSoBeforeTheItemsLoad) {
    struct Case {
        const char* what;
        bool secondAreaHasGoldTiles;
        bool allCleared;
    };
    const Case cases[] = {
        {"every area cleared", false, true},
        {"a second area still has gold tiles", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().ClearSavedLevel();
        Level();
        Play();
        Running().AreaData[0].BadgeStatistic.ClearedLevelTiles = 3;
        rw::profile::FieldAreaData second = Running().AreaData[0];
        second.Index = 1;
        second.BadgeStatistic.TotalLevelTiles = 2;
        second.BadgeStatistic.ClearedLevelTiles = c.secondAreaHasGoldTiles ? 1 : 2;
        Running().AreaData.Add(1, second);
        board->SaveCurrentLevel();

        Level();
        EXPECT_EQ(saveLoad->AllTilesCollected(), c.allCleared);
        EXPECT_EQ(board->BoardState == GameBoardState::GBS_LevelTilesCleared, c.allCleared);
        const float restoredAt = now;
        Run(0.2f);
        ASSERT_EQ(bus.size(), c.allCleared ? 2u : 1u);
        if (c.allCleared) {
            EXPECT_EQ(bus[0].channel, "OnShowGoalAchievedPopup");
            EXPECT_NEAR(bus[0].at - restoredAt, SaveLoadStrategy::UpdateUIDelay, 1.5f * kFrame);
        }
        EXPECT_EQ(bus.back().channel, "OnObstacleItemSaveLoadEvent");
        EXPECT_NEAR(bus.back().at - restoredAt, SaveLoadStrategy::UpdateUIDelay, 1.5f * kFrame);
    }
}

// A snapshot is only put back on the map it was taken from, and only with values the board can
// use; anything else is dropped with a warning and the level is played as loaded.
TEST_F(SaveLoad, ASnapshotThatDoesNotFitTheMapOrHoldsAValueOutOfRangeIsDroppedAndTheLevelStartsAfresh) {
    using Damage = std::function<void(SavedLevelData&)>;
    struct Case {
        const char* what;
        Damage damage;
        std::vector<std::string> rows = kRows;
    };
    auto cell = [](SavedLevelData& s, int i) -> rw::profile::CellSaveData& { return s.Cells.GetValueAt(i); };
    auto area = [](SavedLevelData& s) -> rw::profile::FieldAreaData& { return s.BoardData.AreaData[0]; };
    const Case cases[] = {
        // the map changed, or the record is not this map's
        {"a wider map", nullptr, {"123121", "231233", "312312", "123121"}},
        {"a shorter map", nullptr, {"12312", "23123", "31231"}},
        {"a record filed under another cell",
         [&](SavedLevelData& s) {
             cell(s, 5).BoardPos = {3, 3};
         }},
        {"a cell without a record", [](SavedLevelData& s) { s.Cells.RemoveAt(7); }},
        {"a record of no cell", [](SavedLevelData& s) { s.Cells.Add(990099, {}); }},
        {"a cell saved twice", [](SavedLevelData& s) { s.Cells.Keys()[1] = s.Cells.Keys()[0]; }},
        {"the map's area missing", [](SavedLevelData& s) { s.BoardData.AreaData.Clear(); }},
        // values out of range
        {"a cell type", [&](SavedLevelData& s) { cell(s, 2).CellType = static_cast<CellType>(99); }},
        {"a chip type", [&](SavedLevelData& s) { cell(s, 2).ChipType = static_cast<ChipType>(77); }},
        {"a tile type", [&](SavedLevelData& s) { cell(s, 2).TileType = static_cast<TileType>(42); }},
        {"an under-blocker tile",
         [&](SavedLevelData& s) { cell(s, 2).UnderBlockerTileType = static_cast<TileType>(-7); }},
        {"a hidden item", [&](SavedLevelData& s) { cell(s, 2).HiddenItem = static_cast<ItemType>(9999); }},
        {"a chain", [&](SavedLevelData& s) { cell(s, 2).Chain = 3; }},
        {"an ice", [&](SavedLevelData& s) { cell(s, 2).Ice = -1; }},
        {"a cell's area", [&](SavedLevelData& s) { cell(s, 2).AreaIndex = 6; }},
        {"the active area", [](SavedLevelData& s) { s.BoardData.ActiveArea = 3; }},
        {"the active area index", [](SavedLevelData& s) { s.BoardData.ActiveAreaIndex = -1; }},
        {"an area's board type",
         [&](SavedLevelData& s) { area(s).BoardType = static_cast<rw::profile::BoardType>(9); }},
        {"an area's chips set", [&](SavedLevelData& s) { area(s).ChipsSet = 24; }},
        {"an area's cave state",
         [&](SavedLevelData& s) {
             area(s).BadgeStatistic.CaveState = static_cast<rw::profile::ECaveState>(7);
         }},
        {"a battle sequence's position", [&](SavedLevelData& s) { area(s).BattleData.ActivatedPlayer = 6; }},
        {"a battle sequence's piece",
         [&](SavedLevelData& s) {
             area(s).BattleData.SeqEnemy = {ChipType::Food, static_cast<ChipType>(55)};
         }},
        {"the stars", [](SavedLevelData& s) { s.BoardData.Scores.Stars = 4; }},
        {"a stolen item",
         [](SavedLevelData& s) { s.BoardData.BattleStolenItems.Add(static_cast<ItemType>(9999), 1); }},
        {"a quest requirement",
         [](SavedLevelData& s) { s.BoardData.TempQuestRequirements.Add(static_cast<Requirement>(999), 1); }},
        {"a cave entrance's state",
         [](SavedLevelData& s) {
             s.BoardData.EntrancesStates.Add(
                 1, static_cast<rw::profile::SecretCaveEntranceData::SecretCaveEntranceDataState>(5));
         }},
        {"a gem blocker item",
         [](SavedLevelData& s) { s.CollectedGemBlockerItems = {static_cast<ItemType>(9999)}; }},
    };

    Level();
    Play();
    board->SaveCurrentLevel();
    const SavedLevelData good = player().SavedLevelData;
    log.ExpectWarning(std::string(SaveLoadStrategy::SnapshotDroppedText));
    int drops = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().SavedLevel = 3;
        player().SavedLevelData = good;
        if (c.damage) {
            c.damage(player().SavedLevelData);
        }
        // The map of a mirrored level is loaded mirrored before the board is built.
        Level(c.rows, kTiles, nullptr, true);
        EXPECT_EQ(log.Count(SaveLoadStrategy::SnapshotDroppedText), ++drops);
        EXPECT_EQ(player().SavedLevel, -1);
        EXPECT_EQ(player().SavedLevelData.Cells.Count(), 0);
        EXPECT_TRUE(player().FlippedLevel) << "the loaded map's mirror flag stays";
        EXPECT_FALSE(Running().RestoreLevelFromSavedState);
        EXPECT_EQ(Running().MoveCount, rw::profile::MatchLevelData::UnsetMoveCount);
        EXPECT_NE(At(0, 0).ChipType, ChipType::Bomb);

        // Asked to restore anyway, the board keeps the level it has.
        const Json cells = CellsNow();
        board->SetBoardValue(BoardValueType::BVT_RestoreLevel);
        EXPECT_EQ(Diff(CellsNow(), cells), "[]");
        EXPECT_FALSE(Running().RestoreLevelFromSavedState);
        Run(0.2f);
        EXPECT_TRUE(bus.empty());
    }
    player().FlippedLevel = false;
}

// A rune stone cleared before the save takes the border pieces that joined it to its right and
// lower neighbours; a neighbour still joined to another rune stone loses only the one piece.
TEST_F(SaveLoad, ARuneStoneClearedBeforeTheSaveLosesItsNeighboursBorderPiecesOnRestore) {
    const std::vector<std::string> rows = {"3123", "..12", "2312"};
    const std::vector<std::string> tiles = {"....", "kk..", "...."};
    // What the item-in-rock rules give a rune level in their own set-up: the rune cells' rock
    // tile and the border pieces of the cells around them.
    auto prepareRunes = [&] {
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                if (At(x, y).CellType == CellType::CT_ItemInRock) {
                    At(x, y).TileType = TileType::TT_ItemRock;
                }
            }
        }
        for (BoardPos pos : {BoardPos{2, 1}, BoardPos{1, 2}, BoardPos{0, 2}}) {
            Cell& c = At(pos.x, pos.y);
            c.RuneBordersObjects.emplace();
            for (const char* name : {"border_a", "border_b"}) {
                c.RuneBordersObjects->push_back(engine().CreateGameObject(name, &c.gameObject()));
            }
        }
    };
    Level(rows, tiles, prepareRunes);
    At(1, 1).CellType = CellType::CT_Normal;
    At(1, 1).TileType = TileType::TT_Normal_2;
    board->SaveCurrentLevel();

    std::vector<Cell::ObjectRef> rightPieces;
    Level(rows, tiles, [&] {
        prepareRunes();
        rightPieces = *At(2, 1).RuneBordersObjects;
    });
    Step();
    for (const Cell::ObjectRef& piece : rightPieces) {
        EXPECT_FALSE(piece.Get()) << "destroyed";
    }
    EXPECT_FALSE(At(2, 1).RuneBordersObjects.has_value()) << "joined to no other rune: every piece goes";
    ASSERT_TRUE(At(1, 2).RuneBordersObjects.has_value());
    const auto& below = *At(1, 2).RuneBordersObjects;
    ASSERT_EQ(below.size(), 2u);
    EXPECT_TRUE(below.front()->activeSelf());
    EXPECT_FALSE(below.back()->activeSelf()) << "below the cleared rune: the last piece is hidden";
    ASSERT_TRUE(At(0, 2).RuneBordersObjects.has_value());
    for (const auto& piece : *At(0, 2).RuneBordersObjects) {
        EXPECT_TRUE(piece->activeSelf()) << "under a rune that is still there";
    }

    // From the left, the first piece is the one hidden; off the board nothing happens.
    saveLoad->ClearRuneStoneBridge(*board, {0, 2}, {1, 0});
    EXPECT_FALSE(below.front()->activeSelf());
    saveLoad->ClearRuneStoneBridge(*board, {3, 2}, {1, 0});
    saveLoad->ClearRuneStoneBridge(*board, {3, 2}, {0, 1});
}

// --- the real scene flow

class SaveLoadSceneFlow : public rwtest::ShippedGameTest {
protected:
    rw::board::MatchManager* Manager() {
        rw::core::ProjectCoreHelper* helper = rw::core::GameManager::Instance()->projectHelper.Get();
        return helper ? helper->matchManager.Get() : nullptr;
    }
    bool BoardReady(const char* what) {
        return RunUntil(
            [&] {
                // The root object is asked for only on the board: asking earlier would make one.
                if (engine().ActiveSceneName() != "GameBoardScene") {
                    return false;
                }
                rw::board::MatchManager* mm = Manager();
                return mm && mm->MapInitialized();
            },
            600, what);
    }
    static Json Cells(rw::board::Mapweave::Map& map) {
        Json cells = Json::array();
        for (int y = 0; y < map.Height; ++y) {
            for (int x = 0; x < map.Width; ++x) {
                rw::profile::CellSaveData data;
                map.GetCell(x, y)->Save(data);
                cells.push_back(data);
            }
        }
        return cells;
    }
};

TEST_F(SaveLoadSceneFlow, LeavingTheBoardMidLevelAndComingBackPutsTheLevelBack) {
    SkipFirstLevelTutorials();
    RememberConsent();
    rw::app::StartGame(engine());
    ASSERT_TRUE(BoardReady("the first board"));
    Step(300); // the level's start is over
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    MatchBoard* board = Manager()->GetBoard();
    ASSERT_NE(board, nullptr);

    // Where the player left it: a piece no first level starts with, and moves spent.
    rw::board::Mapweave::Map* map = Manager()->LoadedMap();
    Cell* marked = nullptr;
    for (int y = 0; y < map->Height && !marked; ++y) {
        for (int x = 0; x < map->Width && !marked; ++x) {
            Cell* cell = map->GetCell(x, y);
            if (cell->IsChip()) {
                marked = cell;
            }
        }
    }
    ASSERT_NE(marked, nullptr);
    const BoardPos markedAt = marked->BoardPos;
    marked->ChipType = ChipType::Bomb;
    marked->UpdateChipObject();
    rw::profile::MatchLevelData& level = board->MatchBoardData();
    level.MoveCount -= 3;
    level.MovesUsed += 3;
    level.Scores.StarPoints = 480;
    const int movesLeft = level.MoveCount;
    const Json cells = Cells(*map);

    // Leaving as the options window's quit does: the level and the profile saved, then the menu.
    rw::core::EventManager::Current().CallOnNeedSaveLevelEvent(nullptr);
    gm->Settings->Save();
    gm->GameFlow->TransitToScene(rw::core::UIConsts::SCENE_ID::MAINMENU);
    const eng::Handle<rw::board::MatchManager> left(Manager());
    ASSERT_TRUE(RunUntil([&] { return !left.Get(); }, 300, "the board scene to go"));
    EXPECT_TRUE(gm->Player().IsCurrentLevelSaved());

    // A first-level player is sent straight back to the board.
    ASSERT_TRUE(BoardReady("the board again"));
    EXPECT_EQ(gm->GameFlow->PreviousScene, rw::core::UIConsts::SCENE_ID::MAINMENU);
    map = Manager()->LoadedMap();
    ASSERT_NE(map, nullptr);
    const rw::profile::MatchLevelData& restored = Manager()->GetBoard()->MatchBoardData();
    EXPECT_TRUE(restored.RestoreLevelFromSavedState);
    EXPECT_EQ(restored.MoveCount, movesLeft);
    EXPECT_EQ(restored.Scores.StarPoints, 480);
    EXPECT_EQ(map->GetCell(markedAt)->ChipType, ChipType::Bomb);
    EXPECT_EQ(Diff(Cells(*map), cells), "[]");
}

} // namespace
