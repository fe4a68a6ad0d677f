// The gears puzzle's rules on small hand-made boards. Gear type 0 is 100 units wide, so at
// scale 1 its radius is 50 and two such gears' teeth overlap by 100 minus their distance.

#include <gtest/gtest.h>

#include "minigames/gears/GearsPuzzle.h"
#include "tests/support/Harness.h"

namespace {

using rw::minigames::GearData;
using rw::minigames::GearDrop;
using rw::minigames::GearPiece;
using rw::minigames::GearsLevelData;
using rw::minigames::GearsPuzzle;
using rw::minigames::Vec2;

// A gear's type is its index here, and the three helpers below make type 0 only, so each of their
// gears has radius 50 at scale 1.
const std::vector<float> kWidths = {100.0f, 60.0f};

// The first position is where play starts and the second the solution; a fixed gear has the same
// point for both. The two flags are goal, then start.
GearData Start(float x, float y) { return GearData{{x, y}, {x, y}, 0, false, true, 1.0f}; }
GearData Goal(float x, float y) { return GearData{{x, y}, {x, y}, 0, true, false, 1.0f}; }
GearData Loose(Vec2 start, Vec2 final) { return GearData{start, final, 0, false, false, 1.0f}; }

// A start at the origin, a goal at 192, and one loose gear that belongs on the pin at 96 (teeth
// overlapping by 4 on each side). A second pin at 300 is a decoy.
GearsLevelData OneGap() {
    // Tests address these by index: gear 0 is the start, 1 the goal, 2 the loose one; pin 0 is at
    // 96 and pin 1 at 300. Start and goal are 192 apart, so they can't mesh without gear 2 between
    // them. Reordering the lists would break the tests that reuse this level.
    GearsLevelData level;
    level.Gears = {Start(0, 0), Goal(192, 0), Loose({-200, -250}, {96, 0})};
    level.ExtraPins = {{96, 0}, {300, 0}};
    return level;
}

GearsPuzzle Loaded(const GearsLevelData& level) {
    GearsPuzzle puzzle(kWidths);
    // ReloadFromData returns true when the level is already won as it loads, so this helper suits
    // only levels that still need a move.
    EXPECT_FALSE(puzzle.ReloadFromData({level}, 0));
    return puzzle;
}

// Drags gear `index` by a real drag (the pointer moves well over the tap distance) to `to`.
std::optional<GearDrop> DragTo(GearsPuzzle& puzzle, int index, Vec2 to) {
    // Pressing at the gear's own centre leaves no grab offset, so the gear ends exactly at `to`.
    const Vec2 from = puzzle.Gears()[static_cast<size_t>(index)].Position;
    // The tap test uses the second argument here and in PointerUp: (0, 0) to (50, 50) is about
    // 70.7, well over the limit of 10, so the lift drops the gear. Board positions go in
    // separately.
    EXPECT_FALSE(puzzle.PointerDown(index, {0, 0}, from));
    puzzle.PointerMove(to);
    return puzzle.PointerUp(index, {50, 50});
}

TEST(GearsPuzzle, MeshBandIsInclusiveAtBothEnds) {
    struct Case {
        float distance;
        bool meshes;
    };
    // Teeth overlap = 100 - distance.
    const Case cases[] = {{98.0f, true}, {88.0f, true}, {98.1f, false}, {87.9f, false}, {93.0f, true}, {100.0f, false}};
    // The band is an overlap of 2 to 12: 98 apart gives 2 and 88 gives 12, both accepted, while
    // 98.1 gives 1.9 and 87.9 gives 12.1, both refused.
    for (const Case& c : cases) {
        GearPiece a;
        GearPiece b;
        a._radius = b._radius = 50.0f;
        b.Position = {c.distance, 0.0f};
        EXPECT_EQ(GearsPuzzle::CanRotate(a, b), c.meshes) << "centres " << c.distance << " apart";
    }
}

TEST(GearsPuzzle, PinningTheMissingGearTurnsTheGoalInTheStartsSense) {
    GearsPuzzle puzzle = Loaded(OneGap());
    // (90, 8) is 6 and 8 off pin 0, a distance of 10, which is within the pin's reach.
    const auto drop = DragTo(puzzle, 2, {90, 8});
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->outcome, GearDrop::Outcome::Pinned);
    EXPECT_EQ(drop->sound, rw::minigames::GearsSound::Pin);
    EXPECT_EQ(drop->pinId, 0);
    EXPECT_FLOAT_EQ(drop->moveTime, 0.1f);
    // The win test is due after the 0.1 s slide has ended. The model only reports the delay; the
    // caller runs the test, as the next line does.
    EXPECT_FLOAT_EQ(drop->winTestDelay, 0.15f);
    EXPECT_TRUE(puzzle.CheckWinCondition());
    EXPECT_TRUE(puzzle.IsCompleted());
    EXPECT_FALSE(puzzle.TakesInput());
    // Each mesh reverses the sense: start +1, loose gear -1, goal +1.
    EXPECT_EQ(puzzle.Gears()[2]._rotation, -1.0f);
    EXPECT_EQ(puzzle.Gears()[1]._rotation, 1.0f);
    // Reported once: a second delayed test after the win reports nothing.
    EXPECT_FALSE(puzzle.CheckWinCondition());
}

