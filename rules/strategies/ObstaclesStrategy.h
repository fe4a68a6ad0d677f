#pragma once
// Obstacles that lock areas of the board, and their unlocking.
// Answers no board event yet; every operation of the contract is in place for it.

#include <vector>

#include "board/IBoardStrategy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace rw::rules {

class ObstaclesStrategy : public rw::board::IBoardStrategy {
public:
    explicit ObstaclesStrategy(eng::GameObject* boardObject);

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

private:
    // The board's root object, parent of the obstacles' art.
    eng::Handle<eng::GameObject> _boardObject;
};

} // namespace rw::rules
