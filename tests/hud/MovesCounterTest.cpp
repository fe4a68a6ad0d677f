// The moves counter: the shake by moves left, the count tween's timing, the castles' moves added
// once (never on a restore, never below one move) and the extra-moves request one second after
// the moves run out, under its conditions.

#include "hud/MovesCounter.h"

#include <gtest/gtest.h>
#include <memory>

#include "board/LevelSession.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Assets.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTemplates.h"
#include "hud/MovesTemplates.h"
#include "profile/BoardRecords.h"
#include "profile/CastleData.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace rwtest {
namespace {

using rw::core::EventManager;
using rw::hud::MovesCounter;
using rw::profile::CastleData;
using rw::profile::MatchLevelData;
using rw::profile::ZoneTypes;

// One simulated frame at 60 per second, so frame counts below turn into seconds by dividing by 60:
// 54 frames are 0.9 s and 70 are about 1.17 s.
constexpr float Frame = 1.0f / 60.0f;

// Fixture that gives each test a fresh engine with a game manager, a level session and a player
// record, and counts the extra-moves requests raised through the event manager. A test first edits
// the records through player() and level(), then builds the counter and calls DelayedStart,
// because the counter sets up its display from those records at that point. After that the test
// raises events and moves time on with Step; nothing animates or waits between steps.
class MovesCounterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // ActiveResurrect is static and outlives a test, so it is cleared here and again in
        // TearDown; otherwise a callback set by one test would decide the requests of the next.
        MovesCounter::ActiveResurrect = nullptr;
        root = engine().CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
        root->projectHelper = root->gameObject().AddComponent<rw::core::ProjectCoreHelper>();
        session = std::make_shared<rw::board::LevelSession>(root);
        // The helper and the fixture share one session, so a change made through level() is seen
        // by the counter, and the moves the counter adds show up in the test.
        root->projectHelper->levelSession = session;
        player().CurrentLevelNumber = 12;
        // -1 matches no level number, so the level counts as freshly started. Setting it equal to
        // CurrentLevelNumber makes the level a restored one.
        player().SavedLevel = -1;
        level().MoveCount = 25;
        // Gold tiles left to clear: a level out of moves asks for more.
        level().BadgeStatistic.TotalLevelTiles = 4;
        _resurrectRequests = 0;
        EventManager::OnNeedOpenRESURRECTEvent +=
            rw::core::MethodContainer(this, &MovesCounterTest::OnResurrectRequest);
    }
    void TearDown() override {
        // The event is static and holds a pointer to this fixture, so the handler has to be taken
        // off before the fixture is destroyed. Object and method must be the same pair as in
        // SetUp.
        EventManager::OnNeedOpenRESURRECTEvent -=
            rw::core::MethodContainer(this, &MovesCounterTest::OnResurrectRequest);
        MovesCounter::ActiveResurrect = nullptr;
        EngineTest::TearDown();
    }

    // Only the number of requests matters to the tests, so the event's data is ignored.
    void OnResurrectRequest(const rw::core::EventDataPtr&) { ++_resurrectRequests; }

    rw::profile::UserData& player() { return root->Player(); }
    MatchLevelData& level() { return session->Level(); }

    // The counter's template parts, built by hand; the pop-up starts hidden as in the HUD.
    MovesCounter* MakeCounter() {
        // No field of the counter is assigned here, so it has to find its parts itself among the
        // children. That makes the child names part of the setup, and the counter component goes
        // on last, when all its parts exist.
        eng::GameObject* self = engine().CreateGameObject("MovesCounter");
        counterText = engine().CreateGameObject("CounterText", self)->AddComponent<eng::Text>();
        engine().CreateGameObject("MovesText", self)->AddComponent<eng::Text>();
        backImage = engine().CreateGameObject("BackImage", self);
        backImage->AddComponent<eng::UiImage>();
        // A rest position away from zero lets the shake test tell a return to rest from a reset to
        // the origin.
        backImage->transform().localPosition = {5, 7, 0};
        engine().CreateGameObject("RelaxedModeLabel", self)->AddComponent<eng::Text>();
        popup = engine().CreateGameObject("popup", self);
        popup->AddComponent<eng::CanvasGroup>();
        engine().CreateGameObject("PopupMoves", popup)->AddComponent<eng::Text>();
        plusMoves = engine().CreateGameObject("PopupPlusMoves", popup)->AddComponent<eng::Text>();
        totalMoves = engine().CreateGameObject("PopupTotalMoves", popup)->AddComponent<eng::Text>();
        popup->SetActive(false);
        return self->AddComponent<MovesCounter>();
    }

    // A finished first castle whose zones give the castles' moves a sum of -3 (one ruined zone).
    void FinishFirstCastleWithOneRuinedZone() {
        CastleData castle;
        // Id 0 together with the finished state makes this the finished first castle. The entrance
        // at 0 is the ruined zone, and the whole castle list is replaced, so no other castle adds
        // to the sum.
        castle.Id = 0;
        castle.castleState = CastleData::CastleUpgradeState::finished;
        castle.zonesState().Set(ZoneTypes::Entrance, 0);
        castle.zonesState().Set(ZoneTypes::Outer_wall, 30);
        player().CastlesData = {castle};
    }

    // The event carries no amount: the counter takes the new number from level().MoveCount, so
    // that has to be set before this call.
    void RaiseChange() {
        EventManager::Current().CallOnChangeMovesEvent(
            std::make_shared<rw::core::EventData>("OnChangeMovesEvent"));
    }

    rw::core::GameManager* root = nullptr;
    std::shared_ptr<rw::board::LevelSession> session;
    eng::Text* counterText = nullptr;
    eng::Text* plusMoves = nullptr;
    eng::Text* totalMoves = nullptr;
    eng::GameObject* backImage = nullptr;
    eng::GameObject* popup = nullptr;
    int _resurrectRequests = 0;
};

