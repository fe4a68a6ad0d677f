// Shipped levels on the game's own board (the board harness): wherever the camera stands the
// board, its playing cells and their frame lie in the room between the HUD's side columns,
// with the same margin on either side, and between the screen's top and the HUD's bottom row.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "board/MatchBoard.h"
#include "board/model/BoardCameraScaler.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "profile/BoardRecords.h"
#include "tests/support/OwnEngineTest.h"
#include "tools/boardsim/BoardSim.h"

namespace {

using rw::board::BoardCameraScaler;
using rw::board::MatchBoard;
using rw::profile::BoardType;
using rw::profile::FieldAreaData;
using rw::tools::BoardSim;
using rw::tools::BoardSimOptions;

class BoardRoom : public rwtest::OwnEngineTest {
protected:
    // The area's cells and frame against the room, in screen pixels.
    static void ExpectInTheRoom(const MatchBoard& board, const FieldAreaData& area, const std::string& what) {
        SCOPED_TRACE(what);
        const eng::Camera* camera = board.GetCamera();
        const auto [firstColumn, lastColumn] = board.FrameColumns(area);
        const rw::board::Cell* first = board.GetCell(firstColumn, area.BoundRectTL.y);
        const rw::board::Cell* last = board.GetCell(lastColumn, area.BoundRectTL.y);
        ASSERT_TRUE(camera && first && last);
        const float reach = rw::board::MatchConsts::HALF_CELL_SIZE.x / 100.0f + BoardCameraScaler::BOARD_FRAME_WIDTH;
        const eng::Vec2 screen = eng::UiSystem::ScreenSize();
        const eng::Vec3 a = first->transform().position();
        const eng::Vec3 b = last->transform().position();
        const float left = camera->WorldToScreenPoint({a.x - reach, a.y, 0}, screen).x;
        const float right = camera->WorldToScreenPoint({b.x + reach, b.y, 0}, screen).x;

        const rw::board::HudRoom room = BoardCameraScaler::HudRoomFor(screen);
        const float middle = screen.x / 2 + room.Shift * screen.y / 2;
        const float roomLeft = middle - room.Width * screen.y / 4;
        const float roomRight = middle + room.Width * screen.y / 4;
        ASSERT_GT(roomRight - roomLeft, 0.0f);
        EXPECT_GE(left, roomLeft) << "the left column at " << roomLeft << " covers the board from " << left;
        EXPECT_LE(right, roomRight) << "the right column at " << roomRight << " covers the board up to " << right;
        EXPECT_NEAR(left - roomLeft, roomRight - right, 1.5f) << "board " << left << ".." << right;
        // The move search and the refill still take in the whole area in play.
        EXPECT_LE(board.ActiveRect.left, area.BoundRectTL.x);
        EXPECT_GE(board.ActiveRect.right, area.BoundRectRB.x);
    }

    // The area's top and bottom rows, frame included, between the screen's top and the HUD's
    // bottom row (the completion bar), in screen pixels.
    static void ExpectClearOfTheBottomRow(const MatchBoard& board, const FieldAreaData& area, const std::string& what) {
        SCOPED_TRACE(what);
        const eng::Camera* camera = board.GetCamera();
        ASSERT_TRUE(camera && board.MapData);
        const eng::Vec2 screen = eng::UiSystem::ScreenSize();
        auto rowY = [&](int y) {
            for (int x = area.BoundRectTL.x; x <= area.BoundRectRB.x; ++x) {
                if (const rw::board::Cell* cell = board.GetCell(x, y)) {
                    return cell->transform().position().y;
                }
            }
            return 0.0f;
        };
        const float reach = rw::board::MatchConsts::HALF_CELL_SIZE.y / 100.0f + BoardCameraScaler::BOARD_FRAME_WIDTH;
        const float top = camera->WorldToScreenPoint({0, rowY(area.BoundRectTL.y) + reach, 0}, screen).y;
        const float bottom = camera->WorldToScreenPoint({0, rowY(area.BoundRectRB.y) - reach, 0}, screen).y;
        const float barTop = screen.y - BoardCameraScaler::HudBottomRowFor(screen);
        EXPECT_GE(top, 0.0f) << "the board's top leaves the screen";
        EXPECT_LE(bottom, barTop + 0.5f) << "the HUD's bottom row from " << barTop << " covers the board down to "
                                         << bottom;
    }

