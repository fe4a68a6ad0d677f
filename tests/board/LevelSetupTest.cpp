// Level set-up: the move limit and target score from the balance row, the areas and their
// bounds, the tutorial levels' forced groups, the start scan that breaks runs of three, the
// strategies' set-up and the camera's first moves.

#include <array>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "board/model/MapLoader.h"
#include "core/EventManager.h"
#include "engine/core/Assets.h"
#include "rules/MatchStrategy.h"
#include "tests/board/BoardLevelFixture.h"

namespace {

using rw::board::MatchBoard;
using rw::profile::FieldAreaData;
using rwtest::BoardLevelFixture;
using rwtest::BoardPos;
using rwtest::BoardType;
using rwtest::BoardValueType;
using rwtest::Cell;
using rwtest::ChipType;
using rwtest::TileType;
namespace Mapweave = rw::board::Mapweave;

// Adds nothing to the fixture. Whatever Init reads, such as the balance row, the player's level
// number and the map, has to be set before InitBoard. Tests that must change the rules double
// itself call MakeBoard first, alter core, and then call Init themselves.
class LevelSetupTest : public BoardLevelFixture {};

TEST(LevelSetupMoves, TheMoveExperimentCutsEveryNthLevelFromItsStart) {
    struct Case {
        int level;
        int moves;
        int frequency;
        int originalAmount;
        int expected;
    };
    // Start level 31 and a 20 % cut throughout.
    const Case cases[] = {
        {40, 120, 2, 100, 96},  {41, 120, 2, 100, 120}, // an odd level is not selected
        {40, 120, 0, 100, 120},                         // a frequency of 0 selects no level
        {30, 120, 2, 100, 120},                         // before the start level
        {40, 99, 2, 100, 99},   {40, 100, 2, 100, 80},  // only limits of the original amount or more
        {93, 37, 31, 10, 30},                           // floor(7.4) = 7
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchBoard::CutMoves(c.level, c.moves, 31, c.frequency, c.originalAmount, 20), c.expected)
            << "level " << c.level << ", " << c.moves << " moves, frequency " << c.frequency;
    }
}

TEST_F(LevelSetupTest, TheBalanceRowSetsTheMoveLimitAndTheStarThresholds) {
    SetBalance(40, 120, 1234);
    // The same numbers as the first CutMoves case, now read from the game data: level 40 with 120
    // moves has to come out at 96.
    root->GameData->MovesNewStartLevel = 31;
    root->GameData->MovesNewLevelFrequency = 2;
    root->GameData->MovesNewOriginalAmount = 100;
    root->GameData->MovesNewAmountNew = 20;
    Player().CurrentLevelNumber = 40;
    // Left over from an earlier level on purpose, so that the empty lists checked after Init show
    // that set-up clears them.
    Player().ObstacleItems.Add(rw::profile::ItemType::gold_nugget, 2);
    Player().GemBlockerItems.push_back(rw::profile::ItemType::gold_nugget);
    BuildMap(8, 8);
    Fill(0, 0, 0, 7, 7);

    InitBoard();
    const rw::profile::MatchLevelData& level = board->MatchBoardData();
    EXPECT_TRUE(level.Initialized);
    EXPECT_EQ(level.MoveCount, 96);
    // The last threshold is the row's target as it stands, while the two below it are whole tens.
    EXPECT_EQ(level.Scores.StarPointsNeeded, (std::array<int, 3>{800, 980, 1234}));
    // A map without a cave area starts with its cave state already completed.
    EXPECT_EQ(level.BadgeStatistic.CaveState, rw::profile::ECaveState::Completed);
    EXPECT_TRUE(log.Contains("120 --> 96"));
    EXPECT_EQ(Player().ObstacleItems.Count(), 0);
    EXPECT_TRUE(Player().GemBlockerItems.empty());
    EXPECT_TRUE(board->hintNeeded);
}

