// The level completion bar built from its shipped template: what clearing the last gold tile
// leads to on each level, the per-cent text, the slides, the finish button, the blink, and the
// finish window closing with and without finishing.

#include "hud/LevelCompletionBar.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/hud/ScoreFixture.h"

namespace {

using rw::core::EventData;
namespace EventKeys = rw::core::EventKeys;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::core::UIConsts;
using rw::hud::LevelCompletionBar;
using FORM_ID = UIConsts::FORM_ID;

// Follows the bar from the last gold tile to the end of the level. A test sets the profile's
// counters, builds the bar and raises the statistic event. The bar then asks the HUD window for
// its animation, and when the test reports the animation's end the bar finishes the level, rises
// or opens the finish window. Raised events are noted in a shared timeline, and the tests count
// its entries. Waits are turned into whole frames of this length.
constexpr float kDt = 1.0f / 60.0f;

// Stands in for the HUD window's gold-cleared animation: records the call by name.
class FakeHudWindow : public eng::Component {
public:
    // The counter is borrowed from the fixture. The fake never reports that the animation has
    // ended, which leaves that moment for the test to choose.
    explicit FakeHudWindow(int* calls) {
        RegisterCall(LevelCompletionBar::GoldClearedAnimCall, [calls] { ++*calls; });
    }
};

class LevelCompletionBarTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        window->AddComponent<FakeHudWindow>(&goldAnimCalls);
        auto& badge = Level().BadgeStatistic;
        // The starting state is one gold tile short of done, 3 of 4, with half of the crates and
        // dirt cleared, 5 of 10, which the bar shows as 50%.
        badge.TotalLevelTiles = 4;
        badge.ClearedLevelTiles = 3;
        badge.TotalCratesAndDirt = 10;
        badge.ClearedCratesAndDirt = 5;
        Level().AreaData.Add(0, rw::profile::FieldAreaData{});
        Listen(EventManager::OnFinishLevelButtonPressed);
        Listen(EventManager::FinishLevelAnimBeforeStartEvent);
        Listen(EventManager::OnResurrectWindowHideNeeded);
        Listen(EventManager::OnPopUpAction);
        EventManager::OnOpenFormNeededEvent +=
            MethodContainer(&timeline, [this](const rw::core::EventDataPtr& ob) {
                // Notes which form was asked for, so that a request for some other form cannot
                // pass as the finish window.
                Note(ob->Get<FORM_ID>(EventKeys::form) == FORM_ID::FINISHLEVEL_WINDOW ? "finish window"
                                                                                      : "other form");
            });
    }

    // The level number and the match manager are set before the template is instantiated, because
    // the bar already acts on them in its first frame, stepped here.
    LevelCompletionBar* Build(int level, bool introDone = true) {
        Player().CurrentLevelNumber = level;
        RegisterMatchManager(introDone);
        eng::GameObject* object =
            eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/LevelCompletionBar", window, registry);
        EXPECT_NE(object, nullptr);
        bar = object ? object->GetComponent<LevelCompletionBar>() : nullptr;
        Step();
        return bar;
    }

    // Changing the counter alone does nothing; it is the statistic event that makes the bar look
    // at it.
    void ClearLastGoldTile() {
        Level().BadgeStatistic.ClearedLevelTiles = Level().BadgeStatistic.TotalLevelTiles;
        EventManager::Current().CallOnUpdateGameBoardStatistic(nullptr);
    }
    static void GoldAnimationEnds() {
        EventManager::Current().CallOnGoldClearedAnimationFinishedEvent(nullptr);
    }
    float BarY() const { return bar->rect->anchoredPosition().y; }
    // Rounds to the nearest whole frame, so 1.05 s is 63 frames. Truncating could lose a frame to
    // floating-point error.
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kDt)), kDt); }

    LevelCompletionBar* bar = nullptr;
    int goldAnimCalls = 0;
};

