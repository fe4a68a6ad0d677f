#pragma once
// The scene and window flow: which scene is loaded and which window is in front.
//
// One GameFlow exists per run, owned by the root object (GameManager::GameFlow) and created by
// GameManager::Initialize. It reads "Data/GameFlow" once, changes scenes with a fade and the
// loading splash, binds each new scene's interface builder (IUiCreator) and builds the scene's
// windows and pop-ups through it, opens windows on request (OnOpenFormNeededEvent) one at a
// time under a fixed list of refusal rules, keeps the open-window stack with the click catcher
// right below its top, a registry of open pop-up names, a UI lock, and ends the game.
//
// Scene change, in time:
//   TransitToScene   music rule, UI lock off, fade starts (not from the start or empty scene),
//                    the delayed part is scheduled 0.5 s later (when the screen is black).
//   delayed part     UI lock off, PreviousScene/current scene set, builder unbound, pop-up
//                    registry cleared, level-1 rule, loader event, scene load.
//   InitInNewScene   the new scene's builder binds itself: windows and pop-ups are built, the
//                    scene-loaded event is raised, the background menu shown, the preload
//                    started, the sound fades back in.
// Where this class differs from a plain reading of the flow's rules, on purpose:
//   a. A TransitToScene during the 0.5 s before the load replaces the pending delayed part: only
//      the last request is loaded, so no intermediate scene is built, started and torn down.
//      PreviousScene is then the scene actually left.
//   b. A scene preloaded in the background (held back) is activated when the game changes to
//      it, instead of being loaded a second time; a scene without a held load loads at once.
//   c. ExitGame runs once per run: a second quit request (the quit notice after the farewell
//      button, or a request made from inside the quit handling) does not stop music, save and
//      log again.
//
// Lifetime: the builder and windows are held by weak handles, so whatever went with its scene
// reads as absent. The three event handlers are subscribed for the flow's life. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventData.h"
#include "core/UIConsts.h"
#include "core/UiInterfaces.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace rw::core {

class GameManager;

// One window entry of a scene in the flow file.
struct FormData {
    UIConsts::FORM_ID Id = UIConsts::FORM_ID::NONE; // NONE when Name is in no form-name entry
    std::string Name;
    int Type = 0;          // 0 an ordinary window, 1 the scene's background menu
    bool Dynamic = false;  // built on its first request instead of with the scene
    bool NeedFader = true; // the click catcher behind it is dimmed
};

// One scene of the flow file.
struct SceneData {
    std::string Name;
    std::vector<FormData> Forms; // types 0 and 1, in file order
    std::string Menu;            // the name of the last type-1 window
    UIConsts::SCENE_ID PreloadSceneName = UIConsts::SCENE_ID::NONE;
    int DesignResolutionWidth = 0;
    int DesignResolutionHeight = 0;
    // Kept with the scene; the builder computes the canvas match itself.
    float DesignMatchWidthOrHeight = 1.0f;

    // The scene's entry of that form id, or nullptr.
    const FormData* FindForm(UIConsts::FORM_ID id) const;
};

class GameFlow {
public:
    using FORM_ID = UIConsts::FORM_ID;
    using SCENE_ID = UIConsts::SCENE_ID;
    using POP_UP_ID = UIConsts::POP_UP_ID;

    static constexpr std::string_view FlowPath = "Data/GameFlow";
    static constexpr float FadeTime = 0.5f;     // fade to black, and back
    static constexpr float FadeHoldTime = 0.7f; // black held across the load
    static constexpr float RestoreSoundTime = 0.49f;
    static constexpr eng::Color FadeColor{0, 0, 0, 1};
    static constexpr eng::Color ClearColor{0, 0, 0, 0};
    static constexpr std::string_view ExitLogText = "Saving data before exit";
    // Malformed flow entries: "GameFlow: <what> in Data/GameFlow" (error); the entry's bad part
    // keeps its default and reading goes on.
    static constexpr std::string_view MalformedText = "GameFlow: ";

    // Reads the flow file and subscribes the handlers. The owner outlives the flow.
    explicit GameFlow(GameManager& owner);
    ~GameFlow();
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // --- scenes
    void TransitToScene(SCENE_ID nextScene);
    // Called by the new scene's builder when it starts, after it has made its canvas.
    void InitInNewScene(IUiCreator* uiCreator);
    SCENE_ID CurrentScene() const { return _currentScene; }
    const std::map<std::string, SceneData, std::less<>>& ScenesData() const { return _scenesData; }
    // The pop-up ids the flow file lists for that scene (read from the file again).
    std::vector<POP_UP_ID> ReadScenePopUps(std::string_view sceneName) const;
    // True while a scene change waits for its delayed part.
    bool IsTransitPending() const { return _pendingTransit.IsActive(); }
    // The scene the pending change goes to (NONE when none is pending).
    SCENE_ID PendingTransitScene() const { return IsTransitPending() ? _pendingScene : SCENE_ID::NONE; }
    // The background loads started this run, by scene.
    const std::map<SCENE_ID, std::shared_ptr<eng::AsyncOperation>>& ScenePreloads() const {
        return _scenePreloadersOperations;
    }

