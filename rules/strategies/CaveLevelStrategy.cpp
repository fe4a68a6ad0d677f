#include "rules/strategies/CaveLevelStrategy.h"

namespace rw::rules {

void CaveLevelStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                const std::vector<rw::board::Cell*>&) {}

void CaveLevelStrategy::Update(rw::board::MatchBoard&, float) {}

void CaveLevelStrategy::OnInit(rw::board::MatchBoard&) {}

void CaveLevelStrategy::OnUnInit() {}

void CaveLevelStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                   rw::board::BoardPos) {}

void CaveLevelStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
