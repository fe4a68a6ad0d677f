// Start-up, the root object's rules (focus, quit, back key) and the ads facade's consent.

#include <gtest/gtest.h>

#include "core/ProjectCoreHelper.h"
#include "core/SceneFader.h"
#include "engine/core/Prefs.h"
#include "tests/core/FlowFixture.h"

namespace {

using namespace rwtest;

class Startup : public FlowTest {};

TEST_F(Startup, InitializeRunsEveryStepInItsPlace) {
    std::vector<std::string> seen;
    // Keeps the callback handed to the account services' hook, so the test can report their
    // success at a moment of its choice.
    std::function<void()> firebaseReady;
    extraWiring = [&](GameManager& m) {
        // Notes a hook together with the newest entry of the initialisation trace, which shows the
        // step it ran in. The hooks are called after this wiring function has returned, so they
        // copy this helper instead of referring to it.
        auto at = [&seen, &m](const std::string& what) {
            seen.push_back(what + "@" + m.InitializeTrace().back());
        };
        auto& h = m.hooks;
        h.startLocalisation = [at, &m] {
            EXPECT_NE(m.EventManager, nullptr);
            at("localisation");
        };
        h.createGameData = [at](GameManager&) { at("gameData"); };
        h.createPlayerSettings = [at](GameManager& g) {
            // Together with the opposite check in the next hook, this pins the creation of the
            // game flow between the player settings and the server statistics.
            EXPECT_FALSE(g.GameFlow);
            at("settings");
        };
        h.createServerStatistic = [at](GameManager& g) {
            EXPECT_TRUE(g.GameFlow);
            at("qstat");
        };
        h.addFirebaseManager = [at, &firebaseReady](GameManager&, std::function<void()> ready) {
            at("firebase");
            firebaseReady = std::move(ready);
        };
        h.startAnalytics = [at] { at("analytics"); };
        h.addAppLovinAdsManager = [at](GameManager& g) {
            // The project helper has to appear after this step and before the remote tuning, whose
            // hook expects it.
            EXPECT_FALSE(g.projectHelper);
            at("appLovin");
        };
        h.addRemoteTuning = [at](GameManager& g) {
            EXPECT_TRUE(g.projectHelper);
            at("tuning");
        };
        h.addDailyRewardMechanics = [at](GameManager&) { at("dailyReward"); };
        h.addSafeArea = [at, this](GameManager&) {
            // The ads facade must not exist yet at the safe area, but must have asked for consent
            // by the time of the push notifications, which places its start between the two.
            EXPECT_EQ(engine().FindObjectOfType<rw::core::KorvaneAdsManager>(), nullptr);
            at("safeArea");
        };
        h.initPushNotifications = [at, this] {
            EXPECT_NE(game.consentAsked, nullptr); // the ads facade's Init has run
            at("push");
        };
        h.addPlayFab = [at](GameManager&) { at("playFab"); };
        h.startSecondAnalytics = [at] { at("secondAnalytics"); };
    };
    StartGame(false);

    std::vector<std::string> expectedSteps(GameManager::kInitializeSteps.begin(),
                                           GameManager::kInitializeSteps.end());
    // The trace is compared with the published list, so a step that is added, dropped or moved has
    // to be changed in both places.
    EXPECT_EQ(gm().InitializeTrace(), expectedSteps);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "localisation@Localer.Init", "gameData@GameData", "settings@PlayerSettings",
                        "qstat@QStat", "firebase@FirebaseManager", "appLovin@AppLovinAdsManager",
                        "tuning@QRemoteTuningVariables", "dailyReward@DailyRewardMechanics",
                        "safeArea@SafeArea", "push@KorvanePushNotificationsManager.Initialize",
                        "playFab@KorvanePlayFab", "secondAnalytics@SecondAnalytics"}));
    // Analytics start only once the account services report success.
    ASSERT_TRUE(firebaseReady);
    firebaseReady();
    // Initialisation is over by now, so the newest trace entry is still its last step and the text
    // ends in SecondAnalytics although that hook started nothing here.
    EXPECT_EQ(seen.back(), "analytics@SecondAnalytics");

    // The rest of the start point's creation, after Initialize.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"initMusic", "loadGameData", "loadLocalProfile",
                                                    "musicVolume=0.8", "cheats=false", "playMapTrack"}));
    EXPECT_EQ(engine().targetFrameRate, 60);
    EXPECT_EQ(eng::Tweens::Manager().Capacity(), 800u);
    EXPECT_EQ(gm().gameObject().GetComponent<rw::core::ProjectCoreHelper>(), gm().projectHelper.Get());
}

