// The main menu's story screens: the castle switcher and the zones panel make way with the
// menu's element sets, and the restoration panel's replay buttons (shown by the game's
// completion) open the story character window, the outro and the narrated intro.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "meta/ChainController.h"
#include "meta/MainMenuUIController.h"
#include "meta/UISetsChangerReplayOutro.h"
#include "meta/ZizavoWindowUIController.h"
#include "tests/app/ShippedGameTest.h"
#include "ui/Outro.h"
#include "ui/UIButton.h"

namespace {

using rw::core::UIConsts;

// The fixture runs the shipped game with a prepared save, so the tests act on the real menu, its
// changer component and its windows. A test calls StartAtTheMenu first, then sends a switch event
// or presses a replay button, and steps the game until the menu or window has reached the expected
// state. Objects are looked up through Root() and the menu's child paths on each call, so renaming
// a child in the menu breaks the helpers. The tests that press a button call ShowReplayButtons
// first, because the saved game is unfinished and the panel may be set to wait for the end.
class MenuStoryScreens : public rwtest::ShippedGameTest {
protected:
    // Starts at level 5 with the story told and runs until the menu is free.
    void StartAtTheMenu() {
        // The save has to be written before the game starts, because the menu is built from the
        // player it finds.
        SavePlayer(5, true);
        StartInTheMainMenu();
        // A fatal assertion only returns from the function it is in, so a failed start has to be
        // checked here and again in each test that calls this helper.
        if (HasFatalFailure()) {
            return;
        }
        // The menu exists before the chain has finished its work, and a press made while it is
        // still working would test a different state.
        ASSERT_TRUE(RunUntil([&] { return !Root().ChainController->isWorking; }, 300, "the chain's end"));
    }
    static eng::GameObject& Menu() { return Root().mainMenuUIController->gameObject(); }
    static eng::GameObject* Part(const char* path) { return Menu().FindChild(path); }
    static rw::meta::UISetsChangerReplayOutro& PanelChanger() {
        return *Part("RestorePanel")->GetComponent<rw::meta::UISetsChangerReplayOutro>();
    }
    static eng::CanvasGroup& ReplayButtons() { return *PanelChanger().ButtonsGroup.Get(); }
    // Calls the button's handler directly, with no pointer event, so these tests cover what a
    // button opens and not whether a tap would reach it. The temporary path string lives until the
    // end of the whole statement, which keeps c_str() valid for the lookup.
    static void Press(const char* button) {
        Part((std::string("RestorePanel/ReplayButtons/") + button).c_str())->GetComponent<rw::ui::UIButton>()->OnClick();
    }
    static eng::GameObject* Window(UIConsts::FORM_ID id) { return Root().GameFlow->UiCreator()->GetFormByID(id); }
    // Sends the same event to every listener, so the switcher, the zones panel and the
    // UpgradesUIShowed flag are tested together and not one by one.
    static void SwitchMenu(bool show) {
        auto data = std::make_shared<rw::core::EventData>("OnUISwitchNeededEvent");
        data->Set(rw::core::EventKeys::showElements, show);
        rw::core::EventManager::Current().CallOnUISwitchNeededEvent(data);
    }
    // The replay buttons show on an unfinished game when the panel asks for that.
    void ShowReplayButtons() {
        PanelChanger().ShowWhenFinal = false;
        // The argument is not the wanted visibility: with false passed, the buttons appear or
        // vanish according to ShowWhenFinal and the game's completion.
        PanelChanger().ShowElement(false);
        ASSERT_EQ(ReplayButtons().alpha, 1.0f);
    }
};

TEST_F(MenuStoryScreens, TheSwitcherAndTheZonesPanelSlideAwayWithTheMenuAndComeBack) {
    StartAtTheMenu();
    if (HasFatalFailure()) {
        return;
    }
    eng::GameObject* switcher = Part("CastlesToggle");
    eng::GameObject* zones = Part("ZonesPanel");
    ASSERT_TRUE(switcher && zones);
    // Copied before the slide, as the later checks need the resting place and not the moving one.
    const eng::Vec2 place = eng::RectTransform::Of(*switcher)->anchoredPosition();
    EXPECT_TRUE(switcher->activeSelf());
    EXPECT_FALSE(zones->activeSelf()) << "held back: the first castle is not finished";
    ASSERT_TRUE(Root().GameFlow->UpgradesUIShowed);

    SwitchMenu(false);
    // 15 steps catch the slide halfway; the 20 after them make 35, enough for it to end and for
    // the switcher to be deactivated.
    Step(15);
    EXPECT_GT(eng::RectTransform::Of(*switcher)->anchoredPosition().x, place.x) << "sliding right";
    Step(20);
    EXPECT_FALSE(switcher->activeSelf());
    EXPECT_GT(eng::RectTransform::Of(*switcher)->anchoredPosition().x, 0.0f) << "past the right edge";
    EXPECT_FALSE(Root().GameFlow->UpgradesUIShowed);

    SwitchMenu(true);
    Step(35);
    EXPECT_TRUE(switcher->activeSelf());
    // Exact equality is intended: a return that stopped slightly off would add up over repeated
    // switches.
    EXPECT_EQ(eng::RectTransform::Of(*switcher)->anchoredPosition(), place);
    EXPECT_FALSE(zones->activeSelf());
    EXPECT_TRUE(Root().GameFlow->UpgradesUIShowed) << "the held-back zones panel counts as shown";
}

TEST_F(MenuStoryScreens, TheReplayButtonsShowOnlyWhenTheGamesCompletionMatchesThePanelsSetting) {
    StartAtTheMenu();
    if (HasFatalFailure()) {
        return;
    }
    // No castle is finished yet: the buttons show only for a panel that wants them before the end.
    for (const bool showWhenFinal : {true, false}) {
        // With no castle finished, true must hide the group (alpha 0) and false must show it
        // (alpha 1). Running true first also proves that a hidden group can be brought back.
        PanelChanger().ShowWhenFinal = showWhenFinal;
        PanelChanger().ShowElement(false);
        EXPECT_EQ(ReplayButtons().alpha, showWhenFinal ? 0.0f : 1.0f) << showWhenFinal;
        // Alpha alone is not enough, since a fully transparent group can still take clicks and
        // block what lies behind it.
        EXPECT_EQ(ReplayButtons().interactable, !showWhenFinal) << showWhenFinal;
        EXPECT_EQ(ReplayButtons().blocksRaycasts, !showWhenFinal) << showWhenFinal;
    }
}

TEST_F(MenuStoryScreens, ReplayingTheStoryOpensTheStoryWindowOverAnEmptiedMenuAndBringsTheMenuBack) {
    StartAtTheMenu();
    if (HasFatalFailure()) {
        return;
    }
    ShowReplayButtons();
    int finalEnds = 0;
    auto counter = rw::core::MethodContainer(this, [&finalEnds](const rw::core::EventDataPtr&) { ++finalEnds; });
    rw::core::EventManager::OnFinlayDialogEndedEvent += counter;

    Press("ButtonReplayStory");
    eng::GameObject* object = Window(UIConsts::FORM_ID::STORY_CHARACTER_WINDOW);
    ASSERT_NE(object, nullptr);
    auto& window = *object->GetComponent<rw::meta::ZizavoWindowUIController>();
    EXPECT_EQ(window._param, "replay");
    // Speeches are counted from 0, so this waits for the first line to be up before looking at the
    // menu.
    ASSERT_TRUE(RunUntil([&] { return window._currentSpeech == 0; }, 120, "the first line"));
    EXPECT_TRUE(RunUntil([&] { return !Part("CastlesToggle")->activeSelf(); }, 60, "the menu making way"));
    Step(); // the hidden reports apply on the next frame
    EXPECT_FALSE(Root().GameFlow->UpgradesUIShowed);

    // Both conditions are needed: the dialog can be over while its window is still open. The limit
    // is far higher than for the first line because the whole tale has to run with no press from
    // the test.
    ASSERT_TRUE(RunUntil([&] { return !window._isDialog && !object->activeSelf(); }, 3000, "the tale's end"));
    // The flag is polled because the menu comes back after the window has closed, not in the same
    // step.
    ASSERT_TRUE(RunUntil([&] { return Root().GameFlow->UpgradesUIShowed; }, 60, "the menu's return"));
    EXPECT_TRUE(Part("CastlesToggle")->activeSelf());
    EXPECT_EQ(finalEnds, 0) << "a replay ends quietly";
    rw::core::EventManager::OnFinlayDialogEndedEvent -= counter;

    // The window is kept: a second replay opens the same one again.
    Press("ButtonReplayStory");
    EXPECT_EQ(Window(UIConsts::FORM_ID::STORY_CHARACTER_WINDOW), object);
    EXPECT_TRUE(object->activeSelf());
}

TEST_F(MenuStoryScreens, ReplayingTheOutroTurnsItsPagesThenShowsTheFinalMessage) {
    StartAtTheMenu();
    if (HasFatalFailure()) {
        return;
    }
    ShowReplayButtons();
    Press("ButtonReplayOutro");
    eng::GameObject* object = Window(UIConsts::FORM_ID::OUTRO_WINDOW);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->activeSelf());
    eng::GameObject* canvas = Root().GameFlow->GetUICanvasObject();
    // The shadow is looked up on the canvas itself, not inside the outro's window.
    ASSERT_NE(canvas->FindChild(rw::ui::Outro::ShadowName), nullptr);

