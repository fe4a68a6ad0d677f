#pragma once
// The running board of one level: the map's cells, the board's state and pause, the active
// area and its rectangle, the selection and the cell under the pointer, the match rules
// (MatchCore) and the ordered list of board strategies every board event goes to.
//
// A plain object, not a component: MatchManager owns it, steps it once per frame (Update) and
// tears it down (UnInit) on a quick restart or when the scene ends. A torn-down board is not
// used again.
//
// The board is its own action runner (swaps, falls, removals, flights, delayed calls) and owns
// a second one for power-ups. Every timer that must end with the board (the finish, out of
// moves, refreshes, power-up steps) is an action on one of these runners, never an engine
// routine or a call by name: UnInit and the destructor reset both runners, so no delayed step
// runs against a board that is torn down or gone. UnInit keeps the strategies and the rules it
// drops alive until the destructor, so a tear-down asked for from inside one of their own calls
// returns into live objects.
//
// Ownership: the board owns its strategies, its rules object, its runners, its effects
// container (a scene object it destroys at tear-down) and its input state. The map and its
// cells belong to the map loader; the board holds the map by pointer while it is set up and
// single cells by weak handle. The level itself (its record, score and stars, the profile it
// plays for) is the LevelSession the board is built with; the board shares it with whoever
// built it and retires it in UnInit.
//
// Frame order of Update(dt), and why:
//   1. hover       the cell under MousePos first, so this frame's rules and strategies see
//                  the pointer where it is now;
//   2. refreshes   (unless paused for strategies) the active area while pieces fall, then
//                  every scheduled area once: matches are found before anyone reacts to them
//                  (an area scheduled by these refreshes waits for the next frame);
//   3. rules       the match rules' Update (hint timer, move search) on the settled result;
//   4. strategies  in list order, after the rules, so they see this frame's hints and matches;
//   5. cells       cell animations of the active rectangle and one row above it (where new
//                  pieces drop in from);
//   6. runners     (unless paused for actions) the board's own runner, then the power-up
//                  runner: actions queued by the steps above get their first step this frame.
//
// Main thread only. Broadcasts are synchronous and may nest: a strategy may send a board event
// from its own handler, and that event reaches every strategy before the outer one goes on.

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "board/BoardEvents.h"
#include "board/IBoardStrategy.h"
#include "board/IMatchCore.h"
#include "board/LevelSession.h"
#include "board/model/BoardPos.h"
#include "board/model/BoardRect.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "core/QActionWorker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "profile/BoardRecords.h"
#include "profile/GameDataEnums.h"

namespace eng {
class Camera;
class Canvas;
} // namespace eng
namespace rw::core {
class EventData;
class QAction;
using EventDataPtr = std::shared_ptr<EventData>;
} // namespace rw::core

namespace rw::board {

class BoardMouseStateBase;
class MatchBoardShaker;

// Stored and compared as integers.
enum class GameBoardState : int {
    GBS_Normal = 0,
    GBS_LevelTilesCleared = 1,
    GBS_Failed = 2,
    GBS_Win = 3,
    GBS_PlayStartAnim = 4,
    GBS_BlowingAllBeforeFinish = 5,
    GBS_StartLevelAnimation = 6,
    GBS_Unloading = 7,
};

// Anything but BPT_None refuses swaps and selections.
enum class BoardPauseType : int {
    BPT_None = 0,      // everything runs
    BPT_Input = 1,     // the scene passes no press, move or release to the input state
    BPT_Strategys = 2, // the frame step skips refreshes, rules, strategies and cell animations
    BPT_Actions = 3,   // the frame step also skips both action runners
};

class MatchBoard : public rw::core::QActionWorker {
public:
    using CellRef = eng::Handle<Cell>;

    // Seconds of every camera move the board makes to an area by itself.
    static constexpr float BOARD_MOVE_TIME = 1.0f;
    // MousePos before the first press: far off every cell.
    static constexpr eng::Vec3 NoMousePos{-6666.0f, -6666.0f, 0.0f};

    // A board plays the level of the session it is given (MatchManager makes one per board);
    // without one it starts a session of the running game (LevelSession::ForRunningGame), so
    // the board runs outside the game too. The rules object is set by whoever builds the board
    // (MatchManager, through its factory) right after construction; without one the board has
    // no rules and its refreshes find nothing.
    MatchBoard();
    explicit MatchBoard(std::shared_ptr<LevelSession> session);
    ~MatchBoard() override;