TEST(GearsPuzzle, ATapPicksAGearUpUntilTheNextPointerDownDropsIt) {
    GearsPuzzle puzzle = Loaded(OneGap());
    EXPECT_FALSE(puzzle.PointerDown(2, {10, 10}, {-200, -250}));
    EXPECT_FALSE(puzzle.PointerUp(2, {16, 18})); // exactly 10 away: still a tap
    puzzle.PointerMove({96, 5});
    EXPECT_FLOAT_EQ(puzzle.Gears()[2].Position.y, 5.0f);
    EXPECT_FALSE(puzzle.PointerUp(2, {200, 200})); // a later pointer up does not drop it
    // While a gear is carried after a tap, the drop comes back from PointerDown, not PointerUp. It
    // lies 5 units from pin 0, so it pins.
    const auto drop = puzzle.PointerDown(2, {300, 300}, {96, 5});
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->outcome, GearDrop::Outcome::Pinned);
    EXPECT_FALSE(puzzle.Gears()[2]._dragging);
}

TEST(GearsPuzzle, ADropNearATakenPinStaysUnpinnedEvenWithAFreePinInReach) {
    GearsLevelData level = OneGap();
    // The pins are 10 apart. A drop at 104 is 8 from the taken pin 0 and only 2 from the free pin
    // 1, yet the taken one decides the outcome.
    level.ExtraPins = {{96, 0}, {106, 0}};
    level.Gears.push_back(Loose({-100, -250}, {300, 0}));
    GearsPuzzle puzzle = Loaded(level);
    ASSERT_EQ(DragTo(puzzle, 2, {96, 0})->outcome, GearDrop::Outcome::Pinned);
    const auto drop = DragTo(puzzle, 3, {104, 0});
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->outcome, GearDrop::Outcome::PinTaken);
    EXPECT_EQ(drop->sound, rw::minigames::GearsSound::Grab);
    EXPECT_EQ(puzzle.Gears()[3].PinId, -1);
    EXPECT_FLOAT_EQ(puzzle.Gears()[3].Position.x, 104.0f);
}

TEST(GearsPuzzle, ADropOnNoPinSlidesBackIntoTheArea) {
    struct Case {
        Vec2 to;
        Vec2 expected;
        float moveTime;
    };
    // The cases show the area's edges at x -400 and 400 and y -300. Only a drop that has to be
    // pulled back gets a move time. The last case is 16.5 from pin 0, just too far to pin.
    const Case cases[] = {{{150, 100}, {150, 100}, 0.0f}, {{450, -320}, {400, -300}, 0.15f}, {{-401, 0}, {-400, 0}, 0.15f},
                          {{96, 16.5f}, {96, 16.5f}, 0.0f}};
    for (const Case& c : cases) {
        GearsPuzzle puzzle = Loaded(OneGap());
        const auto drop = DragTo(puzzle, 2, c.to);
        ASSERT_TRUE(drop);
        EXPECT_EQ(drop->outcome, GearDrop::Outcome::NoPin);
        EXPECT_EQ(puzzle.Gears()[2].PinId, -1);
        EXPECT_EQ(puzzle.Gears()[2].Position, c.expected) << c.to.x << "," << c.to.y;
        EXPECT_FLOAT_EQ(drop->moveTime, c.moveTime);
    }
}

TEST(GearsPuzzle, FixedGearsIgnoreThePointer) {
    GearsPuzzle puzzle = Loaded(OneGap());
    EXPECT_FALSE(puzzle.PointerDown(0, {0, 0}, {0, 0}));
    // PointerDown also returns nothing when it picks a gear up, so the empty result above proves
    // little; this flag and the unchanged rotation show that the press was ignored.
    EXPECT_FALSE(puzzle.Gears()[0]._dragging);
    EXPECT_EQ(puzzle.Gears()[0]._rotation, 1.0f);
}

