// The board's areas and camera: area rectangles, moving between areas and onto cells, the
// timed steps of an area change, caves and the super-map, and the active-rectangle queries.

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "board/model/BoardCameraScaler.h"
#include "core/EventManager.h"
#include "tests/board/BoardLevelFixture.h"

namespace {

using rw::board::BoardRect;
using rw::board::CaveRectModifier;
using rw::board::MatchBoard;
using rw::profile::CellType;
using rw::profile::FieldAreaData;
using rwtest::BoardLevelFixture;
using rwtest::BoardPos;
using rwtest::BoardType;
using rwtest::BoardValueType;
using rwtest::Cell;
using rwtest::ChipType;
using rwtest::TileType;

// Area records as the set-up leaves them: bounds, centre, board type.
FieldAreaData Area(int index, BoardPos tl, BoardPos rb, BoardType type = BoardType::Normal) {
    // Bounds are inclusive cell coordinates. The centre must be calculated after both corners are
    // set, and it drops a half cell: (13, 0) to (25, 11) gives (19, 5), not (19, 5.5).
    FieldAreaData area;
    area.Index = index;
    area.BoundRectTL = tl;
    area.BoundRectRB = rb;
    area.BoardType = type;
    area.CalcCenter();
    return area;
}

// Shared start for the area changes. The tests count events from zero, so whatever the board
// raises while it is being set up has to be played out and thrown away first.
class AreasTest : public BoardLevelFixture {
protected:
    // Three areas side by side on a 40 x 14 map: 0 and 1 normal, 2 a cave.
    void SetUpBoard(BoardType third = BoardType::Cave) {
        // Each of the three areas is 12 or 14 columns wide or close to it, and together they cover
        // columns 0 to 39 without a gap.
        BuildMap(40, 14);
        Fill(0, 0, 0, 12, 11);
        MakeBoard();
        board->Init(map.get(), camera, nullptr);
        // The records are replaced after Init, so the tests run on these bounds and types and not
        // on what Init derived from the single filled area.
        auto& areas = board->MatchBoardData().AreaData;
        areas.Clear();
        areas.Add(0, Area(0, {0, 0}, {12, 11}));
        areas.Add(1, Area(1, {13, 0}, {25, 11}));
        areas.Add(2, Area(2, {26, 0}, {39, 11}, third));
        board->MatchBoardData().ActiveArea = 0;
        board->MatchBoardData().PrevArea = 0;
        // Six seconds outlasts the longest delay the tests meet, the 5 s arrival of a placed
        // camera move. A shorter wait could let that arrival land in a test's own counts.
        Advance(6.0f); // the set-up's own camera moves are over
        events.clear();
        bus.clear();
    }
};

TEST_F(AreasTest, AreaRectanglesGrowWithTheExtenderAndCavesTakeTheScreenModifier) {
    BuildMap(4, 4);
    MakeBoard();
    auto& areas = board->MatchBoardData().AreaData;
    areas.Add(0, Area(0, {3, 2}, {11, 13})); // centre (7, 7)
    areas.Add(1, Area(1, {3, 2}, {11, 13}, BoardType::Cave));
    // The accessor returns a reference, so these writes change the modifier that the cave's
    // rectangle is built from.
    CaveRectModifier& modifier = rw::board::BoardCameraScaler::CAVE_RECT_MODIFIER();
    modifier.CaveRectDyMin = -3;
    modifier.CaveRectDyMax = 1;

    // The rectangle lies around the centre (7, 7) and its half sizes scale with the extender: 7 ±
    // 7.5 by 7 ± 6 at 1, and 7 ± 15 by 7 ± 12 at 2. The cave then moves its y edges by the
    // modifier: 1 - 3 = -2 and 13 + 1 = 14. An unknown index gives a default rectangle.
    struct Case {
        int area;
        int extender;
        BoardRect expected;
    };
    const Case cases[] = {
        {0, 1, {-0.5f, 1.0f, 14.5f, 13.0f}},
        {0, 2, {-8.0f, -5.0f, 22.0f, 19.0f}},
        {1, 1, {-0.5f, -2.0f, 14.5f, 14.0f}},
        {5, 1, {}}, // no such area
        {-1, 1, {}},
    };
    for (const Case& c : cases) {
        board->ActiveRectExtender = c.extender;
        EXPECT_EQ(board->GetRectForArea(c.area), c.expected)
            << "area " << c.area << " extender " << c.extender;
    }
    // RecalcActiveArea takes the rectangle from ActiveArea and the current extender, so both are
    // set before the call. The result must equal the cave row of the table.
    board->ActiveRectExtender = 1;
    board->MatchBoardData().ActiveArea = 1;
    board->RecalcActiveArea();
    EXPECT_EQ(board->ActiveRect, (BoardRect{-0.5f, -2.0f, 14.5f, 14.0f}));
}

// The screen's zoom shows nine columns between the HUD's side panels: a level with a wider
// area is shown further out, with a column to spare; a cave or a narrower level changes nothing.
TEST_F(AreasTest, AWideAreaZoomsTheCameraOutSoTheBoardFitsBetweenThePanels) {
    // The screen's profile (here the 3:2 one) gives the zoom the wide level grows from.
    rw::board::BoardCameraScaler::CAVE_RECT_MODIFIER() = rw::board::BoardCameraScaler::Profiles()[3];
    const float base = rw::board::BoardCameraScaler::Profiles()[3].CameraSize;
    struct Case {
        int columns;
        bool cave;
        float size;
    };
    // A level wider than nine columns scales the size by (columns + 1) / 9, the extra one being
    // the spare column: 13 columns give 14 / 9 of the base. Nine columns still fit, so they keep
    // the base and are not scaled by 10 / 9.
    const Case cases[] = {
        {9, false, base},
        {10, false, base * 11 / 9},
        {13, false, base * 14 / 9},
        {13, true, base},
    };
    for (const Case& c : cases) {
        // The size is put back each round, because the previous round may have left the camera
        // zoomed out and the expected values grow from the base.
        camera->orthographicSize = base;
        BuildMap(20, 12);
        Fill(0, 0, 0, 5, 8);
        // The fill bounds are inclusive, so columns 7 to 6 + n make n columns. The widest case
        // ends at column 19, the last one of the 20-column map.
        Fill(1, 7, 0, 6 + c.columns, 8);
        MakeBoard();
        board->Init(map.get(), camera, nullptr);
        // Init has already fitted the camera to a normal area by now. The type is changed
        // afterwards, so the size is restored and the fit run again, this time with the wide area
        // being a cave.
        if (c.cave) {
            board->MatchBoardData().AreaData[1].BoardType = BoardType::Cave;
            camera->orthographicSize = base;
            board->FitCameraToWidestArea();
        }
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f) << c.columns << " columns" << (c.cave ? ", a cave" : "");
        // Init was given a raw pointer to the map, so the board is let go before the next round
        // builds another one.
        board.reset();
        Advance(0.1f);
    }
}

