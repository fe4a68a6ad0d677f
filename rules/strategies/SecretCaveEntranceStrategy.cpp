#include "rules/strategies/SecretCaveEntranceStrategy.h"

namespace rw::rules {

void SecretCaveEntranceStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                         const std::vector<rw::board::Cell*>&) {}

void SecretCaveEntranceStrategy::Update(rw::board::MatchBoard&, float) {}

void SecretCaveEntranceStrategy::OnInit(rw::board::MatchBoard&) {}

void SecretCaveEntranceStrategy::OnUnInit() {}

void SecretCaveEntranceStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                            rw::board::BoardPos) {}

void SecretCaveEntranceStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
