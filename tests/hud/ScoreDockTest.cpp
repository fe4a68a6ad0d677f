// The score dock built from its shipped template over a level's data: the star count and the
// gauges for the level's thresholds, the count towards a new total, bands of zero width, the
// restore of a saved score, the floating points texts, and a level being won.

#include "hud/ScoreDock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/PlayerSettings.h"
#include "tests/hud/ScoreFixture.h"

namespace {

using rw::core::EventData;
using rw::core::EventDataPtr;
namespace EventKeys = rw::core::EventKeys;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::hud::ScoreDock;

// One frame at 60 per second, so the step counts in these tests read as time: Step(30, kDt) is
// half a second.
constexpr float kDt = 1.0f / 60.0f;

// Each test adjusts the level or player data, calls Build() to put a dock in the window, then
// calls Award() and reads the dock's public parts. Data the dock takes in at start-up has to be
// set before Build().
class ScoreDockTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        Level().Scores.StarPointsNeeded = {1300, 1600, 2000};
        // Each value raised by the event is kept in order, so a test can check the whole sequence
        // and not just the final text.
        EventManager::OnScoreTextUpdatedEvent += MethodContainer(
            &shown, [this](const EventDataPtr& ob) { shown.push_back(ob->Get<int>(EventKeys::points)); });
    }

    ScoreDock* Build() {
        eng::GameObject* object =
            eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/ScoreDock", window, registry);
        // The ASSERT macros need a function returning void, so a failure here is recorded and null
        // returned. Callers stop on it with ASSERT_TRUE(Build()).
        EXPECT_NE(object, nullptr);
        dock = object ? object->GetComponent<ScoreDock>() : nullptr;
        // The registry is handed over before the first Step, so it is in place when the dock gets
        // its first frame.
        if (dock) {
            dock->templateRegistry = &registry;
        }
        Step();
        return dock;
    }

    // Points as the board scores them: added to the level, then reported to the HUD.
    void Award(int points, bool force = true, bool anim = false, int x = 0, int y = 0, bool offset = false) {
        // The level's total is raised before the event goes out, so a listener that reads the
        // level during the event already finds the new score.
        session->AddScore(points);
        auto data = std::make_shared<EventData>("OnAddScorePoints");
        data->Set(EventKeys::points, points)
            .Set(EventKeys::x, x)
            .Set(EventKeys::y, y)
            .Set(EventKeys::useOffset, offset);
        // The key is set only to switch the floating text off. Left out, it means the text is
        // wanted, as the custom event in the points texts test also relies on.
        if (!anim) {
            data->Set(EventKeys::dontneedanim, true);
        }
        // With force the new total shows at once; without it the number counts up over the
        // following frames.
        if (force) {
            data->Set(EventKeys::force, true);
        }
        EventManager::Current().CallOnAddScorePoints(data);
    }

    // The mask's width is what shows the fill, from 0 up to the gauge's full width. Star indexes
    // here run from 0 to 2 and are not range checked.
    float MaskWidth(int star) const {
        return eng::RectTransform::Of(*dock->Masks[static_cast<size_t>(star)])->sizeDelta().x;
    }
    bool GlowShown(int star) const { return dock->Glows[static_cast<size_t>(star)]->activeSelf(); }
    bool LineShown(int star) const { return dock->Lines[static_cast<size_t>(star)]->activeSelf(); }
    // Looks only at direct children of the canvas and keeps their order, which lets tests match
    // texts to awards by index. The pointers are borrowed and hold only while the texts live.
    std::vector<eng::GameObject*> PointsTexts() const {
        std::vector<eng::GameObject*> found;
        for (eng::GameObject* child : canvas->children()) {
            if (child->name() == "AddScorePointsAnim") {
                found.push_back(child);
            }
        }
        return found;
    }

    // Not owned. It is null until Build() runs, and after a test destroys the dock it must not be
    // used until Build() sets it again.
    ScoreDock* dock = nullptr;
    std::vector<int> shown;
};