// Follows one animated change along its clock: the events raised at once, the arrival at 0.5 s,
// and the area event at 1 s. The last delay counts from the start of the change and not from the
// arrival.
TEST_F(AreasTest, AnimatedAreaChangeRaisesItsEventsAndArrivesAfterItsMoveTime) {
    SetUpBoard();
    board->MoveCameraToArea(1, true, 0.5f);

    EXPECT_EQ(board->MatchBoardData().PrevArea, 0);
    EXPECT_EQ(board->MatchBoardData().ActiveArea, 1);
    EXPECT_EQ(board->ActiveRect, board->GetRectForArea(1));
    EXPECT_TRUE(board->IsCameraMoving);

    const auto changeUi = BusOf("OnChangeBoardUIEvent");
    ASSERT_EQ(changeUi.size(), 1u) << "at once when animated";
    EXPECT_EQ(changeUi[0].data->Get<int>("areaIndex"), 1);
    EXPECT_TRUE(changeUi[0].data->Get<bool>("UpdateBoardUI"));
    EXPECT_EQ(changeUi[0].data->Get<BoardType>("BoardType"), BoardType::Normal);

    // The area event comes first, then the move onto the area's centre.
    ASSERT_GE(events.size(), 2u);
    // The area event carries the target's index in id and the duration in value, and its pos stays
    // (0, 0). The cell aimed at comes with the second event.
    EXPECT_EQ(events[0].type, BoardValueType::BVT_CameraMovesToBoard);
    EXPECT_EQ(events[0].id, 1);
    EXPECT_FLOAT_EQ(events[0].value, 0.5f);
    EXPECT_EQ(events[0].pos, (BoardPos{0, 0}));
    EXPECT_EQ(events[1].type, BoardValueType::BVT_CameraMoves);
    EXPECT_EQ(events[1].pos, (BoardPos{19, 5}));

    const auto drawing = BusOf("OnNeedCameraDraw");
    ASSERT_EQ(drawing.size(), 1u);
    EXPECT_TRUE(drawing[0].data->Get<bool>("dirty"));
    EXPECT_TRUE(drawing[0].data->Get<bool>("cameraMoves"));

    // The steps stand on either side of the 0.5 s move: at 0.4 s the camera is still under way, at
    // 0.6 s it has arrived.
    Advance(0.4f);
    EXPECT_TRUE(board->IsCameraMoving);
    EXPECT_TRUE(EventsOf(BoardValueType::BVT_CameraMovedToBoard).empty());
    Advance(0.2f);
    EXPECT_FALSE(board->IsCameraMoving);
    ASSERT_EQ(EventsOf(BoardValueType::BVT_CameraMovedToBoard).size(), 1u);
    const auto redraw = BusOf("OnNeedCameraDraw");
    ASSERT_EQ(redraw.size(), 2u);
    EXPECT_FALSE(redraw[1].data->Has("cameraMoves")) << "the key is absent once the camera stands";

    // The target is rounded to hundredths, so the expected value is rounded the same way. By
    // default nearbyint takes halves to the even neighbour, as the camera does. The expected y is
    // 0.31 below the centre cell's.
    const eng::Vec3 centre = CellWorld(19, 5);
    EXPECT_NEAR(CameraAt().x, std::nearbyint(centre.x * 100) / 100, 1e-5);
    EXPECT_NEAR(CameraAt().y, std::nearbyint((centre.y - 0.31f) * 100) / 100, 1e-5);
    EXPECT_FLOAT_EQ(CameraAt().z, MatchBoard::CameraDepth);

    EXPECT_TRUE(BusOf("OnMoveToBoardEvent").empty());
    // This brings the clock to 1.05 s, just past the 1 s delay of the area event.
    Advance(0.45f);
    const auto moved = BusOf("OnMoveToBoardEvent");
    ASSERT_EQ(moved.size(), 1u) << "1 s after the change into a normal area";
    EXPECT_EQ(moved[0].data->Get<int>("BoardId"), 1);
}

