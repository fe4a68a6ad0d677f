// Aiming and firing power-ups: the targeting input state (taps, drags, marks, the count) and the
// power-up strategy that arms, withdraws and uses chargers.

#include <gtest/gtest.h>

#include "board/MatchBoard.h"
#include "board/powerups/Bomb.h"
#include "board/powerups/MorningStar.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "rules/strategies/PowerUpStrategy.h"
#include "tests/board/PowerUpsSupport.h"

namespace rwtest {
namespace {

using rw::board::BoardMousePowerUpState;
using rw::board::BoardMouseStateType;
using rw::core::EventData;
using rw::core::EventManager;
using rw::profile::ItemType;
namespace Keys = rw::core::EventKeys;

// Rows run downwards in y and characters in x, so cell (x, y) holds kind 1 where x + y is even and
// kind 2 where it is odd. The dot leaves (2, 2) without a piece, which gives the tests an invalid
// target. No two neighbours share a kind, so the board starts without a ready match.
const std::vector<std::string> kStripes = {"12121", "21212", "12.21", "21212", "12121"};

// Arm puts the board into targeting, Tap or direct mouse calls drive the state, and the tests then
// read the outcome in three places: the board's mouse state, the player's counters, and the events
// caught by the recorder and the EventTaps. Firing takes effect inside the release, so most of
// these checks need no frame to be stepped.
class PowerUpsInputTest : public PowerUpBoardTest {
protected:
    // Arms the kind as the strategy does for a selection, and holds the state like the scene.
    void Arm(PowerUpType type, bool dragging = false) {
        // The kind and the drag flag are written before the state is built, because the state gets
        // nothing but the board to work from.
        board->ActivePowerUp = type;
        board->IsPowerupDragging = dragging;
        // The fixture keeps a reference of its own, so a test can still call the state after the
        // board has switched to another one.
        state = std::make_shared<BoardMousePowerUpState>(board.get());
        board->MouseState = state;
    }
    void Tap(int x, int y) {
        // The copy keeps the pressed state alive even if its own handler replaces
        // board->MouseState. The release is then sent to whatever state the board holds after the
        // press.
        const auto keep = board->MouseState;
        keep->MouseDown(FingerFor(x, y), 0);
        board->MouseState->MouseUp(FingerFor(x, y), 0);
    }
    // A board without a mouse state counts as not matching.
    bool Matching() const {
        return board->MouseState && board->MouseState->GetStateType() == BoardMouseStateType::BMST_Matching;
    }
    // Counts the give-back events since the last Board call, which clears the recorder. Within one
    // test the number therefore adds up over several Arm calls.
    int Returns() const { return static_cast<int>(recorder->Of(BoardValueType::BVT_ReturnPowerUp).size()); }