TEST_F(LevelCompletionBarTest, ClearingTheGoldEndsOrOffersTheLevelByLevel) {
    struct Case {
        int level;
        bool allCleared;
        int finishes; // OnFinishLevelButtonPressed raised
        bool barUp;   // after 4 s
        bool finishWindow;
    };
    // Levels 5 and 8 finish outright, level 9 raises the bar, and level 12 offers the finish
    // window. With everything cleared, levels 9 and 12 finish outright too. Levels 8 and 9 pin the
    // boundary between the first two outcomes.
    const std::vector<Case> cases = {
        {5, false, 1, false, false}, {8, false, 1, false, false}, {9, false, 0, true, false},
        {12, false, 0, false, true}, {12, true, 1, false, false}, {9, true, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::Cat("level ", c.level, c.allCleared ? " all cleared" : ""));
        timeline.clear();
        goldAnimCalls = 0;
        // The profile outlives each bar, so what one row leaves behind is put back here. The first
        // level 12 row, for one, leaves this flag set.
        Level().FinishLevelPanelShowed = false;
        Level().BadgeStatistic.ClearedLevelTiles = 3;
        ASSERT_TRUE(Build(c.level));
        ClearLastGoldTile();
        EXPECT_EQ(goldAnimCalls, 1);
        EXPECT_EQ(Count("FinishLevelAnimBeforeStartEvent"), 1);
        // A second statistic update while the animation plays only refills the bar.
        EventManager::Current().CallOnUpdateGameBoardStatistic(nullptr);
        EXPECT_EQ(goldAnimCalls, 1);

        // The badge check runs again on the animation's end; the counters say what it finds.
        Level().BadgeStatistic.AllCleared = c.allCleared;
        Level().BadgeStatistic.TotalCratesAndDirt = c.allCleared ? 0 : 10;
        GoldAnimationEnds();
        // Long enough for the slowest outcome, the 2.4 s delay on level 9 followed by the slide of
        // about a second.
        Seconds(4);
        EXPECT_EQ(Count("Event: OnFinishLevelButtonPressed()"), c.finishes);
        EXPECT_EQ(bar->isShown, c.barUp);
        EXPECT_EQ(Count("finish window"), c.finishWindow ? 1 : 0);
        EXPECT_EQ(Level().FinishLevelPanelShowed, c.finishWindow);
        // The old bar has to be gone before the next row builds one, or two bars would answer the
        // same events and the counts would double.
        engine().Destroy(&bar->gameObject());
        Step();
    }
}

TEST_F(LevelCompletionBarTest, OnLevelNineTheBarRisesTwoPointFourSecondsAfterTheAnimation) {
    ASSERT_TRUE(Build(9));
    ClearLastGoldTile();
    GoldAnimationEnds();
    EXPECT_FLOAT_EQ(LevelCompletionBar::ShowBarDelay(), 2.4f);
    // The two waits bracket the 2.4 s delay: at 2.35 s the bar is still down, and at 2.45 s it is
    // moving.
    Seconds(2.35f);
    EXPECT_FLOAT_EQ(BarY(), LevelCompletionBar::ClosedY);
    EXPECT_FALSE(bar->isMoving);
    Seconds(0.1f);
    EXPECT_TRUE(bar->isMoving);
    EXPECT_EQ(Count("Event: LevelCompletionBardPopUpAction(actionType:1 popUpID:LEVEL_COMPLETION_BAR)"), 1)
        << ::testing::PrintToString(timeline);
    // The button stays locked while the bar travels and is released once it reaches its open
    // position.
    EXPECT_FALSE(bar->finishLvlBtn->interactable());
    Seconds(1.05f);
    EXPECT_FLOAT_EQ(BarY(), bar->openedPosition.y);
    EXPECT_TRUE(bar->finishLvlBtn->interactable());
    // The figure comes from crates and dirt, 5 of 10. The gold tiles, by now 4 of 4, do not enter
    // into it.
    EXPECT_EQ(bar->levelCompletionText->text, "50%");
    EXPECT_TRUE(bar->blinking());

    // The button opens the finish window after 0.35 s and the bar goes down.
    bar->ButtonFinishLvlOnClick();
    EXPECT_EQ(Count("sound button_click"), 1);
    EXPECT_EQ(Count("OnResurrectWindowHideNeeded"), 1);
    // The two checks at 0.3 s and 0.4 s bracket the 0.35 s delay.
    Seconds(0.3f);
    EXPECT_EQ(Count("finish window"), 0);
    Seconds(0.1f);
    EXPECT_EQ(Count("finish window"), 1);
    Seconds(1);
    EXPECT_FALSE(bar->isShown);
    EXPECT_FLOAT_EQ(BarY(), LevelCompletionBar::ClosedY);
}

// One cycle is two blinks of 2.2 s and a dark pause of 10 s, 4.4 + 10 = 14.4. The waits below add
// up to 1.0, 2.1, 4.4, 14.2 and just over 14.4 s. They catch the glow at its brightest, faded out,
// switched off, still off near the end of the pause, and on again for the next cycle.
TEST_F(LevelCompletionBarTest, TheGlowBlinksTwiceInEveryFourteenPointFourSeconds) {
    ASSERT_TRUE(Build(9));
    bar->ActivatePanel(true);
    Seconds(0.1f);
    ASSERT_TRUE(bar->isShown);
    eng::GameObject* glow = bar->glowImage.Get();
    const auto alpha = [glow] { return glow->GetComponent<eng::Graphic>()->color.a; };
    Step(1, kDt);
    EXPECT_TRUE(glow->activeSelf());
    Seconds(1.0f);
    EXPECT_NEAR(alpha(), 1, 0.05);
    Seconds(1.1f);
    EXPECT_NEAR(alpha(), 0, 0.05);
    Seconds(2.2f + 0.1f); // second blink done
    EXPECT_FALSE(glow->activeSelf());
    Seconds(9.8f);
    EXPECT_FALSE(glow->activeSelf());
    Seconds(0.2f + kDt);
    EXPECT_TRUE(glow->activeSelf());
}