TEST_F(MovesCounterTest, ShakeGrowsOverTheLastTenMoves) {
    MovesCounter* counter = MakeCounter();
    counter->DelayedStart();
    struct Case {
        int moves;
        float strength;
    };
    // Strength is (11 - moves) * 0.3 from ten moves down to one: 10 gives 0.3, 7 gives 1.2 and 1
    // gives 3.0. The cases at 11 and 0 sit just outside that range and must give no shake at all,
    // zero because there is no last move left to warn about.
    for (const Case c :
         {Case{11, 0}, Case{10, 0.3f}, Case{7, 1.2f}, Case{2, 2.7f}, Case{1, 3.0f}, Case{0, 0}}) {
        // UpdateCount sets the number directly with no tween, so text and strength can be checked
        // without a Step.
        counter->UpdateCount(c.moves);
        EXPECT_NEAR(counter->shakeStrength(), c.strength, 1e-5f) << c.moves << " moves left";
        EXPECT_EQ(counter->updateBlinkShake(), c.strength > 0) << c.moves << " moves left";
        EXPECT_EQ(counterText->text, std::to_string(c.moves));
    }
    for (int n = 1; n <= 10; ++n) {
        EXPECT_NEAR(MovesCounter::ShakeStrength(n), (11 - n) * 0.3f, 1e-5f) << n;
    }

    // The plate jitters left of and around its rest while shaking and goes back when it stops.
    counter->UpdateCount(1);
    // With one move left the strength is 3, which bounds the offsets: x stays in 2 to 5 and y in 4
    // to 10. Thirty frames sample many offsets, and the ASSERT forms stop at the first one out of
    // range.
    for (int i = 0; i < 30; ++i) {
        Step(1, Frame);
        const eng::Vec3 p = backImage->transform().localPosition;
        ASSERT_GE(p.x, 5 - 3.0f);
        ASSERT_LE(p.x, 5.0f);
        ASSERT_GE(p.y, 7 - 3.0f);
        ASSERT_LE(p.y, 7 + 3.0f);
    }
    // Twelve moves end the shake. The plate must be back exactly, and with no Step in between, so
    // it is put back by this call and does not ease home.
    counter->UpdateCount(12);
    EXPECT_EQ(backImage->transform().localPosition.x, 5);
    EXPECT_EQ(backImage->transform().localPosition.y, 7);
}

