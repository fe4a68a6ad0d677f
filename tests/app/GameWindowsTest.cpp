// The real game, headless, over the shipped assets: a player past the first level lands in the
// main menu, its exit button opens the exit window over a dimmed click catcher, and the
// window's close button hides it again; Yes quits 0.1 s later. Clicks go through eng::Input
// and the UI hit testing.

#include <gtest/gtest.h>

#include "app/GameWiring.h"
#include "core/GameManager.h"
#include "core/UIConsts.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "meta/MainMenuUIController.h"
#include "profile/PlayerSettings.h"
#include "tests/app/ShippedGameTest.h"
#include "tests/support/Harness.h"
#include "ui/ExitGameWindowUIController.h"
#include "ui/LoaderSplash.h"
#include "ui/UICreator.h"

namespace {

using rw::core::GameManager;
using rw::core::UIConsts;

class GameWindows : public rwtest::ShippedGameTest {
protected:
    // A real press and release at the centre of the object's screen rectangle.
    void Click(eng::GameObject& target) {
        const eng::Rect r = eng::RectTransform::Of(target)->GetScreenRect();
        const eng::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        engine().input().PointerMove(centre);
        engine().input().PointerDown(0, centre);
        Step();
        engine().input().PointerUp(0, centre);
        Step();
    }

    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

    static eng::Vec2 Position(eng::GameObject& window) {
        return eng::RectTransform::Of(window)->anchoredPosition();
    }
};

TEST_F(GameWindows, MainMenuExitButtonOpensTheExitWindowCloseHidesItYesQuits) {
    {
        // A returning player: the level-1 rule would send a new one to the board.
        rw::profile::PlayerSettings saved;
        saved.LoadLocal();
        saved.User.CurrentLevelNumber = 5;
        saved.Save();
    }
    rw::app::StartGame(engine());

    ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "MainMenu"; }, 300, "the main menu"));
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->Player().CurrentLevelNumber, 5);
    auto* creator = engine().FindObjectOfType<rw::ui::UICreator>();
    ASSERT_NE(creator, nullptr);
    auto* loader = engine().FindObjectOfType<rw::ui::LoaderSplash>();
    ASSERT_NE(loader, nullptr);

    // The background menu slides in and the loading overlay has gone.
    ASSERT_TRUE(RunUntil(
        [&] {
            rw::meta::MainMenuUIController* menu = gm->mainMenuUIController.Get();
            return menu && !loader->InTransition() && !loader->m_CanvasGroup->gameObject().activeSelf() &&
                   Position(menu->gameObject()) == eng::Vec2{0, 0};
        },
        300, "the main menu on screen"));
    rw::meta::MainMenuUIController* menu = gm->mainMenuUIController.Get();
    EXPECT_EQ(creator->GetFormByID(UIConsts::FORM_ID::MAIN_MENU), &menu->gameObject());

    eng::GameObject* exitWindow = creator->GetFormByID(UIConsts::FORM_ID::EXIT_GAME_WINDOW);
    ASSERT_NE(exitWindow, nullptr);
    ASSERT_NE(exitWindow->GetComponent<rw::ui::ExitGameWindowUIController>(), nullptr);
    EXPECT_FALSE(exitWindow->activeSelf());

    eng::GameObject* exitButton = menu->gameObject().FindChild("ButtonExit");
    ASSERT_NE(exitButton, nullptr);
    Click(*exitButton);

    // Open: parked a screen above, still there during the 0.1 s delay, then a 0.35 s slide.
    ASSERT_TRUE(exitWindow->activeInHierarchy());
    EXPECT_EQ(Position(*exitWindow), (eng::Vec2{0, 1080}));
    eng::GameObject* catcher = creator->GetClicksCatcher();
    ASSERT_NE(catcher, nullptr);
    EXPECT_TRUE(catcher->activeInHierarchy());
    StepSeconds(0.05f);
    EXPECT_EQ(Position(*exitWindow), (eng::Vec2{0, 1080})) << "still waiting for the slide";
    StepSeconds(0.2f);
    const float sliding = Position(*exitWindow).y;
    EXPECT_TRUE(sliding != 1080 && sliding != 0) << sliding;
    StepSeconds(0.25f);
    EXPECT_EQ(Position(*exitWindow), (eng::Vec2{0, 0}));
    EXPECT_GT(creator->GetClicksCatcherColor().a, 0.3f) << "the catcher dims the menu";

    eng::GameObject* close = exitWindow->FindChild("ButtonClose");
    ASSERT_NE(close, nullptr);
    Click(*close);
    StepSeconds(0.5f);
    EXPECT_FALSE(exitWindow->activeSelf());
    EXPECT_EQ(Position(*exitWindow), (eng::Vec2{0, 1080}));
    EXPECT_TRUE(!catcher->activeInHierarchy() || creator->GetClicksCatcherColor().a == 0)
        << "the catcher fades out with the window";
    EXPECT_FALSE(engine().QuitRequested());

    // Yes keeps the window on screen until the quit request 0.1 s later.
    Click(*exitButton);
    StepSeconds(0.5f);
    ASSERT_EQ(Position(*exitWindow), (eng::Vec2{0, 0}));
    Click(*exitWindow->FindChild("ButtonYes"));
    EXPECT_FALSE(engine().QuitRequested());
    EXPECT_TRUE(exitWindow->activeSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(engine().QuitRequested());
    EXPECT_TRUE(exitWindow->activeSelf());
    EXPECT_TRUE(log.Contains("Saving data before exit"));
}

} // namespace
