// Battles played on the game's own board (the board harness) with a small map: a normal board
// (area 0) and a battle board (area 1) apart (tests/data/maps/battles). The overlay's side, the
// landing of an attack, is played by raising the event the overlay raises; the windows' answers
// likewise.

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "engine/core/Log.h"
#include "profile/Consts.h"
#include "profile/QuestsSO.h"
#include "profile/SavedLevelData.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"
#include "rules/strategies/BattleLevelStrategy.h"
#include "tests/support/Harness.h"
#include "tests/support/OwnEngineTest.h"
#include "tools/boardsim/BoardSim.h"

namespace {

namespace fs = std::filesystem;
namespace Keys = rw::core::EventKeys;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::profile::BattleData;
using rw::profile::BattleEnemyLogicDifficult;
using rw::profile::BattlePlayer;
using rw::profile::BoardPos;
using rw::profile::BoardType;
using rw::profile::ItemType;
using rw::rules::BattleLevelStrategy;
using rw::tools::BoardSim;
using rw::tools::BoardSimOptions;
using Quest = rw::profile::QuestsSO::QuestRequirement;
using FORM_ID = rw::core::UIConsts::FORM_ID;

constexpr int BattleArea = 1;

// One event as a handler saw it, in simulated seconds. The payload is shared with whoever raised
// it and may be null: these tests raise OnEndBattleTurn with nullptr, so check a channel's habits
// before dereferencing data.
struct Raised {
    std::string channel;
    EventDataPtr data;
    float at;
};

// Start must run first in a test, because the accessors below dereference sim. They return
// references to the live board state, so a test can set up a situation by writing through Battle()
// or Level() and read the outcome from the same place.
class BattleTurnsTest : public rwtest::OwnEngineTest {
protected:
    // Returns void because gtest's ASSERT macros need it. Level decides the opponent and whether
    // there are hints; the seed is fixed by default so that a run can be repeated.
    void Start(int level, uint64_t seed = 7, const char* map = "battle_two_areas.tmx") {
        BoardSimOptions options;
        options.mapFile = (fs::path(RUNEWICK_TEST_DATA) / "maps" / "battles" / map).string();
        options.level = level;
        options.seed = seed;
        sim = std::make_unique<BoardSim>(options);
        ASSERT_TRUE(sim->Start()) << sim->Error();
        // The board owns its strategies; battle is a plain pointer into that list, kept for checks
        // on the rules object itself.
        for (const auto& strategy : Board().Strategies()) {
            if (auto* own = dynamic_cast<BattleLevelStrategy*>(strategy.get())) {
                battle = own;
            }
        }
        ASSERT_NE(battle, nullptr);
        // Recording starts after the board has started, so counts in the tests begin with what
        // happens from here on. A channel absent from this list gives an empty result from Of,
        // which would make an "is empty" check pass for nothing: add the channel here first.
        for (rw::core::EventChannel* channel :
             {&EventManager::OnChangeBattlePlayer, &EventManager::OnUpdateBattleProgress,
              &EventManager::OnOpenFormNeededEvent, &EventManager::OnShowEnemyCursorMove,
              &EventManager::OnEndBattleTurn, &EventManager::OnUsedMove, &EventManager::OnChangeBoardUIEvent,
              &EventManager::OnShowLevelTilesClearedNotify, &EventManager::OnShowObstacleMoveButtonEvent,
              &EventManager::OnBattleBoardLeave, &EventManager::OnBattleBoardGo}) {
            // The name is copied into the handler, since this loop variable is gone by the time an
            // event arrives. It is also the key that Of compares with.
            const std::string name(channel->Name());
            *channel += rw::core::MethodContainer(channel, [this, name](const EventDataPtr& data) {
                raised.push_back({name, data, Now()});
            });
        }
    }
    // battle points into what sim owns, so it is cleared first, and the simulation is destroyed
    // before the base class takes down its own part.
    void TearDown() override {
        battle = nullptr;
        sim.reset();
        OwnEngineTest::TearDown();
    }

    // Time is counted in simulated frames, not by the wall clock, so a slow machine does not shift
    // the measured delays. A difference can still be off by a frame or so, hence the 0.05
    // tolerances in the tests.
    float Now() const { return static_cast<float>(sim->Frames()) * BoardSim::FrameStep; }
    rw::board::MatchBoard& Board() { return *sim->Board(); }
    rw::profile::UserData& Player() { return *Board().Session().Player(); }
    rw::profile::MatchLevelData& Level() { return Board().MatchBoardData(); }
    rw::profile::FieldAreaData& Area() { return Level().AreaData[BattleArea]; }
    BattleData& Battle() { return Area().BattleData; }
    // Advances the simulation by playing a script command, e.g. "wait 1.200000" for 1.2f. Delayed
    // actions such as turn changes and camera moves need this to happen.
    void Wait(float seconds) { ASSERT_TRUE(sim->Play("wait " + std::to_string(seconds))) << sim->Error(); }

