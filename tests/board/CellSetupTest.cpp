// The layer rule book, fed with hand-built tiles: each case applies a stack of layers to one
// cell, in map order, and checks the cell it leaves.

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "board/model/Blocker.h"
#include "board/model/Cell.h"
#include "board/model/CellAttributes.h"
#include "core/GameManager.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/board/CellTestSupport.h"

namespace rwtest {
namespace {

using rw::board::CellAttribute;
using Props = std::vector<std::pair<const char*, const char*>>;

// One step of a stack. props go on the tile and layerProps on the layer it belongs to, because
// some rules read the tile ("cell_type") and others the layer ("ChipsSet", "GemsAreaIndex"). The
// default lets a step be written with just a layer name and tile properties.
struct LayerTile {
    std::string layer;
    Props props;
    Props layerProps = {};
};

// One row of a table test: the steps are applied in the order written, then check looks at the
// finished cell. level comes last and defaults to 1, so a row that doesn't depend on the level can
// end with its check.
struct RuleCase {
    const char* what;
    std::vector<LayerTile> stack;
    std::function<void(const Cell&)> check;
    int level = 1;
};

class CellSetupTest : public CellFixture {
protected:
    // Makes a new cell and sends each step through OnAddTileToCell, the call under test. Order
    // matters: a later step sees what earlier ones left on the cell, so a blocker listed before
    // its base tile would test something else. x and y matter to the rules that use the position,
    // such as the checkered floor and the glint delay.
    Cell& Build(const std::vector<LayerTile>& stack, int level = 1, int x = 0, int y = 0) {
        Cell& cell = MakeCell(x, y);
        for (const LayerTile& step : stack) {
            auto tile = std::make_unique<Mapweave::Tile>();
            auto props = std::make_shared<Mapweave::PropertyCollection>();
            // Add answers with a text, and an empty one means the property was accepted. The check
            // is EXPECT and not ASSERT because a fatal gtest assertion needs a function returning
            // void, and Build returns a reference.
            for (const auto& [n, v] : step.props)
                EXPECT_EQ(props->Add(n, v), "");
            tile->Properties = props;
            // The art is a child of the cell and carries the layer's name. That is why the checks
            // can tell kept art from replaced art by looking for "Main", "Items" or "Game Pieces".
            eng::GameObject* art = engine().CreateGameObject(step.layer, &cell.gameObject());
            // A known starting value: a check that later reads "IceChain" or "Grid_embelishments"
            // proves that the rule moved the art to another sorting layer.
            art->AddComponent<eng::SpriteRenderer>()->sortingLayerName = "Tiles";
            tile->ArtObject = art;
            Mapweave::TileLayer layer = MakeLayer(step.layer);
            // Without layerProps the layer stays as MakeLayer returned it, so the absence of a
            // layer property is tested too, as in the ChipsSet rows with a null value.
            if (!step.layerProps.empty()) {
                auto lp = std::make_shared<Mapweave::PropertyCollection>();
                for (const auto& [n, v] : step.layerProps)
                    EXPECT_EQ(lp->Add(n, v), "");
                layer.Properties = lp;
            }
            cell.OnAddTileToCell(*tile, layer, level);
            // The fixture keeps the tile alive after Build returns. Moving the unique_ptr does not
            // move the tile itself, so its address stays the same as during the call above.
            tiles.push_back(std::move(tile));
        }
        return cell;
    }

