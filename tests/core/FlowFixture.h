#pragma once
// A headless game for the start-up and flow tests: scenes named as the game's, a fake window
// builder in every scene but the start scene, fake windows, and root-object hooks that record
// what they were asked. The flow file is the fixture's own (FlowXml), in a temporary asset root.

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/KorvaneAdsManager.h"
#include "core/StartGamePoint.h"
#include "core/UiInterfaces.h"
#include "engine/core/Assets.h"
#include "engine/core/Tween.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace rwtest {

using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::GameFlow;
using rw::core::GameManager;
using rw::core::UIConsts;
using FORM_ID = UIConsts::FORM_ID;
using SCENE_ID = UIConsts::SCENE_ID;
using POP_UP_ID = UIConsts::POP_UP_ID;

// A window that opens and hides at once (no slide), as the window base class would report it.
class FakeWindow : public eng::Component, public rw::core::IWindow {
public:
    // The answer OpenForm gives to the flow. Set to false, it plays a window that refuses its
    // payload: opens still goes up, while the tests expect shows to stay as it was.
    bool acceptOpen = true;
    int shows = 0;
    int hides = 0;
    int reinits = 0;
    int opens = 0;
    // Raised with the hide event; the tutorial window sends "activeClicksCatcher".
    std::vector<std::string> extraHideKeys;

    bool OpenForm(const EventDataPtr&) override {
        ++opens;
        return acceptOpen;
    }
    void Show() override { ++shows; }
    // The order matters. The window leaves the open list first, because the flow's answer to the
    // hide event depends on whether that list is empty; raised earlier, the event would still find
    // this window there. The list is searched by object name, which the builder takes from the
    // form's name in the flow file.
    void Hide() override {
        ++hides;
        GameFlow* flow = GameManager::Instance()->GameFlow.get();
        flow->RemoveWindowFromOpenedList(gameObject().name());
        auto data = std::make_shared<rw::core::EventData>("CallOnHideWindowEvent");
        data->Set(rw::core::EventKeys::form, FormID);
        for (const auto& key : extraHideKeys) {
            data->Set(key, true);
        }
        EventManager::Current().CallOnHideWindowEvent(data);
        gameObject().SetActive(false);
    }
    void ReInit() override { ++reinits; }
    eng::GameObject& WindowObject() override { return gameObject(); }

protected:
    void Awake() override {
        // Makes Show reachable by name as well as through the interface, so both ways of showing a
        // window raise the same counter.
        RegisterCall("Show", [this] { Show(); });
    }
};

// A scene's window builder: builds a FakeWindow for every form whose layout "exists".
class FakeUiCreator : public eng::Component, public rw::core::IUiCreator {
public:
    // Form ids without a layout: CreateWindowFromXML builds nothing for them.
    std::set<FORM_ID> missingLayouts;
    int createUIsCalls = 0;
    std::vector<std::vector<POP_UP_ID>> popUpCalls;
    eng::GameObject* canvas = nullptr;
    eng::GameObject* catcher = nullptr;
    eng::Color catcherColor{0, 0, 0, 0};

    // Null when the form was not built or its object is gone: an entry can remain while its handle
    // is already empty, hence both checks.
    FakeWindow* Window(FORM_ID id) {
        auto it = _built.find(id);
        return it != _built.end() && it->second ? it->second->GetComponent<FakeWindow>() : nullptr;
    }

