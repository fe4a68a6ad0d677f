// The board's matching input state: presses, drags, double taps; and the double-tap rule of
// the scene controller.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "board/input/BoardDoubleTap.h"
#include "board/input/BoardMouseMatchingState.h"
#include "tests/board/BoardInputSupport.h"

namespace rwtest {
namespace {

using rw::board::BoardDoubleTap;
using rw::board::BoardMouseMatchingState;
using rw::board::BoardMouseStateType;
using rw::board::BoardPauseType;

// Drives the matching state directly with screen positions. The outcome is read from the board's
// selection and flags and from the swaps recorded in rules->swapAsks.
class InputStatesTest : public BoardInputTest {
protected:
    void SetUp() override {
        BoardInputTest::SetUp();
        // The state gets a plain pointer to the board, so the board has to exist first. Both the
        // fixture and the board then hold the state.
        state = std::make_shared<BoardMouseMatchingState>(board.get());
        board->MouseState = state;
    }

    // A full touch: press at a, held over b for a frame, released at b.
    void Drag(eng::Vec2 a, eng::Vec2 b) {
        state->MouseDown(a, 0);
        // One move straight to the end point, so the state sees no positions in between.
        state->MouseMove(b);
        state->MouseUp(b, 0);
    }

    std::shared_ptr<BoardMouseMatchingState> state;
};

// The length of the drag must be more than 30 pixels, and the larger component picks the
// direction. (22, 22) is about 31.1 long and swaps, going vertical on the tie; (21, 21) is about
// 29.7 and does nothing.
TEST_F(InputStatesTest, DragBeyondThirtyPixelsSwapsWithTheNeighbourInItsMainDirection) {
    // Screen y grows upward, board rows downward: a finger moving up swaps with the row above.
    struct Case {
        const char* what;
        float dx, dy; // screen pixels from the press
        int tx, ty;   // expected swap partner of (1, 1), or -1 for none
    } cases[] = {
        {"exactly 30 right", 30, 0, -1, -1},
        {"31 right", 31, 0, 2, 1},
        {"31 left", -31, 0, 0, 1},
        {"31 up the screen", 0, 31, 1, 0},
        {"31 down the screen", 0, -31, 1, 2},
        {"equal components count as vertical", 22, 22, 1, 0},
        {"diagonal short of the threshold", 21, 21, -1, -1},
        {"mostly sideways", 40, -25, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh board and an empty record for each case, so a swap asked for in the case before
        // cannot be counted again.
        Rows({"123", "456", "789"});
        rules->swapAsks.clear();
        // The press sits on a whole pixel; otherwise truncating it would lengthen the drag to the
        // right and spoil the case of exactly 30.
        const eng::Vec2 press = PixelOf(1, 1);
        Drag(press, press + eng::Vec2{c.dx, c.dy});
        if (c.tx < 0) {
            EXPECT_TRUE(rules->swapAsks.empty());
        } else {
            ASSERT_EQ(rules->swapAsks.size(), 1u);
            EXPECT_EQ(rules->swapAsks[0].first, At(c.tx, c.ty)); // the target comes first
            EXPECT_EQ(rules->swapAsks[0].second, At(1, 1));
        }
    }
}

TEST_F(InputStatesTest, DragIsMeasuredFromThePressTruncatedToWholePixels) {
    Rows({"123", "456", "789"});
    // 29.7 pixels from where the finger went down, but 30.6 from the whole pixel it went down on.
    const eng::Vec2 press = PixelOf(1, 1) + eng::Vec2{0.9f, 0};
    state->MouseDown(press, 0);
    // No release follows: the swap is asked for during the move, as soon as the distance is
    // passed.
    state->MouseMove(press + eng::Vec2{29.7f, 0});
    ASSERT_EQ(rules->swapAsks.size(), 1u);
    EXPECT_EQ(rules->swapAsks[0].first, At(2, 1));
}

// A press is good for one swap. Once it is used, the stored press position goes back to (0, 0),
// and later moves of the same touch have nothing to measure from.
TEST_F(InputStatesTest, OnePressSwapsAtMostOnce) {
    Rows({"123", "456", "789"});
    const eng::Vec2 press = ScreenOf(1, 1);
    state->MouseDown(press, 0);
    // The press itself selects the cell; the drag then swaps that selection.
    ASSERT_EQ(board->GetSelectCell(), At(1, 1));
    state->MouseMove(press + eng::Vec2{40, 0});
    ASSERT_EQ(rules->swapAsks.size(), 1u);
    EXPECT_EQ(state->PressPosition(), eng::Vec2(0, 0));
    // The same touch goes on moving: nothing more, even back across the threshold.
    state->MouseMove(press + eng::Vec2{-40, 0});
    state->MouseMove(press + eng::Vec2{0, 80});
    EXPECT_EQ(rules->swapAsks.size(), 1u);
    state->MouseUp(press, 0);
    // The release still clears the pressed flag, although the press was spent long before.
    EXPECT_FALSE(board->MousePressed);
}

TEST_F(InputStatesTest, LongDragSwapsOnlyWithTheAdjacentCellAndOffTheEdgeSpendsThePress) {
    Rows({"1234", "5678"});
    // Three cells to the right under the finger: still the direct neighbour.
    Drag(ScreenOf(0, 0), ScreenOf(3, 0));
    ASSERT_EQ(rules->swapAsks.size(), 1u);
    EXPECT_EQ(rules->swapAsks[0].first, At(1, 0));
    // Lets the accepted swap run its course, because the next press has to select a cell at once
    // and a busy board would refuse it.
    RunBoard(0.7f);

    // From the left edge outward: no cell there, the board refuses, the press is spent.
    rules->swapAsks.clear();
    const eng::Vec2 press = ScreenOf(0, 1);
    state->MouseDown(press, 0);
    ASSERT_EQ(board->GetSelectCell(), At(0, 1));
    state->MouseMove(press + eng::Vec2{-40, 0});
    EXPECT_TRUE(rules->swapAsks.empty());
    EXPECT_EQ(state->PressPosition(), eng::Vec2(0, 0));
    // This move would reach the neighbour (1, 1) if the press still counted. The failed move off
    // the edge has used it up, so nothing is asked.
    state->MouseMove(press + eng::Vec2{40, 0});
    EXPECT_TRUE(rules->swapAsks.empty());
    // The first drag left no lasting change either: the top row reads 1234, not 2134.
    EXPECT_EQ(Kinds(), "1234/5678");
}

TEST_F(InputStatesTest, PressOnTheSelectionsNeighbourSwapsOtherwiseSelects) {
    Rows({"1213", "4567"});
    state->MouseDown(ScreenOf(0, 0), 0);
    // Releasing keeps the selection, which is what lets a second press act on it.
    state->MouseUp(ScreenOf(0, 0), 0);
    ASSERT_EQ(board->GetSelectCell(), At(0, 0));

    // Not a neighbour: the swap is refused and the pressed cell becomes the selection.
    state->MouseDown(ScreenOf(2, 0), 0);
    state->MouseUp(ScreenOf(2, 0), 0);
    EXPECT_EQ(board->GetSelectCell(), At(2, 0));

    // A neighbour: the swap is accepted (pressed cell first) and leaves no selection.
    rules->swapAsks.clear();
    // Here the swap is asked for on the press alone, with no drag and before the release.
    state->MouseDown(ScreenOf(3, 0), 0);
    ASSERT_EQ(rules->swapAsks.size(), 1u);
    EXPECT_EQ(rules->swapAsks[0].first, At(3, 0));
    EXPECT_EQ(board->GetSelectCell(), nullptr);
    state->MouseUp(ScreenOf(3, 0), 0);
    RunBoard(0.7f);

    // Beside the board: the selection is cleared.
    state->MouseDown(ScreenOf(1, 1), 0);
    ASSERT_EQ(board->GetSelectCell(), At(1, 1));
    // Pixel (1, 1) lies outside the board. The selection goes, yet the press is still recorded as
    // held.
    state->MouseDown({1, 1}, 0);
    EXPECT_EQ(board->GetSelectCell(), nullptr);
    EXPECT_TRUE(board->MousePressed);
}

// Each kind of pause is tried with both ways to swap: pressing a neighbour of the selection, and
// dragging from a cell.
TEST_F(InputStatesTest, BusyBoardRefusesSelectionsAndSwaps) {
    for (BoardPauseType pause :
         {BoardPauseType::BPT_Input, BoardPauseType::BPT_Strategys, BoardPauseType::BPT_Actions}) {
        SCOPED_TRACE(static_cast<int>(pause));
        Rows({"123", "456"});
        board->PauseType = BoardPauseType::BPT_None;
        // The selection is made while the board is open, so the checks below can tell a selection
        // that was kept from one that was never made.
        state->MouseDown(ScreenOf(0, 0), 0);
        state->MouseUp(ScreenOf(0, 0), 0);
        ASSERT_EQ(board->GetSelectCell(), At(0, 0));

        board->PauseType = pause;
        state->MouseDown(ScreenOf(1, 0), 0); // a neighbour: no swap, and the selection stays
        // Forty pixels down the screen would aim at (1, 1), so the drag is long enough and has a
        // neighbour to swap with.
        state->MouseMove(ScreenOf(1, 0) + eng::Vec2{0, -40});
        state->MouseUp(ScreenOf(1, 0), 0);
        EXPECT_EQ(board->GetSelectCell(), At(0, 0));
        state->MouseDown(ScreenOf(0, 0), 0);
        state->MouseMove(ScreenOf(0, 0) + eng::Vec2{40, 0});
        state->MouseUp(ScreenOf(0, 0), 0);
        EXPECT_EQ(Kinds(), "123/456");
        // An unlocked cell shows that no swap was even begun, which the unchanged letters alone
        // would not prove.
        EXPECT_FALSE(At(0, 0)->Locked);
        board->PauseType = BoardPauseType::BPT_None;
        board->SetSelectCell(nullptr);
    }
}

TEST_F(InputStatesTest, BattlePressesWaitForThePlayersTurn) {
    struct Case {
        const char* what;
        bool finished, moveMade;
        rw::profile::BattlePlayer side;
        bool reachesBoard;
    } cases[] = {
        {"player's turn", false, false, rw::profile::BattlePlayer::Player, true},
        {"battle over", true, false, rw::profile::BattlePlayer::Player, false},
        {"player's move made, board not settled", false, true, rw::profile::BattlePlayer::Player, false},
        {"move flag left from the opponent's turn", false, true, rw::profile::BattlePlayer::Enemy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rows({"123", "456"}, BoardType::Battle);
        // Taken by reference, since the state must see these changes in the board's own data.
        auto& battle = board->MatchBoardData().ActiveAreaData()->BattleData;
        battle.IsBattle = true;
        battle.Finished = c.finished;
        battle.ActiveBattlePlayer = c.side;
        // The flag holds presses back only while the active side is the player; with the enemy
        // active the same flag lets the press through.
        board->SetPlayerMadeMoveInBattle(c.moveMade);
        // Both are reset because the previous case may have set them, and the checks below read
        // them as this case's result.
        board->MousePressed = false;
        board->SetSelectCell(nullptr);
        state->MouseDown(ScreenOf(1, 1), 0);
        // A press that is held back does not reach the board at all, so even the pressed flag
        // stays false.
        EXPECT_EQ(board->MousePressed, c.reachesBoard);
        EXPECT_EQ(board->GetSelectCell() != nullptr, c.reachesBoard);
    }
}

TEST_F(InputStatesTest, DoubleTapFiresASpecialPieceForOneMove) {
    struct Case {
        const char* what;
        BoardType type;
        int moves;
        char piece;
        BoardPauseType pause;
        bool fires;
    } cases[] = {
        {"bomb with moves left", BoardType::Normal, 3, 'B', BoardPauseType::BPT_None, true},
        {"amphora with moves left", BoardType::Normal, 3, 'A', BoardPauseType::BPT_None, true},
        {"ordinary piece", BoardType::Normal, 3, '5', BoardPauseType::BPT_None, false},
        {"no moves on a normal board", BoardType::Normal, 0, 'B', BoardPauseType::BPT_None, false},
        {"no moves on a battle board", BoardType::Battle, 0, 'B', BoardPauseType::BPT_None, false},
        {"no moves on a challenge board", BoardType::Challenge, 0, 'B', BoardPauseType::BPT_None, true},
        {"no moves on a cave board", BoardType::Cave, 0, 'B', BoardPauseType::BPT_None, true},
        {"paused for input", BoardType::Normal, 3, 'B', BoardPauseType::BPT_Input, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The piece under test is the third in the top row, at (2, 0), where the tap lands.
        Rows({std::string("12") + c.piece, "456"}, c.type, c.moves);
        board->PauseType = c.pause;
        // Read before the tap, so the check is on the increase and not on a starting value.
        const int caveMoves = board->MatchBoardData().MovesUsedCave;
        state->MouseDoubleClick(ScreenOf(2, 0));
        // A cell in JustSwapedCells is the sign of a fired piece, so the list must be empty after
        // Rows.
        const bool fired = !board->JustSwapedCells.empty();
        EXPECT_EQ(fired, c.fires);
        if (fired) {
            EXPECT_EQ(board->JustSwapedCells.front(), At(2, 0));
            // Which counter pays depends on the board: a normal board goes from 3 moves to 2,
            // while a cave adds one to its own used moves.
            if (c.type == BoardType::Normal) {
                EXPECT_EQ(board->MatchBoardData().MoveCount, c.moves - 1);
            }
            if (c.type == BoardType::Cave) {
                EXPECT_EQ(board->MatchBoardData().MovesUsedCave, caveMoves + 1);
            }
        } else {
            // A refused tap costs nothing.
            EXPECT_EQ(board->MatchBoardData().MoveCount, c.moves);
        }
    }
}

TEST_F(InputStatesTest, NewStateIsTheMatchingKind) {
    EXPECT_EQ(state->GetStateType(), BoardMouseStateType::BMST_Matching);
    EXPECT_EQ(state->PressPosition(), eng::Vec2(0, 0));
}

// --- the scene controller's double-tap rule

TEST(BoardDoubleTapTest, ReleasesWithinTimeAndDistancePairUp) {
    // Limits are 1.5 seconds and 30 pixels, both still accepted. A release that completes a pair
    // is used up, so the third tap only opens a new one. A release that comes too late opens a new
    // pair too: after the one at (300, 300), the next is 10 pixels and 0.4 seconds away and pairs
    // with it.
    struct Step {
        float wait; // seconds of frames before the release
        eng::Vec2 at;
        bool doubleTap;
    };
    struct Case {
        const char* what;
        std::vector<Step> releases;
    } cases[] = {
        {"quick and close", {{0.2f, {100, 100}, false}, {0.3f, {110, 110}, true}}},
        {"both limits are inclusive", {{0.2f, {100, 100}, false}, {1.5f, {130, 100}, true}}},
        {"too slow", {{0.2f, {100, 100}, false}, {1.6f, {100, 100}, false}}},
        {"too far", {{0.2f, {100, 100}, false}, {0.1f, {131, 100}, false}}},
        {"a third tap starts a new pair",
         {{0.2f, {100, 100}, false},
          {0.1f, {100, 100}, true},
          {0.1f, {100, 100}, false},
          {0.1f, {100, 100}, true}}},
        {"a slow release restarts the wait from itself",
         {{0.2f, {100, 100}, false}, {2.0f, {300, 300}, false}, {0.4f, {300, 310}, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so its first release has no partner and is never a double
        // tap.
        BoardDoubleTap tap;
        int i = 0;
        for (const Step& s : c.releases) {
            // Time passes before the release, so the wait counts towards the gap that this release
            // is judged by.
            tap.Tick(s.wait);
            EXPECT_EQ(tap.Release(s.at), s.doubleTap) << "release " << i++;
        }
    }
}

} // namespace
} // namespace rwtest