    // --- windows
    void ShowFormFromID(FORM_ID id);
    void OpenPrefabCacheForm(FORM_ID id, bool reinit);
    bool TryToChangeActiveForm(IWindow* window);
    void ShowFinishLevelWindow();
    bool IsSomeWindow() const { return _isSomeForm || _isConfirmWindow; }
    bool IsSomeForm() const { return _isSomeForm; }
    bool IsConfirmWindow() const { return _isConfirmWindow; }
    void OnDestroyWindow(FORM_ID id);
    eng::GameObject* GetFormFromID(FORM_ID id) const;
    eng::GameObject* GetUICamera() const;
    eng::GameObject* GetUICanvas() const;
    eng::GameObject* GetUICanvasObject() const;
    // The bound builder, or nullptr while none is bound (or it went with its scene).
    IUiCreator* UiCreator() const;

    // --- the open-window stack and the click catcher
    void AddWindowToOpenedList(eng::GameObject* window);
    void RemoveWindowFromOpenedList(std::string_view windowName);
    bool ContainsWindowInTheOpenedList(FORM_ID id) const;
    void ClickCatcherOnClick();
    void ShowClicksCatcher(bool clear, bool customOrder);
    void HideClicksCatcher();

    // --- open pop-up names (duplicates allowed)
    void AddActivePopupToList(std::string_view name);
    void RemoveActivePopUpFromList(std::string_view name);
    bool CheckActivePopup(std::string_view name) const;
    bool IsActivePopUp() const { return !openedPopUps.empty(); }

    // --- UI lock. The caller keeps the list; the lock uses that very list as its ignore list
    // and UnlockUI empties it in place.
    void SetBlockUI(std::shared_ptr<std::vector<std::string>> ignore);
    void UnlockUI();
    bool IsClickAllowed(std::string_view objectName) const;
    bool IsUIBlocked() const { return _isUIBlocked; }

    void RestoreSoundVolume();
    void ExitGame();

    // --- event handlers
    void OnOpenFormNeededEvent(const EventDataPtr& ob);
    void OnHideWindowEvent(const EventDataPtr& ob);
    void OnWindowFaderNeeded(const EventDataPtr& ob);

    // --- fields other subsystems read and write directly
    SCENE_ID PreviousScene = SCENE_ID::NONE;
    std::vector<eng::Handle<eng::GameObject>> openedWindowsList; // last = top
    std::vector<std::string> openedPopUps;
    bool showingTutorialWindow = false;
    bool UpgradesUIShowed = false;

    // --- class-wide fields; they belong to the running engine (a new engine starts clear).
    static eng::Handle<eng::GameObject>& CurrentActiveWindow();
    static eng::Handle<eng::GameObject>& CurrentConfirmWindow();
    static FORM_ID& CurrentActiveWindowId(); // 0 until the first scene's interface is built
    static POP_UP_ID& CurrentActivePopUp();
    static eng::Handle<eng::GameObject>& BaseWindow();

private:
    struct ClassWide;
    static ClassWide& Statics();

    void ReadFlowFile();
    void RunDelayedTransit(SCENE_ID nextScene);
    void LoadCurrentScene();
    void StartPreload(SCENE_ID scene);
    void PlaceClicksCatcher();
    void MainMenuReaction();
    void DropGoneWindows();
    int CurrentLevelNumber() const;

    GameManager& _owner;
    SCENE_ID _currentScene = SCENE_ID::STARTSCENE;
    std::string _currentBackgroundMenu;
    std::map<std::string, SceneData, std::less<>> _scenesData;
    bool _isSomeForm = false;
    bool _isConfirmWindow = false;
    eng::Handle<eng::Component> _uiCreator;
    std::map<SCENE_ID, std::shared_ptr<eng::AsyncOperation>> _scenePreloadersOperations;
    bool _isUIBlocked = false;
    std::shared_ptr<std::vector<std::string>> _UIBlockIgnore;
    eng::Tween _pendingTransit;
    SCENE_ID _pendingScene = SCENE_ID::NONE;
    bool _exitStarted = false;
};

} // namespace rw::core