TEST_F(Startup, TheStartRoutineWaitsForConsentThenChangesToTheMainMenu) {
    std::vector<std::string> loadedEvents;
    // Subscribed before the game starts, so that the first scene-loaded event is not missed.
    EventManager::OnSceneLoadedEvent += rw::core::MethodContainer(this, [&](const EventDataPtr& ob) {
        ASSERT_TRUE(ob);
        EXPECT_EQ(ob->Get<std::string>(rw::core::EventData::EventIdKey), "CallOnSceneLoadedEvent");
        loadedEvents.push_back(ob->Get<std::string>(rw::core::EventKeys::sceneName));
        // Checked for the first event only, because the test enters further scenes later and the
        // counts no longer hold there.
        if (loadedEvents.size() == 1) {
            // The interface is built before the scene-loaded event, the menu shown after it.
            EXPECT_EQ(Creator().createUIsCalls, 1);
            ASSERT_NE(Creator().Window(FORM_ID::MAIN_MENU), nullptr);
            EXPECT_EQ(Creator().Window(FORM_ID::MAIN_MENU)->shows, 0);
        }
    });
    StartGame(false);
    ASSERT_NE(game.consentAsked, nullptr);
    EXPECT_FALSE(game.consentAsked->finishedInit);

    // No consent yet: the game stays on the start scene.
    Step(60);
    EXPECT_EQ(engine().ActiveSceneName(), "StartGameScene");
    EXPECT_EQ(loaderShown, 0);
    EXPECT_FALSE(flow().IsTransitPending());

    // The answer is stored in the preferences and releases the start routine, which has been
    // waiting since the start.
    game.consentAsked->OnAccepted(true);
    EXPECT_EQ(eng::Prefs::GetInt("GDPRAccepted"), 1);
    ASSERT_TRUE(RunUntil([&] { return loaderShown == 1; }, 5, "the loader"));
    EXPECT_TRUE(flow().IsTransitPending());
    const double asked = engine().time().time;
    // Leaving the start scene shows no fade.
    EXPECT_EQ(engine().FindObjectOfType<rw::core::SceneFader>(), nullptr);

    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }, 60, "the scene load"));
    // Half a second passes between showing the loader and the load. Time moves in whole steps,
    // hence the tolerance of one and a half steps at sixty to the second.
    EXPECT_NEAR(engine().time().time - asked, 0.5, 1.5 / 60);
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(loaderShown, 2); // again when the load starts
    EXPECT_EQ(flow().PreviousScene, SCENE_ID::STARTSCENE);
    EXPECT_EQ(flow().CurrentScene(), SCENE_ID::MAINMENU);

    ASSERT_TRUE(RunUntil([&] { return Bound(); }, 5, "the interface"));
    EXPECT_EQ(loadedEvents, std::vector<std::string>{"MainMenu"});
    // One call with an empty list of pop-ups, not an absence of calls.
    EXPECT_EQ(Creator().popUpCalls, (std::vector<std::vector<POP_UP_ID>>{{}}));
    EXPECT_NE(std::find(game.calls.begin(), game.calls.end(), "clearLevelWin"), game.calls.end());
    FakeWindow* menu = Creator().Window(FORM_ID::MAIN_MENU);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->shows, 1);
    // With no other window open, the menu is both the base window and the active one.
    EXPECT_EQ(GameFlow::BaseWindow().Get(), &menu->gameObject());
    EXPECT_EQ(GameFlow::CurrentActiveWindow().Get(), &menu->gameObject());
    EXPECT_EQ(GameFlow::CurrentActiveWindowId(), FORM_ID::MAIN_MENU);
    ASSERT_EQ(flow().ScenePreloads().size(), 1u);
    auto preload = flow().ScenePreloads().at(SCENE_ID::MATCH3);
    // The board is loaded ahead but held back, so that it does not replace the menu by itself.
    EXPECT_FALSE(preload->allowSceneActivation);

    // The sound fades back in over 0.49 s.
    Step(31);
    EXPECT_FLOAT_EQ(game.lastSoundVolume, 0.7f);

    // Each scene is preloaded once per run.
    EnterScene(SCENE_ID::CREDITS_SCENE);
    EnterScene(SCENE_ID::MAINMENU);
    ASSERT_EQ(flow().ScenePreloads().size(), 1u);
    // The same object as before the detour through the credits, so the second visit to the menu
    // did not start another preload.
    EXPECT_EQ(flow().ScenePreloads().at(SCENE_ID::MATCH3), preload);
}

TEST_F(Startup, StoredConsentFinishesTheAdsStartAtOnce) {
    // Has to be stored before the start, as the ads facade reads it while it initialises and then
    // skips the question.
    eng::Prefs::SetInt("GDPRAccepted", 1);
    StartGame(false);
    EXPECT_EQ(game.consentAsked, nullptr);
    auto* ads = rw::core::KorvaneAdsManager::Instance();
    EXPECT_TRUE(ads->finishedInit);
    EXPECT_TRUE(ads->GDPRAccepted);
    EXPECT_TRUE(log.Contains("GDPR already accepted"));
    EXPECT_TRUE(RunUntil([&] { return loaderShown == 1; }, 5, "the loader"));
}

