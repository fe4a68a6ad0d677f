// The scene and window flow: the flow file, scene changes and their fade, opening windows,
// the open-window stack with its click catcher, the pop-up registry and the UI lock.

#include <gtest/gtest.h>

#include "core/SceneFader.h"
#include "tests/core/FlowFixture.h"

namespace {

using namespace rwtest;

class Flow : public FlowTest {
protected:
    // The order is fixed: OpenCase::catcher holds the same states as 0, 1 and 2, and the test
    // compares them by casting.
    enum class Catcher { Hidden, Clear, Dimmed };
    // The catcher once its colour tween has ended.
    Catcher CatcherState() {
        // 31 frames are a little over half a second at 60 frames a second. Each call therefore
        // moves the game on, so checks that depend on the exact frame belong before it.
        Step(31);
        FakeUiCreator& c = Creator();
        if (!c.catcher->activeSelf()) {
            return Catcher::Hidden;
        }
        // Only the alpha is judged. Anything up to 0.59 counts as clear, so a dimming tween that
        // stopped halfway would show up as Clear.
        return c.catcherColor.a > 0.59f ? Catcher::Dimmed : Catcher::Clear;
    }
    // The position among the parent's children; two results compare only when both objects have
    // the same parent.
    int IndexOf(eng::GameObject* o) { return o->transform().GetSiblingIndex(); }
};

// --- the flow file

TEST_F(Flow, TheFlowFileIsReadEntryByEntryAndBadPartsAreReported) {
    // Announced before the load, since the file below is broken on purpose and the flow reports
    // errors while reading it.
    log.ExpectError("GameFlow: ");
    // Replaces the file that SetUp wrote. It must happen before StartGame, when the flow reads it.
    WriteFile(temp->path() / "assets" / "Data" / "GameFlow.xml", R"(<?xml version="1.0"?>
<Root>
  <other><screen name="Ignored" preloadNextScene="" DesignResolutionWidth="" DesignResolutionHeight="" DesignMatchWidthOrHeight=""/></other>
  <screens>
    <screen name="MainMenu" preloadNextScene="MapScene" DesignResolutionWidth="1280" DesignResolutionHeight="" DesignMatchWidthOrHeight="0.5">
      <form type="1" name="main_menu"/>
      <form type="0" name="shop" dynamic="TRUE" needFader="yes"/>
      <form type="5" name="credits"/>
      <form type="100" name="obstacle_pop-up" dynamic="maybe"/>
      <form name="options_window"/>
      <form type="1" name="match_3_main_menu" needFader="False"/>
      <form type="0" name="no_such_window"/>
    </screen>
    <screen name="MainMenu" preloadNextScene="" DesignResolutionWidth="1" DesignResolutionHeight="1" DesignMatchWidthOrHeight="1"/>
    <screen name="MapScene" DesignResolutionWidth="wide" DesignResolutionHeight="1080" DesignMatchWidthOrHeight="1"/>
    <group name="CreditsScene" preloadNextScene="" DesignResolutionWidth="1920" DesignResolutionHeight="1080" DesignMatchWidthOrHeight="1">
      <form type="1" name="credits"/>
    </group>
    <screen preloadNextScene="" DesignResolutionWidth="1" DesignResolutionHeight="1" DesignMatchWidthOrHeight="1"/>
  </screens>
</Root>
)");
    StartGame();
    const auto& scenes = flow().ScenesData();
    // MainMenu, MapScene and CreditsScene. The screen under <other>, the second MainMenu and the
    // screen without a name add nothing.
    EXPECT_EQ(scenes.size(), 3u);
    EXPECT_FALSE(scenes.contains("Ignored"));

    // The first MainMenu entry stands: its width is 1280, where the repeated entry would have
    // given 1.
    const rw::core::SceneData& menu = scenes.at("MainMenu");
    EXPECT_EQ(menu.PreloadSceneName, SCENE_ID::MAP);
    EXPECT_EQ(menu.DesignResolutionWidth, 1280);
    EXPECT_EQ(menu.DesignResolutionHeight, 0); // empty keeps the default
    EXPECT_FLOAT_EQ(menu.DesignMatchWidthOrHeight, 0.5f);
    ASSERT_EQ(menu.Forms.size(), 4u); // type 5, type 100 and the entry without a type are skipped
    EXPECT_EQ(menu.Forms[0].Id, FORM_ID::MAIN_MENU);
    EXPECT_TRUE(menu.Forms[0].NeedFader); // absent means dimmed
    EXPECT_EQ(menu.Forms[1].Id, FORM_ID::SHOP);
    EXPECT_TRUE(menu.Forms[1].Dynamic);    // letter case ignored
    EXPECT_FALSE(menu.Forms[1].NeedFader); // any other text means clear
    EXPECT_FALSE(menu.Forms[2].NeedFader);
    // An unknown window name is reported, yet its entry stays in the list with the id NONE, so
    // code walking Forms must expect that id.
    EXPECT_EQ(menu.Forms[3].Id, FORM_ID::NONE);
    EXPECT_EQ(menu.Menu, "match_3_main_menu"); // the last type-1 entry

    // Text that is no number is reported and leaves the width at 0, just as an empty value does,
    // though the empty height above is not among the expected reports.
    EXPECT_EQ(scenes.at("MapScene").DesignResolutionWidth, 0);
    EXPECT_TRUE(scenes.at("CreditsScene").Forms.empty()); // only <screen> elements have windows
    // Type 100 entries are pop-ups and are kept apart from Forms. The bad dynamic flag is reported
    // but does not cost the entry its place.
    EXPECT_EQ(flow().ReadScenePopUps("MainMenu"), std::vector<POP_UP_ID>{POP_UP_ID::OBSTACLE_POP_UP});

    for (const char* what :
         {"GameFlow: dynamic 'maybe' is no flag", "GameFlow: missing type of entry 'options_window'",
          "GameFlow: window 'no_such_window' is no form", "GameFlow: scene 'MainMenu' given twice",
          "GameFlow: missing preloadNextScene of scene 'MapScene'", "GameFlow: DesignResolutionWidth 'wide'",
          "GameFlow: scene <screen> without a name"}) {
        // Exactly one report each, counted after the pop-ups were read as well, so a part reported
        // again by that read would fail here.
        EXPECT_EQ(log.Count(what), 1) << what;
    }
}

// --- scene changes

TEST_F(Flow, TheFadeAndTheLoaderFollowTheScenesLeftAndEntered) {
    struct Case {
        SCENE_ID from, to;
        bool fade, loader;
    };
    // The rows form a chain: each starts in the scene where the one before ended, so a row cannot
    // be moved or removed alone. Only leaving the empty scene goes without a fade, and only the
    // two intro changes go without a loader.
    const Case cases[] = {
        {SCENE_ID::MAINMENU, SCENE_ID::CREDITS_SCENE, true, true},
        {SCENE_ID::CREDITS_SCENE, SCENE_ID::EMPTY_SCENE, true, true},
        {SCENE_ID::EMPTY_SCENE, SCENE_ID::MAINMENU, false, true},
        {SCENE_ID::MAINMENU, SCENE_ID::INTRO_SCENE, true, false},
        {SCENE_ID::INTRO_SCENE, SCENE_ID::MAINMENU, true, false},
    };
    StartInMainMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::Cat(EnumName(c.from), " -> ", EnumName(c.to)));
        ASSERT_EQ(flow().CurrentScene(), c.from);
        auto* fader = engine().FindObjectOfType<rw::core::SceneFader>();
        // The previous row's fade may still be clearing after its scene is bound. Left running, it
        // would spoil the alpha read 15 frames into this change.
        ASSERT_TRUE(!fader || RunUntil([&] { return fader->Alpha() == 0; }, 200, "the last fade"));
        const int loaderBefore = loaderShown;
        flow().TransitToScene(c.to);
        Step(15);
        // Looked up again, since a fader may have been created by the request just made. With none
        // at all, the alpha counts as 0.
        fader = engine().FindObjectOfType<rw::core::SceneFader>();
        const float quarter = fader ? fader->Alpha() : 0;
        WaitForScene(c.to);
        // Compared as a difference, because starting the game and the earlier rows have already
        // raised the counter.
        EXPECT_EQ(loaderShown - loaderBefore, c.loader ? 1 : 0);
        if (c.fade) {
            // 15 frames are 0.25 s, half of the half-second fade, so the alpha should be near 0.5.
            EXPECT_NEAR(quarter, 0.5f, 0.05f);
        } else {
            EXPECT_EQ(quarter, 0);
        }
    }
}

