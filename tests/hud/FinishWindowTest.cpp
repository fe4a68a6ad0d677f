// The level's finish window built from its shipped layout (one finish notice however the
// buttons are pressed, keep playing and the completion bar, the extra-moves request after a
// close, the statistic block's rows and its short form on early levels) and the end windows'
// star row (timings, gold, pop-up texts).

#include <any>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/EndWindowsTemplates.h"
#include "hud/FinishLevelWindowController.h"
#include "hud/FinishLevelWindowStatistic.h"
#include "hud/LevelCompletionBar.h"
#include "hud/LooseWindowUIController.h"
#include "hud/PopupTrigger.h"
#include "hud/StarsController.h"
#include "tests/hud/ScoreFixture.h"
#include "tests/ui/FrameworkFixture.h"
#include "ui/FormComponents.h"
#include "ui/UICreator.h"
#include "ui/UIHelper.h"
#include "ui/WindowFactoryTemplates.h"

namespace {

using rw::core::EventManager;
using rw::core::UIConsts;
using rw::hud::FinishLevelWindowController;
using rw::hud::FinishLevelWindowStatistic;
using rw::hud::StarsController;
using FORM_ID = UIConsts::FORM_ID;

constexpr float kDt = 0.01f;

// Base for the tests of the end windows. The windows talk to a fake flow in place of the real one,
// and the three events listened to end up as text lines in `timeline`, which the tests count.
class EndWindowsTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        rw::ui::RegisterWindowFactoryComponents(registry);
        rw::hud::RegisterEndWindowsComponents(registry);
        flow = std::make_unique<uiframework::FakeFlow>(flowLog);
        rw::ui::SetWindowFlow(flow.get());
        Listen(EventManager::OnFinishLevelButtonPressed);
        Listen(EventManager::OnHideWindowEvent);
        Listen(EventManager::OnNeedOpenRESURRECTEvent);
    }
    void TearDown() override {
        // The flow is set globally but owned by this fixture, so it is withdrawn before the
        // fixture and its flow are destroyed.
        rw::ui::SetWindowFlow(nullptr);
        ScoreFixture::TearDown();
    }

    // Adding half a frame before the cast rounds to the nearest: 0.6 s gives 60 steps even when
    // the quotient comes out slightly below 60.
    void Seconds(float s) { Step(static_cast<int>(s / kDt + 0.5f), kDt); }
    // Counts lines that begin with the prefix, so an event can be matched by its name and first
    // arguments whatever follows them. rfind with position 0 looks at the start of the line only.
    int CountPrefix(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : timeline) {
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    // Declared before `flow`, which is built with it: members are destroyed in reverse order, so
    // the log outlives the flow.
    std::vector<std::string> flowLog;
    std::unique_ptr<uiframework::FakeFlow> flow;
};

class FinishWindowTest : public EndWindowsTest {
protected:
    void SetUp() override {
        EndWindowsTest::SetUp();
        // The factory table outlasts the test. Register hands back the factory it replaces, and
        // TearDown puts that one back so that later tests find the table as it was.
        _previous =
            rw::ui::FormComponents::Register<FinishLevelWindowController>(FORM_ID::FINISHLEVEL_WINDOW);
        // The scene's template cache, for the badge's tooltip.
        engine()
            .CreateGameObject("UIPrefabCache")
            ->AddComponent<rw::core::UIPrefabCache>(
                rw::core::UIPrefabsCacheSO::Load("Data/UIPrefabs/GameBoardScene"));
        // The five moves left are what the block shows in its moves row and turns into a bonus of
        // 5 * 20 = 100.
        Level().MoveCount = 5;
        FinishLevelWindowStatistic::SetTemplateRegistry(&registry);
        // The bare flow of the fixture has no scene records to read.
        log.ExpectWarning("names no background menu");
    }
    void TearDown() override {
        rw::ui::FormComponents::Register(FORM_ID::FINISHLEVEL_WINDOW, _previous);
        // The registry was set as a static of the class and belongs to the fixture, so the pointer
        // is cleared before the base tears down.
        FinishLevelWindowStatistic::SetTemplateRegistry(nullptr);
        EndWindowsTest::TearDown();
    }