    // Nothing joins the two boards of the map, so the battle board is opened here as its gate
    // would open it: a locked, hidden board offers no move to either side.
    void EnterBattle() {
        const rw::board::CellGrid grid = Board().Cells();
        for (size_t i = 0; i < grid.count; ++i) {
            // The grid can hold null entries, which are skipped; cells of the normal board are
            // left as they are.
            if (Cell* cell = grid.cells[i]; cell && cell->AreaIndex == BattleArea) {
                cell->Locked = false;
                cell->Visible = true;
            }
        }
        // The wait is longer than the 1.0 given to the camera move. Delays that count from the
        // start of the move have therefore already run for 1.2 s when this helper returns.
        Board().MoveCameraToArea(BattleArea, true, 1.0f);
        Wait(1.2f);
        ASSERT_EQ(Level().ActiveArea, BattleArea);
    }
    // The player's swap: the first candidate the board offers.
    void PlayerSwap() {
        // Candidates come as a flat list of pairs: entries 0 and 1 are the two cells of the first
        // swap, 2 and 3 of the next. Fewer than two means that the board offers no move.
        std::vector<Cell*> candidates;
        Board().MatchCore->GetCanMatch(Board(), candidates, Board().ActiveRect, false, false);
        ASSERT_GE(candidates.size(), 2u);
        for (const Cell* cell : candidates) {
            ASSERT_EQ(cell->AreaIndex, BattleArea) << "the search offers only the battle board's swaps";
        }
        // The swap is accepted at once, but its cascades and the end of the turn come in later
        // frames, so the caller has to Wait before checking them.
        ASSERT_TRUE(Board().SwapCell(candidates[0], candidates[1]));
    }
    // Damage comes off the meter of the side opposite the attacker: Land(Player, 5) lowers
    // EnemyMeter by 5. The handler works within the call, so the result can be checked without a
    // Wait.
    void Land(BattlePlayer attacker, float damage) {
        auto data = std::make_shared<EventData>("OnAtackAnimationComplete");
        data->Set(Keys::atacker, attacker).Set(Keys::damage, damage);
        EventManager::Current().CallOnAtackAnimationComplete(data);
    }
    void Answer(const char* result) {
        auto data = std::make_shared<EventData>("OnRestartBattleLevelConfirmClickedEvent");
        data->Set(Keys::result, std::string(result));
        EventManager::Current().CallOnRestartBattleLevelConfirmClickedEvent(data);
    }

    // Keeps the order of raising, so index 0 is the earliest event and back() the latest. The list
    // is a fresh copy; it does not grow when more events arrive, so call again after a Wait.
    std::vector<Raised> Of(const std::string& channel) const {
        std::vector<Raised> found;
        for (const auto& r : raised) {
            if (r.channel == channel) {
                found.push_back(r);
            }
        }
        return found;
    }
    // Tests for the type key before reading it, so window requests without a type are passed over.
    std::vector<Raised> Windows(const std::string& type) const {
        std::vector<Raised> found;
        for (const auto& r : Of("OnOpenFormNeededEvent")) {
            if (r.data->Has(Keys::type) && r.data->Get<std::string>(Keys::type) == type) {
                found.push_back(r);
            }
        }
        return found;
    }
    // For OnChangeBattlePlayer records, whose payload names the side that now has the turn.
    static BattlePlayer SideOf(const Raised& r) { return r.data->Get<BattlePlayer>(Keys::Player); }
    // The counters run on through a test, so callers take the value before an action and compare
    // the difference.
    int QuestCount(Quest quest) { return Level().TempQuestRequirements[quest]; }

