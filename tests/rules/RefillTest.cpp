// How one refresh step moves the pieces (straight and diagonal falls, new pieces from the
// sources above the columns) and how a new piece's kind is drawn.

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "board/MatchBoard.h"
#include "board/actions/FallCellAction.h"
#include "board/model/MatchConsts.h"
#include "engine/core/Random.h"
#include "profile/BoardRecords.h"
#include "rules/MatchStrategy.h"
#include "tests/rules/RefillSupport.h"

namespace {

using rw::board::MatchConsts;
using rw::profile::BoardPos;
using rw::profile::BoardType;
using rw::profile::ChipType;
using rw::rules::MatchStrategy;

// Checks falling and refilling on small drawn boards, and the draws that choose a new piece's
// kind. Tests about where pieces go build a board and call RefreshStep once, so they see the cells
// and piece heights before any frame has run. Tests about what happens over time, such as a
// removal that must end first, run frames through RunUntil or Settle. The remaining tests call the
// rules' draw and fill methods directly. Where a draw is random, they repeat it and check which
// kinds appeared or that each one is allowed.
class Refill : public rwtest::RefillBoardTest {};

// The kinds a draw may give on area 0 with chips set 0, by number.
std::set<int> SetZeroKinds(int count) {
    // Takes the first count entries of the row, so 4 gives the kinds of the lower levels and 5
    // adds one more. The count must not exceed the row's length.
    std::set<int> kinds;
    for (int i = 0; i < count; ++i) {
        kinds.insert(rw::profile::Consts::CHIPS_SETS[0][static_cast<size_t>(i)]);
    }
    return kinds;
}

// One board before and after a single step. The strings are rows from top to bottom with one
// character per column, and expected uses the same letters because it is compared with PieceRows.
// Leave tiles empty when a case needs no ice or chain.
struct StepCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> tiles;
    std::vector<std::string> expected;
};

// Boards without edge pieces, so no new piece drops in and each step is fully determined.
TEST_F(Refill, OneStepMovesThePiecesThatMayMove) {
    const std::vector<StepCase> cases = {
        {"each piece falls to the lowest free cell, the upper one onto the lower",
         {"1", "2", ".", "."},
         {},
         {".", ".", "1", "2"}},
        {"an iced piece does not fall, and nothing falls into it",
         {"1", "2", "."},
         {".", "i", "."},
         {"1", "2", "."}},
        {"a piece beside a hole under a chain slides down into it",
         {"12312", "31213", "21.22"},
         {".....", "..h..", "....."},
         {"12312", "312.3", "21122"}},
        {"a hole fed from straight above is filled straight",
         {"12312", "31213", "21.22"},
         {},
         {"12.12", "31313", "21222"}},
        {"no slide in a step where a piece fell straight",
         {"123123", "312131", "21.21."},
         {"......", "..h...", "......"},
         {"12312.", "312133", "21.211"}},
        {"pieces in columns 0 and 1 never slide",
         {"123", "312", ".21"},
         {"...", "h..", "..."},
         {"123", "312", ".21"}},
    };
    // In the slide case the chained 2 at (2,1) cannot drop into the hole at (2,2), so the 1 at
    // (3,1) moves there and leaves its own cell empty. In the case after next, column 5 falls
    // straight, and the same kind of hole stays open for that step.
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board(c.pieces, c.tiles);
        // No removed cells means that nothing matched, so any difference in the rows comes from
        // movement alone.
        EXPECT_TRUE(RefreshStep().empty());
        EXPECT_EQ(PieceRows(), c.expected);
    }
}