    std::shared_ptr<BoardMousePowerUpState> state;
};

// The first tap aims, a tap on the aimed cell fires, and a tap on another cell moves the aim and
// waits for its own second tap. In "A, B, B" the first two taps fire nothing and the third fires
// at (1, 3).
TEST_F(PowerUpsInputTest, TwoTapsOnOneCellFireAndATapElsewhereReaims) {
    struct Case {
        const char* name;
        std::vector<BoardPos> taps;
        BoardPos fired;
    };
    // The top-left case makes sure that an aim of (0, 0) counts as a real cell and is not taken
    // for having no aim.
    const std::vector<Case> cases = {
        {"A, A", {{3, 3}, {3, 3}}, {3, 3}},
        {"A, B, B", {{3, 3}, {1, 3}, {1, 3}}, {1, 3}},
        {"the top-left cell twice", {{0, 0}, {0, 0}}, {0, 0}},
    };
    for (const auto& c : cases) {
        Board(kStripes);
        // Two are owned so that a single use leaves 1, which differs both from no use and from a
        // double one.
        player->PowerUpCounter.Set(PowerUpType::Bomb, 2);
        // The taps are created anew in each pass and before Arm, so their counts cover exactly one
        // arming and its firing.
        EventTap used(EventManager::OnPowerUpUsedEvent);
        EventTap changed(EventManager::OnPowerUpChangedEvent);
        EventTap cursor(EventManager::OnSetMatch3Cursor);
        EventTap removed(EventManager::OnRemoveMatch3Cursor);
        Arm(PowerUpType::Bomb);
        for (size_t i = 0; i < c.taps.size(); ++i) {
            // Checked before the last tap as well: until that one lands, the board must still be
            // targeting.
            EXPECT_FALSE(Matching()) << c.name << " before tap " << i;
            Tap(c.taps[i].x, c.taps[i].y);
        }
        EXPECT_TRUE(Matching()) << c.name;
        EXPECT_EQ(board->ActivePowerUp, PowerUpType::None) << c.name;
        // One cursor event is expected however many taps follow, so moving the aim must not set
        // the cursor again.
        ASSERT_EQ(cursor.count, 1) << c.name;
        EXPECT_TRUE(cursor.last->Get<bool>(Keys::stucked));
        EXPECT_EQ(cursor.last->Get<std::string>(Keys::cursor), "Bomb");
        EXPECT_EQ(removed.count, 1) << c.name;
        EXPECT_EQ(Count(PowerUpType::Bomb), 1) << c.name;
        EXPECT_EQ(changed.count, 1) << c.name;
        ASSERT_EQ(used.count, 1) << c.name;
        // The event carries the kind as an integer; 2 is the bomb.
        EXPECT_EQ(used.last->Get<int>(Keys::type), 2);
        // No frame has been stepped yet, so the bomb is still in the worker and its target can be
        // read.
        auto running = PowerUpsBase::RunningOn(*board);
        ASSERT_EQ(running.size(), 1u) << c.name;
        EXPECT_EQ(running[0]->TargetPos(), c.fired) << c.name;
        EXPECT_EQ(Returns(), 0) << c.name;
        // Drops the unfinished bomb. Otherwise the next case would find two running power-ups
        // instead of one.
        board->PowerUpWorker.ResetActions();
    }
}

TEST_F(PowerUpsInputTest, ReleaseOnNothingValidOrWithTheSecondButtonGivesThePowerUpBack) {
    Board(kStripes);
    player->PowerUpCounter.Set(PowerUpType::Bomb, 1);
    Arm(PowerUpType::Bomb);
    Tap(3, 3);
    // The aim is on (3, 3), but the release lands on a cell without a piece, so the power-up is
    // returned and not fired at the earlier aim.
    Tap(2, 2); // the empty cell
    EXPECT_EQ(Returns(), 1);
    Arm(PowerUpType::Bomb);
    Tap(3, 3);
    // Tap sends button 0 for both halves, so the mixed gesture is spelled out here. The cell is
    // the aimed one, and a release with button 0 would have fired.
    state->MouseDown(FingerFor(3, 3), 0);
    state->MouseUp(FingerFor(3, 3), 1);
    EXPECT_EQ(Returns(), 2);
    // Giving back leaves the count alone, because aiming had taken nothing from it: 1 before, 1
    // after two returns.
    EXPECT_EQ(Count(PowerUpType::Bomb), 1);
    EXPECT_FALSE(board->PowerUpWorker.HasActions());
}

// A drag needs one release, not two taps. It begins when the finger leaves the pressed cell, and
// the target is the cell under the finger at the release.
TEST_F(PowerUpsInputTest, ADragOffThePressedCellFiresOnRelease) {
    Board(kStripes);
    player->PowerUpCounter.Set(PowerUpType::Lightning, 1);
    EventTap update(EventManager::OnUpdateMatch3Cursor);
    Arm(PowerUpType::Lightning);
    const auto keep = state;
    state->MouseDown(FingerFor(1, 1), 0);
    // Movement inside the pressed cell is not yet a drag; otherwise a slightly unsteady tap would
    // fire at once.
    state->MouseMove(FingerFor(1, 1));
    EXPECT_FALSE(board->IsPowerupDragging);
    state->MouseMove(FingerFor(3, 3));
    EXPECT_TRUE(board->IsPowerupDragging);
    // A dragged cursor follows the finger and is reported as not stuck, while the tap test above
    // sees true for the same key.
    EXPECT_FALSE(update.last->Get<bool>(Keys::stucked));
    // Presses are ignored while dragging.
    state->MouseDown(FingerFor(1, 3), 0);
    state->MouseUp(FingerFor(3, 3), 0);
    auto running = PowerUpsBase::RunningOn(*board);
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0]->GetPowerUpType(), PowerUpType::Lightning);
    // The target is neither the cell where the drag began, (1, 1), nor the one pressed during it,
    // (1, 3).
    EXPECT_EQ(running[0]->TargetPos(), (BoardPos{3, 3}));
    EXPECT_EQ(Count(PowerUpType::Lightning), 0);
    EXPECT_TRUE(Matching());
}

