#include "rules/strategies/StartEndSequenceStrategy.h"

namespace rw::rules {

StartEndSequenceStrategy::StartEndSequenceStrategy(bool reloaded) : _reloaded(reloaded) {}

void StartEndSequenceStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                       const std::vector<rw::board::Cell*>&) {}

void StartEndSequenceStrategy::Update(rw::board::MatchBoard&, float) {}

void StartEndSequenceStrategy::OnInit(rw::board::MatchBoard&) {}

void StartEndSequenceStrategy::OnUnInit() {}

void StartEndSequenceStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                          rw::board::BoardPos) {}

void StartEndSequenceStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