TEST_F(AreasTest, PlacedAreaChangeTellsTheUiLateAndArrivesAfterFiveSeconds) {
    SetUpBoard();
    board->MoveCameraToArea(1, false, 1.0f);

    EXPECT_EQ(board->MatchBoardData().PrevArea, 0) << "only an animated change remembers the area left";
    EXPECT_EQ(EventsOf(BoardValueType::BVT_CameraMovesToBoard).size(), 1u) << "the strategies learn at once";
    // The id is 0 here, although the change goes to area 1. A listener can't read the target area
    // from this event's id after a placed change, as it can after an animated one.
    EXPECT_EQ(EventsOf(BoardValueType::BVT_CameraMovesToBoard)[0].id, 0);
    EXPECT_TRUE(BusOf("OnChangeBoardUIEvent").empty());
    const eng::Vec3 centre = CellWorld(19, 5);
    EXPECT_NEAR(CameraAt().x, std::nearbyint(centre.x * 100) / 100, 1e-5) << "placed at once";

    Advance(0.2f);
    EXPECT_TRUE(BusOf("OnChangeBoardUIEvent").empty());
    Advance(0.1f);
    EXPECT_EQ(BusOf("OnChangeBoardUIEvent").size(), 1u) << "0.25 s late";

    // The clock goes from 0.3 s to 4.8 s and then to 5.1 s, around the arrival at 5 s. The
    // duration of 1 s passed to the call does not shorten that wait.
    Advance(4.5f);
    EXPECT_TRUE(board->IsCameraMoving);
    Advance(0.3f);
    EXPECT_FALSE(board->IsCameraMoving);
    EXPECT_EQ(EventsOf(BoardValueType::BVT_CameraMovedToBoard).size(), 1u);
}