    eng::Component& CreatorComponent() override { return *this; }
    void CreateUIs(const rw::core::SceneData& sceneData) override {
        ++createUIsCalls;
        for (const auto& form : sceneData.Forms) {
            // Dynamic forms are left out here and exist only after the flow asks for them one by
            // one. In the main menu that is slot_machine.
            if (!form.Dynamic) {
                CreateWindowFromXML(form);
            }
        }
    }
    // Records each request as one list and builds nothing, so a test can check how often pop-ups
    // were asked for and which ones.
    void CreatePopUps(const std::vector<POP_UP_ID>& popUps) override { popUpCalls.push_back(popUps); }
    void CreateWindowFromXML(const rw::core::FormData& form) override {
        // A second request for a live window does nothing, so there is one window per form id. A
        // missing layout also returns silently; the flow has to notice that GetFormByID still
        // gives null.
        if (WindowExists(form.Id) || missingLayouts.contains(form.Id)) {
            return;
        }
        auto& e = eng::Engine::Current();
        eng::GameObject* w = e.CreateGameObject(form.Name, canvas);
        auto* c = w->AddComponent<FakeWindow>();
        c->FormID = form.Id;
        c->Dynamic = form.Dynamic;
        c->needFader = form.NeedFader;
        // Windows start hidden, so an active window in a test is one that something has opened.
        w->SetActive(false);
        _built[form.Id] = w;
    }
    eng::GameObject* GetFormByID(FORM_ID id) override {
        auto it = _built.find(id);
        return it == _built.end() ? nullptr : it->second.Get();
    }
    bool WindowExists(FORM_ID id) override { return GetFormByID(id) != nullptr; }
    void RemoveWindowsFromList(FORM_ID id) override { _built.erase(id); }
    eng::GameObject* GetClicksCatcher() override { return catcher; }
    eng::Color GetClicksCatcherColor() override { return catcherColor; }
    void SetClicksCatcherColor(eng::Color color) override { catcherColor = color; }
    eng::Tween TweenClicksCatcherColor(eng::Color to, float duration) override {
        // The tween reads and writes the member, not a drawn object, so tests see the colour by
        // reading catcherColor. Both lambdas hold this builder, which must outlive the tween.
        return eng::Tweens::To<eng::Color>([this] { return catcherColor; },
                                           [this](eng::Color c) { catcherColor = c; }, to, duration)
            .SetTarget(catcher);
    }
    eng::GameObject* GetUICamera() override { return nullptr; }
    eng::GameObject* GetUICanvas() override { return canvas; }
    eng::GameObject* GetUICanvasObject() override { return canvas; }

protected:
    void Awake() override {
        // The canvas and catcher are made in Awake so that they exist when Start hands this
        // builder to the flow. The catcher is the canvas's first child and starts hidden.
        auto& e = eng::Engine::Current();
        canvas = e.CreateGameObject("UICanvas");
        catcher = e.CreateGameObject("ClicksCatcher", canvas);
        catcher->SetActive(false);
    }
    void Start() override { GameManager::Instance()->GameFlow->InitInNewScene(this); }

private:
    // Handles rather than plain pointers, so that a destroyed window reads as null and
    // WindowExists turns false instead of leaving a dangling address.
    std::map<FORM_ID, eng::Handle<eng::GameObject>> _built;
};

// What the recording hooks see and answer.
struct FakeGame {
    int level = 5;
    bool levelWin = false;
    bool signedIn = false;
    bool syncing = false;
    bool introDone = true;
    bool tutorialAllows = true;
    bool interstitial = false;
    float musicVolume = 0.8f;
    float soundVolume = 0.7f;
    // Stays -1, which is no volume, until the setSoundVolume hook runs. Unlike the music volume,
    // this one is not written to calls.
    float lastSoundVolume = -1;
    int saves = 0;
    // Null until the flow asks for consent; StartGame answers through this pointer.
    rw::core::KorvaneAdsManager* consentAsked = nullptr;
    std::vector<std::string> calls;
    // Extra work of the profile save (a test makes it ask to quit again).
    std::function<void()> duringSave;
};