TEST_F(Refill, AColumnRefillsFromTheEdgeAboveWithOneOffsetForTheWholeRun) {
    // PieceHeight reads the piece objects, which the cells get only with the shipped art.
    AddShippedArt();
    Board({"###", "121", "232", "3.3", "1.1", "2.2"});

    EXPECT_TRUE(RefreshStep().empty());

    // The 3 falls to the bottom, the 2 lands on it, and three new pieces come in above them,
    // all drawn from three cells up so they keep their spacing as they drop.
    EXPECT_EQ(At(1, 5).ChipType, ChipType::Stone);
    EXPECT_EQ(At(1, 4).ChipType, ChipType::Wood);
    for (int y = 1; y <= 3; ++y) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(At(1, y).IsChip());
        EXPECT_TRUE(SetZeroKinds(4).contains(static_cast<int>(At(1, y).ChipType)));
        // The height is local to each cell. Rows 1 to 3 therefore share the same offset of three
        // cells, not one, two and three.
        EXPECT_FLOAT_EQ(PieceHeight(1, y), 3.0f * MatchConsts::NewCellOffset.y);
    }
}

TEST_F(Refill, AMatchedColumnFallsOnlyOnceItsRemovalHasEnded) {
    AddShippedArt();
    // Column 1 reads 2, 3, 4, 4, 4 below the edge. The three 4s match, which leaves the 2 and the
    // 3 to fall three cells.
    Board({"###", "121", "232", "343", "141", "242"});

    board->Refresh(0);
    // The removal holds the three cells: nothing falls into them in the step that removed them.
    EXPECT_EQ(At(1, 1).ChipType, ChipType::Wood);
    EXPECT_EQ(At(1, 2).ChipType, ChipType::Stone);
    for (int y = 3; y <= 5; ++y) {
        EXPECT_TRUE(At(1, y).Locked) << y;
    }

    // The wait ends on the update that brings the 3 to the bottom, so the new pieces above are
    // measured at the start of their drop.
    ASSERT_TRUE(RunUntil(
        [&] {
            board->Update(kFrame);
            return At(1, 5).ChipType == ChipType::Stone;
        },
        120, "the pieces above to fall"));
    EXPECT_EQ(At(1, 4).ChipType, ChipType::Wood);
    for (int y = 1; y <= 3; ++y) {
        EXPECT_FLOAT_EQ(PieceHeight(1, y), 3.0f * MatchConsts::NewCellOffset.y) << y;
    }

    ASSERT_TRUE(Settle());
    for (const std::string& row : PieceRows()) {
        EXPECT_EQ(row.find('.'), std::string::npos) << "a cell left empty: " << row;
    }
}

TEST_F(Refill, OnlyOrdinaryBoardsGetNewPieces) {
    struct Case {
        BoardType type;
        bool refilled;
    };
    // The only hole, (1,1), has nothing but edge pieces in the row above it. No existing piece can
    // fall or slide in, so a chip there must be a new one.
    for (const Case c : {Case{BoardType::Normal, true}, Case{BoardType::Challenge, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Board({"###", "1.2", "213"}, {}, {.boardType = c.type});
        board->SetMustRefresh(0, rw::board::RefreshType::RT_Normal);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(At(1, 1).IsChip(), c.refilled);
    }
}

TEST_F(Refill, ACaveFillsItsEmptyCellsOutsideTheWindowAtOnce) {
    // The window is narrowed after Board, because Board recalculates the active rectangle and
    // would overwrite it.
    Board({"...", "...", "..."}, {"...", "...", ".i."}, {.boardType = BoardType::Cave});
    // The window shows column 0 only.
    board->ActiveRect = {-0.5f, -0.5f, 0.5f, 2.5f};

    RefreshStep();

    for (int y = 0; y < 3; ++y) {
        EXPECT_FALSE(At(0, y).IsChip()) << "inside the window, row " << y;
        EXPECT_TRUE(At(2, y).IsChip()) << "outside the window, row " << y;
        EXPECT_EQ(At(1, y).IsChip(), y != 2) << "an iced cell is left alone, row " << y;
    }
}

TEST_F(Refill, TheTutorialGroupsOfLevelThreeShareOneKindEach) {
    std::vector<std::string> rows(10, std::string(13, '?'));
    rows[0] = std::string(13, '#');
    Board(rows, {}, {.level = 3});
    // Both lists are shared statics paired by index, so each group needs its kind pushed along
    // with it. Reserved marks a kind that has not been chosen yet.
    auto& groups = MatchStrategy::ForcedSameType();
    auto& kinds = MatchStrategy::ForcedType();
    for (const auto& group : MatchBoard::ForcedGroups()) {
        if (group.level == 3) {
            groups.push_back(group.positions);
            kinds.push_back(ChipType::Reserved);
        }
    }
    // This also shows that the lists held nothing before the test, since leftover groups would
    // raise the count.
    ASSERT_EQ(groups.size(), 2u);

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rules().InitChipAsFalling(*board, &At(x, y));
        }
    }

    for (size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(g);
        EXPECT_NE(kinds[g], ChipType::Reserved) << "chosen when its first cell was filled";
        for (const BoardPos p : groups[g]) {
            EXPECT_EQ(At(p.x, p.y).ChipType, kinds[g]) << rw::board::ToString(p);
        }
    }
    for (int x = 0; x < width; ++x) {
        EXPECT_TRUE(At(x, 1).IsChip()) << "a cell below an edge starts with a piece, column " << x;
    }
}