// A placed move's arrival runs on its own 5 s timer, which a later animated move doesn't cancel.
// Listeners therefore get two arrivals, the animated one first, at 1 s.
TEST_F(AreasTest, APlacedMoveStillArrivesWhenAnAnimatedOneReplacesIt) {
    SetUpBoard();
    // Set-up has already moved the clock on, so arrival times are compared relative to this
    // moment.
    const float start = now;
    board->MoveCameraToPos({2, 2}, false, {0, 0, 0}, 1.0f);
    board->MoveCameraToPos({8, 8}, true, {0, 0, 0}, 1.0f);

    Advance(1.1f);
    auto arrivals = EventsOf(BoardValueType::BVT_CameraMovedToBoard);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_NEAR(arrivals[0].at - start, 1.0f, 0.05f);
    EXPECT_NEAR(CameraAt().x, CellWorld(8, 8).x, 1e-5);

    Advance(4.0f);
    arrivals = EventsOf(BoardValueType::BVT_CameraMovedToBoard);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_NEAR(arrivals[1].at - start, 5.0f, 0.05f);
}

// The first move would have ended at 1.0 s and the second, begun at 0.5 s, ends at 1.5 s. By 1.7 s
// both times have passed, so a single arrival shows that the replaced move raised none.
TEST_F(AreasTest, ACutShortAnimatedMoveNeverArrives) {
    SetUpBoard();
    board->MoveCameraToPos({2, 2}, true, {0, 0, 0}, 1.0f);
    Advance(0.5f);
    board->MoveCameraToPos({8, 8}, true, {0, 0, 0}, 1.0f);
    Advance(1.2f);
    EXPECT_EQ(EventsOf(BoardValueType::BVT_CameraMovedToBoard).size(), 1u);
}

TEST_F(AreasTest, CameraTargetsRoundToHundredthsHalfToEven) {
    SetUpBoard();
    // With cell (0, 0) at x = 0, the camera's x is the rounded offset alone.
    const float cellX = CellWorld(0, 0).x;
    ASSERT_EQ(cellX, 0.0f);
    struct Case {
        float offset;
        float expected;
    };
    // These offsets are exact in binary, so they are true ties: 0.125 becomes 12.5 hundredths and
    // goes to 12, while 0.375 becomes 37.5 and goes to 38. Rounding halves away from zero would
    // give 0.13 and fail.
    for (const Case c :
         {Case{0.125f, 0.12f}, Case{0.375f, 0.38f}, Case{0.625f, 0.62f}, Case{-0.125f, -0.12f}}) {
        board->MoveCameraToPos({0, 0}, false, {c.offset, 0, 0}, 1.0f);
        EXPECT_FLOAT_EQ(CameraAt().x, c.expected) << "offset " << c.offset;
    }
}

