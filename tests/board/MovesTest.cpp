// Swaps, moves and scoring on the board: which swaps cost a move, which are refused, how moves
// are counted per board type and level, and the score report to the HUD.

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "board/model/CellAttributes.h"
#include "tests/board/BoardInputSupport.h"

namespace rwtest {
namespace {

using rw::board::BoardPauseType;
using rw::core::EventManager;
using rw::profile::BattlePlayer;

// Adds only the clean-up of the analytics hook to the board input fixture, which supplies the
// board, the player and the stub rules used below.
class MovesTest : public BoardInputTest {
protected:
    // The hook is static and one test points it at a lambda that captures a local vector. Clearing
    // it here, and not at that test's end, also covers a test that stops early on a failed
    // assertion.
    void TearDown() override {
        rw::profile::UserData::OnSendAnalyticsEvent = nullptr;
        BoardInputTest::TearDown();
    }
};

// Swapping (1,0) with (1,1) brings the 7 of the top row between two 7s.
const std::vector<std::string> kMatchingPair = {"727", "575", "123"};

// Follows one accepted swap through its two stages: the move is charged and reported inside
// SwapCell, while the pieces change places only once the swap action has run.
TEST_F(MovesTest, MatchingSwapCostsOneMoveAndExchangesThePieces) {
    Rows(kMatchingPair);
    EventTap usedMove(EventManager::OnUsedMove);
    EventTap changedMoves(EventManager::OnChangeMovesEvent);
    ASSERT_TRUE(board->SwapCell(At(1, 0), At(1, 1)));

    // data is a reference, so the checks after RunBoard read the live values and not a snapshot.
    const auto& data = board->MatchBoardData();
    EXPECT_EQ(data.MoveCount, 9);
    EXPECT_EQ(data.MovesUsed, 1);
    EXPECT_EQ(changedMoves.count, 1);
    ASSERT_EQ(usedMove.count, 1);
    EXPECT_EQ(usedMove.last->Get<std::string>(rw::core::EventData::EventIdKey), "MatchBoard_UseMove");
    EXPECT_EQ(usedMove.last->Get<Cell*>(rw::core::EventKeys::firstCell), At(1, 0));
    EXPECT_EQ(usedMove.last->Get<Cell*>(rw::core::EventKeys::secondCell), At(1, 1));
    // Only the cell that lands in the run: (1,0) will hold the 7 that completes the top row.
    EXPECT_EQ(board->JustSwapedCells, std::vector<Cell*>{At(1, 0)});
    EXPECT_EQ(Kinds(), "727/575/123"); // the model changes when the swap action ends

    // Half a second is enough for the swap to finish. The count must still be 9 afterwards: the
    // end of the action does not charge the move a second time.
    RunBoard(0.5f);
    EXPECT_EQ(Kinds(), "777/525/123");
    EXPECT_EQ(data.MoveCount, 9);
}

// In the second case the 999 row is already a run, but neither swapped cell is part of it, so it
// must not make the swap count. SwapCell still returns true, because the swap is played and then
// undone.
TEST_F(MovesTest, SwapWithoutARunThroughEitherCellSwapsBackForFree) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
    } cases[] = {
        {"no run anywhere", {"123", "456", "789"}},
        {"a run only elsewhere on the board", {"123", "456", "999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rows(c.rows);
        const std::string before = Kinds();
        EventTap usedMove(EventManager::OnUsedMove);
        EventTap changedMoves(EventManager::OnChangeMovesEvent);
        // A cell is selected first so that the next check can show the swap clearing the
        // selection.
        ASSERT_TRUE(board->SetSelectCell(At(0, 0)));
        ASSERT_TRUE(board->SwapCell(At(1, 0), At(0, 0)));
        EXPECT_EQ(board->GetSelectCell(), nullptr);
        EXPECT_TRUE(At(0, 0)->Locked); // the swap-and-back runs
        // Longer than the half second used for a plain swap, since the pieces travel there and
        // back again.
        RunBoard(0.8f);
        EXPECT_FALSE(At(0, 0)->Locked);
        EXPECT_EQ(Kinds(), before);
        EXPECT_EQ(board->MatchBoardData().MoveCount, 10);
        EXPECT_EQ(usedMove.count, 0);
        EXPECT_EQ(changedMoves.count, 0);
        EXPECT_TRUE(board->JustSwapedCells.empty());
    }
}

// Every row uses a swap that would match, so a refusal can come only from the moves or the pause.
// Running out of moves blocks just the normal board; the paused rows have five moves left, which
// rules out that reason.
TEST_F(MovesTest, RefusedSwapsChangeNothing) {
    struct Case {
        const char* what;
        BoardType type;
        int moves;
        BoardPauseType pause;
        bool accepted;
    } cases[] = {
        {"out of moves on a normal board, even a match", BoardType::Normal, 0, BoardPauseType::BPT_None,
         false},
        {"out of moves on a challenge board", BoardType::Challenge, 0, BoardPauseType::BPT_None, true},
        {"out of moves on a battle board", BoardType::Battle, 0, BoardPauseType::BPT_None, true},
        {"out of moves on a cave board", BoardType::Cave, 0, BoardPauseType::BPT_None, true},
        {"input paused", BoardType::Normal, 5, BoardPauseType::BPT_Input, false},
        {"strategies paused", BoardType::Normal, 5, BoardPauseType::BPT_Strategys, false},
        {"actions paused", BoardType::Normal, 5, BoardPauseType::BPT_Actions, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rows(kMatchingPair, c.type, c.moves);
        board->PauseType = c.pause;
        EventTap usedMove(EventManager::OnUsedMove);
        EXPECT_EQ(board->SwapCell(At(1, 0), At(1, 1)), c.accepted);
        EXPECT_EQ(usedMove.count, c.accepted ? 1 : 0);
        // The lock shows whether a swap action was really started, not just what was returned.
        EXPECT_EQ(At(1, 0)->Locked, c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(board->JustSwapedCells.empty());
            EXPECT_EQ(board->MatchBoardData().MoveCount, c.moves);
        }
    }
    // Not neighbours, and no cell at all (a drag off the board's edge).
    Rows(kMatchingPair);
    // (0,0) and (2,0) are two columns apart.
    EXPECT_FALSE(board->SwapCell(At(0, 0), At(2, 0)));
    // A null on either side is refused without a charge, so the caller may pass whatever lies
    // beyond the edge.
    EXPECT_FALSE(board->SwapCell(nullptr, At(0, 0)));
    EXPECT_FALSE(board->SwapCell(At(0, 0), nullptr));
    EXPECT_EQ(board->MatchBoardData().MoveCount, 10);
}

// Exchanging the B with the 1 gives "1B2" over "345", which holds no run, so the move is charged
// for the special piece alone.
TEST_F(MovesTest, SpecialPieceSwapIsAMoveEvenWithoutARun) {
    Rows({"B12", "345"});
    ASSERT_TRUE(board->SwapCell(At(1, 0), At(0, 0)));
    EXPECT_EQ(board->MatchBoardData().MoveCount, 9);
    // Until the swap ends, the list names the cell the bomb starts from, (0,0); afterwards it
    // names (1,0), where the bomb has arrived.
    EXPECT_EQ(board->JustSwapedCells, std::vector<Cell*>{At(0, 0)});
    RunBoard(0.5f);
    // The swap action follows the bomb to the cell it now stands on.
    EXPECT_EQ(Kinds(), "1B2/345");
    EXPECT_EQ(board->JustSwapedCells, std::vector<Cell*>{At(1, 0)});
}

TEST_F(MovesTest, ASpecialPieceSwappedOutOfARunLeavesBothCellsListed) {
    // The bomb's cell is listed for the bomb and again for the run the 1 completes there; the
    // swap's end moves one entry with the bomb, so the run keeps its swapped cell.
    Rows({"11B1", "3414"});
    ASSERT_TRUE(board->SwapCell(At(2, 0), At(2, 1)));
    // The same cell appears twice, once for each reason, so this list must not be treated as free
    // of repeats.
    EXPECT_EQ(board->JustSwapedCells, (std::vector<Cell*>{At(2, 0), At(2, 0)}));
    RunBoard(0.5f);
    EXPECT_EQ(Kinds(), "1111/34B4");
    // The 1 that came up completes "1111" at (2,0), and the bomb now stands at (2,1); each keeps
    // one entry.
    EXPECT_EQ(board->JustSwapedCells, (std::vector<Cell*>{At(2, 0), At(2, 1)}));
}

// Each row starts from ten moves and makes the same matching swap, so only level, mode, board type
// and side differ. Levels 8 and 9 mark the border between free and counted moves. A cave or battle
// move goes into its own counter and leaves MoveCount and the change event alone.
TEST_F(MovesTest, MovesCountOnlyWhereTheLevelCountsThem) {
    struct Case {
        const char* what;
        int level;
        bool relaxed;
        BoardType type;
        BattlePlayer side; // the battle's active side
        int moveCount, movesUsed, cave, battle, changeEvents;
    } cases[] = {
        {"level 9, normal", 9, false, BoardType::Normal, BattlePlayer::None, 9, 1, 0, 0, 1},
        {"level 8 teaches: free", 8, false, BoardType::Normal, BattlePlayer::None, 10, 0, 0, 0, 0},
        {"level 1 teaches: free", 1, false, BoardType::Normal, BattlePlayer::None, 10, 0, 0, 0, 0},
        {"relaxed mode: free", 30, true, BoardType::Normal, BattlePlayer::None, 10, 0, 0, 0, 0},
        {"challenge: free", 30, false, BoardType::Challenge, BattlePlayer::None, 10, 0, 0, 0, 0},
        {"cave: counted apart", 30, false, BoardType::Cave, BattlePlayer::None, 10, 0, 1, 0, 0},
        {"battle, player's move", 30, false, BoardType::Battle, BattlePlayer::Player, 10, 0, 0, 1, 0},
        {"battle, opponent's move", 30, false, BoardType::Battle, BattlePlayer::Enemy, 10, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->CurrentLevelNumber = c.level;
        player->RelaxedMode = c.relaxed;
        Rows(kMatchingPair, c.type, 10);
        auto& data = board->MatchBoardData();
        // Zeroed by hand so that the expected values stand for this one swap.
        data.MovesUsed = data.MovesUsedCave = data.MovesUsedBattle = 0;
        data.ActiveAreaData()->BattleData.ActiveBattlePlayer = c.side;
        EventTap usedMove(EventManager::OnUsedMove);
        EventTap changedMoves(EventManager::OnChangeMovesEvent);
        ASSERT_TRUE(board->SwapCell(At(1, 0), At(1, 1)));
        EXPECT_EQ(data.MoveCount, c.moveCount);
        EXPECT_EQ(data.MovesUsed, c.movesUsed);
        EXPECT_EQ(data.MovesUsedCave, c.cave);
        EXPECT_EQ(data.MovesUsedBattle, c.battle);
        EXPECT_EQ(changedMoves.count, c.changeEvents);
        EXPECT_EQ(usedMove.count, 1); // every accepted swap reports itself
        // True only in the row where the player is the active side; on boards without a battle the
        // side is None, so the answer is false.
        EXPECT_EQ(board->IsPlayerMadeMoveInBattle(), c.side == BattlePlayer::Player);
    }
}

// Five moves give three events: the first three moves each send their own, and the fourth and
// fifth send nothing.
TEST_F(MovesTest, FirstLevelMovesSendTheProgressEventsOnce) {
    std::vector<std::string> sent;
    rw::profile::UserData::OnSendAnalyticsEvent = [&](const std::string& name, bool) {
        sent.push_back(name);
    };
    player->CurrentLevelNumber = 1;
    // Two cells are enough, because UseMove is called directly and no swap has to be possible.
    Rows({"1", "2"});
    for (int i = 0; i < 5; ++i) {
        board->UseMove();
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"yy_0001_020_1st_match_made", "yy_0001_030_2nd_match_made",
                                              "yy_0001_040_3rd_match_made"}));

    // On another level, and with the counter switched off, nothing is sent.
    player->AnalyticEvents.clear();
    // The player's record of events was emptied just before, so the silence checked below is not
    // merely the effect of their having been sent already.
    sent.clear();
    player->CurrentLevelNumber = 2;
    board->UseMove();
    player->CurrentLevelNumber = 1;
    board->SetMovesCounterDisabled(true);
    board->UseMove();
    EXPECT_TRUE(sent.empty());
}

// Level 30 on a normal board would charge this move, so the switch is what keeps the count at ten.
// The swap itself is still accepted.
TEST_F(MovesTest, DisabledCounterStopsEveryCount) {
    player->CurrentLevelNumber = 30;
    Rows(kMatchingPair, BoardType::Normal, 10);
    board->SetMovesCounterDisabled(true);
    EXPECT_TRUE(board->MovesCounterDisabled());
    EventTap changedMoves(EventManager::OnChangeMovesEvent);
    ASSERT_TRUE(board->SwapCell(At(1, 0), At(1, 1)));
    EXPECT_EQ(board->MatchBoardData().MoveCount, 10);
    EXPECT_EQ(changedMoves.count, 0);
}

TEST_F(MovesTest, SelectionFollowsTheRulesAndRefusesWhilePaused) {
    Rows({"1.3", "456"});
    ASSERT_TRUE(board->SetSelectCell(At(0, 0)));
    // Holding on to the action lets the test ask whether it completed after the board has dropped
    // the selection.
    auto firstPulse = board->SelectAction();
    ASSERT_TRUE(firstPulse);
    // An empty cell cannot be selected: the selection is cleared and its pulse completed.
    EXPECT_FALSE(board->SetSelectCell(At(1, 0)));
    EXPECT_EQ(board->GetSelectCell(), nullptr);
    EXPECT_TRUE(firstPulse->IsComplete());

    ASSERT_TRUE(board->SetSelectCell(At(2, 0)));
    board->PauseType = BoardPauseType::BPT_Input;
    // Under the pause both choosing another cell and clearing the choice with null are refused, so
    // the old selection survives.
    EXPECT_FALSE(board->SetSelectCell(At(0, 1)));
    EXPECT_FALSE(board->SetSelectCell(nullptr));
    EXPECT_EQ(board->GetSelectCell(), At(2, 0));
}

// The mark is set beforehand to show that setting the piece off removes it, and the selection is
// there to show that it gets cleared.
TEST_F(MovesTest, SpecialPieceSetOffByHandWaitsForItsAreasRefresh) {
    Rows({"1B3", "456"});
    At(1, 0)->ChipAttributes.AddAttr(rw::board::CellAttribute::CA_SpecialChecked);
    ASSERT_TRUE(board->SetSelectCell(At(0, 0)));
    board->BlowSpecialChip(At(1, 0));
    // The second call must not list the cell again, in contrast to a swap, which may list one
    // twice.
    board->BlowSpecialChip(At(1, 0));
    EXPECT_FALSE(At(1, 0)->ChipAttributes.ContainsAttr(rw::board::CellAttribute::CA_SpecialChecked));
    EXPECT_EQ(board->JustSwapedCells, std::vector<Cell*>{At(1, 0)});
    EXPECT_EQ(board->GetSelectCell(), nullptr);
    // The board is never run here, so this checks that a refresh was requested, not that it took
    // place.
    EXPECT_EQ(board->RefreshType, rw::board::RefreshType::RT_Normal);
}

TEST_F(MovesTest, ScoreReportGivesTheCanvasPositionTruncatedTowardZero) {
    Rows({"123", "456"});
    EventTap score(EventManager::OnAddScorePoints);
    // The level has the points before the HUD hears of them: the dock only shows the total.
    std::vector<int> totalsHeard;
    // The handler reads the session's score at the moment the event arrives, which is what proves
    // the order. It is registered under the address of totalsHeard, the key used to remove it at
    // the end.
    EventManager::OnAddScorePoints += rw::core::MethodContainer(
        &totalsHeard, [&](const rw::core::EventDataPtr&) { totalsHeard.push_back(board->Session().Score()); });
    // Camera at the origin: cell (0,0) sits at the view's centre, cell (1,1) right of and
    // below it. The canvas is 800 x 600 around a centred pivot.
    struct Case {
        int x, y;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::Cat(c.x, ",", c.y));
        const eng::Vec3 world = At(c.x, c.y)->transform().position();
        // Recomputes the conversion by hand: world units to pixels, to a share of the 1280 x 720
        // view, then to canvas units from the centre. A point three quarters across the view gives
        // 0.75 * 800 - 400 = 200.
        const float ppu = camera->PixelsPerUnit(eng::UiSystem::ScreenSize());
        const float vx = 0.5f + world.x * ppu / 1280.0f;
        const float vy = 0.5f + world.y * ppu / 720.0f;
        const eng::Vec3 got = board->ConvertPositionFromLocalToScreenSpace(world);
        EXPECT_NEAR(got.x, vx * 800 - 400, 1e-3);
        EXPECT_NEAR(got.y, vy * 600 - 300, 1e-3);

        // Only the second case passes true, so both values of the offset flag are seen to reach
        // the event.
        board->AddScorePoints(At(c.x, c.y), 35, c.x == 1);
        ASSERT_TRUE(score.last);
        // Truncation matters left of or below the centre: -37.5 becomes -37, where rounding down
        // would give -38.
        EXPECT_EQ(score.last->Get<int>(rw::core::EventKeys::x), static_cast<int>(std::trunc(got.x)));
        EXPECT_EQ(score.last->Get<int>(rw::core::EventKeys::y), static_cast<int>(std::trunc(got.y)));
        EXPECT_EQ(score.last->Get<int>(rw::core::EventKeys::points), 35);
        EXPECT_EQ(score.last->Get<bool>(rw::core::EventKeys::useOffset), c.x == 1);
    }
    EXPECT_EQ(score.count, 3);
    // Each total already includes the points being announced: 35, then 70, then 105.
    EXPECT_EQ(totalsHeard, (std::vector<int>{35, 70, 105}));
    EXPECT_EQ(board->MatchBoardData().Scores.StarPoints, 105);
    // The handler captures locals by reference and the event outlives this test, so it has to go
    // before they do. The empty lambda is enough because the owner's address identifies the entry.
    EventManager::OnAddScorePoints -=
        rw::core::MethodContainer(&totalsHeard, [](const rw::core::EventDataPtr&) {});
}

// The stub rules supply the move directly, so the test does not depend on any search for one.
// Three cells cost one move; with a list of two the count stays at 9.
TEST_F(MovesTest, CheatMovePlaysTheFirstPossibleMove) {
    Rows(kMatchingPair);
    rules->possibleMove = {At(1, 0), At(1, 1), At(0, 0)};
    board->MatchOnCheat();
    EXPECT_EQ(board->MatchBoardData().MoveCount, 9);
    rules->possibleMove = {At(1, 0), At(1, 1)}; // two cells are no move
    board->MatchOnCheat();
    EXPECT_EQ(board->MatchBoardData().MoveCount, 9);
}

} // namespace
} // namespace rwtest
