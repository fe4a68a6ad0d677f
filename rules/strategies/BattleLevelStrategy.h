#pragma once
// Battle boards: the turns of the player and the computer opponent on one area of the level,
// the damage of attacks to the two defence meters, the won and lost battle with the prize, the
// replay and the leaving.
//
// The board does its share of a turn (it takes touches only during the player's turn, marks an
// accepted swap on a battle board and raises OnEndBattleTurn when the board rests with no
// special piece left); this strategy passes the turn 0.5 s later, starts the opponent's choice
// 1 s after its turn begins (the swap follows 0.4 s after the choice, BattleEnemyLogic), and
// applies an attack's damage when the overlay reports its landing (OnAtackAnimationComplete).
// An attack of five or more pieces stuns: the side that made it moves again (the opponent 1 s
// after the board rests, the player 2 s after), with no turn notice.
//
// Every handler works on the active area's battle and does nothing once it is won (Finished) or
// when the active area is no battle board, and every delayed step checks again whose turn it is
// when it fires: leaving the board and coming back always starts with the player's turn, so a
// step left over from the last visit must not move for the opponent.
//
// When the board offers the opponent no swap at its turn, the turn does not stall: the opponent
// tries again every NoMoveRetryDelay (the board's own search reshuffles a board without moves
// meanwhile) and, after NoMoveRetries tries, the turn goes back to the player. An attack landing
// on a meter already at 0 is ignored, so a battle is won or lost once.
//
// Lifetime: created with the board; subscribes in OnInit, unsubscribes in OnUnInit and in its
// destructor. Timed steps are actions on its own runner, stepped first in Update: they wait
// while the board pauses its strategies and end with the strategy. The opponent (and its move
// counter) lives as long as the strategy: one per level.

#include <functional>
#include <string_view>
#include <vector>

#include "board/IBoardStrategy.h"
#include "board/MatchBoard.h"
#include "core/EventData.h"
#include "core/QActionWorker.h"
#include "profile/BoardRecords.h"
#include "rules/strategies/BattleEnemyLogic.h"

namespace rw::rules {

class BattleLevelStrategy : public rw::board::IBoardStrategy {
public:
    static constexpr float SwapPlayersDelay = 0.5f;
    static constexpr float EnemyMoveDelay = 1.0f;
    static constexpr float PlayerAgainDelay = 2.0f;
    static constexpr float HintsDelay = 2.0f;
    static constexpr float IntroWindowDelay = 1.0f;
    static constexpr float ShakeStrength = 0.03f;
    static constexpr float ShakeTime = 0.2f;
    static constexpr float NoMoveRetryDelay = 1.0f;
    static constexpr int NoMoveRetries = 8;
    static constexpr std::string_view BlockedEffect = "BattleBlockedEffect";
    static constexpr const char* WinSound = "user wins battle";
    static constexpr const char* LoseSound = "user lose battle";
    // Info when the opponent has found no swap for NoMoveRetries tries and the turn goes back.
    static constexpr std::string_view NoEnemyMoveText =
        "Battle: the opponent found no swap on the board; the turn goes back to the player";

    BattleLevelStrategy() = default;
    ~BattleLevelStrategy() override;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    void SwapPlayers();
    void MakeEnemyMatch();
    void FinishLevel(rw::board::GameBoardState state);
    void AllowExit();
    void CreateHints();
    void CreateFog(rw::board::Cell* cell);
    void CallBattleWonWindow();
    void CallReplayWindow();
    void AddCheckMarkToWonBattleBoard();
    void ShowWindowBeforeBattle();

    // --- what the tests read
    BattleEnemyLogic& EnemyLogic() { return _enemyLogic; }
    bool Active() const { return _active; }

    // The centre cell of the last won battle area, where the prize is shown.
    rw::board::BoardPos ABoardPos;

private:
    void Subscribe();
    void Unsubscribe();
    // The active area's battle while the active area is a battle board, else null.
    rw::profile::BattleData* ActiveBattle();
    rw::profile::FieldAreaData* ActiveBattleArea();
    void ArriveOnBattleBoard(rw::profile::FieldAreaData& area);
    void ScheduleHints();
    void After(float seconds, std::function<void()> step);
    void RaiseChangeBattlePlayer(rw::profile::BattlePlayer player);
    void RaiseUpdateBattleProgress(bool restart);
    void OnNoEnemyMove();
    bool TutorialWindowShowing() const;

    void OnEndBattleTurn(const rw::core::EventDataPtr& data);
    void OnAtackAnimationComplete(const rw::core::EventDataPtr& data);
    void OnRestartBattleLevelConfirmClickedEvent(const rw::core::EventDataPtr& data);
    void OnBattleWonMessageShowedEvent(const rw::core::EventDataPtr& data);
    void OnBattleLeaveEvent(const rw::core::EventDataPtr& data);

    rw::board::MatchBoard* _board = nullptr;
    rw::core::QActionWorker _actionWorker;
    BattleEnemyLogic _enemyLogic;
    bool _active = false;
    bool _subscribed = false;
    int _noMoveTries = 0;
};

} // namespace rw::rules