// The HUD's side columns leave a room off the screen's middle: a placement stands the camera
// the room's shift, scaled by the camera's size (or by the size a zoom ends at), left of what
// it shows, and an area change aims at the middle of the area's playing cells.
TEST_F(AreasTest, PlacementsStandTheBoardInTheRoomBetweenTheHudColumns) {
    SetUpBoard(BoardType::Battle);
    // Eight columns: the centre cell is 33, the middle of the cells 33.5.
    board->MatchBoardData().AreaData.Add(3, Area(3, {30, 0}, {37, 11}, BoardType::Battle));
    // At size 3 the shift is 0.2 * 3 = 0.6. The zoomed case ends at size 0.5, so its shift is 0.2
    // * 0.5 = 0.1.
    rw::board::BoardCameraScaler::CAVE_RECT_MODIFIER().RoomShift = 0.2f;
    camera->orthographicSize = 3.0f;
    struct Case {
        const char* what;
        void (*move)(MatchBoard&);
        float x;
    };
    // The cases share one board and run in order. The area change after the zoomed case expects
    // 0.6 again, the shift for size 3. In the last case half a cell, 0.31, leads from the centre
    // cell 33 to the middle at 33.5.
    const Case cases[] = {
        {"a cell", [](MatchBoard& b) { b.MoveCameraToPos({8, 8}, false, {0, 0, 0}, 1.0f); }, CellWorld(8, 8).x - 0.6f},
        {"a cell zoomed into",
         [](MatchBoard& b) { b.MoveCameraToPos({8, 8}, true, {0, 0, 0}, 1.0f, 0.5f); }, CellWorld(8, 8).x - 0.1f},
        {"an odd-width area", [](MatchBoard& b) { b.MoveCameraToArea(1, false, 1.0f); }, CellWorld(19, 5).x - 0.6f},
        {"an even-width battle area", [](MatchBoard& b) { b.MoveCameraToArea(3, false, 1.0f); },
         CellWorld(33, 5).x + 0.31f - 0.6f},
    };
    for (const Case& c : cases) {
        c.move(*board);
        // The wait outlasts the 1 s animated case. The tolerance below leaves room for the
        // rounding to hundredths, which can move the camera by up to 0.005.
        Advance(1.1f);
        EXPECT_NEAR(CameraAt().x, c.x, 0.006f) << c.what;
    }
}

// The switch stops both ways of changing area before any state is touched or event raised. The
// wait would also bring out the delayed UI and area events, had their timers been started.
TEST_F(AreasTest, WithMovingThroughAreasOffAnAreaChangeDoesNothing) {
    SetUpBoard();
    board->activeMovingThroughAreas = false;
    const BoardRect before = board->ActiveRect;
    const eng::Vec3 cameraBefore = CameraAt();
    board->MoveCameraToArea(1, true, 1.0f);
    board->GoToNextArea();
    Advance(5.0f);
    EXPECT_EQ(board->MatchBoardData().ActiveArea, 0);
    EXPECT_EQ(board->MatchBoardData().PrevArea, 0);
    EXPECT_EQ(board->ActiveRect, before);
    EXPECT_EQ(CameraAt().x, cameraBefore.x);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(bus.empty());
}

TEST_F(AreasTest, EnteringACaveSwitchesTheSuperMapCameraOffAndLeavesTheBoardCamera) {
    SetUpBoard();
    eng::GameObject* superMap = engine().CreateGameObject("SuperMap");
    // The board is handed no pointer to this camera; the tag is what marks it as the super-map's.
    superMap->tag = MatchBoard::SuperMapCameraTag;
    eng::Camera* superMapCamera = superMap->AddComponent<eng::Camera>();
    const eng::Vec3 cameraBefore = CameraAt();

    board->MoveCameraToArea(2, true, 1.0f);
    EXPECT_FALSE(superMapCamera->enabled());
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(board->MatchBoardData().ActiveArea, 2);
    EXPECT_TRUE(EventsOf(BoardValueType::BVT_CameraMoves).empty());
    EXPECT_EQ(BusOf("OnChangeBoardUIEvent")[0].data->Get<BoardType>("BoardType"), BoardType::Cave);

    // At 3.5 s a normal area's event would long have come. The cave's comes at 4 s, so it is there
    // by 4.1 s.
    Advance(3.5f);
    EXPECT_EQ(CameraAt().x, cameraBefore.x);
    EXPECT_TRUE(BusOf("OnMoveToBoardEvent").empty());
    Advance(0.6f);
    EXPECT_EQ(BusOf("OnMoveToBoardEvent").size(), 1u) << "4 s after entering a cave";
}

