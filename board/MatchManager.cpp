/*
 * Carries a level from scene start to tear-down. Awake creates the board and its session and
 * subscribes to the scene events, Start asks for the map, and OnMapLoaded goes on to BuildLevel at
 * once or through WaitForCanvas. MarkInitializedSoon then sets _mapInitialized, the gate Update
 * checks before it reads touches and steps the board. A quick restart retires the board and takes
 * the same path again with a new one. Calls into the board can replace it, so methods keep a raw
 * pointer and compare it with _gameBoard before going on.
 */
#include "board/MatchManager.h"

#include "board/BoardShaker.h"
#include "board/input/BoardMouseStateBase.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/MatchCheats.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::board {

namespace {

using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::MethodContainer;

rw::core::GameManager* Root() {
    // Not while the root object is going: Instance would warn at quit.
    if (!eng::Engine::HasCurrent() || rw::core::GameManager::IsQuitting()) {
        return nullptr;
    }
    return rw::core::GameManager::Instance();
}

// Null when the root object is out of reach and also when its projectHelper is not set, so callers
// have one pointer to test.
rw::core::ProjectCoreHelper* Helper() {
    rw::core::GameManager* gm = Root();
    return gm ? gm->projectHelper.Get() : nullptr;
}

// A function-local static is built on first use, so a factory set during static initialisation
// still finds its storage ready.
MatchManager::BoardFactory& Factory() {
    static MatchManager::BoardFactory factory;
    return factory;
}

} // namespace

// Awake does not reset this: the manager of the next board scene has to see that the previous load
// failed. Only a map that loads clears it.
bool MatchManager::_lastLoadFailed = false;

// A running board is not touched. NewBoard reads matchCore and BuildLevel reads strategies later,
// so a factory set between the two gives one board its rules from the old factory and its
// strategies from the new.
void MatchManager::SetBoardFactory(BoardFactory factory) {
    Factory() = std::move(factory);
}

const MatchManager::BoardFactory& MatchManager::GetBoardFactory() {
    return Factory();
}

// Leaves both functions empty; NewBoard and BuildLevel test each one before calling it.
void MatchManager::ResetBoardFactory() {
    Factory() = {};
}

// --- life cycle

void MatchManager::Awake() {
    rw::core::MatchCheats::OnBoardSceneStarted();
    // Stays true until MarkInitializedSoon has run, and OnNeedSaveLevelEvent refuses to save for
    // that long.
    _isLoading = true;
    _mapInitialized = false;
    _reloaded = false;
    _isTouch = _wasTouch = false;
    _touchId = 0;
    _touchPos = {0, 0};
    NewBoard();
    Subscribe();
    if (auto* helper = Helper()) {
        helper->matchManager = this;
    }
}

void MatchManager::Start() {
    if (rw::profile::UserData* player = _gameBoard ? _gameBoard->Session().Player() : nullptr) {
        player->LastLevelWinTrigger = false;
    }
    if (!Map.Get()) {
        eng::Log::Error(std::string(MapNotSetText));
        return;
    }
    LoadLevelMap();
}

// No further Update comes to free the retired boards, so they are freed here, including the one
// ClearDependencies may have just added.
void MatchManager::OnDestroy() {
    if (!clearedDependecies) {
        ClearDependencies();
    }
    _retiredBoards.clear();
}

void MatchManager::ClearDependencies() {
    // Events are cut off first, so none of this component's handlers is called by them while the
    // board is being torn down.
    Unsubscribe();
    LevelIntroIsDone = false;
    _mapInitialized = false;
    RetireBoard();
    // Only this manager's own registration is withdrawn. If another manager has registered since,
    // its pointer and its session must stay.
    if (auto* helper = Helper(); helper && helper->matchManager == this) {
        helper->matchManager = nullptr;
        helper->levelSession.reset();
    }
    clearedDependecies = true;
}

void MatchManager::Subscribe() {
    if (_subscribed) {
        return;
    }
    _subscribed = true;
    EventManager::OnQuickRestartLevelPressed +=
        MethodContainer(this, &MatchManager::OnQuickRestartLevelPressed);
    EventManager::OnFinishLevelButtonPressed +=
        MethodContainer(this, &MatchManager::OnFinishLevelButtonPressed);
    EventManager::OnEventFromResurrectWindowEvent +=
        MethodContainer(this, &MatchManager::OnEventFromResurrectWindowEvent);
    EventManager::OnNeedSaveLevelEvent += MethodContainer(this, &MatchManager::OnNeedSaveLevelEvent);
    EventManager::OnStartLevelAnimationFinishedEvent +=
        MethodContainer(this, &MatchManager::OnStartLevelAnimationFinishedEvent);
}

