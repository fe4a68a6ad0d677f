// Window buttons: delivery by name to the object CascadeLevel levels up, the cool-down against
// double clicks, the UI lock with its ignore list, the caption, and the click catcher.

#include <gtest/gtest.h>
#include <string>

#include "tests/ui/FrameworkFixture.h"
#include "ui/ClicksCatcherButton.h"
#include "ui/UIButton.h"

namespace {

using rw::core::UIConsts;
using rw::ui::UIButton;
using uiframework::FrameworkTest;

// Answers "<name>OnClick" and writes "<object> got <name>" to the timeline.
class Receiver final : public eng::Component {
public:
    // The callback copies the operation but keeps the timeline as a bare pointer, so the vector
    // must outlive the object. The object's name is read when the call arrives, not at
    // registration.
    Receiver(std::vector<std::string>* timeline, std::string operation) {
        RegisterCall(operation,
                     [this, timeline, operation] { timeline->push_back(name() + " got " + operation); });
    }
};

// Tests read the outcome from the inherited timeline, where clicks received and sounds played land
// in the order they happen.
class UiButton : public FrameworkTest {
protected:
    // Window > Panel > Row > <buttonName>, the three above answering "<buttonName>OnClick".
    UIButton* MakeButton(const std::string& buttonName = "ButtonYes", int cascadeLevel = 1) {
        window = &Element("Window")->gameObject();
        auto* panel = &Element("Panel", window)->gameObject();
        auto* row = &Element("Row", panel)->gameObject();
        // All three ancestors answer, so a click delivered to the wrong level shows up under that
        // object's name instead of disappearing.
        for (eng::GameObject* o : {window, panel, row}) {
            o->AddComponent<Receiver>(&timeline, buttonName + "OnClick");
        }
        auto* rect = Element(buttonName, row);
        rect->gameObject().AddComponent<eng::UiImage>();
        button = rect->gameObject().AddComponent<eng::Button>();
        auto* ui = rect->gameObject().AddComponent<UIButton>();
        ui->CascadeLevel = cascadeLevel;
        return ui;
    }

