// The search for swaps that would match, the hints it leads to, the end of possible moves and
// the reshuffle that answers it.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/IBoardStrategy.h"
#include "board/MatchBoard.h"
#include "board/actions/FallCellAction.h"
#include "board/model/BoardCameraScaler.h"
#include "core/EventManager.h"
#include "profile/BoardRecords.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"
#include "rules/Reshuffle.h"
#include "tests/rules/RefillSupport.h"

namespace {

using rw::board::BoardPauseType;
using rw::board::BoardValueType;
using rw::profile::BoardPos;
using rw::profile::BoardType;
using rw::rules::CellList;
using rw::rules::MatchStrategy;
using Pairs = std::vector<std::pair<BoardPos, BoardPos>>;

// Counts the board events it receives.
class EventRecorder : public rw::board::IBoardStrategy {
public:
    // The counter belongs to the test and is reached by pointer, because the recorder itself is
    // handed over to the board in a unique_ptr. It has to exist whenever a no-more-move event can
    // arrive.
    explicit EventRecorder(int* noMoreMoves) : _noMoreMoves(noMoreMoves) {}
    void OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, BoardPos,
                 const std::vector<rw::board::Cell*>&) override {}
    void Update(rw::board::MatchBoard&, float) override {}
    void OnInit(rw::board::MatchBoard&) override {}
    void OnUnInit() override {}
    void OnSetValue(rw::board::MatchBoard&, BoardValueType type, int, float, BoardPos) override {
        // Other value types pass through this same callback, so without the test the count would
        // rise on events that have nothing to do with a lack of moves.
        if (type == BoardValueType::BVT_NoMoreMove) {
            ++*_noMoreMoves;
        }
    }
    void OnLevelComplete(rw::board::MatchBoard&) override {}

private:
    int* _noMoreMoves;
};

class MoveSearch : public rwtest::RefillBoardTest {
protected:
    Pairs Search(bool gold = false) { return Search(board->ActiveRect, gold); }
    // GetCanMatch fills one flat list in which cells 0 and 1 are the first swap, cells 2 and 3 the
    // second, and so on. The order within a pair is kept, since the cases compare it too.
    Pairs Search(const rw::board::BoardRect& rect, bool gold) {
        CellList found;
        rules().GetCanMatch(*board, found, rect, false, gold);
        EXPECT_EQ(found.size() % 2, 0u) << "whole pairs";
        Pairs pairs;
        // The bound i + 1 keeps an odd list from being read past its end: with 3 cells one pair is
        // built and the stray cell is dropped, while the size check above has already failed the
        // test.
        for (size_t i = 0; i + 1 < found.size(); i += 2) {
            pairs.emplace_back(found[i]->BoardPos, found[i + 1]->BoardPos);
        }
        return pairs;
    }

    // The active area with that many gold tiles still to clear.
    void SetGoalTilesLeft(int left) {
        // Tiles left are the total less those cleared, so asking for 3 left gives 10 in total and
        // 7 cleared. The argument has to lie between 0 and 10.
        rw::profile::BadgeStatistic& badge = board->MatchBoardData().AreaData[0].BadgeStatistic;
        badge.TotalLevelTiles = 10;
        badge.ClearedLevelTiles = 10 - left;
    }

    // The cell an outline sits on, or none.
    static const rw::board::Cell* OutlinedCell(const eng::Handle<eng::GameObject>& outline) {
        // An unset handle, an outline without a parent and a parent that carries no Cell all give
        // null, so a comparison with an expected cell fails cleanly instead of crashing.
        const eng::GameObject* object = outline.Get();
        const eng::Transform* parent = object ? object->transform().parent() : nullptr;
        return parent ? parent->gameObject().GetComponent<rw::board::Cell>() : nullptr;
    }
};

// The first string is row 0 and the first character column 0, so a position {x, y} is the
// character x of string y. An empty tile list leaves the tiles at the harness's default.
struct SearchCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> tiles;
    Pairs expected; // in the order found; each pair in the order the list holds it
};