    // Each case gets its own column in row 0, so cases don't share a cell, and inserting a case
    // shifts the x of those after it. Checks here should therefore not depend on the position. An
    // ASSERT that fails inside a check leaves just that lambda, and the remaining cases still run.
    void Run(const std::vector<RuleCase>& cases) {
        int x = 0;
        for (const RuleCase& c : cases) {
            SCOPED_TRACE(c.what);
            c.check(Build(c.stack, c.level, x++, 0));
        }
    }
};

// Children of the cell that are still alive, by name.
int LiveChildren(const Cell& cell, std::string_view name) {
    int n = 0;
    for (auto* child : cell.gameObject().children()) {
        // Destroyed art can still be listed under its parent while it waits to be removed, and no
        // frame runs between Build and the check. Counting it would make replaced art look as if
        // it had been kept.
        if (!child->IsDestroying() && child->name() == name)
            ++n;
    }
    return n;
}

std::string SortingLayerOf(const Cell::ObjectRef& ref) {
    auto* r = ref ? ref->GetComponent<eng::SpriteRenderer>() : nullptr;
    return r ? r->sortingLayerName : std::string("<none>");
}

// Shared bottom steps for the stacks: a plain playing cell, a gold tile and a dirt goal. The last
// two matter under blockers, which have to remember a goal that they cover.
const LayerTile kMainEmpty{"Main", {{"cell_type", "empty"}}};
const LayerTile kMainLevelTile{"Main", {{"cell_type", "leveltile"}}};
const LayerTile kMainDirt{"Main", {{"cell_type", "dirt"}}};

// ---------------------------------------------------------------- base layers

TEST_F(CellSetupTest, BaseLayersMakePlayingCellsGoalTilesAndFloors) {
    Run({
        {"empty",
         {kMainEmpty},
         [](const Cell& c) {
             EXPECT_TRUE(c.Enabled);
             EXPECT_EQ(c.CellType, CellType::CT_Normal);
             EXPECT_EQ(c.TileType, TileType::TT_Normal_2);
             EXPECT_EQ(c.ChipType, ChipType::AvailableForPlacement);
             EXPECT_EQ(c.AreaIndex, 0);
             EXPECT_TRUE(c.Visible);
             // Plain floor has no tile object of its own: the map's art is dropped and a generated
             // "BaseTile" takes its place. The dirt and gold cases below keep the map's art as
             // TileObject and get the generated floor as well.
             EXPECT_FALSE(c.TileObject);
             EXPECT_EQ(LiveChildren(c, "Main"), 0) << "the map's plain tile is replaced";
             ASSERT_TRUE(Alive(c.BaseTileObject));
             EXPECT_EQ(c.BaseTileObject->name(), "BaseTile");
             EXPECT_TRUE(c.BaseTileObject->activeSelf());
         }},
        {"dirt",
         {kMainDirt},
         [](const Cell& c) {
             // The names cross over: the base value "dirt" gives TT_Ground, while the blocker
             // value "ground" gives TT_Dirt. Mixing them up swaps a goal with a blocker.
             EXPECT_EQ(c.TileType, TileType::TT_Ground);
             EXPECT_EQ(NameOf(c.TileObject), "Main");
             EXPECT_TRUE(Alive(c.BaseTileObject));
         }},
        {"grass",
         {{"Main", {{"cell_type", "grass"}}}},
         [](const Cell& c) { EXPECT_EQ(c.TileType, TileType::TT_Grass); }},
        {"sand",
         {{"Main", {{"cell_type", "sand"}}}},
         [](const Cell& c) { EXPECT_EQ(c.TileType, TileType::TT_Sand); }},
        {"gold tile",
         {kMainLevelTile},
         [](const Cell& c) {
             EXPECT_EQ(c.TileType, TileType::TT_LevelTile);
             ASSERT_TRUE(Alive(c.TileObject));
             EXPECT_EQ(c.TileObject->layer, 9);
             EXPECT_TRUE(Alive(c.BaseTileObject));
         }},
        {"unknown value keeps the tile as its floor",
         {{"Main", {{"cell_type", "marble"}}}},
         [](const Cell& c) {
             // With an unknown value one object fills both roles: TileObject and BaseTileObject
             // are the same reference, so no floor is generated. The cell is still a normal one,
             // unlike a tile with no cell_type at all.
             EXPECT_EQ(c.TileType, TileType::TT_None);
             EXPECT_EQ(c.CellType, CellType::CT_Normal);
             EXPECT_EQ(NameOf(c.TileObject), "Main");
             EXPECT_EQ(c.BaseTileObject, c.TileObject);
         }},
        {"no cell_type",
         {{"Main", {}}},
         [](const Cell& c) {
             // A base tile without cell_type does not make a playing cell. The area stays at -1,
             // where a playing cell of "Main" has 0, yet the cell still counts as visible, so
             // Visible says nothing about being in play.
             EXPECT_FALSE(c.Enabled);
             EXPECT_EQ(c.CellType, CellType::CT_Empty);
             EXPECT_EQ(c.AreaIndex, -1);
             EXPECT_TRUE(c.Visible);
         }},
        {"New-2 dirt is locked and hidden",
         {{"New-2", {{"cell_type", "dirt"}}}},
         [](const Cell& c) {
             // The number after the dash in the layer name is the area. For this area the cell is
             // locked and both of its objects exist but are inactive, so code that shows the area
             // later has to activate the tile and the floor.
             EXPECT_EQ(c.AreaIndex, 2);
             EXPECT_TRUE(c.Locked);
             EXPECT_FALSE(c.Visible);
             EXPECT_EQ(c.TileType, TileType::TT_Ground);
             ASSERT_TRUE(Alive(c.TileObject));
             ASSERT_TRUE(Alive(c.BaseTileObject));
             EXPECT_FALSE(c.TileObject->activeSelf());
             EXPECT_FALSE(c.BaseTileObject->activeSelf());
         }},
        {"HiddenArea is area 0",
         {{"HiddenArea", {{"cell_type", "empty"}}}},
         [](const Cell& c) {
             // This layer name has no number, and its cells join area 0 without being locked, in
             // contrast to "New-2" above.
             EXPECT_EQ(c.AreaIndex, 0);
             EXPECT_FALSE(c.Locked);
         }},
        {"a placed chip survives a later base layer",
         {{"Game Pieces", {{"chip_type", "3"}}}, kMainEmpty},
         [](const Cell& c) { EXPECT_EQ(c.ChipType, ChipType::Stone); }},
    });
}

// Without a layer value the set is the area part plus 4 x (level mod 6). "New-6" at level 5 gives
// 22 and not 26, which fits an area wrapped to 6 mod 4 = 2: 2 + 4 x 5. Level -7 gives 20, so the
// remainder is brought up to 5 rather than left at -1.
TEST_F(CellSetupTest, ChipSetComesFromTheLayerOrTheLevelAndArea) {
    // Both warnings name the number used instead, and it is the one the formula gives: 1 + 4 x 1 =
    // 5 for "New-1" at level 13, and 0 + 4 x 1 = 4 for "Main" at level 1. They are announced first
    // because they are logged while the cells are being built.
    log.ExpectWarning("ChipsSet 99 is out of range; using chip set 5");
    log.ExpectWarning("ChipsSet -1 is out of range; using chip set 4");
    struct Case {
        const char* layer;
        int level;
        const char* chipsSet; // nullptr: the layer has none
        int expected;
    };
    const Case cases[] = {
        {"New-1", 13, nullptr, 5}, // 1 + 4 x (13 mod 6)
        {"Main", 13, nullptr, 4},  {"New-6", 5, nullptr, 22}, {"Main", 7, "3", 3},
        {"New-1", 13, "99", 5},    {"Main", 1, "-1", 4},      {"Main", -7, nullptr, 20},
    };
    int x = 0;
    for (const Case& c : cases) {
        LayerTile step{c.layer, {{"cell_type", "empty"}}};
        // The value goes on the layer, not on the tile. For "Main" at level 7 the formula would
        // give 4, so the expected 3 proves that a valid layer value wins.
        if (c.chipsSet)
            step.layerProps = {{"ChipsSet", c.chipsSet}};
        const Cell& cell = Build({step}, c.level, x++, 0);
        EXPECT_EQ(cell.ChipsSet, c.expected) << c.layer << " level " << c.level;
    }
}

TEST_F(CellSetupTest, FloorIsCheckeredOrSeamlessByTheChipSet) {
    // Set 0 alternates light and dark pictures of tile family 1; set 21 is seamless family 14.
    const LayerTile checkered{"Main", {{"cell_type", "empty"}}, {{"ChipsSet", "0"}}};
    const LayerTile seamless{"Main", {{"cell_type", "empty"}}, {{"ChipsSet", "21"}}};
    // The sum of x and y picks the shade: 2 + 4 = 6 is even and gives the light picture, 3 + 4 = 7
    // is odd and gives the dark one. Changing one of these positions by a single step swaps the
    // shade.
    const Cell& light = Build({checkered}, 1, 2, 4);
    const Cell& dark = Build({checkered}, 1, 3, 4);
    const Cell& seam = Build({seamless}, 1, 5, 3);
    ASSERT_TRUE(light.BaseTileObject && dark.BaseTileObject && seam.BaseTileObject);
    // The tag holds the kind, the family and a picture number. For checkered floors the last
    // number is left open by comparing just the start; the seamless floor is compared in full,
    // since its picture for (5, 3) is fixed.
    EXPECT_TRUE(light.BaseTileObject->tag.starts_with("BaseTileLight_1_")) << light.BaseTileObject->tag;
    EXPECT_TRUE(dark.BaseTileObject->tag.starts_with("BaseTileDark_1_")) << dark.BaseTileObject->tag;
    EXPECT_EQ(seam.BaseTileObject->tag, "BaseTileSeamless_14_11");
    EXPECT_EQ(light.BaseTileObject->parent(), &light.gameObject());
    const auto& scale = light.BaseTileObject->transform().localScale;
    // The sign is ignored on purpose: a floor picture may be mirrored on either axis, but its size
    // must stay 1.
    EXPECT_EQ(std::abs(scale.x), 1.0f);
    EXPECT_EQ(std::abs(scale.y), 1.0f);
}

// Follows the glint from creation to playing: the addShine hook supplies the component,
// InitShineDelay sets its delay from the cell's position within the area, and Shine passes the
// call on to it.
TEST_F(CellSetupTest, GoldTileGetsItsOwnGlint) {
    struct FakeShine : rw::board::CellShine {
        void Shine() override { ++shines; }
        int shines = 0;
    };
    eng::GameObject* shineArt = nullptr;
    // The fake is added to the cell's own object, which is how the test finds it again through
    // GetComponent. The art arrives as a separate argument, so the test can check which object is
    // meant to glint.
    Cell::SetHooks(
        {.markSuperMapDirty = {}, .addShine = [&](eng::GameObject& cellObject, eng::GameObject& art) {
             shineArt = &art;
             return cellObject.AddComponent<FakeShine>();
         }});
    Cell& gold = Build({kMainLevelTile}, 1, 4, 6);
    Cell& plain = Build({kMainEmpty}, 1, 5, 6);
    EXPECT_TRUE(gold.HasShine());
    EXPECT_FALSE(plain.HasShine());
    // The hook must receive the very object kept as TileObject, not the generated floor beneath
    // it.
    EXPECT_EQ(shineArt, gold.TileObject.Get());

    rw::profile::FieldAreaData area;
    area.BoundRectTL = {1, 2};
    gold.InitShineDelay(area);
    gold.Shine();
    // The plain cell has no shine component, so this call must do nothing and not fail.
    plain.Shine();
    auto* shine = gold.gameObject().GetComponent<FakeShine>();
    // The delay grows with the distance from the area's top left corner, counted as steps in x
    // plus steps in y: (4 + 6 - 2 - 1) / 15 = 7 / 15, about 0.47. Cells on the same diagonal share
    // a delay, which makes the glint run across the area as a wave.
    EXPECT_FLOAT_EQ(shine->Delay, (4 + 6 - 2 - 1) / 15.0f);
    EXPECT_EQ(shine->shines, 1);
}

// ---------------------------------------------------------------- blockers

TEST_F(CellSetupTest, BlockersLayerSetsBlockersAndCovers) {
    Run({
        {"iron bars",
         {kMainEmpty, {"Blockers", {{"cell_type", "grid"}}}},
         [](const Cell& c) {
             // Iron bars change both the cell type and the tile type. ChipType becomes Reserved,
             // which is a different state from the None left by web and ice and the
             // AvailableForPlacement kept under fog.
             EXPECT_EQ(c.CellType, CellType::CT_IronBars);
             EXPECT_EQ(c.TileType, TileType::TT_IronBars);
             EXPECT_FALSE(c.Enabled);
             EXPECT_EQ(c.ChipType, ChipType::Reserved);
             EXPECT_FALSE(c.ContainsUnderBlockerTile);
         }},
        {"crate over a gold tile",
         {kMainLevelTile, {"Blockers", {{"cell_type", "crate"}}}},
         [](const Cell& c) {
             EXPECT_EQ(c.CellType, CellType::CT_Crate);
             EXPECT_EQ(c.TileType, TileType::TT_Crate);
             EXPECT_FALSE(c.Enabled);
             EXPECT_EQ(c.ChipType, ChipType::Reserved);
             // A covered goal is not lost: its tile type moves to UnderBlockerTileType while
             // TileType describes the crate. Without this the gold tile could not be brought back
             // once the crate is gone.
             EXPECT_TRUE(c.ContainsUnderBlockerTile);
             EXPECT_EQ(c.UnderBlockerTileType, TileType::TT_LevelTile);
             EXPECT_TRUE(c.ContainedChip);
         }},
        {"ground blocker over plain floor",
         {kMainEmpty, {"Blockers", {{"cell_type", "ground"}}}},
         [](const Cell& c) {
             // Dirt blockers and top dirt share the cell type CT_Crate with crates, so TileType is
             // what tells the three apart.
             EXPECT_EQ(c.TileType, TileType::TT_Dirt);
             EXPECT_EQ(c.CellType, CellType::CT_Crate);
             // Plain floor does not count as something covered. TT_Normal_2 is not stored, and the
             // type underneath stays TT_None.
             EXPECT_FALSE(c.ContainsUnderBlockerTile);
             EXPECT_EQ(c.UnderBlockerTileType, TileType::TT_None);
         }},
        {"top dirt over a dirt goal",
         {kMainDirt, {"Blockers", {{"cell_type", "topground"}}}},
         [](const Cell& c) {
             EXPECT_EQ(c.TileType, TileType::TT_TopDirt);
             EXPECT_EQ(c.UnderBlockerTileType, TileType::TT_Ground);
         }},
        {"gem blocker",
         {kMainEmpty, {"Blockers", {{"cell_type", "gemblocker"}, {"gem", "3"}}}},
         [](const Cell& c) {
             EXPECT_EQ(c.CellType, CellType::CT_GemBlocker);
             EXPECT_EQ(c.TileType, TileType::TT_GemBlocker);
             EXPECT_EQ(c.GemBlockerType, 3);
             EXPECT_EQ(c.ChipType, ChipType::Reserved);
         }},
        {"fog",
         {kMainEmpty, {"Blockers", {{"cell_type", "fog"}}}},
         [](const Cell& c) {
             // Fog takes the cell out of play but leaves ChipType open for placement, so Enabled
             // and ChipType have to be read separately here.
             EXPECT_EQ(c.CellType, CellType::CT_Fog);
             EXPECT_EQ(c.ChipType, ChipType::AvailableForPlacement);
             EXPECT_FALSE(c.Enabled);
             ASSERT_TRUE(Alive(c.BlockerObject));
             EXPECT_NE(c.BlockerObject->FindChild("FogTileEffect"), nullptr);
             EXPECT_EQ(SortingLayerOf(c.BlockerObject), "IceChain");
         }},
        {"web",
         {kMainEmpty, {"Blockers", {{"cell_type", "web"}}}},
         [](const Cell& c) {
             EXPECT_EQ(c.CellType, CellType::CT_SpiderWeb);
             EXPECT_EQ(c.ChipType, ChipType::None);
             EXPECT_FALSE(c.Enabled);
             EXPECT_EQ(SortingLayerOf(c.BlockerObject), "IceChain");
         }},
        {"ice",
         {kMainEmpty, {"Blockers", {{"cell_type", "ice"}, {"broken", "2"}}}},
         [](const Cell& c) {
             // "broken" holds the strength of the ice. Ice is kept as a number beside the cell
             // type, which stays CT_Normal, so looking at CellType alone does not reveal a frozen
             // cell.
             EXPECT_EQ(c.Ice, 2);
             EXPECT_EQ(c.ChipType, ChipType::None);
             EXPECT_FALSE(c.Enabled);
             EXPECT_EQ(c.CellType, CellType::CT_Normal);
         }},
        {"ice without strength",
         {kMainEmpty, {"Blockers", {{"cell_type", "ice"}}}},
         [](const Cell& c) {
             // The value "ice" itself disables the cell, whatever the strength: with no "broken"
             // the count is 0 and the cell is still out of play.
             EXPECT_EQ(c.Ice, 0);
             EXPECT_FALSE(c.Enabled);
         }},
        {"double chain",
         {kMainEmpty, {"Blockers", {{"cell_type", "chain"}, {"type", "double"}}}},
         [](const Cell& c) {
             // The word becomes a count: "double" is 2, "single" is 1 and an unknown word is 0.
             // Unlike ice and web, a chain leaves the cell enabled and open for a chip.
             EXPECT_EQ(c.Chain, 2);
             EXPECT_TRUE(c.Enabled);
             EXPECT_EQ(c.ChipType, ChipType::AvailableForPlacement);
             EXPECT_EQ(SortingLayerOf(c.BlockerObject), "IceChain");
         }},
        {"single chain",
         {kMainEmpty, {"Blockers", {{"cell_type", "chain"}, {"type", "single"}}}},
         [](const Cell& c) { EXPECT_EQ(c.Chain, 1); }},
        {"chain of an unknown kind",
         {kMainEmpty, {"Blockers", {{"cell_type", "chain"}, {"type", "triple"}}}},
         [](const Cell& c) { EXPECT_EQ(c.Chain, 0); }},
        {"unknown blocker value only moves the art",
         {kMainEmpty, {"Blockers", {{"cell_type", "lava"}}}},
         [](const Cell& c) {
             // An unrecognised value changes neither the tile type nor the enabled state, but the
             // art still becomes BlockerObject and moves to the "IceChain" sorting layer.
             EXPECT_TRUE(c.Enabled);
             EXPECT_EQ(c.TileType, TileType::TT_Normal_2);
             EXPECT_EQ(SortingLayerOf(c.BlockerObject), "IceChain");
             EXPECT_TRUE(c.ContainedChip);
         }},
    });
}

TEST_F(CellSetupTest, BlockerArtIsTaggedAndHiddenInLockedAreas) {
    // The same crate is placed twice, once on area 0 and once on a locked area. The base step
    // comes first in both stacks, so the cell already knows its area when the blocker arrives.
    Cell& open = Build({kMainEmpty, {"Blockers", {{"cell_type", "crate"}}}}, 1, 0, 0);
    Cell& locked =
        Build({{"New-1", {{"cell_type", "empty"}}}, {"Blockers", {{"cell_type", "crate"}}}}, 1, 1, 0);
    ASSERT_TRUE(Alive(open.BlockerObject));
    ASSERT_TRUE(Alive(locked.BlockerObject));
    // The blocker art carries a component with its own tile type, so code that holds just the
    // object can tell what kind of blocker it is.
    auto* tag = open.BlockerObject->GetComponent<rw::board::Blocker>();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->BlockerType, TileType::TT_Crate);
    EXPECT_EQ(open.BlockerObject->layer, 9);
    EXPECT_TRUE(open.BlockerObject->activeSelf());
    EXPECT_FALSE(locked.BlockerObject->activeSelf());