// Each removal names the same object and method that Subscribe added. The two lists have to be
// changed together, or a handler stays registered after the component is gone.
void MatchManager::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    EventManager::OnQuickRestartLevelPressed -=
        MethodContainer(this, &MatchManager::OnQuickRestartLevelPressed);
    EventManager::OnFinishLevelButtonPressed -=
        MethodContainer(this, &MatchManager::OnFinishLevelButtonPressed);
    EventManager::OnEventFromResurrectWindowEvent -=
        MethodContainer(this, &MatchManager::OnEventFromResurrectWindowEvent);
    EventManager::OnNeedSaveLevelEvent -= MethodContainer(this, &MatchManager::OnNeedSaveLevelEvent);
    EventManager::OnStartLevelAnimationFinishedEvent -=
        MethodContainer(this, &MatchManager::OnStartLevelAnimationFinishedEvent);
}

void MatchManager::NewBoard() {
    auto session = std::make_shared<LevelSession>(Root());
    // The helper gets its reference before the session is moved into the board; after the move the
    // local pointer is empty.
    if (auto* helper = Helper()) {
        helper->levelSession = session;
    }
    _gameBoard = std::make_unique<MatchBoard>(std::move(session));
    // The rules come after the board because their maker takes the finished board by reference.
    if (const auto& make = Factory().matchCore) {
        _gameBoard->MatchCore = make(*_gameBoard);
    }
}

void MatchManager::RetireBoard() {
    if (!_gameBoard) {
        return;
    }
    // The board is moved out before UnInit, so _gameBoard is already null while the tear-down
    // runs, and a handler called from it finds no board. Keeping the object in _retiredBoards also
    // means a new board cannot get the same address, which the pointer comparisons elsewhere rely
    // on.
    std::unique_ptr<MatchBoard> board = std::move(_gameBoard);
    board->UnInit();
    _retiredBoards.push_back(std::move(board));
}

// --- loading and building

void MatchManager::LoadLevelMap() {
    // Start makes the same check, but ReloadSoon comes here directly.
    MapLoader* loader = Map.Get();
    if (!loader) {
        eng::Log::Error(std::string(MapNotSetText));
        return;
    }
    std::string level;
    if (rw::core::GameManager* gm = Root(); gm && gm->GameData) {
        level = gm->Player().GetNextLevelToPlay(*gm->GameData);
    }
    // Success and failure both end in OnMapLoaded; a failure arrives as a null map.
    loader->LoadMap(level, [this](Mapweave::Map* map) { OnMapLoaded(map); });
}

// Reads the loader's present map instead of a stored copy; that is how WaitForCanvas notices that
// its map has been replaced.
Mapweave::Map* MatchManager::LoadedMap() const {
    const MapLoader* loader = Map.Get();
    return loader ? loader->TiledMap : nullptr;
}

void MatchManager::OnMapLoaded(Mapweave::Map* map) {
    if (!map) {
        const MapLoader* loader = Map.Get();
        eng::Log::Error(eng::Cat(MapFailedText, loader ? loader->LoadError : std::string()));
        // The flow sends a player on the first level straight back to the board, so a second
        // failure in a row stays here instead of going round in circles.
        const bool again = _lastLoadFailed;
        // The old value was read first. On a first failure again is false and the flow changes
        // scene; if the next load fails too, again is true and only the loader is hidden. Without
        // a root object or a flow the loader is hidden the first time as well.
        _lastLoadFailed = true;
        if (rw::core::GameManager* gm = Root(); !again && gm && gm->GameFlow) {
            gm->GameFlow->TransitToScene(rw::core::UIConsts::SCENE_ID::MAINMENU);
        } else {
            StartCoroutine(HideLoaderSoon());
        }
        return;
    }
    _lastLoadFailed = false;
    if (FindCanvas()) {
        BuildLevel(map);
    } else {
        StartCoroutine(WaitForCanvas(map));
    }
}

eng::Canvas* MatchManager::FindCanvas() const {
    eng::GameObject* object = eng::Engine::Current().Find(CanvasObjectName);
    return object ? object->GetComponent<eng::Canvas>() : nullptr;
}

eng::Routine MatchManager::WaitForCanvas(Mapweave::Map* map) {
    // As long as it takes: the scene's UI is built by the flow, in its own time.
    while (true) {
        // Waits before looking, since OnMapLoaded has only just looked and found nothing.
        co_await eng::WaitSeconds{WaitStep};
        if (FindCanvas()) {
            break;
        }
    }
    // A new load (quick restart) replaces the map; this wait then belongs to a map that is gone.
    if (LoadedMap() == map && map) {
        BuildLevel(map);
    }
}