TEST_F(MoveSearch, FindsEachSwapPatternWithItsCellsInOrder) {
    // Each expected pair can be checked by swapping its two pieces. In "1211", swapping columns 0
    // and 1 gives "2111", a run in columns 1 to 3. In the column 1, 1, 2, 1, swapping rows 3 and 2
    // gives 1, 1, 1, 2.
    const std::vector<SearchCase> cases = {
        {"a pair in a row and a third piece beyond its end", {"1211"}, {}, {{{0, 0}, {1, 0}}}},
        {"a pair in a row and a third piece above its neighbour", {"1233", "2114"}, {}, {{{0, 0}, {0, 1}}}},
        {"a gap in a row filled from below: the gap first", {"121", "313"}, {}, {{{1, 0}, {1, 1}}}},
        {"a pair in a column and a third piece below", {"1", "1", "2", "1"}, {}, {{{0, 3}, {0, 2}}}},
        {"a gap in a column filled from the side: the mover first",
         {"12", "31", "13"},
         {},
         {{{1, 1}, {0, 1}}}},
        {"no swap", {"12", "34"}, {}, {}},
        {"a pair reaching into fog", {"1211"}, {"...f"}, {}},
        {"portal gems are not paired along a row", {"G1GG"}, {}, {}},
        {"but they are along a column", {"G", "G", "1", "G"}, {}, {{{0, 3}, {0, 2}}}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board(c.pieces, c.tiles);
        EXPECT_EQ(Search(), c.expected);
    }
}

TEST_F(MoveSearch, TheGoldSearchKeepsOnlySwapsWhoseMatchCoversAGoalTile) {
    // The first swap turns "1211" into "2111" and matches columns 1 to 3. The second turns "3433"
    // at columns 9 to 12 into "4333" and matches columns 10 to 12. Gold lies on column 10, so only
    // the second survives the gold search.
    Board({"1211565653433"}, {"..........g.."});
    EXPECT_EQ(Search(false), (Pairs{{{0, 0}, {1, 0}}, {{9, 0}, {10, 0}}}));
    EXPECT_EQ(Search(true), (Pairs{{{9, 0}, {10, 0}}}));
}

TEST_F(MoveSearch, ADarkCaveIsSearchedOnlyWhereTheLanternShines) {
    auto& modifier = rw::board::BoardCameraScaler::CAVE_RECT_MODIFIER();
    // The modifier is reached through a static call and changed in place, so the old value is kept
    // and put back at the end for later tests. The checks in between are EXPECTs, which do not
    // leave the test early and skip that.
    const int savedDy = modifier.CaveRectCircleDy;
    modifier.CaveRectCircleDy = 0;
    // The light's centre is column 10; the far swap's cells are 10 and 9 cells from it.
    const Pairs nearSwap = {{{9, 0}, {10, 0}}};
    const Pairs both = {{{0, 0}, {1, 0}}, {{9, 0}, {10, 0}}};
    struct Case {
        int lantern;
        Pairs expected;
    };
    // Lanterns 3 and 4 sit on either side of the step at which the far swap comes into the light.
    // Lantern 0 shows that the near swap is found even at the lowest value.
    for (const Case& c : {Case{0, nearSwap}, Case{3, nearSwap}, Case{4, both}}) {
        SCOPED_TRACE(c.lantern);
        Board({"121156565343365656565"}, {}, {.boardType = BoardType::Cave});
        player().Lantern = c.lantern;
        // The rectangle is given outright instead of taking ActiveRect. It holds both swaps, as
        // the lantern 4 case shows, so the light alone decides which are found.
        EXPECT_EQ(Search({-1.0f, -1.0f, 21.0f, 1.0f}, false), c.expected);
    }
    modifier.CaveRectCircleDy = savedDy;
}

struct HintCase {
    const char* name;
    std::vector<std::string> tiles;
    int goalTilesLeft;
    bool hintNeeded;
    BoardType boardType;
    bool tutorialAllowsHints;
    // The outlined swap: hint 1 on the first cell, hint 2 on the second; none when both unset.
    std::optional<std::pair<BoardPos, BoardPos>> hinted;
};

TEST_F(MoveSearch, AHintOutlinesTheSwapNearestToTheGoalTiles) {
    // The second row only alternates 5 and 6 and adds no swap, which leaves exactly two
    // candidates, both in row 0, for the hint to choose between.
    const std::vector<std::string> pieces = {"1211565653433", "5656565656565"};
    const std::vector<std::string> noGold = {".............", "............."};
    const std::vector<std::string> goldOnTarget = {"..........g..", "............."};
    // The goal tile is at column 12 of row 1, and no match on this board covers it. The second
    // swap ends at column 10, two columns away, and the first at column 1, eleven away, so
    // distance has to decide.
    const std::vector<std::string> goldFarRight = {".............", "............g"};
    const auto first = std::make_pair(BoardPos{0, 0}, BoardPos{1, 0});
    const auto second = std::make_pair(BoardPos{9, 0}, BoardPos{10, 0});
    const std::vector<HintCase> cases = {
        {"the first swap when no goal tile is near either", noGold, 10, true, BoardType::Normal, true, first},
        {"a swap onto a goal tile", goldOnTarget, 10, true, BoardType::Normal, true, second},
        {"the swap ending nearest to a goal tile", goldFarRight, 10, true, BoardType::Normal, true, second},
        {"no hint with three goal tiles left", goldFarRight, 3, true, BoardType::Normal, true, std::nullopt},
        {"no hint when the board wants none", goldFarRight, 10, false, BoardType::Normal, true, std::nullopt},
        {"no hint on a challenge board", goldFarRight, 10, true, BoardType::Challenge, true, std::nullopt},
        {"no hint while a tutorial forbids them", goldFarRight, 10, true, BoardType::Normal, false,
         std::nullopt},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        rw::rules::TutorialGate gate;
        gate.allowToShowHints = [&c] { return c.tutorialAllowsHints; };
        MatchStrategy::SetTutorialGate(gate);
        Board(pieces, c.tiles, {.boardType = c.boardType});
        SetGoalTilesLeft(c.goalTilesLeft);
        board->hintNeeded = c.hintNeeded;

        // The cases without a hint get the same 600 frames as the others, so a missing outline
        // means that the hint was refused and not that its delay was still running.
        for (int i = 0; i < 10 * 60; ++i) {
            rules().Update(*board, kFrame);
        }

        MatchStrategy& r = rules();
        if (c.hinted) {
            EXPECT_EQ(OutlinedCell(r.hintEffect1), &At(c.hinted->first.x, c.hinted->first.y));
            EXPECT_EQ(OutlinedCell(r.hintEffect2), &At(c.hinted->second.x, c.hinted->second.y));
        } else {
            EXPECT_FALSE(r.hintEffect1);
            EXPECT_FALSE(r.hintEffect2);
        }
    }
}

TEST_F(MoveSearch, AMatchTakesTheHintAway) {
    // One update of 3.6 seconds is enough to bring up a hint here. The ASSERT that follows makes
    // sure there is one, as otherwise the checks for its removal would pass with nothing to
    // remove.
    Board({"1211565653433", "5656565656565"});
    SetGoalTilesLeft(10);
    board->hintNeeded = true;
    rules().Update(*board, 3.6f);
    ASSERT_TRUE(rules().hintEffect1);

    // The match is reported to the board directly with a single cell, so no swap has to be played.
    // Both outlines must be gone after the step, not just the one on the matched cell.
    board->OnMatch(rw::board::RefreshType::RT_Normal, BoardPos{0, 0}, {&At(0, 0)});
    Step(1);

    EXPECT_FALSE(rules().hintEffect1);
    EXPECT_FALSE(rules().hintEffect2);
}

// The whole still spell is passed to a single Update. The values 3.4 and 3.6 enclose the wait of a
// normal board, while a challenge board must already have searched by 1.6.
struct NoMoveCase {
    const char* name;
    std::vector<std::string> pieces;
    BoardType boardType;
    bool tutorialRuns;
    float stillSeconds;
    bool declared;
};

TEST_F(MoveSearch, NoMoveIsDeclaredOnlyWithoutASwapASpecialPieceOrATutorial) {
    const std::vector<NoMoveCase> cases = {
        {"no swap after a still spell", {"12", "34"}, BoardType::Normal, false, 3.6f, true},
        {"not before the spell is over", {"12", "34"}, BoardType::Normal, false, 3.4f, false},
        {"a challenge board searches sooner", {"12", "34"}, BoardType::Challenge, false, 1.6f, true},
        {"a swap is left", {"1211"}, BoardType::Normal, false, 3.6f, false},
        {"a bomb is left to fire", {"12", "3B"}, BoardType::Normal, false, 3.6f, false},
        {"a tutorial runs", {"12", "34"}, BoardType::Normal, true, 3.6f, false},
    };
    for (const NoMoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        rw::rules::TutorialGate gate;
        gate.tutorialsActivated = [&c] { return c.tutorialRuns; };
        MatchStrategy::SetTutorialGate(gate);
        Board(c.pieces, {}, {.boardType = c.boardType});
        int declared = 0;
        board->AddBoardStrategy(std::make_unique<EventRecorder>(&declared));
        // The check is asked for by hand, since the test plays no move before the update.
        rules().SetCheckNoMoreMove(true);

        rules().Update(*board, c.stillSeconds);

        // An exact count is compared, so an event sent twice for one dead board fails just as a
        // missing one does.
        EXPECT_EQ(declared, c.declared ? 1 : 0);
    }
}

TEST_F(MoveSearch, TwoSpecialPiecesSideBySideAreAnnouncedOnce) {
    Board({"1A2", "3B4"});
    int announced = 0;
    const rw::board::Cell* first = nullptr;
    rw::core::EventManager::OnBombAmphoraCreated +=
        rw::core::MethodContainer(this, [&](const rw::core::EventDataPtr& data) {
            ++announced;
            EXPECT_EQ(data->Get<std::string>(rw::core::EventKeys::parameter), "bomb+amphora");
            first = data->Get<rw::board::Cell*>(rw::core::EventKeys::cell1);
        });

    // Both calls must answer true, but only the first may send the event. The answer is therefore
    // not tied to the announcement, and the pair stays known between calls.
    EXPECT_TRUE(rules().IsFieldContainsBombsOrAmphoras(*board));
    EXPECT_TRUE(rules().IsFieldContainsBombsOrAmphoras(*board));

    EXPECT_EQ(announced, 1);
    // The bomb is B at (1, 1) and the other piece, A, lies above it at (1, 0). The event's first
    // cell is the upper one, although its text names the bomb first.
    EXPECT_EQ(first, &At(1, 0));
}

// Three equal pieces in a row or a column, by the characters of the rows.
bool HasRun(const std::vector<std::string>& rows) {
    // Anything outside the rows, which may differ in length, reads as a blank, and blanks come
    // back as '\0'. The run test can thus look two cells ahead without checking bounds itself.
    auto piece = [&](int x, int y) {
        const bool inside = y >= 0 && y < static_cast<int>(rows.size()) && x >= 0 &&
                            x < static_cast<int>(rows[static_cast<size_t>(y)].size());
        const char c = inside ? rows[static_cast<size_t>(y)][static_cast<size_t>(x)] : ' ';
        return c == '.' || c == ' ' || c == '#' ? '\0' : c;
    };
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
            const char c = piece(x, y);
            // Looking right and down is enough, because every run is met at its leftmost or
            // topmost piece: "2111" is found at column 1. Without the test of c, three blanks in a
            // line would count as a run.
            if (c && ((piece(x + 1, y) == c && piece(x + 2, y) == c) ||
                      (piece(x, y + 1) == c && piece(x, y + 2) == c))) {
                return true;
            }
        }
    }
    return false;
}

