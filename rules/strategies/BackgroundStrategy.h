#pragma once
// The board background behind the cells.
// Answers no board event yet; every operation of the contract is in place for it.

#include <vector>

#include "board/IBoardStrategy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace rw::rules {

class BackgroundStrategy : public rw::board::IBoardStrategy {
public:
    BackgroundStrategy(eng::GameObject* background, bool reloaded);

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

private:
    // The scene's background object; a quick restart (reloaded) skips the first-time effects,
    // which the background has none of yet.
    eng::Handle<eng::GameObject> _background;
    [[maybe_unused]] bool _reloaded = false;
};

} // namespace rw::rules