// The shaker, the effects container and the strategies are in place before Init runs. Restoring
// comes after Init, because it is the strategies that fill the prepared board from the saved
// record. The routines that let the level start come last.
void MatchManager::BuildLevel(Mapweave::Map* map) {
    MatchBoard* board = _gameBoard.get();
    if (!board) {
        return;
    }
    if (eng::GameObject* object = boardObject.Get()) {
        MatchBoardShaker* shaker = object->GetComponent<MatchBoardShaker>();
        // After a quick restart the scene object still carries the shaker of the earlier build, so
        // that one is used again and a second is not added.
        board->BoardShaker = shaker ? shaker : object->AddComponent<MatchBoardShaker>();
    }
    if (eng::GameObject* container = board->EffectsContainer.Get()) {
        container->transform().SetParent(&transform(), false);
    }
    if (const auto& make = Factory().strategies) {
        // _reloaded is set by a quick restart and cleared only in Awake, so every later build in
        // the same scene passes true.
        const StrategySetup setup{boardObject.Get(), backgroundObject.Get(), _reloaded, board->SessionPtr()};
        for (auto& strategy : make(setup)) {
            board->AddBoardStrategy(std::move(strategy));
        }
    }
    _canvas = FindCanvas();
    eng::Camera* camera = Camera.Get() ? Camera.Get() : eng::Camera::main();
    board->Init(map, camera, _canvas.Get());
    // Init may have led to this board being retired. The pointer can still be compared because
    // retired boards are not freed until later, but nothing more may be set up on it.
    if (_gameBoard.get() != board) {
        return;
    }
    if (rw::profile::UserData* player = board->Session().Player()) {
        // A level saved in progress goes on with its record; any other start begins with a reset
        // inventory.
        if (player->IsCurrentLevelSaved()) {
            board->SetBoardValue(BoardValueType::BVT_RestoreLevel);
        } else {
            player->ResetInventory();
        }
    }
    // The restore is a broadcast to the strategies and can replace the board just as Init can.
    // Going on would start the routines for a board that is no longer current.
    if (_gameBoard.get() != board) {
        return;
    }
    StartCoroutine(StartMovesCounter());
    StartCoroutine(MarkInitializedSoon());
    auto data = std::make_shared<EventData>("OnBoardTypeSet");
    const rw::profile::FieldAreaData* area = board->MatchBoardData().ActiveAreaData();
    // With no active area the board is announced as Normal. The event goes out before the first
    // board step, which waits for InitializedDelay.
    data->Set(rw::core::EventKeys::type, area ? area->BoardType : rw::profile::BoardType::Normal);
    EventManager::Current().CallOnBoardTypeSet(data);
}

eng::Routine MatchManager::StartMovesCounter() {
    while (true) {
        rw::core::GameManager* gm = Root();
        eng::GameObject* form =
            gm && gm->GameFlow ? gm->GameFlow->GetFormFromID(rw::core::UIConsts::FORM_ID::MATCH3_MAIN_MENU)
                               : nullptr;
        if (form) {
            // The search ends as soon as the form exists: a form without the counter child is
            // accepted and the routine still finishes, so it does not poll for ever.
            if (eng::GameObject* counter = form->FindChild(MovesCounterPath)) {
                counter->SendMessage("DelayedStart", eng::SendMessageOptions::DontRequireReceiver);
            }
            co_return;
        }
        co_await eng::WaitSeconds{WaitStep};
    }
}

eng::Routine MatchManager::MarkInitializedSoon() {
    co_await eng::WaitSeconds{InitializedDelay};
    // The order counts. The board may be stepped from here on, but _isLoading falls only after the
    // loader event, so a save asked for by one of that event's listeners is still ignored.
    _mapInitialized = true;
    EventManager::Current().CallOnHideLoaderEvent(nullptr);
    _isLoading = false;
}

// Only the loader goes. _mapInitialized is not set, so Update keeps returning before it would step
// a board that has no map.
eng::Routine MatchManager::HideLoaderSoon() {
    co_await eng::WaitSeconds{InitializedDelay};
    EventManager::Current().CallOnHideLoaderEvent(nullptr);
}

// --- the scene's events

void MatchManager::OnQuickRestartLevelPressed(const EventDataPtr&) {
    _reloaded = true;
    // The old board hears of the restart at once but remains current until ReloadSoon retires it,
    // QuickRestartDelay later.
    if (_gameBoard) {
        _gameBoard->SetBoardValue(BoardValueType::BVT_QuickReloadLevel);
    }
    StartCoroutine(ReloadSoon());
}

