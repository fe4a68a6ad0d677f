#include "rules/strategies/ResourcesStrategy.h"

namespace rw::rules {

void ResourcesStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                const std::vector<rw::board::Cell*>&) {}

void ResourcesStrategy::Update(rw::board::MatchBoard&, float) {}

void ResourcesStrategy::OnInit(rw::board::MatchBoard&) {}

void ResourcesStrategy::OnUnInit() {}

void ResourcesStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                   rw::board::BoardPos) {}

void ResourcesStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