TEST_F(AreasTest, NextAreaWrapsAndBattleWonReturnsToTheAreaLeft) {
    SetUpBoard(BoardType::Battle);
    board->GoToNextArea();
    EXPECT_EQ(board->MatchBoardData().ActiveArea, 1);
    board->GoToNextArea();
    EXPECT_EQ(board->MatchBoardData().ActiveArea, 2);
    Advance(3.5f);
    EXPECT_EQ(BusOf("OnMoveToBoardEvent").size(), 1u) << "area 1's event; the battle area's takes 4 s";
    Advance(0.6f);
    EXPECT_EQ(BusOf("OnMoveToBoardEvent").size(), 2u);

    // The battle won message takes the camera back to the area the battle was entered from.
    rw::core::EventManager::Current().CallOnBattleWonMessageShowedEvent(nullptr);
    // The second step remembered area 1 as the one left, so the return goes there and not to area
    // 0, where the test began.
    EXPECT_EQ(board->MatchBoardData().ActiveArea, 1);
    EXPECT_EQ(BusOf("OnHideObstacleMoveButtonEvent").size(), 1u);

    board->GoToNextArea();
    board->GoToNextArea();
    EXPECT_EQ(board->MatchBoardData().ActiveArea, 0) << "from the last area back to the first";
}

TEST_F(AreasTest, HidingACaveMovesItsCellsAndTheirArtToTheCaveLayer) {
    BuildMap(8, 6);
    Fill(0, 0, 0, 7, 5);
    MakeBoard();
    board->Init(map.get(), camera, nullptr);
    // The cells start on a layer other than the expected one, so a cell that was wrongly moved or
    // missed shows up.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            map->GetCell(x, y)->gameObject().layer = 9;
        }
    }
    eng::GameObject* art = engine().CreateGameObject("ChipArt");
    art->layer = 9;
    // The art hangs under a cell within the bounds, which shows that the change of layer reaches a
    // cell's children too.
    art->transform().SetParent(&map->GetCell(1, 1)->gameObject().transform());

    // Bounds (1, 0) to (2, 3) grown by one cell give columns 0 to 3 and rows -1 to 4. Row -1 is
    // off the map and must be skipped.
    board->HideAreaFromSuperMap(Area(2, {1, 0}, {2, 3}));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x <= 3 && y <= 4; // one cell around the bounds, the map's edge clipping it
            EXPECT_EQ(map->GetCell(x, y)->gameObject().layer, inside ? 0 : 9) << x << "," << y;
        }
    }
    EXPECT_EQ(art->layer, 0);
}

TEST_F(AreasTest, QueriesVisitOnlyTheCellsStrictlyInsideTheActiveRectangle) {
    BuildMap(6, 6);
    MakeBoard();
    // The queries need just the map and the rectangle, so both are set directly, without Init.
    board->MapData = map.get();
    board->ActiveRect = {0.5f, 0.5f, 4.0f, 3.5f}; // visits columns 1..3, rows 1..3
    auto cell = [&](int x, int y) { return map->GetCell(x, y); };
    // The cells outside are there to catch a loose comparison: column 4 is not below the edge 4.0,
    // so its ice must not be found. Row order puts (2, 1) before (1, 3); going column by column
    // would swap them.
    cell(0, 0)->Ice = 1; // on the first edge
    cell(4, 1)->Ice = 1; // on the last column
    cell(2, 1)->Ice = 2;
    cell(1, 3)->Ice = 1;
    cell(3, 2)->CellType = CellType::CT_Crate;
    cell(4, 4)->TileType = TileType::TT_IronBars;

    EXPECT_TRUE(board->IsBoardContainIce());
    EXPECT_EQ(board->FindAllIceCellsOnBoard(), (std::vector<Cell*>{cell(2, 1), cell(1, 3)})) << "row by row";
    EXPECT_TRUE(board->IsBoardContainCells(CellType::CT_Crate));
    EXPECT_FALSE(board->IsBoardContainCells(CellType::CT_Fog));
    EXPECT_EQ(board->FindAllCellsOnBoardWithType(CellType::CT_Crate), (std::vector<Cell*>{cell(3, 2)}));
    EXPECT_FALSE(board->IsBoardContainGrid());
    cell(2, 2)->TileType = TileType::TT_IronBars;
    EXPECT_TRUE(board->IsBoardContainGrid());

    // A rectangle reaching far past the map is harmless.
    board->ActiveRect = {-1.0e6f, -1.0e6f, 1.0e6f, 1.0e6f};
    // The loops are held to the map's own cells, so the result is the four ice cells set above,
    // including the two that the smaller rectangle left out.
    EXPECT_EQ(board->FindAllIceCellsOnBoard().size(), 4u);
}