TEST_F(MovesCounterTest, BlinksRedEveryTwoSecondsWhileShaking) {
    MovesCounter* counter = MakeCounter();
    counter->DelayedStart();
    counter->UpdateCount(3);
    // 119 frames are 1.98 s, just short of the two-second interval. The next 2 frames pass it, 22
    // more reach about 2.38 s, near the middle of the 0.8 s blink, and the last 30 reach 2.88 s,
    // after its end at 2.8 s. Green is measured because white turns red by losing it.
    Step(119, Frame);
    EXPECT_EQ(counterText->color.g, 1) << "no blink before two seconds";
    Step(2, Frame);
    Step(22, Frame); // about 0.4 s into the blink: at its reddest
    EXPECT_LT(counterText->color.g, 0.2f);
    Step(30, Frame);
    EXPECT_FLOAT_EQ(counterText->color.g, 1) << "back to white after 0.8 s";
}

TEST_F(MovesCounterTest, CountTweensAtFiveMillisecondsPerMove) {
    MovesCounter* counter = MakeCounter();
    counter->DelayedStart();
    ASSERT_EQ(counterText->text, "25");
    // The time depends on the distance alone, not its direction: one move down takes 0.005 s and
    // twenty moves up take 20 * 0.005 = 0.1 s.
    EXPECT_FLOAT_EQ(MovesCounter::CountTime(25, 24), 0.005f);
    EXPECT_FLOAT_EQ(MovesCounter::CountTime(5, 25), 0.1f);

    level().MoveCount = 5;
    RaiseChange();
    // Half of the 0.1 s for counting from 25 to 5 has passed, so the number has gone 10 of its 20
    // moves.
    Step(5, 0.01f);
    EXPECT_EQ(counter->currentCount(), 15) << "half way after 0.05 s of 0.1 s";
    Step(5, 0.01f);
    EXPECT_EQ(counterText->text, "5");

    // A new change stops the running count and counts from where the number stands.
    level().MoveCount = 45;
    RaiseChange();
    // From 5 to 45 takes 40 * 0.005 = 0.2 s, so after 0.02 s a tenth is done and the number stands
    // at 5 + 4 = 9.
    Step(2, 0.01f);
    level().MoveCount = 40;
    RaiseChange();
    // The new count covers 31 moves in 0.155 s. After 0.01 s it has gone 31 * 0.01 / 0.155 = 2
    // moves, from 9 to 11; a count restarted from 5 or from 45 would show another number.
    Step(1, 0.01f);
    EXPECT_EQ(counter->currentCount(), 11) << "from 9 towards 40 in 0.155 s";
    Step(20, 0.01f);
    EXPECT_EQ(counterText->text, "40");
}

TEST_F(MovesCounterTest, FreeLevelsShowInfinityAndNeverAskForMoves) {
    // Level 8 is one of the levels without a move limit, unlike the fixture's level 12. It must be
    // set before DelayedStart, which already writes the infinity sign.
    player().CurrentLevelNumber = 8;
    MovesCounter* counter = MakeCounter();
    counter->DelayedStart();
    EXPECT_EQ(counterText->text, MovesCounter::InfiniteText);
    EXPECT_EQ(counterText->fontSize, MovesCounter::InfiniteFontSize);
    // On a limited level three moves would start both a count and the shake. One second is far
    // longer than any such count, so an unchanged text means none was started.
    level().MoveCount = 3;
    RaiseChange();
    Step(10, 0.1f);
    EXPECT_EQ(counterText->text, MovesCounter::InfiniteText);
    EXPECT_FALSE(counter->updateBlinkShake());

    // Switching the count off replaces even the infinity sign with a dash.
    counter->DisableCount();
    EXPECT_EQ(counterText->text, "-");
}

