#include "rules/strategies/SignalsStrategy.h"

namespace rw::rules {

void SignalsStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                              const std::vector<rw::board::Cell*>&) {}

void SignalsStrategy::Update(rw::board::MatchBoard&, float) {}

void SignalsStrategy::OnInit(rw::board::MatchBoard&) {}

void SignalsStrategy::OnUnInit() {}

void SignalsStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                 rw::board::BoardPos) {}

void SignalsStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