// The hooks keep a reference to game, not a copy: a test can change a field at any time and the
// next query sees it, but game must outlive the manager's hooks. Plain queries leave no entry in
// calls, so a test can compare the whole list with the actions it expects.
inline void WireFake(GameManager& gm, FakeGame& game) {
    auto& h = gm.hooks;
    // The hooks copy this helper, as it is gone when WireFake returns; the copies still write to
    // the same game.
    auto note = [&game](std::string s) { game.calls.push_back(std::move(s)); };
    h.currentLevelNumber = [&game] { return game.level; };
    h.isLevelWin = [&game] { return game.levelWin; };
    h.clearLevelWin = [&game, note] {
        note("clearLevelWin");
        game.levelWin = false;
    };
    h.profileMusicVolume = [&game] { return game.musicVolume; };
    h.profileSoundVolume = [&game] { return game.soundVolume; };
    h.saveProfile = [&game, note](std::function<void(bool)> callback) {
        note("save");
        ++game.saves;
        // Runs before the callback, so whatever the test does here happens while the save is still
        // unfinished. The callback then reports success within the same call, with no frame in
        // between.
        if (game.duringSave) {
            game.duringSave();
        }
        if (callback) {
            callback(true);
        }
    };
    h.loadGameData = [note] { note("loadGameData"); };
    h.loadLocalProfile = [note] { note("loadLocalProfile"); };
    h.initMusic = [note] { note("initMusic"); };
    h.setMusicVolume = [note](float v) { note(eng::Cat("musicVolume=", v)); };
    h.setSoundVolume = [&game](float v) { game.lastSoundVolume = v; };
    h.playMapTrack = [note] { note("playMapTrack"); };
    h.playMatch3Tracks = [note] { note("playMatch3Tracks"); };
    h.stopAllMusic = [note] { note("stopAllMusic"); };
    h.setCheatEnabled = [note](bool on) { note(on ? "cheats=true" : "cheats=false"); };
    h.requestConsent = [&game](rw::core::KorvaneAdsManager& ads) { game.consentAsked = &ads; };
    h.isSignedIn = [&game] { return game.signedIn; };
    h.isSyncing = [&game] { return game.syncing; };
    h.syncUserData = [note](std::function<void(bool)> callback) {
        note("sync");
        if (callback) {
            callback(true);
        }
    };
    h.isInterstitialShowing = [&game] { return game.interstitial; };
    h.levelIntroIsDone = [&game] { return game.introDone; };
    h.allowOpenWindowByTutorials = [&game] { return game.tutorialAllows; };
    h.clearCastleZoneSelection = [note] { note("castleReaction"); };
}

// Main menu and board name each other as the scene to preload. The same form can differ by scene:
// options_window has needFader false in the main menu and no such attribute on the board, where
// absent means dimmed. Tests rely on these entries, so a change here can shift their results.
inline constexpr const char* FlowXml = R"(<?xml version="1.0"?>
<GameFlow>
  <screens>
    <screen name="StartGameScene" preloadNextScene="" DesignResolutionWidth="1920" DesignResolutionHeight="1080" DesignMatchWidthOrHeight="1"/>
    <screen name="MainMenu" preloadNextScene="GameBoardScene" DesignResolutionWidth="1920" DesignResolutionHeight="1080" DesignMatchWidthOrHeight="1">
      <form type="1" name="main_menu" needFader="false"/>
      <form type="0" name="shop"/>
      <form type="0" name="options_window" needFader="false"/>
      <form type="0" name="confirm_window"/>
      <form type="0" name="slot_machine" dynamic="true"/>
      <form type="0" name="intro_outro_window"/>
      <form type="0" name="support_window"/>
    </screen>
    <screen name="MapScene" preloadNextScene="" DesignResolutionWidth="1920" DesignResolutionHeight="1080" DesignMatchWidthOrHeight="1"/>
    <screen name="GameBoardScene" preloadNextScene="MainMenu" DesignResolutionWidth="1920" DesignResolutionHeight="1080" DesignMatchWidthOrHeight="1">
      <form type="1" name="match_3_main_menu"/>
      <form type="0" name="options_window"/>
      <popup type="100" name="obstacle_pop-up"/>
      <popup type="100" name="treasure_chest_pop-up"/>
    </screen>
    <screen name="CreditsScene" preloadNextScene="" DesignResolutionWidth="1920" DesignResolutionHeight="1080" DesignMatchWidthOrHeight="1">
      <form type="1" name="credits"/>
    </screen>
    <screen name="EmptyScene" preloadNextScene="" DesignResolutionWidth="1920" DesignResolutionHeight="1080" DesignMatchWidthOrHeight="1"/>
    <screen name="IntroScene" preloadNextScene="" DesignResolutionWidth="1920" DesignResolutionHeight="1080" DesignMatchWidthOrHeight="1"/>
  </screens>
</GameFlow>
)";