TEST_F(MovesCounterTest, CastleMalusIsAddedOnceAndCountedInAfterThePopup) {
    FinishFirstCastleWithOneRuinedZone();
    player().CurrentLevelNumber = 9;
    MovesCounter* counter = MakeCounter();
    counter->DelayedStart();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_TRUE(counter->popupTriggerEnabled);
    // The sum goes into the level at the start, 25 - 3 = 22, while the displayed number stays at
    // 25 until the pop-up has gone. Record and display differ on purpose in between.
    EXPECT_EQ(level().MoveCount, 22);
    EXPECT_EQ(plusMoves->text, "-3");
    EXPECT_EQ(plusMoves->color.r, 1);
    EXPECT_EQ(plusMoves->color.g, 0);
    // Only the number and the space after it are compared, so the wording that follows may change.
    EXPECT_EQ(totalMoves->text.substr(0, 3), "22 ");
    EXPECT_EQ(counterText->text, "25") << "the number waits for the pop-up";

    // The pop-up's run starts with this event, not with DelayedStart, and it clears
    // popupTriggerEnabled until the hold is over.
    EventManager::Current().CallOnStartLevelAnimationFinishedEvent(nullptr);
    auto* group = popup->GetComponent<eng::CanvasGroup>();
    EXPECT_EQ(group->alpha, 1);
    EXPECT_FALSE(counter->popupTriggerEnabled);
    // 61 steps of 0.05 s are 3.05 s, just past the hold. Half a second later the fade is about
    // half done, hence the wide alpha range, and the number has still not moved.
    Step(61, 0.05f);
    EXPECT_TRUE(counter->popupTriggerEnabled);
    Step(5, 0.1f);
    EXPECT_GT(group->alpha, 0.3f);
    EXPECT_LT(group->alpha, 0.7f);
    EXPECT_EQ(counterText->text, "25");
    Step(5, 0.1f);
    Step(2, 0.01f); // the count of 3 moves takes 0.015 s
    EXPECT_EQ(counterText->text, "22");
    EXPECT_EQ(level().MoveCount, 22) << "the bonus is added once";
    // A little more time lets the fade reach exactly zero.
    Step(6, 0.01f);
    EXPECT_EQ(group->alpha, 0);
}

TEST_F(MovesCounterTest, RestoredLevelShowsThePopupWithoutAddingAgain) {
    FinishFirstCastleWithOneRuinedZone();
    player().CurrentLevelNumber = 9;
    // The saved level equals the current one, so this is a restore, and its 22 moves already
    // contain the -3. Adding the sum again would leave 19.
    player().SavedLevel = 9;
    level().MoveCount = 22;
    MakeCounter()->DelayedStart();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(plusMoves->text, "-3");
    EXPECT_EQ(level().MoveCount, 22);
}

TEST_F(MovesCounterTest, CastleMovesNeverLeaveTheLevelWithoutAMove) {
    struct Case {
        int moves, sum, expected;
    };
    // The sum may not take a level that still has moves below one: 3 - 3 and 2 - 6 both end at 1.
    // A level already at zero is not lifted to one by a negative sum, but a positive sum still
    // counts, so 0 with 2 gives 2.
    for (const Case c : {Case{20, -3, 17}, Case{3, -3, 1}, Case{2, -6, 1}, Case{1, -3, 1}, Case{5, 4, 9},
                         Case{0, -3, 0}, Case{0, 2, 2}}) {
        EXPECT_EQ(MovesCounter::MovesWithCastleBonus(c.moves, c.sum), c.expected) << c.moves << " " << c.sum;
    }
    FinishFirstCastleWithOneRuinedZone();
    player().CurrentLevelNumber = 9;
    // The same floor through the whole counter: 2 - 3 is held at 1, and the pop-up's total has to
    // show the held value.
    level().MoveCount = 2;
    MakeCounter()->DelayedStart();
    EXPECT_EQ(level().MoveCount, 1);
    EXPECT_EQ(totalMoves->text.substr(0, 2), "1 ");
}

