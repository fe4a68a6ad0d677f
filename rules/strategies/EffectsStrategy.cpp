#include "rules/strategies/EffectsStrategy.h"

namespace rw::rules {

void EffectsStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                              const std::vector<rw::board::Cell*>&) {}

void EffectsStrategy::Update(rw::board::MatchBoard&, float) {}

void EffectsStrategy::OnInit(rw::board::MatchBoard&) {}

void EffectsStrategy::OnUnInit() {}

void EffectsStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                 rw::board::BoardPos) {}

void EffectsStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
