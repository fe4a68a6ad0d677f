// Which pieces the player may pick up and swap, and which cells form runs.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "board/model/CellAttributes.h"
#include "core/EventManager.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"
#include "tests/rules/AsciiBoard.h"

namespace {

using rw::board::CellAttribute;
using rw::profile::ChipType;
using rw::rules::BlowLineType;
using rw::rules::CellList;
using rw::rules::MatchStrategy;

// Wraps the rules of the current board so that a test can ask for matches in one call. BuildBoard
// has to run first, because Find reads whatever board the fixture holds at that moment.
class MatchFinding : public rwtest::AsciiBoardTest {
protected:
    // Starts from an empty list on each call, so results of earlier calls cannot leak in. Test
    // mode is the default and leaves swapped special pieces alone; a test that wants blasts,
    // scores or quest counts must pass false.
    CellList Find(bool testMode = true) {
        CellList found;
        rules().GetMachedCells(*board, found, testMode);
        return found;
    }
};

// One board and the cells expected on it. Both grids are written row by row from the top, so they
// can be compared by eye.
struct RunCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> expected; // X: found once ('2' would show a cell found twice)
};

// Cells shared by two runs are the risky ones: in the L, the corner at (0, 2) belongs to both the
// column and the row, yet it must be listed once, or Marked would print '2' there.
TEST_F(MatchFinding, FindsEveryRunOnceWhateverItsShape) {
    // A run needs three equal neighbours in a row or column. "11.11" holds four equal pieces but
    // only two on either side of the gap, so nothing is found. The boards with special pieces put
    // three alike in a row and in a column to rule out both directions.
    const std::vector<RunCase> cases = {
        {"row of three", {"111", "..."}, {"XXX", "..."}},
        {"column of four", {"1.", "1.", "1.", "1."}, {"X.", "X.", "X.", "X."}},
        {"row of five", {"11111"}, {"XXXXX"}},
        {"L", {"1..", "1..", "111"}, {"X..", "X..", "XXX"}},
        {"T", {"111", ".1.", ".1."}, {"XXX", ".X.", ".X."}},
        {"cross", {".1.", "111", ".1."}, {".X.", "XXX", ".X."}},
        {"a gap breaks a run", {"11.11", "12121"}, {".....", "....."}},
        {"another kind ends a run", {"11122", "33433"}, {"XXX..", "....."}},
        {"a special piece never matches",
         {"11A11", "1B1..", "AAA..", "BBB.."},
         {".....", ".....", ".....", "....."}},
        {"portal gems never match", {"GGG"}, {"..."}},
        {"gem keys of one colour match", {"KKKL", "LLMM"}, {"XXX.", "...."}},
    };
    for (const RunCase& c : cases) {
        // The loop shares one set of expectations, so the case name has to be attached for a
        // failure to be traceable.
        SCOPED_TRACE(c.name);
        BuildBoard(c.pieces);
        EXPECT_EQ(Marked(Find()), c.expected);
    }
}

// The four rows of three are separated by empty rows, so no column can match. In the last three
// rows just the middle piece is blocked, which leaves one usable piece on either side and no run.
TEST_F(MatchFinding, ChainedChipsMatchButLockedOrDisabledOnesDoNot) {
    BuildBoard({"111", "...", "222", "...", "333", "...", "444"}, //
               {"hHh", "...", "...", "...", ".i.", "...", ".f."});
    At(1, 2).Locked = true; // still falling
    ASSERT_FALSE(At(1, 4).Enabled) << "an iced cell is out of play";
    At(1, 4).ChipType = ChipType::Stone;
    At(1, 6).ChipType = ChipType::BluePotion;
    EXPECT_EQ(Marked(Find()), Rows({"XXX", "...", "...", "...", "...", "...", "..."}));
}

// The same board is searched under two rectangles, so the differing results come from ActiveRect
// alone.
TEST_F(MatchFinding, OnlyTheActiveRectangleIsSearched) {
    BuildBoard({"1111.", "2....", "2....", "2....", "....."});
    board->ActiveRect = {1.0f, 1.0f, 4.0f, 4.0f};
    // The row's triple would need a cell left of the rectangle, and so would the column.
    EXPECT_EQ(Marked(Find()), Rows({".....", ".....", ".....", ".....", "....."}));
    // From origin 0 with limits 3.5 and 3, the search reaches columns 0 to 3 and rows 0 to 3. The
    // row of four and the three below it are then all found, including the cells lying at index 3.
    board->ActiveRect = {0.0f, 0.0f, 3.5f, 3.0f};
    EXPECT_EQ(Marked(Find()), Rows({"XXXX.", "X....", "X....", "X....", "....."}));
}