TEST_F(Flow, TheFadeCoversHalfASecondInHoldsAndClearsHalfASecondOut) {
    StartInMainMenu();
    flow().TransitToScene(SCENE_ID::CREDITS_SCENE);
    // The frames add up over the calls: 15, 30, 70, 88 and 108. The fader is looked up after each
    // step, so no pointer is kept across the scene load.
    auto alphaAfter = [&](int frames) {
        Step(frames);
        return engine().FindObjectOfType<rw::core::SceneFader>()->Alpha();
    };
    EXPECT_NEAR(alphaAfter(15), 0.5f, 0.05f); // 0.25 s
    EXPECT_NEAR(alphaAfter(15), 1.0f, 0.01f); // 0.5 s: black as the load starts
    EXPECT_EQ(engine().ActiveSceneName(), "CreditsScene");
    EXPECT_FLOAT_EQ(alphaAfter(40), 1.0f);    // 1.17 s: held
    // Half clear at 1.47 s, with half a second to clear, puts the start of the clearing near 1.22
    // s and its end near 1.72 s. The last check at 1.8 s is therefore past the end.
    EXPECT_NEAR(alphaAfter(18), 0.5f, 0.05f); // 1.47 s
    EXPECT_EQ(alphaAfter(20), 0.0f);          // 1.8 s: clear
}

