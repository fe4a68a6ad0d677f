#pragma once
// The one component of the board scene that drives a level: it loads the map of the level the
// player is to play, waits for the scene's UI canvas, builds the board (MatchBoard) with its
// rules and its twenty strategies in broadcast order, sets the level up, restores a level
// saved in progress, and from then on steps the board once per frame and feeds it the
// player's touches. It answers the board scene's events for finishing, saving, restarting
// quickly and resurrecting. Other subsystems reach the board only through it: it registers
// itself with the root object's ProjectCoreHelper while it lives.
//
// The running level: each board is built with a LevelSession of its own (its record, score and
// stars, the profile it plays for), created here and shared with the board, which hands it to
// the rules and the strategies; the manager leaves a weak reference to it with the
// ProjectCoreHelper, where the HUD reads it (docs/level.md).
//
// The rules and the strategies live above the board; MatchManager builds them through the
// board factory, which the game's wiring sets at start-up (tests set their own and reset it).
// Without a factory the board has no rules and no strategies.
//
// Ownership and timers: the manager owns the board; nothing else creates or destroys one. A
// board being replaced (quick restart) or cleared is torn down at once and freed on the
// manager's next frame, so a tear-down asked for from inside a board call never frees the
// board under its own feet. The manager's delayed steps (canvas wait, moves-counter start,
// the initialised mark, the quick-restart reload) are routines of this component: they end
// with it and never run after a scene change.
//
// Per-frame step, and why in this order: touches are read first and handed to the input state
// (a press also steps the board with a time of 0, so hover and scheduled refreshes see the new
// position), then the board's own frame step runs with the frame time, so this frame's input is
// answered in this frame.
//
// A map that fails to load never leaves the player on an empty board: the error is logged and
// the flow goes back to the main menu (once: a second failure in a row stays on the board).

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "board/IBoardStrategy.h"
#include "board/IMatchCore.h"
#include "board/LevelSession.h"
#include "board/MatchBoard.h"
#include "board/input/BoardDoubleTap.h"
#include "board/model/MapLoader.h"
#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Camera;
class Canvas;
} // namespace eng

namespace rw::board {

class MatchManager : public eng::Component {
public:
    static constexpr std::string_view MapNotSetText = "Map is not set to MatchManager component!";
    static constexpr std::string_view MapFailedText = "Level map failed to load, back to the main menu: ";
    static constexpr const char* CanvasObjectName = "UICanvas";
    static constexpr const char* MovesCounterPath = "RightUIPanel/Top/MovesCounter";
    // Seconds between two looks for the canvas and for the HUD form.
    static constexpr float WaitStep = 0.1f;
    // Seconds from the build until the board is stepped and the loader goes.
    static constexpr float InitializedDelay = 0.1f;
    // Seconds from a quick restart's press until the level reloads.
    static constexpr float QuickRestartDelay = 0.3f;

    // What the strategies are built with.
    struct StrategySetup {
        eng::GameObject* boardObject = nullptr;
        eng::GameObject* backgroundObject = nullptr;
        bool reloaded = false;
        // The level the board plays.
        std::shared_ptr<LevelSession> session;
    };
    // Builds the rules object of a new board and the strategies of a build, in broadcast order.
    struct BoardFactory {
        std::function<std::unique_ptr<IMatchCore>(MatchBoard& board)> matchCore;
        std::function<std::vector<std::unique_ptr<IBoardStrategy>>(const StrategySetup& setup)> strategies;
    };
    static void SetBoardFactory(BoardFactory factory);
    static const BoardFactory& GetBoardFactory();
    static void ResetBoardFactory();

    // --- set up with the scene
    eng::Handle<MapLoader> Map;
    eng::Handle<eng::GameObject> boardObject;
    eng::Handle<eng::GameObject> backgroundObject;
    // The board camera; the main camera when not set.
    eng::Handle<eng::Camera> Camera;

    // False until the level's start animation has finished, and again after the clear-up.
    bool LevelIntroIsDone = false;
    bool clearedDependecies = false;

    // The current board; none before creation and after the clear-up.
    MatchBoard* GetBoard() const { return _gameBoard.get(); }
    // The current board's level; none before creation and after the clear-up.
    LevelSession* Session() const { return _gameBoard ? &_gameBoard->Session() : nullptr; }
    bool IsPlayerTurn();
    void ClearDependencies();

    // Screen pixels, origin at the bottom left, y up; button 0 is the touch.
    void MouseDown(eng::Vec2 pos, int button);
    void MouseMove(eng::Vec2 pos);
    void MouseUp(eng::Vec2 pos, int button);

    // The level's map, or null while loading and after a failure.
    Mapweave::Map* LoadedMap() const;
    bool MapInitialized() const { return _mapInitialized; }
    bool IsLoading() const { return _isLoading; }
    bool Reloaded() const { return _reloaded; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnQuickRestartLevelPressed(const rw::core::EventDataPtr& data);
    void OnFinishLevelButtonPressed(const rw::core::EventDataPtr& data);
    void OnEventFromResurrectWindowEvent(const rw::core::EventDataPtr& data);
    void OnNeedSaveLevelEvent(const rw::core::EventDataPtr& data);
    void OnStartLevelAnimationFinishedEvent(const rw::core::EventDataPtr& data);
    void Subscribe();
    void Unsubscribe();

    void NewBoard();
    // Tears the board down now; it is freed on the next frame.
    void RetireBoard();
    void LoadLevelMap();
    void OnMapLoaded(Mapweave::Map* map);
    eng::Canvas* FindCanvas() const;
    eng::Routine WaitForCanvas(Mapweave::Map* map);
    void BuildLevel(Mapweave::Map* map);
    eng::Routine StartMovesCounter();
    eng::Routine MarkInitializedSoon();
    eng::Routine ReloadSoon();
    eng::Routine HideLoaderSoon();
    void ReadTouch();
    bool IsPointerOverUi() const;

    std::unique_ptr<MatchBoard> _gameBoard;
    std::vector<std::unique_ptr<MatchBoard>> _retiredBoards;
    eng::Handle<eng::Canvas> _canvas;
    // The double tap's timer and last release (_lastMouseUpEventTimer, _lastMouseUpPosition).
    BoardDoubleTap _doubleTap;
    bool _mapInitialized = false;
    bool _reloaded = false;
    bool _isTouch = false;
    bool _wasTouch = false;
    int _touchId = 0;
    eng::Vec2 _touchPos{0, 0};
    // The pointer where the last frame left it; a move without a press is the board's hover.
    eng::Vec2 _lastPointer{0, 0};
    bool _pointerKnown = false;
    bool _isLoading = true;
    bool _subscribed = false;

    // Whether the last board scene's map failed to load (kept across scenes).
    static bool _lastLoadFailed;
};

} // namespace rw::board