TEST_F(LevelSetupTest, AreasAreBuiltFromTheirCellsAndLayers) {
    // Only area 1 has a layer that carries the cave property, so area 0 has to stay a normal
    // board.
    Player().CurrentLevelNumber = 7;
    BuildMap(30, 16, {{"Main", ""}, {"New-1", R"(<property name="boardtype" value="cave"/>)"}});
    Fill(0, 3, 2, 11, 13);
    Fill(1, 20, 4, 27, 9);
    // Cells of area 0 that hold nothing widen nothing, even far away.
    Cell* empty = map->GetCell(29, 15);
    empty->AreaIndex = 0;
    empty->TileType = TileType::TT_None;
    empty->ChipType = ChipType::None;
    // A tile alone, a blocker alone or a piece alone counts.
    Cell* tileOnly = map->GetCell(2, 14);
    // This cell lies one column left of the filled block and one row below it, so it alone moves
    // the left bound from 3 to 2 and the bottom bound from 13 to 14.
    tileOnly->AreaIndex = 0;
    tileOnly->TileType = TileType::TT_Dirt;
    // A cell outside every area is still offered to the rules but widens nothing.
    Cell* outside = map->GetCell(0, 0);
    outside->AreaIndex = -1;
    outside->ChipType = ChipType::AvailableForPlacement;

    InitBoard();
    const auto& areas = board->MatchBoardData().AreaData;
    ASSERT_EQ(areas.Count(), 2);
    const FieldAreaData& main = areas[0];
    EXPECT_EQ(main.BoundRectTL, (BoardPos{2, 2}));
    EXPECT_EQ(main.BoundRectRB, (BoardPos{11, 14}));
    // The midpoint of the bounds in whole cells, rounded down: (2 + 11) / 2 gives 6 and (2 + 14) /
    // 2 gives 8. The lone tile counts here too, as it is part of the bounds.
    EXPECT_EQ(main.Center, (BoardPos{6, 8}));
    EXPECT_EQ(main.BoardType, BoardType::Normal);
    const FieldAreaData& cave = areas[1];
    EXPECT_EQ(cave.Index, 1);
    EXPECT_EQ(cave.BoundRectTL, (BoardPos{20, 4}));
    EXPECT_EQ(cave.BoundRectRB, (BoardPos{27, 9}));
    EXPECT_EQ(cave.BoardType, BoardType::Cave) << "the area's layer New-1 makes it a cave";
    EXPECT_EQ(board->MatchBoardData().BadgeStatistic.CavesTotal, 1);

    EXPECT_EQ(core->offered.size(), 30u * 16u) << "every cell is offered to the rules";
    // The cells are offered starting from the corner (0, 0), which here is the cell that belongs
    // to no area.
    EXPECT_EQ(core->offered.front(), outside);
    EXPECT_EQ(board->BoardSize, (eng::Vec2{30, 16}));
    EXPECT_EQ(board->ActiveRect, board->GetRectForArea(0));
}

TEST_F(LevelSetupTest, TheTutorialLevelsGetTheirForcedGroups) {
    BuildMap(12, 12);
    Fill(0, 0, 0, 11, 11);
    // The board is made apart from Init so that the forced lists can be filled in between. Init
    // must clear them before it adds the level's own groups, or the stale entries would show up in
    // the comparison.
    MakeBoard();
    // Leftovers of a previous level are cleared first.
    core->forcedSameType = {{{1, 1}}};
    core->forcedType = {ChipType::Wood};
    Player().CurrentLevelNumber = 3;
    board->Init(map.get(), camera, nullptr);
    const std::vector<std::vector<BoardPos>> level3 = {{{3, 4}, {2, 5}, {3, 6}, {3, 7}},
                                                       {{11, 4}, {11, 5}, {11, 7}, {11, 8}, {10, 6}}};
    EXPECT_EQ(core->forcedSameType, level3);
    // The two groups have 4 and 5 positions, so the flat type list needs 9 entries.
    EXPECT_EQ(core->forcedType, std::vector<ChipType>(9, ChipType::Reserved))
        << "one unchosen entry per position";

    struct Case {
        int level;
        std::vector<std::vector<BoardPos>> groups;
    };
    // The groups of levels 5, 6 and 13 lie partly or wholly off this 12 by 12 map and are still
    // expected unchanged, so the lists come from the level number and not from the map's cells.
    // Levels 4 and 103 expect empty lists, which also shows that nothing is carried over from the
    // case before.
    const Case cases[] = {
        {5, {{{23, 4}, {24, 3}, {25, 4}}}},
        {6, {{{12, 14}, {11, 15}, {13, 15}}}},
        {13, {{{53, 4}, {54, 3}, {54, 5}, {54, 6}}}},
        {4, {}},
        {103, {}},
    };
    for (const Case& c : cases) {
        // The old board is taken down before MakeBoard replaces it, while the map is used again
        // for every case.
        board->UnInit();
        MakeBoard();
        Player().CurrentLevelNumber = c.level;
        board->Init(map.get(), camera, nullptr);
        EXPECT_EQ(core->forcedSameType, c.groups) << "level " << c.level;
        size_t positions = 0;
        for (const auto& group : c.groups) {
            positions += group.size();
        }
        EXPECT_EQ(core->forcedType.size(), positions) << "level " << c.level;
    }
}

