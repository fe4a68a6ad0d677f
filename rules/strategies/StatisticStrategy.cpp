#include "rules/strategies/StatisticStrategy.h"

namespace rw::rules {

void StatisticStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                const std::vector<rw::board::Cell*>&) {}

void StatisticStrategy::Update(rw::board::MatchBoard&, float) {}

void StatisticStrategy::OnInit(rw::board::MatchBoard&) {}

void StatisticStrategy::OnUnInit() {}

void StatisticStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                   rw::board::BoardPos) {}

void StatisticStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
