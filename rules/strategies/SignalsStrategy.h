#pragma once
// Signals from the board to the HUD: after the player's own matches (and every match of a
// battle while a side is on turn) the sequence dock hears which kinds were matched
// (OnMatchSwapEvent), and the mini-map hears of every removed tile (OnMinimapTileChangedEvent).
//
// A swap that makes a special piece reports its group twice over: first flagged with no
// centre (lastCell Zero), which only remembers the group's kind, then the next reported match
// carries that kind as its partner. The remembered kind waits for the next signal, however
// late.

#include <vector>

#include "board/IBoardStrategy.h"
#include "profile/BoardRecords.h"

namespace rw::rules {

class SignalsStrategy : public rw::board::IBoardStrategy {
public:
    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

private:
    // Reserved (-1): no kind waits.
    rw::profile::ChipType _firstGlowPieceSequenceType = rw::profile::ChipType::Reserved;
};

} // namespace rw::rules