// A load starts 30 frames after its request. The map was due at frame 30 and the credits, asked
// for at frame 12, are due at frame 42. The check at frame 37 falls between them, so an empty list
// proves that the first request was dropped and that the second started its own full wait.
TEST_F(Flow, ASecondRequestBeforeTheLoadReplacesThePendingOne) {
    StartInMainMenu();
    loadedScenes.clear();
    flow().TransitToScene(SCENE_ID::MAP);
    Step(12);
    flow().TransitToScene(SCENE_ID::CREDITS_SCENE);
    Step(25); // 0.62 s after the first request: it must not have run
    EXPECT_TRUE(loadedScenes.empty());
    EXPECT_EQ(flow().CurrentScene(), SCENE_ID::MAINMENU);
    // Bound alone is enough here: it stays false while the transit is pending, although the main
    // menu's builder is still there.
    ASSERT_TRUE(RunUntil([&] { return Bound(); }, 60, "the credits"));
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"CreditsScene"});
    // The map was never entered, so it must not appear as the previous scene.
    EXPECT_EQ(flow().PreviousScene, SCENE_ID::MAINMENU);
    EXPECT_EQ(loaderShown, 3); // start routine, first load, this load
}

TEST_F(Flow, AHeldPreloadIsActivatedWhenTheGameChangesToItsScene) {
    StartInMainMenu();
    // The main menu names the board as its next scene, so the preload already exists once the menu
    // is bound. A copy is kept to follow this same operation through the later scene changes.
    auto preload = flow().ScenePreloads().at(SCENE_ID::MATCH3);
    // Another scene loads at once and leaves the preload held.
    EnterScene(SCENE_ID::CREDITS_SCENE);
    EXPECT_FALSE(preload->allowSceneActivation);
    EXPECT_FALSE(preload->isDone);
    EnterScene(SCENE_ID::MAINMENU);
    // The second visit to the menu must not have replaced the held preload: the operation taken at
    // the start is the one that completes now.
    EnterScene(SCENE_ID::MATCH3);
    EXPECT_TRUE(preload->allowSceneActivation);
    EXPECT_TRUE(preload->isDone);
    // One load in total, so the change used the preload and did not load the board again beside
    // it.
    EXPECT_EQ(std::count(loadedScenes.begin(), loadedScenes.end(), "GameBoardScene"), 1);
}