    // --- the running level: its record, score and stars, and the profile it plays for
    LevelSession& Session() { return *_session; }
    const LevelSession& Session() const { return *_session; }
    const std::shared_ptr<LevelSession>& SessionPtr() const { return _session; }
    rw::profile::MatchLevelData& MatchBoardData() { return _session->Level(); }
    void SetMatchBoardData(std::shared_ptr<rw::profile::MatchLevelData> data);

    // --- life cycle and the frame step
    void UnInit();
    void Update(float dt);
    bool IsUnInitialized() const { return _unInitialized; }

    // --- refreshes
    void Refresh(int areaIndex);
    // Area -1 is the active area. A pending RT_Humman is kept until the active area's refresh.
    void SetMustRefresh(int areaIndex, RefreshType type);
    void PreRefresh() {}
    void QuickRestart() {}

    // --- strategies and board events
    void AddBoardStrategy(std::unique_ptr<IBoardStrategy> strategy);
    const std::vector<std::unique_ptr<IBoardStrategy>>& Strategies() const { return _strategiesList; }
    void SetBoardValue(BoardValueType type);
    void SetBoardValue(BoardValueType type, int id, float value, BoardPos boardPos);
    void OnMatch(RefreshType type, BoardPos lastCell, const std::vector<Cell*>& aDellCell);
    void ResetCascadeCounter() { _cascadeCounter = 0; }
    int CascadeCounter() const { return _cascadeCounter; }
    // The last type sent; kept for the debug views, nothing decides on it.
    BoardValueType CurrentBoardValue() const { return _currentBoardValue; }

    // Starts the tremble of a cell's piece: each step moves the piece of a trembling cell in
    // (or a row above) the active rectangle, until the tremble ends or the cell's ChipTremble
    // is taken away.
    void StartTremble(Cell& cell, float strength, float time);

    // --- cell queries
    Cell* GetCell(int x, int y) const { return MapData ? MapData->GetCell(x, y) : nullptr; }
    Cell* GetCell(BoardPos pos) const { return GetCell(pos.x, pos.y); }
    // The map's cells for one scan (see CellGrid.h); an empty view without a map.
    CellGrid Cells() const { return MapData ? MapData->Grid() : CellGrid{}; }
    // The cell under a screen point in pixels, or none.
    Cell* GetCellOnPoint(eng::Vec2 screenPos) const;
    Cell* GetCellOnPoint(eng::Vec3 screenPos) const {
        return GetCellOnPoint(eng::Vec2{screenPos.x, screenPos.y});
    }
    // The cell's piece, or Reserved (-1) without a cell or piece.
    int GetCellId(int x, int y) const;
    rw::profile::ChipType GetRandomChipForCell(const Cell& cell);
    bool IsCellInActiveRect(const Cell& cell) const {
        const float x = static_cast<float>(cell.BoardPos.x);
        const float y = static_cast<float>(cell.BoardPos.y);
        return x >= ActiveRect.left && x <= ActiveRect.right && y >= ActiveRect.top && y <= ActiveRect.bottom;
    }
    // The camera's position in pixels; zero without a camera.
    eng::Vec3 GetBoardPos() const;
    eng::Camera* GetCamera() const;
    eng::Canvas* GetCanvas() const;
    Cell* GetSelectCell() const { return _selCell.Get(); }
    bool IsPlayerMadeMoveInBattle() const { return _playerMadeMoveInBattle; }
    void SetPlayerMadeMoveInBattle(bool value) { _playerMadeMoveInBattle = value; }
    void UpdateAnimationsShowing();
    // Handler of OnFaderChangedEvent: hints follow the tutorial fader's "hint".
    void FaderChanged(const rw::core::EventDataPtr& data);
    void InitChipForChallenge(Cell& cell);
    // The running selection highlight, kept so a new selection can complete it.
    std::shared_ptr<rw::core::QAction>& SelectAction() { return _selectAction; }

    // --- areas and camera
    // (MatchBoardAreas.cpp)
    // Areas are looked up by index in the level record; an index the record has no area for
    // (a damaged snapshot, a strategy's mistake) moves nothing and is logged as a warning.
    // Camera moves are tweens of the camera object; their arrival, the delayed area-change
    // events and the 5-second arrival of a placed camera are tied to this board and never run
    // after it is gone or torn down.
    static constexpr std::string_view UnknownAreaText = "No board area with index ";
    static constexpr std::string_view NoMapDataText = "MapData = null!!";
    static constexpr const char* SuperMapCameraTag = "SuperMapCamera";
    // Seconds until a camera placed without animation reports its arrival.
    static constexpr float PlacedCameraArrivalTime = 5.0f;
    // Depth of the board camera.
    static constexpr float CameraDepth = -5.0f;

