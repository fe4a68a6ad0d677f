#include "tools/gamebot/GameBot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <unordered_set>

#include "app/GameWiring.h"
#include "board/MatchBoard.h"
#include "castles/CastleProgress.h"
#include "castles/CastleScene.h"
#include "board/MatchManager.h"
#include "board/actions/FallCellAction.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchConsts.h"
#include "board/powerups/PowerUpsBase.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/MissingArt.h"
#include "core/MusicManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/InputScript.h"
#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runner.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "minigames/MinigameWindow.h"
#include "profile/Consts.h"
#include "profile/PlayerSettings.h"
#include "profile/StandaloneSavedData.h"
#include "profile/UserData.h"
#include "tools/leveltool/LevelMoves.h"
#include "tools/leveltool/LevelPlayer.h"
#include "ui/UIButton.h"

namespace rw::tools {

namespace fs = std::filesystem;

namespace {

// Set by SIGINT or SIGTERM (the program's handlers): the run stops at its next frame and the
// game quits as a player's closing would, saving the level in play with it.
volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int) {
    g_interrupted = 1;
}

using rw::board::BoardPos;
using rw::board::Cell;
using rw::board::MatchBoard;

constexpr float SlowFrameStep = 1.0f / 60.0f;
constexpr const char* BoardScene = "GameBoardScene";
// Game time the first state may take to show after the start.
constexpr float StartSeconds = 60.0f;
// A press the game has not answered after this long is pressed again (a finger would); the
// step's own bound still holds.
constexpr float PressAgainSeconds = 2.0f;
constexpr int MaxPresses = 3;
// Pixels a button's centre may move in a frame and still be pressed (a finger can hit it).
constexpr float MaxCentreDrift = 2.0f;
// A swap not taken as a move within this long went there and back.
constexpr float MoveTakenSeconds = 2.0f;
// An item used on its obstacle: the item's flight to the obstacle, the padlock, the opened art
// and the camera's move into the area (or a move button's camera move) within this long.
constexpr float ObstacleOpenSeconds = 15.0f;
// The board widens an opened area's play rectangle 5 s after it opens.
constexpr float AreaSettleSeconds = 5.5f;
// A cleared area whose obstacle's item was found last: the item's rise and flight to the dock.
constexpr float ItemWaitSeconds = 6.0f;
// A chest opens 2.4 s after its key and hands out its reward 1 s later.
constexpr float ChestOpenSeconds = 4.0f;
// Swaps in a row that the board does not count before the bot gives the level up (the rules'
// search only offers matching swaps, so this is a guard, as in the level player).
constexpr int MaxIdleSwaps = 20;
// Steps beside a level's moves after which a run that starts, wins and loses no level is
// going round in circles (windows opening each other without end).
constexpr int MaxStepsBesideMoves = 100;
// Mixed into the seed so the bot's choices differ from the board's own streams.
constexpr uint64_t BotStreamSalt = 0x6a09e667f3bcc909ull;

std::string Pos(BoardPos pos) {
    return std::to_string(pos.x) + "," + std::to_string(pos.y);
}

std::string Join(const std::vector<std::string>& items, const char* separator = ", ") {
    std::string out;
    for (const std::string& item : items) {
        out += (out.empty() ? "" : separator) + item;
    }
    return out;
}

std::string Fixed(double value, int decimals) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(decimals);
    text << value;
    return text.str();
}

// Sets environment variables for the run and puts the old values back at the end.
class Environment {
public:
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }
    ~Environment() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// The first active object of that name at or below `from` (or a path from it).
