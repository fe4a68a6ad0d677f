// Resource veins played on the game's own board (the board harness): the veins built from the
// map's layer (mirrored, or cut by the map's edge), the gold and points of each removed piece
// beside the rock, the cap at the vein's gold, the spent look a second after the last gold,
// and a restored level whose vein was spent.
//
// The maps are written by the test: plain cells with the shipped tile sets, a goal tile under
// iron bars in a corner (so the level never ends by itself) and the vein tile set as the level
// maps embed it (docs/veins.md), with one tile of the block marked accessible.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/Mapweave.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "profile/UserData.h"
#include "rules/strategies/ResourceVeinStrategy.h"
#include "tests/rules/AsciiBoard.h"
#include "tests/support/OwnEngineTest.h"
#include "tools/boardsim/BoardSim.h"

namespace rwtest {
namespace {

namespace fs = std::filesystem;
namespace Keys = rw::core::EventKeys;
using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::rules::ResourceVeinStrategy;
using rw::tools::BoardSim;
using rw::tools::BoardSimOptions;

constexpr int kVeinsFirstGid = 170;
constexpr int kVeinColumns = 12;
// The block's bottom-right tile, drawn over a playing cell.
constexpr int kAccessibleLocal = 5 + kVeinColumns * 3;

struct VeinTiles {
    int x = 0; // the map column of the tile with "veintype"
    int y = 0;
    bool mirrored = false;
};

std::string VeinTileSet() {
    std::ostringstream out;
    out << "<tileset firstgid=\"" << kVeinsFirstGid << "\" name=\"veins\" tilewidth=\"62\" tileheight=\"62\" "
        << "tilecount=\"48\" columns=\"12\"><image source=\"../Sprites/Board/veins_sheet.png\" width=\"744\" "
        << "height=\"248\"/>"
        << "<tile id=\"0\"><properties><property name=\"veintype\" value=\"gold\"/></properties></tile>"
        << "<tile id=\"" << kAccessibleLocal
        << "\"><properties><property name=\"Accessible\" value=\"true\"/></properties></tile></tileset>";
    return out.str();
}

// A map of plain cells width x height with the veins laid on it; the tiles of a block that fall
// off the map are left out, as an editor would cut them.
std::string VeinMap(int width, int height, const std::vector<VeinTiles>& veins) {
    const size_t n = static_cast<size_t>(width * height);
    std::vector<int> base(n, ascii::CellsGid({{"cell_type", "empty"}}));
    std::vector<int> blockers(n, 0);
    std::vector<uint32_t> rock(n, 0);
    base[n - 1] = ascii::CellsGid({{"cell_type", "leveltile"}});
    blockers[n - 1] = ascii::CellsGid({{"cell_type", "grid"}});
    for (const VeinTiles& vein : veins) {
        for (int c = 0; c < 6; ++c) {
            for (int r = 0; r < 4; ++r) {
                const int x = vein.mirrored ? vein.x - c : vein.x + c;
                const int y = vein.y + r;
                if (x < 0 || x >= width || y < 0 || y >= height) {
                    continue;
                }
                uint32_t gid = static_cast<uint32_t>(kVeinsFirstGid + c + kVeinColumns * r);
                if (vein.mirrored) {
                    gid |= rw::board::Mapweave::Gid::FlippedHorizontally;
                }
                rock[static_cast<size_t>(y * width + x)] = gid;
            }
        }
    }
    auto layer = [&](const char* name, const auto& gids) {
        std::ostringstream out;
        out << "<layer name=\"" << name << "\" width=\"" << width << "\" height=\"" << height
            << "\"><data encoding=\"csv\">";
        for (size_t i = 0; i < gids.size(); ++i) {
            out << (i ? "," : "") << gids[i];
        }
        out << "</data></layer>";
        return out.str();
    };
    std::ostringstream text;
    text << R"(<?xml version="1.0" encoding="UTF-8"?><map version="1.8" orientation="orthogonal" )"
         << R"(renderorder="right-down" width=")" << width << "\" height=\"" << height
         << R"(" tilewidth="62" tileheight="62" infinite="0">)" << ascii::ShippedTileSets() << VeinTileSet()
         << layer("Main", base) << layer("Blockers", blockers) << layer("Resource veins", rock) << "</map>";
    return text.str();
}

