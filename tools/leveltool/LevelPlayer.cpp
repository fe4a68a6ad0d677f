#include "tools/leveltool/LevelPlayer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <sstream>
#include <utility>

#include "board/IMatchCore.h"
#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "profile/BoardRecords.h"
#include "rules/MatchStrategy.h"
#include "rules/strategies/CaveLevelStrategy.h"
#include "tools/boardsim/BoardSim.h"
#include "tools/leveltool/LevelMoves.h"

namespace rw::tools {

namespace {

using rw::board::BoardPos;
using rw::board::Cell;
using rw::board::GameBoardState;
using rw::board::MatchBoard;

// The game answers a board without moves after its move search (3.5 s of stillness) and the
// reshuffle notice (1 s); a board still without a move well after that is stuck.
constexpr float NoMoveWaitSeconds = 12.0f;
// The finish sets the special pieces left off a quarter of a second apart; a board that has
// not declared the win after this long never will.
constexpr float FinishWaitSeconds = 60.0f;
// Swaps the board takes without counting a move (a swap there and back) before the player
// gives up: the search only offers matching swaps, so this is a guard, not a rule.
constexpr int MaxIdleSwaps = 20;
// After an item is used the obstacle opens (the item's flight, the padlock, the opened art) and
// the camera moves into the area; a board that has not done so after this long never will.
constexpr float OpenWaitSeconds = 15.0f;
// The board widens the opened area's play rectangle 5 s after it opens.
constexpr float OpenedAreaSettleSeconds = 5.5f;
// A move into another area: the camera's move and the tiles' shine.
constexpr float AreaMoveWaitSeconds = 5.0f;
constexpr float AreaMoveSettleSeconds = 1.5f;
// A cleared area whose obstacle's item was found last: the item's rise and flight to the dock.
constexpr float ItemWaitSeconds = 6.0f;
// Obstacle steps taken at one rest of the board (a use, then a move): a guard, not a rule.
constexpr int MaxObstacleSteps = 8;
// A gem key's blockers open 0.1 s apart and are done 0.5 s after the key lands; a chest opens
// 2.4 s after its key is used and stays busy 4.1 s after its reward (1 s later). A board still
// busy well after that has kept its busy flag for good.
constexpr float FeatureWaitSeconds = 12.0f;
constexpr float KeyLandingSettleSeconds = 1.0f;
// The zoom into the entrance and the fade take a second each; the cave area is active at 1 s.
constexpr float CaveEnterWaitSeconds = 4.0f;
// A finished cave blocks input: 4 s to its bottom, the reward, 3 s, the fade back.
constexpr float InputWaitSeconds = 20.0f;
// The confirm window of a finished cave (form 8 with type "cave_finished").
constexpr int ConfirmWindowForm = 8;
constexpr std::string_view CaveFinishedConfirm = "cave_finished";
// The battle's windows: the intro (its own form, setting "battle"), the won message and the
// replay question (confirm windows).
constexpr int BattleIntroForm = 18;
constexpr std::string_view BattleIntroSetting = "battle";
constexpr std::string_view BattleWonConfirm = "battle_won";
constexpr std::string_view BattleReplayConfirm = "confirm_replay_battle";
// The overlay's projectile takes a second to reach the meter; its landing deals the damage.
constexpr float AttackFlightSeconds = 1.0f;
// A turn cycle is 0.5 s + 1 s + 0.4 s plus the board's cascades, and a stun or an opponent
// without a swap (it retries every second, 8 times) adds a few seconds: a battle that has not
// given the turn back after this long never will.
constexpr float BattleTurnWaitSeconds = 30.0f;
// Mixed into the seed so the player's stream differs from the board's own streams.
constexpr uint64_t PlayerStreamSalt = 0x9e3779b97f4a7c15ull;

using Move = LevelMove;

// The battle the player stands in, when the active area is one still to win.
rw::profile::BattleData* ActiveBattle(MatchBoard& board) {
    rw::profile::FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
    if (!area || area->BoardType != rw::profile::BoardType::Battle || !area->BattleData.IsBattle ||
        area->BattleData.Finished) {
        return nullptr;
    }
    return &area->BattleData;
}

std::optional<float> ReadNumber(const rw::core::EventDataPtr& data, const char* key) {
    const rw::core::EventValue* value = data ? data->Find(key) : nullptr;
    if (!value) {
        return std::nullopt;
    }
    if (auto f = value->TryAs<float>()) {
        return f;
    }
    if (auto n = value->TryAs<int32_t>()) {
        return static_cast<float>(*n);
    }
    return std::nullopt;
}

std::string Pos(BoardPos pos) {
    return std::to_string(pos.x) + "," + std::to_string(pos.y);
}

int GoalTilesLeft(const rw::profile::MatchLevelData& level) {
    int left = 0;
    for (const rw::profile::FieldAreaData& area : level.AreaData.Values()) {
        left += std::max(0, area.BadgeStatistic.TotalLevelTiles - area.BadgeStatistic.ClearedLevelTiles);
    }
    return left;
}

int ItemsFound(const rw::profile::MatchLevelData& level) {
    int found = 0;
    for (const rw::profile::FieldAreaData& area : level.AreaData.Values()) {
        found += area.BadgeStatistic.CollectedItems;
    }
    return found;
}

int RunesFreed(const rw::profile::MatchLevelData& level) {
    int freed = 0;
    for (const rw::profile::FieldAreaData& area : level.AreaData.Values()) {
        freed += area.BadgeStatistic.ItemsInStonesCollected;
    }
    return freed;
}

int GoalTiles(const rw::profile::MatchLevelData& level) {
    int total = 0;
    for (const rw::profile::FieldAreaData& area : level.AreaData.Values()) {
        total += area.BadgeStatistic.TotalLevelTiles;
    }
    return total;
}

std::string Seconds(float seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

// Removes the log sink however the run ends.
class ProblemSink {
public:
    explicit ProblemSink(std::vector<std::string>& into)
        : _id(eng::Log::AddSink([&into](eng::LogLevel level, const std::string& text) {
              if (level != eng::LogLevel::Info) {
                  into.push_back(std::string(eng::LogLevelName(level)) + " " + text);
              }
          })) {}
    ~ProblemSink() { eng::Log::RemoveSink(_id); }
    ProblemSink(const ProblemSink&) = delete;
    ProblemSink& operator=(const ProblemSink&) = delete;

private:
    int _id;
};

class DeclinedOffer : public rw::rules::ICaveRewardOffer {
public:
    bool Offer(eng::GameObject*, std::function<void()> onClosed) override {
        onClosed();
        return true;
    }
};

class Run {
public:
    Run(const LevelPlayOptions& options, LevelPlayResult& result)
        : _options(options), _result(result), _random(options.seed ^ PlayerStreamSalt),
          _sim(SimOptions(options)) {
        // The harness has no HUD: the player stands in for the dock's flight of a gem key to its
        // blocker (only while no dock listens) and for the press on a finished cave's confirm
        // window (the harness opens no window; the game flow hears the request all the same).
        // The cave's double-reward offer is declined, as a player without ads would.
        if (!rw::rules::CaveLevelStrategy::RewardOffer()) {
            rw::rules::CaveLevelStrategy::SetRewardOffer(std::make_shared<DeclinedOffer>());
            _ownOffer = true;
        }
        using rw::core::EventDataPtr;
        using rw::core::EventManager;
        using rw::core::MethodContainer;
        EventManager::OnGemBlockerKeyUsedEvent += MethodContainer(
            this, std::function<void(const EventDataPtr&)>([this](const EventDataPtr& data) {
                if (data && EventManager::OnGemBlockerKeyUsedEvent.HandlerCount() == 1) {
                    _keyFlights.push_back(data);
                }
            }));
        EventManager::OnOpenFormNeededEvent += MethodContainer(
            this, std::function<void(const EventDataPtr&)>([this](const EventDataPtr& data) {
                namespace Keys = rw::core::EventKeys;
                if (!data || !data->Has(Keys::form)) {
                    return;
                }
                const std::optional<int> form = data->Find(Keys::form)->TryAs<int>();
                const auto text = [&data](const char* key) {
                    const rw::core::EventValue* value = data->Find(key);
                    const std::optional<std::string> found = value ? value->TryAs<std::string>() : std::nullopt;
                    return found.value_or(std::string());
                };
                if (form == BattleIntroForm && text(Keys::setting) == BattleIntroSetting) {
                    _battleIntros += 1;
                    return;
                }
                if (form != ConfirmWindowForm) {
                    return;
                }
                const std::string type = text(Keys::type);
                if (type == CaveFinishedConfirm) {
                    _caveConfirms += 1;
                } else if (type == BattleWonConfirm) {
                    _battleWonMessages += 1;
                } else if (type == BattleReplayConfirm) {
                    _battleReplays += 1;
                }
            }));
        // The harness has no battle overlay: the player lands each attack as the overlay's
        // projectile would, a second later, for the side that was on turn when it started.
        EventManager::OnAttackInBattle += MethodContainer(
            this, std::function<void(const EventDataPtr&)>([this](const EventDataPtr& data) {
                namespace Keys = rw::core::EventKeys;
                MatchBoard* board = _sim.Board();
                if (!board || EventManager::OnAttackInBattle.HandlerCount() != 1) {
                    return;
                }
                const rw::profile::FieldAreaData* area = board->MatchBoardData().ActiveAreaData();
                const rw::profile::BattlePlayer attacker =
                    area ? area->BattleData.ActiveBattlePlayer : rw::profile::BattlePlayer::None;
                _landings.push_back({attacker, ReadNumber(data, Keys::damage).value_or(0.0f),
                                     Now() + AttackFlightSeconds});
            }));
    }
    ~Run() {
        using rw::core::EventDataPtr;
        using rw::core::EventManager;
        const std::function<void(const EventDataPtr&)> none;
        EventManager::OnGemBlockerKeyUsedEvent -= rw::core::MethodContainer(this, none);
        EventManager::OnOpenFormNeededEvent -= rw::core::MethodContainer(this, none);
        EventManager::OnAttackInBattle -= rw::core::MethodContainer(this, none);
        if (_ownOffer) {
            rw::rules::CaveLevelStrategy::SetRewardOffer(nullptr);
        }
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    void Play() {
        if (!_sim.Start()) {
            Fail(_sim.Error());
            return;
        }
        MatchBoard& board = *_sim.Board();
        rw::profile::MatchLevelData& level = board.MatchBoardData();
        if (_options.moves > 0) {
            level.MoveCount = _options.moves;
        }
        _result.movesCount = _options.level > MatchBoard::FreeMovesLastLevel && !board.MovesCounterDisabled();
        _result.moveLimit = level.MoveCount;
        _result.goalTiles = GoalTiles(level);
        _result.starPoints = level.Scores.StarPointsNeeded;
        _result.moveAtStart = !Candidates(board, false).empty();
        Line("start level " + std::to_string(_options.level) + " seed " + std::to_string(_options.seed) +
             " moves " + (_result.movesCount ? std::to_string(_result.moveLimit) : std::string("free")) +
             " gold " + std::to_string(_result.goalTiles) + " stars " +
             std::to_string(_result.starPoints[0]) + " " + std::to_string(_result.starPoints[1]) + " " +
             std::to_string(_result.starPoints[2]));

        for (const std::string& power : _options.powers) {
            if (!_sim.Play("power " + power)) {
                Fail("power " + power + ": " + _sim.Error());
                return;
            }
            Line("power " + power + " score " + std::to_string(board.Session().Score()) + " moves " +
                 MovesLeftText(level) + " gold " + std::to_string(GoalTilesLeft(level)));
        }

        int idleSwaps = 0;
        while (true) {
            if (Ended(board)) {
                break;
            }
            if (!Obstacles(board)) {
                return;
            }
            if (Ended(board)) {
                break;
            }
            if (!AwaitInput(board) || !AwaitBattleTurn(board)) {
                return;
            }
            if (Ended(board)) {
                break;
            }
            if (_result.movesUsed + _result.caveMoves + _result.battleMoves >= _options.maxMoves) {
                _result.outcome = LevelOutcome::Stopped;
                break;
            }
            std::vector<Move> moves = Candidates(board, false);
            if (moves.empty() && !AwaitMove(board, moves)) {
                break;
            }
            const ChosenMove chosen = ChooseMove(board, moves, _random, _options.randomShare);
            const bool random = chosen.random;
            const bool inBattle = ActiveBattle(board) != nullptr;
            const Move move = chosen.move;
            const int usedBefore = _sim.UsedMoves();
            const rw::profile::FieldAreaData* area = level.ActiveAreaData();
            const bool inCave = area && area->CaveData.IsCave;
            if (!_sim.Play(std::to_string(move.first.x) + " " + std::to_string(move.first.y) + " " +
                           std::to_string(move.second.x) + " " + std::to_string(move.second.y))) {
                Fail("move " + std::to_string(_result.movesUsed + 1) + " " + Pos(move.first) + " " +
                     Pos(move.second) + ": " + _sim.Error());
                return;
            }
            if (_sim.UsedMoves() == usedBefore) {
                if (++idleSwaps > MaxIdleSwaps) {
                    Fail("the board kept swapping back the moves the rules' search offers");
                    return;
                }
                continue;
            }
            idleSwaps = 0;
            _result.randomMoves += random ? 1 : 0;
            if (inBattle) {
                ++_result.battleMoves;
                Line("battle move " + std::to_string(_result.battleMoves) + (random ? " random " : " hint ") +
                     Pos(move.first) + " " + Pos(move.second) + " score " + std::to_string(board.Session().Score()));
                continue;
            }
            if (inCave) {
                ++_result.caveMoves;
                Line("cave move " + std::to_string(_result.caveMoves) + (random ? " random " : " hint ") +
                     Pos(move.first) + " " + Pos(move.second) + " score " + std::to_string(board.Session().Score()));
                continue;
            }
            ++_result.movesUsed;
            Line("move " + std::to_string(_result.movesUsed) + (random ? " random " : " hint ") +
                 Pos(move.first) + " " + Pos(move.second) + " score " + std::to_string(board.Session().Score()) +
                 " moves " + MovesLeftText(level) + " gold " + std::to_string(GoalTilesLeft(level)));
        }
        if (_result.outcome == LevelOutcome::Failed) {
            return;
        }
        // Score and stars are the level's own (the game's rules), read from the running level.
        const rw::board::LevelSession& session = board.Session();
        _result.score = session.Score();
        _result.goalTilesLeft = GoalTilesLeft(level);
        _result.itemsFound = ItemsFound(level);
        _result.runesFreed = RunesFreed(level);
        if (_result.outcome == LevelOutcome::Won && _result.goalTilesLeft > 0) {
            // Every area's gold is the goal: a win declared before is the board's fault.
            Fail("the board declared the win with " + std::to_string(_result.goalTilesLeft) + " gold tiles left");
            return;
        }
        _result.movesLeft = _result.movesCount ? level.MoveCount : _result.moveLimit;
        if (_result.outcome == LevelOutcome::Won) {
            _result.stars = session.Stars();
        }
        _result.frames = _sim.Frames();
        Line(std::string("result ") + OutcomeName(_result.outcome) + " moves " +
             std::to_string(_result.movesUsed) + " left " + std::to_string(_result.movesLeft) + " score " +
             std::to_string(_result.score) + " stars " + std::to_string(_result.stars) + " gold " +
             std::to_string(_result.goalTilesLeft) + " items " + std::to_string(_result.itemsFound) + " runes " +
             std::to_string(_result.runesFreed) +
             (_result.caveMoves > 0 ? " cave " + std::to_string(_result.caveMoves) : std::string()) +
             (_result.battlesWon + _result.battlesLost > 0
                  ? " battles-won " + std::to_string(_result.battlesWon) + " battles-lost " +
                        std::to_string(_result.battlesLost) + " battle-moves " + std::to_string(_result.battleMoves)
                  : std::string()));
    }

private:
    static BoardSimOptions SimOptions(const LevelPlayOptions& options) {
        BoardSimOptions sim;
        sim.mapFile = options.mapFile;
        sim.level = options.level;
        sim.seed = options.seed;
        // Not the harness's own fast mode: see FastFrameStep.
        sim.frameStep = options.fast ? LevelPlayOptions::FastFrameStep : 0.0f;
        sim.record = false;
        return sim;
    }

    std::string MovesLeftText(const rw::profile::MatchLevelData& level) const {
        return _result.movesCount ? std::to_string(level.MoveCount) : std::string("free");
    }

    void Line(const std::string& text) const {
        if (_options.onLine) {
            _options.onLine(text);
        }
    }

    void Fail(const std::string& reason) {
        _result.outcome = LevelOutcome::Failed;
        _result.error = reason;
        _result.frames = _sim.Frames();
        Line("result failed: " + reason);
    }

    bool Wait(float seconds) {
        if (!_sim.Play("wait " + Seconds(seconds))) {
            Fail(_sim.Error());
            return false;
        }
        Answer();
        return true;
    }

    // Uses what items it can and moves on from a cleared area (NextObstacleStep), each step
    // waited out. False when the run failed.
    bool Obstacles(MatchBoard& board) {
        rw::profile::MatchLevelData& level = board.MatchBoardData();
        if (!StandIns()) {
            return false;
        }
        float awaited = 0.0f;
        float busy = 0.0f;
        for (int steps = 0; steps < MaxObstacleSteps; ++steps) {
            const ObstacleStep step = NextObstacleStep(board);
            switch (step.kind) {
            case ObstacleStep::Kind::None:
                return true;
            case ObstacleStep::Kind::AwaitFeature:
                // Not counted as a step: the wait is bounded by its own time.
                if (busy >= FeatureWaitSeconds) {
                    Fail(std::string("the board stayed busy (") + (level.IsGemsWorks ? "a gem key" : "a chest") +
                         " at work) for " + Seconds(FeatureWaitSeconds) + " s");
                    return false;
                }
                if (!Wait(0.5f) || !StandIns()) {
                    return false;
                }
                busy += 0.5f;
                --steps;
                break;
            case ObstacleStep::Kind::UseChestKey: {
                TakeObstacleStep(step);
                ++_result.itemsUsed;
                Line("use " + step.item + " on chest " + std::to_string(step.chestId));
                const auto opened = [&level, &step] {
                    for (const rw::profile::TreasureChest& chest : level.TreasureChestsData) {
                        if (chest.Id == step.chestId) {
                            return chest.IsOpened && !level.IsChestWorks;
                        }
                    }
                    return false;
                };
                float waited = 0.0f;
                for (; !opened() && waited < FeatureWaitSeconds; waited += 0.5f) {
                    if (!Wait(0.5f)) {
                        return false;
                    }
                }
                if (!opened()) {
                    Fail("chest " + std::to_string(step.chestId) + " did not open within " +
                         Seconds(FeatureWaitSeconds) + " s of its key's use");
                    return false;
                }
                Line("opened chest " + std::to_string(step.chestId));
                break;
            }
            case ObstacleStep::Kind::EnterCave:
                TakeObstacleStep(step);
                if (!step.item.empty()) {
                    ++_result.itemsUsed;
                    Line("use " + step.item + " on the entrance at " + Pos(step.cell));
                }
                if (!WaitForArea(level, step.area, CaveEnterWaitSeconds)) {
                    if (_result.error.empty()) {
                        Fail("the entrance at " + Pos(step.cell) + " did not take the player into cave " +
                             std::to_string(step.area));
                    }
                    return false;
                }
                Line("entered cave " + std::to_string(step.area));
                break;
            case ObstacleStep::Kind::AwaitItem:
                if (awaited >= ItemWaitSeconds) {
                    return true;
                }
                if (!Wait(0.5f)) {
                    return false;
                }
                awaited += 0.5f;
                break;
            case ObstacleStep::Kind::UseItem: {
                TakeObstacleStep(step);
                ++_result.itemsUsed;
                Line("use " + step.item + " on obstacle " + std::to_string(step.obstacleId));
                // The obstacle's index is the area it opens; the board moves into it once open.
                if (!WaitForArea(level, step.obstacleId, OpenWaitSeconds) || !Wait(OpenedAreaSettleSeconds)) {
                    if (_result.error.empty()) {
                        Fail("obstacle " + std::to_string(step.obstacleId) + " did not open within " +
                             Seconds(OpenWaitSeconds) + " s of the item's use");
                    }
                    return false;
                }
                Line("opened area " + std::to_string(step.obstacleId));
                break;
            }
            case ObstacleStep::Kind::Move:
                TakeObstacleStep(step);
                if (!WaitForArea(level, step.area, AreaMoveWaitSeconds) || !Wait(AreaMoveSettleSeconds)) {
                    if (_result.error.empty()) {
                        Fail("the move button of obstacle " + std::to_string(step.obstacleId) +
                             " did not move into area " + std::to_string(step.area));
                    }
                    return false;
                }
                Line("moved to area " + std::to_string(step.area));
                break;
            }
        }
        return true;
    }

    // What the HUD would have answered since the last rest, and then the blockers' opening
    // waited out. False when the run failed.
    bool StandIns() {
        return !Answer() || Wait(KeyLandingSettleSeconds);
    }

    // What the HUD would have answered since it was last asked: a gem key's flight landed on
    // its blocker (OnUnlockGemLockersEvent with the key and the cell it flew to), the finished
    // cave's confirm pressed. True when a key landed.
    bool Answer() {
        using rw::core::EventData;
        using rw::core::EventManager;
        namespace Keys = rw::core::EventKeys;
        bool landed = false;
        while (!_keyFlights.empty()) {
            const rw::core::EventDataPtr used = _keyFlights.front();
            _keyFlights.erase(_keyFlights.begin());
            auto landing = std::make_shared<EventData>("OnUnlockGemLockersEvent");
            if (const rw::core::EventValue* key = used->Find(Keys::itemName)) {
                landing->Set(Keys::key, *key);
            }
            if (const rw::core::EventValue* cell = used->Find(Keys::start_cell)) {
                landing->Set(Keys::start_cell, *cell);
            }
            EventManager::Current().CallOnUnlockGemLockersEvent(landing);
            Line("gem key landed");
            landed = true;
        }
        for (; _caveConfirms > 0; --_caveConfirms) {
            EventManager::Current().CallOnCaveFinishedMessageShowedEvent(
                std::make_shared<EventData>("OnCaveFinishedMessageShowedEvent"));
            Line("cave finished");
        }
        AnswerBattle();
        return landed;
    }

    // The battle overlay's and windows' side: the attacks due land, the intro's Battle is
    // pressed, the won message closed, and a lost battle replayed. Battle swaps never count
    // against the level's moves, so a battle lost again and again ends the run only at the
    // player's move cap (maxMoves), which counts them.
    void AnswerBattle() {
        using rw::core::EventData;
        using rw::core::EventManager;
        namespace Keys = rw::core::EventKeys;
        std::vector<Landing> due;
        const float now = Now();
        for (auto it = _landings.begin(); it != _landings.end();) {
            if (it->at <= now) {
                due.push_back(*it);
                it = _landings.erase(it);
            } else {
                ++it;
            }
        }
        for (const Landing& landing : due) {
            auto landed = std::make_shared<EventData>("OnAtackAnimationComplete");
            landed->Set(Keys::atacker, landing.attacker).Set(Keys::damage, landing.damage);
            EventManager::Current().CallOnAtackAnimationComplete(landed);
        }
        for (; _battleIntros > 0; --_battleIntros) {
            EventManager::Current().CallOnBattleIntroClosedEvent(
                std::make_shared<EventData>("OnBattleIntroClosedEvent"));
            Line("battle intro: battle");
        }
        for (; _battleWonMessages > 0; --_battleWonMessages) {
            ++_result.battlesWon;
            Line("battle won after " + std::to_string(_result.battleMoves) + " battle moves");
            _leavingBattle = _sim.Board() ? _sim.Board()->MatchBoardData().ActiveArea : -1;
            EventManager::Current().CallOnBattleWonMessageShowedEvent(
                std::make_shared<EventData>("OnBattleWonMessageShowedEvent"));
        }
        for (; _battleReplays > 0; --_battleReplays) {
            ++_result.battlesLost;
            Line("battle lost: replay");
            auto answer = std::make_shared<EventData>("OnRestartBattleLevelConfirmClickedEvent");
            answer->Set(Keys::result, std::string("yes"));
            EventManager::Current().CallOnRestartBattleLevelConfirmClickedEvent(answer);
        }
    }

    // On a battle board the player swaps only on its own turn, before its swap of the turn: it
    // waits out the opponent's turn, and after a won battle the board's move back to the area
    // before it. False when the run failed.
    bool AwaitBattleTurn(MatchBoard& board) {
        rw::profile::MatchLevelData& level = board.MatchBoardData();
        if (_leavingBattle >= 0) {
            const int left = _leavingBattle;
            _leavingBattle = -1;
            for (float waited = 0.0f; level.ActiveArea == left && waited < AreaMoveWaitSeconds; waited += 0.5f) {
                if (!Wait(0.5f)) {
                    return false;
                }
            }
            if (!Wait(AreaMoveSettleSeconds)) {
                return false;
            }
        }
        for (float waited = 0.0f;; waited += 0.5f) {
            const rw::profile::BattleData* battle = ActiveBattle(board);
            if (!battle || Finishing(board) ||
                (battle->ActiveBattlePlayer == rw::profile::BattlePlayer::Player &&
                 !board.IsPlayerMadeMoveInBattle() && board.PauseType == rw::board::BoardPauseType::BPT_None)) {
                return true;
            }
            if (waited >= BattleTurnWaitSeconds) {
                Fail("the battle did not give the turn back to the player within " + Seconds(BattleTurnWaitSeconds) +
                     " s");
                return false;
            }
            if (!Wait(0.5f)) {
                return false;
            }
        }
    }

    float Now() const {
        return static_cast<float>(_sim.Frames()) *
               (_options.fast ? LevelPlayOptions::FastFrameStep : BoardSim::FrameStep);
    }

    // The board takes no swap while it blocks input (a finished cave's way to its bottom, its
    // reward and the way back). False when the run ended; a board that keeps it blocked fails.
    bool AwaitInput(MatchBoard& board) {
        for (float waited = 0.0f; board.PauseType == rw::board::BoardPauseType::BPT_Input && !Finishing(board);
             waited += 0.5f) {
            if (waited >= InputWaitSeconds) {
                Fail("the board blocked input for " + Seconds(InputWaitSeconds) + " s");
                return false;
            }
            if (!Wait(0.5f)) {
                return false;
            }
        }
        return true;
    }

    // The board has decided the level (the way back from a cave can end it): it keeps input
    // blocked from here on.
    static bool Finishing(const MatchBoard& board) {
        return board.BoardState == GameBoardState::GBS_Win || board.BoardState == GameBoardState::GBS_Failed ||
               board.BoardState == GameBoardState::GBS_BlowingAllBeforeFinish;
    }

    bool WaitForArea(const rw::profile::MatchLevelData& level, int area, float seconds) {
        for (float waited = 0.0f; level.ActiveArea != area; waited += 0.5f) {
            if (waited >= seconds || !Wait(0.5f)) {
                return false;
            }
        }
        return true;
    }

    // The board's end, once its finish has played out. False while play goes on.
    bool Ended(MatchBoard& board) {
        float waited = 0.0f;
        while (board.BoardState == GameBoardState::GBS_BlowingAllBeforeFinish && waited < FinishWaitSeconds) {
            if (!Wait(0.5f)) {
                return true;
            }
            waited += 0.5f;
        }
        switch (board.BoardState) {
        case GameBoardState::GBS_Win:
            _result.outcome = LevelOutcome::Won;
            return true;
        case GameBoardState::GBS_Failed:
            _result.outcome = LevelOutcome::Lost;
            return true;
        case GameBoardState::GBS_BlowingAllBeforeFinish:
            Fail("the finish did not end within " + Seconds(FinishWaitSeconds) + " s of game time");
            return true;
        default:
            break;
        }
        if (_result.movesCount && board.MatchBoardData().MoveCount <= 0) {
            // The board fails itself after the last cascade; a board at rest that has not is
            // lost all the same, since it refuses every further swap.
            _result.outcome = LevelOutcome::Lost;
            return true;
        }
        return false;
    }

    // No swap makes a run: the game reshuffles such a board by itself (unless a special piece
    // is left, which a swap sets off). False when the run ends here.
    bool AwaitMove(MatchBoard& board, std::vector<Move>& moves) {
        moves = SpecialPieceMoves(board);
        if (!moves.empty()) {
            return true;
        }
        Line("no move: waiting for the reshuffle");
        for (float waited = 0.0f; waited < NoMoveWaitSeconds; waited += 1.0f) {
            if (!Wait(1.0f)) {
                return false;
            }
            moves = Candidates(board, false);
            if (!moves.empty() && board.PauseType == rw::board::BoardPauseType::BPT_None) {
                ++_result.reshuffles;
                Line("reshuffle " + std::to_string(_result.reshuffles));
                return !Ended(board);
            }
        }
        _result.outcome = LevelOutcome::NoMove;
        return false;
    }

    const LevelPlayOptions& _options;
    LevelPlayResult& _result;
    eng::Random _random;
    BoardSim _sim;
    std::vector<rw::core::EventDataPtr> _keyFlights;
    int _caveConfirms = 0;
    struct Landing {
        rw::profile::BattlePlayer attacker;
        float damage;
        float at;
    };
    std::vector<Landing> _landings;
    int _battleIntros = 0;
    int _battleWonMessages = 0;
    int _battleReplays = 0;
    // The battle area just won: the board moves back to the area before it.
    int _leavingBattle = -1;
    bool _ownOffer = false;
};

} // namespace

const char* OutcomeName(LevelOutcome outcome) {
    switch (outcome) {
    case LevelOutcome::Won:
        return "won";
    case LevelOutcome::Lost:
        return "lost";
    case LevelOutcome::NoMove:
        return "no-move";
    case LevelOutcome::Stopped:
        return "stopped";
    case LevelOutcome::Failed:
        return "failed";
    }
    return "failed";
}

LevelPlayResult PlayLevel(const LevelPlayOptions& options) {
    LevelPlayResult result;
    ProblemSink sink(result.problems);
    {
        Run run(options, result);
        run.Play();
    }
    return result;
}

} // namespace rw::tools
