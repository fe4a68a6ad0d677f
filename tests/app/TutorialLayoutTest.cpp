// The real game, headless, over the shipped assets, at the window sizes it is played at (and a
// screen wider than 16:9): while a tutorial holds the main menu, the shade that shows the block
// and takes the taps that miss the way on covers the whole window, and what the tutorial points
// with (its arrow, its bubble or pop-up) stays on the screen.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "castles/effects/ButtonPlayNextArrowScript.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "meta/ChainController.h"
#include "profile/UserData.h"
#include "tests/app/ShippedGameTest.h"
#include "tests/support/ScreenRects.h"
#include "tutorials/ArrowScript.h"
#include "tutorials/TutorialWindowController.h"

namespace {

using rw::castles::ButtonPlayNextArrowScript;
using rwtest::Describe;
using rwtest::Inside;

using Size = rwtest::ScreenSize;
using rwtest::Name;

class TutorialLayout : public rwtest::ShippedGameTest, public testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        eng::UiSystem::SetScreenSize({static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
    }
    void TearDown() override {
        eng::UiSystem::SetScreenSize(eng::UiSystem::kDefaultScreenSize);
        ShippedGameTest::TearDown();
    }

    eng::Rect Screen() const {
        return {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    }

    // The object's own rectangle covers the whole window.
    void ExpectCoversTheScreen(const eng::GameObject& object) {
        const auto* rect = object.GetComponent<eng::RectTransform>();
        ASSERT_NE(rect, nullptr) << object.name();
        EXPECT_TRUE(Inside(Screen(), rect->GetScreenRect()))
            << object.name() << " at " << Describe(rect->GetScreenRect()) << " leaves part of the screen uncovered";
    }

    // Every drawn element under the object stands on the screen.
    void ExpectOnTheScreen(const eng::GameObject& object, const std::string& path) {
        const auto* text = object.GetComponent<eng::Text>();
        const auto* graphic = object.GetComponent<eng::Graphic>();
        const bool draws = text ? !text->text.empty() : graphic && graphic->color.a > 0;
        if (draws) {
            const eng::Rect r = object.GetComponent<eng::RectTransform>()->GetScreenRect();
            EXPECT_TRUE(Inside(r, Screen())) << path << " at " << Describe(r) << " leaves the screen";
        }
        for (const eng::GameObject* child : object.children()) {
            if (child->activeSelf()) {
                ExpectOnTheScreen(*child, path + "/" + child->name());
            }
        }
    }
};

// On level 2 the play-next hint holds the menu: only Play acts, the rest is dimmed.
TEST_P(TutorialLayout, ThePlayNextBlockDimsTheWholeScreenAndItsArrowAndBubbleStayOnIt) {
    SavePlayer(2, true);
    StartInTheMainMenu();
    ButtonPlayNextArrowScript* hint = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            hint = engine().FindObjectOfType<ButtonPlayNextArrowScript>();
            return !Root().ChainController->isWorking && hint && hint->Blocking() && hint->canvasGroup->alpha >= 1.0f;
        },
        900, "the play-next block"));
    Step(60); // the dimming has faded in
    eng::Canvas::ForceUpdateCanvases();
    ASSERT_NE(hint->Fader(), nullptr);
    ExpectCoversTheScreen(*hint->Fader());
    ExpectOnTheScreen(hint->arrowScript->gameObject(), "PlayNextArrow");
    ExpectOnTheScreen(*hint->PlayNextHint, "PlayNextHint");
}

// The castle tutorial opens the menu of level 2 with its window: a tap anywhere on the screen
// closes it, so its tap catcher covers the whole screen, and the panel stands on it.
TEST_P(TutorialLayout, TheTutorialWindowsTapCatcherCoversTheWholeScreen) {
    constexpr int CastleTutorial = 35;
    SavePlayer(2, true, [](rw::profile::UserData& player) {
        std::erase_if(player.tutorialsSavingData, [](const rw::profile::UserTutorialsSavingData& r) {
            return static_cast<int>(r.tutorialName) == CastleTutorial;
        });
    });
    StartInTheMainMenu();
    rw::tutorials::TutorialWindowController* window = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            window = engine().FindObjectOfType<rw::tutorials::TutorialWindowController>();
            return window && window->gameObject().activeInHierarchy() && window->form &&
                   window->form->anchoredPosition().y <= 0.5f && !window->activatedAnimation;
        },
        900, "the castle tutorial's window"));
    eng::Canvas::ForceUpdateCanvases();
    eng::GameObject* tap = window->gameObject().FindChild("Form/Tap");
    ASSERT_NE(tap, nullptr);
    ExpectCoversTheScreen(*tap);
    ExpectOnTheScreen(window->form->gameObject(), "Form");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TutorialLayout, testing::Values(Size{1280, 720}, Size{1024, 768}, Size{2560, 1080}),
                         [](const testing::TestParamInfo<Size>& info) { return Name(info.param); });

} // namespace