    // On a mirrored level the blocker keeps its orientation against the mirrored cell.
    Cell& mirrored = MakeCell(2, 0);
    // The flip has to be set before the tile arrives, because the blocker's scale is taken from it
    // in that call. Build makes the cell and applies the stack in one go and leaves no room for
    // this, so the cell is made by hand.
    mirrored.FlippedScale = {-1, 1, 1};
    auto crate = MakeTile(&mirrored, "Blockers", {{"cell_type", "crate"}});
    mirrored.OnAddTileToCell(*crate, MakeLayer("Blockers"), 1);
    EXPECT_EQ(mirrored.BlockerObject->transform().localScale, eng::Vec3(-1, 1, 1));
}

// A strength below zero is reported and stored as 0, so code that counts the ice down never starts
// from a negative number.
TEST_F(CellSetupTest, NegativeIceStrengthIsNoIce) {
    log.ExpectWarning("ice strength -3 is negative");
    const Cell& cell = Build({kMainEmpty, {"Blockers", {{"cell_type", "ice"}, {"broken", "-3"}}}});
    EXPECT_EQ(cell.Ice, 0);
}

// ---------------------------------------------------------------- obstacles and portals

TEST_F(CellSetupTest, ObstaclesAndPortalsCoverCells) {
    Run({
        {"Obstacle-3 not accessible",
         {kMainEmpty, {"Obstacle-3", {}}},
         [](const Cell& c) {
             // The id is the number in the layer name. An obstacle without Accessible closes the
             // cell fully: disabled, no chip, and DisabledByObstacle set to record that the
             // obstacle is the cause.
             EXPECT_EQ(c.Obstacleid, 3);
             EXPECT_TRUE(c.DisabledByObstacle);
             EXPECT_FALSE(c.Enabled);
             EXPECT_EQ(c.ChipType, ChipType::None);
             EXPECT_EQ(c.CellType, CellType::CT_Obstacle);
             EXPECT_TRUE(c.ContainsObstacleArt);
             ASSERT_TRUE(Alive(c.CellObject));
             EXPECT_FALSE(c.CellObject->activeSelf());
             EXPECT_EQ(c.CellObject->layer, 9);
         }},
        {"accessible obstacle",
         {kMainEmpty, {"Obstacle-1", {{"Accessible", "true"}, {"NoPopup", "1"}}}},
         [](const Cell& c) {
             // The cell type becomes CT_Obstacle even though the cell stays in play and open for a
             // chip. Whether a cell can be played must be read from Enabled, not from the type.
             EXPECT_TRUE(c.Enabled);
             EXPECT_FALSE(c.DisabledByObstacle);
             EXPECT_EQ(c.ChipType, ChipType::AvailableForPlacement);
             EXPECT_EQ(c.CellType, CellType::CT_Obstacle);
             // "true" and "1" both switch a property on, and each one sets its own attribute. The
             // missing Unlockable leaves CA_OB_OpenOnRepair unset.
             EXPECT_TRUE(c.TileAttributes.ContainsAttr(CellAttribute::CA_OB_Accessible));
             EXPECT_TRUE(c.TileAttributes.ContainsAttr(CellAttribute::CA_NoPopup));
             EXPECT_FALSE(c.TileAttributes.ContainsAttr(CellAttribute::CA_OB_OpenOnRepair));
         }},
        {"accessible but typed obstacle",
         {kMainEmpty, {"Obstacle-1", {{"Accessible", "1"}, {"obstacletype", "tree"}}}},
         [](const Cell& c) {
             EXPECT_FALSE(c.Enabled);
             EXPECT_FALSE(c.DisabledByObstacle)
                 << "only a missing Accessible marks the obstacle's own disabling";
         }},
        {"Portal-1 with gems area 2",
         {kMainEmpty, {"Portal-1", {{"Unlockable", "1"}}, {{"GemsAreaIndex", "2"}}}},
         [](const Cell& c) {
             // The id fits 1000 plus the layer's GemsAreaIndex, 1000 + 2, and not the 1 in the
             // layer name. The offset keeps portals apart from obstacles with small ids such as 3.
             EXPECT_EQ(c.Obstacleid, 1002);
             // The portal has no Accessible and its cell is out of play, yet DisabledByObstacle
             // stays false. An obstacle layer in the same situation sets it, so the flag can't
             // stand in for a check of Enabled.
             EXPECT_FALSE(c.DisabledByObstacle);
             EXPECT_FALSE(c.Enabled);
             EXPECT_TRUE(c.TileAttributes.ContainsAttr(CellAttribute::CA_OB_OpenOnRepair));
         }},
        {"accessible obstacle over a rune rock is ignored",
         {kMainEmpty, {"Items", {{"isRune", "true"}}}, {"Obstacle-2", {{"Accessible", "1"}}}},
         [](const Cell& c) {
             // Here the whole obstacle step is dropped: no id, no art flag and no cell object. The
             // id of -1 is the value of a cell without an obstacle.
             EXPECT_EQ(c.CellType, CellType::CT_ItemInRock);
             EXPECT_FALSE(c.ContainsObstacleArt);
             EXPECT_EQ(c.Obstacleid, -1);
             EXPECT_FALSE(c.CellObject);
         }},
        {"gem blocker stays a gem blocker",
         {kMainEmpty, {"Blockers", {{"cell_type", "gemblocker"}}}, {"Obstacle-1", {}}},
         [](const Cell& c) { EXPECT_EQ(c.CellType, CellType::CT_GemBlocker); }},
        {"fog stays fog",
         {kMainEmpty, {"Blockers", {{"cell_type", "fog"}}}, {"Portal-1", {{"Accessible", "1"}}}},
         [](const Cell& c) { EXPECT_EQ(c.CellType, CellType::CT_Fog); }},
        {"crate under an inaccessible obstacle becomes floor",
         {kMainEmpty, {"Blockers", {{"cell_type", "crate"}}}, {"Obstacle-1", {}}},
         [](const Cell& c) {
             // An inaccessible obstacle wins over the crate: the tile type goes back to plain
             // floor and the cell becomes an obstacle. With Accessible set, in the next case, the
             // blocker wins and keeps both of its types.
             EXPECT_EQ(c.TileType, TileType::TT_Normal_2);
             EXPECT_EQ(c.CellType, CellType::CT_Obstacle);
             EXPECT_FALSE(c.Enabled);
         }},
        {"crate under an accessible obstacle stays a crate",
         {kMainEmpty, {"Blockers", {{"cell_type", "ground"}}}, {"Obstacle-1", {{"Accessible", "1"}}}},
         [](const Cell& c) {
             EXPECT_EQ(c.TileType, TileType::TT_Dirt);
             EXPECT_EQ(c.CellType, CellType::CT_Crate);
             EXPECT_EQ(c.ChipType, ChipType::Reserved);
             EXPECT_TRUE(c.ContainedChip);
         }},
    });
}

// ---------------------------------------------------------------- veins, chests, embellishments

TEST_F(CellSetupTest, VeinsChestsAndEmbellishmentsTakeEmptyPositions) {
    log.ExpectWarning("has no depleted picture"); // these hand-made vein tiles have no tile set
    // The recurring rule is that these layers claim the cell type just where no base layer has
    // made a playing cell. On a playing cell the type stays, and a missing Accessible disables the
    // cell instead.
    Run({
        {"vein on an empty position",
         {{"Resource veins", {{"Accessible", "1"}}}},
         [](const Cell& c) {
             EXPECT_EQ(c.CellType, CellType::CT_ResourceVein);
             EXPECT_EQ(NameOf(c.CellObject), "Resource veins");
             EXPECT_TRUE(c.TileAttributes.ContainsAttr(CellAttribute::CA_RV_Accessible));
         }},
        {"vein over a playing cell without Accessible",
         {kMainEmpty, {"Resource veins", {}}},
         [](const Cell& c) {
             // The same layer over plain floor does not turn the cell into a vein. Without
             // Accessible it still takes the cell out of play and clears the chip.
             EXPECT_EQ(c.CellType, CellType::CT_Normal);
             EXPECT_FALSE(c.Enabled);
             EXPECT_EQ(c.ChipType, ChipType::None);
         }},
        {"chest anchor",
         {{"TreasureChests", {{"ChestType", "goldenkey"}, {"Accessible", "1"}}}},
         [](const Cell& c) {
             EXPECT_EQ(c.CellType, CellType::CT_TreasureChest);
             EXPECT_TRUE(c.TileAttributes.ContainsAttr(CellAttribute::CA_TC_Start));
             ASSERT_TRUE(Alive(c.ChestObject));
             EXPECT_EQ(c.ChestObject->layer, 9);
         }},
        {"chest over a crate",
         {kMainEmpty, {"Blockers", {{"cell_type", "crate"}}}, {"TreasureChests", {{"Accessible", "1"}}}},
         [](const Cell& c) {
             // A cell holding a crate refuses the chest: it keeps its type and does not get the
             // start attribute, although the chest tile itself is accessible.
             EXPECT_EQ(c.CellType, CellType::CT_Crate);
             EXPECT_FALSE(c.TileAttributes.ContainsAttr(CellAttribute::CA_TC_Start));
         }},
        {"embellishment of area 0",
         {{"Grid Embellishments", {{"Accessible", "1"}, {"LayerSubIndex", "2"}}}},
         [](const Cell& c) {
             EXPECT_EQ(c.CellType, CellType::CT_Embelishment);
             // There is no base layer in this stack, so the 0 comes from the embellishment layer;
             // a cell that nothing assigned would still have -1.
             EXPECT_EQ(c.AreaIndex, 0);
             ASSERT_EQ(c.BorderEmbelishmentObjects.size(), 1u);
             const auto& art = c.BorderEmbelishmentObjects[0];
             EXPECT_TRUE(art->activeSelf());
             auto* r = art->GetComponent<eng::SpriteRenderer>();
             EXPECT_EQ(r->sortingLayerName, "Grid_embelishments");
             EXPECT_EQ(r->sortingOrder, 500);
         }},
        {"embellishment of area 2 with an animation",
         {kMainEmpty, {"Grid Embellishments-2", {{"Animation", "Torch"}}}},
         [](const Cell& c) {
             // The number in the embellishment's layer name replaces the area 0 that "Main" had
             // given the cell. The art is hidden as well, while the art of area 0 in the case
             // above is active.
             EXPECT_EQ(c.AreaIndex, 2);
             EXPECT_FALSE(c.Enabled) << "an embellishment that is not accessible takes the cell out of play";
             EXPECT_EQ(c.CellType, CellType::CT_Normal);
             ASSERT_EQ(c.BorderEmbelishmentObjects.size(), 1u);
             const auto& art = c.BorderEmbelishmentObjects[0];
             EXPECT_FALSE(art->activeSelf());
             EXPECT_NE(art->FindChild("Torch"), nullptr) << "the lower-cased name finds the animation";
         }},
    });
}

// The depleted picture is found by adding 6 to the vein's local id and looking that up in the same
// tile set. Vein 0 leads to 6, which exists; vein 3 leads to 9, which does not, and that gives the
// warning.
TEST_F(CellSetupTest, DepletedVeinPictureIsTheTileSixFurtherOn) {
    log.ExpectWarning("the vein tile 3 has no depleted picture");
    Mapweave::TileSet set;
    set.FirstId = 10;
    for (int local : {0, 6}) {
        auto t = std::make_unique<Mapweave::Tile>();
        t->CurrentID = local;
        t->TileSprite.name = "veins_" + std::to_string(local);
        // The set is keyed by global number, FirstId plus local id, so the two tiles are stored
        // under 10 and 16. CurrentID holds the local number alone, and a lookup has to add FirstId
        // again.
        set.Tiles[static_cast<uint32_t>(10 + local)] = std::move(t);
    }
    for (int local : {0, 3}) {
        Cell& cell = MakeCell(local, 0);
        auto tile = MakeTile(&cell, "Resource veins", {{"Accessible", "1"}});
        tile->TileSet = &set;
        tile->CurrentID = local;
        auto* veinRenderer = tile->ArtObject->GetComponent<eng::SpriteRenderer>();
        // These values differ from what the other cases use, so finding them on the depleted
        // object proves that they were copied from the vein. They are set before OnAddTileToCell
        // because the copy is made during that call.
        veinRenderer->sortingLayerName = "Obstacles";
        veinRenderer->sortingOrder = 42;
        cell.OnAddTileToCell(*tile, MakeLayer("Resource veins"), 1);

        // The depleted object is made in advance and kept inactive, and it exists even when no
        // picture was found. In that case its sprite has an empty name, so code that shows it need
        // not test for a missing object.
        ASSERT_TRUE(Alive(cell.FixedCellObject));
        EXPECT_EQ(cell.FixedCellObject->name(), "RV-depleted");
        EXPECT_FALSE(cell.FixedCellObject->activeSelf());
        auto* r = cell.FixedCellObject->GetComponent<eng::SpriteRenderer>();
        EXPECT_EQ(r->sortingLayerName, "Obstacles");
        EXPECT_EQ(r->sortingOrder, 42);
        EXPECT_EQ(r->sprite.name, local == 0 ? "veins_6" : "");
    }
}

// ---------------------------------------------------------------- edges, cave, items, pieces

TEST_F(CellSetupTest, EdgesCaveItemsAndPiecesLayers) {
    Run({
        {"edge of area 0",
         {{"Edges", {}}},
         [](const Cell& c) {
             // Plain edges go to BorderObjects and make IsEdge true. The overlay and embellishment
             // layers further down go to BorderEmbelishmentObjects and leave this list empty.
             ASSERT_EQ(c.BorderObjects.size(), 1u);
             EXPECT_TRUE(c.IsEdge());
             EXPECT_TRUE(c.BorderObjects[0]->activeSelf());
             EXPECT_EQ(c.BorderObjects[0]->layer, 9);
             EXPECT_EQ(c.AreaIndex, 0);
         }},
        {"edge of area 1",
         {{"Edges-1", {}}},
         [](const Cell& c) {
             ASSERT_EQ(c.BorderObjects.size(), 1u);
             // Edges follow the rule for areas: art of area 0 is active at once, and art of area 1
             // waits inactive.
             EXPECT_FALSE(c.BorderObjects[0]->activeSelf());
             EXPECT_EQ(c.AreaIndex, 1);
         }},
        {"edge overlay and embellishment",
         {{"Edges Overlay", {}}, {"Edges Embelishments", {}}},
         [](const Cell& c) {
             EXPECT_TRUE(c.BorderObjects.empty());
             EXPECT_EQ(c.BorderEmbelishmentObjects.size(), 2u);
             EXPECT_EQ(c.CellType, CellType::CT_Empty);
         }},
        {"secret cave entrance",
         {kMainEmpty, {"SecretCaveEntry-4", {}}},
         [](const Cell& c) {
             EXPECT_EQ(c.CellType, CellType::CT_SecretCaveEntrance);
             // As with the base layers, the number in the layer name is the area, and here it
             // replaces the 0 given by "Main".
             EXPECT_EQ(c.AreaIndex, 4);
             ASSERT_TRUE(Alive(c.CellObject));
             EXPECT_EQ(c.CellObject->layer, 9);
         }},
        {"rune rock",
         {kMainEmpty, {"Items", {{"isRune", "true"}}}},
         [](const Cell& c) {
             EXPECT_EQ(c.CellType, CellType::CT_ItemInRock);
             // The rock changes the cell type and reserves the chip, but the tile type still
             // describes the floor. The map's own item art is removed, as it is for an item tile
             // without a rune in the next case.
             EXPECT_EQ(c.TileType, TileType::TT_Normal_2);
             EXPECT_EQ(c.ChipType, ChipType::Reserved);
             EXPECT_EQ(LiveChildren(c, "Items"), 0);
         }},
        {"item tile without a rune",
         {kMainEmpty, {"Items", {}}},
         [](const Cell& c) {
             EXPECT_EQ(c.CellType, CellType::CT_Normal);
             EXPECT_EQ(LiveChildren(c, "Items"), 0);
         }},
        {"a bomb from the start",
         {kMainEmpty, {"Game Pieces", {{"chip_type", "15"}}}},
         [](const Cell& c) {
             // The number selects the piece, and a chip object of its own replaces the map's art.
             // A piece tile without chip_type loses its art too, but places nothing and leaves the
             // cell free.
             EXPECT_EQ(c.ChipType, ChipType::Bomb);
             EXPECT_EQ(NameOf(c.ChipObject), "Chip_Bomb");
             EXPECT_EQ(LiveChildren(c, "Game Pieces"), 0);
         }},
        {"a piece tile without chip_type",
         {kMainEmpty, {"Game Pieces", {}}},
         [](const Cell& c) {
             EXPECT_EQ(c.ChipType, ChipType::AvailableForPlacement);
             EXPECT_FALSE(c.ChipObject);
             EXPECT_EQ(LiveChildren(c, "Game Pieces"), 0);
         }},
        {"a layer of art only",
         {kMainEmpty, {"Decorations", {{"cell_type", "crate"}}}},
         [](const Cell& c) {
             // The layer name decides which rule applies, not the properties: "crate" on an
             // unknown layer has no effect, and the art stays where it is.
             EXPECT_TRUE(c.Enabled);
             EXPECT_EQ(c.TileType, TileType::TT_Normal_2);
             EXPECT_EQ(LiveChildren(c, "Decorations"), 1);
         }},
        {"names are compared with their case",
         {{"main", {{"cell_type", "empty"}}}},
         [](const Cell& c) { EXPECT_FALSE(c.Enabled); }},
    });
}

TEST_F(CellSetupTest, UnknownPieceNumbersAreRefused) {
    log.ExpectWarning("chip_type 57 is not a piece");
    log.ExpectWarning("chip_type -9 is not a piece");
    // One number above and one below the accepted values. A refused number leaves the cell as it
    // would be without the piece tile, open for a normal chip, so a bad map value costs one piece
    // and not the cell.
    for (const char* value : {"57", "-9"}) {
        const Cell& cell = Build({kMainEmpty, {"Game Pieces", {{"chip_type", value}}}});
        EXPECT_EQ(cell.ChipType, ChipType::AvailableForPlacement) << value;
        EXPECT_FALSE(cell.ChipObject);
    }
}

TEST_F(CellSetupTest, OrangeKeyIsOutlinedOnLevel12Only) {
    // The level is given twice, through the hook of the shared GameManager and as the argument of
    // Build. Both are changed together so that they agree, whichever of the two the rule reads.
    rw::core::GameManager::Instance()->hooks.currentLevelNumber = [] { return 12; };
    const Cell& outlined = Build({kMainEmpty, {"Game Pieces", {{"chip_type", "18"}}}}, 12, 0, 0);
    ASSERT_TRUE(Alive(outlined.ChipObject));
    EXPECT_NE(outlined.ChipObject->FindChild("BaseTile_2_outline"), nullptr);

    rw::core::GameManager::Instance()->hooks.currentLevelNumber = [] { return 13; };
    const Cell& plain = Build({kMainEmpty, {"Game Pieces", {{"chip_type", "18"}}}}, 13, 1, 0);
    ASSERT_TRUE(Alive(plain.ChipObject));
    // The same piece on level 13 is still created, but without the outline child.
    EXPECT_EQ(plain.ChipObject->FindChild("BaseTile_2_outline"), nullptr);
}

} // namespace
} // namespace rwtest

