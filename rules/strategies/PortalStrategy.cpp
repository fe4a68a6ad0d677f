#include "rules/strategies/PortalStrategy.h"

namespace rw::rules {

void PortalStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                             const std::vector<rw::board::Cell*>&) {}

void PortalStrategy::Update(rw::board::MatchBoard&, float) {}

void PortalStrategy::OnInit(rw::board::MatchBoard&) {}

void PortalStrategy::OnUnInit() {}

void PortalStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                rw::board::BoardPos) {}

void PortalStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