// The count never goes below 0, and a power-up the player does not own is given back, not fired.
TEST_F(PowerUpsInputTest, AnUnownedPowerUpIsGivenBackAndTheCountStaysAtZero) {
    Board(kStripes);
    player->PowerUpCounter.Set(PowerUpType::Bomb, 0);
    EventTap changed(EventManager::OnPowerUpChangedEvent);
    Arm(PowerUpType::Bomb);
    // This is the gesture that fires an owned bomb. Here the second tap ends in one give-back
    // event, with no action started and no change of the count announced.
    Tap(3, 3);
    Tap(3, 3);
    EXPECT_FALSE(board->PowerUpWorker.HasActions());
    EXPECT_EQ(Count(PowerUpType::Bomb), 0);
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(Returns(), 1);

    // Calls the decrease directly, past the ownership check of the firing path, to show that the
    // counter itself stops at 0.
    state->DecreasePowerupCounter(PowerUpType::Bomb);
    EXPECT_EQ(Count(PowerUpType::Bomb), 0);
}

// Two things are tracked apart: the aimed cell, which is set for all four kinds, and the marked
// cells, whose number depends on the kind. Tornado and boots have no target area, so they mark 0
// cells but still highlight the pressed one.
TEST_F(PowerUpsInputTest, MarksFollowTheKindAndAreClearedWhenItFires) {
    struct Case {
        PowerUpType type;
        size_t marked;
    };
    // The bomb's block leaves the iced cell out; the lightning takes every piece of its kind.
    for (const Case c : {Case{PowerUpType::Bomb, 8}, Case{PowerUpType::Tornado, 0},
                         Case{PowerUpType::Lightning, 12}, Case{PowerUpType::Boots, 0}}) {
        // Aiming at (1, 2) gives the bomb the block x 0 to 2, y 1 to 3: nine cells, less the iced
        // (2, 3), makes 8. The lightning looks for kind 2, which the rows hold 2 + 3 + 2 + 3 + 2 =
        // 12 times, the iced one included.
        Board({"12121", "21212", "12121", "21212", "12121"});
        At(2, 3)->Ice = 1; // under ice: when marked, cleared like the others
        player->PowerUpCounter.Set(c.type, 1);
        Arm(c.type);
        const auto keep = state;
        state->MouseDown(FingerFor(1, 2), 0);
        EXPECT_EQ(state->HighlightedCell(), At(1, 2)) << static_cast<int>(c.type);
        EXPECT_TRUE(At(1, 2)->Highlighted);
        EXPECT_EQ(state->MarkedCount(), c.marked) << static_cast<int>(c.type);
        if (c.type == PowerUpType::Lightning) {
            EXPECT_NE(At(2, 3)->ChipTremble, nullptr);
        }
        state->ClearHighlightedCells();
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                // The aimed cell is left out because its highlight is separate from the marks
                // being cleared.
                if (x == 1 && y == 2) {
                    continue;
                }
                EXPECT_FALSE(At(x, y)->Highlighted) << x << "," << y;
                EXPECT_EQ(At(x, y)->ChipTremble, nullptr) << x << "," << y;
            }
        }
    }
}

TEST_F(PowerUpsInputTest, MarkedPiecesTrembleWhileTheBoardSteps) {
    Board({"12121", "21212", "12121", "21212", "12121"});
    player->PowerUpCounter.Set(PowerUpType::Lightning, 1);
    Arm(PowerUpType::Lightning);
    const auto keep = state;
    // A press without a release marks the pieces and fires nothing, so the marks stay while the
    // frames run. Cell (2, 3) is of the same kind as the pressed (1, 2).
    state->MouseDown(FingerFor(1, 2), 0);
    ASSERT_NE(At(2, 3)->ChipTremble, nullptr);
    EXPECT_EQ(At(2, 3)->ChipTremble->Offset, eng::Vec2(0, 0));
    // Half a second at 60 frames per second. The pointer is checked again afterwards, before its
    // offset is read, since a step could have dropped the tremble.
    Frames(30);
    ASSERT_NE(At(2, 3)->ChipTremble, nullptr);
    EXPECT_NE(At(2, 3)->ChipTremble->Offset, eng::Vec2(0, 0)) << "the board steps a marked piece's tremble";
}