// Each gauge covers the band from the previous threshold to its own. At 1750 the third band, 1600
// to 2000, holds 150 of 400 points, so its 100 wide gauge shows 37.5. The line appears only on a
// gauge that is partly filled.
TEST_F(ScoreDockTest, StarsAndGaugesFollowTheThresholds) {
    struct Case {
        int total;
        int stars;
        std::vector<float> widths; // gauge widths 200, 100, 100
        std::vector<bool> glows;
        std::vector<bool> lines;
    };
    const std::vector<Case> cases = {
        {1299, 0, {200.0f * 1299 / 1300, 0, 0}, {false, false, false}, {true, false, false}},
        {1300, 1, {200, 0, 0}, {true, false, false}, {false, false, false}},
        {1750, 2, {200, 100, 100.0f * 150 / 400}, {true, true, false}, {false, false, true}},
        {2000, 3, {200, 100, 100}, {true, true, true}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        // Replacing the whole score record clears the last case's points and stars, but also its
        // thresholds, so these are set again before the dock is built.
        Level().Scores = rw::profile::ScoresData{};
        Level().Scores.StarPointsNeeded = {1300, 1600, 2000};
        // Sounds are counted over the whole timeline, so the last case's entries must go first.
        timeline.clear();
        ASSERT_TRUE(Build());
        Award(c.total);
        EXPECT_EQ(Level().Scores.StarPoints, c.total);
        EXPECT_EQ(Level().Scores.Stars, c.stars);
        EXPECT_EQ(dock->pointsText->text, std::to_string(c.total));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(MaskWidth(i), c.widths[static_cast<size_t>(i)], 1e-3);
            EXPECT_EQ(GlowShown(i), c.glows[static_cast<size_t>(i)]);
            EXPECT_EQ(LineShown(i), c.lines[static_cast<size_t>(i)]);
        }
        // One award can pass several thresholds, and each star reached plays its own sound: 2000
        // points at once give three.
        EXPECT_EQ(Count("sound new_star_achieved"), c.stars);
        // The old dock is destroyed and a frame run before the next is built, so that two docks do
        // not answer the same award.
        engine().Destroy(&dock->gameObject());
        Step();
    }
}

TEST_F(ScoreDockTest, GaugeMarkerSitsAtTheFillingEdge) {
    ASSERT_TRUE(Build());
    Award(1750);
    EXPECT_NEAR(dock->Lines[2]->transform().localPosition.x, 100.0f * 150 / 400, 1e-3);
}

// 10 points take 10 * 0.07 = 0.7 s. 300 points would take 21 s and are cut to 1.5 s, a limit
// reached from 22 points up.
TEST_F(ScoreDockTest, CountTakesSevenHundredthsPerPointUpToOneAndAHalfSeconds) {
    struct Case {
        int points;
        float seconds;
    };
    for (const Case c : {Case{10, 0.7f}, Case{300, 1.5f}}) {
        SCOPED_TRACE(c.points);
        EXPECT_FLOAT_EQ(ScoreDock::CountTime(0, c.points), c.seconds);
        Level().Scores = rw::profile::ScoresData{};
        Level().Scores.StarPointsNeeded = {1300, 1600, 2000};
        ASSERT_TRUE(Build());
        // Building the dock can raise values of its own, so the record is emptied afterwards to
        // hold only this count.
        shown.clear();
        Award(c.points, /*force=*/false);
        float elapsed = 0;
        // The 30 second limit makes a count that never arrives fail the test instead of hanging
        // it.
        while (dock->currentCount() != c.points && elapsed < 30) {
            Step(1, kDt);
            elapsed += kDt;
        }
        // Time advances in whole frames and the float sum drifts slightly, so two frames of slack
        // are allowed.
        EXPECT_NEAR(elapsed, c.seconds, 2 * kDt);
        // Every shown value is raised, rising, ending at the total.
        ASSERT_GE(shown.size(), 2u);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_EQ(shown.back(), c.points);
        engine().Destroy(&dock->gameObject());
        Step();
    }
}

TEST_F(ScoreDockTest, ANewAwardRestartsTheCountFromTheShownValue) {
    ASSERT_TRUE(Build());
    Award(100, false);
    // A count of 100 points lasts 1.5 s, so half a second in, the shown value lies strictly
    // between 0 and 100.
    Step(30, kDt);
    const int midway = dock->currentCount();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 100);
    Award(100, false);
    // count() is the target and moves to the new total at once, while currentCount() is the value
    // on show and catches up later.
    EXPECT_EQ(dock->count(), 200);
    Step(1, kDt);
    // Falling below the midway value would mean the count had started over from zero.
    EXPECT_GE(dock->currentCount(), midway);
    EXPECT_TRUE(RunUntil([&] { return dock->currentCount() == 200; }, 200, "count reaches 200"));
}

