/*
 * Maps a reward kind to its picture and its words through two switch tables, one for sprite names
 * and one for text ids. The icon and text functions each ask their own table first and take an
 * empty answer as "nothing to show". No state is kept, so the calls may come in any order, and a
 * new kind needs a case in both tables.
 */
#include "economy/RewardArt.h"

#include "core/Localer.h"
#include "ui/RewardWithCallback.h"

namespace rw::economy {

using profile::DailyRewardType;

std::string_view RewardSpriteName(DailyRewardType kind) {
    switch (kind) {
    case DailyRewardType::DRT_Gem:
        return "icon_gem";
    case DailyRewardType::DRT_Gold:
        return "DR_Gold";
    case DailyRewardType::DRT_Bomb_PowerUp:
        return "Bomb";
    case DailyRewardType::DRT_Boots_PowerUp:
        return "PowerUpBoots_big";
    case DailyRewardType::DRT_Lightning_PowerUp:
        return "PowerUpLightning_big";
    case DailyRewardType::DRT_Carrot:
        return "carrot";
    case DailyRewardType::DRT_Apple:
        return "apple";
    case DailyRewardType::DRT_Hay:
        return "hay";
    case DailyRewardType::DRT_Brush:
        return "brush";
    case DailyRewardType::DRT_Horseshoe:
        return "horseshoe";
    case DailyRewardType::DRT_BucketOfWater:
        return "bucket";
    default:
        return {};
    }
}

void SetRewardIcon(eng::UiImage& icon, DailyRewardType kind) {
    const std::string_view name = RewardSpriteName(kind);
    // An empty name skips the scene lookup, so a kind without a picture is not reported as missing
    // art.
    icon.sprite = name.empty() ? eng::Sprite{} : ui::RewardWithCallback::SceneSprite(name);
    // Alpha is written on both paths: 0 hides the icon for a nameless kind, and 1 brings it back
    // when the same icon is reused for a kind with a picture.
    icon.color = eng::Color{1, 1, 1, name.empty() ? 0.0f : 1.0f};
    icon.preserveAspect = true;
}

std::string RewardTextId(DailyRewardType kind, int amount) {
    // Zero and negative amounts count as singular too. Gold, Boots and Hay have one id for every
    // amount and ignore this flag.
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
    // Leaving here keeps a bare number such as "3 " from being shown for a kind without a text.
    if (id.empty()) {
        return {};
    }
    return std::to_string(amount) + " " + core::Localer::GetText(id);
}

} // namespace rw::economy