    // The area's camera rectangle in cells around its centre; all zero for an unknown area.
    BoardRect GetRectForArea(int areaIndex) const;
    void RecalcActiveArea();
    // Onto the area's middle: its playing cells stand centred in the room between the HUD's
    // side columns (the offsets are added to that).
    void MoveCameraToArea(int area, bool animated, float moveTime, float offsetX = 0.0f,
                          float offsetY = 0.0f);
    // The offset from an area's centre cell at which MoveCameraToArea stands the camera: the
    // middle of the area's frame.
    eng::Vec3 AreaFrameOffset(const rw::profile::FieldAreaData& area) const;
    // Back onto the active area, framed as MoveCameraToArea frames it, without changing areas
    // or telling the HUD: for a look elsewhere (an obstacle, a cancelled minigame) that ends.
    void FrameActiveArea(bool animated, float moveTime);
    // Shows a board position: a position inside the active area's frame (an obstacle on its
    // edge) keeps the area framed, so the board stays clear of the HUD; one outside it is
    // stood in the room's middle.
    void MoveCameraToSee(BoardPos pos, bool animated, float moveTime);
    // Every camera placement stands the cell (plus offset) in the middle of the room between
    // the HUD's side columns, not in the screen's middle: the camera stands the published
    // room's shift (BoardCameraScaler) to the left of it, scaled by the camera's size. A move
    // that zooms as it goes gives the size it zooms to as arrivalSize (0: the camera's size).
    void MoveCameraToPos(BoardPos pos, bool animated, eng::Vec3 offset, float moveTime,
                         float arrivalSize = 0.0f);
    // How far right of the area's centre cell the middle of its playing cells lies, in scene
    // units: half a cell for an even-width area, whose centre cell is left of its middle.
    static float AreaMiddleDx(const rw::profile::FieldAreaData& area);
    // The columns an area's frame is seen across: its bounding rectangle, widened by the whole
    // of an obstacle standing on its edge (a gate's art spans the columns of both boards it
    // joins, so framing the cells alone pushes the gate under a side column).
    std::pair<int, int> FrameColumns(const rw::profile::FieldAreaData& area) const;
    // AreaMiddleDx for the frame's columns.
    float FrameMiddleDx(const rw::profile::FieldAreaData& area) const;
    void CameraMovedToBoard();
    void NeedSuperMapCameraDrawEvent(bool cameraMoves);
    void GoToNextArea();
    void HideAreaFromSuperMap(const rw::profile::FieldAreaData& fad);
    void OnBattleWonMessageShowed(const std::shared_ptr<rw::core::EventData>& data);
    // Queries over the cells strictly inside the active rectangle.
    bool IsBoardContainGrid() const;
    bool IsBoardContainCells(rw::profile::CellType cellType) const;
    bool IsBoardContainIce() const;
    std::vector<Cell*> FindAllIceCellsOnBoard() const;
    std::vector<Cell*> FindAllCellsOnBoardWithType(rw::profile::CellType cellType) const;
    // The cells holding chipType connected to pos through neighbours (pos itself only when
    // the fill comes back to it).
    std::vector<Cell*> GetNearbyCellsSameType(BoardPos pos, rw::profile::ChipType chipType) const;

private:
    // The area record of that index, or null.
    rw::profile::FieldAreaData* FindArea(int areaIndex);
    const rw::profile::FieldAreaData* FindArea(int areaIndex) const;
    // Visits the existing cells strictly inside the active rectangle, row by row; stops when
    // the visitor returns true. The visitor only reads the board. A template: the level's end
    // asks it about every cell after each removal once the goals are met.
    template <typename Visit> bool VisitInnerActiveCells(Visit&& visit) const;
    // The positions VisitInnerActiveCells walks: columns [x0, x1), rows [y0, y1).
    struct InnerSpan {
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    };
    InnerSpan InnerActiveSpan() const;
    // Runs fn after the delay on the board's runner: it ends with the board.
    void AfterDelay(float seconds, std::function<void()> fn);
    // Lives as long as the board; the camera tween's completion checks it before it reports.
    std::shared_ptr<bool> _cameraLife = std::make_shared<bool>(true);

public:
    // --- level set-up
    // (MatchBoardSetup.cpp)
    // Logged with the balance moves and the moves after the cut: "<balance> --> <moves>".
    static constexpr std::string_view MovesArrowText = " --> ";
    // The camera's first stop before it moves on to the active area.
    static constexpr BoardPos StartCameraCell{6, 0};

