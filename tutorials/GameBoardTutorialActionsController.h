#pragma once
// One board step of a tutorial: picks the cells the step is about (the frame cells), dims the
// board with the tutorial fader, lifts those cells above it and lets only them be touched,
// shows hint outlines and a pointer arrow, and reports completion through its callback when the
// board event it waits for comes.
//
// The director adds one controller per board step (MainTutorialsManager::InitGameBoardAction)
// and keeps it in GBTutorialController; the step's TutorialAction (GameBoardTutorialAction)
// takes it down in its Destroy. Ending, three ways:
// - finishing (the move was made, the obstacle opened, ...): pointer hits and obstacles back
//   on, the cells put back, the arrow removed, then the completion below;
// - completing (SendCallback): the fader fades out, FaderIsActivated clears and the callback
//   runs; counters and item checks complete this way and leave the rest as it is;
// - being taken down before either (the tutorial was pre-empted, the director went): the step
//   leaves nothing behind: cells put back, fader out, arrow gone, and the director's
//   FaderIsActivated, GameplayIsBlocked and ObstaclesIsBlocked cleared.
// TearDown removes the subscriptions at once (the engine only sweeps a destroyed component at
// the end of the frame), so a step taken down never hears another board event.
//
// A step whose arrow has nothing to point at finishes through its own completion, once, so
// nothing of it stays subscribed to complete a later step.

#include <functional>
#include <string_view>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/BoardRecords.h"
#include "tutorials/TutorialAction.h"
#include "tutorials/TutorialData.h"
#include "ui/TutorialCallback.h"

namespace rw::board {
class Cell;
class MatchBoard;
} // namespace rw::board
namespace rw::ui {
class SimpleInfoPopUp;
}

namespace rw::tutorials {

class MainTutorialsManager;
class TutorialFaderBehaviour;
class TutorialWindowController;

// A draw-order group: the object and its children drawn in one sorting layer (and order, when
// given), whatever their own. The renderers' own layers and orders are kept and put back when
// the group goes (Remove).
class TutorialDrawOrderGroup : public eng::Component {
public:
    // Gives the object a group in the layer, or reuses the one it has; order < 0 keeps each
    // renderer's own order.
    static TutorialDrawOrderGroup* Lift(eng::GameObject* object, std::string_view layer, int order = -1);
    // Puts the object's renderers back, leaving its group inert; nothing when it has none.
    static void Remove(eng::GameObject* object);

    std::string sortingLayerName;
    int sortingOrder = -1;

protected:
    void OnDestroy() override { Restore(); }

private:
    struct Saved {
        eng::Handle<eng::SpriteRenderer> renderer;
        std::string layer;
        int order = 0;
    };
    void Apply();
    void Restore();
    std::vector<Saved> _saved;
    bool _applied = false;
};

class GameBoardTutorialActionsController : public eng::Component, public ui::ITutorialCallback {
public:
    using BoardData = TutorialNodeData::TutorialGameBoardData;
    using Condition = BoardData::TutorialGameBoardCondition;
    using LinkedType = TutorialNodeData::TutorialArrowData::LinkedObjectType;
    using BoardPos = rw::profile::BoardPos;

    static constexpr const char* DestroyedText = "GAME BOARD TUTORIALS MANAGER HAS BEEN DESTROYED!";
    static constexpr const char* NoFrameCellsText = "Failed callback. Frame cells are not found";
    static constexpr const char* MoveNotOnBoardText =
        "The board does not hold the tutorial's forced swap; the step is skipped";
    static constexpr const char* WindowFailureText =
        "error status of tutorial closing window action.(GameBoardTutorialActionsController";
    static constexpr const char* NoArrowTargetText = "Board tutorial arrow has no target; the step ends: ";
    static constexpr const char* NoFaderText = "Template not found: TutorialGameBoardFader";
    static constexpr const char* MoveButtonPath = "match_3_main_menu/ObstacleMoveButton";
    static constexpr const char* SpecialChipValue = "special_chip";
    static constexpr int BaseTileOrder = 1;
    static constexpr int TileOrder = 2;
    static constexpr int ChipOrder = 3;
    static constexpr int BlockerOrder = 4;
    // Level 10 teaches the gate and its move button.
    static constexpr int GateLevel = 10;
    static constexpr BoardPos GateLevelCell{16, 5};
    static constexpr BoardPos PortalArrowCell{40, 14};
    static constexpr BoardPos ChestArrowCell{10, 4};
    static constexpr float ObstacleCameraTime = 0.85f;
    static constexpr float BackToAreaCameraTime = 1.0f;