// The shipped level 3 with the game's own rules: each group starts as one kind, whatever the
// draw, and the start scan leaves no run of three.
TEST_F(LevelSetupTest, OnLevelThreeEachForcedGroupStartsAsOneKind) {
    // The asset root is shared by the whole process, so the previous one is kept here and put back
    // at the end.
    const std::filesystem::path savedRoot = eng::Assets::Root();
    eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
    Player().CurrentLevelNumber = 3;
    auto* loader = engine().CreateGameObject("MapLoader")->AddComponent<rw::board::MapLoader>();
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(eng::Cat("seed ", seed));
        // Seeded before the map is loaded and the board set up, so that each round draws from a
        // known start and a failure can be repeated from the seed in its trace.
        eng::Random::Rules().Seed(seed);
        // The pointer and the flag are separate because loading can end with a null map. The wait
        // then still finishes, and the check after it prints the loader's error.
        Mapweave::Map* level = nullptr;
        bool loaded = false;
        loader->LoadMap("level_003", [&](Mapweave::Map* m) {
            level = m;
            loaded = true;
        });
        ASSERT_TRUE(RunUntil([&] { return loaded; }, 600, "level 3 to load"));
        ASSERT_NE(level, nullptr) << loader->LoadError;

        // From the second round on, the previous round's board is still there and has to be taken
        // down before it is replaced.
        if (board) {
            board->UnInit();
        }
        board = std::make_unique<MatchBoard>();
        // The real rules are used here in place of the fixture's double, so the groups are really
        // drawn and not just recorded.
        board->MatchCore = std::make_unique<rw::rules::MatchStrategy>(board.get());
        board->Init(level, camera, nullptr);

        for (const MatchBoard::ForcedGroup& group : MatchBoard::ForcedGroups()) {
            if (group.level != 3) {
                continue;
            }
            const ChipType first = level->GetCell(group.positions[0])->ChipType;
            // Comparing the positions with each other is not enough, since a group left wholly
            // unchosen would also be equal. The first piece must therefore be one of the ordinary
            // kinds 1 to 13.
            EXPECT_GE(static_cast<int>(first), 1);
            EXPECT_LE(static_cast<int>(first), 13);
            for (const BoardPos pos : group.positions) {
                EXPECT_EQ(level->GetCell(pos)->ChipType, first) << "at " << rw::board::ToString(pos);
            }
        }
        auto kind = [&](int x, int y) {
            const Cell* cell = level->GetCell(x, y);
            const int k = cell ? static_cast<int>(cell->ChipType) : 0;
            // A missing cell or a piece outside 1 to 13 gets a negative number made from its
            // position, for example -2103 for (3, 2). Two such cells therefore never look like a
            // run, and the scan below can read past the right and bottom edges without a bounds
            // check.
            return k >= 1 && k <= 13 ? k : -100 - x - 1000 * y; // never equal to another cell's
        };
        for (int y = 0; y < level->Height; ++y) {
            for (int x = 0; x < level->Width; ++x) {
                EXPECT_FALSE(kind(x, y) == kind(x + 1, y) && kind(x, y) == kind(x + 2, y)) << x << "," << y;
                EXPECT_FALSE(kind(x, y) == kind(x, y + 1) && kind(x, y) == kind(x, y + 2)) << x << "," << y;
            }
        }
    }
    // The forced lists are shared by every rules object: none of level 3's is left behind.
    board->MatchCore->ForcedSameTypeList().clear();
    board->MatchCore->ForcedTypeList().clear();
    board->UnInit();
    board.reset();
    eng::Assets::SetRoot(savedRoot);
}

