#include "rules/strategies/TreasureChestStrategy.h"

namespace rw::rules {

void TreasureChestStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                    const std::vector<rw::board::Cell*>&) {}

void TreasureChestStrategy::Update(rw::board::MatchBoard&, float) {}

void TreasureChestStrategy::OnInit(rw::board::MatchBoard&) {}

void TreasureChestStrategy::OnUnInit() {}

void TreasureChestStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType, int, float,
                                       rw::board::BoardPos) {}

void TreasureChestStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
