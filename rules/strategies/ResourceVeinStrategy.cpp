#include "rules/strategies/ResourceVeinStrategy.h"

namespace rw::rules {

void ResourceVeinStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                   const std::vector<rw::board::Cell*>&) {}

void ResourceVeinStrategy::Update(rw::board::MatchBoard&, float) {}

void ResourceVeinStrategy::OnInit(rw::board::MatchBoard&) {}

void ResourceVeinStrategy::OnUnInit() {}

void ResourceVeinStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                      rw::board::BoardPos) {}

void ResourceVeinStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
