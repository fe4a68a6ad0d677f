// The minigame window built from its shipped templates, with a stand-in board: the info pop-up
// explains the kind in the player's language, opens by itself only at a kind's first level on
// the board scene, says so when the content is missing, and closes when the window's buttons
// go inert at a win.

#include <gtest/gtest.h>
#include <string>

#include "core/Localer.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "hud/MinigameInfoShower.h"
#include "hud/PowerUpsTemplates.h"
#include "minigames/MinigameWindow.h"
#include "minigames/MinigamesModule.h"
#include "tests/economy/EconomyFixture.h"

namespace {

using rw::minigames::EMinigameType;
using rw::minigames::MinigameBase;
using rw::minigames::MinigameWindow;
using SCENE_ID = rw::core::UIConsts::SCENE_ID;
namespace Keys = rw::core::EventKeys;

// A test calls Build, then Open. Build gives the inactive window lambdas that read scene and
// missing when they run, so a test may change either member between the two calls.
class MinigameInfoTest : public rwtest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        rw::hud::RegisterPowerUpsComponents(registry);
        rw::minigames::RegisterMinigamesComponents(registry);
        // The completed flag is static in MinigameBase, so a win outlives its board and would leak
        // into the next test. It is cleared here and again in TearDown.
        MinigameBase::ResetCompleted();
    }
    void TearDown() override {
        MinigameBase::ResetCompleted();
        EconomyFixture::TearDown();
    }

    // The window as its layout places it: the button group and the skip button on its root.
    MinigameWindow& Build() {
        eng::GameObject* root = engine().CreateGameObject("minigame_window", canvas);
        auto* rect = root->AddComponent<eng::RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        // The layers go in before the window component is added: the first test finds InfoTrigger
        // set as soon as Build returns, with no Open in between.
        for (const char* layer : {"MinigameWindowFon", "MinigameButtons", "ButtonSkipMinigame"}) {
            EXPECT_NE(eng::Templates::Instantiate(std::string("Prefabs/UI/minigame_window/") + layer, root, registry),
                      nullptr)
                << layer;
        }
        auto* window = root->AddComponent<MinigameWindow>();
        window->templateRegistry = &registry;
        window->currentScene = [this] { return scene; };
        window->unloadBundle = [](const std::string&) {};
        window->loadBoard = [this](const std::string& name, eng::GameObject* parent) {
            rw::core::AssetTask<eng::GameObject*> task;
            eng::GameObject* board = missing ? nullptr : engine().CreateGameObject(name, parent);
            if (board) {
                board->AddComponent<eng::RectTransform>();
                board->AddComponent<MinigameBase>();
            }
            task.SetResult(board);
            return task;
        };
        root->SetActive(false);
        return *window;
    }

    // OpenForm has to accept the request before the window is activated and shown, and the 40
    // steps give the opening time to play. A failed ASSERT leaves just this helper; the calling
    // test goes on.
    void Open(MinigameWindow& window, EMinigameType type, int level) {
        auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
        data->Set(Keys::type, static_cast<int>(type)).Set(Keys::level, level);
        ASSERT_TRUE(window.OpenForm(data));
        window.gameObject().SetActive(true);
        window.Show();
        Step(40);
    }
    // Asks for the state in the hierarchy, so a panel that is on under an inactive parent counts
    // as hidden. A path that is not found gives false too.
    static bool InfoShown(MinigameWindow& window) {
        eng::GameObject* panel = window.gameObject().FindChild("MinigameButtons/InfoPopup");
        return panel && panel->activeInHierarchy();
    }
    static std::string InfoText(MinigameWindow& window) { return window.InfoTrigger->Text->text; }

    SCENE_ID scene = SCENE_ID::MATCH3;
    bool missing = false;
};

TEST_F(MinigameInfoTest, TheFirstLevelOfAKindOpensWithItsExplanationOnTheBoardOnly) {
    // The second and third rows differ from the first in one value, the level or the scene, so the
    // two conditions for opening by itself are tested apart.
    const struct {
        SCENE_ID scene;
        int level;
        bool shown;
    } cases[] = {{SCENE_ID::MATCH3, 0, true}, {SCENE_ID::MATCH3, 1, false}, {SCENE_ID::TEST_MINIGAMES_SCENE, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        scene = c.scene;
        MinigameWindow& window = Build();
        ASSERT_TRUE(window.InfoTrigger);
        Open(window, EMinigameType::Gears, c.level);
        EXPECT_EQ(InfoText(window), rw::core::Localer::GetText("PuzzleInfo_Gears"));
        // Rules out a lookup that hands back the key itself, which the comparison above would
        // accept.
        EXPECT_NE(InfoText(window), "PuzzleInfo_Gears") << "the explanation is in the locale";
        EXPECT_EQ(InfoShown(window), c.shown);
        // The info button opens it at any level; the pop-up's own button closes it.
        if (!c.shown) {
            window.InfoTrigger->ButtonInfoOnClick();
            Step(30);
            EXPECT_TRUE(InfoShown(window));
        }
        window.InfoTrigger->CloseInfoOnClick();
        Step(30);
        EXPECT_FALSE(InfoShown(window));
        engine().Destroy(&window.gameObject());
        Step(1);
    }
}

TEST_F(MinigameInfoTest, AWinHidesTheExplanationAndMakesTheButtonsInert) {
    MinigameWindow& window = Build();
    Open(window, EMinigameType::Pipes, 0);
    ASSERT_TRUE(InfoShown(window));
    ASSERT_TRUE(window._minigame);
    // The board here is a plain MinigameBase with no puzzle to play, so the test reports the win
    // itself.
    window._minigame->OnWinMinigame();
    Step(30);
    EXPECT_FALSE(InfoShown(window));
    for (eng::GameObject* button : {window.ButtonClose.Get(), window.ButtonInfo.Get(), window.ButtonRestart.Get(),
                                    window.SkipMinigameButton.Get()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->GetComponent<eng::Selectable>()->IsInteractable()) << button->name();
    }
    EXPECT_NE(window.gameObject().FindChild("MinigamesCompleteAnimation"), nullptr);
}

TEST_F(MinigameInfoTest, MissingContentSaysSoInTheInfoPopUp) {
    // Set before Open, where the loader reads it. Level 0 on the MATCH3 scene opens the pop-up by
    // itself, so the notice shows without a press of the info button.
    missing = true;
    MinigameWindow& window = Build();
    Open(window, EMinigameType::Difference, 0);
    EXPECT_EQ(InfoText(window), MinigameWindow::NotLoadedText);
    EXPECT_TRUE(InfoShown(window));
}

} // namespace
