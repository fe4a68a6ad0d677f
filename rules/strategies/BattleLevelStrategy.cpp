#include "rules/strategies/BattleLevelStrategy.h"

namespace rw::rules {

void BattleLevelStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                  const std::vector<rw::board::Cell*>&) {}

void BattleLevelStrategy::Update(rw::board::MatchBoard&, float) {}

void BattleLevelStrategy::OnInit(rw::board::MatchBoard&) {}

void BattleLevelStrategy::OnUnInit() {}

void BattleLevelStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                     rw::board::BoardPos) {}

void BattleLevelStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
