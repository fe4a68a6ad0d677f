#include "rules/strategies/FogStrategy.h"

namespace rw::rules {

void FogStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                          const std::vector<rw::board::Cell*>&) {}

void FogStrategy::Update(rw::board::MatchBoard&, float) {}

void FogStrategy::OnInit(rw::board::MatchBoard&) {}

void FogStrategy::OnUnInit() {}

void FogStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                             rw::board::BoardPos) {}

void FogStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