// Row 0 gives each refused cell its own obstacle, so a wrong letter in the result points to a
// single rule. Row 1 is there for its empty cell at (1, 1).
TEST_F(MatchFinding, SelectingNeedsAFreeMovablePiece) {
    BuildBoard({"1111111111", "2.2222222."}, {"..h.....f.", ".........."});
    At(3, 0).Locked = true;
    At(4, 0).Visible = false;
    // The attribute may sit on the chip or on the tile under it, and either one is enough to
    // refuse the cell. Columns 4 and 5 hide and pin the chip, column 6 pins the tile.
    At(5, 0).ChipAttributes.AddAttr(CellAttribute::CA_DontMove);
    At(6, 0).TileAttributes.AddAttr(CellAttribute::CA_DontMove);
    At(7, 0).Enabled = false;
    At(8, 0).Enabled = true; // a fog cell is refused for its fog alone
    // One letter per column is collected, so a mismatch shows all ten answers at once instead of
    // stopping at the first.
    std::string selectable;
    for (int x = 0; x < width; ++x) {
        selectable += rules().CanSelect(*board, &At(x, 0)) ? 'Y' : 'n';
    }
    // free, free, chained, locked, hidden, chip and tile that must not move, disabled, fog, free
    EXPECT_EQ(selectable, "YYnnnnnnnY");
    EXPECT_FALSE(rules().CanSelect(*board, &At(1, 1))) << "an empty cell";
    EXPECT_FALSE(rules().CanSelect(*board, nullptr));
}

// The gate has two questions: whether play is blocked outright, and whether the fader is up.
// Blocking wins over everything; with the fader up, a cell must carry selectedByTutorial; with
// neither, ordinary selection applies again.
TEST_F(MatchFinding, WhileATutorialRunsOnlyItsCellsCanBePicked) {
    BuildBoard({"12", "34"});
    bool blocked = false;
    bool fader = true;
    rw::rules::TutorialGate gate;
    // The lambdas capture the locals by reference, so changing a flag below changes the answer of
    // the gate already installed, without setting it again.
    gate.gameplayIsBlocked = [&] { return blocked; };
    gate.faderIsActivated = [&] { return fader; };
    MatchStrategy::SetTutorialGate(gate);
    At(1, 0).selectedByTutorial = true;
    EXPECT_FALSE(rules().CanSelect(*board, &At(0, 0)));
    EXPECT_TRUE(rules().CanSelect(*board, &At(1, 0)));
    // Blocking refuses even the cell the tutorial has marked, which was allowed a moment ago.
    blocked = true;
    EXPECT_FALSE(rules().CanSelect(*board, &At(1, 0)));
    blocked = false;
    fader = false;
    EXPECT_TRUE(rules().CanSelect(*board, &At(0, 0)));
}

// A swap needs two different cells that share an edge and that both pass selection. The piece at
// (1, 1) is the free partner in both the accepted vertical swap and the refused chained one, so
// the refusal comes from the chain at (2, 1).
TEST_F(MatchFinding, SwapsOnlyTwoSelectableNeighbours) {
    BuildBoard({"123", "456", "78."}, {"...", "..h", "..."});
    MatchStrategy& r = rules();
    EXPECT_TRUE(r.CanSwap(*board, &At(0, 0), &At(1, 0)));
    // The second cell lies above the first, so the order in which the two are given must not
    // matter.
    EXPECT_TRUE(r.CanSwap(*board, &At(1, 1), &At(1, 0)));
    EXPECT_FALSE(r.CanSwap(*board, &At(0, 0), &At(1, 1))) << "diagonal";
    EXPECT_FALSE(r.CanSwap(*board, &At(0, 0), &At(2, 0))) << "two apart";
    EXPECT_FALSE(r.CanSwap(*board, &At(0, 0), &At(0, 0))) << "itself";
    EXPECT_FALSE(r.CanSwap(*board, &At(1, 1), &At(2, 1))) << "chained neighbour";
    EXPECT_FALSE(r.CanSwap(*board, &At(1, 2), &At(2, 2))) << "empty neighbour";
}