// Adds the real strategy to the board, so that arming comes from HUD events instead of Arm. The
// board owns the strategy and the fixture keeps a plain pointer for calling OnInit.
class PowerUpStrategyTest : public PowerUpsInputTest {
protected:
    void SetUp() override {
        PowerUpsInputTest::SetUp();
        auto owned = std::make_unique<rw::rules::PowerUpStrategy>();
        // The pointer must be taken before the move, which leaves owned empty.
        strategy = owned.get();
        board->AddBoardStrategy(std::move(owned));
    }
    // The strategy was added in SetUp, before these rows existed, so it is initialised here by
    // hand once the map is in place.
    void Start(const std::vector<std::string>& rows) {
        Board(rows);
        strategy->OnInit(*board);
    }
    // Sends the kind as an integer under the type key, the same form in which the tests read it
    // back from the events.
    static void Raise(rw::core::EventChannel& channel, PowerUpType type) {
        auto data = std::make_shared<EventData>(std::string(channel.Name()));
        data->Set(Keys::type, static_cast<int>(type));
        channel.Raise(data);
    }

    rw::rules::PowerUpStrategy* strategy = nullptr;
};

// Selected arms without dragging and waits for two taps; Clicked arms with the cursor following
// the finger. While a power-up is armed by a click, another click withdraws it, even one for a
// different kind.
TEST_F(PowerUpStrategyTest, ASelectionArmsForTapsAndAClickForADragWhichASecondClickWithdraws) {
    Start(kStripes);
    player->PowerUpCounter.Set(PowerUpType::Bomb, 3);
    Raise(EventManager::OnPowerUpSelectedEvent, PowerUpType::Bomb);
    EXPECT_EQ(board->ActivePowerUp, PowerUpType::Bomb);
    EXPECT_FALSE(board->IsPowerupDragging);
    EXPECT_EQ(board->MouseState->GetStateType(), BoardMouseStateType::BMST_PowerUp);
    Tap(3, 3);
    Tap(3, 3);
    EXPECT_TRUE(Matching());
    EXPECT_EQ(Count(PowerUpType::Bomb), 2);

    // Created after the first bomb has been fired, so the counts cover the click half of the test
    // alone.
    EventTap cursor(EventManager::OnSetMatch3Cursor);
    EventTap dropped(EventManager::OnPowerUpDropedOnFieldEvent);
    Raise(EventManager::OnPowerUpClickedEvent, PowerUpType::Bomb);
    EXPECT_TRUE(board->IsPowerupDragging);
    ASSERT_EQ(cursor.count, 1);
    EXPECT_FALSE(cursor.last->Get<bool>(Keys::stucked));
    // The lightning is not armed in the bomb's place: the click is used up by the withdrawal.
    Raise(EventManager::OnPowerUpClickedEvent, PowerUpType::Lightning);
    EXPECT_EQ(board->ActivePowerUp, PowerUpType::None);
    EXPECT_TRUE(Matching());
    ASSERT_EQ(dropped.count, 1);
    // The event names the withdrawn bomb, not the lightning that was clicked.
    EXPECT_EQ(dropped.last->Get<int>(Keys::type), 2);
    EXPECT_TRUE(dropped.last->Get<bool>(Keys::waitformouseup));
    EXPECT_EQ(Count(PowerUpType::Bomb), 2);
}

TEST_F(PowerUpStrategyTest, AHudTouchWithdrawsOnlyAfterATenthOfASecond) {
    Start(kStripes);
    Raise(EventManager::OnPowerUpClickedEvent, PowerUpType::Bomb);
    board->SetBoardValue(BoardValueType::BVT_OnUIClicked);
    EXPECT_EQ(board->ActivePowerUp, PowerUpType::Bomb);
    // Eight frames are about 0.13 s, just past the 0.1 s limit. The first touch came in the same
    // frame as the click and was ignored.
    Frames(8);
    board->SetBoardValue(BoardValueType::BVT_OnUIClicked);
    EXPECT_EQ(board->ActivePowerUp, PowerUpType::None);
}