    // Both pointers follow the latest MakeButton call. A test that needs two buttons must copy the
    // first pointer before building the second.
    eng::GameObject* window = nullptr;
    eng::Button* button = nullptr;
};

TEST_F(UiButton, ClickGoesByNameToTheObjectCascadeLevelLevelsUp) {
    struct Case {
        int cascadeLevel;
        const char* receiver;
    };
    // Levels below 1 are expected to act like 1: both 0 and -4 deliver to Row, the direct parent.
    for (const Case c :
         {Case{1, "Row"}, Case{2, "Panel"}, Case{3, "Window"}, Case{0, "Row"}, Case{-4, "Row"}}) {
        SCOPED_TRACE(c.cascadeLevel);
        timeline.clear();
        MakeButton("ButtonYes", c.cascadeLevel);
        button->Press();
        // Comparing the whole list fixes the order, sound before delivery, and also proves that no
        // second ancestor received the click.
        const std::vector<std::string> expected = {"sound button_click",
                                                   std::string(c.receiver) + " got ButtonYesOnClick"};
        EXPECT_EQ(timeline, expected);
        // The tree goes before the next row builds its own. Until then window and button must not
        // be used.
        engine().Destroy(window);
        Step();
    }
}

TEST_F(UiButton, ReceiverWithoutTheOperationOrBeyondTheTreeLosesTheClick) {
    // Window's parent is the canvas, which has no such operation; above it there is nothing.
    log.ExpectError("SendMessage ButtonYesOnClick has no receiver!");
    log.ExpectError("no object 6 levels up to receive ButtonYesOnClick");
    // Counted from the button, Row is 1, Panel 2, Window 3 and the canvas 4, so level 4 finds an
    // object that cannot answer, while 6 runs past the root.
    MakeButton("ButtonYes", 4);
    button->Press();
    engine().Destroy(window);
    Step();
    MakeButton("ButtonYes", 6);
    button->Press();
    // A lost click must not fall back to the highest ancestor that could have answered it.
    EXPECT_EQ(Count("Window got"), 0);
    EXPECT_EQ(Count("sound button_click"), 2) << "the click itself counted";
}

TEST_F(UiButton, CoolDownSwallowsSecondClicksForFourTenthsOfASecond) {
    auto* ui = MakeButton();
    button->Press();
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(ui->IsActive());
    button->Press(); // a non-interactable button takes no click
    ui->Enable();
    EXPECT_FALSE(button->interactable()) << "Enable waits for the cool-down";
    // EnableForce switches the button on but leaves the timer alone, which is why the next press
    // still delivers nothing.
    ui->EnableForce();
    EXPECT_TRUE(button->interactable());
    button->Press(); // interactable again, but the cool-down still runs
    EXPECT_EQ(Count("Row got"), 1);

    // With a cool-down of 0.4 s this stops at 0.38 s, just inside it; the later 0.03 s brings the
    // total to 0.41 s, just past it.
    StepSeconds(UIConsts::ANTI_MULTI_CKLICK_TIMEOUT - 0.02f);
    // Calling the handler directly skips the check in eng::Button, so the refusal has to come from
    // UIButton itself.
    ui->OnClick();
    EXPECT_EQ(Count("Row got"), 1);
    StepSeconds(0.03f);
    EXPECT_TRUE(ui->IsActive());
    button->Press();
    EXPECT_EQ(Count("Row got"), 2);
    // Two sounds for two deliveries: the swallowed clicks were silent as well.
    EXPECT_EQ(Count("sound button_click"), 2);
}

TEST_F(UiButton, DisableAfterClickKeepsTheButtonOffUntilEnabled) {
    auto* ui = MakeButton();
    ui->SetDisableAfterClick(true);
    button->Press();
    // Half a second outlasts the cool-down, so what still holds the button off is the
    // disable-after-click setting.
    StepSeconds(0.5f);
    EXPECT_FALSE(button->interactable());
    ui->Enable();
    EXPECT_TRUE(ui->IsActive());
    button->Press();
    EXPECT_EQ(Count("Row got"), 2);
}

TEST_F(UiButton, UiLockLetsOnlyIgnoredNamesThrough) {
    flow->blocked = true;
    flow->ignore = {"ButtonClose"};
    auto* yes = MakeButton("ButtonYes");
    // The next MakeButton overwrites the button member, so the first one is kept here.
    eng::Button* yesButton = button;
    MakeButton("ButtonClose");
    yesButton->Press();
    EXPECT_TRUE(yes->IsActive()) << "an ignored click starts no cool-down";
    EXPECT_TRUE(yesButton->interactable());
    // This is checked before ButtonClose is pressed, because a click that gets through may play
    // the sound.
    EXPECT_EQ(Count("sound"), 0) << "and plays no sound";
    button->Press();
    EXPECT_EQ(Count("Row got ButtonCloseOnClick"), 1);
    flow->blocked = false;
    // No time has passed since the blocked press, so this delivery also shows that no cool-down
    // was started by it.
    yesButton->Press();
    EXPECT_EQ(Count("Row got ButtonYesOnClick"), 1);
}

TEST_F(UiButton, ClickSoundCanBeOff) {
    auto* ui = MakeButton();
    ui->ClickSound = false;
    button->Press();
    EXPECT_EQ(Count("sound"), 0);
    EXPECT_EQ(Count("Row got"), 1);
}

TEST_F(UiButton, PointerClickReachesTheWindow) {
    MakeButton();
    auto* rect = button->gameObject().GetComponent<eng::RectTransform>();
    const eng::Rect screen = rect->GetScreenRect();
    const eng::Vec2 centre{screen.x + screen.width / 2, screen.y + screen.height / 2};
    // Press and release go through the input system in separate frames, unlike Press, so hit
    // testing at the button's centre is covered too.
    engine().input().PointerDown(0, centre);
    Step();
    engine().input().PointerUp(0, centre);
    Step();
    EXPECT_EQ(Count("Row got ButtonYesOnClick"), 1);
}

TEST_F(UiButton, LabelIsTheTextOfTheLabelChild) {
    auto* ui = MakeButton();
    EXPECT_EQ(ui->Label(), "") << "no caption";
    // The button from MakeButton has no Label child, so the text has nowhere to go and is dropped
    // without an error.
    ui->SetLabel("ignored");
    EXPECT_EQ(ui->Label(), "");

    auto* rect = Element("ButtonNo", canvasObject);
    auto* label = Element("Label", &rect->gameObject());
    label->gameObject().AddComponent<eng::Text>()->text = "No";
    rect->gameObject().AddComponent<eng::Button>();
    auto* withCaption = rect->gameObject().AddComponent<UIButton>();
    EXPECT_EQ(withCaption->Label(), "No");
    withCaption->SetLabel("Nein");
    EXPECT_EQ(label->gameObject().GetComponent<eng::Text>()->text, "Nein");
}

TEST_F(UiButton, AdShowingDisablesAndEnables) {
    auto* ui = MakeButton();
    auto ad = [](bool state) {
        auto data = std::make_shared<rw::core::EventData>("OnSetPauseAmbientSoundsEvent");
        data->Set(rw::core::EventKeys::state, state).Set(rw::core::EventKeys::AD, true);
        return data;
    };
    ui->OnAdShowing(ad(true));
    EXPECT_FALSE(button->interactable());
    ui->OnAdShowing(ad(false));
    EXPECT_TRUE(button->interactable());
    auto noAd = std::make_shared<rw::core::EventData>("OnSetPauseAmbientSoundsEvent");
    // The state is true but the AD key is absent. If the handler looked at the state alone, the
    // button would now be off.
    noAd->Set(rw::core::EventKeys::state, true);
    ui->OnAdShowing(noAd);
    EXPECT_TRUE(button->interactable()) << "only the ad's pause counts";
}

TEST_F(UiButton, ClickCatcherHidesTheTopWindowOutsideTheMainMenu) {
    auto* rect = Element("ClicksCatcher", nullptr, {0, 0}, {1, 1}, {}, {0, 0});
    rect->gameObject().AddComponent<eng::UiImage>();
    auto* catcherButton = rect->gameObject().AddComponent<eng::Button>();
    rect->gameObject().AddComponent<rw::ui::ClicksCatcherButton>();
    // Nothing in the test sets the navigation mode, so adding ClicksCatcherButton must have done
    // it.
    EXPECT_EQ(catcherButton->navigation.mode, eng::Navigation::Mode::None);
    for (auto scene :
         {UIConsts::SCENE_ID::MAINMENU, UIConsts::SCENE_ID::MATCH3, UIConsts::SCENE_ID::CREDITS_SCENE}) {
        SCOPED_TRACE(rw::core::EnumName(scene));
        timeline.clear();
        flow->scene = scene;
        // The presses follow one another without a Step, and both scenes outside the main menu
        // must still react, so no cool-down may apply here.
        catcherButton->Press();
        EXPECT_EQ(Has("click catcher"), scene != UIConsts::SCENE_ID::MAINMENU);
    }
}

} // namespace
