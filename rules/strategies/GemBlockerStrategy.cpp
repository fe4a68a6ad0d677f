#include "rules/strategies/GemBlockerStrategy.h"

namespace rw::rules {

void GemBlockerStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                 const std::vector<rw::board::Cell*>&) {}

void GemBlockerStrategy::Update(rw::board::MatchBoard&, float) {}

void GemBlockerStrategy::OnInit(rw::board::MatchBoard&) {}

void GemBlockerStrategy::OnUnInit() {}

void GemBlockerStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                    rw::board::BoardPos) {}

void GemBlockerStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
