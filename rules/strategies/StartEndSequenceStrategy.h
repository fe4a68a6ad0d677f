#pragma once
// The level's start and end sequences. A new level starts with its pieces hidden; 1.5 s later
// (at once after a quick restart) the pieces of the first area's window drop in, appearing as
// they fall, and 1 s after the drop began the board plays normally: its state is Normal
// (unless the goal tiles are already cleared), the rules may declare that no move is left,
// and the removal count starts at 0. A level restored from its save skips the show and plays
// at once. A quick restart fades the pieces out; clearing the last goal tile raises the goal
// pop-up event.
//
// The two delays run on the strategy's own runner, stepped in its Update: they wait while the
// board pauses its strategies and end with the board. The drops are NewCellActions on the
// board's runner.

#include <vector>

#include "board/IBoardStrategy.h"
#include "core/QActionWorker.h"

namespace rw::rules {

class StartEndSequenceStrategy : public rw::board::IBoardStrategy {
public:
    static constexpr float StartDelay = 1.5f;
    static constexpr float PlayDelay = 1.0f;
    // Pieces drop in from one cell above their own.
    static constexpr float DropOffset = 1.0f;
    static constexpr float FadeOutTime = 0.25f;
    static constexpr const char* PieceArtName = "art";

    explicit StartEndSequenceStrategy(bool reloaded);

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

private:
    void DropPiecesIn();
    void FinishStart();
    void FadePiecesOut();

    rw::board::MatchBoard* _board = nullptr;
    rw::core::QActionWorker _worker;
    // The board was rebuilt by a quick restart.
    bool _reloaded = false;
};

} // namespace rw::rules