class ResourceVeinsTest : public OwnEngineTest {
protected:
    void TearDown() override {
        sim.reset();
        OwnEngineTest::TearDown();
    }

    void Start(int width, int height, const std::vector<VeinTiles>& veins) {
        const fs::path file = temp->path() / "veins.tmx";
        std::ofstream(file) << VeinMap(width, height, veins);
        BoardSimOptions options;
        options.mapFile = file.string();
        sim = std::make_unique<BoardSim>(options);
        ASSERT_TRUE(sim->Start()) << sim->Error();
        for (const auto& strategy : Board().Strategies()) {
            if (auto* own = dynamic_cast<ResourceVeinStrategy*>(strategy.get())) {
                strategy_ = own;
            }
        }
        ASSERT_NE(strategy_, nullptr);
        EventManager::OnResourceVeinGiveResource += rw::core::MethodContainer(
            &EventManager::OnResourceVeinGiveResource, [this](const EventDataPtr& data) { given.push_back(data); });
        EventManager::OnResourceVeinDepleted += rw::core::MethodContainer(
            &EventManager::OnResourceVeinDepleted, [this](const EventDataPtr& data) { depleted.push_back(data); });
    }

    rw::board::MatchBoard& Board() { return *sim->Board(); }
    std::vector<rw::profile::ResourceVein>& Veins() { return Board().MatchBoardData().ResourceVeinsData; }
    int Gold() { return Board().MatchBoardData().Match3Gold; }
    void Wait(float seconds) { ASSERT_TRUE(sim->Play("wait " + std::to_string(seconds))) << sim->Error(); }

    // A match whose removed pieces stood on these cells.
    void Match(const std::vector<BoardPos>& positions) {
        std::vector<Cell*> cells;
        for (BoardPos p : positions) {
            Cell* cell = Board().GetCell(p);
            ASSERT_NE(cell, nullptr) << "no cell at " << p.x << "," << p.y;
            cells.push_back(cell);
        }
        Board().OnMatch(rw::board::RefreshType::RT_Normal, positions.back(), cells);
    }

    // How many of the vein's rock pictures show the spent atlas, and how many are still fading.
    struct Look {
        int spent = 0;
        int full = 0;
        int fading = 0;
    };
    Look LookOf(const rw::profile::ResourceVein& vein) {
        Look look;
        for (const auto& handle : vein.Cells) {
            const Cell* cell = handle.Get();
            const eng::GameObject* art = cell ? cell->CellObject.Get() : nullptr;
            const auto* renderer = art ? art->GetComponent<eng::SpriteRenderer>() : nullptr;
            if (!renderer) {
                continue;
            }
            (renderer->sprite.texture == SpentTexture() ? look.spent : look.full) += 1;
            for (const eng::GameObject* child : cell->gameObject().children()) {
                look.fading += child->name() == "cloneObj" && !child->IsDestroying() ? 1 : 0;
            }
        }
        return look;
    }
    eng::TextureId SpentTexture() {
        const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
        auto atlas = cache ? cache->GetAtlas(ResourceVeinStrategy::SpentAtlas) : nullptr;
        EXPECT_TRUE(atlas) << "the spent atlas is listed in the asset cache";
        return atlas ? atlas->AtlasTexture : eng::TextureId{};
    }

    std::unique_ptr<BoardSim> sim;
    ResourceVeinStrategy* strategy_ = nullptr;
    std::vector<EventDataPtr> given;
    std::vector<EventDataPtr> depleted;
};

// The vein of these tests: its top-left corner at (3, 2), rock in columns 3-8 and rows 2-5, its
// bottom-right tile (8, 5) a playing cell drawn with the vein.
constexpr VeinTiles kVein{3, 2, false};