TEST(GearsPuzzle, PickingUpADriverStopsItButNotTheGearsItDrove) {
    GearsLevelData level = OneGap();
    // The new goal becomes gear 3 and the old goal's slot turns loose, giving a chain by index of
    // 0, 2, 1, 3 at 0, 96, 192 and 288, each meshing with the next.
    level.Gears.push_back(Goal(288, 0));
    level.Gears[1] = Loose({-100, -250}, {192, 0});
    level.ExtraPins = {{96, 0}, {192, 0}};
    GearsPuzzle puzzle = Loaded(level);
    DragTo(puzzle, 2, {96, 0});
    DragTo(puzzle, 1, {192, 0});
    ASSERT_TRUE(puzzle.TestLevel());
    // Lifting gear 2 clears only its own rotation. Gear 1 keeps the +1 it got from the last level
    // test, though nothing drives it now.
    EXPECT_FALSE(puzzle.PointerDown(2, {0, 0}, {96, 0}));
    EXPECT_EQ(puzzle.Gears()[2]._rotation, 0.0f);
    EXPECT_EQ(puzzle.Gears()[1]._rotation, 1.0f);
    puzzle.Update(0.5f);
    // Half a second at sense +1 gives 90 degrees, so a gear of this size turns 180 degrees a
    // second.
    EXPECT_FLOAT_EQ(puzzle.Gears()[1].Angle, 90.0f);
    EXPECT_FLOAT_EQ(puzzle.Gears()[2].Angle, 0.0f);
}

TEST(GearsPuzzle, AGearMeshingTwoDriversTakesTheSenseOfTheEarlierPass) {
    // Goal G meshes with start C (first pass, G turns -1) and with B, which A drives in the
    // first pass (-1) and which would give G +1 in the second: G keeps the first pass's sense.
    // Goal H meshes with B only, and turns from the second pass on.
    GearsLevelData level;
    // By index, A is 0, B is 1, G is 2, C is 3 and H is 4. Neighbours are 96 apart and mesh;
    // diagonals are about 135.8 apart and don't. H also keeps the level from being won at load,
    // when C already drives G.
    level.Gears = {Start(0, 0), Loose({96, -200}, {96, 0}), Goal(96, 96), Start(0, 96), Goal(192, 0)};
    level.ExtraPins = {{96, 0}};
    GearsPuzzle puzzle = Loaded(level);
    DragTo(puzzle, 1, {96, 0});
    EXPECT_TRUE(puzzle.TestLevel());
    EXPECT_EQ(puzzle.Gears()[1]._rotation, -1.0f);
    EXPECT_EQ(puzzle.Gears()[2]._rotation, -1.0f);
    EXPECT_EQ(puzzle.Gears()[4]._rotation, 1.0f);
}

TEST(GearsPuzzle, LevelsThatAreWonAtLoad) {
    GearsLevelData noGoal;
    // With no goal there is nothing left to turn, so the win test passes at once.
    noGoal.Gears = {Start(0, 0), Loose({300, 0}, {96, 0})};
    GearsLevelData solved;
    solved.Gears = {Start(0, 0), Goal(96, 0)};
    for (const GearsLevelData& level : {noGoal, solved}) {
        GearsPuzzle puzzle(kWidths);
        EXPECT_TRUE(puzzle.ReloadFromData({level}, 0));
        EXPECT_TRUE(puzzle.IsCompleted());
    }
    // Missing data: an error, an empty board, and the test holds.
    rwtest::LogCapture log;
    // The expectation has to be set before the call that logs the error.
    log.ExpectError("SELECT LEVEL!");
    GearsPuzzle puzzle(kWidths);
    EXPECT_TRUE(puzzle.ReloadFromData({std::nullopt}, 0));
    EXPECT_TRUE(puzzle.Gears().empty());
    log.CheckUnexpected();
}

TEST(GearsPuzzle, AnEmptyLevelEntryShowsLevelZero) {
    GearsPuzzle puzzle(kWidths);
    // Level 1 is asked for but empty, so the three gears and two pins counted below are those of
    // level 0.
    puzzle.ReloadFromData({OneGap(), std::nullopt}, 1);
    EXPECT_EQ(puzzle.Gears().size(), 3u);
    EXPECT_EQ(puzzle.FixedPins().size(), 2u);
}

TEST(GearsPuzzle, RestartPutsLooseGearsBackAndTakesInputAgain) {
    GearsPuzzle puzzle = Loaded(OneGap());
    DragTo(puzzle, 2, {96, 0});
    ASSERT_TRUE(puzzle.CheckWinCondition());
    EXPECT_FALSE(puzzle.RestartMinigame());
    EXPECT_TRUE(puzzle.TakesInput());
    EXPECT_FALSE(puzzle.IsCompleted());
    EXPECT_EQ(puzzle.Gears()[2].Position, (Vec2{-200, -250}));
    EXPECT_EQ(puzzle.Gears()[2].PinId, -1);
    // The goal stops too, since the restart takes its driver off the pin.
    EXPECT_EQ(puzzle.Gears()[1]._rotation, 0.0f);
}