// --- opening windows on request

struct OpenCase {
    const char* name;
    FORM_ID id;
    std::string tutorialId;
    std::vector<FORM_ID> openedBefore;
    bool opened;
    // Checked when opened.
    bool pushed = false;
    int catcher = 0; // 0 hidden, 1 clear, 2 dimmed
    SCENE_ID scene = SCENE_ID::MAINMENU;
    // The cases fill this struct by position, so a new field belongs at the end; put in between,
    // it would shift the values of the longer cases without an error.
    bool introDone = true, tutorialAllows = true, refusesPayload = false, noLayout = false, unbound = false;
};

class OpenForm : public Flow, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenForm, FollowsTheRefusalRulesInOrder) {
    const OpenCase& c = GetParam();
    StartInMainMenu();
    if (c.scene != SCENE_ID::MAINMENU) {
        EnterScene(c.scene);
    }
    for (FORM_ID before : c.openedBefore) {
        // The earlier windows open before the case's conditions are set, so that a closed intro or
        // tutorial gate cannot refuse them.
        RequestForm(before);
        ASSERT_EQ(Window(before)->shows, 1);
    }
    game.introDone = c.introDone;
    game.tutorialAllows = c.tutorialAllows;
    // This has an effect only on a window not yet built, which is why its case uses the dynamic
    // slot machine; the other windows of the scene already exist by now.
    if (c.noLayout) {
        Creator().missingLayouts.insert(c.id);
    }
    if (FakeWindow* w = Window(c.id)) {
        w->acceptOpen = !c.refusesPayload;
    }
    if (c.unbound) {
        // The windows hang on a canvas object of their own, not on the builder, so they outlive it
        // and their counters can still be read afterwards.
        engine().Destroy(&Creator().gameObject());
        Step();
    }
    const size_t stackBefore = flow().openedWindowsList.size();
    // A dynamic window may not exist yet, in which case its first show has to bring the count from
    // 0 to 1.
    const int showsBefore = Window(c.id) ? Window(c.id)->shows : 0;
    int arrows = 0;
    EventManager::OnArrowShowingFinished += rw::core::MethodContainer(this, [&](const EventDataPtr& ob) {
        ++arrows;
        EXPECT_TRUE(ob->Get<bool>(rw::core::EventKeys::destroyPlayNextArrow));
        EXPECT_TRUE(ob->Get<bool>(rw::core::EventKeys::destroyDonkeyArrow));
    });
    // Drops what the start-up recorded, so that the list compared below holds only the hooks
    // called by this one request.
    game.calls.clear();

    RequestForm(c.id, c.tutorialId);

