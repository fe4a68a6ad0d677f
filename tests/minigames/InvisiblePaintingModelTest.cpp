// The nonogram's rules: clue numbers and their looks, the painting drag, and the win, which only
// a release (or a load, restart or skip) can bring, and only when the marks equal the picture.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "minigames/nonogram/InvisiblePaintingModel.h"
#include "tests/support/Harness.h"

namespace {

using rw::minigames::InvisiblePaintingLevelData;
using rw::minigames::InvisiblePaintingLook;
using rw::minigames::InvisiblePaintingModel;

// A level from rows of text: '#' a picture cell, anything else not.
InvisiblePaintingLevelData Picture(const std::vector<std::string>& rows, int digits) {
    InvisiblePaintingLevelData level;
    level.FieldSize = static_cast<int>(rows.size());
    level.DigitsSize = digits;
    for (int j = 0; j < level.FieldSize; ++j) {
        for (int i = 0; i < level.FieldSize; ++i) {
            level.Slots.push_back({i, j, rows[static_cast<size_t>(j)][static_cast<size_t>(i)] == '#'});
        }
    }
    return level;
}

// Marks the cells of a row of text by single taps, from the right.
void MarkRow(InvisiblePaintingModel& model, int j, const std::string& row) {
    for (int i = static_cast<int>(row.size()) - 1; i >= 0; --i) {
        if ((row[static_cast<size_t>(i)] == '#') != model.IsChecked(i, j)) {
            model.PointerDown(i, j);
            model.PointerUp();
        }
    }
}

class InvisiblePainting : public ::testing::Test {
protected:
    void TearDown() override { log.CheckUnexpected(); }
    rwtest::LogCapture log;
    InvisiblePaintingModel model;
};

TEST_F(InvisiblePainting, CluesAreTheRunsWithZerosInFront) {
    model.ReloadFromData(Picture({"##.#.", ".....", "#####", "#.#.#", "....#"}, 3));
    EXPECT_EQ(model.RowClues(0), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(model.RowClues(1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(model.RowClues(2), (std::vector<int>{0, 0, 5}));
    EXPECT_EQ(model.RowClues(3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(model.ColumnClues(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(model.ColumnClues(4), (std::vector<int>{0, 0, 3}));
    EXPECT_FALSE(model.Completed());
}

TEST_F(InvisiblePainting, LineLookFollowsTheMarks) {
    // Picture row "#.#..": clue 1 1 in two places.
    struct Case {
        const char* marks;
        InvisiblePaintingLook look;
    };
    const Case cases[] = {
        {".....", InvisiblePaintingLook::NotEnoughDigits},
        {"#....", InvisiblePaintingLook::NotEnoughDigits},
        {"#.#..", InvisiblePaintingLook::CorrectDigits},
        // The runs match although the cells differ: the line shows correct, the puzzle is not won.
        {"..#.#", InvisiblePaintingLook::CorrectDigits},
        {"###..", InvisiblePaintingLook::ToManyDigits},
        // Three runs in two clue places never match, and three marks are more than two.
        {"#.#.#", InvisiblePaintingLook::ToManyDigits},
        {"##...", InvisiblePaintingLook::NotEnoughDigits},
    };
    for (const Case& c : cases) {
        model.ReloadFromData(Picture({"#.#..", ".....", ".....", ".....", "....."}, 2));
        MarkRow(model, 0, c.marks);
        EXPECT_EQ(model.RowLook(0), c.look) << c.marks;
        EXPECT_EQ(model.Completed(), std::string(c.marks) == "#.#..") << c.marks;
    }
}

TEST_F(InvisiblePainting, WinsOnlyOnReleaseAndOnlyWhenTheCellsMatch) {
    model.ReloadFromData(Picture({"###", "...", "..."}, 1));
    model.PointerDown(0, 0);
    model.PointerEnter(1, 0);
    model.PointerEnter(2, 0);
    EXPECT_TRUE(model.IsDrag());
    EXPECT_FALSE(model.Completed()) << "the marks equal the picture, but the finger is still down";
    EXPECT_TRUE(model.PointerUp());
    EXPECT_TRUE(model.Completed());
    EXPECT_FALSE(model.PointerDown(0, 1)) << "a won board takes no more presses";

    // Both diagonals satisfy every clue of this picture; only the picture's own cells win.
    model.ReloadFromData(Picture({"#.", ".#"}, 1));
    model.PointerDown(1, 0);
    EXPECT_FALSE(model.PointerUp());
    model.PointerDown(0, 1);
    EXPECT_FALSE(model.PointerUp());
    for (int line = 0; line < 2; ++line) {
        EXPECT_EQ(model.RowLook(line), InvisiblePaintingLook::CorrectDigits);
        EXPECT_EQ(model.ColumnLook(line), InvisiblePaintingLook::CorrectDigits);
    }
    EXPECT_FALSE(model.Completed());
}

TEST_F(InvisiblePainting, DragPaintsOnlyItsStartingRowAndColumn) {
    model.ReloadFromData(Picture({"####", "####", "####", "####"}, 1));
    model.PointerDown(1, 1);  // marks: the drag paints marks
    model.PointerEnter(2, 1);
    model.PointerEnter(2, 2);  // outside the cross: left alone
    model.PointerEnter(1, 3);
    model.PointerUp();
    EXPECT_TRUE(model.IsChecked(1, 1));
    EXPECT_TRUE(model.IsChecked(2, 1));
    EXPECT_FALSE(model.IsChecked(2, 2));
    EXPECT_TRUE(model.IsChecked(1, 3));

    // A press on a marked cell unmarks, and the drag then only unmarks: it crosses the unmarked
    // (3, 1) without marking it, and does not flip (2, 1) back when it comes through again.
    model.PointerDown(1, 1);
    EXPECT_TRUE(model.PointerEnter(2, 1));
    EXPECT_FALSE(model.PointerEnter(3, 1));
    EXPECT_FALSE(model.PointerEnter(2, 1));
    EXPECT_TRUE(model.PointerEnter(1, 3));
    model.PointerUp();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_FALSE(model.IsChecked(i, j)) << i << "," << j;
        }
    }
    EXPECT_FALSE(model.PointerEnter(0, 1)) << "no drag after the release";
}

TEST_F(InvisiblePainting, EmptyPictureIsWonAtLoad) {
    model.ReloadFromData(Picture({"...", "...", "..."}, 1));
    EXPECT_TRUE(model.Completed());
    EXPECT_EQ(model.RowClues(1), (std::vector<int>{0}));
}

TEST_F(InvisiblePainting, RestartClearsTheMarksAndSkipRevealsThePicture) {
    model.ReloadFromData(Picture({"#.", "##"}, 1));
    model.PointerDown(1, 0);
    model.PointerUp();
    model.RestartMinigame();
    EXPECT_FALSE(model.IsChecked(1, 0));
    EXPECT_FALSE(model.Completed());
    model.PointerDown(1, 0);
    model.SkipMinigame();
    EXPECT_TRUE(model.Completed());
    EXPECT_TRUE(model.Skipped());
    EXPECT_TRUE(model.IsChecked(0, 0));
    EXPECT_TRUE(model.IsChecked(0, 1));
    EXPECT_TRUE(model.IsChecked(1, 1));
    EXPECT_FALSE(model.IsChecked(1, 0));
    EXPECT_FALSE(model.IsDrag());
}

TEST_F(InvisiblePainting, CellMissingFromTheLevelStartsClear) {
    model.ReloadFromData(Picture({"##", "##"}, 1));
    model.PointerDown(0, 0);
    model.PointerUp();
    InvisiblePaintingLevelData next = Picture({"..", ".#"}, 1);
    next.Slots.erase(next.Slots.begin());  // (0, 0) is not listed
    model.ReloadFromData(next);
    EXPECT_FALSE(model.IsPicture(0, 0));
    EXPECT_FALSE(model.IsChecked(0, 0));
    EXPECT_EQ(model.ColumnClues(0), (std::vector<int>{0}));
}

TEST_F(InvisiblePainting, EntryOutsideTheFieldIsSkipped) {
    log.ExpectWarning("nonogram: cell [2,0] lies outside the 2x2 field and is skipped");
    InvisiblePaintingLevelData level = Picture({"#.", ".."}, 1);
    level.Slots.push_back({2, 0, true});
    model.ReloadFromData(level);
    EXPECT_TRUE(log.Contains("cell [2,0]"));
    EXPECT_EQ(model.RowClues(0), (std::vector<int>{1}));
}

TEST_F(InvisiblePainting, ParsesALevelFileAndRefusesABrokenOne) {
    const auto level = rw::minigames::ParseInvisiblePaintingLevel(
        R"({"FieldSize":2,"DigitsSize":1,"Dx":3,"Dy":-4,"Slots":[{"X":1,"Y":0,"Checked":true},{"X":0,"Y":1}]})", "t");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Dx, 3);
    EXPECT_EQ(level->Dy, -4);
    ASSERT_EQ(level->Slots.size(), 2u);
    EXPECT_TRUE(level->Slots[0].Checked);
    EXPECT_FALSE(level->Slots[1].Checked);

    log.ExpectError("nonogram level 'broken'");
    EXPECT_FALSE(rw::minigames::ParseInvisiblePaintingLevel("{\"FieldSize\":2,\"Slots\":[{\"X\":1}]}", "broken"));
    EXPECT_FALSE(rw::minigames::ParseInvisiblePaintingLevel("[1,2]", "broken"));
    EXPECT_FALSE(rw::minigames::ParseInvisiblePaintingLevel("{\"FieldSize\":0}", "broken"));
}

} // namespace

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every shipped picture loads without a warning, is not won at load, and is won by marking its
// cells, on the last release.
TEST_F(InvisiblePainting, ShippedLevelsAreWonByTheirPicture) {
    const std::filesystem::path folder = std::filesystem::path(RUNEWICK_SOURCE_ASSETS) / "Data/Minigames/Nonogram";
    int count = 0;
    for (int k = 0;; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%02d.json", k);
        if (!std::filesystem::exists(folder / name)) {
            break;
        }
        ++count;
        const auto level = rw::minigames::ParseInvisiblePaintingLevel(ReadText(folder / name), name);
        ASSERT_TRUE(level) << name;
        EXPECT_EQ(static_cast<int>(level->Slots.size()), level->FieldSize * level->FieldSize) << name;
        model.ReloadFromData(*level);
        ASSERT_FALSE(model.Completed()) << name;
        for (const auto& slot : level->Slots) {
            if (slot.Checked) {
                EXPECT_FALSE(model.Completed()) << name;
                model.PointerDown(slot.X, slot.Y);
                model.PointerUp();
            }
        }
        EXPECT_TRUE(model.Completed()) << name;
    }
    EXPECT_GE(count, 1);
}

} // namespace