    std::unique_ptr<BoardSim> sim;
    BattleLevelStrategy* battle = nullptr;
    std::vector<Raised> raised;
};

TEST_F(BattleTurnsTest, ArrivingGivesThePlayerTheTurnAndShowsTheIntroOncePerLevel) {
    Start(18);
    EXPECT_EQ(Battle().EnemySkill, BattleEnemyLogicDifficult::Easy) << "level 18 meets the Easy opponent";
    EXPECT_EQ(Player().PreviousEnemy, BattleEnemyLogicDifficult::Easy);
    EXPECT_FALSE(battle->Active());
    // Taken before the camera starts moving. The intro's 1 s is measured from here and so falls
    // inside the 1.2 s that EnterBattle waits.
    const float arrival = Now();
    EnterBattle();
    EXPECT_TRUE(battle->Active());
    ASSERT_EQ(Of("OnChangeBattlePlayer").size(), 1u);
    EXPECT_EQ(SideOf(Of("OnChangeBattlePlayer")[0]), BattlePlayer::Player);
    EXPECT_EQ(Of("OnUpdateBattleProgress").size(), 1u);
    EXPECT_EQ(battle->EnemyLogic().Skill, BattleEnemyLogicDifficult::Easy);
    const auto intro = Of("OnOpenFormNeededEvent");
    ASSERT_EQ(intro.size(), 1u);
    EXPECT_NEAR(intro[0].at - arrival, 1.0f, 0.05f);
    EXPECT_EQ(intro[0].data->Get<int32_t>(Keys::form), static_cast<int32_t>(FORM_ID::CAVE_BATTLE_WINDOW));
    EXPECT_EQ(intro[0].data->Get<std::string>(Keys::setting), "battle");
    EXPECT_EQ(intro[0].data->Get<int32_t>(Keys::prize), rw::profile::Consts::GOLD_PER_BATTLE);
    EXPECT_EQ(intro[0].data->Get<BattleEnemyLogicDifficult>(Keys::ailevel), BattleEnemyLogicDifficult::Easy);
    EXPECT_TRUE(Battle().IsAllowExit());

    // Left during the opponent's turn and back: the player moves first again, with no intro.
    Battle().ActiveBattlePlayer = BattlePlayer::Enemy;
    // The camera is moved directly below, not by the gate's button, so the closed exit does not
    // hold it back.
    Battle().NotAllowExit();
    Board().MoveCameraToArea(0, true, 1.0f);
    Wait(1.2f);
    EXPECT_FALSE(battle->Active());
    EnterBattle();
    // With the 1.2 s of EnterBattle this makes 3.2 s, well past the 1 s after which an intro would
    // show or an opponent would choose. The missing cursor event below thus shows that the
    // abandoned opponent's turn was dropped.
    Wait(2.0f);
    EXPECT_EQ(Battle().ActiveBattlePlayer, BattlePlayer::Player);
    EXPECT_TRUE(Battle().IsAllowExit());
    EXPECT_EQ(Of("OnOpenFormNeededEvent").size(), 1u);
    EXPECT_TRUE(Of("OnShowEnemyCursorMove").empty());
}

TEST_F(BattleTurnsTest, AFullTurnCycleTakesItsTimesAndKeepsTheExitClosedWhileItRuns) {
    Start(18);
    EnterBattle();
    // Baseline for the level's own counter, which a battle swap must leave alone.
    const int levelMoves = Level().MoveCount;
    PlayerSwap();
    EXPECT_TRUE(Board().IsPlayerMadeMoveInBattle());
    EXPECT_EQ(Level().MovesUsedBattle, 1) << "the player's swap counts on the battle board";
    EXPECT_EQ(Level().MoveCount, levelMoves) << "and never on the level's counter";
    // The fixed delays of a cycle add up to 0.5 + 1 + 0.4 + 0.5 = 2.4 s, which leaves 5.6 s for
    // the cascades of both swaps.
    Wait(8.0f);

    const auto ends = Of("OnEndBattleTurn");
    const auto turns = Of("OnChangeBattlePlayer");
    const auto cursor = Of("OnShowEnemyCursorMove");
    const auto swaps = Of("OnUsedMove");
    ASSERT_GE(ends.size(), 2u);
    // Notice 0 is from the arrival, 1 the opponent's turn, 2 the player's again.
    ASSERT_GE(turns.size(), 3u);
    ASSERT_EQ(cursor.size(), 1u);
    // OnUsedMove is raised for swaps of either side: entry 0 is the player's, entry 1 the
    // opponent's. MovesUsedBattle below tells them apart.
    ASSERT_EQ(swaps.size(), 2u);
    // Board at rest, 0.5 s, the opponent's turn; 1 s, its choice and cursor; 0.4 s, its swap;
    // cascades; board at rest, 0.5 s, the player's turn.
    EXPECT_EQ(SideOf(turns[1]), BattlePlayer::Enemy);
    EXPECT_NEAR(turns[1].at - ends[0].at, 0.5f, 0.05f);
    EXPECT_NEAR(cursor[0].at - turns[1].at, 1.0f, 0.05f);
    EXPECT_TRUE(cursor[0].data->Has(Keys::from) && cursor[0].data->Has(Keys::to));
    EXPECT_NEAR(swaps[1].at - cursor[0].at, 0.4f, 0.05f);
    // Just the order is checked here, because the length of the opponent's cascades depends on the
    // board.
    EXPECT_GT(ends[1].at, swaps[1].at);
    EXPECT_EQ(SideOf(turns[2]), BattlePlayer::Player);
    EXPECT_NEAR(turns[2].at - ends[1].at, 0.5f, 0.05f);
    EXPECT_EQ(battle->EnemyLogic().CurrentMove(), 2);
    EXPECT_EQ(Level().MovesUsedBattle, 1) << "the opponent's swap is not the player's";
    EXPECT_EQ(Battle().ActiveBattlePlayer, BattlePlayer::Player);
    EXPECT_TRUE(Battle().IsAllowExit());
    EXPECT_FALSE(Board().IsPlayerMadeMoveInBattle());
}

TEST_F(BattleTurnsTest, AStunGivesTheSideThatMadeItAnotherTurnWithoutANotice) {
    Start(18);
    EnterBattle();
    const size_t turnNotices = Of("OnChangeBattlePlayer").size();

    // The player stunned: the player's turn is unlocked again 2 s after the board rests.
    Board().SetPlayerMadeMoveInBattle(true);
    // A stun is a flag on the battle that the next end of turn uses up. The handler clears it
    // within the call, as the check right after it shows, with no Wait between.
    Battle().OpponentSkipsNextMove = true;
    EventManager::Current().CallOnEndBattleTurn(nullptr);
    EXPECT_FALSE(Battle().OpponentSkipsNextMove);
    EXPECT_FALSE(Board().IsPlayerMadeMoveInBattle());
    // EnterBattle left the exit open, so it was the end of the turn that closed it for the length
    // of the pause.
    EXPECT_FALSE(Battle().IsAllowExit());
    // 1.9 s and then 2.1 s in total bracket the 2 s delay: still closed just before, open just
    // after.
    Wait(1.9f);
    EXPECT_FALSE(Battle().IsAllowExit());
    Wait(0.2f);
    EXPECT_TRUE(Battle().IsAllowExit());
    EXPECT_EQ(Battle().ActiveBattlePlayer, BattlePlayer::Player);

    // The opponent stunned: it chooses again 1 s after the board rests.
    Battle().ActiveBattlePlayer = BattlePlayer::Enemy;
    // The first stun was used up, so the flag is set again for the other side.
    Battle().OpponentSkipsNextMove = true;
    const float end = Now();
    EventManager::Current().CallOnEndBattleTurn(nullptr);
    // Long enough for the choice at 1 s, but short of the swap at 1 + 0.4 = 1.4 s, so no further
    // end of turn mixes into the counts.
    Wait(1.2f);
    const auto cursor = Of("OnShowEnemyCursorMove");
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_NEAR(cursor[0].at - end, 1.0f, 0.05f);
    EXPECT_EQ(Of("OnChangeBattlePlayer").size(), turnNotices) << "a repeated turn has no notice";
}

TEST_F(BattleTurnsTest, AStealEndsThePlayersTurnWithoutASwap) {
    Start(18);
    EnterBattle();
    // The steal result's closing raises the end of the turn; no swap was made.
    const float end = Now();
    EventManager::Current().CallOnEndBattleTurn(nullptr);
    // Covers the 0.5 s before the opponent's turn and stops well before its choice, 1 s after
    // that.
    Wait(0.6f);
    const auto turns = Of("OnChangeBattlePlayer");
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(SideOf(turns[1]), BattlePlayer::Enemy);
    EXPECT_NEAR(turns[1].at - end, 0.5f, 0.05f);
    EXPECT_FALSE(Battle().IsAllowExit());
    EXPECT_EQ(Level().MovesUsedBattle, 0);
}

// health30 and health50 are the expected rises of the two quest counters, 0 or 1; they are not
// thresholds.
struct WinCase {
    float playerMeter;
    int health30;
    int health50;
};

// Three wins are played on the same board, one per case, and the payout at the end is checked on
// what they leave behind.
TEST_F(BattleTurnsTest, TheOpponentsMeterAtZeroWinsOnceWithTheQuestCountersAndThePrize) {
    Start(18);
    EnterBattle();
    // More than 50 points left counts both health counters, exactly 50 only the first, exactly
    // 30 neither.
    for (const WinCase& c : {WinCase{55.0f, 1, 1}, WinCase{50.0f, 1, 0}, WinCase{30.0f, 0, 0}}) {
        SCOPED_TRACE(c.playerMeter);
        Area().BoardType = BoardType::Battle;
        // A win leaves the battle finished and the area without a board type, so both are put back
        // before every round. The level's quest counters are not reset, which is why the checks
        // compare with values read at the start of the round.
        Battle() = BattleData::ForBattleArea(18, BattleEnemyLogicDifficult::Easy);
        Battle().PlayerMeter = c.playerMeter;
        // 12.5 - 5 - 5 = 2.5 keeps the battle going; the next 20 overshoots and the meter stops at
        // 0.
        Battle().EnemyMeter = 12.5f;
        const int wins = QuestCount(Quest::WinBattles);
        const int h30 = QuestCount(Quest::WinBattleHealth30);
        const int h50 = QuestCount(Quest::WinBattleHealth50);
        const size_t wonWindows = Windows("battle_won").size();
        Land(BattlePlayer::Player, 5.0f);
        Land(BattlePlayer::Player, 5.0f);
        EXPECT_FLOAT_EQ(Battle().EnemyMeter, 2.5f);
        EXPECT_FALSE(Battle().Finished);
        Land(BattlePlayer::Player, 20.0f);
        EXPECT_FLOAT_EQ(Battle().EnemyMeter, 0.0f) << "never below 0";
        EXPECT_TRUE(Battle().Finished);
        EXPECT_EQ(Area().BoardType, BoardType::None);
        EXPECT_EQ(QuestCount(Quest::WinBattles), wins + 1);
        EXPECT_EQ(QuestCount(Quest::WinBattleHealth30), h30 + c.health30);
        EXPECT_EQ(QuestCount(Quest::WinBattleHealth50), h50 + c.health50);
        // A second projectile landing after the win changes nothing.
        Land(BattlePlayer::Player, 5.0f);
        // The losing side's late hit is dropped as well: the player's meter must keep the value
        // that decided the health counters.
        Land(BattlePlayer::Enemy, 5.0f);
        EXPECT_EQ(QuestCount(Quest::WinBattles), wins + 1);
        EXPECT_FLOAT_EQ(Battle().PlayerMeter, c.playerMeter);
        const auto won = Windows("battle_won");
        ASSERT_EQ(won.size(), wonWindows + 1);
        EXPECT_EQ(won.back().data->Get<int32_t>(Keys::form), static_cast<int32_t>(FORM_ID::CONFIRM_WINDOW));
        EXPECT_EQ(won.back().data->Get<std::string>(Keys::parameter), "");
    }
    const auto ui = Of("OnChangeBoardUIEvent").back();
    EXPECT_EQ(ui.data->Get<BoardType>(Keys::BoardType), BoardType::None);
    EXPECT_EQ(ui.data->Get<int32_t>(Keys::chipsSet), Area().ChipsSet);
    const auto mark = Of("OnShowLevelTilesClearedNotify");
    // One notice per win, three rounds. It still carries the Battle type although the area itself
    // has already changed to None.
    ASSERT_EQ(mark.size(), 3u);
    EXPECT_EQ(mark.back().data->Get<BoardType>(Keys::BoardType), BoardType::Battle);
    EXPECT_TRUE(mark.back().data->Get<bool>(Keys::mark_minimap));
    EXPECT_EQ(battle->ABoardPos, Area().Center);
    // The board's turn handlers stop at a won battle.
    EventManager::Current().CallOnEndBattleTurn(nullptr);
    battle->SwapPlayers();
    // An opponent's turn would show its cursor after 0.5 + 1 = 1.5 s, so 2 s is enough to prove
    // that none was started.
    Wait(2.0f);
    EXPECT_TRUE(Of("OnShowEnemyCursorMove").empty());

    // Closing the message pays the prize and the stolen items: three nuggets and a rune are two
    // kinds stolen.
    Level().BattleStolenItems.Set(ItemType::gold_nugget, 3);
    Level().BattleStolenItems.Set(ItemType::RuneOfArcadia, 1);
    // Read after the wins, so the rise checked below comes from closing the message.
    const int gold = Level().Match3Gold;
    const int nuggets = Player().GetItemsCount(ItemType::gold_nugget);
    const int steals = QuestCount(Quest::StealInBattles);
    EventManager::Current().CallOnBattleWonMessageShowedEvent(nullptr);
    EXPECT_EQ(Level().Match3Gold, gold + rw::profile::Consts::GOLD_PER_BATTLE);
    // The quest counts kinds (2), while the player's inventory receives the full amounts (3
    // nuggets). The level's list is emptied afterwards, so the items are not handed out again.
    EXPECT_EQ(QuestCount(Quest::StealInBattles), steals + 2);
    EXPECT_EQ(Player().GetItemsCount(ItemType::gold_nugget), nuggets + 3);
    EXPECT_EQ(Level().BattleStolenItems.Count(), 0);
}

TEST_F(BattleTurnsTest, ALostBattleIsReplayedWithFullMetersOrLeftForThePreviousArea) {
    Start(18);
    EnterBattle();
    Level().BattleStolenItems.Set(ItemType::gold_nugget, 2);
    Battle().PlayerMeter = 5.0f;
    Battle().EnemyMeter = 40.0f;
    // Set to the opponent on purpose: after "yes" the turn must still be the opponent's, which a
    // fresh battle would not show.
    Battle().ActiveBattlePlayer = BattlePlayer::Enemy;
    // 5 - 20 stops at 0. Reaching zero asks the replay question but leaves Finished false, which
    // is kept for won battles.
    Land(BattlePlayer::Enemy, 20.0f);
    EXPECT_FLOAT_EQ(Battle().PlayerMeter, 0.0f);
    EXPECT_FALSE(Battle().Finished) << "a lost battle is not won";
    // A projectile already in the air lands on the empty meter: no second question.
    Land(BattlePlayer::Enemy, 5.0f);
    const auto replay = Windows("confirm_replay_battle");
    ASSERT_EQ(replay.size(), 1u);
    EXPECT_EQ(replay[0].data->Get<std::string>(Keys::parameter), "battle");

    // "yes": both meters full, the docks start afresh, the board stays and the turn as it stood.
    const size_t progress = Of("OnUpdateBattleProgress").size();
    Answer("yes");
    EXPECT_FLOAT_EQ(Battle().PlayerMeter, 100.0f);
    EXPECT_FLOAT_EQ(Battle().EnemyMeter, 100.0f);
    EXPECT_TRUE(Battle().IsAllowExit());
    ASSERT_EQ(Of("OnUpdateBattleProgress").size(), progress + 1);
    EXPECT_TRUE(Of("OnUpdateBattleProgress").back().data->Get<bool>(Keys::isrestart));
    EXPECT_EQ(Battle().ActiveBattlePlayer, BattlePlayer::Enemy);
    EXPECT_EQ(Level().BattleStolenItems.Count(), 0) << "what was stolen in a lost battle is gone";
    // Gives a camera move time to finish if "yes" had started one.
    Wait(1.2f);
    EXPECT_EQ(Level().ActiveArea, BattleArea);

    // "no": the camera goes back where it came from; the next arrival shows no intro.
    Battle().PlayerMeter = 5.0f;
    // 5 - 5 lands exactly on 0, which already counts as lost, so there is a question to answer
    // with "no".
    Land(BattlePlayer::Enemy, 5.0f);
    Answer("no");
    Wait(1.2f);
    EXPECT_EQ(Level().ActiveArea, 0);
    EXPECT_FLOAT_EQ(Battle().PlayerMeter, 100.0f);
    const size_t windows = Of("OnOpenFormNeededEvent").size();
    EnterBattle();
    // 2.2 s after the camera started back, so an intro due after 1 s would have been recorded by
    // now.
    Wait(1.0f);
    EXPECT_EQ(Of("OnOpenFormNeededEvent").size(), windows);
    EXPECT_EQ(Battle().ActiveBattlePlayer, BattlePlayer::Player);

    // The intro window's Leave takes the player to the area it names.
    auto leave = std::make_shared<EventData>("OnBattleLeaveEvent");
    // prevArea is the destination of the camera, not a record of where it has been.
    leave->Set(Keys::prevArea, 0);
    EventManager::Current().CallOnBattleLeaveEvent(leave);
    Wait(1.2f);
    EXPECT_EQ(Level().ActiveArea, 0);
}

TEST_F(BattleTurnsTest, TheBattleOfLevel13OutlinesThePlayersBestMoveAtEachOfItsTurns) {
    Start(13);
    EXPECT_TRUE(Battle().needHints);
    EXPECT_EQ(Battle().EnemySkill, BattleEnemyLogicDifficult::Stupid);
    EnterBattle();
    // The outlines are members of MatchStrategy, so the board's match core has to be cast to reach
    // them.
    auto* rules = dynamic_cast<rw::rules::MatchStrategy*>(Board().MatchCore.get());
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->hintEffect1.Get(), nullptr);
    // Adds to the 1.2 s already spent in EnterBattle: the outlines were absent at 1.2 s and must
    // be there at 2.2 s, with the delay of 2 s in between.
    Wait(1.0f);
    ASSERT_NE(rules->hintEffect1.Get(), nullptr) << "2 s after the arrival";
    ASSERT_NE(rules->hintEffect2.Get(), nullptr);
    // The two outlines sit on the two cells of a swap the board offers.
    const Cell* first = rules->hintEffect1.Get()->transform().parent()->gameObject().GetComponent<Cell>();
    const Cell* second = rules->hintEffect2.Get()->transform().parent()->gameObject().GetComponent<Cell>();
    ASSERT_TRUE(first && second);
    std::vector<Cell*> candidates;
    Board().MatchCore->GetCanMatch(Board(), candidates, Board().ActiveRect, false, false);
    bool offered = false;
    // Steps over the flat list two at a time, and k + 1 keeps an empty or odd list in range. Both
    // cells must match the same pair in the same order; two cells from different swaps do not
    // count.
    for (size_t k = 0; k + 1 < candidates.size(); k += 2) {
        offered = offered || (candidates[k] == first && candidates[k + 1] == second);
    }
    EXPECT_TRUE(offered);