class FlowTest : public EngineTest {
protected:
    void SetUp() override {
        // The base comes first because the lines below need its temporary folder and engine.
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        WriteFile(temp->path() / "assets" / "Data" / "GameFlow.xml", FlowXml);
        eng::Assets::SetRoot(temp->path() / "assets");
        GameManager::SetWiring([this](GameManager& gm) {
            // The fakes go in first, so extraWiring can replace single hooks. It is read when the
            // wiring runs, so a test sets it before StartGame.
            WireFake(gm, game);
            if (extraWiring) {
                extraWiring(gm);
            }
        });
        // The index is cast straight to the scene id, so SCENE_NAMES must list the scenes in the
        // order of SCENE_ID, counting from zero.
        for (size_t i = 0; i < UIConsts::SCENE_NAMES.size(); ++i) {
            const auto id = static_cast<SCENE_ID>(i);
            engine().RegisterScene(std::string(UIConsts::SCENE_NAMES[i]), [this, id](eng::Engine& e) {
                if (id == SCENE_ID::STARTSCENE) {
                    // The start scene gets no window builder, so Bound stays false there.
                    // startingScene is read when the scene is built, so a test may change it up to
                    // StartGame.
                    e.CreateGameObject("StartGamePoint")
                        ->AddComponent<rw::core::StartGamePoint>(startingScene);
                } else {
                    e.CreateGameObject("UICreator")->AddComponent<FakeUiCreator>();
                }
            });
        }
        _sceneListener = engine().AddSceneLoadedListener(
            [this](const std::string& name) { loadedScenes.push_back(name); });
        EventManager::OnShowLoaderEvent +=
            rw::core::MethodContainer(this, [this](const EventDataPtr&) { ++loaderShown; });
    }
    void TearDown() override {
        engine().RemoveSceneLoadedListener(_sceneListener);
        // The wiring lambda holds this fixture and must be dropped before the fixture dies, or a
        // later manager would call into a dead object. The asset root goes back last, after the
        // base teardown, because it is shared by the whole process.
        GameManager::SetWiring(nullptr);
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }

    // Loads the start scene and, unless told otherwise, gives consent at once.
    void StartGame(bool giveConsent = true) {
        engine().LoadScene(std::string(UIConsts::SceneName(SCENE_ID::STARTSCENE)));
        Step();
        // Cleared after the start scene has loaded, so the list holds only what the game loads
        // from here on.
        loadedScenes.clear();
        if (giveConsent && game.consentAsked) {
            game.consentAsked->OnAccepted(true);
        }
    }
    GameManager& gm() { return *GameManager::Instance(); }
    // The loaded scene's builder.
    FakeUiCreator& Creator() { return *engine().FindObjectOfType<FakeUiCreator>(); }
    GameFlow& flow() { return *gm().GameFlow; }
    // Both halves are needed: just after a scene request the old builder is still bound, and only
    // the pending transit shows that the change is not over.
    bool Bound() { return flow().UiCreator() != nullptr && !flow().IsTransitPending(); }
    // Starts the game into the main menu and waits until its interface is bound.
    void StartInMainMenu() {
        StartGame();
        ASSERT_TRUE(
            RunUntil([&] { return engine().ActiveSceneName() == "MainMenu" && Bound(); }, 200, "main menu"));
    }
    void EnterScene(SCENE_ID scene) {
        flow().TransitToScene(scene);
        WaitForScene(scene);
    }
    void WaitForScene(SCENE_ID scene) {
        const std::string name(UIConsts::SceneName(scene));
        // A fatal check ends only this helper, not the test that called it, so that test runs on
        // after a timeout.
        ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == name && Bound(); }, 200, name));
    }
    // The built window of that form id in the loaded scene, whoever holds it.
    FakeWindow* Window(FORM_ID id) {
        // Searches the engine rather than the builder, so windows are found when they are
        // inactive, moved to another parent or left without a builder.
        for (auto* w : engine().FindObjectsOfType<FakeWindow>(true)) {
            if (w->FormID == id) {
                return w;
            }
        }
        return nullptr;
    }
    void PressBack() {
        engine().input().KeyDown(eng::Key::Escape);
        // The key is released only after the frame has run, so that frame sees it held down.
        Step();
        engine().input().KeyUp(eng::Key::Escape);
    }
    void RequestForm(FORM_ID id, const std::string& tutorialId = "") {
        auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
        data->Set(rw::core::EventKeys::form, id);
        // With no tutorial id the key is left out of the payload altogether, rather than sent as
        // empty text.
        if (!tutorialId.empty()) {
            data->Set(rw::core::EventKeys::id, tutorialId);
        }
        EventManager::Current().CallOnOpenFormNeededEvent(data);
    }

    FakeGame game;
    std::function<void(GameManager&)> extraWiring;
    SCENE_ID startingScene = SCENE_ID::MAINMENU;
    std::vector<std::string> loadedScenes;
    int loaderShown = 0;

private:
    std::filesystem::path _savedRoot;
    int _sceneListener = 0;
};

} // namespace rwtest