// Arming the morning star took none from the count, so giving it back adds none.
TEST_F(PowerUpStrategyTest, AMorningStarGivenBackBeforeItStrikesReturnsNothingItDidNotTake) {
    Start(kStripes);
    player->PowerUpCounter.Set(PowerUpType::Morningstar, 2);
    EventTap used(EventManager::OnPowerUpUsedEvent);
    EventTap changed(EventManager::OnPowerUpChangedEvent);
    Raise(EventManager::OnPowerUpClickedEvent, PowerUpType::Morningstar);
    EXPECT_EQ(board->ActivePowerUp, PowerUpType::Morningstar);
    // Unlike the bomb, the morning star becomes a running action as soon as it is clicked, before
    // a cell is chosen.
    ASSERT_EQ(PowerUpsBase::RunningOn(*board).size(), 1u);
    // Ten frames, about 0.17 s, get past the 0.1 s in which a HUD touch is ignored.
    Frames(10);
    board->SetBoardValue(BoardValueType::BVT_OnUIClicked);
    EXPECT_EQ(board->ActivePowerUp, PowerUpType::None);
    // The withdrawal disarms the board at once, but the action leaves the worker on the next step.
    Frames(1);
    EXPECT_FALSE(board->PowerUpWorker.HasActions());
    EXPECT_EQ(Count(PowerUpType::Morningstar), 2);
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(used.count, 0);
}

TEST_F(PowerUpStrategyTest, AMorningStarThatStruckStaysArmed) {
    Start(kStripes);
    Raise(EventManager::OnPowerUpClickedEvent, PowerUpType::Morningstar);
    const auto keep = board->MouseState;
    // A click arms for dragging, so a move and a release are enough for a strike; no press is
    // needed.
    keep->MouseMove(FingerFor(3, 3));
    keep->MouseUp(FingerFor(3, 3), 0);
    auto running = PowerUpsBase::RunningOn(*board);
    ASSERT_EQ(running.size(), 1u);
    // The cast to a reference throws if another kind is running, so a wrong kind fails the test
    // here.
    EXPECT_TRUE(dynamic_cast<rw::board::MorningStar&>(*running[0]).IsUsed());
    // Long enough both for the HUD touch to count and for the smash, 0.1 s after its tap, to
    // report its match. The star stays armed because it has already struck.
    Frames(10);
    board->SetBoardValue(BoardValueType::BVT_OnUIClicked);
    EXPECT_EQ(board->ActivePowerUp, PowerUpType::Morningstar);
    EXPECT_EQ(recorder->matches.size(), 1u);
}

// A second check while the dock still plays a charger's use does not use it again; a power-up
// that cannot start when the use ends leaves the level free and the charger in the profile.
TEST_F(PowerUpStrategyTest, AChargerIsUsedOnceAndGivenBackWhenItsPowerUpCannotStart) {
    Start(kStripes);
    // The web gives the tornado something to do; without a target inside the active area the
    // charger would wait.
    At(2, 1)->CellType = rw::profile::CellType::CT_SpiderWeb;
    player->ObstacleItems.Set(ItemType::Insta_tornado, 1);
    // This tap also plays the part of the dock: it receives the request, and the test answers
    // below. The last charger test has no such listener and sees the power-up start directly.
    EventTap dock(EventManager::OnObstacleItemUsedEvent);
    board->SetBoardValue(BoardValueType::BVT_CameraMovesToBoard);
    // The second event asks for another check while the first use is still unanswered. The busy
    // flag is set by then, so one request is expected, not two.
    board->SetBoardValue(BoardValueType::BVT_PowerUpCollected);
    ASSERT_EQ(dock.count, 1);
    EXPECT_EQ(dock.last->Get<std::string>(Keys::itemName), "Insta_tornado");
    EXPECT_TRUE(dock.last->Get<bool>(Keys::handled_by_powerup));
    EXPECT_TRUE(board->MatchBoardData().IsPowerupWorks);

    // The dock takes the charger and answers; the board is paused by then.
    player->RemoveObstacleItem(ItemType::Insta_tornado);
    // A paused board makes PowerUpsBase::Create refuse, which is how the start is made to fail.
    board->PauseType = rw::board::BoardPauseType::BPT_Input;
    auto done = std::make_shared<EventData>("OnUsePowerupAfterItemAnimEvent");
    done->Set(Keys::instaPowerupItem, std::string("Insta_tornado"));
    EventManager::OnUsePowerupAfterItemAnimEvent.Raise(done);
    EXPECT_FALSE(board->MatchBoardData().IsPowerupWorks);
    // The dock took the count from 1 to 0, and the failed start put it back to 1. Clearing the
    // busy flag matters as much, since it would block later checks.
    EXPECT_EQ(player->GetObstcleItemsCount(ItemType::Insta_tornado), 1);
    EXPECT_FALSE(board->PowerUpWorker.HasActions());

    // The next check uses it again, and this time it starts.
    board->PauseType = rw::board::BoardPauseType::BPT_None;
    board->SetBoardValue(BoardValueType::BVT_CameraMovesToBoard);
    ASSERT_EQ(dock.count, 2);
    player->RemoveObstacleItem(ItemType::Insta_tornado);
    EventManager::OnUsePowerupAfterItemAnimEvent.Raise(done);
    ASSERT_EQ(PowerUpsBase::RunningOn(*board).size(), 1u);
    EXPECT_EQ(PowerUpsBase::RunningOn(*board)[0]->GetPowerUpType(), PowerUpType::Tornado);
    // Now the flag stays set, because the tornado is running and clears it when it ends.
    EXPECT_TRUE(board->MatchBoardData().IsPowerupWorks);
}

