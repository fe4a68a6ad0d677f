// The window framework against the real scene and window flow of the root object: the pop-up
// registry, the open-window stack, the UI lock and the click catcher as the flow keeps them.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "engine/core/Assets.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/FrameworkFixture.h"
#include "ui/ClicksCatcherButton.h"
#include "ui/TutorUIController.h"
#include "ui/UIButton.h"

namespace {

using rw::core::GameFlow;
using rw::core::GameManager;

// Swaps the base fixture's fake for a real GameFlow owned by a GameManager, so calls made by the
// windows change the flow's own registry, stack and lock, which the tests read through flow().
class UiFlow : public uiframework::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        rw::ui::SetWindowFlow(nullptr); // the root object's flow answers
        _oldRoot = eng::Assets::Root();
        // The screens file, holding an empty screens element, is written and the asset root moved
        // to it before GameFlow is constructed below.
        rwtest::WriteFile(temp->path() / "assets/Data/GameFlow.xml", "<GameFlow><screens/></GameFlow>");
        eng::Assets::SetRoot(temp->path() / "assets");
        manager = engine().CreateGameObject("GameManager")->AddComponent<GameManager>();
        manager->GameFlow = std::make_unique<GameFlow>(*manager);
    }
    void TearDown() override {
        // The asset root outlives the fixture, so the saved one is put back for the next test.
        eng::Assets::SetRoot(_oldRoot);
        FrameworkTest::TearDown();
    }
    GameFlow& flow() { return *manager->GameFlow; }

    rw::ui::TutorUIController* Window(const std::string& name) {
        // Anchors from {0, 0} to {1, 1} with a zero size delta give the window the canvas's size,
        // and the y of 1080 parks it one screen height up, just out of view.
        auto* w = Element(name, nullptr, {0, 0}, {1, 1}, {0, 1080}, {0, 0})
                      ->gameObject()
                      .AddComponent<rw::ui::TutorUIController>();
        w->SetDelayBeforeShow(0);
        return w;
    }

    GameManager* manager = nullptr;

private:
    std::filesystem::path _oldRoot;
};

TEST_F(UiFlow, ShowAndHideKeepTheFlowsRegistryAndStack) {
    auto* w = Window("shop");
    w->Show();
    EXPECT_TRUE(flow().CheckActivePopup("shop"));
    // The test pushes the window on the stack itself, whereas Show() filled the pop-up registry.
    // Hide() then clears both before a frame has run, and the object is inactive 0.4 s later.
    flow().AddWindowToOpenedList(&w->gameObject());
    StepSeconds(0.4f);

    w->Hide();
    EXPECT_TRUE(flow().openedWindowsList.empty()) << "off the stack at once";
    EXPECT_FALSE(flow().CheckActivePopup("shop"));
    StepSeconds(0.4f);
    EXPECT_FALSE(w->gameObject().activeSelf());
}

TEST_F(UiFlow, ClickCatcherHidesTheTopWindowOfTheStack) {
    auto* below = Window("shop");
    auto* top = Window("slot_machine");
    // Push order decides which window is on top: slot_machine goes in last, so it is the one to
    // hide and shop remains as entry 0.
    flow().AddWindowToOpenedList(&below->gameObject());
    flow().AddWindowToOpenedList(&top->gameObject());
    auto* catcher = Element("ClicksCatcher", nullptr, {0, 0}, {1, 1}, {}, {0, 0});
    catcher->gameObject().AddComponent<eng::UiImage>();
    auto* button = catcher->gameObject().AddComponent<eng::Button>();
    catcher->gameObject().AddComponent<rw::ui::ClicksCatcherButton>();
    button->Press(); // the start scene is no main menu
    EXPECT_TRUE(top->isHiding());
    EXPECT_FALSE(below->isHiding());
    ASSERT_EQ(flow().openedWindowsList.size(), 1u);
    EXPECT_EQ(flow().openedWindowsList[0].Get(), &below->gameObject());
}

TEST_F(UiFlow, UiLockPassesOnlyTheNamesOfItsIgnoreList) {
    auto* window = &Element("Window")->gameObject();
    int yes = 0, close = 0;
    // Plays the window's own code: a press on the child ButtonYes arrives as the call
    // ButtonYesOnClick, the button's name plus OnClick. The counters are locals of the test,
    // reached by pointer.
    struct Receiver final : eng::Component {
        Receiver(int* yes, int* close) {
            RegisterCall("ButtonYesOnClick", [yes] { ++*yes; });
            RegisterCall("ButtonCloseOnClick", [close] { ++*close; });
        }
    };
    window->AddComponent<Receiver>(&yes, &close);
    auto makeButton = [&](const char* name) {
        auto* rect = Element(name, window);
        rect->gameObject().AddComponent<eng::UiImage>();
        auto* b = rect->gameObject().AddComponent<eng::Button>();
        rect->gameObject().AddComponent<rw::ui::UIButton>();
        return b;
    };
    eng::Button* yesButton = makeButton("ButtonYes");
    eng::Button* closeButton = makeButton("ButtonClose");

    // With the lock on and ButtonClose in the list, pressing both buttons leaves yes at 0 and
    // close at 1; after UnlockUI() the press of ButtonYes counts.
    auto ignore = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"ButtonClose"});
    flow().SetBlockUI(ignore);
    yesButton->Press();
    closeButton->Press();
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(close, 1);
    flow().UnlockUI();
    yesButton->Press();
    EXPECT_EQ(yes, 1);
}

} // namespace