// A board whose pieces allow no swap: two rows of four kinds, repeated.
const std::vector<std::string> kNoMoveBoard = {"123412", "341234", "123412", "341234", "123412", "341234"};

TEST_F(MoveSearch, AReshuffleLeavesAMoveAndNoRun) {
    AddShippedArt();
    Board(kNoMoveBoard);
    // The search has to come up empty first, or a move found after the reshuffle would prove
    // nothing.
    ASSERT_TRUE(Search().empty());
    // The pause is set beforehand so that finding BPT_None afterwards shows that the reshuffle
    // lifted it.
    board->PauseType = BoardPauseType::BPT_Input;

    const int rolls = rw::rules::Reshuffle(*board);

    EXPECT_GE(rolls, 1);
    EXPECT_LE(rolls, rw::rules::MaxRolls);
    EXPECT_EQ(board->PauseType, BoardPauseType::BPT_None);
    EXPECT_FALSE(HasRun(PieceRows())) << "no run after the reshuffle";
    EXPECT_GT(rw::board::FallCellAction::FallCount(), 0) << "the pieces drop in again";

    // The rows are already free of runs while the pieces drop, but the search for a move waits
    // until they have come to rest.
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Search().empty()) << "a move once the pieces are in";
}

TEST_F(MoveSearch, AReshuffleOfANormalBoardRollsOnlyTheWindow) {
    AddShippedArt();
    Board(kNoMoveBoard);
    // The window's columns and rows 0 to 3.
    board->ActiveRect = {0.0f, 0.0f, 4.0f, 4.0f};
    const std::vector<std::string> before = PieceRows();

    rw::rules::Reshuffle(*board);

    const std::vector<std::string> after = PieceRows();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The board is 6 by 6 and the window 4 by 4, so 16 cells may change and the other 20
            // must keep their pieces.
            if (x >= 4 || y >= 4) {
                EXPECT_EQ(after[y][x], before[y][x]) << "outside the window: " << x << "," << y;
            }
        }
    }
    // Without this check a reshuffle that changed nothing at all would pass.
    EXPECT_NE(after, before);
}

