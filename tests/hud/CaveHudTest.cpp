// The cave's widgets on the board HUD, built from their shipped templates: the depth meter's
// marker placed, clamped, moved and cancelled, its hiding, and the black fade's 2.2 s run.

#include "hud/CaveHud.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "tests/hud/ScoreFixture.h"

namespace {

using rw::core::EventData;
using rw::core::EventManager;
namespace Keys = rw::core::EventKeys;

constexpr float kDt = 0.01f;

// Each test drives the widgets the way the game does, by raising events on the EventManager, and
// reads the result from the marker's position or the fader image.
class CaveHudTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        // The base SetUp comes first because it supplies `registry` and `window`; the cave
        // components must then be registered before Instantiate has to build them from the
        // templates.
        ScoreFixture::SetUp();
        rw::hud::RegisterCaveHudComponents(registry);
        eng::GameObject* m =
            eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/CaveMeter", window, registry);
        eng::GameObject* f =
            eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/CaveTransitionFader", window, registry);
        ASSERT_TRUE(m && f);
        meter = m->GetComponent<rw::hud::CaveMeter>();
        fader = f->GetComponent<rw::hud::CaveTransitionFader>();
        ASSERT_TRUE(meter && meter->Marker && fader && fader->FaderImage);
        Step(1, kDt);
    }

    static void Depth(float position, bool animated) {
        auto data = std::make_shared<EventData>("OnCaveMarkerPositionChangedEvent");
        data->Set(Keys::Position, position).Set(Keys::Animated, animated);
        EventManager::Current().CallOnCaveMarkerPositionChangedEvent(data);
    }
    float MarkerY() const { return meter->Marker.Get()->transform().localPosition.y; }
    // Rounds to the nearest frame, so 0.52 s is 52 steps even if the float quotient falls just
    // short of 52, where a plain cast would drop a frame.
    void Wait(float seconds) { Step(static_cast<int>(std::lround(seconds / kDt)), kDt); }

    rw::hud::CaveMeter* meter = nullptr;
    rw::hud::CaveTransitionFader* fader = nullptr;
};

TEST_F(CaveHudTest, TheMeterShowsOnADepthReportAndPlacesItsMarker) {
    EXPECT_FALSE(meter->gameObject().activeSelf()) << "hidden until a cave reports its depth";
    const float top = meter->StartMarkerY;
    const float bottom = meter->BottomCavePositionY;
    const struct {
        // A share of the way from StartMarkerY down to BottomCavePositionY: 0.25 lies a quarter
        // down, while 1.4 and -0.2 are clamped to the two ends.
        float position;
        float y;
    } cases[] = {{0.25f, top + 0.25f * (bottom - top)}, {1.4f, bottom}, {-0.2f, top}};
    for (const auto& c : cases) {
        Depth(c.position, false);
        EXPECT_TRUE(meter->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(MarkerY(), c.y) << "depth " << c.position;
    }

    // An animated report takes 1 s; a report at once cancels it where it is.
    Depth(1.0f, true);
    Wait(0.5f);
    EXPECT_GT(MarkerY(), bottom);
    EXPECT_LT(MarkerY(), top);
    Depth(0.5f, false);
    // 0.5 s and 0.6 s together outlast the 1 s movement, so a cancelled movement that still ran
    // would by now have pulled the marker off the halfway point.
    Wait(0.6f);
    EXPECT_FLOAT_EQ(MarkerY(), top + 0.5f * (bottom - top));

    auto finished = std::make_shared<EventData>("OnCaveMarkerPositionChangedEvent");
    // This report carries no position at all; the flag alone sends the marker from its present
    // halfway point to the bottom.
    finished->Set(Keys::MoveToBotoom, true);
    EventManager::Current().CallOnCaveMarkerPositionChangedEvent(finished);
    Wait(2.9f);
    EXPECT_GT(MarkerY(), bottom) << "the way to the bottom takes 3 s";
    Wait(0.2f);
    EXPECT_FLOAT_EQ(MarkerY(), bottom);

    EventManager::Current().CallOnCaveExitEvent(std::make_shared<EventData>("OnCaveExitEvent"));
    EXPECT_FALSE(meter->gameObject().activeSelf());
    // A finished cave leaves without the back button: arriving on a board that is no cave
    // hides the meter all the same.
    Depth(1.0f, false);
    // The depth report has to show the meter again first, or the check for hiding below would pass
    // without testing anything.
    ASSERT_TRUE(meter->gameObject().activeSelf());
    EventManager::Current().CallOnChangeBoardUIEvent(std::make_shared<EventData>("OnChangeBoardUIEvent"));
    EXPECT_FALSE(meter->gameObject().activeSelf());
    // `meter` is a raw pointer and must not be used after this. The last report has no expectation
    // of its own; it passes by running through without touching the destroyed meter.
    eng::Engine::Current().Destroy(&meter->gameObject());
    Step(1, kDt);
    Depth(0.5f, false); // nobody left to answer, nothing reached
}

TEST_F(CaveHudTest, TheFadeIsBlackAtOneSecondAndGoneAfterTwoPointTwo) {
    EXPECT_FALSE(fader->gameObject().activeSelf());
    EventManager::Current().CallOnStartFadeToCaveTransition(
        std::make_shared<EventData>("OnStartFadeToCaveTransition"));
    const eng::UiImage* veil = fader->FaderImage.Get();
    EXPECT_TRUE(fader->gameObject().activeSelf());
    EXPECT_TRUE(veil->enabled());
    Wait(0.5f);
    // 1 - cos(pi/4) is about 0.293 at half a second. The alpha changes by about 0.011 per frame
    // there, so 0.03 allows for roughly two frames.
    EXPECT_NEAR(veil->color.a, 1.0f - std::cos(0.5f * 3.14159265f / 2.0f), 0.03f) << "ease-in sine";
    Wait(0.52f);
    EXPECT_FLOAT_EQ(veil->color.a, 1.0f);
    Wait(0.2f);
    // 1.22 s have passed, just beyond the hold that ends at 1.2 s, so the bound leaves room for
    // the first frames of the fade out.
    EXPECT_GT(veil->color.a, 0.9f) << "held black for 0.2 s";
    Wait(0.9f);
    // 2.12 s have passed here and 2.27 s at the next check, which brackets the end of the run at
    // 2.2 s.
    EXPECT_TRUE(fader->gameObject().activeSelf());
    Wait(0.15f);
    EXPECT_FALSE(fader->gameObject().activeSelf());
    EXPECT_FALSE(veil->enabled());
    EXPECT_FLOAT_EQ(veil->color.a, 0.0f);
}

} // namespace