    static const FieldAreaData& Area(MatchBoard& board, int index) {
        return board.MatchBoardData().AreaData[index];
    }
};

// Nine and eight columns (an even width has no middle cell), the second board of the
// eight-column level once the camera has moved there, and a gate on the board's edge, whose art
// spans a column of the next board too: the frame takes in the whole gate.
TEST_F(BoardRoom, ANineAndAnEightColumnBoardStandBetweenTheSidePanels) {
    for (const int level : {12, 41, 18}) {
        BoardSimOptions options;
        options.level = level;
        options.fast = true;
        BoardSim sim(options);
        ASSERT_TRUE(sim.Start()) << sim.Error();
        MatchBoard& board = *sim.Board();
        const FieldAreaData& main = Area(board, 0);
        if (level == 18) {
            const auto [left, right] = board.FrameColumns(main);
            ASSERT_EQ(right, main.BoundRectRB.x + 1) << "level 18's gate stands on its first board's right edge";
        } else {
            ASSERT_EQ(main.BoundRectRB.x - main.BoundRectTL.x + 1, level == 12 ? 9 : 8) << "level " << level;
        }
        ExpectInTheRoom(board, main, "level " + std::to_string(level));
        if (level == 41) {
            ASSERT_GT(board.MatchBoardData().AreaData.Count(), 1);
            board.MoveCameraToArea(1, false, 1.0f);
            ExpectInTheRoom(board, Area(board, 1), "level 41's second board");
        }
    }
}

// The 5:4 profile's zoom shows nine columns wider than the room: the board goes out as far as
// it needs.
TEST_F(BoardRoom, OnTheNarrowestScreenTheBoardZoomsOutToStayInTheRoom) {
    BoardSimOptions options;
    options.level = 12;
    options.fast = true;
    BoardSim sim(options);
    ASSERT_TRUE(sim.Start()) << sim.Error();
    MatchBoard& board = *sim.Board();
    // As the board scene starts on such a screen: the profile, the widest area's zoom, the area.
    eng::UiSystem::SetScreenSize({1280, 1024});
    BoardCameraScaler* scaler = board.GetCamera()->gameObject().GetComponent<BoardCameraScaler>();
    ASSERT_NE(scaler, nullptr);
    scaler->RescaleBoardCamera();
    ASSERT_EQ(BoardCameraScaler::CAVE_RECT_MODIFIER().Name, "5x4");
    board.FitCameraToWidestArea();
    EXPECT_GT(board.GetCamera()->orthographicSize, BoardCameraScaler::CAVE_RECT_MODIFIER().CameraSize);
    board.MoveCameraToArea(0, false, 1.0f);
    ExpectInTheRoom(board, Area(board, 0), "level 12 on 1280 x 1024");
}

// Every shipped level with a second board, at the window sizes the game is played at: each
// board the camera moves to, and each obstacle it shows on a board's edge, keeps that board in
// the room and clear of the HUD's bottom row.
TEST_F(BoardRoom, EveryBoardOfAMultiBoardLevelStaysClearOfTheHudAtEveryWindowSize) {
    std::vector<int> levels;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(RUNEWICK_SOURCE_ASSETS) / "Levels")) {
        const std::string name = entry.path().stem().string();
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (name.rfind("level_", 0) == 0 && text.find("name=\"New-") != std::string::npos) {
            levels.push_back(std::stoi(name.substr(6)));
        }
    }
    ASSERT_GT(levels.size(), 10u) << "the shipped levels with a second board";
    const eng::Vec2 sizes[] = {{1280, 720}, {1920, 1080}, {1024, 768}};
    for (const int level : levels) {
        BoardSimOptions options;
        options.level = level;
        options.fast = true;
        BoardSim sim(options);
        ASSERT_TRUE(sim.Start()) << "level " << level << ": " << sim.Error();
        MatchBoard& board = *sim.Board();
        BoardCameraScaler* scaler = board.GetCamera()->gameObject().GetComponent<BoardCameraScaler>();
        ASSERT_NE(scaler, nullptr);
        for (const eng::Vec2 size : sizes) {
            // As the board scene starts on such a screen: the profile, the widest area's zoom.
            eng::UiSystem::SetScreenSize(size);
            scaler->RescaleBoardCamera();
            board.FitCameraToWidestArea();
            const std::string where = "level " + std::to_string(level) + " at " +
                                      std::to_string(static_cast<int>(size.x)) + "x" +
                                      std::to_string(static_cast<int>(size.y));
            for (const FieldAreaData& area : board.MatchBoardData().AreaData.Values()) {
                if (area.BoardType == BoardType::Cave || area.BoundRectRB.x < area.BoundRectTL.x) {
                    continue;
                }
                const std::string what = where + ", board " + std::to_string(area.Index);
                board.MoveCameraToArea(area.Index, false, 1.0f);
                ExpectInTheRoom(board, area, what);
                ExpectClearOfTheBottomRow(board, area, what);
                for (const auto& obstacle : board.MatchBoardData().ObstaclesData.Values()) {
                    board.MoveCameraToSee(obstacle.Center, false, 1.0f);
                    const auto [left, right] = board.FrameColumns(area);
                    if (obstacle.Center.x >= left && obstacle.Center.x <= right &&
                        obstacle.Center.y >= area.BoundRectTL.y && obstacle.Center.y <= area.BoundRectRB.y) {
                        ExpectInTheRoom(board, area, what + " showing obstacle " + std::to_string(obstacle.Id));
                    }
                }
            }
        }
    }
    eng::UiSystem::SetScreenSize(eng::UiSystem::kDefaultScreenSize);
}

TEST_F(BoardRoom, ACaveStandsInTheRoom) {
    BoardSimOptions options;
    options.level = 56;
    options.fast = true;
    BoardSim sim(options);
    ASSERT_TRUE(sim.Start()) << sim.Error();
    MatchBoard& board = *sim.Board();
    int cave = -1;
    for (const FieldAreaData& area : board.MatchBoardData().AreaData.Values()) {
        if (area.BoardType == BoardType::Cave) {
            cave = area.Index;
        }
    }
    ASSERT_GE(cave, 0) << "level 56 has its cave";
    board.MoveCameraToArea(cave, false, 1.0f);
    ExpectInTheRoom(board, Area(board, cave), "level 56's cave");
}

} // namespace