TEST_F(MovesCounterTest, AsksForExtraMovesOneSecondAfterTheLastMove) {
    MovesCounter* counter = MakeCounter();
    level().MoveCount = 1;
    counter->DelayedStart();
    level().MoveCount = 0;
    RaiseChange();
    // 54 frames are 0.9 s, before the one-second delay ends, and 8 more make 1.03 s, after it. The
    // further two seconds show that the request is not repeated.
    Step(54, Frame);
    EXPECT_EQ(_resurrectRequests, 0);
    Step(8, Frame);
    EXPECT_EQ(_resurrectRequests, 1);
    Step(120, Frame);
    EXPECT_EQ(_resurrectRequests, 1);
}

TEST_F(MovesCounterTest, ExtraMovesRequestFollowsTheLevelsState) {
    struct Case {
        const char* what;
        bool badge;
        bool goldCleared;
        bool goldAnimShown;
        bool windowOpen;
        int requests;
    };
    const Case cases[] = {
        {"gold tiles left", false, false, false, false, 1},
        {"gold cleared, its animation already shown", false, true, true, false, 1},
        {"gold cleared, animation still to come: the level is being won", false, true, false, false, 0},
        {"level has its badge", true, false, false, false, 0},
        {"extra-moves window already open", false, false, false, true, 0},
    };
    for (const Case& c : cases) {
        _resurrectRequests = 0;
        level().MoveCount = 0;
        level().BadgeStatistic.Badge = c.badge;
        level().BadgeStatistic.TotalLevelTiles = 4;
        // Four of four tiles cleared means the goal is met, two of four that gold is left. Cleared
        // gold alone blocks the request only until its animation has been shown.
        level().BadgeStatistic.ClearedLevelTiles = c.goldCleared ? 4 : 2;
        level().GoldTilesClearedAnimShowed = c.goldAnimShown;
        // The counter asks this callback whether the extra-moves window is already open, so a test
        // can answer without building the window.
        MovesCounter::ActiveResurrect = [open = c.windowOpen] { return open; };
        MovesCounter* counter = MakeCounter();
        counter->DelayedStart();
        counter->ShowNoMovesPopup(true);
        // 70 frames are about 1.17 s and cover the one-second delay, so a request that is due has
        // been raised by now, and a count of 0 means it was held back.
        Step(70, Frame);
        EXPECT_EQ(_resurrectRequests, c.requests) << c.what;
        // Each case gets its own counter. The old one is destroyed and given a frame to go, so
        // that it cannot add a request to the next case.
        engine().Destroy(&counter->gameObject());
        Step(1, Frame);
    }

    // Moves left: nothing to ask for.
    _resurrectRequests = 0;
    level().BadgeStatistic = {};
    level().MoveCount = 3;
    MovesCounter* counter = MakeCounter();
    counter->DelayedStart();
    counter->ShowNoMovesPopup(false);
    EXPECT_EQ(_resurrectRequests, 0);
}

TEST_F(MovesCounterTest, LevelRestoredAtZeroAsksAsSoonAsItsStartAnimationEnds) {
    level().MoveCount = 0;
    MakeCounter()->DelayedStart();
    // No castle is finished, so there is no pop-up to wait for, and the request comes inside this
    // call without any Step.
    EventManager::Current().CallOnStartLevelAnimationFinishedEvent(nullptr);
    EXPECT_EQ(_resurrectRequests, 1) << "no pop-up: the check runs at once";
}

TEST_F(MovesCounterTest, RelaxedModeShowsTheLabelAndListensToNothing) {
    // Relaxed mode has to be on before DelayedStart, which chooses between the label and the
    // number with its plate.
    player().RelaxedMode = true;
    MovesCounter* counter = MakeCounter();
    counter->DelayedStart();
    EXPECT_TRUE(counter->gameObject().FindChild("RelaxedModeLabel")->activeSelf());
    EXPECT_FALSE(counterText->gameObject().activeSelf());
    EXPECT_FALSE(backImage->activeSelf());
    level().MoveCount = 0;
    // With gold left and no moves this change would lead to a request after one second in the
    // normal mode. 70 frames go past that second.
    RaiseChange();
    Step(70, Frame);
    EXPECT_EQ(_resurrectRequests, 0);
}

