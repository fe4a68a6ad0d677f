#include "rules/strategies/BackgroundStrategy.h"

namespace rw::rules {

BackgroundStrategy::BackgroundStrategy(eng::GameObject* background, bool reloaded)
    : _background(background), _reloaded(reloaded) {}

void BackgroundStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                 const std::vector<rw::board::Cell*>&) {}

void BackgroundStrategy::Update(rw::board::MatchBoard&, float) {}

void BackgroundStrategy::OnInit(rw::board::MatchBoard&) {}

void BackgroundStrategy::OnUnInit() {}

void BackgroundStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                    rw::board::BoardPos) {}

void BackgroundStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