    void Initialize(const BoardData& data, MainTutorialsManager& director, std::function<void()> callback);
    // Lifts and marks the frame cells for the step's condition.
    void ConfigureCells(rw::board::MatchBoard& board);
    // ui::ITutorialCallback: completes the step (fader out, FaderIsActivated cleared, callback).
    const std::function<void()>& ActionCallback() const override { return callbackAction; }
    void SetActionCallback(std::function<void()> action) override { callbackAction = std::move(action); }
    void SendCallback() override;
    // Finishes the step: pointer hits and obstacles back, cells restored, arrow removed, then
    // SendCallback and the level's analytics records.
    void FinishAction();
    // Undoes the lifting and the marks of the frame cells.
    void RestoreUsedCellsOrder();
    // The lock object of the obstacle (the first with a lock, by id), lifted into the hint layer.
    eng::GameObject* GetObstacleLockGameObjectById(int id);
    // Removes the subscriptions and the callback; a step that had not completed is also taken
    // down fully (cells, fader, arrow, pointer hits, the director's board flags). Once.
    void TearDown();
    bool IsCompleted() const { return _completed; }

    // Where the controller finds the board; unset, the scene's MatchManager (tests set one).
    static void SetBoardSource(std::function<rw::board::MatchBoard*()> source);
    // Where the idle-move counter gets its tutorial window; unset, the director's
    // GetNewTutorialWindow (tests set one).
    static void SetWindowSource(std::function<TutorialWindowController*()> source);

    std::function<void()> callbackAction;
    eng::Handle<MainTutorialsManager> mainTutorialsManager;
    eng::Handle<TutorialFaderBehaviour> tutorialFader;
    Condition tutorialCondition = Condition::Match3;
    int obstacleID = 0;
    eng::Handle<eng::GameObject> tutorialArrow;
    eng::Handle<eng::GameObject> obstacleLock;
    std::string sortingLayerName;
    int amountWithoutMoves = 0;
    eng::Handle<ui::SimpleInfoPopUp> currentInfoPopUp;
    std::vector<eng::Handle<rw::board::Cell>> frameCells;
    bool frameCellsSet = false;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    rw::board::MatchBoard* Board() const;
    eng::GameObject* UIRoot() const;
    std::vector<rw::board::Cell*> FrameCells() const;
    void SetFrameCells(const std::vector<rw::board::Cell*>& cells);
    // The fader step: the frame cells, the fader and the lifting.
    void FaderStep(rw::board::MatchBoard* board);
    void CreateFader();
    void StartObstacleStep(rw::board::MatchBoard* board);
    // A board arrow at the target (a UI arrow when isUI); false when the step ended because the
    // target is missing.
    bool MakeArrow(eng::GameObject* target, bool isUI);
    void PointerHitsOff();
    void PointerHitsOn();
    void CreateTutorialCellHints(rw::board::MatchBoard* board);
    // Lifts the object and remembers it for RestoreUsedCellsOrder.
    void Lift(eng::GameObject* object, std::string_view layer, int order = -1);
    void ShowWindow(const TutorialNodeData::TutorialUIFormData& form);
    void GateLevelFix(rw::board::MatchBoard* board);
    void EnableAndDisableObctacleButton();
    void CheckWithoutTilesUsedMathes(bool sendCallback);
    void BlockAndFinish();
    bool Alive() const { return !_completed && !_tornDown; }
    // Takes down what the step put up, as if it had never run.
    void TakeDownFully();

    // Event handlers.
    void FinishCheck(const core::EventDataPtr& ob);
    void NotClearedCheck(const core::EventDataPtr& ob);
    void OnUsedMove(const core::EventDataPtr& ob);
    void OnHidePopUp(const core::EventDataPtr& ob);
    void OnObstacleWasUnlocked(const core::EventDataPtr& ob);
    void OnObstacleItemCollected(const core::EventDataPtr& ob);
    void OnTileTriggered(const core::EventDataPtr& ob);
    void OnIronBarsBroke(const core::EventDataPtr& ob);
    void OnBlowSpecialChip(const core::EventDataPtr& ob);
    void OnMoveToBoard(const core::EventDataPtr& ob);
    void OnLevelTilesCleared(const core::EventDataPtr& ob);
    void OnMoveButtonClicked(const core::EventDataPtr& ob);
    void OnOpenedWindow(const core::EventDataPtr& ob);
    void OnShowTreasureChestPopup(const core::EventDataPtr& ob);
    void OnHideWindow(const core::EventDataPtr& ob);
    void OnShowObstacleMoveButton(const core::EventDataPtr& ob);
    void Subscribe(bool on);

    BoardData _tutorialGameBoardData;
    bool _subscribed = false;
    bool _completed = false;
    bool _tornDown = false;
    bool _pointerHitsOff = false;
    bool _stoppedAreaMoves = false;
    eng::Handle<TutorialWindowController> _idleWindow;
    eng::Handle<eng::GameObject> _idleWindowArrow;
    std::vector<eng::Handle<eng::GameObject>> _lifted;
};

// The board step the runner makes for an action of type gameBoard: it hands the step record to
// the director's InitGameBoardAction and, in Destroy, takes the step's controller down.
class GameBoardTutorialAction : public TutorialAction {
public:
    void Start() override;
    void Destroy() override;

private:
    eng::Handle<GameBoardTutorialActionsController> _controller;
};

} // namespace rw::tutorials