TEST_F(ResourceVeinsTest, VeinsAreBuiltFromTheirLayerMirroredOrCutByTheMapsEdge) {
    // Three veins on one map: plain, mirrored at column 19 (reaching left to 14), and one at
    // column 22 whose block runs two columns past the map's right edge.
    Start(26, 14, {{1, 1, false}, {19, 1, true}, {22, 8, false}});
    ASSERT_EQ(Veins().size(), 3u);
    struct Expected {
        BoardPos pos;
        size_t cells;
        bool flipped;
    };
    const std::vector<Expected> expected = {{{1, 1}, 24, false}, {{14, 1}, 24, true}, {{22, 8}, 16, false}};
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& vein = Veins()[i];
        EXPECT_EQ(vein.Id, static_cast<int>(i));
        EXPECT_EQ(vein.Pos, expected[i].pos) << "vein " << i;
        EXPECT_EQ(vein.Cells.size(), expected[i].cells) << "vein " << i << ": only the cells the map has";
        EXPECT_EQ(vein.Flipped, expected[i].flipped) << "vein " << i;
        EXPECT_EQ(vein.Capacity, 50);
        EXPECT_EQ(vein.AreaIndex, 0);
        for (const auto& handle : vein.Cells) {
            const Cell* cell = handle.Get();
            ASSERT_NE(cell, nullptr);
            EXPECT_TRUE(cell->Visible);
            const bool rock = !cell->TileAttributes.ContainsAttr(rw::board::CellAttribute::CA_RV_Accessible);
            EXPECT_EQ(cell->Enabled, !rock) << "rock is out of play, the accessible tile's cell in it";
        }
    }
    EXPECT_EQ(strategy_->GetResourceVeinByCell(Board().GetCell(14, 4)), &Veins()[1]);
    EXPECT_EQ(strategy_->GetResourceVeinByCell(Board().GetCell(13, 4)), nullptr);
}

TEST_F(ResourceVeinsTest, EachRemovedPieceBesideTheRockGivesThreeGoldAndTwoPoints) {
    Start(12, 9, {kVein});
    struct Case {
        const char* what;
        std::vector<BoardPos> removed;
        int gold;
    };
    const std::vector<Case> cases = {
        {"a row of three above the rock", {{4, 1}, {5, 1}, {6, 1}}, 9},
        {"a column of four, two of them beside the rock", {{2, 0}, {2, 1}, {2, 2}, {2, 3}}, 6},
        {"diagonal neighbours only", {{2, 1}, {9, 1}, {2, 6}}, 0},
        {"beside the accessible tile only", {{9, 5}, {8, 6}}, 0},
        {"the accessible tile's own piece touches two rock cells: once", {{8, 5}}, 3},
        {"a cell listed twice is one piece", {{7, 6}, {7, 6}}, 3},
    };
    int capacity = 50;
    for (const Case& c : cases) {
        given.clear();
        const int gold = Gold();
        const int score = sim->Score();
        Match(c.removed);
        EXPECT_EQ(sim->Score() - score, c.gold / 3 * 2) << c.what << ": 2 points per piece, at once";
        capacity -= c.gold;
        EXPECT_EQ(Veins()[0].Capacity, capacity) << c.what;
        Wait(0.5f);
        EXPECT_EQ(Gold() - gold, c.gold) << c.what << ": the gold reaches the level 0.4 s later";
        ASSERT_EQ(given.size(), c.gold > 0 ? 1u : 0u) << c.what;
        if (c.gold > 0) {
            EXPECT_EQ(given[0]->Get<int>(Keys::amount), c.gold) << c.what;
        }
    }
    EXPECT_TRUE(depleted.empty());
    EXPECT_EQ(LookOf(Veins()[0]).spent, 0);
}