TEST_F(PowerUpStrategyTest, ChargersWaitForWebsOrIceInsideTheActiveArea) {
    Start(kStripes);
    // Two chargers are owned so that the end of the test can show one check using one of them: the
    // fire goes and the bomb stays.
    player->ObstacleItems.Set(ItemType::Insta_fire, 1);
    player->ObstacleItems.Set(ItemType::Insta_bomb, 1);
    At(0, 1)->Ice = 1; // the first column is not looked at
    board->SetBoardValue(BoardValueType::BVT_CameraMovesToBoard);
    EXPECT_FALSE(board->PowerUpWorker.HasActions());
    EXPECT_FALSE(board->MatchBoardData().IsPowerupWorks);
    // Without a dock to play the use, the charger is spent and its power-up starts at once.
    At(1, 1)->Ice = 1;
    // The ice at (1, 1) lies inside the edge columns, so this check finds work where the previous
    // one found none.
    board->SetBoardValue(BoardValueType::BVT_CameraMovesToBoard);
    ASSERT_EQ(PowerUpsBase::RunningOn(*board).size(), 1u);
    EXPECT_EQ(PowerUpsBase::RunningOn(*board)[0]->GetPowerUpType(), PowerUpType::Fire);
    EXPECT_EQ(player->GetObstcleItemsCount(ItemType::Insta_fire), 0);
    EXPECT_EQ(player->GetObstcleItemsCount(ItemType::Insta_bomb), 1);
}

// A boots click on a failed, paused board starts nothing (so the extra-moves window returns the
// board to play before it uses the dock's boots); on a board in play the boots add their moves.
TEST_F(PowerUpStrategyTest, BootsStartOnlyOnABoardInPlay) {
    Start(kStripes);
    // The count is set to 0 so that the final value is exactly what the boots add.
    board->MatchBoardData().MoveCount = 0;
    board->BoardState = rw::board::GameBoardState::GBS_Failed;
    board->PauseType = rw::board::BoardPauseType::BPT_Input;
    Raise(EventManager::OnPowerUpClickedEvent, PowerUpType::Boots);
    EXPECT_TRUE(PowerUpsBase::RunningOn(*board).empty());
    board->BoardState = rw::board::GameBoardState::GBS_Normal;
    board->PauseType = rw::board::BoardPauseType::BPT_None;
    // One second in play, well past the boots' grant at 0.5 s, shows that the refused click was
    // dropped and not kept for later.
    Frames(60);
    EXPECT_EQ(board->MatchBoardData().MoveCount, 0);

    Raise(EventManager::OnPowerUpClickedEvent, PowerUpType::Boots);
    Frames(60);
    EXPECT_EQ(board->MatchBoardData().MoveCount, rw::board::Boots::DefaultMoves);
}

} // namespace
} // namespace rwtest
