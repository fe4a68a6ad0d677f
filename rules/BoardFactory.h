#pragma once
// The board's factory: the match rules and the twenty board strategies, in the order the board
// broadcasts to them. The game's wiring hands it to MatchManager at start-up.

#include <memory>
#include <vector>

#include "board/IBoardStrategy.h"
#include "board/IMatchCore.h"
#include "board/MatchManager.h"

namespace rw::rules {

std::unique_ptr<rw::board::IMatchCore> CreateMatchCore(rw::board::MatchBoard& board);
// Every broadcast reaches the strategies in this list's order.
std::vector<std::unique_ptr<rw::board::IBoardStrategy>>
CreateBoardStrategies(const rw::board::MatchManager::StrategySetup& setup);
rw::board::MatchManager::BoardFactory MakeBoardFactory();

} // namespace rw::rules
