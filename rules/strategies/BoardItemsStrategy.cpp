#include "rules/strategies/BoardItemsStrategy.h"

namespace rw::rules {

void BoardItemsStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                 const std::vector<rw::board::Cell*>&) {}

void BoardItemsStrategy::Update(rw::board::MatchBoard&, float) {}

void BoardItemsStrategy::OnInit(rw::board::MatchBoard&) {}

void BoardItemsStrategy::OnUnInit() {}

void BoardItemsStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                    rw::board::BoardPos) {}

void BoardItemsStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
