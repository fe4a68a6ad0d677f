#pragma once
// How a reward kind looks and reads in the reward windows: the placeholder colour of its icon
// and its text ("2 Gems"). Shared by the reward pop-up and the summary's chests, which show
// the prize of a chest before it is opened.

#include <string>

#include "engine/core/Math.h"
#include "profile/GameDataEnums.h"

namespace rw::economy {

// The icon colour of a kind; grey for None and for values outside the table.
eng::Color RewardColor(profile::DailyRewardType kind);
// The text id of a kind, singular (amount below 2) or plural; empty for None and unknown kinds.
std::string RewardTextId(profile::DailyRewardType kind, int amount);
// "<amount> <localised name>"; empty for a kind without a text.
std::string RewardText(profile::DailyRewardType kind, int amount);

} // namespace rw::economy