TEST_F(LevelSetupTest, TheStartScanBreaksRunsOfThreeInRowsThenColumns) {
    BuildMap(6, 5);
    // Starts from a board without pieces, so that the rows written below are the only ones the
    // scan meets.
    Fill(0, 0, 0, 5, 4, ChipType::None);
    // 1..13 are ordinary kinds; 15 Bomb, 16 PortalGem, 17 a gem-blocker key.
    Row(0, {4, 5, 4, 5, 4, 5});
    Row(1, {1, 1, 1, 1, 2, 3});
    Row(2, {2, 3, 6, 4, 5, 2});
    Row(3, {15, 15, 15, 16, 16, 16});
    Row(4, {1, 1, 15, 1, 17, 17});
    // This piece must not lead to an excepting draw either, as the last check allows a single one
    // for the whole board.
    map->GetCell(5, 2)->ChipType = ChipType::Reserved;
    InitBoard();

    auto kind = [&](int x, int y) { return static_cast<int>(map->GetCell(x, y)->ChipType); };
    // A A A A becomes A A x A: x differs from its four neighbours (above 4, below 6, left and
    // right 1); the fourth starts a new run and stays.
    EXPECT_EQ(kind(0, 1), 1);
    EXPECT_EQ(kind(1, 1), 1);
    // The neighbours hold 4, 6, 1 and 1, so 1 is ruled out and 2 is the lowest kind left.
    EXPECT_EQ(kind(2, 1), 2) << "the first kind not next to it";
    EXPECT_EQ(kind(3, 1), 1);
    ASSERT_FALSE(core->exceptCalls.empty());
    // The four neighbours are passed on as they are, so Food, found on both sides, is listed
    // twice.
    EXPECT_EQ(core->exceptCalls[0],
              (std::vector<ChipType>{ChipType::BluePotion, ChipType::Skull, ChipType::Food, ChipType::Food}))
        << "above, below, left, right";
    // Special pieces, portal gems and keys never count, and they cut runs.
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(kind(x, 3), x < 3 ? 15 : 16);
    }
    // Row 4 has three pieces of kind 1, but the bomb at x = 2 splits them into two and one, so
    // none is replaced.
    EXPECT_EQ(kind(0, 4), 1);
    EXPECT_EQ(kind(3, 4), 1);
    EXPECT_EQ(core->exceptCalls.size(), 1u) << "no other run on the board";
}

TEST_F(LevelSetupTest, ColumnRunsAreBrokenAfterTheRows) {
    BuildMap(3, 5);
    Fill(0, 0, 0, 2, 4, ChipType::None);
    // Column 1 starts with four 7s and row 4 is a run of 9s. Column 0 ends in only two 9s, so it
    // is no run.
    Row(0, {2, 7, 3});
    Row(1, {4, 7, 5});
    Row(2, {6, 7, 8});
    Row(3, {9, 7, 10});
    Row(4, {9, 9, 9});
    InitBoard();
    auto kind = [&](int x, int y) { return static_cast<int>(map->GetCell(x, y)->ChipType); };
    EXPECT_NE(kind(2, 4), 9) << "the row run 9 9 9";
    EXPECT_EQ(kind(1, 0), 7);
    EXPECT_EQ(kind(1, 1), 7);
    EXPECT_NE(kind(1, 2), 7) << "the third of the column run";
    // As in a row, the fourth piece begins a new run of one once the third has changed, so it
    // stays.
    EXPECT_EQ(kind(1, 3), 7);
    for (int x = 0; x < 3; ++x) {
        // Windows starting at y = 0, 1 and 2 cover all five rows. This also catches a replacement
        // that would itself have completed a new column run.
        for (int y = 0; y + 2 < 5; ++y) {
            EXPECT_FALSE(kind(x, y) == kind(x, y + 1) && kind(x, y) == kind(x, y + 2))
                << "column run at " << x;
        }
    }
}

TEST_F(LevelSetupTest, WithEveryKindNextToItTheThirdPieceStillLeavesTheRun) {
    BuildMap(4, 3);
    Fill(0, 0, 0, 3, 2, ChipType::None);
    // The piece to be replaced is (2, 1), the third Food in its row. It has 2 above, 4 below, 1 to
    // the left and 3 to the right.
    Row(0, {0, 0, 2, 0});
    Row(1, {1, 1, 1, 3});
    Row(2, {0, 0, 4, 0});
    MakeBoard();
    // Has to be set between MakeBoard and Init, because the start scan draws during Init.
    core->kinds = 4; // Food, Wood, Stone, BluePotion: all four around (2, 1)
    board->Init(map.get(), camera, nullptr);
    const ChipType third = map->GetCell(2, 1)->ChipType;
    // No kind can differ from all four neighbours here, so the draw has to give way on some of
    // them. It may not give way on Food, or the run would remain.
    EXPECT_NE(third, ChipType::Food);
    EXPECT_GE(static_cast<int>(third), 1);
    EXPECT_LE(static_cast<int>(third), 4);
}