TEST_F(Startup, WithNoStartingSceneTheGameStaysInTheStartScene) {
    startingScene = SCENE_ID::NONE;
    StartGame();
    Step(90);
    EXPECT_EQ(engine().ActiveSceneName(), "StartGameScene");
    // Initialisation still runs in full; only the scene change is left out.
    EXPECT_EQ(gm().InitializeTrace().size(), GameManager::kInitializeSteps.size());
    EXPECT_EQ(loaderShown, 0);
}

TEST_F(Startup, APlayerOnLevelOneStartsOnTheBoard) {
    game.level = 1;
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "GameBoardScene" && Bound(); }, 200,
                         "the board"));
    // The flow names the main menu as the previous scene although it was never loaded: the list of
    // loaded scenes holds the board alone.
    EXPECT_EQ(flow().PreviousScene, SCENE_ID::MAINMENU);
    EXPECT_EQ(flow().CurrentScene(), SCENE_ID::MATCH3);
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"GameBoardScene"});
    EXPECT_NE(std::find(game.calls.begin(), game.calls.end(), "playMatch3Tracks"), game.calls.end());
    EXPECT_EQ(std::find(game.calls.begin(), game.calls.end(), "playMapTrack"), game.calls.end());
    // The board's pop-ups, in file order.
    EXPECT_EQ(Creator().popUpCalls, (std::vector<std::vector<POP_UP_ID>>{
                                        {POP_UP_ID::OBSTACLE_POP_UP, POP_UP_ID::TREASURE_CHEST_POP_UP}}));
}

TEST_F(Startup, AfterTheRootObjectIsDestroyedNoSecondOneIsMade) {
    log.ExpectWarning(
        "[Singleton] Instance 'GameManager' already destroyed on application quit. Won't create "
        "again - returning null.");
    StartInMainMenu();
    // Leaves a scene change pending at the moment the root object is destroyed.
    flow().TransitToScene(SCENE_ID::CREDITS_SCENE);
    engine().Destroy(&gm().gameObject());
    Step();
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(log.Count("already destroyed on application quit"), 2);
    EXPECT_TRUE(engine().FindObjectsOfType<GameManager>(true).empty());
    // The flow went with it: its handlers and its pending scene change are gone.
    RequestForm(FORM_ID::OPTIONS_WINDOW);
    EventManager::Current().CallOnHideWindowEvent(nullptr);
    // Longer than the half second between the request and the load, so a surviving scene change
    // would show here.
    Step(60);
    EXPECT_EQ(engine().ActiveSceneName(), "MainMenu");
}

// --- focus, quit and the back key

struct FocusCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    SCENE_ID scene;
    bool focus;
    bool levelWin;
    bool signedIn;
    bool syncing;
    std::vector<std::string> expected;
};

class Focus : public FlowTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(Focus, SavesOrComparesTheCloudCopyByScene) {
    const FocusCase& c = GetParam();
    StartInMainMenu();
    if (c.scene != SCENE_ID::MAINMENU) {
        EnterScene(c.scene);
    }
    // Written to the same list as the profile calls, so the order of the level save and the
    // profile save can be compared.
    EventManager::OnNeedSaveLevelEvent +=
        rw::core::MethodContainer(this, [this](const EventDataPtr&) { game.calls.push_back("saveLevel"); });
    // Focus has to be lost before it can be gained. The calls made by that loss are cleared, and
    // the case's flags are set only afterwards, so they affect nothing but the change under test.
    if (c.focus) {
        engine().SetFocus(false);
    }
    game.calls.clear();
    game.levelWin = c.levelWin;
    game.signedIn = c.signedIn;
    game.syncing = c.syncing;
    engine().SetFocus(c.focus);
    EXPECT_EQ(game.calls, c.expected);
}

const std::vector<std::string> kNothing;