// The fill is the share of the band covered, held to 0 to 1: for 0, 0, 10 the third star at 5
// gives 5 / 10 = 0.5. An empty band has no width to divide by, so it jumps from 0 at 1299 to 1 at
// 1300. Totals below the band, even negative ones, give 0.
TEST_F(ScoreDockTest, ZeroWidthBandsAreFullOnceTheirThresholdIsReached) {
    struct Case {
        std::array<int, 3> thresholds;
        int star;
        int total;
        float fill;
    };
    const std::vector<Case> cases = {
        {{0, 0, 10}, 0, 0, 1},
        {{0, 0, 10}, 1, 0, 1},
        {{0, 0, 10}, 2, 0, 0},
        {{0, 0, 10}, 2, 5, 0.5f},
        {{1300, 1300, 2000}, 1, 1299, 0},
        {{1300, 1300, 2000}, 1, 1300, 1},
        {{1300, 1600, 2000}, 1, 1000, 0},
        {{1300, 1600, 2000}, 0, -50, 0},
    };
    for (const Case& c : cases) {
        const float fill = ScoreDock::StarFill(c.thresholds, c.star, c.total);
        EXPECT_TRUE(std::isfinite(fill));
        EXPECT_FLOAT_EQ(fill, c.fill) << c.thresholds[0] << "," << c.thresholds[1] << "," << c.thresholds[2]
                                      << " star " << c.star << " at " << c.total;
    }

    // A small target's collapsed bands on the dock itself: no division, the two stars burst.
    Level().Scores = rw::profile::ScoresData(10);
    // The checks below depend on a target of 10 giving these thresholds, so the test stops here if
    // it does not.
    ASSERT_EQ(Level().Scores.StarPointsNeeded, (std::array<int, 3>{0, 0, 10}));
    ASSERT_TRUE(Build());
    Award(4);
    EXPECT_EQ(Level().Scores.Stars, 2);
    EXPECT_TRUE(GlowShown(0));
    EXPECT_TRUE(GlowShown(1));
    EXPECT_FALSE(GlowShown(2));
    // 4 of the 10 points in the last band fill 40 of the gauge's 100 units.
    EXPECT_NEAR(MaskWidth(2), 40, 1e-3);
}

TEST_F(ScoreDockTest, ARestoredLevelShowsItsSavedScoreAtOnce) {
    // The flag and the saved values must be in place before Build(), because the dock restores
    // them as it starts.
    Level().RestoreLevelFromSavedState = true;
    Level().Scores.StarPoints = 1750;
    Level().Scores.Stars = 2;
    ASSERT_TRUE(Build());
    EXPECT_EQ(dock->pointsText->text, "1750");
    EXPECT_EQ(dock->currentCount(), 1750);
    // Just two values are raised, the starting 0 and the saved total, which shows that nothing was
    // counted up in between.
    EXPECT_EQ(shown, (std::vector<int>{0, 1750}));
    EXPECT_TRUE(GlowShown(0));
    EXPECT_TRUE(GlowShown(1));
    EXPECT_FALSE(GlowShown(2));
    EXPECT_EQ(dock->scoreText->text, rw::core::Localer::GetText("Score"));
}

TEST_F(ScoreDockTest, TheDockWaitsForTheBoardData) {
    // Only the helper's reference is dropped. The fixture keeps the session, so the same one can
    // be put back below.
    root->projectHelper->levelSession.reset();
    ASSERT_TRUE(Build());
    EXPECT_FALSE(dock->initialized());
    root->projectHelper->levelSession = session;
    EXPECT_TRUE(RunUntil([&] { return dock->initialized(); }, 40, "dock initialised"));
}

TEST_F(ScoreDockTest, PointsTextsFloatFromWherePointsWereScored) {
    ASSERT_TRUE(Build());
    Award(10, false, true, 100, 200, false);
    Award(20, false, true, 100, 200, true);
    // Award() cannot pass a popup text, so its two steps are done by hand here, again with the
    // score added first.
    session->AddScore(5);
    auto custom = std::make_shared<EventData>("OnAddScorePoints");
    custom->Set(EventKeys::points, 5).Set(EventKeys::popuptext, "Bonus!");
    EventManager::Current().CallOnAddScorePoints(custom);
    Award(50); // the summary's award: no text
    // Taken before any frame runs, so the positions and the alpha read below are the starting
    // ones.
    const auto texts = PointsTexts();
    ASSERT_EQ(texts.size(), 3u);
    const eng::Vec3 first = texts[0]->transform().localPosition;
    const eng::Vec3 second = texts[1]->transform().localPosition;
    EXPECT_FLOAT_EQ(first.x, 100);
    EXPECT_FLOAT_EQ(first.y, 200);
    // Both awards name the same point, so the 30 units come from the offset flag alone.
    EXPECT_FLOAT_EQ(second.y - first.y, 30);
    const auto label = [](eng::GameObject* t) { return t->FindChild("Text")->GetComponent<eng::Text>(); };
    EXPECT_EQ(label(texts[0])->text, "+10");
    EXPECT_EQ(label(texts[1])->text, "+20");
    EXPECT_EQ(label(texts[2])->text, "Bonus!");
    EXPECT_FLOAT_EQ(label(texts[0])->color.a, 0);
    // All four awards count, with or without a text: 10 + 20 + 5 + 50 = 85.
    EXPECT_EQ(Level().Scores.StarPoints, 85);

    Step(60, kDt); // 1 s: risen 100 units, fading out
    EXPECT_NEAR(texts[0]->transform().localPosition.y, 300, 1e-3);
    Step(9, kDt);
    // The canvas is searched again after 69 frames, 1.15 s, because the pointers in texts may no
    // longer be valid.
    EXPECT_TRUE(PointsTexts().empty());
}