TEST_F(MovesCounterTest, MorningstarCounterTakesTheNumbersPlaceWhileAimed) {
    MovesCounter* counter = MakeCounter();
    eng::GameObject* self = &counter->gameObject();
    // These two labels exist only in this test, so they are added before DelayedStart. The star
    // counter starts transparent, as it shows only while aiming.
    auto* label = engine().CreateGameObject("TextLabel", self)->AddComponent<eng::Text>();
    auto* star = engine().CreateGameObject("MorningstarCounter", self)->AddComponent<eng::Text>();
    star->color.a = 0;
    counter->DelayedStart();

    EventManager::Current().CallOnMorningstarCounterShowEvent(nullptr);
    auto update = std::make_shared<rw::core::EventData>("OnMorningstarCounterUpdateEvent");
    update->Set(rw::core::EventKeys::count, 3);
    EventManager::Current().CallOnMorningstarCounterUpdateEvent(update);
    EXPECT_EQ(star->text, "3");
    // 0.12 s of the 0.2 s fade leaves the number partly visible. Six more steps make 0.24 s, after
    // which each alpha must sit exactly on its end value.
    Step(6, 0.02f);
    EXPECT_GT(counterText->color.a, 0.2f) << "a fade takes 0.2 s";
    Step(6, 0.02f);
    EXPECT_EQ(counterText->color.a, 0);
    EXPECT_EQ(label->color.a, 0);
    EXPECT_EQ(star->color.a, 1);

    EventManager::Current().CallOnMorningstarCounterHideEvent(nullptr);
    Step(12, 0.02f);
    EXPECT_EQ(counterText->color.a, 1);
    EXPECT_EQ(star->color.a, 0);
}

TEST_F(MovesCounterTest, ShippedTemplateBindsItsPartsAndPlaysTheBootsEffect) {
    const std::filesystem::path savedRoot = eng::Assets::Root();
    eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
    // The template is built through this registry, so both sets of components have to be
    // registered before Instantiate, or the counter and its parts could not be made from it.
    eng::ComponentTypeRegistry registry;
    eng::RegisterUiComponents(registry);
    rw::hud::RegisterMovesComponents(registry);
    eng::GameObject* object =
        eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/MovesCounter", nullptr, registry);
    ASSERT_NE(object, nullptr);
    auto* counter = object->GetComponent<MovesCounter>();
    ASSERT_NE(counter, nullptr);
    counter->templateRegistry = &registry;
    ASSERT_TRUE(counter->CounterText && counter->MovesText && counter->BackImage && counter->popup);
    ASSERT_TRUE(counter->PopupMoves && counter->PopupPlusMoves && counter->PopupTotalMoves);
    EXPECT_FALSE(counter->popup->activeSelf()) << "the pop-up shows only when the first castle is finished";
    counter->DelayedStart();
    EXPECT_EQ(counter->CounterText->text, "25");

    // The boots: "+30" (the tuning default) rises from the counter half a second after the
    // effect starts and is gone 1.1 s later. The trail's board effect is not among the HUD's
    // templates here.
    log.ExpectWarning("BootsTrail_particle");
    auto boots = std::make_shared<rw::core::EventData>("OnChangeMovesEvent");
    boots->Set(rw::core::EventKeys::UsePowerUpEffect, true);
    EventManager::Current().CallOnChangeMovesEvent(boots);
    // 33 frames are 0.55 s, just past the half-second wait. With 70 more the total is 1.72 s, past
    // the end of the rise at 0.5 + 1.1 = 1.6 s, so the text object must be gone.
    Step(33, Frame);
    eng::GameObject* plus = object->FindChild("MovesCounterPlusMoves");
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->GetComponent<eng::Text>()->text, "+30");
    Step(70, Frame);
    EXPECT_EQ(object->FindChild("MovesCounterPlusMoves"), nullptr);
    eng::Assets::SetRoot(savedRoot);
}

} // namespace
} // namespace rwtest