TEST_F(ResourceVeinsTest, TheLastGoldIsCappedAndTheVeinIsSpentOneSecondLater) {
    Start(12, 9, {kVein});
    auto& vein = Veins()[0];
    vein.Capacity = 4;
    const int gold = Gold();
    Match({{4, 1}, {5, 1}, {6, 1}});
    EXPECT_EQ(vein.Capacity, 0);
    Wait(0.5f);
    EXPECT_EQ(Gold() - gold, 4) << "no more than the vein held";
    EXPECT_GT(vein.ShakeTime, 0.0f) << "the report shakes the vein";

    Wait(0.3f);
    EXPECT_TRUE(depleted.empty()) << "still full-looking before the second is out";
    EXPECT_EQ(LookOf(vein).full, 24);
    const int score = sim->Score();
    Wait(0.3f);
    ASSERT_EQ(depleted.size(), 1u);
    EXPECT_EQ(depleted[0]->Get<int>(Keys::id), 0);
    EXPECT_EQ(sim->Score() - score, 50);
    const Look spent = LookOf(vein);
    EXPECT_EQ(spent.spent, 24) << "the spent atlas at the same rectangles";
    Wait(0.4f);
    EXPECT_EQ(LookOf(vein).fading, 0) << "the full look has faded out";

    // Spent for good: neither a match nor the cheat gives or reports anything more.
    Match({{4, 1}, {5, 1}});
    Board().SetBoardValue(BoardValueType::BVT_DepleteVeinByCheat, 0, 0, BoardPos{4, 2});
    Wait(1.5f);
    EXPECT_EQ(Gold() - gold, 4);
    EXPECT_EQ(depleted.size(), 1u);
}

// The map may cut a vein's block: the cells it lacks are skipped by the shake and the spent look.
TEST_F(ResourceVeinsTest, AVeinCutByTheMapsEdgeShakesAndIsSpentOnTheCellsItHas) {
    Start(12, 9, {{8, 2, false}});
    auto& vein = Veins()[0];
    ASSERT_EQ(vein.Cells.size(), 16u);
    vein.Capacity = 3;
    Match({{8, 1}});
    Wait(0.45f);
    ASSERT_GT(vein.ShakeTime, 0.0f);
    Wait(1.0f);
    EXPECT_EQ(vein.ShakeTime, 0.0f);
    for (const auto& handle : vein.Cells) {
        EXPECT_EQ(handle.Get()->CellObject->transform().localPosition, (eng::Vec3{0, 0, 0}))
            << "the shake ends where it began";
    }
    ASSERT_EQ(depleted.size(), 1u);
    EXPECT_EQ(LookOf(vein).spent, 16);
}

TEST_F(ResourceVeinsTest, ARestoredSpentVeinShowsSpentAtOnceAndIsNeverMinedAgain) {
    Start(12, 9, {kVein});
    rw::profile::UserData& player = *Board().Session().Player();
    player.SavedLevel = player.CurrentLevelNumber;
    // A damaged save promising more gold than a vein holds gives the vein its full 50.
    log.ExpectWarning("the saved level holds 80 for vein 0; it keeps 50");
    player.SavedLevelData.BoardData.OpenedResourceVeins = {{0, 80}};
    strategy_->OnInit(Board());
    ASSERT_EQ(Veins().size(), 1u);
    EXPECT_EQ(Veins()[0].Capacity, 50);
    EXPECT_EQ(LookOf(Veins()[0]).full, 24);

    player.SavedLevelData.BoardData.OpenedResourceVeins = {{0, 0}, {7, 20}}; // an id without a vein is skipped
    strategy_->OnInit(Board());
    ASSERT_EQ(Veins().size(), 1u);
    EXPECT_EQ(Veins()[0].Capacity, 0);
    const Look look = LookOf(Veins()[0]);
    EXPECT_EQ(look.spent, 24);
    EXPECT_EQ(look.fading, 0) << "a restore swaps at once";

    const int gold = Gold();
    Match({{4, 1}, {5, 1}, {6, 1}});
    Wait(1.5f);
    EXPECT_EQ(Gold(), gold);
    EXPECT_TRUE(given.empty());
    EXPECT_TRUE(depleted.empty());
}

} // namespace
} // namespace rwtest
