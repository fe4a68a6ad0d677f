#include "rules/strategies/SaveLoadStrategy.h"

namespace rw::rules {

void SaveLoadStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                               const std::vector<rw::board::Cell*>&) {}

void SaveLoadStrategy::Update(rw::board::MatchBoard&, float) {}

void SaveLoadStrategy::OnInit(rw::board::MatchBoard&) {}

void SaveLoadStrategy::OnUnInit() {}

void SaveLoadStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                  rw::board::BoardPos) {}

void SaveLoadStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