// A swapped special piece goes off in full mode only; the test mode a swap is tried with
// changes nothing.
TEST_F(MatchFinding, TestModeLeavesTheSwappedSpecialPieceAlone) {
    // All ordinary pieces differ, so no run can form and anything found must come from the
    // amphora's blast.
    BuildBoard({"123", "4A5", "678"});
    int scores = 0;
    rw::core::EventManager::OnAddScorePoints +=
        rw::core::MethodContainer(this, [&](const rw::core::EventDataPtr&) { ++scores; });
    // A special piece is set off by being listed here; the amphora merely standing on the board
    // does nothing.
    board->JustSwapedCells = {&At(1, 1)};

    EXPECT_TRUE(Find(true).empty());
    EXPECT_EQ(board->JustSwapedCells.size(), 1u);
    EXPECT_FALSE(At(1, 1).ChipAttributes.ContainsAttr(CellAttribute::CA_SpecialChecked));
    EXPECT_EQ(scores, 0);

    // The same board is searched again in full mode, which works because the test pass left the
    // piece listed and unmarked. The amphora takes itself and its four direct neighbours.
    EXPECT_EQ(Marked(Find(false)), Rows({".X.", "XXX", ".X."}));
    // The mark records that the piece has gone off, and the test pass above had to leave it unset.
    EXPECT_TRUE(At(1, 1).ChipAttributes.ContainsAttr(CellAttribute::CA_SpecialChecked));
    EXPECT_EQ(scores, 4) << "the four pieces around it";
}

// The lock holds back the blast even in full mode. The mark must stay off too, otherwise the piece
// would count as already gone off although nothing was blasted.
TEST_F(MatchFinding, ALockedSwappedSpecialPieceWaits) {
    BuildBoard({"123", "4B5", "678"});
    At(1, 1).Locked = true;
    board->JustSwapedCells = {&At(1, 1)};
    EXPECT_TRUE(Find(false).empty());
    EXPECT_FALSE(At(1, 1).ChipAttributes.ContainsAttr(CellAttribute::CA_SpecialChecked));
}

// The two pieces stand two cells apart, and the amphora reaches just one cell each way, so the
// bomb is not caught in its blast and each piece is set off by its own pass.
TEST_F(MatchFinding, ExplodingOnLevelThreeIsRecordedOncePerKind) {
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        BuildBoard({"A.B"}, {}, {.level = level});
        // Events are cleared for each level so that those recorded on level 3 are not counted on
        // level 4.
        player().AnalyticEvents.clear();
        board->JustSwapedCells = {&At(0, 0)};
        Find(false);
        board->JustSwapedCells = {&At(2, 0)};
        Find(false);
        const auto& events = player().AnalyticEvents;
        // Comparing with exactly 1 makes a double record fail on level 3 just as a missing one
        // does.
        const bool amphora = std::count(events.begin(), events.end(),
                                        rw::profile::AnalyticsEvent::yy_0003_020_explode_amphora) == 1;
        const bool bomb = std::count(events.begin(), events.end(),
                                     rw::profile::AnalyticsEvent::yy_0003_040_explode_bomb) == 1;
        EXPECT_EQ(amphora, level == 3);
        EXPECT_EQ(bomb, level == 3);
    }
}

// The order of first and second matters, since the blast is expected to start at the first cell.
struct DoubleCase {
    const char* name;
    std::vector<std::string> pieces;
    rw::profile::BoardPos first;
    rw::profile::BoardPos second;
    const char* expected; // which blast, from which cell, in which direction
};

