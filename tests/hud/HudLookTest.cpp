// What the board's HUD looks like, where a play-test saw it go wrong: the score dock's stars
// are star pictures that hang below their gauges and never cover them, not even with their
// burst and pulse when earned; the HUD's flying sparks land on their target along a path that
// stays near the straight line, instead of sweeping across the screen.

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "board/actions/MoveSplineAction.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "hud/ScoreDock.h"
#include "profile/GameData.h"
#include "tests/hud/ScoreFixture.h"

namespace {

using rw::hud::ScoreDock;

constexpr float kDt = 1.0f / 60.0f;

// The rectangle an element covers on the canvas, from its world corners.
eng::Rect Covered(eng::GameObject& object) {
    const auto corners = eng::RectTransform::Of(object)->GetWorldCorners();
    float left = corners[0].x;
    float right = left;
    float bottom = corners[0].y;
    float top = bottom;
    for (const eng::Vec3& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    return {left, bottom, right - left, top - bottom};
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class HudLookTest : public rwtest::ScoreFixture {};

TEST_F(HudLookTest, EarnedStarsAreStarPicturesThatLeaveTheirGaugesUncovered) {
    Level().Scores.StarPointsNeeded = {100, 200, 300};
    eng::GameObject* object =
        eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/ScoreDock", window, registry);
    ASSERT_NE(object, nullptr);
    auto* dock = object->GetComponent<ScoreDock>();
    dock->templateRegistry = &registry;
    Step();
    session->AddScore(300);
    auto data = std::make_shared<rw::core::EventData>("OnAddScorePoints");
    data->Set(rw::core::EventKeys::points, 300).Set(rw::core::EventKeys::dontneedanim, true);
    dock->OnAddScorePoints(data);
    Step(static_cast<int>(ScoreDock::MAX_TIME / kDt) + 2, kDt); // the count reaches every star
    for (int frame = 0; frame < 60; ++frame) { // through the pulse and the burst
        Step(1, kDt);
        for (int i = 0; i < ScoreDock::StarCount; ++i) {
            SCOPED_TRACE(i);
            eng::GameObject* star = dock->Stars[static_cast<size_t>(i)].Get();
            ASSERT_NE(star, nullptr);
            eng::GameObject* gauge = star->parent();
            const eng::Rect bar = Covered(*gauge);
            std::vector<eng::GameObject*> parts{star, dock->Glows[static_cast<size_t>(i)].Get()};
            if (eng::GameObject* burst = gauge->FindChild("StarBurst")) {
                parts.push_back(burst);
            }
            for (eng::GameObject* part : parts) {
                ASSERT_NE(part, nullptr);
                ASSERT_TRUE(part->activeInHierarchy()) << part->name() << ": earned stars glow";
                EXPECT_FALSE(Overlap(Covered(*part), bar)) << part->name() << " covers the gauge";
                auto* image = part->GetComponent<eng::UiImage>();
                ASSERT_NE(image, nullptr);
                EXPECT_TRUE(image->hasSprite()) << part->name() << " is drawn as a plain rectangle";
            }
        }
    }
}

TEST_F(HudLookTest, FlyingSparksLandOnTheirTargetAlongAPathNearTheLine) {
    rw::profile::GameData data;
    data.Load(); // the shipped tables
    const eng::Vec3 from{-700, -300, 0};
    const eng::Vec3 to{500, 350, 0};
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    for (const char* name : {"chip_get_1", "chip_get_2", "chip_get_3"}) {
        SCOPED_TRACE(name);
        std::vector<eng::Vec3> points;
        ASSERT_TRUE(data.XMLSplineData.TryGetValue(name, points));
        eng::GameObject* spark = engine().CreateGameObject("spark");
        rw::board::MoveSplineAction flight(spark, points, from, to, 1.0f);
        float farthest = 0;
        for (int frame = 0; frame < 60; ++frame) {
            flight.Update(kDt);
            const eng::Vec3 at = spark->transform().localPosition;
            // Distance from the straight line between the ends.
            const float across = std::abs((to.x - from.x) * (from.y - at.y) - (from.x - at.x) * (to.y - from.y)) / length;
            farthest = std::max(farthest, across);
        }
        const eng::Vec3 end = spark->transform().localPosition;
        EXPECT_NEAR(end.x, to.x, length * 0.02f);
        EXPECT_NEAR(end.y, to.y, length * 0.02f);
        EXPECT_LT(farthest, length * 0.3f) << "the path swings out across the screen";
        engine().Destroy(spark);
    }
}

} // namespace
