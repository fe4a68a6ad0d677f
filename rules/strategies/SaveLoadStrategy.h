#pragma once
// Saving the level in progress and rebuilding a saved level.
// Answers no board event yet; every operation of the contract is in place for it.

#include <vector>

#include "board/IBoardStrategy.h"

namespace rw::rules {

class SaveLoadStrategy : public rw::board::IBoardStrategy {
public:
    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;
};

} // namespace rw::rules