eng::Routine MatchManager::ReloadSoon() {
    co_await eng::WaitSeconds{QuickRestartDelay};
    // Closes the gate in Update first, so the new board is not stepped before its map has been
    // built.
    _mapInitialized = false;
    // Must come before NewBoard, whose assignment to _gameBoard would otherwise destroy the old
    // board on the spot and without UnInit.
    RetireBoard();
    NewBoard();
    LoadLevelMap();
}

void MatchManager::OnFinishLevelButtonPressed(const EventDataPtr&) {
    if (_gameBoard) {
        _gameBoard->FinishLevel(BoardValueType::BVT_AllLevelStuffCleared);
    }
}

void MatchManager::OnEventFromResurrectWindowEvent(const EventDataPtr& data) {
    if (!data || !_gameBoard) {
        return;
    }
    const rw::core::EventValue* command = data->Find(rw::core::EventKeys::command);
    // A command that is missing or not a string gives no text, and the event is ignored.
    const std::optional<std::string> text = command ? command->TryAs<std::string>() : std::nullopt;
    if (!text) {
        return;
    }
    if (*text == "resurrect") {
        // Leaving the failed state also lets SaveCurrentLevel write the level again, since it
        // refuses a board in GBS_Failed. Clearing the pause lets presses reach the mouse state.
        _gameBoard->BoardState = GameBoardState::GBS_Normal;
        _gameBoard->PauseType = BoardPauseType::BPT_None;
    } else if (*text == "exitorretry_resurrect") {
        // Clears the session's badge counts and score only; the board's state and pause stay as
        // they are.
        LevelSession& session = _gameBoard->Session();
        rw::profile::MatchLevelData& level = session.Level();
        rw::profile::BadgeStatistic& badge = level.BadgeStatistic;
        badge.Badge = false;
        badge.GroundTilesCollected = 0;
        badge.TrasureChestsOpened = 0;
        badge.ItemsInStonesCollected = 0;
        badge.ClearedCratesAndDirt = 0;
        badge.TotalChains = 0;
        badge.ClearedChains = 0;
        badge.TotalIronBars = 0;
        badge.ClearedIronBars = 0;
        session.ResetScore();
    }
}

void MatchManager::OnNeedSaveLevelEvent(const EventDataPtr&) {
    // SaveCurrentLevel starts by emptying SavedLevelData. A save while the scene is still loading
    // could wipe a record that BuildLevel has yet to restore.
    if (!_isLoading && _gameBoard) {
        _gameBoard->SaveCurrentLevel();
    }
}

void MatchManager::OnStartLevelAnimationFinishedEvent(const EventDataPtr&) {
    LevelIntroIsDone = true;
}

// --- the frame step and the touch

bool MatchManager::IsPlayerTurn() {
    if (!_gameBoard) {
        return true;
    }
    const rw::profile::FieldAreaData* area = _gameBoard->Session().ActiveAreaData();
    if (!area || area->BoardType != rw::profile::BoardType::Battle) {
        return true;
    }
    const rw::profile::BattleData& battle = area->BattleData;
    // The one way to get false: a Battle area whose battle is on, not finished, and whose active
    // side is not Player. A missing board or area counts as the player's turn.
    return !battle.IsBattle || battle.Finished ||
           battle.ActiveBattlePlayer == rw::profile::BattlePlayer::Player;
}

void MatchManager::ReadTouch() {
    const eng::Input& input = eng::Engine::Current().input();
    const eng::Touch* first = nullptr;
    const eng::Touch* ended = nullptr;
    for (const eng::Touch& touch : input.touches()) {
        const bool over = touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled;
        if (!over && !first) {
            first = &touch;
        } else if (over && !ended) {
            ended = &touch;
        }
    }
    // The engine keeps an ended touch for one frame; the release counts in that frame, at the
    // place it ended.
    _isTouch = first != nullptr;
    // A live touch wins over an ended one. If one finger lifts while another stays down, _isTouch
    // remains true, no release is seen, and the position becomes that of the remaining finger.
    // With no touch at all _touchPos keeps its last value.
    const eng::Touch* read = first ? first : ended;
    _touchId = first ? first->fingerId : 0;
    if (read) {
        // The board's screen positions grow upward from the bottom left.
        const float height = eng::UiSystem::ScreenSize().y;
        // On a screen 1080 high, a touch at y 200 from the top becomes 880 from the bottom.
        _touchPos = {read->position.x, height - read->position.y};
    }
}

