// Portals played on the game's own board (the board harness) with a small map written here:
// two areas apart, a portal at the bottom of each. The portal of area 0 wants gems and leads
// to area 1; the one of area 1 wants none and leads back (it opens when the player flies in).
//
//   ########  ########
//   #oooooo#  #nnnnnn#      o  a cell of area 0 (Main), n of area 1 (New-1)
//   ...                     P  the portal of area 0 over a cell of area 0, Q that of area 1
//   #ooPPPo#  #nQQQnn#      #  an edge
//   #ooPPPo#  #nQQQnn#
//   ########  ########

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "board/model/PortalSlots.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "profile/UserData.h"
#include "rules/strategies/PortalStrategy.h"
#include "tests/support/Harness.h"
#include "tests/support/OwnEngineTest.h"
#include "tools/boardsim/BoardSim.h"

namespace {

namespace fs = std::filesystem;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::profile::BoardPos;
using rw::profile::ChipType;
using rw::rules::PortalData;
using rw::rules::PortalStrategy;
using rw::tools::BoardSim;
using rw::tools::BoardSimOptions;

constexpr int GemsPortal = 1000;
constexpr int BackPortal = 1001;

const std::vector<std::string> kRows = {
    "########  ########", //
    "#oooooo#  #nnnnnn#", //
    "#oooooo#  #nnnnnn#", //
    "#oooooo#  #nnnnnn#", //
    "#oooooo#  #nnnnnn#", //
    "#oooooo#  #nnnnnn#", //
    "#ooPPPo#  #nQQQnn#", //
    "#ooPPPo#  #nQQQnn#", //
    "########  ########", //
};

// The shipped "cells" and "edges" sets, read from a shipped level.
std::string ShippedTileSets() {
    std::ifstream file(std::string(RUNEWICK_SOURCE_ASSETS) + "/Levels/level_003.tmx");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string out;
    for (size_t at = text.find("<tileset"); at != std::string::npos; at = text.find("<tileset", at)) {
        const size_t end = text.find("</tileset>", at);
        if (end == std::string::npos) {
            break;
        }
        out += text.substr(at, end + 10 - at);
        at = end;
    }
    return out;
}

// The obstacles set with its portal block: three columns by two rows from row 4, the type
// named on the top middle tile (see docs/portals.md).
constexpr int ObstaclesFirstGid = 122;
constexpr int PortalFirstLocal = 48;
constexpr int SheetColumns = 12;
std::string ObstaclesTileSet() {
    return R"( <tileset firstgid="122" name="obstacles" tilewidth="62" tileheight="62" tilecount="72" columns="12">
  <image source="../Sprites/Board/obstacles_sheet_1.png" width="744" height="372"/>
  <tile id="49"><properties><property name="obstacletype" value="portal"/></properties></tile>
 </tileset>)";
}

// Cells, edges and the two portals of the picture above; gems: how many the first
// portal wants.
std::string MapText(const std::vector<std::string>& rows, int gems) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    const int plain = 1;                                          // cells: cell_type empty
    const int edge = rw::board::Mapweave::Map::FirstBorderId;
    std::vector<int> main(width * height), area1(width * height), edges(width * height),
        portal0(width * height), portal1(width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y * width + x);
            const char c = rows[y][x];
            main[i] = (c == 'o' || c == 'P') ? plain : 0;
            area1[i] = (c == 'n' || c == 'Q') ? plain : 0;
            edges[i] = c == '#' ? edge : 0;
        }
    }
    // A portal's tiles by their place in its body, whose top-left is the first of its cells.
    auto body = [&](char mark, std::vector<int>& layer) {
        int left = width, top = height;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (rows[y][x] == mark) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
            }
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (rows[y][x] == mark) {
                    layer[static_cast<size_t>(y * width + x)] =
                        ObstaclesFirstGid + PortalFirstLocal + (x - left) + SheetColumns * (y - top);
                }
            }
        }
    };
    body('P', portal0);
    body('Q', portal1);
    auto layer = [&](const std::string& name, const std::vector<int>& gids, const std::string& props = "") {
        std::ostringstream out;
        out << "<layer name=\"" << name << "\" width=\"" << width << "\" height=\"" << height << "\">" << props
            << "<data encoding=\"csv\">";
        for (size_t i = 0; i < gids.size(); ++i) {
            out << (i ? "," : "") << gids[i];
        }
        out << "</data></layer>";
        return out.str();
    };
    auto props = [](int linked, int count, int gemsArea) {
        std::ostringstream out;
        out << "<properties><property name=\"LinkedAreaIndex\" type=\"int\" value=\"" << linked
            << "\"/><property name=\"GemsCount\" type=\"int\" value=\"" << count
            << "\"/><property name=\"GemsAreaIndex\" type=\"int\" value=\"" << gemsArea << "\"/></properties>";
        return out.str();
    };
    std::ostringstream text;
    text << R"(<?xml version="1.0" encoding="UTF-8"?><map version="1.8" orientation="orthogonal" )"
         << R"(renderorder="right-down" width=")" << width << "\" height=\"" << height
         << R"(" tilewidth="62" tileheight="62" infinite="0">)" << ShippedTileSets() << ObstaclesTileSet();
    text << layer("Main", main) << layer("New-1", area1);
    text << layer("Portal-1", portal0, props(1, gems, 0)) << layer("Portal-2", portal1, props(0, 0, 1))
         << layer("Edges", edges) << "</map>";
    return text.str();
}