TEST_F(LevelCompletionBarTest, PercentTextShowsWholePerCents) {
    // The fraction is dropped, not rounded, so 99.9 gives "99%" and "100%" is kept for a board
    // that is really complete.
    for (const auto& [points, text] : std::vector<std::pair<float, std::string>>{
             {99.9f, "99%"}, {0, "0%"}, {50.5f, "50%"}, {100, "100%"}}) {
        EXPECT_EQ(LevelCompletionBar::PercentText(points), text);
    }
    ASSERT_TRUE(Build(9));
    Level().BadgeStatistic.TotalCratesAndDirt = 1000;
    Level().BadgeStatistic.ClearedCratesAndDirt = 999;
    bar->FillBar();
    EXPECT_EQ(bar->levelCompletionText->text, "99%");
    const float width = 220;
    EXPECT_FLOAT_EQ(bar->minx, -width);
    // The filler slides in from the left by its own width: at 0 it would stand at -220, and 99.9%
    // puts it at -220 + 219.78 = -0.22. It uses the exact share, while the text shows the whole
    // figure.
    EXPECT_NEAR(bar->levelCompletionFiller->anchoredPosition().x, -width + width * 0.999f, 1e-2);

    // The widest figure stays whole on one line, its sign included.
    Level().BadgeStatistic.ClearedCratesAndDirt = 1000;
    bar->FillBar();
    // Brings the text layout up to date without a frame, so that VisibleText below reflects the
    // new string.
    eng::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(bar->levelCompletionText->text, "100%");
    EXPECT_EQ(bar->levelCompletionText->VisibleText(), "100%");

    // A board with nothing to count leaves the bar as it was.
    Level().BadgeStatistic = rw::profile::BadgeStatistic{};
    // With both totals at zero there is no share to work out, so the bar keeps its last text
    // instead of dividing by zero.
    bar->FillBar();
    EXPECT_EQ(bar->levelCompletionText->text, "100%");
}

TEST_F(LevelCompletionBarTest, TheGoalLineFollowsALanguageChosenWhileItIsUp) {
    ASSERT_TRUE(Build(12));
    Seconds(1.05f);
    ASSERT_TRUE(bar->goalShown);
    ASSERT_NE(bar->goalText, nullptr);
    // Three of the four gold tiles are cleared in SetUp, which leaves 4 - 3 = 1.
    EXPECT_EQ(bar->goalText->text, "Gold tiles left: 1");
    eng::Prefs::SetString(rw::core::Localer::SystemLanguageKey, "German");
    // Init picks up the language just stored. The goal line then has a single frame to change its
    // text, with no gold-tile event to prompt it.
    rw::core::Localer::Init();
    Step();
    EXPECT_EQ(bar->goalText->text, "Goldfelder übrig: 1");
}

TEST_F(LevelCompletionBarTest, ClosingTheFinishWindowWithoutFinishingBringsTheBarBack) {
    ASSERT_TRUE(Build(12));
    ClearLastGoldTile();
    GoldAnimationEnds();
    Seconds(0.5f);
    ASSERT_EQ(Count("finish window"), 1);
    // Names the finish window in the event, as the same event is raised for other windows and the
    // bar must tell them apart.
    const auto hide = [](bool finishing) {
        auto data = std::make_shared<EventData>("OnHideWindowEvent");
        data->Set(EventKeys::form, FORM_ID::FINISHLEVEL_WINDOW);
        if (finishing) {
            data->Set(EventKeys::levelFinishing, nullptr);
        }
        EventManager::Current().CallOnHideWindowEvent(data);
    };
    hide(false);
    Seconds(1.05f);
    EXPECT_TRUE(bar->isShown);
    EXPECT_FALSE(bar->blinking()); // no blink after level 9

    // Later gold-tile checks only refill the bar.
    Level().BadgeStatistic.ClearedCratesAndDirt = 8;
    // The gold was already complete, so this call only raises the statistic event again. The
    // animation count stays at 1, while the text moves to 8 of 10.
    ClearLastGoldTile();
    EXPECT_EQ(goldAnimCalls, 1);
    EXPECT_EQ(bar->levelCompletionText->text, "80%");

    // Finishing takes it down for good.
    bar->ButtonFinishLvlOnClick();
    Seconds(1.05f);
    // This event is what makes the difference: the hide that follows is the same as the one that
    // brought the bar back earlier, yet now the bar stays down.
    EventManager::Current().CallOnFinishLevelButtonPressed(nullptr);
    hide(false);
    Seconds(1.05f);
    EXPECT_FALSE(bar->isShown);
    EXPECT_TRUE(bar->finishLevelWindowShowed);
}