    // The tutorial levels' groups of cells that start with one common piece kind.
    struct ForcedGroup {
        int level = 0;
        std::vector<BoardPos> positions;
    };
    static const std::vector<ForcedGroup>& ForcedGroups();

    // The move limit after the move experiment's cut for this level (the experiment values of
    // the game data).
    static int CutMoves(int levelNumber, int moves, int startLevel, int frequency, int originalAmount,
                        int amountNew);

    void Init(Mapweave::Map* map, eng::Camera* camera, eng::Canvas* canvas);
    // Zooms the camera out for a level whose widest area is too wide to show between the HUD's
    // side panels (BoardCameraScaler::CameraSizeForColumns, and CameraSizeToFit where the
    // screen's room is narrow); called by Init once the areas are known, before the
    // strategies fit the background to the camera.
    void FitCameraToWidestArea();

private:
    // Adds the cell to its area's bounds, creating the area's record when it is the first.
    void AddCellToArea(Cell& cell, int levelNumber);
    void FillForcedGroups(int levelNumber);
    // Re-rolls the third piece of every run of three ordinary pieces, rows then columns.
    void BreakStartRuns();
    void BreakRunAt(Cell& cell);

public:
    // --- snapshot
    // (MatchBoardSnapshot.cpp)
    void SaveCurrentLevel();

    // --- swaps, moves and scoring
    // (MatchBoardMoves.cpp)
    // A swap of the player (or the battle opponent): false when refused (paused board, a pair
    // the rules do not allow, no moves left on a normal board), true when a swap action
    // started, with a move when it matches or moves a special piece, as a free swap-and-back
    // otherwise. Either cell may be null (a drag off the board's edge), which is refused.
    bool SwapCell(Cell* cell1, Cell* cell2);
    // Counts one move on the boards and levels where moves count.
    void UseMove();
    bool MovesCounterDisabled() const { return movesCounterDisabled; }
    // Switching it on first tells the HUD's moves counter to show "-".
    void SetMovesCounterDisabled(bool value);
    // True when the cell is now selected; null clears the selection.
    bool SetSelectCell(Cell* cell);
    // Sets a special piece off by hand: the rules treat it as a swapped special at the next
    // refresh of its area.
    void BlowSpecialChip(Cell* cell);
    // Adds points won at a cell to the level's score (LevelSession::AddScore), then reports
    // them with the cell's canvas position to the HUD, which shows them.
    void AddScorePoints(Cell* cell, int points, bool useOffset);
    // A world position as a position on the UI canvas, relative to the canvas's pivot.
    eng::Vec3 ConvertPositionFromLocalToScreenSpace(eng::Vec3 worldPos) const;
    // Debug: plays the first possible move of the active rectangle.
    void MatchOnCheat();

    // Moves count only after the levels that teach the game.
    static constexpr int FreeMovesLastLevel = 8;
    static constexpr const char* MovesCounterPath = "RightUIPanel/Top/MovesCounter";

private:
    // Forgets the selection and completes its highlight.
    void ClearSelection();
    void RunFirstMovesAnalytics();

public:
    // --- level end
    // (MatchBoardLevelEnd.cpp)
    // The finish sets off the special pieces left in the active area first (the settled board
    // re-enters it until none is left), then declares the win and sends the finish command as
    // a board event 0.7 s later. Running out of moves fails the board and sends BVT_OutOfMoves
    // 0.7 s later. Both delays, and the refresh 2 s after an area is cleared, are actions on
    // the board's runner: they end with the board.
    static constexpr float FinishEventDelay = 0.7f;
    static constexpr float OutOfMovesEventDelay = 0.7f;
    static constexpr float AreaClearedRefreshDelay = 2.0f;
    // A level whose areas show no goal-tiles-cleared notice.
    static constexpr int NoGoalTilesNoticeLevel = 14;
    // An area with this many goal tiles left or fewer sparkles on each of them.
    static constexpr int LastGoalTilesSparkle = 3;
    static constexpr const char* BoardClearedSound = "board_cleared";
    static constexpr const char* GoalTilesClearedSound = "all_red_tiles_cleared";
    static constexpr const char* OutOfMovesSound = "ran_out_of_moves";
    // The second of the two log lines an all-cleared refusal writes, before the cell's name.
    static constexpr std::string_view ClearedAllRefusalText = "return false: ";
    // The "Type" of OnShowLevelTilesClearedNotify: the HUD's notice reads it by number.
    enum class ClearedTilesNotifyType : int { LevelTilesCleared = 0, BoardCleared = 1 };

