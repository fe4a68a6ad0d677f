// The spot-the-difference rules on a three-item picture.

#include <gtest/gtest.h>

#include "minigames/difference/DifferencePuzzle.h"
#include "tests/support/Harness.h"

namespace {

using rw::minigames::DifferencePicture;
using rw::minigames::DifferencePuzzle;

// The picture nearly all the rule tests play on. Its item order matters, because taps use the
// index (bird 0, pot 1, cat 2), and its rectangles are x, y, width and height, from which the
// effect's position is checked.
DifferencePicture Garden() {
    return DifferencePicture{"garden", "garden_back", {{"bird", "bird", {10, 10, 20, 10}}, {"pot", "pot", {50, 60, 10, 30}},
                                                       {"cat", "cat", {0, 100, 40, 40}}}};
}

// Entry 0 is a picture, entry 1 is present but empty, and index 2 is the first one past the list.
std::vector<std::optional<DifferencePicture>> Levels() { return {Garden(), std::nullopt}; }

// A fixed seed gives the same hidden copies on every call, so puzzles loaded separately can be
// compared.
DifferencePuzzle Loaded(uint64_t seed = 7) {
    DifferencePuzzle puzzle;
    eng::Random random(seed);
    puzzle.ReloadFromData(Levels(), 0, random);
    return puzzle;
}

// Looks at picture 0 only, which is enough because exactly one copy of an item is hidden. The copy
// that shows the item is therefore 1 minus this result.
int HiddenCopyOf(const DifferencePuzzle& puzzle, size_t item) { return puzzle.Items(0)[item]._invisible ? 0 : 1; }

TEST(DifferencePuzzle, EveryItemHasExactlyOneHiddenCopy) {
    const DifferencePuzzle puzzle = Loaded();
    EXPECT_EQ(puzzle.CounterText(), "0 / 3");
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NE(puzzle.Items(0)[k]._invisible, puzzle.Items(1)[k]._invisible);
        EXPECT_EQ(puzzle.Items(0)[k].AName, puzzle.Items(1)[k].AName);
    }
}

TEST(DifferencePuzzle, ADifferenceIsFoundInEitherCopy) {
    // Both passes draw the same hidden copy, so one of them taps the shown copy and the other the
    // hidden one.
    for (int copy = 0; copy < 2; ++copy) {
        DifferencePuzzle puzzle = Loaded();
        const auto find = puzzle.Tap(copy, 1);
        ASSERT_TRUE(find) << "copy " << copy;
        EXPECT_EQ(find->item, 1);
        EXPECT_EQ(find->picture, 1 - HiddenCopyOf(puzzle, 1)) << "the effect plays on the copy that shows it";
        // The effect sits at the centre of the pot's rectangle {50, 60, 10, 30}: 50 + 10 / 2 = 55
        // and 60 + 30 / 2 = 75.
        EXPECT_FLOAT_EQ(find->effectX, 55.0f);
        EXPECT_FLOAT_EQ(find->effectY, 75.0f);
        EXPECT_EQ(puzzle.CounterText(), "1 / 3");
        for (int p = 0; p < 2; ++p) {
            EXPECT_FALSE(puzzle.Items(p)[1]._active);
            EXPECT_EQ(puzzle.Items(p)[1].Alpha, 0.0f) << "both copies now look alike";
        }
        // Neither copy of a found item counts again.
        EXPECT_FALSE(puzzle.Tap(0, 1));
        EXPECT_FALSE(puzzle.Tap(1, 1));
        EXPECT_EQ(puzzle.ItemsFounded(), 1);
    }
}

TEST(DifferencePuzzle, TheLastFindWinsAndLaterTapsDoNothing) {
    DifferencePuzzle puzzle = Loaded();
    // Items are found out of order and from both copies, so the win can depend only on how many
    // are found.
    EXPECT_FALSE(puzzle.Tap(0, 0)->won);
    EXPECT_FALSE(puzzle.Tap(1, 2)->won);
    EXPECT_TRUE(puzzle.Tap(1, 1)->won);
    EXPECT_TRUE(puzzle.IsCompleted());
    EXPECT_FALSE(puzzle.OnClickItem("bird"));
}

