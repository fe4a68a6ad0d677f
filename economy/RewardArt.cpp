#include "economy/RewardArt.h"

#include "core/Localer.h"

namespace rw::economy {

using profile::DailyRewardType;

eng::Color RewardColor(DailyRewardType kind) {
    switch (kind) {
    case DailyRewardType::DRT_Gem:
        return {0.30f, 0.75f, 0.95f, 1};
    case DailyRewardType::DRT_Gold:
        return {0.98f, 0.80f, 0.20f, 1};
    case DailyRewardType::DRT_Bomb_PowerUp:
        return {0.25f, 0.25f, 0.30f, 1};
    case DailyRewardType::DRT_Boots_PowerUp:
        return {0.55f, 0.35f, 0.20f, 1};
    case DailyRewardType::DRT_Lightning_PowerUp:
        return {0.95f, 0.95f, 0.45f, 1};
    case DailyRewardType::DRT_Carrot:
        return {0.95f, 0.50f, 0.10f, 1};
    case DailyRewardType::DRT_Apple:
        return {0.85f, 0.15f, 0.15f, 1};
    case DailyRewardType::DRT_Hay:
        return {0.85f, 0.75f, 0.40f, 1};
    case DailyRewardType::DRT_Brush:
        return {0.60f, 0.45f, 0.70f, 1};
    case DailyRewardType::DRT_Horseshoe:
        return {0.65f, 0.65f, 0.70f, 1};
    case DailyRewardType::DRT_BucketOfWater:
        return {0.25f, 0.45f, 0.85f, 1};
    default:
        return {0.5f, 0.5f, 0.5f, 1};
    }
}

std::string RewardTextId(DailyRewardType kind, int amount) {
    const bool one = amount < 2;
    switch (kind) {
    case DailyRewardType::DRT_Gem:
        return one ? "Gem" : "Gem_plural";
    case DailyRewardType::DRT_Gold:
        return "Gold";
    case DailyRewardType::DRT_Bomb_PowerUp:
        return one ? "Bomb" : "Bomb_plural";
    case DailyRewardType::DRT_Boots_PowerUp:
        return "Boots";
    case DailyRewardType::DRT_Lightning_PowerUp:
        return one ? "Lightning" : "Lightning_plural";
    case DailyRewardType::DRT_Carrot:
        return one ? "Carrot" : "Carrots";
    case DailyRewardType::DRT_Apple:
        return one ? "Apple" : "Apple_plural";
    case DailyRewardType::DRT_Hay:
        return "Hay";
    case DailyRewardType::DRT_Brush:
        return one ? "Brush" : "Brush_plural";
    case DailyRewardType::DRT_Horseshoe:
        return one ? "Horseshoe" : "Horseshoe_plural";
    case DailyRewardType::DRT_BucketOfWater:
        return one ? "BucketOfWater" : "BucketOfWater_plural";
    default:
        return {};
    }
}

std::string RewardText(DailyRewardType kind, int amount) {
    const std::string id = RewardTextId(kind, amount);
    if (id.empty()) {
        return {};
    }
    return std::to_string(amount) + " " + core::Localer::GetText(id);
}

} // namespace rw::economy
