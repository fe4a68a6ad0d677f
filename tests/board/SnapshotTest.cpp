// The level snapshot (saving the level in progress into the profile), the values a restored
// snapshot hands back to the board's areas, and the board shaker.

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "board/BoardShaker.h"
#include "tests/board/BoardLevelFixture.h"

namespace {

using rw::board::GameBoardState;
using rw::board::MatchBoard;
using rw::board::MatchBoardShaker;
using rw::profile::FieldAreaData;
using rwtest::BoardLevelFixture;
using rwtest::BoardPos;
using rwtest::BoardType;
using rwtest::BoardValueType;
using rwtest::Cell;
using rwtest::ChipType;
using rwtest::TileType;

class SnapshotTest : public BoardLevelFixture {
protected:
    void SetUp() override {
        BoardLevelFixture::SetUp();
        Player().CurrentLevelNumber = 21;
        BuildMap(30, 14);
        Fill(0, 0, 0, 12, 11);
        Fill(1, 14, 0, 28, 11);
        InitBoard();
        Advance(6.0f);
        events.clear();
        bus.clear();
    }

    // An older snapshot of another level, recognisable by a cell record.
    void PutOlderSnapshot() {
        Player().SavedLevel = 20;
        Player().SavedLevelData = {};
        Player().SavedLevelData.Cells.Add(7, {});
    }
};

TEST_F(SnapshotTest, SavingStartsAFreshRecordForTheCurrentLevelAndAsksTheStrategies) {
    PutOlderSnapshot();
    board->SaveCurrentLevel();
    EXPECT_EQ(Player().SavedLevel, 21);
    EXPECT_EQ(Player().SavedLevelData.Cells.Count(), 0) << "nothing is kept from an earlier save";
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, BoardValueType::BVT_SaveLevel);
    EXPECT_TRUE(Player().IsCurrentLevelSaved());
}

TEST_F(SnapshotTest, ALevelThatIsOverKeepsTheOlderSnapshot) {
    struct Case {
        const char* what;
        bool levelWon;
        GameBoardState state;
    };
    const Case cases[] = {
        {"won in the profile", true, GameBoardState::GBS_Normal},
        {"failed", false, GameBoardState::GBS_Failed},
        {"won", false, GameBoardState::GBS_Win},
        {"finishing", false, GameBoardState::GBS_BlowingAllBeforeFinish},
    };
    for (const Case& c : cases) {
        PutOlderSnapshot();
        Player().IsLevelWin = c.levelWon;
        board->BoardState = c.state;
        board->SaveCurrentLevel();
        EXPECT_EQ(Player().SavedLevel, 20) << c.what;
        EXPECT_EQ(Player().SavedLevelData.Cells.Count(), 1) << c.what;
        EXPECT_TRUE(EventsOf(BoardValueType::BVT_SaveLevel).empty()) << c.what;
    }
    Player().IsLevelWin = false;
    board->BoardState = GameBoardState::GBS_LevelTilesCleared;
    board->SaveCurrentLevel();
    EXPECT_EQ(Player().SavedLevel, 21) << "all goal tiles cleared is still a level in progress";
}