bool MatchManager::IsPointerOverUi() const {
    if (const eng::EventSystem* events = eng::EventSystem::current();
        events && events->IsPointerOverGameObject()) {
        return true;
    }
    // A window reported by the flow counts wherever the pointer is, so it holds touches back from
    // the whole board.
    rw::core::GameManager* gm = Root();
    return gm && gm->GameFlow && gm->GameFlow->IsSomeWindow();
}

void MatchManager::Update() {
    // Done before the early return, so retired boards are freed even while the next one is still
    // loading.
    _retiredBoards.clear();
    MatchBoard* board = _gameBoard.get();
    if (!board || !_mapInitialized || board->DoNotUpdate) {
        return;
    }
    ReadTouch();
    // A touch lasting two frames gives began, then held, then ended in the frame after. At most
    // one of the three is true in a frame.
    const bool began = _isTouch && !_wasTouch;
    const bool held = _isTouch && _wasTouch;
    const bool ended = !_isTouch && _wasTouch;
    const float dt = eng::Engine::Current().time().deltaTime;
    // A mouse moved over the board without a press points at a cell too (the obstacle's pop-up
    // answers the hover); a pointer that never moves leaves the board's position alone, and one
    // over a widget (the pop-up, the move button) is not over the cells beneath it.
    const eng::Vec2 pointer = eng::Engine::Current().input().mousePosition();
    if (_pointerKnown && !_isTouch && !ended && (pointer.x != _lastPointer.x || pointer.y != _lastPointer.y) &&
        !IsPointerOverUi()) {
        board->MousePos = {pointer.x, eng::UiSystem::ScreenSize().y - pointer.y, 0};
    }
    // The first stepped frame only records the pointer; until _pointerKnown is set there is no
    // earlier position to compare with.
    _lastPointer = pointer;
    _pointerKnown = true;
    if (board->MouseState && IsPlayerTurn()) {
        // Over the UI only the press is passed on, as BVT_OnUIClicked; holds and releases there do
        // not reach the mouse state.
        if (IsPointerOverUi()) {
            if (began) {
                board->SetBoardValue(BoardValueType::BVT_OnUIClicked);
            }
        } else {
            // The double-tap timer advances only in this branch, so it stands still while the
            // pointer is over the UI or the turn is not the player's.
            _doubleTap.Tick(dt);
            if (began) {
                MouseDown(_touchPos, 0);
            } else if (held) {
                MouseMove(_touchPos);
            } else if (ended) {
                MouseUp(_touchPos, 0);
            }
        }
    }
    // A touch handler may have replaced or cleared the board.
    if (_gameBoard.get() == board) {
        board->Update(dt);
    }
    // Written last, so began, held and ended compare this frame with the previous stepped one. The
    // early return above leaves it untouched.
    _wasTouch = _isTouch;
}

void MatchManager::MouseDown(eng::Vec2 pos, int button) {
    MatchBoard* board = _gameBoard.get();
    if (!board) {
        return;
    }
    board->MousePos = {pos.x, pos.y, 0};
    board->Update(0.0f);
    if (_gameBoard.get() != board) {
        return;
    }
    board->SetBoardValue(BoardValueType::BVT_OnMouseDown);
    // Tested after the broadcast: while input is paused the strategies still hear of the press,
    // but the mouse state does not.
    if (_gameBoard.get() != board || board->PauseType == BoardPauseType::BPT_Input) {
        return;
    }
    // Held here: the state may replace itself from inside its own handler.
    if (std::shared_ptr<BoardMouseStateBase> state = board->MouseState) {
        state->MouseDown(pos, button);
    }
}

void MatchManager::MouseMove(eng::Vec2 pos) {
    MatchBoard* board = _gameBoard.get();
    // Unlike a press, a move during an input pause does not even change MousePos.
    if (!board || board->PauseType == BoardPauseType::BPT_Input) {
        return;
    }
    board->MousePos = {pos.x, pos.y, 0};
    if (std::shared_ptr<BoardMouseStateBase> state = board->MouseState) {
        state->MouseMove(pos);
    }
}

void MatchManager::MouseUp(eng::Vec2 pos, int button) {
    MatchBoard* board = _gameBoard.get();
    if (!board) {
        return;
    }
    // The double tap counts whatever the pause.
    if (_doubleTap.Release(pos)) {
        if (std::shared_ptr<BoardMouseStateBase> state = board->MouseState) {
            state->MouseDoubleClick(pos);
        }
    }
    // The double-click handler may have replaced the board or paused its input, so both are
    // checked again before the release is passed on.
    if (_gameBoard.get() != board || board->PauseType == BoardPauseType::BPT_Input) {
        return;
    }
    if (std::shared_ptr<BoardMouseStateBase> state = board->MouseState) {
        state->MouseUp(pos, button);
    }
}

} // namespace rw::board