TEST_F(LevelCompletionBarTest, TheFinishButtonWaitsOutTheOpponentsTurn) {
    Level().AreaData.Add(1, rw::profile::FieldAreaData{});
    // Held by reference, so handing the turn to the player further down changes the same area
    // record that the bar was built on.
    auto& area = Level().AreaData[1];
    area.BoardType = rw::profile::BoardType::Battle;
    area.BattleData.IsBattle = true;
    area.BattleData.ActiveBattlePlayer = rw::profile::BattlePlayer::Enemy;
    Level().ActiveArea = 1;
    ASSERT_TRUE(Build(12));
    bar->ButtonFinishLvlOnClick();
    // Longer than the button's 0.35 s delay, so the missing window means the press was refused and
    // not merely that it is still pending.
    Seconds(0.5f);
    EXPECT_EQ(Count("finish window"), 0);
    EXPECT_FALSE(Level().FinishLevelPanelShowed);
    area.BattleData.ActiveBattlePlayer = rw::profile::BattlePlayer::Player;
    bar->ButtonFinishLvlOnClick();
    Seconds(0.5f);
    // Exactly one window shows that the press refused during the enemy's turn was not saved up and
    // replayed.
    EXPECT_EQ(Count("finish window"), 1);
}

TEST_F(LevelCompletionBarTest, CavesAndBattlesTakeTheBarDown) {
    ASSERT_TRUE(Build(9));
    bar->ActivatePanel(true);
    Seconds(0.2f);
    ASSERT_TRUE(bar->isShown);
    auto data = std::make_shared<EventData>("OnChangeBoardUIEvent");
    // Both keys are set: the flag marks the event as a real change of board, and the type says
    // that the new board is a cave.
    data->Set(EventKeys::UpdateBoardUI, true).Set(EventKeys::BoardType, rw::profile::BoardType::Cave);
    EventManager::Current().CallOnChangeBoardUIEvent(data);
    Seconds(1.05f);
    EXPECT_FALSE(bar->isShown);
}

TEST_F(LevelCompletionBarTest, NothingHappensBeforeTheIntroIsDoneOrOnLevelOne) {
    ASSERT_TRUE(Build(9, /*introDone=*/false));
    ClearLastGoldTile();
    EXPECT_EQ(goldAnimCalls, 0);
    engine().Destroy(&bar->gameObject());
    Step();

    ASSERT_TRUE(Build(1));
    Level().BadgeStatistic.ClearedLevelTiles = 3;
    bar->TryToShowBar();
    // Outlasts the 2.4 s delay before a rise, so a bar that was only late would still be caught.
    Seconds(3);
    EXPECT_FALSE(bar->isShown);
}

TEST_F(LevelCompletionBarTest, ARestoredClearedLevelShowsTheBarOnceTheIntroIsDone) {
    // All four tiles are cleared before the bar exists, as in a restored level, so no clearing
    // event will arrive and the bar has to notice the state by itself.
    Level().BadgeStatistic.ClearedLevelTiles = 4;
    // Build is not used here because the test needs the manager itself, to switch the intro flag
    // while the bar is already waiting.
    auto* manager = RegisterMatchManager(false);
    Player().CurrentLevelNumber = 9;
    eng::GameObject* object =
        eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/LevelCompletionBar", window, registry);
    bar = object->GetComponent<LevelCompletionBar>();
    Seconds(0.5f);
    EXPECT_FALSE(bar->isMoving || bar->isShown);
    manager->LevelIntroIsDone = true;
    // The bar is up within 0.2 s, so a restored level does not go through the 2.4 s delay that
    // follows the gold animation.
    Seconds(0.2f);
    EXPECT_TRUE(bar->isShown);
    EXPECT_EQ(Count("Event: OnFinishLevelButtonPressed()"), 0);

    // A board already complete finishes instead.
    engine().Destroy(object);
    Step();
    timeline.clear();
    // Now 10 of 10 crates and dirt are cleared along with 4 of 4 gold tiles, so nothing is left to
    // play for and the bar finishes the level instead of rising.
    Level().BadgeStatistic.ClearedCratesAndDirt = 10;
    ASSERT_TRUE(Build(9));
    Step();
    EXPECT_EQ(Count("Event: OnFinishLevelButtonPressed()"), 1);
    EXPECT_FALSE(bar->isShown);
}

} // namespace
