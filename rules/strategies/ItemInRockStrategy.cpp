#include "rules/strategies/ItemInRockStrategy.h"

namespace rw::rules {

void ItemInRockStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                 const std::vector<rw::board::Cell*>&) {}

void ItemInRockStrategy::Update(rw::board::MatchBoard&, float) {}

void ItemInRockStrategy::OnInit(rw::board::MatchBoard&) {}

void ItemInRockStrategy::OnUnInit() {}

void ItemInRockStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                    rw::board::BoardPos) {}

void ItemInRockStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