    // After the player's swap and the opponent's turn, the next turn of the player is outlined
    // afresh.
    const eng::ObjectId firstOutline = rules->hintEffect1.Id();
    // The id of the old outline was kept above because it can be compared after the object is
    // gone, whereas a new object might reuse the old address.
    PlayerSwap();
    Wait(8.0f);
    ASSERT_EQ(Battle().ActiveBattlePlayer, BattlePlayer::Player);
    ASSERT_EQ(Of("OnShowEnemyCursorMove").size(), 1u);
    const float playerTurn = Of("OnChangeBattlePlayer").back().at;
    ASSERT_NE(rules->hintEffect1.Get(), nullptr);
    EXPECT_FALSE(rules->hintEffect1.Id() == firstOutline) << "a new outline";
    EXPECT_GE(Now() - playerTurn, 2.0f);
}

TEST_F(BattleTurnsTest, ABattleSavedMidWayComesBackWithItsMetersTurnAndOpponent) {
    Start(40);
    // The opponent at this level is not assumed; whichever one Start gave is remembered and
    // expected back.
    const BattleEnemyLogicDifficult opponent = Battle().EnemySkill;
    EXPECT_EQ(Player().PreviousEnemy, opponent);
    EnterBattle();
    // Both meters differ from the full 100 and from each other, so neither a default value nor a
    // mix-up of the two sides could pass.
    Battle().EnemyMeter = 65.0f;
    Battle().PlayerMeter = 80.0f;
    Battle().ActiveBattlePlayer = BattlePlayer::Enemy;
    Battle().NotAllowExit();
    Battle().SeqEnemy = {rw::profile::ChipType::Food, rw::profile::ChipType::Wood};
    Battle().ActivatedEnemy = 1;
    Board().SaveCurrentLevel();

    // Through the stored form and back.
    const nlohmann::ordered_json stored = Player().SavedLevelData;
    // Converting to JSON and back checks that the fields survive storage, not just a copy in
    // memory. saved refers into back, so back has to stay in scope for the later checks.
    const auto back = stored.get<rw::profile::SavedLevelData>();
    const BattleData& saved = back.BoardData.AreaData[BattleArea].BattleData;
    EXPECT_TRUE(saved.IsBattle);
    EXPECT_FLOAT_EQ(saved.EnemyMeter, 65.0f);
    EXPECT_FLOAT_EQ(saved.PlayerMeter, 80.0f);
    EXPECT_EQ(saved.ActiveBattlePlayer, BattlePlayer::Enemy);
    EXPECT_TRUE(saved.IsNotAllowExit());
    EXPECT_EQ(saved.EnemySkill, opponent);
    EXPECT_EQ(saved.SeqEnemy, Battle().SeqEnemy);
    EXPECT_EQ(saved.ActivatedEnemy, 1);

    // The saved level meets the saved opponent again, whatever the draw would give.
    ASSERT_TRUE(Player().IsCurrentLevelSaved());
    Player().PreviousEnemy = opponent;
    // A single match might be luck of the draw, so the call is repeated with the rules' random
    // generator passed in every time.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(BattleData::GetEnemySkillByLevel(Player(), eng::Random::Rules()), opponent);
    }

    // Restored through the level's own restore, the battle resumes where it was, and the next
    // arrival gives the player the turn.
    Battle().EnemyMeter = 10.0f;
    Player().SavedLevelData = back;
    Board().SetBoardValue(BoardValueType::BVT_RestoreLevel);
    // The live meter was set to 10 just before, so 65 can come only from the saved data.
    EXPECT_FLOAT_EQ(Battle().EnemyMeter, 65.0f);
    EXPECT_FLOAT_EQ(Battle().PlayerMeter, 80.0f);
    EXPECT_EQ(Battle().SeqEnemy, saved.SeqEnemy);
    // The saved turn was the opponent's with the exit closed; once the camera has arrived both
    // have changed in the player's favour.
    Wait(1.2f);
    EXPECT_EQ(Level().ActiveArea, BattleArea) << "no won battle: the camera stays";
    EXPECT_EQ(Battle().ActiveBattlePlayer, BattlePlayer::Player) << "the arrival gives the player the turn";
    EXPECT_TRUE(Battle().IsAllowExit());

    // A won battle restores closed, and the camera starts on the previous area.
    rw::profile::FieldAreaData& wonArea = Player().SavedLevelData.BoardData.AreaData[BattleArea];
    // Edits the saved level, not the live one, to the same two marks a win leaves: Finished set
    // and no board type.
    wonArea.BattleData.Finished = true;
    wonArea.BoardType = BoardType::None;
    Level().PrevArea = 0;
    Cell* centre = Board().GetCell(Area().Center);
    ASSERT_NE(centre, nullptr);
    // Counts the children whose name contains the effect's name; each match adds 1. The cell is
    // looked up once and used again after the restore, so the restore has to keep the same Cell
    // object.
    const auto closedEffects = [centre] {
        int n = 0;
        for (const eng::GameObject* child : centre->gameObject().children()) {
            n += child->name().find(BattleLevelStrategy::BlockedEffect) != std::string::npos;
        }
        return n;
    };
    // Zero beforehand, so the one found later must come from restoring the won battle.
    EXPECT_EQ(closedEffects(), 0);
    Board().SetBoardValue(BoardValueType::BVT_RestoreLevel);
    EXPECT_TRUE(Battle().Finished);
    EXPECT_EQ(closedEffects(), 1) << "the closed effect on the centre cell";
    Wait(1.2f);
    EXPECT_EQ(Level().ActiveArea, 0);
}