TEST_F(ScoreDockTest, TrailsFlyIntoTheDockWhenAnimationsAreOn) {
    Player().ShowAnimations = true;
    ASSERT_TRUE(Build());
    Award(10, false, true, 300, -200);
    ASSERT_EQ(PointsTexts().size(), 1u);
    EXPECT_TRUE(PointsTexts()[0]->FindChild("Particle System")->activeSelf());
    // The spark flies first in the HUD window, under every panel and button drawn after it,
    // and lands on the dock's score number.
    eng::GameObject* trail = window->FindChild("ScroreTrail_particle");
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->transform().GetSiblingIndex(), 0);
    EXPECT_TRUE(dock->actionWorker().HasActions());
    const eng::Vec3 start = trail->transform().localPosition;
    // The trail is a child of the window, so the number's world position is turned into window
    // coordinates before the two are compared.
    const eng::Vec3 end = window->transform().InverseTransformPoint(dock->pointsText->transform().position());
    Step(61, kDt);
    // The last step may carry it a frame's travel past the target.
    const float frameTravel = std::hypot(start.x - end.x, start.y - end.y) * 2 * kDt;
    EXPECT_NEAR(trail->transform().localPosition.x, end.x, frameTravel);
    EXPECT_NEAR(trail->transform().localPosition.y, end.y, frameTravel);
    // 124 frames in all, a little over two seconds, after which the trail has been removed.
    Step(63, kDt);
    EXPECT_EQ(window->FindChild("ScroreTrail_particle"), nullptr);

    Player().ShowAnimations = false;
    Award(10, false, true, 300, -200);
    // The setting is followed on a dock that is already built: the text still appears, but its
    // particles stay off.
    EXPECT_FALSE(PointsTexts().back()->FindChild("Particle System")->activeSelf());
}

TEST_F(ScoreDockTest, NoStarSoundWhileTheLevelIsBeingWon) {
    // Only the sound is held back by this flag; the glows and the bursts still come.
    Player().LastLevelWinTrigger = true;
    ASSERT_TRUE(Build());
    Award(2000);
    EXPECT_EQ(Count("sound new_star_achieved"), 0);
    EXPECT_TRUE(GlowShown(0) && GlowShown(1) && GlowShown(2));
    eng::GameObject* gauge = dock->Stars[2]->parent();
    EXPECT_NE(gauge->FindChild("StarBurst"), nullptr);
    // 241 frames is just over four seconds, by which time the burst has removed itself from the
    // gauge.
    Step(241, kDt);
    EXPECT_EQ(gauge->FindChild("StarBurst"), nullptr);
}

TEST_F(ScoreDockTest, OnACaveLevelTheDockGivesWayToTheCaveCaption) {
    rw::profile::MatchLevelInfo info;
    info.LevelType = rw::profile::BoardType::Cave;
    root->Settings->LevelsInfo.Add(Player().CurrentLevelNumber, info);
    // Build() is not used because it runs a frame before returning, and the caption template has
    // to be set before that first frame.
    eng::GameObject* object =
        eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/ScoreDock", window, registry);
    dock = object->GetComponent<ScoreDock>();
    dock->templateRegistry = &registry;
    dock->caveCaptionTemplate = "Prefabs/UI/match_3_main_menu/StarBurst";
    Step();
    EXPECT_FALSE(object->activeSelf());
    // Calling back() on an empty list is undefined, so the test stops here if the window has no
    // children.
    ASSERT_FALSE(window->children().empty());
    EXPECT_EQ(window->children().back()->name(), "StarBurst");
    // A cave level keeps no score, and the dock no longer listens.
    Award(500);
    EXPECT_EQ(Level().Scores.StarPoints, 0);
}

TEST_F(ScoreDockTest, TriggersSwitchOnlyWhileTheDockIsActive) {
    ASSERT_TRUE(Build());
    dock->PopupTriggers.resize(2);
    dock->ActivateTriggers();
    EXPECT_TRUE(dock->PopupTriggers[0].active && dock->PopupTriggers[1].active);
    dock->gameObject().SetActive(false);
    // On an inactive dock the call changes nothing, so the trigger switched on earlier stays on.
    dock->DeactivateTriggers();
    EXPECT_TRUE(dock->PopupTriggers[0].active);
}

} // namespace