    FakeWindow* w = Window(c.id);
    // Exactly one more show is required. The repeated shop goes from 1 to 2, while a refused
    // window keeps its old count or was never built.
    const bool opened = w && w->shows == showsBefore + 1;
    EXPECT_EQ(opened, c.opened);
    if (!c.opened || !w) {
        return;
    }
    EXPECT_TRUE(w->gameObject().activeSelf());
    // The confirm window is tracked apart from the others: it has its own flag and handle, joins
    // no stack and raises no arrow event.
    if (c.id == FORM_ID::CONFIRM_WINDOW) {
        EXPECT_TRUE(flow().IsConfirmWindow());
        EXPECT_EQ(GameFlow::CurrentConfirmWindow().Get(), &w->gameObject());
        EXPECT_EQ(flow().openedWindowsList.size(), stackBefore);
        EXPECT_EQ(arrows, 0);
        return;
    }
    EXPECT_TRUE(flow().IsSomeForm());
    EXPECT_EQ(GameFlow::CurrentActiveWindowId(), c.id);
    EXPECT_EQ(GameFlow::CurrentActiveWindow().Get(), &w->gameObject());
    // The repeated shop counts as pushed too: the stack grows from 1 to 2 though both entries are
    // the same window.
    EXPECT_EQ(flow().openedWindowsList.size(), stackBefore + (c.pushed ? 1 : 0));
    const bool mainMenu = c.scene == SCENE_ID::MAINMENU;
    EXPECT_EQ(arrows, mainMenu ? 1 : 0);
    // The castle hook must be the only recorded call in the main menu. On the board, the list must
    // differ from that.
    EXPECT_EQ(game.calls == std::vector<std::string>{"castleReaction"}, mainMenu);
    // Kept for the end, because reading the catcher runs 31 more frames.
    EXPECT_EQ(static_cast<int>(CatcherState()), c.catcher);
}