eng::GameObject* FindBelow(eng::GameObject& from, std::string_view path) {
    if (!from.activeInHierarchy()) {
        return nullptr;
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (from.name() == first) {
        if (slash == std::string_view::npos) {
            return &from;
        }
        eng::GameObject* child = from.FindChild(path.substr(slash + 1));
        if (child && child->activeInHierarchy()) {
            return child;
        }
    }
    for (eng::GameObject* child : from.children()) {
        if (eng::GameObject* found = FindBelow(*child, path)) {
            return found;
        }
    }
    return nullptr;
}

bool IsAtOrBelow(const eng::GameObject* object, const eng::GameObject* ancestor) {
    for (; object; object = object->parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

eng::Vec2 Centre(const eng::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

class Bot {
public:
    Bot(const GameBotOptions& options, GameBotResult& result)
        : _options(options), _result(result),
          _states(options.states.empty() ? DefaultBotStates() : options.states),
          _random(options.seed ^ BotStreamSalt) {}

    ~Bot() { TearDown(); }

    void Run() {
        const auto wallStart = std::chrono::steady_clock::now();
        if (SetUp()) {
            Loop();
        }
        if (_inLevel && _outOfMoves) {
            // Stopped while out of moves: the attempt is lost.
            ++_result.levelsLost;
        }
        if (rw::core::GameManager* gm = _engine ? Root() : nullptr) {
            _result.goldLeft = gm->Player().Gold;
            _result.eventCastlesRestored = EventCastlesRestored();
        }
        _result.frames = _frames;
        _result.gameSeconds = static_cast<double>(_frames) * _step;
        _result.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        TearDown();
        _result.ok = _result.finished || (_result.pendingStop && _options.allowPending);
        Line(_result.Summary());
    }

private:
    // --- Set-up and tear-down

    bool SetUp() {
        if (eng::Engine::HasCurrent()) {
            return Stop("start",
                        "an engine is already running; the bot runs the game on an engine of its own");
        }
        if (_options.firstLevel < 1 || _options.lastLevel < _options.firstLevel) {
            return Stop("start", "no levels to play (" + std::to_string(_options.firstLevel) + "-" +
                                     std::to_string(_options.lastLevel) + ")");
        }
        fs::path data = _options.dataDir;
        if (data.empty()) {
            std::random_device entropy;
            data = fs::temp_directory_path() /
                   ("gamebot-" + std::to_string(entropy()) + "-" + std::to_string(_options.seed));
            _removeData = data;
        }
        std::error_code ec;
        fs::create_directories(data / "gamebot", ec);
        _scratch = data / "gamebot" / "check.db";
        fs::create_directories(data / "cache", ec);
        fs::create_directories(data / "state", ec);
        _env.Set("XDG_DATA_HOME", data.string());
        _env.Set("XDG_CACHE_HOME", (data / "cache").string());
        _env.Set("XDG_STATE_HOME", (data / "state").string());
        // A new profile takes the device's language: every run plays the same English game.
        _env.Set("LANGUAGE", "");
        _env.Set("LC_ALL", "en_US.UTF-8");
        eng::Prefs::Reset();
        _prefsReset = true;
        if (!_options.assets.empty()) {
            _savedRoot = eng::Assets::Root();
            _rootChanged = true;
            eng::Assets::SetRoot(_options.assets);
        }
        _clock = std::make_shared<eng::ManualClock>(
            eng::DateTime::FromDate(_options.startYear, _options.startMonth, _options.startDay, 9));
        eng::Clock::Set(_clock);
        _clockSet = true;
        eng::Random::Rules().Seed(_options.seed);
        eng::Random::Cosmetic().Seed(_options.seed);
        _logSink =
            eng::Log::AddSink([this](eng::LogLevel level, const std::string& text) { OnLog(level, text); });
        // Every swap the board accepts as a move, as the HUD hears of it (also on the first
        // levels, whose moves are not counted).
        rw::core::EventManager::OnUsedMove +=
            rw::core::MethodContainer(this, std::function<void(const rw::core::EventDataPtr&)>(
                                                [this](const rw::core::EventDataPtr&) { ++_usedMoves; }));
        rw::core::EventManager::OnPowerUpUsedEvent += rw::core::MethodContainer(
            this, std::function<void(const rw::core::EventDataPtr&)>([this](const rw::core::EventDataPtr& data) {
                if (data && data->Has(rw::core::EventKeys::type) &&
                    data->Get<int>(rw::core::EventKeys::type) == BotPowerUpKind(_options.powerUp)) {
                    ++_result.powerUpsFired;
                    _view->SetPowerUpWanted(false, false);
                    Line("level " + std::to_string(_level) + ": fired the " + _options.powerUp);
                }
            }));
        // The puzzles' bookkeeping: an opening with a board, a granted skip, the completion.
        rw::core::EventManager::OnMinigameCreated += rw::core::MethodContainer(
            this, std::function<void(const rw::core::EventDataPtr&)>(
                      [this](const rw::core::EventDataPtr&) { OnMinigameOpened(); }));
        rw::core::EventManager::OnConfirmSkipPuzzleEvent += rw::core::MethodContainer(
            this, std::function<void(const rw::core::EventDataPtr&)>(
                      [this](const rw::core::EventDataPtr&) { _minigameSkipped = true; }));
        rw::core::EventManager::OnCompletePuzzleEvent += rw::core::MethodContainer(
            this, std::function<void(const rw::core::EventDataPtr&)>(
                      [this](const rw::core::EventDataPtr&) { OnMinigameCompleted(); }));
        _subscribed = true;

        _step = _options.fast ? LevelPlayOptions::FastFrameStep : SlowFrameStep;
        _backend = std::make_unique<eng::HeadlessBackend>(eng::InputScript{}, _step);
        if (!_backend->Init()) {
            return Stop("start", "the headless backend did not start");
        }
        _backendUp = true;
        _engine = std::make_unique<eng::Engine>();
        _engine->targetFrameRate = 60;
        _engine->time().maximumDeltaTime = std::max(_engine->time().maximumDeltaTime, _step);
        _view = std::make_unique<BotView>(*_engine);
        _view->SetPowerUp(_options.powerUp);
        Line("gamebot: levels " + std::to_string(_options.firstLevel) + "-" +
             std::to_string(_options.lastLevel) + " seed " + std::to_string(_options.seed) +
             (_options.fast ? " fast" : "") + ", profile " + data.string() +
             (_options.dataDir.empty() ? " (fresh)" : ""));
        if (_options.firstLevel > 1) {
            // A player who has got as far: the profile saved before the start.
            rw::profile::PlayerSettings saved;
            saved.LoadLocal();
            saved.User.CurrentLevelNumber = _options.firstLevel;
            saved.Save();
        }
        SetStartGold();
        if (_options.restoredCastles > 0) {
            rw::profile::PlayerSettings saved;
            saved.LoadLocal();
            RestoreCastlesInProfile(saved.User, _options.restoredCastles);
            saved.Save();
        }
        if (_options.start) {
            _options.start(*_engine);
        } else {
            rw::app::StartGame(*_engine);
        }
        _runner = std::make_unique<eng::Runner>(*_engine, *_backend);
        return true;
    }

    // --gold: the saved profile holds that much gold when the game starts.
    void SetStartGold() {
        if (_options.startGold < 0) {
            return;
        }
        rw::profile::PlayerSettings saved;
        saved.LoadLocal();
        saved.User.Gold = _options.startGold;
        saved.Save();
    }

    void TearDown() {
        if (_subscribed) {
            const std::function<void(const rw::core::EventDataPtr&)> none =
                [](const rw::core::EventDataPtr&) {};
            rw::core::EventManager::OnUsedMove -= rw::core::MethodContainer(this, none);
            rw::core::EventManager::OnPowerUpUsedEvent -= rw::core::MethodContainer(this, none);
            rw::core::EventManager::OnMinigameCreated -= rw::core::MethodContainer(this, none);
            rw::core::EventManager::OnConfirmSkipPuzzleEvent -= rw::core::MethodContainer(this, none);
            rw::core::EventManager::OnCompletePuzzleEvent -= rw::core::MethodContainer(this, none);
            _subscribed = false;
        }
        if (_engine) {
            // The game's own end: its quit notices (the exit save), then every object goes.
            _engine->Quit();
            _runner.reset();
            _view.reset();
            _engine.reset();
            rw::core::EventManager::ClearAllSubscriptions();
            rw::core::MusicManager::SetHooks({});
            rw::core::GameManager::SetWiring(nullptr);
        }
        if (_backendUp) {
            _backend->Shutdown();
            _backendUp = false;
        }
        _backend.reset();
        if (_logSink >= 0) {
            eng::Log::RemoveSink(_logSink);
            _logSink = -1;
        }
        if (_clockSet) {
            eng::Clock::Set(nullptr);
            _clockSet = false;
        }
        if (_rootChanged) {
            eng::Assets::SetRoot(_savedRoot);
            _rootChanged = false;
        }
        if (_prefsReset) {
            eng::Prefs::Reset();
            _prefsReset = false;
        }
        if (!_removeData.empty()) {
            std::error_code ec;
            fs::remove_all(_removeData, ec);
            _removeData.clear();
        }
    }

    // --- Reporting

    void Line(const std::string& text) const {
        if (_options.onLine) {
            _options.onLine(text);
        }
    }

    // Always false, so a step can `return Stop(...)`.
    bool Stop(const std::string& state, const std::string& reason, bool pending = false) {
        if (_stopped) {
            return false;
        }
        _stopped = true;
        _result.stoppedAt = state;
        _result.reason = reason;
        _result.pendingStop = pending;
        return false;
    }

    void OnLog(eng::LogLevel level, const std::string& text) {
        if (level == eng::LogLevel::Info) {
            return;
        }
        if (auto entry = rw::core::MissingArt::EntryOf(text);
            entry && level == eng::LogLevel::Warning && _options.knownMissingArt.contains(*entry)) {
            _result.missingArtSeen.insert(*entry);
            return;
        }
        for (const std::string& allowed : _options.allowedLog) {
            if (text.find(allowed) != std::string::npos) {
                return;
            }
        }
        _problems.push_back(std::string(eng::LogLevelName(level)) + " " + text);
    }

    // --- Frames

    int FramesFor(float seconds) const { return std::max(1, static_cast<int>(std::ceil(seconds / _step))); }

    // One frame of the game's loop; false when the game quit.
    bool Frame() {
        if (g_interrupted) {
            return Stop(_current ? _current->name : "start", "interrupted; the game quit and saved as on closing");
        }
        if (!_runner->Frame()) {
            return Stop(_current ? _current->name : "start", "the game quit");
        }
        ++_frames;
        _clock->Advance(_step);
        TrackRest();
        Observe();
        return true;
    }

    // Counts the frames in which nothing on the board moved or changed.
    void TrackRest() {
        MatchBoard* board = _view->Board();
        if (!board || !board->MapData) {
            _quiet = 0;
            _view->SetQuietFrames(0);
            return;
        }
        size_t signature =
            std::hash<int>{}(static_cast<int>(board->BoardState) * 16 + static_cast<int>(board->PauseType));
        auto mix = [&signature](size_t value) {
            signature ^= value + 0x9e3779b97f4a7c15ull + (signature << 6) + (signature >> 2);
        };
        for (int y = 0; y < board->MapData->Height; ++y) {
            for (int x = 0; x < board->MapData->Width; ++x) {
                const Cell* cell = board->GetCell(x, y);
                if (!cell) {
                    continue;
                }
                mix(static_cast<size_t>(cell->ChipType));
                // Which art object a cell holds, not where it is drawn: the hint's wobble and
                // the pieces' idle animations move them on a board at rest.
                if (const eng::GameObject* piece = cell->ChipObject.Get()) {
                    const eng::ObjectId id = piece->GetObjectId();
                    mix((static_cast<size_t>(id.index) << 20) ^ static_cast<size_t>(id.generation));
                }
            }
        }
        // Not the board's MousePressed: a release the board does not hear (over a window that
        // opened meanwhile) leaves it set, and it only stops the hover effect.
        const bool still = rw::board::FallCellAction::FallCount() == 0 && !board->IsCameraMoving &&
                           board->PauseType == rw::board::BoardPauseType::BPT_None;
        _quiet = still && signature == _signature ? _quiet + 1 : 0;
        _signature = signature;
        _view->SetQuietFrames(_quiet);
    }

    // --- Recognition

    bool Matches(const BotState& state) const {
        if (!state.scene.empty() && _view->Scene() != state.scene) {
            return false;
        }
        for (const std::string& name : state.shown) {
            if (!_view->Shown(name)) {
                return false;
            }
        }
        for (const std::string& name : state.hidden) {
            if (_view->Shown(name)) {
                return false;
            }
        }
        return !state.when || state.when(*_view);
    }

    const BotState* Recognise() const {
        for (const BotState& state : _states) {
            if (Matches(state)) {
                return &state;
            }
        }
        return nullptr;
    }

    // A state counts once it has been recognised in StableFrames frames in a row: a window
    // built shown and hidden by its first update is no state of the game.
    static constexpr int StableFrames = 2;

    void Observe() {
        const BotState* now = Recognise();
        _seenFrames = now == _seen ? _seenFrames + 1 : 1;
        _seen = now;
    }

    const BotState* Stable() const { return _seenFrames >= StableFrames ? _seen : nullptr; }

    const BotState* Find(const std::string& name) const {
        for (const BotState& state : _states) {
            if (state.name == name) {
                return &state;
            }
        }
        return nullptr;
    }

    // What the screen shows, for a stop's reason: the scene, the table's objects shown, what
    // lies on top at the screen's centre, the board's state.
    std::string Showing() const {
        std::vector<std::string> shown;
        for (const BotState& state : _states) {
            for (const std::string& name : state.shown) {
                if (_view->Shown(name) && std::find(shown.begin(), shown.end(), name) == shown.end()) {
                    shown.push_back(name);
                }
            }
        }
        std::string text = "scene " + _view->Scene();
        text += shown.empty() ? ", none of the table's objects shown" : ", shown " + Join(shown);
        const eng::Vec2 screen = eng::UiSystem::ScreenSize();
        if (const eng::RaycastResult top = eng::UiSystem::RaycastTopmost({screen.x / 2, screen.y / 2});
            top.gameObject) {
            text += ", on top " + top.gameObject->name();
        }
        if (const MatchBoard* board = _view->Board()) {
            text += ", board state " + std::to_string(static_cast<int>(board->BoardState)) + " pause " +
                    std::to_string(static_cast<int>(board->PauseType)) +
                    (_view->BoardAtRest() ? ", at rest" : ", not at rest") +
                    (rw::board::FallCellAction::FallCount() > 0 ? ", pieces falling" : "") +
                    (board->IsCameraMoving ? ", camera moving" : "");
        }
        if (_view->WindowOpen()) {
            text += ", the flow has a window open";
        }
        if (const std::string tutorial = _view->RunningTutorial(); !tutorial.empty()) {
            text += ", tutorial " + tutorial + " running";
        }
        if (_view->TutorialHoldsBoard()) {
            text += ", the tutorials hold the board";
        }
        return text;
    }

    // Whether `state` may follow a step whose row names `names`; an empty list (after an
    // interrupt) takes any state but the interrupt itself.
    bool IsNext(const BotState* state, const std::vector<std::string>& names) const {
        if (!state) {
            return false;
        }
        if (names.empty()) {
            return state != _current;
        }
        return (state->interrupt && state != _current) ||
               std::find(names.begin(), names.end(), state->name) != names.end();
    }

    // Steps until a state of `names` shows; null (and a stop naming `from`) after `seconds`.
    const BotState* WaitFor(const std::vector<std::string>& names, float seconds, const std::string& from,
                            const std::string& after) {
        return WaitFrames(names, FramesFor(seconds), 0, from, after);
    }

    // The same, for the frames left of a step's bound of which `used` are gone.
    const BotState* WaitFrames(const std::vector<std::string>& names, int budget, int used,
                               const std::string& from, const std::string& after) {
        for (; used <= budget; ++used) {
            if (const BotState* state = Stable(); IsNext(state, names)) {
                return state;
            }
            if (used == budget || !Frame()) {
                break;
            }
        }
        if (!_stopped) {
            StopWaiting(names, budget, from, after);
        }
        return nullptr;
    }

    void StopWaiting(const std::vector<std::string>& names, int budget, const std::string& from,
                     const std::string& after) {
        std::vector<std::string> pending;
        for (const std::string& name : names) {
            const BotState* state = Find(name);
            if (state && !state->pending.empty()) {
                pending.push_back(name + " (" + state->pending + ")");
            }
        }
        const BotState* seen = Recognise();
        std::string reason = after + "the game reached " +
                             (names.empty() ? std::string("no other state") : "none of " + Join(names, "/")) +
                             " within " + std::to_string(budget) + " frames (" + Fixed(budget * _step, 0) +
                             " s of game time); " + Showing() + (seen ? ", recognised as " + seen->name : "");
        const bool allPending = !names.empty() && pending.size() == names.size();
        if (!pending.empty()) {
            reason += allPending ? "; not built yet: " : "; of them not built yet: ";
            reason += Join(pending);
        }
        Stop(from, reason, allPending);
    }

    // --- Steps

    void Loop() {
        _current = WaitFor(Names(), StartSeconds, "start", "");
        while (_current && !_stopped) {
            const BotState& state = *_current;
            Enter(state);
            if (_stopped || _result.finished) {
                return;
            }
            ++_result.steps;
            _result.trail.push_back(state.name);
            // Every step reaches its next state, yet the game may still go round in circles.
            if (++_stepsSinceProgress > _options.maxMoves + MaxStepsBesideMoves) {
                const size_t from = _result.trail.size() > 8 ? _result.trail.size() - 8 : 0;
                Stop(state.name,
                     "going round in circles: " + std::to_string(_stepsSinceProgress - 1) +
                         " steps without a level started, won or lost; the last states: " +
                         Join({_result.trail.begin() + static_cast<long>(from), _result.trail.end()}, " > "));
                return;
            }
            if (_options.onEnter) {
                _options.onEnter(*_engine, state.name);
            }
            const BotState* next = Act(state);
            if (!next) {
                return;
            }
            if (!CheckStep(state)) {
                return;
            }
            _current = next;
        }
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const BotState& state : _states) {
            names.push_back(state.name);
        }
        return names;
    }

    rw::core::GameManager* Root() const { return _engine->FindObjectOfType<rw::core::GameManager>(); }

    bool CastleRestored(int id) const {
        rw::core::GameManager* gm = Root();
        const rw::profile::CastleData* castle = gm ? gm->Player().FindCastleById(id) : nullptr;
        return castle && castle->castleState == rw::profile::CastleData::CastleUpgradeState::finished;
    }

    // --- The simulated calendar and the event castles

    // Between two levels the days pass: the game's clock jumps on, as for a player who plays a
    // level a day. The game sees the jump as time gone by while it ran (its own checks of the
    // month, the countdowns and the decay read the same clock).
    void AdvanceCalendar() {
        if (_options.daysPerLevel <= 0) {
            return;
        }
        const int monthBefore = eng::Clock::Now().Month();
        _clock->Advance(_options.daysPerLevel * 86400.0);
        _result.daysAdvanced += _options.daysPerLevel;
        if (eng::Clock::Now().Month() != monthBefore || _options.verbose) {
            Line("calendar: " + eng::Clock::Now().ToString());
        }
    }

    // The health of every zone of every castle, summed: a repair raises it.
    int ZoneHealthSum() const {
        rw::core::GameManager* gm = Root();
        int sum = 0;
        for (const rw::profile::CastleData& castle : gm ? gm->Player().CastlesData : std::vector<rw::profile::CastleData>{}) {
            for (int health : castle._zonesState.Values()) {
                sum += health;
            }
        }
        return sum;
    }

    int EventCastlesRestored() const {
        rw::core::GameManager* gm = Root();
        int restored = 0;
        for (const rw::profile::CastleData& castle : gm ? gm->Player().CastlesData : std::vector<rw::profile::CastleData>{}) {
            restored += castle.Id >= rw::profile::Consts::AVAILABLE_EVENT_START_ID &&
                        castle.castleState == rw::profile::CastleData::CastleUpgradeState::finished;
        }
        return restored;
    }

    int LevelNumber() const {
        rw::core::GameManager* gm = Root();
        return gm ? gm->Player().CurrentLevelNumber : 0;
    }

    // What entering a state counts: a level's start and end, the end of the range.
    //   - A board with a new running level (LevelSession) is a new attempt of the level.
    //   - A win is counted at a row with outcome Won.
    //   - Moves running out (a row with outcome Lost) make the attempt lost unless the same
    //     board plays on (extra moves); the loss is counted when a new attempt starts or the
    //     player is back off the board.
    void Enter(const BotState& state) {
        MatchBoard* board = state.scene == BoardScene ? _view->Board() : nullptr;
        const void* session = board ? &board->Session() : nullptr;
        const bool newAttempt = state.action == BotAction::PlayLevel && (!_inLevel || session != _session);
        const bool offBoard = !state.scene.empty() && state.scene != BoardScene;
        if (_inLevel && _outOfMoves && (newAttempt || offBoard)) {
            CountLoss(state);
            if (_stopped) {
                return;
            }
        }
        // A buy press the game took leads on to the purchase playing out (or straight to the
        // reward of a finished castle).
        if (_lastState == "castle_buy" && state.name != "castle_buy") {
            ++_result.castleElementsBought;
        }
        if (_lastState == "castle_repair" && _zoneHealthAtRepair >= 0 && ZoneHealthSum() > _zoneHealthAtRepair) {
            ++_result.zonesRepaired;
        }
        _zoneHealthAtRepair = state.name == "castle_repair" ? ZoneHealthSum() : -1;
        // The buy window closed: bought when the count rose, else the gems were short and the
        // attempt buys no more.
        // A trip to the shop for gems comes back to the buy window: the purchase is judged then.
        const bool shopTrip = state.name == "shop" || state.name == "store_purchase" || state.name == "shop_reward";
        if (state.name == "powerup_buy" && _lastState != "powerup_buy" && !_inShopTrip) {
            _countAtBuy = PowerUpCount();
        } else if (_lastState == "powerup_buy" && shopTrip) {
            _inShopTrip = true;
        } else if (_inShopTrip && state.name == "store_purchase") {
            Line("level " + std::to_string(_level) + ": buys gems in the shop for a " + _options.powerUp);
            ++_result.packsBought;
        } else if (_inShopTrip && state.name == "powerup_buy") {
            _inShopTrip = false;
            Line("level " + std::to_string(_level) + ": back from the shop with " +
                 std::to_string(Root() ? Root()->Player().Gem : 0) + " gems");
        } else if (_lastState == "powerup_buy" && state.name != "powerup_buy") {
            if (PowerUpCount() > _countAtBuy) {
                ++_result.powerUpsBought;
                Line("level " + std::to_string(_level) + ": bought a " + _options.powerUp);
            } else {
                _view->SetPowerUpWanted(true, false);
                Line("level " + std::to_string(_level) + ": too few gems for a " + _options.powerUp);
            }
        }
        _lastState = state.name;
        if (_options.untilEventCastle && state.settled && EventCastlesRestored() > 0) {
            _result.finished = true;
            Line("done: event castle restored after level " + std::to_string(LevelNumber() - 1) + " on " +
                 eng::Clock::Now().ToString() + " with " + std::to_string(_result.castleElementsBought) +
                 " elements bought and " + std::to_string(_result.zonesRepaired) +
                 " zones repaired; gold left " + std::to_string(Root() ? Root()->Player().Gold : 0));
            return;
        }
        if (_options.untilCastle >= 0 && state.settled && CastleRestored(_options.untilCastle)) {
            _result.finished = true;
            Line("done: castle " + std::to_string(_options.untilCastle) + " restored after level " +
                 std::to_string(LevelNumber() - 1) + " with " + std::to_string(_result.castleElementsBought) +
                 " elements bought; gold left " + std::to_string(Root() ? Root()->Player().Gold : 0));
            return;
        }
        if (_wonLast && (newAttempt || offBoard) && (_options.untilCastle >= 0 || _options.untilEventCastle)) {
            // The range bounds a run that waits for a castle: past its last level it has failed.
            Stop(state.name, "level " + std::to_string(_options.lastLevel) + " won before the castle was restored");
            return;
        }
        if (_wonLast && (newAttempt || offBoard) && _options.untilCastle < 0 && !_options.untilEventCastle) {
            _result.finished = true;
            Line("done: level " + std::to_string(_options.lastLevel) + " won and the game moved on to " +
                 state.name);
            return;
        }
        // After a level, the game has saved by itself by the time it shows a settled state.
        if (state.settled && _levelEnded && _options.checkSettled) {
            _levelEnded = false;
            if (!CheckStored(state)) {
                return;
            }
        }
        if (newAttempt) {
            _stepsSinceProgress = 0;
            _inLevel = true;
            _outOfMoves = false;
            _session = session;
            _level = LevelNumber();
            ++_attempts[_level];
            _levelMoves = 0;
            _levelFrames = _frames;
            _view->SetPowerUpWanted(false, false);
            _idleSwaps = 0;
            _awaitedItemFrames = 0;
            const rw::profile::MatchLevelData& data = board->MatchBoardData();
            _movesCount = _level > MatchBoard::FreeMovesLastLevel && !board->MovesCounterDisabled();
            Line("level " + std::to_string(_level) + " start" +
                 (_attempts[_level] > 1 ? " (attempt " + std::to_string(_attempts[_level]) + ")" : "") +
                 " moves " + (_movesCount ? std::to_string(data.MoveCount) : std::string("free")));
        } else if (state.action == BotAction::PlayLevel && _outOfMoves) {
            _outOfMoves = false;
            Line("level " + std::to_string(_level) + ": plays on with extra moves " +
                 std::to_string(board->MatchBoardData().MoveCount));
        }
        if (state.outcome == BotOutcome::Won && _inLevel) {
            // The summary's row names no scene: the board under it is the level's.
            board = _view->Board();
            _inLevel = false;
            _outOfMoves = false;
            _levelEnded = true;
            _stepsSinceProgress = 0;
            ++_result.levelsWon;
            Line("level " + std::to_string(_level) + " won: moves " + std::to_string(_levelMoves) +
                 " score " + std::to_string(board ? board->Session().Score() : 0) + " frames " +
                 std::to_string(_frames - _levelFrames));
            if (_level >= _options.lastLevel) {
                _wonLast = true;
            }
            AdvanceCalendar();
        } else if (state.outcome == BotOutcome::Lost && _inLevel && !_outOfMoves) {
            _outOfMoves = true;
            Line("level " + std::to_string(_level) + " out of moves: moves " + std::to_string(_levelMoves) +
                 " score " + std::to_string(board ? board->Session().Score() : 0));
        }
    }

    void CountLoss(const BotState& state) {
        _inLevel = false;
        _outOfMoves = false;
        _levelEnded = true;
        _stepsSinceProgress = 0;
        ++_result.levelsLost;
        Line("level " + std::to_string(_level) + " lost: moves " + std::to_string(_levelMoves) + " frames " +
             std::to_string(_frames - _levelFrames));
        if (_attempts[_level] >= _options.maxAttempts) {
            Stop(state.name,
                 "level " + std::to_string(_level) + " lost " + std::to_string(_attempts[_level]) + " times");
        }
    }

    const BotState* Act(const BotState& state) {
        switch (state.action) {
        case BotAction::Press:
            return Press(state);
        case BotAction::PlayLevel:
            return PlayMove(state);
        case BotAction::Wait:
            return WaitFor(state.next, state.seconds, state.name, "");
        case BotAction::FirePowerUp:
            return FirePowerUp(state);
        case BotAction::Tap:
            return TapPoint(state);
        case BotAction::PlayMinigame:
            return PlayMinigame(state);
        }
        return nullptr;
    }

    // --- The obstacle puzzles

    rw::minigames::MinigameWindow* MinigameWindowObject() const {
        return _engine ? _engine->FindObjectOfType<rw::minigames::MinigameWindow>(true) : nullptr;
    }

    // A board is placed: a new opening, with a fresh solver.
    void OnMinigameOpened() {
        rw::minigames::MinigameWindow* window = MinigameWindowObject();
        if (!window) {
            return;
        }
        _minigameKind = window->MinigameType;
        _minigameSkipped = false;
        _solver.reset();
        _solverMade = false;
        ++_result.minigames[_minigameKind].played;
        Line("level " + std::to_string(_level) + ": minigame " +
             std::string(rw::minigames::MinigameTypeName(_minigameKind)) + " level " + std::to_string(window->_level) +
             " opened");
    }

    void OnMinigameCompleted() {
        rw::minigames::MinigameWindow* window = MinigameWindowObject();
        if (!window) {
            return;
        }
        const rw::minigames::EMinigameType kind = window->MinigameType;
        MinigameCounts& counts = _result.minigames[kind];
        const std::string name(rw::minigames::MinigameTypeName(kind));
        if (!window->_minigame.Get()) {
            // The content did not load: the window opened the obstacle as solved.
            ++counts.played;
            ++counts.skipped;
            Line("level " + std::to_string(_level) + ": minigame " + name + " has no content; opened as solved");
        } else if (_minigameSkipped) {
            ++counts.skipped;
            Line("level " + std::to_string(_level) + ": minigame " + name + " skipped");
        } else {
            ++counts.won;
            Line("level " + std::to_string(_level) + ": minigame " + name + " won");
        }
        _minigameSkipped = false;
        _solver.reset();
        _solverMade = false;
    }

    // The finger a solver plays with: the same scripted pointer the presses and moves use.
    class Finger final : public MinigameFinger {
    public:
        explicit Finger(Bot& bot) : _bot(bot) {}
        bool Tap(eng::Vec2 at) override {
            _bot.Tap(at);
            return Wait(3);
        }
        bool Drag(eng::Vec2 from, eng::Vec2 to, int frames) override {
            frames = std::max(frames, 2);
            const long long first = _bot._engine->time().frameCount + 1;
            eng::InputScript script;
            script.PointerMove(first, from).PointerDown(first, from);
            for (int k = 1; k <= frames; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(frames);
                script.PointerMove(first + k, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            }
            script.PointerUp(first + frames + 1, to);
            _bot._backend->SetScript(std::move(script));
            return Wait(frames + 3);
        }
        bool Wait(int frames) override {
            for (int k = 0; k < frames; ++k) {
                if (!_bot.Frame()) {
                    return false;
                }
            }
            return true;
        }

    private:
        Bot& _bot;
    };

    // One step of the kind's solver, or the skip button when there is none (or the run skips
    // every puzzle, or the solver gave up on this one).
    const BotState* PlayMinigame(const BotState& state) {
        rw::minigames::MinigameWindow* window = _view->Minigame();
        rw::minigames::MinigameBase* board = window ? window->_minigame.Get() : nullptr;
        if (!board) {
            return WaitFor(state.next, state.seconds, state.name, "");
        }
        const std::string name(rw::minigames::MinigameTypeName(window->MinigameType));
        if (!_solverMade) {
            _solverMade = true;
            _solver = _options.skipMinigames ? nullptr : MakeMinigameSolver(window->MinigameType);
            Line("level " + std::to_string(_level) + ": minigame " + name +
                 (_options.skipMinigames ? ": skipped (--skip-minigames)"
                                         : _solver ? ": played by its solver" : ": no solver yet; skipped"));
        }
        if (_solver) {
            Finger finger(*this);
            // A kind's first puzzle opens with its explanation over the board: closed first.
            if (eng::GameObject* close = window->gameObject().FindChild("MinigameButtons/InfoPopup/CloseInfo");
                close && close->activeInHierarchy()) {
                const eng::Rect r = eng::RectTransform::Of(*close)->GetScreenRect();
                if (!finger.Tap(Centre(r)) || !finger.Wait(FramesFor(0.5f))) {
                    return nullptr;
                }
            }
            if (_solver->Step(*window, *board, finger)) {
                return WaitFor(state.next, state.seconds, state.name, "minigame " + name + ": ");
            }
            if (_stopped) {
                return nullptr; // the run ended under the solver's finger (the game quit, an interrupt)
            }
            Line("level " + std::to_string(_level) + ": the " + name + " solver gave up; skipped");
            _solver.reset();
        }
        // The row names the skip button as the one it presses.
        return Press(state);
    }

    // The button to press on this visit, as the row names it.
    // (A visit counts once its button has been pressed: a visit the game ends by itself, before
    // the press, leaves the turn to the next one.)
    std::string ButtonFor(const BotState& state) {
        if (state.choose) {
            return state.choose(*_view);
        }
        const int visit = _visits[state.name];
        return state.buttons[static_cast<size_t>(visit) % state.buttons.size()];
    }

    eng::GameObject* FindButton(const BotState& state, const std::string& name) const {
        if (!state.shown.empty()) {
            if (eng::GameObject* window = _view->Shown(state.shown.front())) {
                if (eng::GameObject* found = FindBelow(*window, name)) {
                    return found;
                }
            }
        }
        return _view->Shown(name);
    }

    // Why a finger could not press the button now; empty when it can.
    std::string Unpressable(eng::GameObject* button, const eng::Rect& rect, const eng::Rect& before) const {
        if (!button) {
            return "it is not shown";
        }
        if (auto* selectable = button->GetComponent<eng::Selectable>();
            selectable && !selectable->IsInteractable()) {
            return "it is not interactable";
        }
        if (auto* gameButton = button->GetComponent<rw::ui::UIButton>();
            gameButton && !gameButton->IsActive()) {
            return "it is cooling down or disabled";
        }
        if (rect.width <= 0 || rect.height <= 0) {
            return "it has no size on the screen";
        }
        // A window sliding in moves its buttons; a button that only pulses keeps its centre.
        const eng::Vec2 now = Centre(rect);
        const eng::Vec2 was = Centre(before);
        if (std::fabs(now.x - was.x) > MaxCentreDrift || std::fabs(now.y - was.y) > MaxCentreDrift) {
            return "it is moving";
        }
        const eng::Vec2 centre = Centre(rect);
        const eng::Vec2 screen = eng::UiSystem::ScreenSize();
        if (centre.x < 0 || centre.y < 0 || centre.x >= screen.x || centre.y >= screen.y) {
            return "its centre is off the screen";
        }
        const eng::RaycastResult hit = eng::UiSystem::RaycastTopmost(centre);
        if (!IsAtOrBelow(hit.gameObject, button)) {
            return "it is covered by " + (hit.gameObject ? hit.gameObject->name() : std::string("nothing"));
        }
        return {};
    }

    // A finger's tap: down in the next frame, up in the one after.
    void Tap(eng::Vec2 at) {
        const long long frame = _engine->time().frameCount + 1;
        _backend->SetScript(
            eng::InputScript().PointerMove(frame, at).PointerDown(frame, at).PointerUp(frame + 1, at));
    }

    const BotState* Press(const BotState& state) {
        if (state.buttons.empty() && !state.choose) {
            Stop(state.name, "the row names no button to press");
            return nullptr;
        }
        std::string name = ButtonFor(state);
        std::string after = "pressed " + name + ": ";
        const int budget = FramesFor(state.seconds);
        int used = 0;
        for (int presses = 0; presses < MaxPresses;) {
            // Wait until a finger can press it: shown, enabled, still and on top.
            eng::Rect before{-1, -1, 0, 0};
            eng::Rect rect{};
            std::string why;
            eng::GameObject* button = nullptr;
            while (true) {
                if (presses == 0 && state.choose) {
                    // The row's choice may move on before the first press (a tutorial's next
                    // step points at another button): a finger goes where it points now.
                    if (std::string now = ButtonFor(state); !now.empty() && now != name) {
                        name = std::move(now);
                        after = "pressed " + name + ": ";
                        before = eng::Rect{-1, -1, 0, 0};
                    }
                }
                button = FindButton(state, name);
                const eng::RectTransform* transform = button ? eng::RectTransform::Of(*button) : nullptr;
                rect = transform ? transform->GetScreenRect() : eng::Rect{};
                why = Unpressable(button, rect, before);
                if (why.empty()) {
                    break;
                }
                before = rect;
                if (const BotState* now = Stable(); presses > 0 && IsNext(now, state.next)) {
                    return Pressed(state, name, now);
                }
                if (const BotState* now = Stable(); presses == 0 && now && now != &state) {
                    // The game moved on by itself before the press.
                    Line("step " + std::to_string(_result.steps) + " " + state.name +
                         ": the game moved on to " + now->name);
                    return now;
                }
                if (used >= budget) {
                    if (presses == 0) {
                        // A row whose button is not built yet says so.
                        const bool pending = !state.pending.empty() && !button;
                        Stop(state.name,
                             "button " + name + " could not be pressed within " + std::to_string(budget) +
                                 " frames: " + why + "; " + Showing() +
                                 (pending ? "; not built yet: " + state.name + " (" + state.pending + ")"
                                          : ""),
                             pending);
                    } else {
                        StopWaiting(state.next, budget, state.name, after);
                    }
                    return nullptr;
                }
                if (!Frame()) {
                    return nullptr;
                }
                ++used;
            }
            Tap(Centre(rect));
            if (presses == 0) {
                ++_visits[state.name];
            }
            ++presses;
            ++_result.presses;
            // The answer; pressed again (as a finger would) while the game shows the same state.
            const int again = used + FramesFor(PressAgainSeconds);
            for (; used < budget && used < again; ++used) {
                if (!Frame()) {
                    return nullptr;
                }
                if (const BotState* now = Stable(); IsNext(now, state.next)) {
                    return Pressed(state, name, now);
                }
            }
            if (used >= budget || Stable() != &state) {
                // Out of time, or the game took the press and is on its way.
                break;
            }
        }
        return Pressed(state, name, WaitFrames(state.next, budget, used, state.name, after));
    }

    // A finger's tap on what the row points at on the board (no button: nothing to wait for
    // before the tap but the row itself).
    const BotState* TapPoint(const BotState& state) {
        const std::optional<eng::Vec2> at = state.point ? state.point(*_view) : std::nullopt;
        if (!at) {
            Stop(state.name, "the row has no point to tap; " + Showing());
            return nullptr;
        }
        Tap(*at);
        ++_result.presses;
        const std::string where = Fixed(at->x, 0) + "," + Fixed(at->y, 0);
        const BotState* next = WaitFor(state.next, state.seconds, state.name, "tapped " + where + ": ");
        if (next) {
            Line("step " + std::to_string(_result.steps) + " " + state.name + ": tapped " + where + " -> " +
                 next->name + " (frame " + std::to_string(_frames) + ")");
        }
        return next;
    }

    const BotState* Pressed(const BotState& state, const std::string& button, const BotState* next) {
        if (next) {
            Line("step " + std::to_string(_result.steps) + " " + state.name + ": pressed " + button + " -> " +
                 next->name + " (frame " + std::to_string(_frames) + ")");
        }
        return next;
    }

    // --- The board

    // A finger drag from one cell to its neighbour: down, move past the swap distance, up.
    bool Swipe(MatchBoard& board, const LevelMove& move, std::string& why) {
        const std::optional<eng::Vec2> from = BoardCellPoint(board, move.first);
        const std::optional<eng::Vec2> to = BoardCellPoint(board, move.second);
        if (!from || !to) {
            why = "cell " + Pos(from ? move.second : move.first) + " is not on the screen";
            return false;
        }
        for (eng::Vec2 point : {*from, *to}) {
            const eng::RaycastResult hit = eng::UiSystem::RaycastTopmost(point);
            if (hit.gameObject) {
                why = "the board under " + Pos(point == *from ? move.first : move.second) +
                      " is covered by " + hit.gameObject->name();
                return false;
            }
        }
        eng::Vec2 delta{to->x - from->x, to->y - from->y};
        const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        const float reach = static_cast<float>(rw::board::MatchConsts::SwapDist) + 10.0f;
        if (length > 0 && length < reach) {
            delta = {delta.x * reach / length, delta.y * reach / length};
        }
        const eng::Vec2 end{from->x + delta.x, from->y + delta.y};
        const long long frame = _engine->time().frameCount + 1;
        _backend->SetScript(eng::InputScript()
                                .PointerMove(frame, *from)
                                .PointerDown(frame, *from)
                                .PointerMove(frame + 1, end)
                                .PointerUp(frame + 2, end));
        return true;
    }

    const BotState* PlayMove(const BotState& state) {
        MatchBoard* board = _view->Board();
        if (_levelMoves >= _options.maxMoves) {
            Stop(state.name, "level " + std::to_string(_level) + ": gave up after " +
                                 std::to_string(_levelMoves) + " moves");
            return nullptr;
        }
        // A tutorial that lets no cell be touched for now (between its forced moves, a window of
        // its own on the way): the player waits for it to go on.
        for (int frame = 0; _view->TutorialHoldsBoard(); ++frame) {
            if (frame >= FramesFor(state.seconds)) {
                Stop(state.name, "level " + std::to_string(_level) + ": a tutorial kept every cell from being " +
                                     "touched for " + std::to_string(frame) + " frames");
                return nullptr;
            }
            if (!Frame()) {
                return nullptr;
            }
            if (const BotState* now = Stable(); now && now != &state) {
                return now;
            }
        }
        board = _view->Board();
        if (!board) {
            return WaitFor(state.next, state.seconds, state.name, "level " + std::to_string(_level) + ": ");
        }
        // The tutorial's highlighted swap is the only one the board takes.
        const std::optional<LevelMove> forced = _view->TutorialMove();
        if (const ObstacleStep step = forced ? ObstacleStep{} : NextObstacleStep(*board);
            step.kind != ObstacleStep::Kind::None &&
            ((step.kind != ObstacleStep::Kind::AwaitItem && step.kind != ObstacleStep::Kind::AwaitFeature) ||
             _awaitedItemFrames < FramesFor(ItemWaitSeconds))) {
            return ObstacleMove(state, step);
        }
        std::vector<LevelMove> moves = forced ? std::vector<LevelMove>{*forced} : Candidates(*board, false);
        if (moves.empty()) {
            moves = SpecialPieceMoves(*board);
        }
        if (moves.empty()) {
            // The game reshuffles a board without moves by itself, after its move search.
            const int budget = FramesFor(state.seconds);
            for (int frame = 0; frame < budget && moves.empty(); ++frame) {
                if (!Frame()) {
                    return nullptr;
                }
                board = _view->Board();
                if (const BotState* now = Stable(); now && now != &state) {
                    return now;
                }
                if (board && _view->BoardAtRest()) {
                    moves = Candidates(*board, false);
                }
            }
            if (moves.empty()) {
                Stop(state.name, "level " + std::to_string(_level) +
                                     ": no move, and the game did not reshuffle the board within " +
                                     std::to_string(budget) + " frames; " + Showing());
                return nullptr;
            }
            Line("level " + std::to_string(_level) + ": reshuffled");
        }
        const ChosenMove chosen = forced ? ChosenMove{*forced, false} : ChooseMove(*board, moves, _random, _options.randomShare);
        const int usedBefore = _usedMoves;
        // A finger waits while something of the interface lies over the board (the level's
        // title coming in, a notice).
        std::string why;
        for (int frame = 0; !Swipe(*board, chosen.move, why); ++frame) {
            if (frame >= FramesFor(state.seconds)) {
                Stop(state.name, "level " + std::to_string(_level) + " move " +
                                     std::to_string(_levelMoves + 1) + ": " + why + " for " +
                                     std::to_string(frame) + " frames");
                return nullptr;
            }
            if (!Frame()) {
                return nullptr;
            }
            if (_view->Board() != board || !_view->BoardAtRest()) {
                // The board moved on by itself meanwhile: choose again.
                return WaitFor(state.next, state.seconds, state.name,
                               "level " + std::to_string(_level) + " move " +
                                   std::to_string(_levelMoves + 1) + ": ");
            }
        }
        // Until the board counts the move (or the swap has gone there and back).
        bool taken = false;
        for (int frame = 0; frame < FramesFor(MoveTakenSeconds); ++frame) {
            if (!Frame()) {
                return nullptr;
            }
            MatchBoard* now = _view->Board();
            if (now != board || !now || _usedMoves != usedBefore) {
                taken = true;
                break;
            }
        }
        if (taken) {
            _idleSwaps = 0;
            ++_levelMoves;
            if (_levelMoves == 1 && BotPowerUpKind(_options.powerUp) != 0) {
                _view->SetPowerUpWanted(true, true);
            }
            ++_result.moves;
            if (_options.verbose) {
                Line("move " + std::to_string(_levelMoves) + (chosen.random ? " random " : " hint ") +
                     Pos(chosen.move.first) + " " + Pos(chosen.move.second));
            }
        } else if (++_idleSwaps > MaxIdleSwaps) {
            Stop(state.name, "level " + std::to_string(_level) + ": the board took none of the last " +
                                 std::to_string(MaxIdleSwaps) + " swaps the rules' search offers; " + Showing());
            return nullptr;
        }
        return WaitFor(state.next, state.seconds, state.name,
                       "level " + std::to_string(_level) + " move " + std::to_string(_levelMoves) + ": ");
    }

    // An item used on its obstacle (the board opens the area and moves into it), a move through
    // an opened obstacle out of a cleared area, or a wait for an item still flying to the dock.
    const BotState* ObstacleMove(const BotState& state, const ObstacleStep& step) {
        MatchBoard* board = _view->Board();
        if (step.kind == ObstacleStep::Kind::AwaitItem || step.kind == ObstacleStep::Kind::AwaitFeature) {
            for (int frame = 0; frame < FramesFor(0.5f); ++frame, ++_awaitedItemFrames) {
                if (!Frame()) {
                    return nullptr;
                }
            }
            return WaitFor(state.next, state.seconds, state.name, "level " + std::to_string(_level) + ": ");
        }
        _awaitedItemFrames = 0;
        TakeObstacleStep(step);
        if (step.kind == ObstacleStep::Kind::UseChestKey) {
            // The chest opens where it stands; the board is busy until its reward is out.
            Line("level " + std::to_string(_level) + ": used " + step.item + " on chest " + std::to_string(step.chestId));
            for (int frame = 0; frame < FramesFor(ChestOpenSeconds); ++frame) {
                if (!Frame()) {
                    return nullptr;
                }
            }
            return WaitFor(state.next, state.seconds, state.name, "level " + std::to_string(_level) + ": ");
        }
        const int area = step.kind == ObstacleStep::Kind::UseItem ? step.obstacleId : step.area;
        Line("level " + std::to_string(_level) + ": " +
             (step.kind == ObstacleStep::Kind::UseItem ? "used " + step.item + " on obstacle " + std::to_string(step.obstacleId)
                                                        : "moved through obstacle " + std::to_string(step.obstacleId)) +
             " into area " + std::to_string(area));
        const int budget = FramesFor(ObstacleOpenSeconds);
        int frame = 0;
        for (; frame < budget; ++frame) {
            if (!Frame()) {
                return nullptr;
            }
            if (_view->Board() != board || _view->Minigame()) {
                // Another board, or the obstacle's puzzle opened first: its rows take over.
                return WaitFor(state.next, state.seconds, state.name, "level " + std::to_string(_level) + ": ");
            }
            if (board->MatchBoardData().ActiveArea == area) {
                break;
            }
        }
        if (frame >= budget) {
            Stop(state.name, "level " + std::to_string(_level) + ": the board did not move into area " +
                                 std::to_string(area) + " within " + std::to_string(budget) + " frames");
            return nullptr;
        }
        // The board widens the opened area's play rectangle a few seconds after it opens.
        for (int wait = 0; wait < FramesFor(AreaSettleSeconds); ++wait) {
            if (!Frame()) {
                return nullptr;
            }
        }
        return WaitFor(state.next, state.seconds, state.name, "level " + std::to_string(_level) + ": ");
    }

    int PowerUpCount() const {
        rw::core::GameManager* gm = Root();
        int count = 0;
        if (gm) {
            gm->Player().PowerUpCounter.TryGetValue(
                static_cast<rw::profile::PowerUpType>(BotPowerUpKind(_options.powerUp)), count);
        }
        return count;
    }

    // Where a finger aims an armed power-up at the cell: the icon it moves floats two cells
    // above the finger, and the cell under the icon is the target. None when that point is
    // off the screen or under the interface.
    std::optional<eng::Vec2> FingerFor(MatchBoard& board, BoardPos pos) const {
        const std::optional<eng::Vec2> point = BoardCellPoint(board, pos);
        if (!point) {
            return std::nullopt;
        }
        const float lift = 2.0f * rw::board::MatchConsts::CELL_SIZE.y;
        const eng::Vec2 finger{point->x, point->y + lift};
        const eng::Vec2 screen = eng::UiSystem::ScreenSize();
        if (finger.y >= screen.y || eng::UiSystem::RaycastTopmost(finger).gameObject) {
            return std::nullopt;
        }
        const Cell* aimed = board.GetCellOnPoint(eng::Vec2{finger.x, screen.y - finger.y + lift});
        if (!aimed || !(aimed->BoardPos.x == pos.x && aimed->BoardPos.y == pos.y)) {
            return std::nullopt;
        }
        return finger;
    }

    // Two taps aiming at the cell the armed power-up takes most from (the first of them in the
    // board's order): the first aims, the second fires.
    const BotState* FirePowerUp(const BotState& state) {
        MatchBoard* board = _view->Board();
        const auto type = static_cast<rw::profile::PowerUpType>(BotPowerUpKind(_options.powerUp));
        std::optional<eng::Vec2> best;
        size_t most = 0;
        for (int y = 0; board && board->MapData && y < board->MapData->Height; ++y) {
            for (int x = 0; x < board->MapData->Width; ++x) {
                const Cell* cell = board->GetCell(x, y);
                if (!cell || !rw::board::PowerUpsBase::TargetTest(type, *board, cell)) {
                    continue;
                }
                const size_t taken = rw::board::PowerUpsBase::AffectedCells(type, *board, cell->BoardPos).size();
                const std::optional<eng::Vec2> point = FingerFor(*board, cell->BoardPos);
                if (point && (!best || taken > most)) {
                    best = point;
                    most = taken;
                }
            }
        }
        if (!best) {
            Stop(state.name, "level " + std::to_string(_level) + ": the armed " + _options.powerUp +
                                 " has no cell to fire on");
            return nullptr;
        }
        for (int tap = 0; tap < 2; ++tap) {
            Tap(*best);
            for (int frame = 0; frame < 3; ++frame) {
                if (!Frame()) {
                    return nullptr;
                }
            }
        }
        return WaitFor(state.next, state.seconds, state.name, "level " + std::to_string(_level) + " power-up: ");
    }

    // --- Checks after every step

    bool CheckStep(const BotState& state) {
        if (!_problems.empty()) {
            Stop(state.name, "the game logged " + Join(_problems, " | "));
            return false;
        }
        // A long run may round-trip the profile less often, but always at a settled state.
        if (_options.checkEvery > 1 && !state.settled && _result.steps % _options.checkEvery != 0) {
            return true;
        }
        return CheckProfile(state);
    }

    // The profile, saved by the game's own save and read back from the disk, equals the one in
    // memory. The save goes to a preference file of the bot's own, so the game's store keeps
    // only what the game itself saved (which the settled states check) and the bot's checks
    // leave no trace in what a relaunch would load.
    bool CheckProfile(const BotState& state) {
        rw::core::GameManager* gm = Root();
        if (!gm || !gm->Settings || !gm->hooks.saveProfile) {
            return true; // before the root object has its profile
        }
        const fs::path game = eng::Prefs::Path();
        if (game.empty()) {
            Stop(state.name, "the preference store runs in memory: the profile cannot be saved");
            return false;
        }
        rw::profile::UserData& user = gm->Player();
        // The save stamps the profile with its time; the game's own stamp stays.
        const int64_t stamp = user.LastSaveTime;
        eng::Prefs::Open(_scratch);
        bool saved = false;
        gm->hooks.saveProfile([&saved](bool ok) { saved = ok; });
        // Closed and opened again: the read comes from the file on the disk.
        eng::Prefs::Close();
        eng::Prefs::Open(_scratch);
        const std::string text = eng::Prefs::GetString(rw::profile::Consts::APP_NAME);
        eng::Prefs::Open(game);
        bool same = saved;
        if (!saved) {
            Stop(state.name, "the game's save of the profile failed");
        } else {
            ++_result.profileChecks;
            same = Compare(state, text, "saved and read back, ");
        }
        user.LastSaveTime = stamp;
        return same;
    }

    // At a settled state the game has saved by itself: what it stored equals memory.
    bool CheckStored(const BotState& state) {
        rw::core::GameManager* gm = Root();
        const fs::path game = eng::Prefs::Path();
        if (!gm || !gm->Settings || game.empty()) {
            return true;
        }
        eng::Prefs::Close();
        eng::Prefs::Open(game);
        // "The last level was just won" is cleared at every scene load and read only in the
        // scene after the win; the game does not save for it, and a stored true is cleared by
        // the next launch's first scene. The tutorial director never saves: the records of the
        // tutorials it has shown, the slot machine it introduces and the analytics event a
        // tutorial's start sends, go out with the game's next save (the exit save too); the
        // saved-and-read-back check still covers them.
        return Compare(state, eng::Prefs::GetString(rw::profile::Consts::APP_NAME),
                       "as the game stored it by itself, ",
                       {"IsLevelWin", "tutorialsSavingData", "slotMachineIntroduced", "AnalyticEvents"});
    }

    bool Compare(const BotState& state, const std::string& text, const std::string& how,
                 const std::vector<std::string>& transient = {}) {
        rw::core::GameManager* gm = Root();
        std::string json;
        std::string error;
        const std::optional<rw::profile::StandaloneSavedData> record =
            rw::profile::PlayerSettings::Decode(text, json, error);
        if (!record) {
            Stop(state.name, "the profile " + how + "does not decode: " + error);
            return false;
        }
        nlohmann::ordered_json stored(record->User);
        nlohmann::ordered_json memory(gm->Player());
        for (const std::string& field : transient) {
            stored.erase(field);
            memory.erase(field);
        }
        if (stored == memory) {
            return true;
        }
        std::vector<std::string> fields;
        for (auto it = memory.begin(); it != memory.end(); ++it) {
            if (!stored.contains(it.key()) || stored[it.key()] != it.value()) {
                std::string field = it.key();
                const std::string was = stored.contains(it.key()) ? stored[it.key()].dump() : "absent";
                const std::string is = it.value().dump();
                if (was.size() + is.size() < 120) {
                    field += " (stored " + was + ", in memory " + is + ")";
                }
                fields.push_back(field);
            }
        }
        Stop(state.name, "the profile " + how + "differs from the one in memory: " + Join(fields));
        return false;
    }

    const GameBotOptions& _options;
    GameBotResult& _result;
    std::vector<BotState> _states;
    eng::Random _random;

    Environment _env;
    fs::path _removeData;
    // The preference file the profile checks save to.
    fs::path _scratch;
    bool _prefsReset = false;
    fs::path _savedRoot;
    bool _rootChanged = false;
    std::shared_ptr<eng::ManualClock> _clock;
    bool _clockSet = false;
    int _logSink = -1;
    bool _subscribed = false;
    int _usedMoves = 0;
    std::vector<std::string> _problems;

    float _step = SlowFrameStep;
    std::unique_ptr<eng::HeadlessBackend> _backend;
    bool _backendUp = false;
    std::unique_ptr<eng::Engine> _engine;
    std::unique_ptr<eng::Runner> _runner;
    std::unique_ptr<BotView> _view;
    long long _frames = 0;
    int _quiet = 0;
    size_t _signature = 0;

    const BotState* _current = nullptr;
    int _stepsSinceProgress = 0;
    // The state recognised after the last frame, and in how many frames in a row.
    const BotState* _seen = nullptr;
    int _seenFrames = 0;
    bool _stopped = false;
    std::map<std::string, int> _visits;
    std::map<int, int> _attempts;
    bool _inLevel = false;
    // The running level of the attempt being played.
    const void* _session = nullptr;
    // The attempt's moves ran out; lost unless the same board plays on.
    bool _outOfMoves = false;
    // A level has ended since the last settled state.
    bool _levelEnded = false;
    bool _wonLast = false;
    std::string _lastState;
    int _level = 0;
    int _levelMoves = 0;
    long long _levelFrames = 0;
    int _idleSwaps = 0;
    // The puzzle open now: its kind, whether its skip was granted, its solver.
    rw::minigames::EMinigameType _minigameKind = rw::minigames::EMinigameType::None;
    bool _minigameSkipped = false;
    std::unique_ptr<MinigameSolver> _solver;
    bool _solverMade = false;
    // Frames waited on a cleared area for its obstacle's item (ObstacleMove).
    int _awaitedItemFrames = 0;
    bool _movesCount = false;
    int _countAtBuy = 0;
    // Between the buy window sending the bot to the shop and the buy window coming back.
    bool _inShopTrip = false;
    int _zoneHealthAtRepair = -1;
};

} // namespace

std::string GameBotResult::Summary() const {
    std::string text;
    if (finished) {
        text = "done";
    } else {
        text = "stopped at " + stoppedAt + ": " + reason;
        if (pendingStop) {
            text += "\n(the run went as far as the game is built)";
        }
    }
    text += "\nfigures: levels won " + std::to_string(levelsWon) + " lost " + std::to_string(levelsLost) +
            ", moves " + std::to_string(moves) + ", presses " + std::to_string(presses) + ", steps " +
            std::to_string(steps) + ", castle elements bought " + std::to_string(castleElementsBought) +
            (zonesRepaired > 0 ? ", zones repaired " + std::to_string(zonesRepaired) : std::string()) +
            ", power-ups bought " + std::to_string(powerUpsBought) + " fired " + std::to_string(powerUpsFired) +
            ", packs bought " + std::to_string(packsBought) +
            ", gold left " + std::to_string(goldLeft) +
            (daysAdvanced > 0 || eventCastlesRestored > 0
                 ? ", days passed " + Fixed(daysAdvanced, 1) + ", event castles restored " +
                       std::to_string(eventCastlesRestored)
                 : std::string()) +
            ", profile checks " + std::to_string(profileChecks) +
            ", frames " +
            std::to_string(frames) + ", game time " + Fixed(gameSeconds, 1) + " s, wall time " +
            Fixed(wallSeconds, 1) + " s";
    text += "\nminigames:";
    for (rw::minigames::EMinigameType kind : BotMinigameKinds) {
        auto it = minigames.find(kind);
        const MinigameCounts counts = it == minigames.end() ? MinigameCounts{} : it->second;
        text += " " + std::string(rw::minigames::MinigameTypeName(kind)) + " played " + std::to_string(counts.played) +
                " won " + std::to_string(counts.won) + " skipped " + std::to_string(counts.skipped) + ";";
    }
    text.pop_back();
    if (!missingArtSeen.empty()) {
        text += "\nmissing art: " + std::to_string(missingArtSeen.size()) +
                " names seen, all on the known-missing list:";
        for (const std::string& entry : missingArtSeen) {
            text += "\n  " + entry;
        }
    }
    return text;
}

void RestoreCastlesInProfile(rw::profile::UserData& player, int count) {
    using rw::profile::CastleData;
    const rw::castles::CastleTemplateList templates = rw::castles::CastleTemplateList::Load();
    eng::Random random(1);
    rw::castles::CastleProgress progress(player, templates.catalogues, random);
    progress.CheckCastlesData();
    for (int id = 0; id < rw::profile::Consts::CASTLES_AMOUNT; ++id) {
        CastleData* castle = player.FindCastleById(id);
        if (!castle) {
            continue;
        }
        if (id < count) {
            for (CastleData::UpgradeState& state : castle->upgradesStates) {
                state.elementState = CastleData::UpgradeState::ElementState::finished;
            }
            castle->castleState = CastleData::CastleUpgradeState::finished;
            progress.CreateZonesDerelictData(id);
        } else if (id == count && castle->castleState == CastleData::CastleUpgradeState::locked) {
            castle->castleState = CastleData::CastleUpgradeState::available;
        }
    }
    player.RandomValuesCostRepair(random);
}

GameBotResult RunGameBot(const GameBotOptions& options) {
    GameBotResult result;
    {
        Bot bot(options, result);
        bot.Run();
    }
    return result;
}

namespace {

const char* const UsageText =
    "usage: gamebot [--levels A-B] [--seed S] [--random P] [--slow] [--max-moves N] [--attempts N]\n"
    "               [--allow-pending] [--no-settled-check] [--allow-log TEXT]... [--profile DIR]\n"
    "               [--assets DIR] [--log FILE] [--verbose] [--until-castle N]\n"
    "               [--power-up bomb|lightning] [--gold N] [--start-date YYYY-MM-DD]\n"
    "               [--days-per-level F] [--until-event-castle] [--restored-castles N]\n"
    "               [--check-every N] [--known-missing-art FILE] [--skip-minigames]\n"
    "Plays the game headless through its interface from a fresh profile and reports where it\n"
    "stopped and why (docs/gamebot.md). Exit code 0: done (or, with --allow-pending, stopped where\n"
    "the game is not built yet); 1: stopped; 2: bad command line. Interrupted (Ctrl-C, SIGTERM),\n"
    "it stops at the next frame and the game quits as on closing, saving the level in play.\n";

// "YYYY-MM-DD", a day that exists (years 2000 to 2999).
bool ParseDate(const std::string& text, int& year, int& month, int& day) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || y < 2000 ||
        y > 2999 || m < 1 || m > 12 || d < 1 || d > eng::DateTime::DaysInMonth(y, m)) {
        return false;
    }
    year = y;
    month = m;
    day = d;
    return true;
}

bool ParseRange(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    try {
        size_t used = 0;
        first = std::stoi(text.substr(0, dash), &used);
        if (used != (dash == std::string::npos ? text.size() : dash)) {
            return false;
        }
        if (dash == std::string::npos) {
            last = first;
            return true;
        }
        const std::string rest = text.substr(dash + 1);
        last = std::stoi(rest, &used);
        return used == rest.size();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

int GameBotMain(int argc, char** argv) {
    GameBotOptions options;
    std::string logFile;
    // By default the source tree's list, when the bot runs where it was built.
    std::string knownMissingArt;
#ifdef RUNEWICK_KNOWN_MISSING_ART
    if (std::error_code ec; fs::is_regular_file(RUNEWICK_KNOWN_MISSING_ART, ec)) {
        knownMissingArt = RUNEWICK_KNOWN_MISSING_ART;
    }
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto usage = [](const std::string& message) {
        std::cerr << "gamebot: " << message << "\n" << UsageText;
        return 2;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        try {
            if (arg == "--help" || arg == "-h") {
                std::cout << UsageText;
                return 0;
            } else if (arg == "--levels") {
                if (!value(text) || !ParseRange(text, options.firstLevel, options.lastLevel)) {
                    return usage("--levels needs A-B or N");
                }
            } else if (arg == "--seed") {
                if (!value(text)) {
                    return usage("--seed needs a number");
                }
                options.seed = std::stoull(text);
            } else if (arg == "--random") {
                if (!value(text)) {
                    return usage("--random needs a share from 0 to 1");
                }
                options.randomShare = std::stof(text);
                if (!(options.randomShare >= 0 && options.randomShare <= 1)) {
                    return usage("--random needs a share from 0 to 1");
                }
            } else if (arg == "--slow") {
                options.fast = false;
            } else if (arg == "--max-moves") {
                if (!value(text)) {
                    return usage("--max-moves needs a number");
                }
                options.maxMoves = std::stoi(text);
            } else if (arg == "--attempts") {
                if (!value(text)) {
                    return usage("--attempts needs a number");
                }
                options.maxAttempts = std::stoi(text);
            } else if (arg == "--allow-pending") {
                options.allowPending = true;
            } else if (arg == "--no-settled-check") {
                options.checkSettled = false;
            } else if (arg == "--allow-log") {
                if (!value(text)) {
                    return usage("--allow-log needs a text");
                }
                options.allowedLog.push_back(text);
            } else if (arg == "--known-missing-art") {
                if (!value(knownMissingArt)) {
                    return usage("--known-missing-art needs a file");
                }
            } else if (arg == "--profile") {
                if (!value(options.dataDir)) {
                    return usage("--profile needs a folder");
                }
            } else if (arg == "--assets") {
                if (!value(options.assets)) {
                    return usage("--assets needs a folder");
                }
            } else if (arg == "--log") {
                if (!value(logFile)) {
                    return usage("--log needs a file");
                }
            } else if (arg == "--until-castle") {
                if (!value(text)) {
                    return usage("--until-castle needs a castle id");
                }
                options.untilCastle = std::stoi(text);
                if (options.untilCastle < 0) {
                    return usage("--until-castle needs a castle id");
                }
            } else if (arg == "--start-date") {
                if (!value(text) || !ParseDate(text, options.startYear, options.startMonth, options.startDay)) {
                    return usage("--start-date needs a date YYYY-MM-DD");
                }
            } else if (arg == "--days-per-level") {
                if (!value(text)) {
                    return usage("--days-per-level needs a number of days");
                }
                options.daysPerLevel = std::stod(text);
                if (!(options.daysPerLevel >= 0 && options.daysPerLevel <= 366)) {
                    return usage("--days-per-level needs 0 to 366 days");
                }
            } else if (arg == "--skip-minigames") {
                options.skipMinigames = true;
            } else if (arg == "--until-event-castle") {
                options.untilEventCastle = true;
            } else if (arg == "--power-up") {
                if (!value(options.powerUp) || BotPowerUpKind(options.powerUp) == 0) {
                    return usage("--power-up needs bomb or lightning");
                }
            } else if (arg == "--gold") {
                if (!value(text)) {
                    return usage("--gold needs an amount");
                }
                options.startGold = std::stoi(text);
                if (options.startGold < 0) {
                    return usage("--gold needs an amount");
                }
            } else if (arg == "--check-every") {
                if (!value(text)) {
                    return usage("--check-every needs a number of steps");
                }
                options.checkEvery = std::stoi(text);
                if (options.checkEvery < 1) {
                    return usage("--check-every needs a number of steps");
                }
            } else if (arg == "--restored-castles") {
                if (!value(text)) {
                    return usage("--restored-castles needs a number of castles");
                }
                options.restoredCastles = std::stoi(text);
                if (options.restoredCastles < 0 || options.restoredCastles > rw::profile::Consts::CASTLES_AMOUNT) {
                    return usage("--restored-castles needs 0 to " + std::to_string(rw::profile::Consts::CASTLES_AMOUNT));
                }
            } else if (arg == "--verbose") {
                options.verbose = true;
            } else {
                return usage("unknown option " + arg);
            }
        } catch (const std::exception&) {
            return usage("bad value for " + arg);
        }
    }
    if (options.assets.empty()) {
        const eng::Assets::RootSearch search = eng::Assets::SearchRoot(argc > 0 ? argv[0] : nullptr);
        if (search.root.empty()) {
            std::cerr << "gamebot: the game's data was not found; pass --assets DIR\n";
            return 2;
        }
        options.assets = search.root.string();
    }
    if (!knownMissingArt.empty()) {
        auto entries = rw::core::MissingArt::ReadList(knownMissingArt);
        if (!entries) {
            std::cerr << "gamebot: cannot read the known-missing art list " << knownMissingArt << "\n";
            return 2;
        }
        options.knownMissingArt = std::move(*entries);
    }
    // The game's own log goes to the file only; the report goes to standard output.
    eng::Log::SetStderrEnabled(false);
    if (!logFile.empty() && !eng::Log::SetFile(logFile)) {
        std::cerr << "gamebot: cannot write the log to " << logFile << "\n";
        return 2;
    }
    options.onLine = [](const std::string& line) { std::cout << line << "\n" << std::flush; };
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    const GameBotResult result = RunGameBot(options);
    eng::Log::SetFile("");
    return result.ok ? 0 : 1;
}

} // namespace rw::tools
