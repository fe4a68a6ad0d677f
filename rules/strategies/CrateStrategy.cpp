#include "rules/strategies/CrateStrategy.h"

namespace rw::rules {

void CrateStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                            const std::vector<rw::board::Cell*>&) {}

void CrateStrategy::Update(rw::board::MatchBoard&, float) {}

void CrateStrategy::OnInit(rw::board::MatchBoard&) {}

void CrateStrategy::OnUnInit() {}

void CrateStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                               rw::board::BoardPos) {}

void CrateStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
