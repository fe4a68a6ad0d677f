/*
 * Builds, from the lists in the header, the bodies that turn a shared enumeration value into text,
 * read it back from its name and tell whether a number has a member. A list applies the macro it
 * is handed to each of its entries, so a new entry reaches all three functions. Two hand-written
 * functions then translate a daily-reward kind into what it credits.
 */
#include "profile/GameDataEnums.h"

namespace rw::profile {

// The returned text is the spelling in the list. Two entries of one list cannot share a number, as
// the duplicate case label would not compile.
#define RW_ENUM_NAME_CASE(name, value)                                                                        \
    case value:                                                                                               \
        return #name;
#define RW_ENUM_KNOWN_CASE(name, value)                                                                       \
    case value:                                                                                               \
        return true;
// The comparison is exact, case included: for PowerUpType, "Bomb" matches and "bomb" does not.
// EnumT comes from the enclosing parser, because a list passes on only names and numbers.
#define RW_ENUM_PARSE(name, value)                                                                            \
    if (text == #name) {                                                                                      \
        return static_cast<EnumT>(value);                                                                      \
    }

// The switches work on the int value because the case labels are plain numbers. A number without a
// member falls past them: for PowerUpType 9, EnumName gives "9" and IsKnown false. Parsing "9"
// finds nothing, so that text does not read back.
#define RW_DEFINE_SHARED_ENUM(Type, LIST)                                                                     \
    std::string EnumName(Type v) {                                                                            \
        switch (static_cast<int>(v)) { LIST(RW_ENUM_NAME_CASE) }                                              \
        return std::to_string(static_cast<int>(v));                                                           \
    }                                                                                                         \
    std::optional<Type> Parse##Type(std::string_view text) {                                                  \
        using EnumT = Type;                                                                                   \
        std::optional<Type> result;                                                                           \
        LIST(RW_ENUM_PARSE)                                                                                   \
        return result;                                                                                        \
    }                                                                                                         \
    bool IsKnown(Type v) {                                                                                    \
        switch (static_cast<int>(v)) { LIST(RW_ENUM_KNOWN_CASE) }                                             \
        return false;                                                                                         \
    }

RW_DEFINE_SHARED_ENUM(PowerUpType, RW_POWER_UP_TYPE)
RW_DEFINE_SHARED_ENUM(RewardType, RW_REWARD_TYPE)
RW_DEFINE_SHARED_ENUM(DailyRewardType, RW_DAILY_REWARD_TYPE)
RW_DEFINE_SHARED_ENUM(ShopItemType, RW_SHOP_ITEM_TYPE)
RW_DEFINE_SHARED_ENUM(ItemGroup, RW_ITEM_GROUP)
RW_DEFINE_SHARED_ENUM(CollectibleItems, RW_COLLECTIBLE_ITEMS)
RW_DEFINE_SHARED_ENUM(DonkeyItems, RW_DONKEY_ITEMS)
RW_DEFINE_SHARED_ENUM(DonkeyStates, RW_DONKEY_STATES)
RW_DEFINE_SHARED_ENUM(CastleCompletionRewardType, RW_CASTLE_COMPLETION_REWARD_TYPE)
RW_DEFINE_SHARED_ENUM(ItemType, RW_ITEM_TYPE)

std::optional<PowerUpType> PowerUpOfReward(DailyRewardType kind) {
    // Mapped member by member because the numbers differ: DRT_Boots_PowerUp is 3, which as a
    // PowerUpType would be Lightning, while Boots is 1.
    switch (kind) {
    case DailyRewardType::DRT_Bomb_PowerUp: return PowerUpType::Bomb;
    case DailyRewardType::DRT_Boots_PowerUp: return PowerUpType::Boots;
    case DailyRewardType::DRT_Lightning_PowerUp: return PowerUpType::Lightning;
    default: return std::nullopt;
    }
}

std::optional<DonkeyItems> DonkeyItemOfReward(DailyRewardType kind) {
    // The numbers are five apart (DRT_Carrot is 5, Carrots 0), so a plain cast would pick a wrong
    // item or none.
    switch (kind) {
    case DailyRewardType::DRT_Carrot: return DonkeyItems::Carrots;
    case DailyRewardType::DRT_Apple: return DonkeyItems::Apples;
    case DailyRewardType::DRT_Hay: return DonkeyItems::Hay;
    case DailyRewardType::DRT_Brush: return DonkeyItems::Brush;
    case DailyRewardType::DRT_Horseshoe: return DonkeyItems::Horseshoe;
    case DailyRewardType::DRT_BucketOfWater: return DonkeyItems::BucketOfWater;
    default: return std::nullopt;
    }
}

} // namespace rw::profile