class PortalsTest : public rwtest::OwnEngineTest {
protected:
    void TearDown() override {
        portals = nullptr;
        sim.reset();
        OwnEngineTest::TearDown();
    }

    void Start(int gems = 3, uint64_t seed = 1, const std::vector<std::string>& rows = kRows) {
        portals = nullptr;
        sim.reset();
        const fs::path map = temp->path() / ("portals_" + std::to_string(++maps) + ".tmx");
        std::ofstream(map) << MapText(rows, gems);
        BoardSimOptions options;
        options.mapFile = map.string();
        options.seed = seed;
        sim = std::make_unique<BoardSim>(options);
        ASSERT_TRUE(sim->Start()) << sim->Error();
        for (const auto& strategy : Board().Strategies()) {
            if (auto* own = dynamic_cast<PortalStrategy*>(strategy.get())) {
                portals = own;
            }
        }
        ASSERT_NE(portals, nullptr);
    }

    rw::board::MatchBoard& Board() { return *sim->Board(); }
    Cell& At(int x, int y) { return *Board().GetCell(x, y); }
    void Wait(float seconds) { ASSERT_TRUE(sim->Play("wait " + std::to_string(seconds))) << sim->Error(); }
    const PortalData& Portal(int id) { return *portals->GetPortalDataFromObstacle(id); }
    int AreaGems(int area) { return Board().MatchBoardData().AreaData[area].PortalGems; }
    int GemsInSlots(int id) {
        const eng::GameObject* slots = Portal(id).Slots.Get();
        int n = 0;
        for (const eng::GameObject* slot : slots ? slots->children() : std::vector<eng::GameObject*>{}) {
            n += slot->children().empty() ? 0 : 1;
        }
        return n;
    }
    std::vector<BoardPos> Gems() {
        std::vector<BoardPos> found;
        const rw::board::CellGrid grid = Board().Cells();
        for (size_t i = 0; i < grid.count; ++i) {
            if (grid.cells[i] && grid.cells[i]->IsGem()) {
                found.push_back(grid.cells[i]->BoardPos);
            }
        }
        std::sort(found.begin(), found.end(), [](BoardPos a, BoardPos b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return found;
    }
    bool AreaLocked(int area) {
        const rw::board::CellGrid grid = Board().Cells();
        for (size_t i = 0; i < grid.count; ++i) {
            const Cell* cell = grid.cells[i];
            if (cell && cell->AreaIndex == area && cell->Locked && cell->Enabled) {
                return true;
            }
        }
        return false;
    }
    void Collect(BoardPos at) { Board().SetBoardValue(BoardValueType::BVT_CollectPortalGem, 0, 0, at); }
    // Puts a gem on the cell, as a fall would leave it.
    void PutGem(BoardPos at) {
        At(at.x, at.y).ChipType = ChipType::PortalGem;
        At(at.x, at.y).UpdateChipObject();
    }

    std::unique_ptr<BoardSim> sim;
    PortalStrategy* portals = nullptr;
    int maps = 0;
};

TEST_F(PortalsTest, TheGemsAreScatteredBySeedOverOrdinaryPiecesThatDoNotRestOnTheBottom) {
    Start(3, 7);
    const std::vector<BoardPos> first = Gems();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(AreaGems(0), 3);
    EXPECT_EQ(Portal(GemsPortal).SlotsCount, 3);
    EXPECT_EQ(Portal(GemsPortal).CenterCell, (BoardPos{4, 6}));
    ASSERT_NE(Portal(GemsPortal).Slots.Get(), nullptr);
    // The portal of area 1 wants no gems: no slots, and none scattered in its area.
    EXPECT_EQ(Portal(BackPortal).SlotsCount, 0);
    EXPECT_EQ(Portal(BackPortal).Slots.Get(), nullptr);
    EXPECT_EQ(AreaGems(1), 0);
    for (BoardPos p : first) {
        EXPECT_EQ(At(p.x, p.y).AreaIndex, 0);
        // Not on the area's bottom row, not just above the portal: those would be taken at once.
        EXPECT_LT(p.y, (p.x >= 3 && p.x <= 5) ? 5 : 7) << p.x << "," << p.y;
    }

    Start(3, 7);
    EXPECT_EQ(Gems(), first) << "the same seed scatters the same gems";
    auto key = [](const std::vector<BoardPos>& gems) {
        std::string text;
        for (BoardPos p : gems) {
            text += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
        }
        return text;
    };
    std::set<std::string> draws{key(first)};
    for (uint64_t seed : {2u, 3u, 4u}) {
        Start(3, seed);
        draws.insert(key(Gems()));
    }
    EXPECT_GT(draws.size(), 1u) << "other seeds scatter elsewhere";
}

TEST_F(PortalsTest, AGemIsCollectedWhenItRestsOnTheBottomOrWhenABlastTakesIt) {
    struct Case {
        const char* name;
        BoardPos at;
        bool forced;
        bool collected;
    };
    const std::vector<Case> cases = {
        {"resting on the portal", {4, 5}, false, true},
        {"on the area's bottom row, over the edge", {1, 7}, false, true},
        {"with a piece below it", {2, 3}, false, false},
        {"taken by a blast with a piece below it", {2, 3}, true, true},
        {"on the portal's own cell (nothing there)", {4, 6}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // The scattered gems go first, so that only the test's gem is in play.
        for (BoardPos p : Gems()) {
            At(p.x, p.y).ChipType = ChipType::Food;
            At(p.x, p.y).UpdateChipObject();
        }
        Board().MatchBoardData().AreaData[0].PortalGems = 0;
        const bool gemCell = At(c.at.x, c.at.y).Enabled;
        if (gemCell) {
            PutGem(c.at);
        }
        if (c.forced) {
            Collect(c.at);
        } else {
            Board().SetBoardValue(BoardValueType::BVT_CheckGems);
        }
        EXPECT_EQ(Portal(GemsPortal).CollectedGems, c.collected ? 1 : 0);
        EXPECT_EQ(At(c.at.x, c.at.y).IsGem(), gemCell && !c.collected);
        EXPECT_EQ(GemsInSlots(GemsPortal), c.collected ? 1 : 0);
        if (c.collected) {
            EXPECT_EQ(AreaGems(0), -1) << "the area's count falls with each gem taken";
            Wait(0.5f);
            EXPECT_TRUE(At(c.at.x, c.at.y).IsChip()) << "pieces fall into the gap";
        }
    }
}

TEST_F(PortalsTest, ThePortalOpensOneSecondAfterItsLastGemWithItsPartnersAreaAndTheFlightOpensThePartner) {
    Start();
    ASSERT_TRUE(AreaLocked(1));
    const std::vector<BoardPos> gems = Gems();
    ASSERT_EQ(gems.size(), 3u);
    Collect(gems[0]);
    Collect(gems[1]);
    Wait(1.5f);
    EXPECT_TRUE(AreaLocked(1)) << "two gems of three open nothing";
    // The last one may have fallen meanwhile.
    ASSERT_EQ(Gems().size(), 1u);
    Collect(Gems()[0]);
    EXPECT_EQ(Portal(GemsPortal).CollectedGems, 3);
    EXPECT_EQ(AreaGems(0), 0);
    Wait(0.9f);
    EXPECT_TRUE(AreaLocked(1)) << "not before the second is out";
    Wait(0.2f);
    EXPECT_FALSE(AreaLocked(1)) << "the partner's destination is open";
    EXPECT_EQ(GemsInSlots(GemsPortal), 3);

    // Flying through opens the partner (once) and makes its area the active one.
    auto& partner = Board().MatchBoardData().ObstaclesData[BackPortal];
    EXPECT_FALSE(partner.Unlocked);
    Board().SetBoardValue(BoardValueType::BVT_FlyUsingPortal, GemsPortal, 0, rw::board::BoardPosZero);
    EXPECT_TRUE(partner.Unlocked);
    Wait(2.5f);
    EXPECT_EQ(Board().MatchBoardData().ActiveArea, 1);

    // The snapshot keeps each portal's count.
    Board().SetBoardValue(BoardValueType::BVT_SaveLevel);
    const auto& saved = Board().Session().Player()->SavedLevelData.BoardData.PortalsData;
    ASSERT_TRUE(saved.ContainsKey(GemsPortal));
    EXPECT_EQ(saved[GemsPortal], 3);
    EXPECT_EQ(saved[BackPortal], 0);
}

TEST_F(PortalsTest, FewerCellsThanGemsPlacesWhatFitsAndTheLastOfThemStillOpensThePortal) {
    // Thirty cells of area 0 can take a gem (all but those resting on the portal or the edge):
    // asking for 40 places one on each, and the portal needs those thirty.
    log.ExpectWarning(std::string(PortalStrategy::FewCellsText) + "0: portal 1000 wants 40 gems, 30 placed");
    Start(40);
    const std::vector<BoardPos> gems = Gems();
    EXPECT_EQ(gems.size(), 30u);
    EXPECT_EQ(Portal(GemsPortal).SlotsCount, 30);
    for (BoardPos p : gems) {
        Collect(p);
    }
    Wait(1.2f);
    EXPECT_FALSE(AreaLocked(1));
}

TEST_F(PortalsTest, AGemTakenInAnAreaWhereNoPortalWaitsForGemsIsLeftAlone) {
    Start();
    // Area 1's portal wants no gems: a gem there (a blast, or one resting on the bottom) stays.
    PutGem({12, 5});
    Collect({12, 5});
    Board().SetBoardValue(BoardValueType::BVT_CheckGems);
    EXPECT_TRUE(At(12, 5).IsGem());
    EXPECT_EQ(Portal(GemsPortal).CollectedGems, 0);
    EXPECT_EQ(Portal(BackPortal).CollectedGems, 0);
    EXPECT_EQ(AreaGems(1), 0);
}

TEST_F(PortalsTest, AResumedLevelRefillsTheSlotsAndAFullPortalReopensItsPartnersArea) {
    struct Case {
        int saved;
        int collected;
        bool opened;
    };
    // 7 is more than the portal wants: a bad save, read as full.
    for (const Case& c : {Case{2, 2, false}, Case{3, 3, true}, Case{7, 3, true}}) {
        SCOPED_TRACE(c.saved);
        Start();
        rw::profile::UserData& player = *Board().Session().Player();
        player.SavedLevel = player.CurrentLevelNumber;
        player.SavedLevelData.BoardData.PortalsData.Set(GemsPortal, c.saved);
        if (c.saved > 3) {
            log.ExpectWarning(std::string(PortalStrategy::SavedCountText) + "1000 is 7");
        }
        // The strategy reads its part of the snapshot as a resumed board builds it.
        portals->OnUnInit();
        portals->OnInit(Board());
        EXPECT_EQ(Portal(GemsPortal).CollectedGems, c.collected);
        EXPECT_EQ(GemsInSlots(GemsPortal), c.collected);
        EXPECT_EQ(AreaLocked(1), !c.opened);
        player.ClearSavedLevel();
    }
}

TEST_F(PortalsTest, FallingArrowsRunUnderEachGemDownToTheBottomAndGoWithTheGem) {
    Start();
    Wait(0.1f);
    // Each gem lies over at least one playing cell of its column, and the trail stops where
    // play stops: on the portal's body.
    EXPECT_GE(portals->HintedCells(), Gems().size());
    const rw::board::CellGrid grid = Board().Cells();
    for (size_t i = 0; i < grid.count; ++i) {
        if (const Cell* cell = grid.cells[i]; cell && portals->IsHinted(*cell)) {
            EXPECT_TRUE(cell->Enabled) << "an arrow on " << cell->BoardPos.x << "," << cell->BoardPos.y;
        }
    }
    for (BoardPos p : Gems()) {
        Collect(p);
    }
    Wait(2.5f);
    EXPECT_EQ(portals->HintedCells(), 0u) << "no gem left above any hinted cell";
}

TEST_F(PortalsTest, TappingTheOpenPortalFliesThroughItUnlessAnotherActionIsUnderWay) {
    Start();
    auto tap = [&](int x, int y) {
        const eng::Camera* camera = Board().GetCamera();
        const eng::Vec2 screen = eng::UiSystem::ScreenSize();
        const eng::Vec2 p = camera->WorldToScreenPoint(At(x, y).transform().position(), screen);
        sim->Manager()->MouseDown({p.x, screen.y - p.y}, 0);
        sim->Manager()->MouseUp({p.x, screen.y - p.y}, 0);
    };
    auto& partner = Board().MatchBoardData().ObstaclesData[BackPortal];
    tap(4, 6);
    EXPECT_FALSE(partner.Unlocked) << "a portal without its gems is no way through";
    for (BoardPos p : Gems()) {
        Collect(p);
    }
    Wait(1.2f);
    Board().MatchBoardData().IsPowerupWorks = true;
    tap(4, 6);
    EXPECT_FALSE(partner.Unlocked) << "not while a power-up runs";
    Board().MatchBoardData().IsPowerupWorks = false;
    tap(3, 7);
    EXPECT_TRUE(partner.Unlocked);
    Wait(2.5f);
    EXPECT_EQ(Board().MatchBoardData().ActiveArea, 1);
}

} // namespace