TEST_F(MoveSearch, AReshuffleThatNeverFindsAMoveKeepsItsFifthRoll) {
    AddShippedArt();
    // A board of 2 by 2 has no room for three in a line, so no roll can produce a move and the
    // limit is what ends the loop.
    Board({"12", "34"});
    EXPECT_EQ(rw::rules::Reshuffle(*board), rw::rules::MaxRolls);
    EXPECT_EQ(board->PauseType, BoardPauseType::BPT_None);
}

TEST_F(MoveSearch, TutorialStepsGetTheirCells) {
    // One row and four repeated pairs make nine rows of five columns, enough to hold the fixed
    // cells of the first condition, which reach down to (3, 7).
    std::vector<std::string> rows = {"12115"};
    for (int i = 0; i < 4; ++i) {
        rows.insert(rows.end(), {"34343", "56565"});
    }
    Board(rows, {"..g..", ".....", ".....", ".....", ".....", ".....", ".....", ".....", "....."});
    using C = MatchStrategy::TutorialGameBoardCondition;

    CellList cells;
    rules().GetCellsByTutorialCondition(*board, cells, board->ActiveRect, C::Match4);
    EXPECT_EQ(Marked(cells), Marked({&At(2, 5), &At(3, 5), &At(3, 4), &At(3, 6), &At(3, 7)}))
        << "the fixed cells, whatever pieces they hold";

    // The same list is passed again, and the five cells of the first call must not remain in it.
    // Swapping columns 0 and 1 gives "21115", whose run in columns 1 to 3 covers the gold at
    // column 2. Column 0 joins as the swap's other cell, which makes four.
    rules().GetCellsByTutorialCondition(*board, cells, board->ActiveRect, C::MatchGoldTiles);
    EXPECT_EQ(Marked(cells), Marked({&At(0, 0), &At(1, 0), &At(2, 0), &At(3, 0)}))
        << "the swap's match with the swap's two cells";
    EXPECT_TRUE(At(0, 0).selectedToMatch);
    EXPECT_TRUE(At(1, 0).selectedToMatch);
    EXPECT_EQ(At(0, 0).ChipType, rw::profile::ChipType::Food) << "the tried swap is undone";
}

} // namespace