// Losing focus saves the profile in the main menu, signed in or not. On the board the level is
// saved first, unless it is already won, when nothing is saved. In the intro nothing is saved, and
// the cloud copy is compared only if signed in. Gaining focus compares when signed in, unless a
// comparison is already running.
INSTANTIATE_TEST_SUITE_P(
    Rules, Focus,
    ::testing::Values(
        FocusCase{"LostInMainMenuSaves", SCENE_ID::MAINMENU, false, false, false, false, {"save"}},
        FocusCase{"LostInMainMenuSignedInOnlySaves", SCENE_ID::MAINMENU, false, false, true, false, {"save"}},
        FocusCase{"LostOnBoardSavesLevelFirst",
                  SCENE_ID::MATCH3,
                  false,
                  false,
                  false,
                  false,
                  {"saveLevel", "save"}},
        FocusCase{"LostOnBoardAfterWinSavesNothing", SCENE_ID::MATCH3, false, true, false, false, kNothing},
        FocusCase{"LostInIntroSignedInCompares", SCENE_ID::INTRO_SCENE, false, false, true, false, {"sync"}},
        FocusCase{"LostInIntroNotSignedInDoesNothing", SCENE_ID::INTRO_SCENE, false, false, false, false,
                  kNothing},
        FocusCase{"GainedSignedInCompares", SCENE_ID::MAINMENU, true, false, true, false, {"sync"}},
        FocusCase{"GainedWhileSyncingDoesNothing", SCENE_ID::MAINMENU, true, false, true, true, kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup, SyncTheGameWhenNotSignedInAnswersAtOnce) {
    StartInMainMenu();
    bool answered = false;
    // The variable takes the passed value and no step runs before the check, so the callback has
    // to be called within SyncTheGame itself and with true.
    gm().SyncTheGame([&](bool ok) { answered = ok; });
    EXPECT_TRUE(answered);
    EXPECT_TRUE(log.Contains("NOt Logged"));
}

TEST_F(Startup, TheBackKeyMinimisesOnlyWhenNothingIsOpen) {
    StartInMainMenu();
    PressBack();
    // The count is cumulative, so an unchanged number after a later key press means that press did
    // not minimise the game.
    EXPECT_EQ(engine().backgroundRequests(), 1);

    flow().AddActivePopupToList("donkey_pop-up");
    PressBack();
    EXPECT_EQ(engine().backgroundRequests(), 1);
    // Taken off the list again, since it would otherwise block the back key in the following
    // checks and hide the effect of the windows.
    flow().RemoveActivePopUpFromList("donkey_pop-up");

    RequestForm(FORM_ID::SHOP);
    PressBack();
    EXPECT_EQ(engine().backgroundRequests(), 1);
    // Passing true minimises the game even with the shop open, which the back key just refused to
    // do.
    gm().MinimizeApp(true);
    EXPECT_EQ(engine().backgroundRequests(), 2);
    Window(FORM_ID::SHOP)->Hide();

    RequestForm(FORM_ID::CONFIRM_WINDOW);
    // Must hold before the last press, or the unchanged count would not be due to the confirm
    // window.
    ASSERT_TRUE(flow().IsConfirmWindow());
    PressBack();
    EXPECT_EQ(engine().backgroundRequests(), 2);
}

struct QuitCase {
    const char* name;
    bool farewellFirst; // the confirm window's farewell button, then the quit notice
    bool quitFromSave;  // the save itself asks to quit again
    bool levelWin;
};

class Quit : public FlowTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(Quit, OnTheBoardSavesTheLevelThenTheProfileOnce) {
    const QuitCase& c = GetParam();
    StartInMainMenu();
    EnterScene(SCENE_ID::MATCH3);
    std::vector<std::string> levelSaves;
    // Collects the event's id for its own check and adds to the shared call list, which shows that
    // the level is saved before the profile.
    EventManager::OnNeedSaveLevelEvent += rw::core::MethodContainer(this, [&](const EventDataPtr& ob) {
        ASSERT_TRUE(ob);
        levelSaves.push_back(ob->Get<std::string>(rw::core::EventData::EventIdKey));
        game.calls.push_back("saveLevel");
    });
    game.levelWin = c.levelWin;
    if (c.quitFromSave) {
        // Asks to quit again while the save is still running, which must not begin a second one.
        game.duringSave = [this] { GameManager::Instance()->TryApplicationQuit(); };
    }
    game.calls.clear();
    if (c.farewellFirst) {
        flow().ExitGame();
        EXPECT_TRUE(engine().QuitRequested());
    }
    // Sent in every case. After the farewell button it is the second request to quit, and the one
    // save and the single log line below show that the work is not repeated.
    engine().Quit();

    std::vector<std::string> expected{"stopAllMusic"};
    // A won level is not saved again, but the profile still is.
    if (!c.levelWin) {
        expected.push_back("saveLevel");
    }
    expected.push_back("save");
    EXPECT_EQ(game.calls, expected);
    EXPECT_EQ(game.saves, 1);
    EXPECT_EQ(log.Count("Saving data before exit"), 1);
    if (!c.levelWin) {
        EXPECT_EQ(levelSaves, std::vector<std::string>{"OnNeedSaveLevelEvent"});
    }
    EXPECT_TRUE(engine().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Paths, Quit,
                         ::testing::Values(QuitCase{"QuitNotice", false, false, false},
                                           QuitCase{"FarewellButtonThenQuitNotice", true, false, false},
                                           QuitCase{"QuitAskedFromInsideTheSave", false, true, false},
                                           QuitCase{"WonLevelIsNotSaved", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