    // The window as the board scene builds it, then opened and slid in as the flow does.
    FinishLevelWindowController* Open(int level) {
        // The level number has to be set before OpenForm, as the block's layout depends on it:
        // level 8 gets the short form, level 9 the full one.
        Player().CurrentLevelNumber = level;
        // Only the first call builds the window. Later calls open the same one again, so a test
        // that loops also checks that nothing is left over from the previous pass.
        if (!window) {
            creator = engine().CreateGameObject("UICreator")->AddComponent<rw::ui::UICreator>();
            creator->templateRegistry = &registry;
            Step();
            rw::core::FormData form;
            form.Id = FORM_ID::FINISHLEVEL_WINDOW;
            form.Name = std::string(UIConsts::FormName(form.Id));
            creator->CreateWindowFromXML(form);
            Step();
            eng::GameObject* root = creator->GetFormByID(FORM_ID::FINISHLEVEL_WINDOW);
            EXPECT_NE(root, nullptr);
            window = root ? root->GetComponent<FinishLevelWindowController>() : nullptr;
            EXPECT_TRUE(window && !root->activeSelf()) << "built hidden, waiting for the flow";
        }
        if (window) {
            // The order is that of the flow: the form is filled while still inactive, then
            // activated, then slid in. The 0.6 s let the slide finish, so that a press meets a
            // window at rest.
            EXPECT_TRUE(window->OpenForm(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent")));
            window->gameObject().SetActive(true);
            window->Show();
            Seconds(0.6f);
        }
        return window;
    }
    eng::GameObject* Block() const { return window->gameObject().FindChild("FinishLevelBack"); }
    eng::GameObject* Find(const std::string& name) const {
        return rw::ui::HelperFunctions::GetChildGameObject(Block(), name, true);
    }
    // A missing object and one without a Text both read "(none)", so a wrong path shows up as a
    // failed comparison.
    std::string TextAt(const std::string& path) const {
        eng::GameObject* o = Find(path);
        eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    // Presses a button of the window the way its UIButton does: by name, on its receiver.
    void Press(const std::string& button) {
        // Two buttons lead to a method of the same name on different receivers. "BlockClose"
        // reaches ButtonCloseOnClick on the statistic block, "ButtonClose" reaches it on the
        // window.
        if (button == "BlockClose") {
            Block()->SendMessage("ButtonCloseOnClick");
        } else {
            window->gameObject().SendMessage(button + "OnClick");
        }
    }

    rw::ui::UICreator* creator = nullptr;
    // Hides the fixture's own `window`, the HUD object; a test that needs that one must write
    // ScoreFixture::window. It stays null until Open has built the form.
    FinishLevelWindowController* window = nullptr;

private:
    rw::ui::FormComponents::Factory _previous;
};

TEST_F(FinishWindowTest, FinishRaisesOneNoticeWhateverFollowsIt) {
    struct Case {
        std::vector<std::string> presses;
    };
    // Finish alone, finish twice, and finish followed by each of the buttons that would otherwise
    // just close the window. The first press has to decide in all of them.
    const std::vector<Case> cases = {
        {{"FinishLevelButton"}},
        {{"FinishLevelButton", "FinishLevelButton"}},
        {{"FinishLevelButton", "ButtonClose"}},
        {{"FinishLevelButton", "BlockClose"}},
        {{"FinishLevelButton", "KeepPlayButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses.back());
        ASSERT_NE(Open(10), nullptr);
        // Cleared after opening, so the counts below cover only what the presses cause.
        timeline.clear();
        for (const std::string& press : c.presses) {
            Press(press);
            // One frame between the presses puts the second one at the start of the slide, while
            // the window is still active.
            Step(1, kDt);
        }
        Seconds(0.3f);
        EXPECT_EQ(Count("Event: OnFinishLevelButtonPressed()"), 0) << "not before the window has slid out";
        Seconds(0.2f);
        EXPECT_EQ(Count("Event: OnFinishLevelButtonPressed()"), 1);
        EXPECT_EQ(CountPrefix("Event: CallOnHideWindowEvent("), 1);
        // Read together with the line above: there is exactly one hide event, and it is the one
        // that carries levelFinishing.
        EXPECT_EQ(CountPrefix("Event: CallOnHideWindowEvent(form:FINISHLEVEL_WINDOW levelFinishing"), 1);
        EXPECT_EQ(Count("Event: OnNeedOpenRESURRECTEvent()"), 0)
            << "no extra moves for a level being finished";
        EXPECT_FALSE(window->gameObject().activeSelf());
        // Both flags must be down again, because the next pass presses the buttons of this same
        // window.
        EXPECT_FALSE(window->MultiClick || window->btnFinishClicked);
    }
}

TEST_F(FinishWindowTest, KeepPlayingBringsTheCompletionBarBackAndFinishingDoesNot) {
    RegisterMatchManager(true);
    // The name is qualified because `window` means the finish window in this class; the bar
    // belongs under the HUD.
    eng::GameObject* barObject = eng::Templates::Instantiate(
        "Prefabs/UI/match_3_main_menu/LevelCompletionBar", ScoreFixture::window, registry);
    ASSERT_NE(barObject, nullptr);
    auto* bar = barObject->GetComponent<rw::hud::LevelCompletionBar>();
    // The order matters: the first pass leaves the bar shown, so a hidden bar after the second
    // pass means it was really put away and did not merely stay hidden.
    for (const std::string button : {"KeepPlayButton", "FinishLevelButton"}) {
        SCOPED_TRACE(button);
        ASSERT_NE(Open(10), nullptr);
        Press(button);
        Seconds(1.5f);
        EXPECT_EQ(bar->isShown, button == "KeepPlayButton");
    }
}

TEST_F(FinishWindowTest, ClosingAsksForExtraMovesOnceTheWindowIsOut) {
    // The statistic strategy answers the request only when no moves are left; the window asks
    // after every hide that does not finish the level.
    for (const std::string button : {"ButtonClose", "KeepPlayButton", "BlockClose"}) {
        SCOPED_TRACE(button);
        ASSERT_NE(Open(12), nullptr);
        timeline.clear();
        Press(button);
        Step(1, kDt);
        // The repeated press falls into the slide and must not lead to a second request or a
        // second hide event.
        Press(button);
        Seconds(0.2f);
        EXPECT_EQ(Count("Event: OnNeedOpenRESURRECTEvent()"), 0);
        Seconds(0.3f);
        EXPECT_EQ(Count("Event: OnNeedOpenRESURRECTEvent()"), 1);
        // The closing bracket is part of the prefix, so only a hide event without further
        // arguments matches, in particular one without levelFinishing.
        EXPECT_EQ(CountPrefix("Event: CallOnHideWindowEvent(form:FINISHLEVEL_WINDOW)"), 1);
        EXPECT_EQ(Count("Event: OnFinishLevelButtonPressed()"), 0);
    }
}

TEST_F(FinishWindowTest, EarlyLevelsShowNoMovesRowAndAShorterBlock) {
    ASSERT_NE(Open(9), nullptr);
    auto* rect = eng::RectTransform::Of(*Block());
    // The height and position at level 9, the first level with the moves row, are the reference
    // for the short form checked below.
    const float fullHeight = rect->rect().height;
    const eng::Vec2 centre = rect->anchoredPosition();
    EXPECT_EQ(TextAt("MovesCounterText"), "5");
    EXPECT_EQ(
        TextAt("MovesBonusText"),
        rw::core::FormatText(rw::core::Localer::GetText(FinishLevelWindowStatistic::MoveBonusTextId), 100))
        << "20 points per move left";
    EXPECT_TRUE(Block()->FindChild("MovesCounter")->activeSelf());
    window->Hide();
    Seconds(0.5f);

    for (int pass = 0; pass < 2; ++pass) { // opened again, it stays the same
        ASSERT_NE(Open(8), nullptr);
        EXPECT_FLOAT_EQ(rect->rect().height, FinishLevelWindowStatistic::WITHOUT_MOVES_COUNTER_HEIGHT);
        EXPECT_GT(fullHeight, FinishLevelWindowStatistic::WITHOUT_MOVES_COUNTER_HEIGHT);
        // The shorter block must stay centred where the full one was. With the pivot in the middle
        // the lost height comes off the top and bottom equally.
        EXPECT_EQ(rect->anchoredPosition(), centre);
        EXPECT_EQ(rect->pivot(), (eng::Vec2{0.5f, 0.5f}));
        EXPECT_FALSE(Block()->FindChild("MovesCounter")->activeSelf());
        EXPECT_FALSE(Block()->FindChild("MovesBonusText")->activeSelf());
        window->Hide();
        Seconds(0.5f);
    }
}

TEST_F(FinishWindowTest, CountersReadTheLevelStatistic) {
    auto& badge = Level().BadgeStatistic;
    badge.TrasureChestsOpened = 1;
    badge.TrasureChestsTotal = 2;
    badge.ItemsInStonesCollected = 3;
    badge.ItemsInStonesTotal = 4;
    badge.ClearedCratesAndDirt = 5;
    badge.TotalCratesAndDirt = 6;
    // Fog tiles are added to the crates and dirt on both sides of the counter: 5 + 10 cleared of 6
    // + 20 gives "15/26".
    badge.clearedFogTiles = 10;
    badge.totalFogTiles = 20;
    badge.CavesClered = 0;
    badge.CavesTotal = 1;
    badge.ClearedChains = 7;
    badge.TotalChains = 8;
    badge.ClearedIronBars = 0;
    badge.TotalIronBars = 0;
    badge.Badge = true;
    ASSERT_NE(Open(10), nullptr);
    EXPECT_EQ(TextAt("TreasureChestsCounterText"), "1/2");
    EXPECT_EQ(TextAt("RocksCounterText"), "3/4");
    EXPECT_EQ(TextAt("CratesCounterText"), "15/26") << "fog counts with the crates";
    EXPECT_EQ(TextAt("CaveCounterText"), "0/1");
    EXPECT_EQ(TextAt("ChainsCounterText"), "7/8");
    EXPECT_EQ(TextAt("IronBarsCounterText"), "0/0");
    // The level has no battle area, and the counter then shows "0/0" and is not left empty.
    EXPECT_EQ(TextAt("BattleCounterText"), "0/0");
    EXPECT_TRUE(Find("BadgeFront")->activeSelf());

    // The badge's tooltip comes from the scene's cache, with its fixed texts already written.
    auto* trigger = Find("Badge")->GetComponent<rw::hud::PopupTrigger>();
    // Asserted before use, since a tooltip can only be checked on a trigger that exists; the same
    // holds for the popup below.
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->enabled());
    rw::hud::AutosizedPopup* popup = trigger->GetPopupScript();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject().FindChild("RewardAmount")->GetComponent<eng::Text>()->text, "250");
}

// BattleCounter takes the level data directly, so this test needs neither a window nor an engine
// fixture.
TEST(FinishWindowBattle, TheLastBattleAreaDecides) {
    using rw::profile::FieldAreaData;
    const auto area = [](bool battle, bool finished) {
        FieldAreaData a;
        a.BattleData.IsBattle = battle;
        a.BattleData.Finished = finished;
        return a;
    };
    struct Case {
        std::vector<FieldAreaData> areas;
        std::string text;
    };
    // Finished counts only on an area that is a battle. With several battles the later one wins: a
    // finished battle followed by an unfinished one gives "0/1", neither "1/2" nor "1/1".
    const std::vector<Case> cases = {
        {{}, "0/0"},
        {{area(false, true)}, "0/0"},
        {{area(false, false), area(true, true)}, "1/1"},
        {{area(true, false)}, "0/1"},
        {{area(true, true), area(false, false), area(true, false)}, "0/1"},
    };
    for (const Case& c : cases) {
        rw::profile::MatchLevelData level;
        for (size_t i = 0; i < c.areas.size(); ++i) {
            // The index serves as the key, so the areas are stored under ascending keys in the
            // order in which the case lists them.
            level.AreaData.Add(static_cast<int>(i), c.areas[i]);
        }
        EXPECT_EQ(FinishLevelWindowStatistic::BattleCounter(level), c.text);
    }
}

// Stands in for the rising gold amount: records what it was asked to show.
class GoldAmountProbe : public eng::Component {
public:
    // Static because the template system creates the probes and a test cannot pass them anything.
    // While it is null, the calls are ignored.
    static inline std::vector<int>* played = nullptr;
    GoldAmountProbe() {
        RegisterCall(StarsController::GoldAmountCall, [](const std::any& arg) {
            // The pointer form of any_cast yields null for another type and does not throw, so
            // only int amounts are recorded.
            if (played && std::any_cast<int>(&arg)) {
                played->push_back(std::any_cast<int>(arg));
            }
        });
    }
};

class StarsRowTest : public EndWindowsTest {
protected:
    void SetUp() override {
        EndWindowsTest::SetUp();
        registry.Register<GoldAmountProbe>("GoldAmountProbe");
        // Points the probes at this fixture's vector; TearDown sets it back to null before that
        // vector is destroyed.
        GoldAmountProbe::played = &gold;
        Level().Scores.StarPointsNeeded = {1300, 1600, 2000};
        eng::GameObject* object = eng::Templates::Instantiate("Prefabs/UI/Common/StarsRow", canvas, registry);
        EXPECT_NE(object, nullptr);
        row = object ? object->GetComponent<StarsController>() : nullptr;
        if (row) {
            row->templateRegistry = &registry;
            // The prefab is replaced by a bare object with the probe, so every amount a landing
            // star brings is written down and nothing is animated. The probe must already be
            // registered under the name used here.
            row->goldAmountPrefab = eng::Templates::Parse("test/GoldAmount", R"(<template>
                <object name="GoldAmount"><component type="GoldAmountProbe"/></object></template>)");
        }
        Step();
    }
    void TearDown() override {
        GoldAmountProbe::played = nullptr;
        EndWindowsTest::TearDown();
    }
    eng::GameObject* Star(int i) const { return row->gameObject().FindChild("Star" + std::to_string(i)); }
    rw::hud::PopupTrigger* Trigger(int i) const {
        return Star(i)->FindChild("Popup")->GetComponent<rw::hud::PopupTrigger>();
    }

    StarsController* row = nullptr;
    std::vector<int> gold;
};

TEST_F(StarsRowTest, StarsStartInTurnAndBringTheirGoldWhenTheyLand) {
    ASSERT_NE(row, nullptr);
    row->PlayStars(3);
    // -1 marks a star that has not started. `landed` gets one entry per gold amount, so its index
    // i is the i-th landing.
    std::vector<float> started(3, -1), landed;
    for (int frame = 1; frame <= 300; ++frame) {
        Step(1, kDt);
        const float now = frame * kDt;
        for (int i = 0; i < 3; ++i) {
            // Only the first frame in which the star is active counts; later frames find the time
            // already set.
            if (started[i] < 0 && Star(i)->activeSelf()) {
                started[i] = now;
            }
        }
        // The probe stores no times. Comparing the sizes after each frame gives every new amount
        // the time of the frame in which it arrived.
        while (landed.size() < gold.size()) {
            landed.push_back(now);
        }
    }
    // Two frames of 0.01 s and a little for rounding.
    const float tolerance = 0.021f;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(started[i], StarsController::StarDelay(i), tolerance);
        ASSERT_LT(static_cast<size_t>(i), landed.size());
        EXPECT_NEAR(landed[i], StarsController::StarDelay(i) + StarsController::STAR_ANIM_ALL_TIME,
                    tolerance);
        EXPECT_EQ(Count("sound star" + std::to_string(i + 1)), 1);
        EXPECT_EQ(Star(i)->transform().localScale, eng::Vec3::One()) << "back to its size after the pulses";
    }
    // Pins the delay to a number, as the loop above compares only with StarDelay itself and would
    // follow any change to it.
    EXPECT_NEAR(StarsController::StarDelay(2), 1.8f, 1e-5f);
    EXPECT_EQ(gold, (std::vector<int>{50, 100, 150}));
    EXPECT_NE(Star(2)->FindChild("StarSparkle"), nullptr);
    // The sparkle was found 3 s after the start, at the end of the loop; 4 s more take it past its
    // lifetime whenever it appeared in that time.
    Seconds(4.0f);
    EXPECT_EQ(Star(2)->FindChild("StarSparkle"), nullptr) << "the sparkle goes 4 s after it came";
}

TEST_F(StarsRowTest, PopupsGetTheirPointsAndOpenOnlyWithAllStars) {
    ASSERT_NE(row, nullptr);
    // The same row is played three times with more stars each time, so the pop-ups closed in the
    // first two passes must open again in the third.
    for (int stars : {0, 2, 3}) {
        SCOPED_TRACE(stars);
        gold.clear();
        row->PlayStars(stars);
        Seconds(3.0f);
        const std::string pts = " " + rw::core::Localer::GetText(StarsController::PointsTextId);
        // The points needed are written whatever the number of stars, even with none; only the
        // trigger's enabled state depends on having all three.
        EXPECT_EQ(Trigger(0)->text(), "1300" + pts);
        EXPECT_EQ(Trigger(2)->text(), "2000" + pts);
        EXPECT_EQ(static_cast<int>(gold.size()), stars);
        EXPECT_EQ(Trigger(1)->enabled(), stars == 3);
        EXPECT_EQ(Star(2)->activeSelf(), stars == 3);
    }
}

TEST_F(EndWindowsTest, LoseWindowRelaxedModeWaitsForTheSlideAndSurvivesTheBoardGoing) {
    Listen(EventManager::OnChangeMovesEvent);
    // Listened to here and not in SetUp, as only this test counts move changes.
    Level().MoveCount = 0;
    rw::board::MatchManager* manager = RegisterMatchManager(true);
    auto* lose =
        engine().CreateGameObject("loose_window", canvas)->AddComponent<rw::hud::LooseWindowUIController>();
    Step();
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    // The window receives its board through the event data, so the manager has to be registered
    // before the form is opened.
    data->Set(rw::core::EventKeys::board, manager);
    ASSERT_TRUE(lose->OpenForm(data));
    EXPECT_EQ(lose->board.Get(), manager);
    lose->gameObject().SetActive(true);
    lose->Show();
    Seconds(0.6f);

    lose->gameObject().SendMessage("ButtonRelaxOnClick");
    // Destroyed after the press and before the slide has ended, so the delayed part of the relax
    // button must do its work without the board.
    engine().Destroy(&manager->gameObject()); // the board goes while the window slides out
    Seconds(0.3f);
    // Relaxed mode is still off 0.3 s after the press and on at 0.4 s, so it is switched by the
    // end of the slide and not by the press.
    EXPECT_FALSE(Player().RelaxedMode);
    Seconds(0.1f);
    EXPECT_TRUE(Player().RelaxedMode);
    // The level had no moves left; switching to relaxed mode gives it one and reports the change
    // in a single event.
    EXPECT_EQ(Level().MoveCount, 1);
    EXPECT_EQ(CountPrefix("Event: OnChangeMovesEvent(relax:"), 1);
}

} // namespace
