#include "rules/strategies/ObstaclesStrategy.h"

namespace rw::rules {

ObstaclesStrategy::ObstaclesStrategy(eng::GameObject* boardObject) : _boardObject(boardObject) {}

void ObstaclesStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                const std::vector<rw::board::Cell*>&) {}

void ObstaclesStrategy::Update(rw::board::MatchBoard&, float) {}

void ObstaclesStrategy::OnInit(rw::board::MatchBoard&) {}

void ObstaclesStrategy::OnUnInit() {}

void ObstaclesStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                   rw::board::BoardPos) {}

void ObstaclesStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
