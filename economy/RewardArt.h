#pragma once
// How a reward kind looks and reads in the reward windows: the scene sprite of its icon and its
// text ("2 Gems"). Shared by the reward pop-up, the daily gift's boxes and the summary's chests,
// which show the prize of a chest before it is opened.

#include <string>
#include <string_view>

#include "engine/ui/UiImage.h"
#include "profile/GameDataEnums.h"

namespace rw::economy {

// The name of a kind's picture in the scene's sprite list (the names the quests and the castles'
// rewards use too); empty for None and for values outside the table.
std::string_view RewardSpriteName(profile::DailyRewardType kind);
// Shows a kind's picture from the scene's sprite list in an icon (aspect kept); a name the list
// lacks is reported as missing art and drawn as a labelled placeholder, and a kind without a
// name leaves the icon clear.
void SetRewardIcon(eng::UiImage& icon, profile::DailyRewardType kind);
// The text id of a kind, singular (amount below 2) or plural; empty for None and unknown kinds.
std::string RewardTextId(profile::DailyRewardType kind, int amount);
// "<amount> <localised name>"; empty for a kind without a text.
std::string RewardText(profile::DailyRewardType kind, int amount);

} // namespace rw::economy