TEST(DifferencePuzzle, RestartAfterAWinOrASkipTakesTapsAgainWithTheSameHiddenCopies) {
    for (const bool skip : {false, true}) {
        DifferencePuzzle puzzle = Loaded();
        // Saved before play, because the restart must keep this draw and not make a new one.
        const int hidden[3] = {HiddenCopyOf(puzzle, 0), HiddenCopyOf(puzzle, 1), HiddenCopyOf(puzzle, 2)};
        if (skip) {
            puzzle.SkipMinigame();
            // No item has been found here, so it is the skip alone that refuses the tap.
            EXPECT_FALSE(puzzle.Tap(0, 0));
        } else {
            for (int k = 0; k < 3; ++k) {
                puzzle.Tap(0, k);
            }
        }
        ASSERT_TRUE(puzzle.IsCompleted());
        puzzle.RestartMinigame();
        EXPECT_FALSE(puzzle.IsCompleted());
        EXPECT_EQ(puzzle.CounterText(), "0 / 3");
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(HiddenCopyOf(puzzle, k), hidden[k]);
            // A find set this alpha to 0, so the restart has to restore it as well as the counter.
            EXPECT_EQ(puzzle.Items(1 - hidden[k])[k].Alpha, 1.0f);
        }
        EXPECT_TRUE(puzzle.Tap(1, 0));
    }
}

TEST(DifferencePuzzle, LevelsPastTheListLeaveTheBoardAndEmptyEntriesShowLevelZero) {
    DifferencePuzzle puzzle = Loaded();
    // This find is the marker: a count still at 1 after the next load shows the board was left
    // alone.
    puzzle.Tap(0, 0);
    eng::Random random(1);
    puzzle.ReloadFromData(Levels(), 2, random);
    EXPECT_EQ(puzzle.ItemsFounded(), 1);
    // The empty entry falls back to level 0 as a real load, which is why the counter returns to 0.
    puzzle.ReloadFromData(Levels(), 1, random);
    ASSERT_TRUE(puzzle.Picture());
    EXPECT_EQ(puzzle.Picture()->Name, "garden");
    EXPECT_EQ(puzzle.CounterText(), "0 / 3");
}

TEST(DifferencePuzzle, APictureWithoutItemsIsEndedOnlyByASkip) {
    DifferencePuzzle puzzle;
    eng::Random random(3);
    puzzle.ReloadFromData({DifferencePicture{"empty", "empty_back", {}}}, 0, random);
    EXPECT_EQ(puzzle.CounterText(), "0 / 0");
    // Zero found of zero items must not pass for a win on loading.
    EXPECT_FALSE(puzzle.IsCompleted());
    EXPECT_FALSE(puzzle.OnClickItem(""));
    puzzle.SkipMinigame();
    EXPECT_TRUE(puzzle.IsCompleted());
}

TEST(DifferencePuzzle, TheHiddenCopyIsDrawnPerItemWithEvenOdds) {
    // Many loads: each item's hidden copy falls on each side about half the time, and the
    // items are drawn independently (not all on one side together).
    DifferencePuzzle puzzle;
    eng::Random random(11);
    const int loads = 2000;
    int left[3] = {0, 0, 0};
    int allSame = 0;
    for (int i = 0; i < loads; ++i) {
        // One generator serves all the loads; seeding it anew each time would repeat a single
        // draw.
        puzzle.ReloadFromData(Levels(), 0, random);
        int sum = 0;
        for (size_t k = 0; k < 3; ++k) {
            const int l = puzzle.Items(0)[k]._invisible ? 1 : 0;
            left[k] += l;
            sum += l;
        }
        // A sum of 0 or 3 means all three hidden copies fell in the same picture.
        allSame += (sum == 0 || sum == 3) ? 1 : 0;
    }
    for (const int l : left) {
        // The expected count is 1000 with a standard deviation of about 22, so 120 allows for
        // chance but not for a real bias.
        EXPECT_NEAR(l, loads / 2, 120);
    }
    // Three independent even draws agree in 2 of 8 cases, so about 500 of 2000 loads. Items drawn
    // together would give 2000.
    EXPECT_NEAR(allSame, loads / 4, 100);
}

TEST(DifferencePuzzle, AMalformedLevelFileIsReportedAndNotLoaded) {
    rwtest::LogCapture log;
    log.ExpectError("Difference levels 'bad.json' could not be read");
    // The JSON itself is well formed; the fault is the item's Rect, which has three numbers where
    // four are needed. The second argument is the name that appears in the error.
    EXPECT_FALSE(rw::minigames::ParseDifferenceLevels(
        R"({"PictureSize":[400,300],"PicturesPoses":[[-210,0],[210,0]],"DifferenceLevels":[{"Name":"a","Background":"b","Items":[{"Name":"x","Rect":[1,2,3]}]}]})",
        "bad.json"));
    log.CheckUnexpected();
}

} // namespace
