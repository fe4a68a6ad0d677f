/*
 * Drives an ArrowScript through its show, bounce and hide cycle in small fixed time steps and
 * checks alpha, position and rotation along the way. The fixture builds the arrow, its canvas
 * group, its picture child and a target at (100, 50); the tests then call the show and hide
 * methods and advance the engine between checks. Timing is part of what is tested, so the step
 * counts bracket the placement delay and the fade length.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "tests/support/Harness.h"
#include "tutorials/ArrowScript.h"

namespace {

using rw::core::UIConsts;
using rw::tutorials::ArrowScript;

class PointerArrow : public rwtest::EngineTest {
protected:
    // A UI arrow, hidden (alpha 0), with a picture child.
    ArrowScript* MakeArrow() {
        eng::GameObject* root = engine().CreateGameObject("ArrowUI");
        auto* arrow = root->AddComponent<ArrowScript>();
        auto* group = root->AddComponent<eng::CanvasGroup>();
        group->alpha = 0;
        eng::GameObject* picture = engine().CreateGameObject("Picture");
        picture->transform().SetParent(&root->transform(), false);
        picture->AddComponent<eng::SpriteRenderer>();
        arrow->Group = eng::Handle<eng::CanvasGroup>(group);
        arrow->ArrowObj = eng::Handle<eng::GameObject>(picture);
        _target = engine().CreateGameObject("Target");
        _target->transform().localPosition = {100, 50, 0};
        return arrow;
    }
    float Alpha(ArrowScript* arrow) { return arrow->Group->alpha; }
    // Null until MakeArrow runs, so each test builds its arrow before passing the target on.
    eng::GameObject* _target = nullptr;
};

// One step is 0.01 s, so step counts read as hundredths of a second.
constexpr float kDt = 1.0f / 100;

TEST_F(PointerArrow, SimpleShowPlacesAfterTheDelayFadesInThenBounces) {
    ArrowScript* arrow = MakeArrow();
    arrow->ShowArrowAsSimple(UIConsts::ArrowType::Right, _target, 30);
    arrow->ShowArrowAsSimple(UIConsts::ArrowType::Up, _target, 99); // ignored while showing
    Step(80, kDt);
    EXPECT_FLOAT_EQ(Alpha(arrow), 0) << "0.8 s: not placed yet";
    Step(10, kDt);
    // Right adds the distance to the target's x: 100 + 30 = 130, with y left at 50. The ignored
    // second call would have brought in 99 instead.
    EXPECT_NEAR(arrow->transform().position().x, 130, 1e-3f);
    EXPECT_NEAR(arrow->transform().position().y, 50, 1e-3f);
    EXPECT_FLOAT_EQ(arrow->transform().localRotation, 90);
    Step(30, kDt);
    EXPECT_FLOAT_EQ(Alpha(arrow), 1);
    // The bounce reaches BounceDistance and comes back every 0.25 s.
    float highest = 0;
    // Fifty steps cover 0.5 s, two full bounces. The height is sampled once per step and can miss
    // the exact peak, hence the wide tolerance below.
    for (int i = 0; i < 50; ++i) {
        Step(1, kDt);
        highest = std::max(highest, arrow->ArrowObj->transform().localPosition.y);
    }
    EXPECT_NEAR(highest, 20, 0.5f);

    arrow->HideArrowAsSimple();
    Step(40, kDt);
    EXPECT_FLOAT_EQ(Alpha(arrow), 0);
    EXPECT_FALSE(arrow->isShowing);
}

TEST_F(PointerArrow, HideBeforeThePendingPlacementKeepsTheArrowHiddenAndShowableAgain) {
    ArrowScript* arrow = MakeArrow();
    arrow->ShowArrowAsSimple(UIConsts::ArrowType::Down, _target, 30);
    Step(30, kDt);
    arrow->HideArrowAsSimple();
    // Runs well past the moment the cancelled placement was due; had it still happened, y would be
    // 50 + 30 = 80.
    Step(200, kDt);
    EXPECT_FLOAT_EQ(Alpha(arrow), 0);
    EXPECT_FALSE(arrow->isShowing);
    EXPECT_FLOAT_EQ(arrow->transform().position().y, 0) << "never placed";

    // The next show and hide work as usual.
    arrow->ShowArrowAsSimple(UIConsts::ArrowType::Down, _target, 30);
    Step(120, kDt);
    EXPECT_FLOAT_EQ(Alpha(arrow), 1);
    EXPECT_NEAR(arrow->transform().position().y, 80, 1e-3f);
    arrow->HideArrowAsSimple();
    Step(40, kDt);
    EXPECT_FLOAT_EQ(Alpha(arrow), 0);
}

TEST_F(PointerArrow, ShowAndHideFadeByTheDistanceLeftAndHideRunsTheNextStep) {
    ArrowScript* arrow = MakeArrow();
    arrow->Group->alpha = 0.6f;
    arrow->Show();
    // From alpha 0.6 the fade takes 0.4 * 0.25 = 0.1 s, or 10 steps: 9 fall just short and 11 are
    // enough.
    Step(9, kDt);
    EXPECT_LT(Alpha(arrow), 1);
    Step(2, kDt);
    EXPECT_FLOAT_EQ(Alpha(arrow), 1) << "0.4 of a fade of 0.25 s";
    int next = 0;
    arrow->NextTutorial = [&] { ++next; };
    arrow->Hide();
    Step(30, kDt);
    EXPECT_FLOAT_EQ(Alpha(arrow), 0);
    EXPECT_EQ(next, 1);

    // A scene arrow fades its picture's sprites.
    arrow->IsUI = false;
    arrow->ShowForce();
    EXPECT_FLOAT_EQ(arrow->ArrowObj->GetComponent<eng::SpriteRenderer>()->color.a, 1);
    arrow->HideForce();
    EXPECT_FLOAT_EQ(arrow->Opacity(), 0);
}

} // namespace