// ---------------------------------------------------------------- rules from map files

namespace rwtest {
namespace {

// Runs the same rules through the real path: map text is parsed, the map builds its own cells, and
// the checks read them by position. This also covers layer order and property reading, which the
// hand-built stacks supply themselves.
class CellSetupMapTest : public CellFixture {
protected:
    // The constructor is handed the map text and reports through the callback, so the engine is
    // run until that report arrives. The caller owns the map and must keep it while it uses the
    // cells, because GetCell hands out plain pointers.
    std::unique_ptr<Mapweave::Map> BuildFixture(const std::string& file, int level) {
        // Binary mode hands the bytes to the map as they are on disk, without any change to line
        // endings.
        std::ifstream in(std::filesystem::path(RUNEWICK_TEST_DATA) / "maps" / "layers" / file,
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A file that can't be opened leaves the text empty, so a wrong name or data path shows up
        // here under the file's name and not later as an odd map error.
        EXPECT_FALSE(text.str().empty()) << file;
        int reports = 0;
        auto map = std::make_unique<Mapweave::Map>(
            file, text.str(), "Levels", engine().CreateGameObject("Board"), nullptr, nullptr, 0, true,
            [&reports](Mapweave::Map&) { ++reports; }, Mapweave::Map::PlayerView{level, false});
        // The callback writes to a local variable, so the function must not return before the
        // report has come. Failure is checked afterwards, because a report by itself does not mean
        // that the build succeeded.
        RunUntil([&] { return reports > 0; }, 600, "map build");
        EXPECT_FALSE(map->Failed()) << map->Error();
        return map;
    }

    struct At {
        int x, y;
        const char* what;
        std::function<void(const Cell&)> check;
    };
    // Returns void so that ASSERT_NE can be used. A position without a cell ends the whole list,
    // since that points to a wrong map size, while a failed ASSERT inside a check ends just that
    // case.
    void Check(const Mapweave::Map& map, const std::vector<At>& cases) {
        for (const At& c : cases) {
            SCOPED_TRACE(eng::Cat(c.what, " at (", c.x, ", ", c.y, ")"));
            const Cell* cell = map.GetCell(c.x, c.y);
            ASSERT_NE(cell, nullptr);
            c.check(*cell);
        }
    }
};

TEST_F(CellSetupMapTest, BaseLayersAndBlockersFromAMapFile) {
    auto map = BuildFixture("base_and_blockers.tmx", 13);
    // Makes a check for the many cells where two types say enough. The inner lambda copies ct and
    // tt, since these parameters are gone by the time Check calls it.
    auto type = [](CellType ct, TileType tt) {
        return [=](const Cell& c) {
            EXPECT_EQ(c.CellType, ct);
            EXPECT_EQ(c.TileType, tt);
        };
    };
    Check(*map, {
                    {0, 0, "plain floor",
                     [](const Cell& c) {
                         EXPECT_TRUE(c.Enabled);
                         // At level 13 the level part alone is 4 x (13 mod 6) = 4, so 3 can't come
                         // from the formula. It shows that a ChipsSet given in the map file
                         // reaches the cell.
                         EXPECT_EQ(c.ChipsSet, 3);
                         EXPECT_EQ(c.TileType, TileType::TT_Normal_2);
                         EXPECT_EQ(c.ChipType, ChipType::AvailableForPlacement);
                         EXPECT_FALSE(c.TileObject);
                         EXPECT_TRUE(Alive(c.BaseTileObject));
                     }},
                    {1, 0, "gold tile", type(CellType::CT_Normal, TileType::TT_LevelTile)},
                    {2, 0, "dirt goal", type(CellType::CT_Normal, TileType::TT_Ground)},
                    {3, 0, "grass goal", type(CellType::CT_Normal, TileType::TT_Grass)},
                    {4, 0, "sand goal", type(CellType::CT_Normal, TileType::TT_Sand)},
                    {0, 1, "crate", type(CellType::CT_Crate, TileType::TT_Crate)},
                    {1, 1, "dirt blocker", type(CellType::CT_Crate, TileType::TT_Dirt)},
                    {2, 1, "top dirt", type(CellType::CT_Crate, TileType::TT_TopDirt)},
                    {3, 1, "iron bars", type(CellType::CT_IronBars, TileType::TT_IronBars)},
                    {4, 1, "gem blocker",
                     [](const Cell& c) {
                         EXPECT_EQ(c.CellType, CellType::CT_GemBlocker);
                         EXPECT_EQ(c.GemBlockerType, 2);
                     }},
                    {5, 1, "fog",
                     [](const Cell& c) {
                         EXPECT_EQ(c.CellType, CellType::CT_Fog);
                         EXPECT_EQ(c.ChipType, ChipType::AvailableForPlacement);
                         ASSERT_TRUE(Alive(c.BlockerObject));
                         EXPECT_NE(c.BlockerObject->FindChild("FogTileEffect"), nullptr);
                     }},
                    {0, 2, "web", type(CellType::CT_SpiderWeb, TileType::TT_Normal_2)},
                    {1, 2, "crate over gold",
                     [](const Cell& c) {
                         EXPECT_TRUE(c.ContainsUnderBlockerTile);
                         EXPECT_EQ(c.UnderBlockerTileType, TileType::TT_LevelTile);
                     }},
                    {2, 2, "ice",
                     [](const Cell& c) {
                         EXPECT_EQ(c.Ice, 2);
                         EXPECT_FALSE(c.Enabled);
                     }},
                    {3, 2, "double chain",
                     [](const Cell& c) {
                         EXPECT_EQ(c.Chain, 2);
                         // The cell is enabled and still reports that it will have no chip, so
                         // Enabled alone is not enough to predict a chip on a double chain.
                         EXPECT_TRUE(c.WillHaveChip() == false);
                         EXPECT_TRUE(c.Enabled);
                     }},
                    {4, 2, "single chain", [](const Cell& c) { EXPECT_EQ(c.Chain, 1); }},
                    {0, 3, "locked dirt of area 2",
                     [](const Cell& c) {
                         EXPECT_EQ(c.AreaIndex, 2);
                         EXPECT_TRUE(c.Locked);
                         EXPECT_FALSE(c.Visible);
                         EXPECT_EQ(c.ChipsSet, 6) << "2 + 4 x (13 mod 6)";
                         ASSERT_TRUE(Alive(c.TileObject));
                         EXPECT_FALSE(c.TileObject->activeSelf());
                     }},
                    {1, 3, "crate in a locked area",
                     [](const Cell& c) {
                         // The blocker in a locked area is built together with the map and stays
                         // inactive, the same result as for the hand-built stack on "New-1".
                         ASSERT_TRUE(Alive(c.BlockerObject));
                         EXPECT_FALSE(c.BlockerObject->activeSelf());
                     }},
                    {5, 3, "no tile at all",
                     [](const Cell& c) {
                         // A position without a tile still has a cell object, so GetCell does not
                         // return null for it. Code that walks the board has to look at Enabled or
                         // the type.
                         EXPECT_FALSE(c.Enabled);
                         EXPECT_EQ(c.CellType, CellType::CT_Empty);
                     }},
                });
}

TEST_F(CellSetupMapTest, CoverLayersFromAMapFile) {
    auto map = BuildFixture("covers.tmx", 1);
    Check(*map,
          {
              {0, 0, "obstacle",
               [](const Cell& c) {
                   EXPECT_EQ(c.Obstacleid, 2);
                   EXPECT_TRUE(c.DisabledByObstacle);
                   EXPECT_FALSE(c.Enabled);
                   EXPECT_EQ(c.CellType, CellType::CT_Obstacle);
               }},
              {1, 0, "accessible obstacle",
               [](const Cell& c) {
                   EXPECT_TRUE(c.Enabled);
                   EXPECT_TRUE(c.TileAttributes.ContainsAttr(CellAttribute::CA_OB_OpenOnRepair));
                   EXPECT_TRUE(c.TileAttributes.ContainsAttr(CellAttribute::CA_NoPopup));
                   EXPECT_TRUE(c.TileAttributes.ContainsAttr(CellAttribute::CA_OB_Accessible));
               }},
              {2, 0, "portal", [](const Cell& c) { EXPECT_EQ(c.Obstacleid, 1003); }},
              {3, 0, "vein over a playing cell",
               [](const Cell& c) {
                   // The vein leaves a playing cell its type, so here CellType does not show that
                   // a vein is present; the attribute and the depleted object do.
                   EXPECT_EQ(c.CellType, CellType::CT_Normal);
                   EXPECT_TRUE(c.TileAttributes.ContainsAttr(CellAttribute::CA_RV_Accessible));
                   EXPECT_EQ(NameOf(c.FixedCellObject), "RV-depleted");
               }},
              {4, 0, "chest anchor",
               [](const Cell& c) {
                   EXPECT_TRUE(c.TileAttributes.ContainsAttr(CellAttribute::CA_TC_Start));
                   EXPECT_TRUE(Alive(c.ChestObject));
               }},
              {5, 0, "embellishment of a typed obstacle",
               [](const Cell& c) {
                   EXPECT_FALSE(c.Enabled);
                   EXPECT_EQ(c.AreaIndex, 1);
                   ASSERT_EQ(c.BorderEmbelishmentObjects.size(), 1u);
                   EXPECT_FALSE(c.BorderEmbelishmentObjects[0]->activeSelf());
               }},
              {0, 1, "animated embellishment",
               [](const Cell& c) {
                   // This embellishment leaves the cell in play, unlike the animated one in the
                   // hand-built cases, which has no Accessible and disables its cell.
                   EXPECT_TRUE(c.Enabled);
                   ASSERT_EQ(c.BorderEmbelishmentObjects.size(), 1u);
                   EXPECT_NE(c.BorderEmbelishmentObjects[0]->FindChild("Torch"), nullptr);
               }},
              {1, 1, "rune rock",
               [](const Cell& c) {
                   EXPECT_EQ(c.CellType, CellType::CT_ItemInRock);
                   // The rock's map art can no longer be found by its layer name, because the rule
                   // removed it. The art-only "Decor" layer below is the opposite case, where the
                   // object must still be there.
                   EXPECT_EQ(c.GetObjectFromLayer("Items"), nullptr);
               }},
              {2, 1, "starting bomb", [](const Cell& c) { EXPECT_EQ(NameOf(c.ChipObject), "Chip_Bomb"); }},
              {3, 1, "starting stone", [](const Cell& c) { EXPECT_EQ(c.ChipType, ChipType::Stone); }},
              {4, 1, "cave entrance",
               [](const Cell& c) {
                   EXPECT_EQ(c.CellType, CellType::CT_SecretCaveEntrance);
                   EXPECT_EQ(c.AreaIndex, 2);
               }},
              {5, 1, "art-only layer",
               [](const Cell& c) {
                   EXPECT_EQ(c.TileType, TileType::TT_Normal_2);
                   EXPECT_NE(c.GetObjectFromLayer("Decor"), nullptr);
               }},
              {0, 2, "crate under an inaccessible obstacle",
               [](const Cell& c) {
                   EXPECT_EQ(c.TileType, TileType::TT_Normal_2);
                   EXPECT_EQ(c.CellType, CellType::CT_Obstacle);
               }},
              {1, 2, "crate under an accessible obstacle",
               [](const Cell& c) { EXPECT_EQ(c.CellType, CellType::CT_Crate); }},
              {4, 2, "edge overlay on a playing cell",
               [](const Cell& c) {
                   // An edge overlay is decoration: it is added to the list of embellishments and
                   // does not take a playing cell out of play.
                   EXPECT_EQ(c.BorderEmbelishmentObjects.size(), 1u);
                   EXPECT_TRUE(c.Enabled);
               }},
              {5, 2, "board edge",
               [](const Cell& c) {
                   // The border cell is recognised from its edge art and is not enabled, so a
                   // position on the rim of the board never counts as a playing cell by accident.
                   EXPECT_TRUE(c.IsBorder());
                   EXPECT_FALSE(c.Enabled);
               }},
          });
}

} // namespace
} // namespace rwtest