// The direction follows the positions: a pair in one row blasts horizontally, a pair in one column
// vertically. Two bombs give the triple line; any pair with an amphora gives the single line,
// whichever piece comes first.
TEST_F(MatchFinding, TwoSwappedSpecialPiecesBlastALineAlongTheSwap) {
    // The bomb pair lists the lower cell first, (1, 1) before (1, 0), and expects the blast at (1,
    // 1). This tells the first listed cell apart from the topmost one.
    const std::vector<DoubleCase> cases = {
        {"amphora and amphora", {"AA3"}, {0, 0}, {1, 0}, "line (0, 0) H"},
        {"bomb and bomb", {"1B", "2B"}, {1, 1}, {1, 0}, "triple (1, 1) V"},
        {"bomb and amphora", {"BA"}, {0, 0}, {1, 0}, "line (0, 0) H"},
        {"amphora and bomb", {"A", "B"}, {0, 1}, {0, 0}, "line (0, 1) V"},
    };
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildBoard(c.pieces);
        std::vector<std::string> blasts;
        auto describe = [](const char* kind, const rw::board::Cell& start, BlowLineType type) {
            return std::string(kind) + " " + rw::board::ToString(start.BoardPos) +
                   (type == BlowLineType::Vertical ? " V" : " H");
        };
        // Both blasts are replaced by recorders that return no action, so the test sees which one
        // was chosen, and how often, without running it.
        rules().SpecialActions.lineBlast = [&](rw::board::MatchBoard&, rw::board::Cell& start,
                                               BlowLineType type, bool pan) {
            EXPECT_TRUE(pan);
            blasts.push_back(describe("line", start, type));
            return nullptr;
        };
        rules().SpecialActions.tripleLineBlast = [&](rw::board::MatchBoard&, rw::board::Cell& start,
                                                     BlowLineType type) {
            blasts.push_back(describe("triple", start, type));
            return nullptr;
        };
        board->JustSwapedCells = {&At(c.first.x, c.first.y), &At(c.second.x, c.second.y)};

        const CellList found = Find(false);
        EXPECT_EQ(blasts, std::vector<std::string>{c.expected});
        // The pass uses up the pair, so a later pass cannot set off the same line again.
        EXPECT_TRUE(board->JustSwapedCells.empty());
        EXPECT_NE(std::find(found.begin(), found.end(), &At(c.first.x, c.first.y)), found.end())
            << "both still blast their own patterns";
        EXPECT_NE(std::find(found.begin(), found.end(), &At(c.second.x, c.second.y)), found.end());
        auto& quests = board->MatchBoardData().TempQuestRequirements;
        // The counter goes up by one for the pair, not by one for each piece.
        EXPECT_EQ(quests[rw::profile::QuestsSO::QuestRequirement::SwapExplosives], 1);
    }
}

// The list has two entries but they point to the same cell, so counting entries is not enough to
// recognise a pair. The amphora then blasts as a single piece, and no quest entry is created.
TEST_F(MatchFinding, OneSpecialPieceListedTwiceIsNoPair) {
    BuildBoard({"1A2"});
    int lines = 0;
    rules().SpecialActions.lineBlast = [&](rw::board::MatchBoard&, rw::board::Cell&, BlowLineType, bool) {
        ++lines;
        return nullptr;
    };
    board->JustSwapedCells = {&At(1, 0), &At(1, 0)};
    EXPECT_EQ(Marked(Find(false)), Rows({"XXX"})) << "it blasts its own pattern";
    EXPECT_EQ(lines, 0);
    EXPECT_FALSE(board->MatchBoardData().TempQuestRequirements.ContainsKey(
        rw::profile::QuestsSO::QuestRequirement::SwapExplosives));
}

// The shared fixture: every character of its legend builds the cell it names.
TEST_F(MatchFinding, AsciiBoardsBuildTheCellsTheirLegendNames) {
    // The tile grid below lines up with this one: the character at column x, row y of both
    // describes the same cell.
    const std::vector<std::string> pieces = {"#####", "19abd", "ABGKN", "?. _."};
    BuildBoard(pieces, {".....", "gdrsk", "hHc..", ".i..."});
    // The '_' at (3, 3) reads back as a space, so the two characters cannot be told apart once the
    // board is built.
    EXPECT_EQ(PieceRows(), (std::vector<std::string>{"#####", "19abd", "ABGKN", "?.  ."}));
    EXPECT_TRUE(At(0, 0).IsBorder());
    EXPECT_EQ(At(0, 1).TileType, rw::profile::TileType::TT_LevelTile);
    EXPECT_EQ(At(1, 1).TileType, rw::profile::TileType::TT_Ground);
    EXPECT_EQ(At(4, 1).CellType, rw::profile::CellType::CT_ItemInRock);
    EXPECT_EQ(At(0, 2).Chain, 1);
    EXPECT_EQ(At(1, 2).Chain, 2);
    EXPECT_EQ(At(2, 2).CellType, rw::profile::CellType::CT_Crate);
    EXPECT_EQ(At(1, 3).Ice, 1);
    EXPECT_FALSE(At(2, 3).Enabled);
    // The bound names the last cell and not the size: a board of 5 by 4 cells ends at (4, 3).
    EXPECT_EQ(board->MatchBoardData().ActiveAreaData()->BoundRectRB, (rw::profile::BoardPos{4, 3}));
}

} // namespace