// A restore writes the saved areas and active area back into the level record; values that
// no longer fit the board must not reach a table or a loop unchecked.
TEST_F(SnapshotTest, RestoredAreaValuesAreRangeCheckedBeforeUse) {
    rw::profile::MatchLevelData& level = board->MatchBoardData();

    // A board type no member has reaches the HUD as a normal board.
    level.AreaData[1].BoardType = static_cast<BoardType>(9);
    board->MoveCameraToArea(1, true, 1.0f);
    const auto changeUi = BusOf("OnChangeBoardUIEvent");
    ASSERT_EQ(changeUi.size(), 1u);
    EXPECT_EQ(changeUi[0].data->Get<BoardType>("BoardType"), BoardType::Normal);
    EXPECT_EQ(board->ActiveRect, board->GetRectForArea(1));
    Advance(1.5f); // the change's own timers are over

    // An active area the record does not hold: an empty rectangle, and no cell is visited.
    level.ActiveArea = 7;
    board->RecalcActiveArea();
    EXPECT_EQ(board->ActiveRect, rw::board::BoardRect{});
    EXPECT_TRUE(board->FindAllCellsOnBoardWithType(rw::profile::CellType::CT_Empty).empty());

    // Moving to such an area is refused and said; the board stays where it was.
    level.ActiveArea = 1;
    board->RecalcActiveArea();
    bus.clear();
    events.clear();
    log.ExpectWarning(std::string(MatchBoard::UnknownAreaText));
    for (int area : {7, -3, std::numeric_limits<int>::max()}) {
        board->MoveCameraToArea(area, false, 1.0f);
    }
    EXPECT_EQ(log.Count(MatchBoard::UnknownAreaText), 3);
    EXPECT_EQ(level.ActiveArea, 1);
    EXPECT_TRUE(events.empty());
    Advance(1.0f);
    EXPECT_TRUE(bus.empty());

    // Bounds from a damaged record cover the whole number range; only the map is walked (a
    // walk over the bounds would overflow at their ends and never finish).
    for (int y = 0; y < map->Height; ++y) {
        for (int x = 0; x < map->Width; ++x) {
            map->GetCell(x, y)->gameObject().layer = 9;
        }
    }
    FieldAreaData huge = level.AreaData[1];
    huge.BoundRectTL = {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    huge.BoundRectRB = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    board->HideAreaFromSuperMap(huge);
    EXPECT_EQ(map->GetCell(0, 0)->gameObject().layer, 0);
    EXPECT_EQ(map->GetCell(29, 13)->gameObject().layer, 0);

    // The same for a centre at the edge of the number range: the rectangle is far off the map
    // and the queries simply find nothing.
    level.AreaData[1].Center = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    board->RecalcActiveArea();
    EXPECT_TRUE(board->FindAllIceCellsOnBoard().empty());
}

// --- the board shaker

class BoardShakerTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boardObject = engine().CreateGameObject("Board");
        shaker = boardObject->AddComponent<MatchBoardShaker>();
    }
    eng::Vec3 At() const { return boardObject->transform().localPosition; }

    eng::GameObject* boardObject = nullptr;
    MatchBoardShaker* shaker = nullptr;
};

TEST_F(BoardShakerTest, AShakeJoltsWithinItsStrengthAndComesBackToRest) {
    shaker->ShakeBoard(0.03f, 0.2f);
    bool moved = false;
    for (int frame = 0; frame < 10; ++frame) {
        Step(1, 1.0f / 60.0f);
        EXPECT_LE(std::fabs(At().x), 0.03f);
        EXPECT_LE(std::fabs(At().y), 0.03f);
        EXPECT_EQ(At().z, 0.0f);
        moved = moved || At().x != 0.0f || At().y != 0.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(shaker->IsShaking());
    Step(4, 1.0f / 60.0f);
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_EQ(At(), (eng::Vec3{0, 0, 0}));
}

TEST_F(BoardShakerTest, ASecondShakeReplacesTheFirstAndOnlyTheLastEndsIt) {
    shaker->ShakeBoard(0.03f, 0.2f);
    Step(6, 1.0f / 60.0f);
    shaker->ShakeBoard(0.01f, 0.5f);
    // Past the end of the first shake: still shaking, within the second one's strength.
    Step(12, 1.0f / 60.0f);
    EXPECT_TRUE(shaker->IsShaking());
    EXPECT_LE(std::fabs(At().x), 0.01f);
    EXPECT_NE(At(), (eng::Vec3{0, 0, 0}));
    Step(20, 1.0f / 60.0f);
    EXPECT_EQ(At(), (eng::Vec3{0, 0, 0}));
}

TEST_F(BoardShakerTest, TheBoardGoingMidShakeEndsTheShake) {
    shaker->ShakeBoard(0.03f, 1.0f);
    Step(3, 1.0f / 60.0f);
    engine().Destroy(boardObject);
    Step(90, 1.0f / 60.0f); // nothing reaches into the destroyed object
    SUCCEED();
}

} // namespace
