#pragma once
// The level's result: it counts the level's goals when the board is set up, turns the board's
// win and loss events into the level's result and the level summary, answers the end of
// possible moves with the reshuffle notice and the reshuffle, and asks for the extra-moves
// window when the moves counter reports that the moves have run out.
//
// The win is handled once per board. The summary waits while a window is open, an item still
// flies to the inventory, or the goal-tiles-cleared banner is still due; it looks again every
// 0.1 s on the strategy's own runner, so the wait ends with the board (and holds while the
// board pauses its strategies). The banner is due only on a level whose goal tiles are all
// cleared and whose banner has not been shown: a board won another way (a challenge board
// emptied of pieces, a level whose goals are of other kinds) does not wait for a banner that
// never comes.
//
// The level statistics record (the root object's statistics poster) is reached through
// LevelStatistics, set by the game's wiring; unset, the result is not recorded there.
// The reshuffle runs on the board's runner 1 s after the notice, so a board torn down in the
// meantime never reshuffles.
//
// Lifetime: subscribes OnNeedOpenRESURRECTEvent in OnInit and removes it in OnUnInit (or when
// it is destroyed without a tear-down).

#include <functional>
#include <string_view>
#include <vector>

#include "board/IBoardStrategy.h"
#include "core/EventData.h"
#include "core/QActionWorker.h"

namespace rw::rules {

class StatisticStrategy : public rw::board::IBoardStrategy {
public:
    // What the level's end writes into the level statistics record.
    struct LevelStatistics {
        // Copies the running level's figures into the record.
        std::function<void()> bindStatisticToServerStats;
        std::function<void(std::string_view key, std::string_view value)> setSessionData;
    };
    // Shared by every board; a new engine does not reset it (tests reset it themselves).
    static void SetLevelStatistics(LevelStatistics statistics);
    static const LevelStatistics& Statistics();

    static constexpr std::string_view WinKey = "iswin";
    static constexpr std::string_view WinValue = "1";
    static constexpr std::string_view LossValue = "-1";
    // The reshuffle notice shows for this long before the pieces are redrawn.
    static constexpr float ReshuffleDelay = 1.0f;
    // Seconds between two tries to open the level summary.
    static constexpr float SummaryRetryDelay = 0.1f;

    StatisticStrategy() = default;
    ~StatisticStrategy() override;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    // Counts the level's and each area's goals (gold tiles, ground, sand, grass, crates and
    // dirt, fog, iron bars, chains) from the built board.
    void CalculateTilesToClearCount(rw::board::MatchBoard& board);

    // The win has been handled (the summary is open or waits to open).
    bool StatisticWindowShowed() const { return _statisticWindowShowed; }

private:
    void OnWin(rw::board::MatchBoard& board);
    void OnOutOfMoves(rw::board::MatchBoard& board);
    void OnNoMoreMove(rw::board::MatchBoard& board);
    void HidePowerUpCursor(rw::board::MatchBoard& board);
    void TryToOpenLevelSummary();
    bool MustWaitForLevelSummary() const;
    void OnNeedOpenRESURRECTEvent(const rw::core::EventDataPtr& data);
    void Unsubscribe();

    rw::core::QActionWorker _worker;
    rw::board::MatchBoard* _board = nullptr;
    bool _statisticWindowShowed = false;
    bool _subscribed = false;
    // Seconds to the next try to open the level summary; 0 while none is due.
    float _summaryRetryLeft = 0;
};

} // namespace rw::rules