    auto& outro = *object->FindChild("Outro")->GetComponent<rw::ui::Outro>();
    // Each pass gives the page time to appear before pressing OK. The first two presses turn pages
    // and the third closes the outro, so a change in the number of pages has to change this count.
    for (int page = 0; page < 3; ++page) {
        Step(90);
        outro.ButtonOkOnClick();
    }
    Step(60);
    EXPECT_FALSE(object->activeSelf());
    eng::GameObject* confirm = Window(UIConsts::FORM_ID::CONFIRM_WINDOW);
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->activeSelf()) << "the final message follows the last page";
}

TEST_F(MenuStoryScreens, ReplayingTheIntroPlaysTheNarratedPictureWhichRemovesItself) {
    StartAtTheMenu();
    if (HasFatalFailure()) {
        return;
    }
    ShowReplayButtons();
    bool completed = false;
    auto done = rw::core::MethodContainer(this, [&completed](const rw::core::EventDataPtr&) { completed = true; });
    // Subscribed before the press, so that the end of the intro cannot be missed.
    rw::core::EventManager::OnIntroCompleteEvent += done;
    Press("ButtonReplayIntro");
    eng::GameObject* canvas = Root().GameFlow->GetUICanvasObject();
    ASSERT_NE(canvas->FindChild("Intro"), nullptr);
    // The event and the removal are separate results, and both must happen. The child is searched
    // for by name on each check, so no pointer to the destroyed object is kept.
    EXPECT_TRUE(RunUntil([&] { return completed && !canvas->FindChild("Intro"); }, 1200, "the intro's end"));
    rw::core::EventManager::OnIntroCompleteEvent -= done;
}

} // namespace