TEST_F(LevelSetupTest, StrategiesSetUpInOrderThenTheCameraGoesToTheActiveArea) {
    BuildMap(20, 14);
    Fill(0, 2, 1, 14, 12); // centre (8, 6)
    InitBoard();

    // Both strategies are set up once, in the order in which they are held.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.OnInit", "second.OnInit"}));
    // Placed on (6, 0) first, then on its way to the area: the events in that order, and the
    // level check last.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0].type, BoardValueType::BVT_CameraMoves);
    EXPECT_EQ(events[0].id, 0);
    EXPECT_EQ(events[0].pos, (BoardPos{6, 0}));
    EXPECT_EQ(events[1].type, BoardValueType::BVT_CameraMovesToBoard);
    EXPECT_EQ(events[1].id, 1);
    EXPECT_EQ(events[2].type, BoardValueType::BVT_CameraMoves);
    EXPECT_EQ(events[2].pos, (BoardPos{8, 6}));
    EXPECT_EQ(events.back().type, BoardValueType::BVT_CheckLevel);
    // The event for the target (8, 6) has already been sent while the camera is still at (6, 0),
    // so the events announce where it is going and not where it has arrived.
    EXPECT_NEAR(CameraAt().x, CellWorld(6, 0).x, 1e-5) << "still at its first stop";

    // Long enough for the move to end, after which the moving flag must be down as well.
    Advance(1.05f);
    EXPECT_NEAR(CameraAt().x, CellWorld(8, 6).x, 1e-5);
    EXPECT_NEAR(CameraAt().y, CellWorld(8, 6).y - 0.31f, 1e-5);
    EXPECT_FALSE(board->IsCameraMoving);

    // The fader's event and the battle's are heard from now on.
    auto fader = std::make_shared<rw::core::EventData>("OnFaderChangedEvent");
    fader->Set("hint", false);
    rw::core::EventManager::Current().CallOnFaderChangedEvent(fader);
    EXPECT_FALSE(board->hintNeeded);
    // The earlier camera events are dropped after the previous area is set, so that what is found
    // below can only come from the battle message.
    board->MatchBoardData().PrevArea = 0;
    events.clear();
    rw::core::EventManager::Current().CallOnBattleWonMessageShowedEvent(nullptr);
    EXPECT_FALSE(EventsOf(BoardValueType::BVT_CameraMovesToBoard).empty());
}

TEST_F(LevelSetupTest, ASavedLevelLeavesTheCameraToTheRestore) {
    Player().CurrentLevelNumber = 12;
    // The saved level equals the current one, which is what makes set-up leave the camera alone.
    Player().SavedLevel = 12;
    BuildMap(20, 14);
    Fill(0, 2, 1, 14, 12);
    const eng::Vec3 before = CameraAt();
    InitBoard();
    EXPECT_TRUE(EventsOf(BoardValueType::BVT_CameraMoves).empty());
    EXPECT_TRUE(EventsOf(BoardValueType::BVT_CameraMovesToBoard).empty());
    // Time passes before the position is compared, so that a move started without an event would
    // show up too.
    Advance(1.0f);
    EXPECT_EQ(CameraAt().x, before.x);
    EXPECT_EQ(CameraAt().y, before.y);
}

TEST_F(LevelSetupTest, CaveAreasAreHiddenFromTheSuperMap) {
    // New-1 is the only layer given here, and it is still area 1, not area 0, that is expected to
    // be the cave.
    BuildMap(20, 8, {{"New-1", R"(<property name="boardtype" value="cave"/>)"}});
    Fill(0, 0, 0, 9, 7);
    Fill(1, 12, 2, 15, 5);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Each cell starts on layer 9, so a 0 found afterwards was written by set-up.
            map->GetCell(x, y)->gameObject().layer = 9;
        }
    }
    InitBoard();
    // The cave spans (12, 2) to (15, 5), so with a border of one cell the hidden block runs from
    // (11, 1) to (16, 6). Both of its corners are checked. The cell (10, 3) is one column further
    // out and keeps its layer, as does (5, 3) inside the normal area.
    EXPECT_EQ(map->GetCell(11, 1)->gameObject().layer, 0) << "one cell around the cave's bounds";
    EXPECT_EQ(map->GetCell(16, 6)->gameObject().layer, 0);
    EXPECT_EQ(map->GetCell(10, 3)->gameObject().layer, 9);
    EXPECT_EQ(map->GetCell(5, 3)->gameObject().layer, 9);
}

} // namespace