TEST_F(BattleTurnsTest, TheGatesMoveButtonLeavesTheBattleBoardOnlyWhileItsBattleAllowsIt) {
    // The battle area 1 lies behind a gate (obstacle 1) from area 0.
    Start(18, 7, "battle_gate.tmx");
    constexpr int Gate = 1;
    // The player has to hold the item before the use event names it.
    Player().AddObstacleItem(ItemType::OB_cogs, 1);
    auto use = std::make_shared<EventData>("OnObstacleItemUsedEvent");
    use->Set(Keys::itemName, std::string("OB_cogs"))
        .Set(Keys::obstacleId, Gate)
        .Set(Keys::handled_by_obstacle, true);
    EventManager::Current().CallOnObstacleItemUsedEvent(use);
    auto arrives = std::make_shared<EventData>("OnPlayObstacleUnlockAnimEvent");
    arrives->Set(Keys::obstacleId, Gate);
    // The unlock animation's event is raised by hand after the use event. From there the gate
    // opens the battle board and moves the camera itself, so this test needs no EnterBattle.
    EventManager::Current().CallOnPlayObstacleUnlockAnimEvent(arrives);
    Wait(6.0f);
    ASSERT_EQ(Level().ActiveArea, BattleArea) << "the opened gate took the camera into the battle";

    // Puts the mouse on a cell and lets a few frames pass so that the button event, if there is
    // one, is recorded.
    auto hoverGate = [this] {
        Board().SetBoardValue(BoardValueType::BVT_OnCellMouseEnter, 0, 0, BoardPos{10, 2});
        Wait(0.05f);
    };
    // Raises the click directly, whether or not a button was shown. That way the refusal during
    // the opponent's turn is tested in the click's handler too, apart from the hidden button.
    auto press = [] {
        auto data = std::make_shared<EventData>("OnObstacleMoveButtonClickedEvent");
        data->Set(Keys::obstacleId, Gate);
        EventManager::Current().CallOnObstacleMoveButtonClickedEvent(data);
    };
    // The opponent's turn: no button, and a press changes nothing.
    Battle().ActiveBattlePlayer = BattlePlayer::Enemy;
    // Turn and exit permission are separate state, so the test sets both, here and again for the
    // player's turn.
    Battle().NotAllowExit();
    hoverGate();
    EXPECT_TRUE(Of("OnShowObstacleMoveButtonEvent").empty());
    press();
    Wait(1.2f);
    EXPECT_EQ(Level().ActiveArea, BattleArea);
    EXPECT_TRUE(Of("OnBattleBoardLeave").empty());

    // The player's turn: the button shows and leaves.
    Battle().ActiveBattlePlayer = BattlePlayer::Player;
    Battle().AllowExit();
    hoverGate();
    EXPECT_EQ(Of("OnShowObstacleMoveButtonEvent").size(), 1u);
    press();
    Wait(1.2f);
    EXPECT_EQ(Of("OnBattleBoardLeave").size(), 1u);
    EXPECT_EQ(Level().ActiveArea, 0);

    // Through the gate again: going onto the battle board is announced.
    EXPECT_TRUE(Of("OnBattleBoardGo").empty());
    // The same click works from either side: from area 0 it leads into the battle. The list was
    // still empty before it, so the camera's first trip through the opening gate was not announced
    // as a Go.
    press();
    Wait(1.2f);
    EXPECT_EQ(Of("OnBattleBoardGo").size(), 1u);
    EXPECT_EQ(Level().ActiveArea, BattleArea);
    // Still the one from before: going in does not count as leaving.
    EXPECT_EQ(Of("OnBattleBoardLeave").size(), 1u);
}

} // namespace