TEST_F(AreasTest, FindingCellsWithoutAMapSaysSo) {
    // No map is built or assigned here, so the query has to report the error and return an empty
    // list instead of reading cells.
    MakeBoard();
    log.ExpectError(std::string(MatchBoard::NoMapDataText));
    EXPECT_TRUE(board->FindAllCellsOnBoardWithType(CellType::CT_Normal).empty());
    EXPECT_TRUE(log.Contains(MatchBoard::NoMapDataText));
}

TEST_F(AreasTest, ConnectedPiecesFollowRightLeftDownUpAndReachTheStartOnlyThroughANeighbour) {
    BuildMap(5, 4);
    MakeBoard();
    board->MapData = map.get();
    // 1 = Food; the start (1, 1) holds Food too.
    Row(0, {0, 1, 1, 0, 0});
    Row(1, {1, 1, 0, 0, 1});
    Row(2, {0, 1, 0, 0, 0});
    Row(3, {0, 1, 1, 0, 0});
    auto cell = [&](int x, int y) { return map->GetCell(x, y); };
    // The search goes depth first and lists a cell when it is entered from a neighbour, so the
    // start comes second here, after (0, 1). Down means a larger y. The Food at (4, 1) touches no
    // other piece and stays out.
    const std::vector<Cell*> fill = board->GetNearbyCellsSameType({1, 1}, ChipType::Food);
    // Right of (1,1) is empty; left (0,1) is taken and leads right back to (1,1), which goes
    // on down the column and finally up to the top row.
    EXPECT_EQ(fill, (std::vector<Cell*>{cell(0, 1), cell(1, 1), cell(1, 2), cell(1, 3), cell(2, 3),
                                        cell(1, 0), cell(2, 0)}));

    // The start keeps its Food but loses its neighbours, so nothing leads back to it and it isn't
    // listed itself. Callers must read an empty result as a lone piece or no match.
    Row(1, {0, 1, 0, 0, 1});
    Row(0, {0, 0, 0, 0, 0});
    Row(2, {0, 0, 0, 0, 0});
    EXPECT_TRUE(board->GetNearbyCellsSameType({1, 1}, ChipType::Food).empty()) << "a lone piece has no fill";
    EXPECT_TRUE(board->GetNearbyCellsSameType({4, 3}, ChipType::Wood).empty());
}

TEST_F(AreasTest, AreaTimersEndWithTheBoard) {
    SetUpBoard();
    board->MoveCameraToArea(1, false, 1.0f); // UI change at 0.25 s, area event at 1 s, arrival at 5 s
    // Two kinds of pending work are now open at once, the area change's timers and a running
    // camera tween, and UnInit has to end both. The wait that follows passes the latest of them,
    // at 5 s.
    board->MoveCameraToPos({3, 3}, true, {0, 0, 0}, 2.0f);
    board->UnInit();
    Advance(6.0f);
    EXPECT_TRUE(BusOf("OnChangeBoardUIEvent").empty());
    EXPECT_TRUE(BusOf("OnMoveToBoardEvent").empty());
    EXPECT_TRUE(EventsOf(BoardValueType::BVT_CameraMovedToBoard).empty());

    // A board gone mid-move: the camera's tween finishes without reaching into it.
    board.reset();
    MakeBoard();
    board->Init(map.get(), camera, nullptr);
    board->MoveCameraToPos({3, 3}, true, {0, 0, 0}, 0.5f);
    board->UnInit();
    board.reset();
    // Starting the second board and its move raised events of their own. They are cleared after
    // the board is gone, so anything found later could come only from the time after its end.
    events.clear();
    Advance(1.0f);
    EXPECT_TRUE(events.empty());
}

} // namespace