TEST(GearsPuzzle, ASkipAlwaysEndsInTheWin) {
    // The loose gear's solution is where it already lies: it still takes part after the skip.
    GearsLevelData level = OneGap();
    level.Gears[2] = Loose({96, 0}, {96, 0});
    // Loaded expects no win here, which shows that a gear merely lying at its solution, not yet
    // pinned, drives nothing.
    GearsPuzzle puzzle = Loaded(level);
    puzzle.SkipMinigame();
    EXPECT_TRUE(puzzle.IsSkipped());
    EXPECT_FALSE(puzzle.TakesInput());
    EXPECT_FALSE(puzzle.PointerDown(2, {0, 0}, {96, 0}));
    // The skip does not report the win itself; this later test does.
    EXPECT_TRUE(puzzle.CheckWinCondition());
    EXPECT_EQ(puzzle.Gears()[1]._rotation, 1.0f);
}

TEST(GearsPuzzle, SaveToDataWritesOnlyASolvableLayout) {
    rwtest::LogCapture log;
    log.ExpectError("NO LEVEL DATA SELECTED !");
    log.ExpectError("LEVEL CANT BE COMPLETED!!!");
    GearsPuzzle empty(kWidths);
    EXPECT_FALSE(empty.SaveToData());

    GearsPuzzle authoring(kWidths);
    authoring.SetLevelData(OneGap());
    authoring.ReloadFromData(true);
    const auto saved = authoring.SaveToData();
    ASSERT_TRUE(saved);
    // Loading and saving must give back equal data, including the order of gears and pins.
    EXPECT_EQ(*saved, OneGap());

    GearsLevelData broken = OneGap();
    // At 150 the loose gear is out of mesh with both others: its overlap is -50 with the start and
    // 58 with the goal.
    broken.Gears[2].FinalPos = {150, 0};
    authoring.SetLevelData(broken);
    authoring.ReloadFromData(true);
    EXPECT_FALSE(authoring.SaveToData());
    log.CheckUnexpected();
}

TEST(GearsPuzzle, AuthoringScalesWithinBoundsAndSavesBothModesPositions) {
    GearPiece gear;
    gear._width = 100.0f;
    struct Case {
        void (GearPiece::*op)();
        float from;
        float scale;
    };
    // A step is 0.05, held between 0.1 and 1: 0.12 down would be 0.07 and stops at 0.1, while 0.98
    // up would be 1.03 and stops at 1.
    const Case cases[] = {{&GearPiece::MakeSmaller, 0.12f, 0.1f}, {&GearPiece::MakeBigger, 0.98f, 1.0f},
                          {&GearPiece::MakeBigger, 0.5f, 0.55f}, {&GearPiece::MakeSmallest, 0.7f, 0.1f},
                          {&GearPiece::MakeBiggest, 0.2f, 1.0f}};
    for (const Case& c : cases) {
        gear.SetScale(c.from);
        (gear.*c.op)();
        EXPECT_FLOAT_EQ(gear.Scale, c.scale);
        EXPECT_FLOAT_EQ(gear.GetRadius(), c.scale * 50.0f);
    }

    // Built from scratch: a start, a goal, and a loose gear moved to its start in start mode.
    GearsPuzzle authoring(kWidths);
    authoring.SetLevelData(GearsLevelData{});
    // Gears are added in OneGap's order, since the comparison at the end depends on it.
    authoring.AddGear().SetStart(true);
    GearPiece& goal = authoring.AddGear();
    goal.Position = {192, 0};
    goal.SetGoal(true);
    authoring.AddGear().Position = {96, 0};
    authoring.CreateExtraPinAtPos({96, 0});
    authoring.CreateExtraPinAtPos({300, 0});
    authoring.ToStartMode();
    // A move in start mode sets only the start position; the solution at (96, 0) must survive the
    // switch and return in goal mode.
    authoring.Gears()[2].Position = {-200, -250};
    authoring.ToGoalMode();
    const auto saved = authoring.SaveToData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, OneGap());
}

TEST(GearsPuzzle, AMalformedLevelFileIsReportedAndNotLoaded) {
    rwtest::LogCapture log;
    log.ExpectError("Gears levels 'bad.json' could not be read");
    // One coordinate instead of two in a single gear rejects the whole file.
    EXPECT_FALSE(rw::minigames::ParseGearsLevels(R"({"GearWidths":[100],"Levels":[{"Gears":[{"FinalPos":[1]}]}]})",
                                                 "bad.json"));
    const auto file = rw::minigames::ParseGearsLevels(
        R"({"GearWidths":[100],"Levels":[null,{"Gears":[{"FinalPos":[1,2],"IsStart":true}]}]})", "good.json");
    ASSERT_TRUE(file);
    // A null level stays as an empty entry, so the levels after it keep their numbers.
    EXPECT_FALSE(file->Levels[0]);
    // The gear gives no StartPos, so it takes its FinalPos.
    EXPECT_EQ(file->Levels[1]->Gears[0].StartPos, (Vec2{1, 2}));
    log.CheckUnexpected();
}

} // namespace
