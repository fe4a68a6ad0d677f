/*
 * Checks how a board cell and its small value types behave: position arithmetic, attribute sets,
 * the grid view, art refresh, chip swaps and shakes, and saving and loading. The cell tests share
 * one pattern: make a cell through the fixture, set its public fields by hand, call the matching
 * update method, then look at the child objects and counters it leaves. Setting a field draws
 * nothing by itself, so the update call has to come after the assignment. Removal and fades take
 * engine time, which is why tests call Step before they expect a child to be gone, and why a
 * dropped reference and a vanished object are checked apart.
 */
#include "board/model/Cell.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_set>

#include "board/model/Blocker.h"
#include "board/model/BoardPos.h"
#include "board/model/CellAttributes.h"
#include "board/model/CellGrid.h"
#include "board/model/CellTremble.h"
#include "board/model/MatchConsts.h"
#include "board/model/TileAreaClip.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "profile/QuestsSO.h"
#include "profile/SavedLevelData.h"
#include "tests/board/CellTestSupport.h"

namespace rwtest {
namespace {

using rw::board::CellAttribute;
using rw::board::CellAttributes;
using rw::board::CellTremble;
using rw::board::MatchConsts;
using rw::profile::CellSaveData;
using rw::profile::ItemType;

// ---------------------------------------------------------------- vocabulary

TEST(BoardVocabulary, PositionArithmeticTruncatesAndWraps) {
    // Division rounds toward zero on both axes: 7 / 2 gives 3, and -3 / 2 gives -1, not the -2
    // that flooring would give.
    EXPECT_EQ(BoardPos(7, -3) / 2, BoardPos(3, -1));
    EXPECT_EQ(BoardPos(-7, 7) / -2, BoardPos(3, -3));
    // A zero divisor has to give the zero position, because integer division by zero is undefined
    // in C++ and stops the program on many machines.
    EXPECT_EQ(BoardPos(5, 5) / 0, BoardPos(0, 0));
    // Overflow must wrap: INT32_MAX + 1 becomes INT32_MIN. Plain signed addition would be
    // undefined here, so the operator cannot simply add two ints.
    EXPECT_EQ(BoardPos(INT32_MAX, INT32_MIN) + BoardPos(1, 0), BoardPos(INT32_MIN, INT32_MIN));
    EXPECT_EQ(BoardPos(INT32_MIN, 0) - BoardPos(1, 0), BoardPos(INT32_MAX, 0));
    // The one quotient that does not fit: negating INT32_MIN gives 2147483648, one more than
    // INT32_MAX. The result wraps back to INT32_MIN while y divides as usual.
    EXPECT_EQ(BoardPos(INT32_MIN, 3) / -1, BoardPos(INT32_MIN, -3));
    EXPECT_EQ(BoardPos(2, -3) * 4, BoardPos(8, -12));
    EXPECT_EQ(rw::board::ToString(rw::board::BoardPosZero), "(0, 0)");
    EXPECT_EQ(rw::board::ToString(BoardPos(3, 4)), "(3, 4)");
    // The formula is written out so that a change of constants or of axis order shows; for (2, 5)
    // it comes to 8993 + 46 + 5 = 9044.
    EXPECT_EQ(rw::board::GetHashCode(BoardPos(2, 5)), 8993 + 23 * 2 + 5);
    EXPECT_FLOAT_EQ(rw::board::DistanceTo(BoardPos(0, 0), BoardPos(3, 4)), 5.0f);
    // One cell is 62 units on screen on both axes: 2 * 62 = 124 and 3 * 62 = 186.
    EXPECT_EQ(rw::board::ToVector2ScreenPos(BoardPos(2, 3)), eng::Vec2(124, 186));
    EXPECT_FLOAT_EQ(MatchConsts::HALF_AREA_SIZE.x, 7.5f);

    // Needs hashing and equality to agree: the repeated (1, 2) collapses into one entry, while (2,
    // 1) with its axes swapped stays a separate one, leaving two.
    std::unordered_set<BoardPos> set{{1, 2}, {1, 2}, {2, 1}};
    EXPECT_EQ(set.size(), 2u);
}

TEST(BoardVocabulary, AttributeSetIsASetNotACounter) {
    CellAttributes a;
    a.AddAttr(CellAttribute::CA_Key);
    a.AddAttr(CellAttribute::CA_Key);
    // One removal undoes both additions. Code that adds the same attribute from two places cannot
    // count on the second one surviving a removal.
    a.RemAttr(CellAttribute::CA_Key);
    EXPECT_FALSE(a.ContainsAttr(CellAttribute::CA_Key));
    // Removing an attribute that was not added must pass without harm, so callers need no check
    // beforehand.
    a.RemAttr(CellAttribute::CA_NoPopup);

    CellAttributes b;
    b.AddAttr(CellAttribute::CA_DontMove);
    a.AddAttr(b);
    a.AddAttr(a); // a union with itself must not walk a set it grows
    // The copy must own its contents: the Reset on the next line empties the source, and the copy
    // still has to hold CA_DontMove.
    CellAttributes copy(a);
    a.Reset();
    EXPECT_TRUE(copy.ContainsAttr(CellAttribute::CA_DontMove));
    EXPECT_FALSE(a.ContainsAttr(CellAttribute::CA_DontMove));
}

// ---------------------------------------------------------------- identity and predicates

using CellTest = CellFixture;

// A view's sides come from the map's header and its cells from what was built: a view whose
// cells stop short of its sides, or whose sides are damaged, must not read past its cells.
TEST_F(CellTest, ACellViewReadsOnlyTheWholeRowsItHolds) {
    // Cells lie row by row, so with a width of 2 the index is y * 2 + x and (1, 1) sits at 3. The
    // fifth cell begins a third row that has no second cell, which gives the partial row used
    // below.
    Cell* const held[5] = {&MakeCell(0, 0), &MakeCell(1, 0), &MakeCell(0, 1), &MakeCell(1, 1), &MakeCell(0, 2)};
    struct Case {
        const char* name;
        size_t count;
        int width, height, x, y;
        int found; // index into held, -1 for none
    };
    for (const Case& c : std::vector<Case>{
             {"a held cell", 4, 2, 2, 1, 1, 3},
             {"the row the cells stop inside", 5, 2, 3, 0, 2, -1},
             {"a row beyond the cells", 4, 2, 5, 1, 3, -1},
             {"a negative width", 5, -2, 2, 0, 0, -1},
             {"a negative height", 5, 2, -1, 0, 0, -1},
             {"left of the map", 4, 2, 2, -1, 0, -1},
         }) {
        // The count is passed apart from the sides, so the two can disagree. With 5 cells and a
        // width of 2 just 5 / 2 = 2 whole rows are readable, and (0, 2) yields null even though
        // its index 4 is within the array.
        const rw::board::CellGrid grid(held, c.count, c.width, c.height, eng::detail::g_registryEpoch);
        EXPECT_EQ(grid.At(c.x, c.y), c.found < 0 ? nullptr : held[c.found]) << c.name;
    }
}

TEST_F(CellTest, InitializeGivesTheKeyAndAnEmptyUnplayableCell) {
    Cell& cell = MakeCell(3, 7);
    // The key packs both coordinates into one number, here 3 * 10000 + 7 = 30007.
    EXPECT_EQ(cell.GetUniqueId(), 30007);
    // -1 stands for no obstacle and no area; zero would not do, since area 0 is a valid value in
    // the saved records further down.
    EXPECT_EQ(cell.Obstacleid, -1);
    EXPECT_EQ(cell.AreaIndex, -1);
    EXPECT_EQ(cell.TileType, TileType::TT_None);
    EXPECT_EQ(cell.HiddenItem, ItemType::None);
    EXPECT_FALSE(cell.WillHaveChip());
    // Switching the cell on is not enough while its tile is still TT_None; both conditions have to
    // hold.
    cell.Enabled = true;
    EXPECT_FALSE(cell.WillHaveChip()) << "an enabled cell without a tile never gets a chip";
    EXPECT_EQ(cell.GetScreenPosition(), eng::Vec2(186, 434));
}

// The first rows change the tile alone; the last three keep a plain tile and add one obstacle
// each, a lock, a chain or ice, so a failing row points to the condition that broke.
TEST_F(CellTest, WillHaveChipNeedsAFreePlainOrGoalTile) {
    struct Case {
        TileType tile;
        bool locked;
        int chain;
        int ice;
        bool expected;
    };
    const Case cases[] = {
        {TileType::TT_Normal_1, false, 0, 0, true},  {TileType::TT_Normal_2, false, 0, 0, true},
        {TileType::TT_Ground, false, 0, 0, true},    {TileType::TT_Sand, false, 0, 0, true},
        {TileType::TT_LevelTile, false, 0, 0, true}, {TileType::TT_Crate, false, 0, 0, false},
        {TileType::TT_ItemRock, false, 0, 0, false}, {TileType::TT_Normal_1, true, 0, 0, false},
        {TileType::TT_Normal_1, false, 1, 0, false}, {TileType::TT_Normal_1, false, 0, 2, false},
    };
    // One cell serves all rows, so the loop sets every input again each time; a field left out
    // would carry over from the row before.
    Cell& cell = MakeCell();
    for (const Case& c : cases) {
        cell.Enabled = true;
        cell.TileType = c.tile;
        cell.Locked = c.locked;
        cell.Chain = c.chain;
        cell.Ice = c.ice;
        EXPECT_EQ(cell.WillHaveChip(), c.expected) << rw::profile::EnumName(c.tile) << " locked " << c.locked
                                                   << " chain " << c.chain << " ice " << c.ice;
    }
}

// ---------------------------------------------------------------- art refresh

TEST_F(CellTest, ChipArtFollowsTheChipKind) {
    Cell& cell = MakeCell();
    cell.Visible = true;
    // The flip is set before the art exists, because a new chip object takes its scale from the
    // cell when it is made.
    cell.FlippedScale = {-1, 1, 1};
    // A leftover from an earlier chip. The refresh must clear it, or the new chip would inherit a
    // property that belonged to the old one.
    cell.ChipAttributes.AddAttr(CellAttribute::CA_Key);

    cell.ChipType = ChipType::Shield;
    cell.UpdateChipObject();
    ASSERT_TRUE(Alive(cell.ChipObject));
    EXPECT_EQ(cell.ChipObject->name(), "Chip_5_1");
    EXPECT_EQ(cell.ChipObject->parent(), &cell.gameObject());
    EXPECT_EQ(cell.ChipObject->transform().localScale, eng::Vec3(-1, 1, 1));
    EXPECT_TRUE(cell.ChipObject->activeSelf());
    EXPECT_TRUE(cell.ContainedChip);
    EXPECT_FALSE(cell.ChipAttributes.ContainsAttr(CellAttribute::CA_Key));

    // Keeps hold of the old art, since the cell lets go of its own reference during the refresh
    // and the object is only marked for destruction at that point.
    const Cell::ObjectRef old = cell.ChipObject;
    // This kind has no art, so the refresh removes the old chip and makes none in its place. The
    // attributes are cleared on this path too.
    cell.ChipType = ChipType::AvailableForPlacement;
    cell.ChipAttributes.AddAttr(CellAttribute::CA_Key);
    cell.UpdateChipObject();
    EXPECT_TRUE(old->IsDestroying());
    EXPECT_FALSE(cell.ChipObject);
    EXPECT_FALSE(cell.ChipAttributes.ContainsAttr(CellAttribute::CA_Key));

    cell.ChipType = ChipType::PortalGem;
    // An invisible cell still gets its chip object, just switched off, so that showing the cell
    // later only needs to activate it.
    cell.Visible = false;
    cell.UpdateChipObject();
    EXPECT_EQ(NameOf(cell.ChipObject), "Chip_PortalGem");
    EXPECT_FALSE(cell.ChipObject->activeSelf());
}

TEST_F(CellTest, IceShowsCrackedIceUntilItBreaks) {
    Cell& cell = MakeCell();
    cell.Visible = true;
    int dirty = 0;
    // The hook counts how often the cell reports the big map as out of date.
    Cell::SetHooks({.markSuperMapDirty = [&] { ++dirty; }, .addShine = {}});
    cell.Ice = 2;
    cell.UpdateIceObject(false);
    EXPECT_EQ(NameOf(cell.BlockerObject), "IceTile_2");

    cell.Ice = 1;
    // The flag asks for the break effect, which becomes a separate child beside the new ice art
    // and so outlives the swap from IceTile_2 to IceTile_1.
    cell.UpdateIceObject(true);
    EXPECT_EQ(NameOf(cell.BlockerObject), "IceTile_1");
    EXPECT_NE(cell.gameObject().FindChild("ice_destroy_anim"), nullptr);

    cell.Ice = 0;
    cell.UpdateIceObject(true);
    EXPECT_FALSE(cell.BlockerObject);
    // Three refreshes give three reports: the first drawing, the crack and the final removal. The
    // unanimated call counts as well.
    EXPECT_EQ(dirty, 3);

    // The break effect goes after its time on its own.
    Step(60, 0.1f);
    EXPECT_EQ(cell.gameObject().FindChild("ice_destroy_anim"), nullptr);
}

TEST_F(CellTest, BrokenChainRaisesTheLevelAreaAndQuestCounters) {
    // The unlock effect's template cannot be found in this test, so the warning is announced
    // before the calls that cause it.
    log.ExpectWarning("Template not found: Prefabs/Match3/Board/Effects/Unlock_");
    Cell& cell = MakeCell();
    cell.Visible = true;
    cell.AreaIndex = 1;
    rw::profile::MatchLevelData board;
    rw::profile::FieldAreaData area;
    board.AreaData.Set(1, area);

    cell.Chain = 2;
    // The first drawing passes no level data and no animation, so it counts nothing; the totals
    // below come from the two later calls alone.
    cell.UpdateChainObject(nullptr, false);
    EXPECT_EQ(NameOf(cell.BlockerObject), "ChainTile_2");

    cell.Chain = 1;
    cell.UpdateChainObject(&board, true);
    EXPECT_EQ(NameOf(cell.BlockerObject), "ChainTile_1");
    cell.Chain = 0;
    cell.UpdateChainObject(&board, true);
    EXPECT_FALSE(cell.BlockerObject);

    const auto quest = rw::profile::QuestsSO::QuestRequirement::DestroyLocks;
    // Two chain breaks, 2 to 1 and 1 to 0, give 2 in each of the three places: the level, area 1
    // and the quest.
    EXPECT_EQ(board.BadgeStatistic.ClearedChains, 2);
    EXPECT_EQ(board.AreaData[1].BadgeStatistic.ClearedChains, 2);
    EXPECT_EQ(board.TempQuestRequirements[quest], 2);

    // A cell outside every known area still counts for the level.
    cell.AreaIndex = 7;
    // Chain is already 0 here and the count still rises from 2 to 3. The call itself is what
    // counts, so a caller must make it once for each broken layer.
    cell.UpdateChainObject(&board, true);
    EXPECT_EQ(board.BadgeStatistic.ClearedChains, 3);
    // Looking up area 7 must not create an entry for it as a side effect.
    EXPECT_EQ(board.AreaData.Count(), 1);
}

TEST_F(CellTest, ClearedPlainTileFadesOutThenGoes) {
    Cell& cell = MakeCell();
    eng::GameObject* tile = engine().CreateGameObject("Main", &cell.gameObject());
    auto* renderer = tile->AddComponent<eng::SpriteRenderer>();
    cell.TileObject = tile;

    // TT_Ground still counts as a goal, so the refresh has to leave the tile alone. Only the
    // change to a plain kind below starts the fade.
    cell.TileType = TileType::TT_Ground;
    cell.UpdateTileObject();
    EXPECT_TRUE(Alive(cell.TileObject)) << "a goal tile that is still a goal stays";

    cell.TileType = TileType::TT_Normal_2;
    cell.UpdateTileObject();
    // The cell drops its reference at once, while the object lives on as a child until the fade is
    // over. Code that needs the fading tile cannot reach it through TileObject.
    EXPECT_FALSE(cell.TileObject);
    Step(1, 0.1f);
    EXPECT_GT(renderer->color.a, 0.0f);
    EXPECT_LT(renderer->color.a, 1.0f);
    // The fade is done by 0.1 + 0.15 = 0.25 s; the extra Step leaves room for the object's
    // removal, which follows the end of the fade.
    Step(1, 0.15f);
    Step();
    EXPECT_EQ(cell.gameObject().FindChild("Main"), nullptr);
}

TEST_F(CellTest, UnInitStopsTheCellsTweens) {
    Cell& cell = MakeCell();
    eng::GameObject* tile = engine().CreateGameObject("Main", &cell.gameObject());
    tile->AddComponent<eng::SpriteRenderer>();
    cell.TileObject = tile;
    cell.TileType = TileType::TT_Normal_1;
    // Starts the fade, which also clears TileObject.
    cell.UpdateTileObject();
    cell.TileObject = tile; // the map's clean-up reaches the fading tile through the cell
    cell.UnInit();
    // One second in all, well past the 0.25 s in which the fade test sees its tile go. If the
    // tween were still running, the tile would have been removed by now.
    Step(10, 0.1f);
    EXPECT_NE(cell.gameObject().FindChild("Main"), nullptr);
}

TEST_F(CellTest, BuriedItemArtIsOnePieceThatARefreshReplaces) {
    Cell& cell = MakeCell();
    cell.Visible = true;
    cell.CellType = CellType::CT_ItemInRock;
    eng::GameObject* rock = engine().CreateGameObject("Main", &cell.gameObject());
    cell.TileObject = rock;
    cell.HiddenItem = ItemType::diamond;
    // Called twice on purpose: the second call must replace the first holder, not add another.
    cell.UpdateItemInRock();
    cell.UpdateItemInRock();

    int holders = 0;
    for (auto* child : cell.gameObject().children()) {
        // A destroyed child stays in the list until the engine removes it, so holders on their way
        // out are left out of the count.
        if (child->name() == "topBorder" && !child->IsDestroying())
            ++holders;
    }
    EXPECT_EQ(holders, 1);
    ASSERT_TRUE(Alive(cell.ItemInRockObject));
    ASSERT_EQ(cell.ItemInRockObject->children().size(), 1u);
    eng::GameObject* picture = cell.ItemInRockObject->children()[0];
    // The holder keeps its size and the picture inside it is scaled down to 0.55.
    EXPECT_EQ(picture->transform().localScale, eng::Vec3(0.55f, 0.55f, 0.55f));
    EXPECT_EQ(picture->GetComponent<eng::SpriteRenderer>()->sortingLayerName, "Blockers");
    EXPECT_NE(picture->GetComponent<rw::board::TileAreaClip>(), nullptr) << "only the item's middle shows";
    // The rock and the item's holder must end up on the same layer, so the refresh changes the
    // tile object too, not just the item.
    EXPECT_EQ(rock->layer, 9);
    EXPECT_EQ(cell.ItemInRockObject->layer, 9);

    cell.HiddenItem = ItemType::None;
    cell.UpdateItemInRock();
    EXPECT_FALSE(cell.ItemInRockObject);
}

TEST_F(CellTest, UpdateVisibleFadesInWhatItShows) {
    Cell& cell = MakeCell();
    cell.ChipType = ChipType::Food;
    cell.UpdateChipObject();
    eng::GameObject* edge = engine().CreateGameObject("Edges", &cell.gameObject());
    auto* edgeRenderer = edge->AddComponent<eng::SpriteRenderer>();
    cell.BorderObjects.push_back(edge);
    // Switched off first, so the check below proves that UpdateVisible turned the edge on.
    edge->SetActive(false);

    cell.Visible = true;
    cell.UpdateVisible(true);
    EXPECT_TRUE(cell.ChipObject->activeSelf());
    EXPECT_TRUE(edge->activeSelf());
    // The edge is active but fully transparent right after the call; without this start value it
    // would flash at full strength before fading in.
    EXPECT_FLOAT_EQ(edgeRenderer->color.a, 0.0f);
    Step(8, 0.1f);
    EXPECT_FLOAT_EQ(edgeRenderer->color.a, 1.0f);

    cell.Visible = false;
    // Without the animation flag, hiding takes effect at once: no Step is needed before the
    // checks.
    cell.UpdateVisible(false);
    EXPECT_FALSE(edge->activeSelf());
    EXPECT_FALSE(cell.ChipObject->activeSelf());
}

// ---------------------------------------------------------------- chips

TEST_F(CellTest, SwapChipExchangesKindsArtAndAttributes) {
    Cell& a = MakeCell(0, 0);
    Cell& b = MakeCell(1, 0);
    a.ChipType = ChipType::Food;
    a.UpdateChipObject();
    // Added after the art refresh, because UpdateChipObject clears the chip's attributes.
    a.ChipAttributes.AddAttr(CellAttribute::CA_DontMove);
    b.ChipType = ChipType::AvailableForPlacement; // no art on this side
    // Moves the chip off its rest position, as if caught in mid-motion, so the check for zero
    // after the swap means something.
    a.ChipObject->transform().localPosition = {0.3f, 0.1f, 0};

    a.SwapChip(b);
    EXPECT_EQ(a.ChipType, ChipType::AvailableForPlacement);
    EXPECT_EQ(b.ChipType, ChipType::Food);
    // The side that receives the artless kind must end with no object, not with a reference to the
    // chip that has moved away.
    EXPECT_FALSE(a.ChipObject);
    ASSERT_TRUE(b.ChipObject);
    EXPECT_EQ(b.ChipObject->parent(), &b.gameObject());
    EXPECT_EQ(b.ChipObject->transform().localPosition, eng::Vec3(0, 0, 0));
    EXPECT_TRUE(b.ChipAttributes.ContainsAttr(CellAttribute::CA_DontMove));
    EXPECT_FALSE(a.ChipAttributes.ContainsAttr(CellAttribute::CA_DontMove));

    // Swapping a cell with itself must change nothing; an exchange that clears one side first
    // would lose the chip.
    b.SwapChip(b);
    EXPECT_EQ(b.ChipType, ChipType::Food);
}

TEST_F(CellTest, ShakeMovesTheChipInStepsAndPutsItBack) {
    // A fixed seed makes the offsets repeatable, so the limits on the number of changes do not
    // depend on chance.
    eng::Random::Cosmetic().Seed(7);
    Cell& cell = MakeCell();
    cell.ChipType = ChipType::Food;
    cell.UpdateChipObject();
    cell.ChipTremble = std::make_unique<CellTremble>();
    // The offsets stay within 0.05 on each axis and the shake lasts 0.3 s.
    cell.ChipTremble->StartTremble(0.05f, 0.3f);

    std::set<std::pair<float, float>> offsets;
    int changes = 0;
    eng::Vec3 last = cell.ChipObject->transform().localPosition;
    // 40 steps of 0.01 s are 0.4 s, enough to outlast the shake. The loop stops once the cell
    // drops its tremble object, but the step in which that happens is still measured.
    for (int i = 0; i < 40 && cell.ChipTremble; ++i) {
        cell.UpdateAnimations(0.01f);
        const eng::Vec3 now = cell.ChipObject->transform().localPosition;
        EXPECT_LE(std::abs(now.x), 0.05f);
        EXPECT_LE(std::abs(now.y), 0.05f);
        if (!(now == last))
            ++changes;
        last = now;
    }
    EXPECT_FALSE(cell.ChipTremble) << "the shake ends after its time";
    // 0.3 s / 0.02 s gives 15 offsets, and the return to the rest position makes 16.
    EXPECT_LE(changes, 16) << "a new offset at most every 0.02 s";
    EXPECT_GE(changes, 5);
    EXPECT_EQ(cell.ChipObject->transform().localPosition, eng::Vec3(0, 0, 0));
}

// ---------------------------------------------------------------- save and load

CellSaveData Record(CellType type, TileType tile) {
    // Builds a visible, enabled cell with a Food chip. Ice, chain, lock and position keep the
    // record's own defaults, so a test for a cell elsewhere on the map sets BoardPos itself; Load
    // ignores a differing position and logs a warning.
    CellSaveData data;
    data.Visible = true;
    data.CellType = type;
    data.Obstacleid = -1;
    data.AreaIndex = 0;
    data.ChipType = ChipType::Food;
    data.TileType = tile;
    data.HiddenItem = ItemType::None;
    data.UnderBlockerTileType = TileType::TT_None;
    data.Enabled = true;
    return data;
}

TEST_F(CellTest, SaveAndLoadRoundTripTheSavedFieldsOnly) {
    Cell& source = MakeCell(4, 2);
    source.Visible = true;
    source.CellType = CellType::CT_Crate;
    // The values differ from those of a fresh cell where possible, such as 1002 in place of -1, so
    // a field that Save or Load forgets will show up.
    source.Obstacleid = 1002;
    source.AreaIndex = 3;
    source.ChipType = ChipType::Reserved;
    source.Chain = 0;
    source.Ice = 0;
    source.TileType = TileType::TT_Crate;
    source.HiddenItem = ItemType::rune_dust;
    source.ContainsUnderBlockerTile = true;
    source.UnderBlockerTileType = TileType::TT_LevelTile;
    source.Locked = true;
    source.Enabled = false;
    source.ContainsObstacleArt = true;
    // Must stay false here: Load finishes a pending unlock and changes the cell, so the second
    // record would no longer match the first.
    source.UnlockByPowerupAnimActive = false;
    // This and the next field are not saved. The target gets its own value for the first, 5, to
    // show that Load does not touch it.
    source.ChipsSet = 9;
    source.GemBlockerType = 2;

    CellSaveData saved;
    source.Save(saved);
    Cell& target = MakeCell(4, 2);
    target.ChipsSet = 5;
    target.TileAttributes.AddAttr(CellAttribute::CA_TC_Start);
    EXPECT_FALSE(target.Load(saved));

    CellSaveData again;
    target.Save(again);
    // Comparing the serialised text covers every field written to JSON without naming them, and
    // the ordered variant keeps the keys in the same order on both sides.
    EXPECT_EQ(nlohmann::ordered_json(again).dump(), nlohmann::ordered_json(saved).dump());
    EXPECT_EQ(target.ChipsSet, 5) << "the chip set is not part of a saved cell";
    EXPECT_EQ(target.GemBlockerType, 0);
    EXPECT_TRUE(target.TileAttributes.ContainsAttr(CellAttribute::CA_TC_Start));
}

TEST_F(CellTest, LoadOverAMapBuiltCellKeepsOrDropsItsArt) {
    struct Case {
        const char* what;
        CellType mapType;
        TileType mapTile;
        CellType savedType;
        TileType savedTile;
        // In these rows the blocker goes when a fog, bars, web, crate or gem blocker cell was
        // saved as normal. It stays when the type is unchanged, and also when a rock became plain.
        bool blockerKept;
        // True in a single row, the rock that became plain. Every other change, even a cleared
        // crate, returns false.
        bool result;
    };
    const Case cases[] = {
        {"fog cleared", CellType::CT_Fog, TileType::TT_Normal_1, CellType::CT_Normal, TileType::TT_Normal_1,
         false, false},
        {"fog kept", CellType::CT_Fog, TileType::TT_Normal_1, CellType::CT_Fog, TileType::TT_Normal_1, true,
         false},
        {"bars cleared", CellType::CT_IronBars, TileType::TT_IronBars, CellType::CT_Normal,
         TileType::TT_Normal_2, false, false},
        {"web cleared", CellType::CT_SpiderWeb, TileType::TT_Normal_1, CellType::CT_Normal,
         TileType::TT_Normal_1, false, false},
        {"crate cleared", CellType::CT_Crate, TileType::TT_Crate, CellType::CT_Normal, TileType::TT_Normal_2,
         false, false},
        {"crate kept", CellType::CT_Crate, TileType::TT_Crate, CellType::CT_Crate, TileType::TT_Crate, true,
         false},
        {"gem blocker kept", CellType::CT_GemBlocker, TileType::TT_GemBlocker, CellType::CT_GemBlocker,
         TileType::TT_GemBlocker, true, false},
        {"gem blocker opened", CellType::CT_GemBlocker, TileType::TT_GemBlocker, CellType::CT_Normal,
         TileType::TT_Normal_1, false, false},
        {"rock became plain", CellType::CT_ItemInRock, TileType::TT_ItemRock, CellType::CT_Normal,
         TileType::TT_Normal_2, true, true},
        {"rock still a rock", CellType::CT_ItemInRock, TileType::TT_ItemRock, CellType::CT_ItemInRock,
         TileType::TT_ItemRock, true, false},
        {"plain to plain 2", CellType::CT_Normal, TileType::TT_Normal_1, CellType::CT_Normal,
         TileType::TT_Normal_2, true, false},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cell& cell = MakeCell(x, 0);
        cell.CellType = c.mapType;
        cell.TileType = c.mapTile;
        // Each cell gets rune borders, so the loop can show that they are dropped in exactly the
        // case where Load returns true.
        cell.RuneBordersObjects.emplace();
        cell.RuneBordersObjects->push_back(engine().CreateGameObject("rune", &cell.gameObject()));
        eng::GameObject* blocker = engine().CreateGameObject("Blockers", &cell.gameObject());
        cell.BlockerObject = blocker;
        CellSaveData data = Record(c.savedType, c.savedTile);
        // The cell was made at x before this increment, so record and cell agree on the position
        // and the next row gets a fresh cell.
        data.BoardPos = {x++, 0};
        EXPECT_EQ(cell.Load(data), c.result);
        EXPECT_EQ(Alive(cell.BlockerObject), c.blockerKept);
        EXPECT_EQ(cell.RuneBordersObjects.has_value(), !c.result);
        EXPECT_EQ(cell.CellType, c.savedType);
        // No chip art was made beforehand; Load builds it from the record's Food chip.
        EXPECT_EQ(NameOf(cell.ChipObject), "Chip_1_1");
    }
}

TEST_F(CellTest, LoadNeverAddsIceOrChainsTheMapDidNotHave) {
    Cell& iced = MakeCell(0, 0);
    iced.Ice = 2;
    iced.UpdateIceObject(false);
    CellSaveData data = Record(CellType::CT_Normal, TileType::TT_Normal_1);
    data.Ice = 1;
    iced.Load(data);
    // This cell already had ice art from the map, so Load redraws it for the saved thickness, from
    // 2 down to 1.
    EXPECT_EQ(NameOf(iced.BlockerObject), "IceTile_1");

    Cell& plain = MakeCell(1, 0);
    data.BoardPos = {1, 0};
    data.Ice = 2;
    data.Chain = 1;
    plain.Load(data);
    // The number is taken over from the record, yet no ice art appears, because the map gave this
    // cell none. A positive Ice therefore does not prove that BlockerObject is set.
    EXPECT_EQ(plain.Ice, 2);
    EXPECT_FALSE(plain.BlockerObject);
}

TEST_F(CellTest, LoadFinishesAPowerUpUnlock) {
    Cell& iced = MakeCell(0, 0);
    iced.Ice = 1;
    iced.UpdateIceObject(false);
    CellSaveData data = Record(CellType::CT_Normal, TileType::TT_Normal_1);
    data.Ice = 1;
    // The record was saved while a power-up was still opening the cell. Load completes that step
    // instead of replaying it: the one ice layer goes to 0, its art is removed and the flag is
    // cleared.
    data.UnlockByPowerupAnimActive = true;
    iced.Load(data);
    EXPECT_EQ(iced.Ice, 0);
    EXPECT_FALSE(iced.BlockerObject);
    EXPECT_FALSE(iced.UnlockByPowerupAnimActive);

    Cell& webbed = MakeCell(1, 0);
    webbed.CellType = CellType::CT_SpiderWeb;
    webbed.BlockerObject = engine().CreateGameObject("Blockers", &webbed.gameObject());
    data = Record(CellType::CT_SpiderWeb, TileType::TT_Normal_1);
    data.BoardPos = {1, 0};
    // The record says disabled and locked, but the pending unlock overrides both: the web cell
    // comes back as a normal, enabled and unlocked one.
    data.Enabled = false;
    data.Locked = true;
    data.UnlockByPowerupAnimActive = true;
    webbed.Load(data);
    EXPECT_EQ(webbed.CellType, CellType::CT_Normal);
    EXPECT_TRUE(webbed.Enabled);
    EXPECT_FALSE(webbed.Locked);
    EXPECT_FALSE(webbed.BlockerObject);
}

TEST_F(CellTest, LoadKeepsTheCellsOwnPositionOverADamagedRecord) {
    log.ExpectWarning("ignores the saved position (9, 9)");
    Cell& cell = MakeCell(2, 3);
    CellSaveData data = Record(CellType::CT_Normal, TileType::TT_Normal_1);
    data.BoardPos = {9, 9};
    cell.Load(data);
    // The cell's place in the map wins over the record. Taking over (9, 9) would leave the cell
    // out of step with the spot where the map holds it.
    EXPECT_EQ(cell.BoardPos, BoardPos(2, 3));
}

// ---------------------------------------------------------------- helpers

TEST_F(CellTest, LayerArtIsFoundByItsNamePrefix) {
    Cell& cell = MakeCell();
    // The suffix shows that the search matches the start of the name: asking for "Obstacle" has to
    // find "Obstacle-2".
    engine().CreateGameObject("Obstacle-2", &cell.gameObject());
    eng::GameObject* edges = engine().CreateGameObject("Edges", &cell.gameObject());
    EXPECT_EQ(cell.GetObjectFromLayer("Edges"), edges);
    EXPECT_NE(cell.GetObjectFromLayer("Obstacle"), nullptr);
    EXPECT_EQ(cell.GetObjectFromLayer("Blockers"), nullptr);
    engine().Destroy(edges);
    EXPECT_EQ(cell.GetObjectFromLayer("Edges"), nullptr) << "art on its way out is not found";
}

TEST(CellHelpers, OscillateIsATriangleWave) {
    // The wave climbs from 0 to 3 and falls back, so it repeats every 2 * 3 = 6 steps: 5 gives 6 -
    // 5 = 1, and 7 gives 1 again.
    const int expected[] = {0, 1, 2, 3, 2, 1, 0, 1, 2};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Cell::Oscillate(i, 0, 3), expected[i]) << i;
    EXPECT_EQ(Cell::Oscillate(5, 2, 2), 2) << "an empty range has one value and divides by nothing";
    // Values below the range must land inside it as well; a bare remainder would stay negative in
    // C++.
    EXPECT_EQ(Cell::Oscillate(-1, 0, 3), 1);
}

TEST(CellHelpers, HexColoursParseOrFallBackToWhite) {
    struct Case {
        const char* text;
        eng::Color color;
    };
    // Accepted forms are six digits, eight with alpha last (80 is 128 / 255), three digits and a
    // colour name. A bad digit, a missing hash sign, a wrong length or an empty text gives opaque
    // white.
    const Case cases[] = {
        {"#FFFFFF", {1, 1, 1, 1}},
        {"#F1FFDF", {241 / 255.f, 1, 223 / 255.f, 1}},
        {"#00000080", {0, 0, 0, 128 / 255.f}},
        {"#F00", {1, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"#GG0000", {1, 1, 1, 1}},
        {"FFFFFF", {1, 1, 1, 1}},
        {"#12345", {1, 1, 1, 1}},
        {"", {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const eng::Color got = Cell::hexToColor(c.text);
        // One step of a colour channel is 1 / 255, about 0.0039, so this tolerance absorbs
        // rounding but still catches a value that is off by one.
        EXPECT_NEAR(got.r, c.color.r, 1e-4) << c.text;
        EXPECT_NEAR(got.g, c.color.g, 1e-4) << c.text;
        EXPECT_NEAR(got.b, c.color.b, 1e-4) << c.text;
        EXPECT_NEAR(got.a, c.color.a, 1e-4) << c.text;
    }
}

TEST_F(CellTest, FloorTintStaysInsideItsTableForAnyArea) {
    Cell& cell = MakeCell();
    eng::GameObject* floor = engine().CreateGameObject("BaseTile", &cell.gameObject());
    auto* renderer = floor->AddComponent<eng::SpriteRenderer>();
    cell.SetRendererColor(floor, 2);
    EXPECT_NEAR(renderer->color.r, 0xDF / 255.f, 1e-4);
    // There is nothing to compare: the test passes if no index reads outside the table. Negative
    // areas matter because a fresh cell has AreaIndex -1.
    for (int area : {-100, -5, -1, 0, 7, 1000})
        cell.SetRendererColor(floor, area);
}

} // namespace
} // namespace rwtest