    // Re-evaluates the goals after a change: the area's and the level's badges, an area or the
    // whole level done (the finish), the goal-tiles-cleared notice, the last goal tiles'
    // sparkle and whether hints are wanted. Does nothing once the level is won.
    void UpdateBoardStatistic(bool checkLevelTileOnly);
    // Whether nothing is left to clear: in the active rectangle (local), or in every area of
    // the level (global, only once the caves are done).
    bool IsClearedAll(bool global);
    void FinishLevel(BoardValueType finishCommand);
    // After the cascades of a move: fails the board when no move is left.
    void CheckOutOfMoves();

    // --- public state other parts of the game read and write directly
    GameBoardState BoardState = GameBoardState::GBS_Normal;
    bool DoNotUpdate = false;
    int RemovedChipsCount = 0;
    std::unique_ptr<IMatchCore> MatchCore;
    eng::Vec2 BoardSize{0, 0};
    bool MousePressed = false;
    // Why the pending refresh happens. Inside the class this name is the field: write the type
    // as rw::board::RefreshType.
    rw::board::RefreshType RefreshType = rw::board::RefreshType::RT_None;
    eng::Vec3 MousePos = NoMousePos;
    Mapweave::Map* MapData = nullptr;
    bool MatchHandled = false;
    int ActiveRectExtender = 1;
    bool movesCounterDisabled = false;
    // Replaced by constructing the new state and storing it here; held shared so a state may
    // replace itself from inside its own handler.
    std::shared_ptr<BoardMouseStateBase> MouseState;
    BoardPauseType PauseType = BoardPauseType::BPT_None;
    BoardRect ActiveRect;
    CellRef CellOnMouse;
    std::vector<Cell*> JustSwapedCells;
    bool ClearSwappedCells = false;
    eng::Handle<eng::GameObject> EffectsContainer;
    rw::profile::PowerUpType ActivePowerUp = rw::profile::PowerUpType::None;
    bool IsPowerupDragging = false;
    rw::core::QActionWorker PowerUpWorker;
    eng::Handle<MatchBoardShaker> BoardShaker;
    bool hintNeeded = false;
    bool IsCameraMoving = false;
    bool activeMovingThroughAreas = true;

    static constexpr const char* EffectsContainerName = "BoardEffectsAndIcons";

protected:
    eng::Handle<eng::Camera> _camera;
    CellRef _selCell;
    BoardPos _lastSelCel;
    std::shared_ptr<rw::core::QAction> _selectAction;
    int _cascadeCounter = 0;
    std::set<int> _refreshBoardSchedule;
    std::vector<std::unique_ptr<IBoardStrategy>> _strategiesList;
    BoardValueType _finishBoardCommand = BoardValueType::BVT_AllLevelStuffCleared;
    eng::Handle<eng::Canvas> _canvas;
    int _prevFallCount = 0;
    bool _changePlayerTriggered = false;
    bool _playerMadeMoveInBattle = false;

private:
    // The settled board: badges, the finish, cascades, a cleared challenge board, battle turns.
    void OnBoardSettled();
    // Hover enter and leave of the cell under MousePos.
    void UpdateHover();
    bool IsHoverable(const Cell* cell) const;
    void AdvanceCellAnimations(float dt);
    // The cells StartTremble set trembling, each once, until their tremble is gone.
    std::vector<eng::Handle<Cell>> _trembling;

    std::shared_ptr<LevelSession> _session;
    BoardValueType _currentBoardValue = BoardValueType::BVT_Null;
    bool _unInitialized = false;
    // What UnInit dropped while it may still be running higher up the stack (a strategy or the
    // rules tearing the board down from their own call); freed with the board.
    std::vector<std::unique_ptr<IBoardStrategy>> _retiredStrategies;
    std::unique_ptr<IMatchCore> _retiredMatchCore;
};

template <typename Visit> bool MatchBoard::VisitInnerActiveCells(Visit&& visit) const {
    const InnerSpan span = InnerActiveSpan();
    const CellGrid grid = Cells();
    for (int y = span.y0; y < span.y1; ++y) {
        for (int x = span.x0; x < span.x1; ++x) {
            if (Cell* cell = grid.At(x, y); cell && visit(*cell)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace rw::board
