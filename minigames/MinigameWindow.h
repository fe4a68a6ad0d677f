#pragma once
// The window (MINIGAME_WINDOW) that hosts one minigame board at a time: a board obstacle's
// puzzle on the board scene, the merge game in the main menu, any board at any level in the
// developer test scene.
//
// An opening (OpenForm) names the kind ("type"), perhaps the obstacle ("obstacleId") and the
// level ("level"; default the kind's entry of UserData::MinigamesLevels). The board is created
// in a routine that does not hold up the opening: a board already held of the same kind is
// reused (no load), one of another kind is destroyed first. The content is the template named
// <kind name>"minigame" in the bundle of the same name; when it does not load, the info text
// says so and 2 s later the window completes as if the puzzle had been solved, so the obstacle
// never stays blocked by content the game lacks. A placed board gets the window's buttons at
// its ButtonsPos and SkipButtonPos, then ReloadFromData(level), then OnMinigameCreated.
//
// Per opening: the UI is off until the board is placed, on while it plays, disabled from a win
// or a granted skip until the window hides 2.6 s later. A win (the board calls "OnWinMinigame"
// by name) clears the obstacle's BlockedByMinigame and counts CompletePuzzle on the board
// scene, plays the completion animation, and then OnCompletePuzzleEvent; a close without a win
// raises OnMinigameCanceled and calls the board's OnClose. A board with _needClosingConfirm
// first pauses and asks the confirm window ("close" + kind name + "Minigame"); its yes answer
// (OnRuvureduvWindowClosingConfirmed, "closeWindow" true) closes.
//
// Each opening starts afresh: the obstacle id and the confirmed close belong to that opening
// only, so a later opening without an obstacle (the test scene, the merge game) never writes to
// or reports an obstacle of an earlier one, and a later close of a confirming board asks again.
// The completion and cancel events carry "id" only when the opening named an obstacle.
//
// The hidden window unloads its bundle; the board object stays held for the next opening.
// Layout parts, by child name: "MinigameButtons" holding "CloseBack/ButtonClose",
// "InfoBack/ButtonInfo", "RestartBack/ButtonRestart" and "ButtonSkipMinigame" (moved out to
// the window itself when created); the info pop-up (MinigameInfoShower) on "MinigameButtons",
// a PopupTrigger on the close and restart buttons. Missing parts are skipped. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "core/AssetBundle.h"
#include "core/EventManager.h"
#include "engine/core/Object.h"
#include "hud/MinigameInfoShower.h"
#include "hud/PopupTrigger.h"
#include "minigames/MinigameBase.h"
#include "ui/BaseUIController.h"

namespace rw::minigames {

class MinigameSkipWindowUIController;

class MinigameWindow : public ui::BaseUIController {
public:
    static constexpr const char* NotLoadedText = "Unfortunately, the mini-game hasn't been loaded";
    static constexpr const char* CompleteAnimationPath = "Prefabs/UI/minigame_window/MinigamesCompleteAnimation";
    static constexpr const char* SkipWindowTemplate = "MinigameSkipWindow";
    static constexpr float NotLoadedCompleteDelay = 2.0f;
    static constexpr float CompleteAnimationLife = 2.5f;
    static constexpr float CompleteDelay = 2.6f;

    MinigameWindow();

    eng::Handle<eng::GameObject> _minigameObj;
    eng::Handle<MinigameBase> _minigame;
    EMinigameType MinigameType = EMinigameType::None;
    int _level = 0;
    int _obstacleId = 0;
    eng::Handle<eng::GameObject> SkipMinigameButton;
    eng::Handle<eng::GameObject> buttonsTransf;
    eng::Handle<eng::GameObject> ButtonClose, ButtonInfo, ButtonRestart;
    eng::Handle<hud::MinigameInfoShower> InfoTrigger;
    eng::Handle<hud::PopupTrigger> CloseTrigger, RestartTrigger;
    bool _closingConfirmed = false;

    // Creates the board object of a content name under a parent, or null when the content
    // does not load: the bundle loader unless a test puts its own here. The answer may come
    // in a later frame.
    using BoardLoader = std::function<core::AssetTask<eng::GameObject*>(const std::string& contentName,
                                                                        eng::GameObject* parent)>;
    BoardLoader loadBoard;
    // Unloads a kind's bundle once the window has hidden (the bundle loader unless set).
    std::function<void(const std::string& bundleName)> unloadBundle;
    // Creates and shows the skip window (the scene's template cache unless set).
    std::function<void()> openSkipWindow;
    // The scene the window is on (the flow's current scene unless a test sets it): only the
    // board scene has obstacles and a level's quest count to write.
    std::function<core::UIConsts::SCENE_ID()> currentScene;
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    bool OpenForm(const core::EventDataPtr& data) override;
    bool OnBackKey() override;
    void OnHided() override;

    void ButtonCloseOnClick();
    void ButtonRestartOnClick();
    void ButtonInfoOnClick() {}
    void ButtonSkipMinigameOnClick();
    void OnWinMinigame(MinigameBase* board);
    void DisableUI();

    static EMinigameType GetMinigameTypeByObstacle(std::string_view obstacleTypeName);
    // "Pipesminigame", "InvisiblePaintingminigame".
    static std::string ContentName(EMinigameType type);

    bool HasObstacle() const { return _hasObstacle; }
    // From an opening until the window has hidden (the board scene builds the window parked,
    // before any opening).
    bool IsOpen() const { return _open; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    eng::Routine CreateMinigame(EMinigameType type, int level);
    void SetupUI(EMinigameType type, int level);
    void SetUIState(bool on);
    void SetButtonsInteractable(bool on);
    void CompleteAndHide();
    void RaiseWithId(core::EventChannel& channel, const char* eventName);
    // Writes BlockedByMinigame of the opening's obstacle, on the board scene only.
    void SetObstacleBlocked(bool blocked);
    bool OnBoardScene() const;
    const eng::ComponentTypeRegistry& Registry() const;

    void OnConfirmSkipPuzzle(const core::EventDataPtr& data);
    void OnSkipedPuzzleMessageShowed(const core::EventDataPtr& data);
    void ShowDimBack(bool on);
    void OnClosingConfirmed(const core::EventDataPtr& data);

    bool _hasObstacle = false;
    bool _open = false;
    // Set from a win, a skip or a failed load until the next opening: the close button and
    // a second completion do nothing then.
    bool _finishing = false;
    int _opening = 0;
};

} // namespace rw::minigames