// In each case the values after the list of earlier windows are opened, pushed, catcher, scene and
// then the five condition flags. BoardRefusesBeforeTheIntroEnds thus reads: not opened, not
// pushed, catcher 0, MATCH3, introDone false. For a refused case pushed and catcher are never
// checked. The name becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, OpenForm,
    ::testing::Values(
        OpenCase{"PlainWindowGetsADimmedCatcher", FORM_ID::OPTIONS_WINDOW, "", {}, true, false, 2},
        OpenCase{"ShopGoesOnTheStack", FORM_ID::SHOP, "", {}, true, true, 2},
        OpenCase{"DynamicWindowIsBuiltOnRequest", FORM_ID::SLOT_MACHINE, "", {}, true, true, 2},
        OpenCase{"RefusedWhileTheConfirmWindowIsOpen",
                 FORM_ID::OPTIONS_WINDOW,
                 "",
                 {FORM_ID::CONFIRM_WINDOW},
                 false},
        OpenCase{"ConfirmWindowOpensOverTheShop", FORM_ID::CONFIRM_WINDOW, "", {FORM_ID::SHOP}, true},
        OpenCase{"RefusedWhileAnotherWindowIsOpen", FORM_ID::OPTIONS_WINDOW, "", {FORM_ID::SHOP}, false},
        OpenCase{"RepeatedShopPasses", FORM_ID::SHOP, "", {FORM_ID::SHOP}, true, true, 2},
        OpenCase{
            "RepeatedOtherWindowIsRefused", FORM_ID::OPTIONS_WINDOW, "", {FORM_ID::OPTIONS_WINDOW}, false},
        OpenCase{"BoardRefusesBeforeTheIntroEnds",
                 FORM_ID::OPTIONS_WINDOW,
                 "",
                 {},
                 false,
                 false,
                 0,
                 SCENE_ID::MATCH3,
                 false},
        OpenCase{
            "BoardOpensAfterTheIntro", FORM_ID::OPTIONS_WINDOW, "", {}, true, false, 2, SCENE_ID::MATCH3},
        OpenCase{"RefusedWhileTheTutorialForbids",
                 FORM_ID::OPTIONS_WINDOW,
                 "",
                 {},
                 false,
                 false,
                 0,
                 SCENE_ID::MAINMENU,
                 true,
                 false},
        OpenCase{"RefusedWithNoInterfaceBound",
                 FORM_ID::OPTIONS_WINDOW,
                 "",
                 {},
                 false,
                 false,
                 0,
                 SCENE_ID::MAINMENU,
                 true,
                 true,
                 false,
                 false,
                 true},
        OpenCase{"RefusedWhenTheSceneDoesNotListIt", FORM_ID::CREDITS, "", {}, false},
        OpenCase{"RefusedWhenTheLayoutIsMissing",
                 FORM_ID::SLOT_MACHINE,
                 "",
                 {},
                 false,
                 false,
                 0,
                 SCENE_ID::MAINMENU,
                 true,
                 true,
                 false,
                 true},
        OpenCase{"RefusedByTheWindowItself",
                 FORM_ID::OPTIONS_WINDOW,
                 "",
                 {},
                 false,
                 false,
                 0,
                 SCENE_ID::MAINMENU,
                 true,
                 true,
                 true},
        OpenCase{"TutorialWindow34HasNoCatcher", FORM_ID::TUTOR, "34", {}, true, false, 0},
        OpenCase{"TutorialWindowOtherwiseHasAClearCatcher", FORM_ID::TUTOR, "12", {}, true, false, 1},
        OpenCase{"IntroOutroWindowHasAClearCatcher", FORM_ID::INTRO_OUTRO_WINDOW, "", {}, true, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Flow, AWindowBuiltOnItsFirstRequestStaysBuiltWhenRefused) {
    StartInMainMenu();
    RequestForm(FORM_ID::SHOP);
    ASSERT_FALSE(Creator().WindowExists(FORM_ID::SLOT_MACHINE));
    RequestForm(FORM_ID::SLOT_MACHINE); // built, then refused: the shop is open
    // The flow builds the window before it applies the refusal rules, so a refused request still
    // leaves a built, hidden window that the next request can use.
    ASSERT_TRUE(Creator().WindowExists(FORM_ID::SLOT_MACHINE));
    EXPECT_EQ(Window(FORM_ID::SLOT_MACHINE)->shows, 0);
    // Hiding the shop empties the stack and ends the state that caused the refusal.
    Window(FORM_ID::SHOP)->Hide();
    RequestForm(FORM_ID::SLOT_MACHINE);
    EXPECT_EQ(Window(FORM_ID::SLOT_MACHINE)->shows, 1);
    // A destroyed dynamic window is forgotten and built anew.
    engine().Destroy(&Window(FORM_ID::SLOT_MACHINE)->gameObject());
    flow().OnDestroyWindow(FORM_ID::SLOT_MACHINE);
    Step();
    EXPECT_FALSE(Creator().WindowExists(FORM_ID::SLOT_MACHINE));
}

TEST_F(Flow, DirectOpenersKeepTheirOwnRules) {
    StartInMainMenu();
    RequestForm(FORM_ID::SHOP);

    // From the template cache: no refusal rule, re-initialised, pushed.
    flow().OpenPrefabCacheForm(FORM_ID::OPTIONS_WINDOW, true);
    // Opened while the shop is active, where the same window on request is refused, as the case
    // RefusedWhileAnotherWindowIsOpen shows.
    FakeWindow* options = Window(FORM_ID::OPTIONS_WINDOW);
    EXPECT_EQ(options->shows, 1);
    EXPECT_EQ(options->reinits, 1);
    EXPECT_EQ(flow().openedWindowsList.back().Get(), &options->gameObject());
    EXPECT_EQ(GameFlow::CurrentActiveWindowId(), FORM_ID::SHOP); // left as it was

    // Shown by id: refused for the window already active, else shown without the stack.
    flow().ShowFormFromID(FORM_ID::SHOP);
    // Still 1, from the first request: asking by id for the active window shows nothing.
    EXPECT_EQ(Window(FORM_ID::SHOP)->shows, 1);
    const size_t stack = flow().openedWindowsList.size();
    flow().ShowFormFromID(FORM_ID::TUTOR);
    EXPECT_EQ(Window(FORM_ID::TUTOR)->shows, 1);
    EXPECT_EQ(flow().openedWindowsList.size(), stack);
    // Unlike the template-cache opener, showing by id does change the active window, though it
    // leaves the stack alone.
    EXPECT_EQ(GameFlow::CurrentActiveWindowId(), FORM_ID::TUTOR);

    // A window registering itself: refused when it is the active one.
    EXPECT_FALSE(flow().TryToChangeActiveForm(Window(FORM_ID::TUTOR)));
    EXPECT_TRUE(flow().TryToChangeActiveForm(Window(FORM_ID::INTRO_OUTRO_WINDOW)));
    // Two attempts but one new entry: the refused window must not be pushed.
    EXPECT_EQ(flow().openedWindowsList.size(), stack + 1);
}

// --- the open-window stack and the click catcher

TEST_F(Flow, TheCatcherSitsRightBelowTheTopWindow) {
    StartInMainMenu();
    FakeUiCreator& ui = Creator();
    RequestForm(FORM_ID::SHOP);
    FakeWindow* shop = Window(FORM_ID::SHOP);
    // The builder creates the catcher first and main_menu before the shop, so this holds only if
    // the flow has rearranged the canvas's children.
    EXPECT_EQ(IndexOf(ui.catcher), IndexOf(&shop->gameObject()) - 1);
    EXPECT_EQ(CatcherState(), Catcher::Dimmed);

    // A window under another parent takes the catcher with it; it asks for no fader.
    FakeWindow* options = Window(FORM_ID::OPTIONS_WINDOW);
    eng::GameObject* exitCanvas = engine().CreateGameObject("ExitCanvas");
    // An extra child, so that the expected order is Sibling, catcher, window. Without it, a
    // catcher simply put first would pass as well.
    engine().CreateGameObject("Sibling", exitCanvas);
    options->gameObject().transform().SetParent(&exitCanvas->transform(), false);
    flow().AddWindowToOpenedList(&options->gameObject());
    EXPECT_EQ(ui.catcher->parent(), exitCanvas);
    EXPECT_EQ(IndexOf(ui.catcher), IndexOf(&options->gameObject()) - 1);
    // Added straight to the list, this window follows its needFader flag of false and gets a clear
    // catcher. The same window opened by request gets a dimmed one, as the case
    // PlainWindowGetsADimmedCatcher shows.
    EXPECT_EQ(CatcherState(), Catcher::Clear);
    EXPECT_TRUE(flow().ContainsWindowInTheOpenedList(FORM_ID::OPTIONS_WINDOW));

    // A tap on the catcher hides the top window; the catcher goes back below the shop.
    flow().ClickCatcherOnClick();
    EXPECT_EQ(options->hides, 1);
    EXPECT_EQ(ui.catcher->parent(), ui.canvas);
    EXPECT_EQ(IndexOf(ui.catcher), IndexOf(&shop->gameObject()) - 1);
    EXPECT_EQ(CatcherState(), Catcher::Dimmed);
    // The flag stays set because the shop is still on the stack; it falls only once the last
    // window has gone.
    EXPECT_TRUE(flow().IsSomeForm());

    // A window that went away is dropped at the next removal and never counts.
    flow().AddWindowToOpenedList(&Window(FORM_ID::TUTOR)->gameObject());
    engine().Destroy(&Window(FORM_ID::TUTOR)->gameObject());
    Step();
    // The list may still hold an entry for the destroyed window, but its empty handle matches no
    // form id.
    EXPECT_FALSE(flow().ContainsWindowInTheOpenedList(FORM_ID::TUTOR));
    shop->Hide();
    // One hide clears both entries: the shop by name and the dead one along with it. If the dead
    // entry stayed, the stack would never count as empty and the catcher would remain.
    EXPECT_TRUE(flow().openedWindowsList.empty());
    EXPECT_FALSE(flow().IsSomeForm());
    EXPECT_EQ(CatcherState(), Catcher::Hidden);
}

TEST_F(Flow, HideEventsClearOnlyWhatTheirPayloadSays) {
    StartInMainMenu();
    RequestForm(FORM_ID::SHOP);
    RequestForm(FORM_ID::CONFIRM_WINDOW);
    ASSERT_TRUE(flow().IsConfirmWindow());
    auto confirmHidden = std::make_shared<rw::core::EventData>("CallOnHideWindowEvent");
    // This key makes the event speak of the confirm window only, so the shop's flag below must
    // survive it.
    confirmHidden->Set(rw::core::EventKeys::confirm_window, true);
    EventManager::Current().CallOnHideWindowEvent(confirmHidden);
    EXPECT_FALSE(flow().IsConfirmWindow());
    EXPECT_TRUE(flow().IsSomeForm());

    // With the stack not empty, a hiding window leaves the flag and the catcher.
    EventManager::Current().CallOnHideWindowEvent(nullptr);
    // The null payload also shows that a hide event without data is accepted.
    EXPECT_TRUE(flow().IsSomeForm());
    EXPECT_EQ(CatcherState(), Catcher::Dimmed);

    // The tutorial window is not on the stack and keeps the catcher shown as it hides.
    Window(FORM_ID::SHOP)->Hide();
    RequestForm(FORM_ID::TUTOR, "12");
    FakeWindow* tutor = Window(FORM_ID::TUTOR);
    // Hiding the shop has emptied the stack, so this key alone is what keeps the catcher on
    // screen. The open flag is still cleared.
    tutor->extraHideKeys = {rw::core::EventKeys::activeClicksCatcher};
    tutor->Hide();
    EXPECT_FALSE(flow().IsSomeForm());
    // Clear rather than Dimmed: the catcher keeps the look that the tutorial window gave it.
    EXPECT_EQ(CatcherState(), Catcher::Clear);
}

// --- pop-up registry and UI lock

TEST_F(Flow, APopUpRegisteredTwiceNeedsTwoRemovals) {
    StartInMainMenu();
    flow().AddActivePopupToList("obstacle_pop-up");
    flow().AddActivePopupToList("obstacle_pop-up");
    flow().RemoveActivePopUpFromList("obstacle_pop-up");
    // The registry keeps duplicates: two entries less one leaves one. A set of names would already
    // be empty here.
    EXPECT_TRUE(flow().IsActivePopUp());
    EXPECT_TRUE(flow().CheckActivePopup("obstacle_pop-up"));
    flow().RemoveActivePopUpFromList("obstacle_pop-up");
    EXPECT_FALSE(flow().IsActivePopUp());
    // A scene change empties the registry.
    flow().AddActivePopupToList("main_menu");
    // The entry is never removed by hand, so only the scene change can have cleared it.
    EnterScene(SCENE_ID::CREDITS_SCENE);
    EXPECT_FALSE(flow().IsActivePopUp());
}

TEST_F(Flow, UnlockEmptiesTheListTheCallerGave) {
    StartInMainMenu();
    // Shared with the flow, so changes on either side are seen by the other. A caller who needs
    // the names after an unlock must keep a copy.
    auto allowed = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"PlayButton"});
    flow().SetBlockUI(allowed);
    EXPECT_TRUE(flow().IsClickAllowed("PlayButton"));
    EXPECT_FALSE(flow().IsClickAllowed("ShopButton"));
    allowed->push_back("ShopButton"); // the lock reads the caller's list itself
    EXPECT_TRUE(flow().IsClickAllowed("ShopButton"));
    flow().UnlockUI();
    EXPECT_TRUE(allowed->empty());
    // After the unlock a name that was never listed passes: the emptied list means no lock, not a
    // lock that allows nothing.
    EXPECT_TRUE(flow().IsClickAllowed("Anything"));

    // A scene change unlocks too.
    allowed->push_back("PlayButton");
    // Set again because the unlock above released the lock; refilling the list alone would not
    // bring it back.
    flow().SetBlockUI(allowed);
    flow().TransitToScene(SCENE_ID::CREDITS_SCENE);
    // No frame has run since the request, so the unlock happens at once when the change is asked
    // for, not when the new scene loads.
    EXPECT_TRUE(allowed->empty());
    EXPECT_FALSE(flow().IsUIBlocked());
}

} // namespace
