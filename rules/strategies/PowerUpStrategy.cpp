#include "rules/strategies/PowerUpStrategy.h"

namespace rw::rules {

void PowerUpStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                              const std::vector<rw::board::Cell*>&) {}

void PowerUpStrategy::Update(rw::board::MatchBoard&, float) {}

void PowerUpStrategy::OnInit(rw::board::MatchBoard&) {}

void PowerUpStrategy::OnUnInit() {}

void PowerUpStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                 rw::board::BoardPos) {}

void PowerUpStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