TEST_F(Refill, NewKindsAvoidTheLeftAndUpperNeighboursFromTheThirdRowAndColumn) {
    // Every cell holds the same kind, so a tested neighbour, left or upper, always rules out that
    // one kind.
    Board({"4444", "4444", "4444"});
    struct Case {
        int x, y;
        bool mayRepeat;
    };
    const std::vector<Case> cases = {
        {2, 2, false}, // left and upper neighbour both tested
        {2, 1, false}, // the left one only
        {1, 2, false}, // the upper one only
        {1, 1, true},  // neither: x and y are not above 1
        {-1, 2, true}, // no position: no re-draw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        bool repeated = false;
        // A kind that may be drawn is all but certain to turn up in 300 tries, so the one row of
        // cases per position can check both outcomes.
        for (int i = 0; i < 300; ++i) {
            repeated = repeated || rules().GetNextChipIdNoForced(*board, c.x, c.y, 0) == ChipType::BluePotion;
        }
        EXPECT_EQ(repeated, c.mayRepeat);
    }
}

TEST_F(Refill, LevelsUpTo275DrawFromTheFirstFourKindsOfTheSet) {
    for (const int level : {275, 276}) {
        SCOPED_TRACE(level);
        Board({"1"}, {}, {.level = level});
        // The sets must be equal, so a missing kind fails as well as an extra one. The 400 draws
        // give each kind ample chance to appear.
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            seen.insert(static_cast<int>(rules().GetNextChip(*board, 0)));
        }
        EXPECT_EQ(seen, SetZeroKinds(level <= 275 ? 4 : 5));
    }
}

TEST_F(Refill, ADrawWithEveryKindExcludedStillGivesAKindOfTheSet) {
    Board({"1"});
    const std::vector<ChipType> all = {ChipType::BluePotion, ChipType::Morningstar, ChipType::Stone,
                                       ChipType::Helmet};
    // With one kind left over the result is fixed, which shows that the exclusions are obeyed
    // whenever they can be.
    const std::vector<ChipType> allButStone = {ChipType::BluePotion, ChipType::Morningstar, ChipType::Helmet};
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(
            SetZeroKinds(4).contains(static_cast<int>(rules().GetRandomChipIdExcept(*board, 0, all))));
        EXPECT_EQ(rules().GetRandomChipIdExcept(*board, 0, allButStone), ChipType::Stone);
    }
}

TEST_F(Refill, AChipsSetOutsideTheTableDrawsFromTheFirstSet) {
    Board({"1"}, {}, {.chipsSet = 99});
    // Registered before the first draw, since it is the draws that run into the bad set number.
    log.ExpectWarning("Chips set 99 of area 0 is out of range");
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(SetZeroKinds(4).contains(static_cast<int>(rules().GetNextChip(*board, 0))));
    }
}

} // namespace
