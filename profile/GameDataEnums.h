/*
 * Declares the shared enumerations from lists whose entries give a member's spelling and its
 * number. A list takes a macro as its argument and applies it to each entry: here that yields the
 * enum members, and the .cpp file runs the same lists through other macros to build the function
 * bodies. The lists therefore stay defined after this header, and a new enumeration needs a list,
 * a declaring line here and a defining line there. Numbers are written out, so the order of
 * entries carries no meaning.
 */
#pragma once
// The enumerations the whole game shares. They are stored by number in saves and named in
// data files and tuning values, so both the numbers and the spellings are fixed.
// GameData re-exports them, so code reads GameData::PowerUpType as well.
//
// Each list below generates its enum, EnumName (member name, or the number as text for a value
// no member has) and a lookup by name. Every lookup by a stored value is total: a number no
// member has (an old, newer or damaged save) is simply not found.

#include <optional>
#include <string>
#include <string_view>

namespace rw::profile {

// None is 0 here, so a zero-initialized value means no power-up; in the other lists that have a
// None it is -1.
#define RW_POWER_UP_TYPE(X) X(None, 0) X(Boots, 1) X(Bomb, 2) X(Lightning, 3) X(Tornado, 4) X(Morningstar, 5) X(Fire, 6)

// Starts at 1 and has no None: a zero value is no member, so IsKnown answers false and EnumName
// gives "0".
#define RW_REWARD_TYPE(X)                                                                                     \
    X(RT_Upgrade, 1) X(RT_Gold, 2) X(RT_Extractor, 3) X(RT_PowerUp, 4) X(RT_Blacksmith, 5) X(RT_SlotTocken, 6) \
    X(RT_Casino, 7) X(RT_DowsingRod, 8) X(RT_CraftItem, 9) X(RT_Bomb, 10) X(RT_Morningstar, 11)                 \
    X(RT_MorningstarUpgrade, 12) X(RT_ShieldGamePiece2, 13) X(RT_ShieldGamePiece3, 14)                          \
    X(RT_ShieldGamePiece4, 15) X(RT_Live, 16) X(RT_RoyalCommendation, 17) X(RT_TradeTickets, 18)

// Zero is DRT_Gem, so a zero-initialized value reads as a gem reward and not as None.
#define RW_DAILY_REWARD_TYPE(X)                                                                               \
    X(None, -1) X(DRT_Gem, 0) X(DRT_Gold, 1) X(DRT_Bomb_PowerUp, 2) X(DRT_Boots_PowerUp, 3)                     \
    X(DRT_Lightning_PowerUp, 4) X(DRT_Carrot, 5) X(DRT_Apple, 6) X(DRT_Hay, 7) X(DRT_Brush, 8)                 \
    X(DRT_Horseshoe, 9) X(DRT_BucketOfWater, 10)

// Numbers 6 to 10 belong to no member, so code that walks the range must check each number with
// IsKnown.
#define RW_SHOP_ITEM_TYPE(X)                                                                                  \
    X(None, -1) X(bag_of_gems, 0) X(satchel_of_gems, 1) X(box_of_gems, 2) X(crate_of_gems, 3)                   \
    X(chest_of_gems, 4) X(storehouse_of_gems, 5) X(trunk_of_gems, 11) X(vault_of_gems, 12)                      \
    X(apprentice_treasure_pack, 13) X(journeyman_treasure_pack, 14) X(adventurer_treasure_pack, 15)             \
    X(champion_treasure_pack, 16) X(flash_sale, 17) X(s, 18) X(satchel_of_gold, 19) X(chest_of_gold, 20)

#define RW_ITEM_GROUP(X) X(None, -1) X(armor, 0) X(food, 1) X(weapons, 2) X(instrument, 3) X(ChronicleRune, 4)

// These names recur in ItemType with numbers six higher: diamond is 1 here and 7 there. A cast
// between the two would change the item, as ItemType 1 is TradeTicket; convert by name or by the
// offset.
#define RW_COLLECTIBLE_ITEMS(X)                                                                               \
    X(gold_nugget, 0) X(diamond, 1) X(silver_ore, 2) X(rune_dust, 3) X(mystic_crystal, 4) X(obsidian_shard, 5) \
    X(arcane_cinders, 6) X(FirebrandsAmulet, 7) X(RuneOfAriel, 8) X(RuneOfPersephone, 9)                       \
    X(RuneOfTheSunnyDale, 10) X(RuneOfDHoffryn, 11) X(RuneOfKobol, 12) X(RuneOfRagnar, 13)                     \
    X(RuneOfEvangelion, 14) X(RuneOfAnatoray, 15) X(RuneOfDisith, 16) X(RuneOfArcadia, 17)

// There is no None member and zero is Carrots, so the absence of an item has to be expressed
// outside the enum, as DonkeyItemOfReward does with an empty optional.
#define RW_DONKEY_ITEMS(X) X(Carrots, 0) X(Apples, 1) X(Hay, 2) X(Brush, 3) X(Horseshoe, 4) X(BucketOfWater, 5)

#define RW_DONKEY_STATES(X) X(Happy, 0) X(Neutral, 1) X(Sad, 2)

// Numbers 0 to 10 match the DailyRewardType kinds in meaning but not in spelling, so apart from
// None a name of one list does not parse in the other. 11 and 12 have no counterpart there.
#define RW_CASTLE_COMPLETION_REWARD_TYPE(X)                                                                   \
    X(None, -1) X(Gem, 0) X(Gold, 1) X(Bomb_PowerUp, 2) X(Boots_PowerUp, 3) X(Lightning_PowerUp, 4)             \
    X(Carrot, 5) X(Apple, 6) X(Hay, 7) X(Brush, 8) X(Horseshoe, 9) X(BucketOfWater, 10) X(PhoenixFeather, 11)  \
    X(BingoTickets, 12)

// The numbers jump from Gold, 49, to Quest_Bandage, 100, and None is -1, so the value does not
// serve as an array index and a count of members is not the highest number plus one.
#define RW_ITEM_TYPE(X)                                                                                       \
    X(None, -1) X(PhoenixFeather, 0) X(TradeTicket, 1) X(SlotToken, 2) X(gold_treasure_chest_key, 3)            \
    X(silver_treasure_chest_key, 4) X(treasure_map, 5) X(gold_nugget, 6) X(diamond, 7) X(silver_ore, 8)         \
    X(rune_dust, 9) X(mystic_crystal, 10) X(obsidian_shard, 11) X(arcane_cinders, 12) X(FirebrandsAmulet, 13)  \
    X(RuneOfAriel, 14) X(RuneOfPersephone, 15) X(RuneOfTheSunnyDale, 16) X(RuneOfDHoffryn, 17)                 \
    X(RuneOfKobol, 18) X(RuneOfRagnar, 19) X(RuneOfEvangelion, 20) X(RuneOfAnatoray, 21) X(RuneOfDisith, 22)   \
    X(RuneOfArcadia, 23) X(Insta_bomb, 24) X(Insta_jump, 25) X(Insta_lightning, 26) X(Insta_tornado, 27)       \
    X(Insta_morningstar, 28) X(Insta_fire, 29) X(OB_battleshield, 30) X(OB_grapplinghook, 31)                  \
    X(OB_woodplanks, 32) X(OB_pickaxe, 33) X(OB_lantern, 34) X(OB_paintbrush, 35) X(OB_cogs, 36)               \
    X(OB_magicwand, 37) X(OB_machete, 38) X(OB_pipewrench, 39) X(OB_mirror, 40) X(OB_doorkey, 41)              \
    X(OB_crowbar, 42) X(OB_file, 43) X(triangle_gem, 44) X(diamond_gem, 45) X(circle_gem, 46) X(oval_gem, 47)  \
    X(Gem, 48) X(Gold, 49) X(Quest_Bandage, 100) X(Quest_Dagger, 101) X(Quest_DragonGlass, 102)                \
    X(Quest_DriftSugar, 103) X(Quest_EmberSeed, 104) X(Quest_ExplorerAmulet, 105) X(Quest_ExplorerJournal, 106) \
    X(Quest_ExplorerRing, 107) X(Quest_FadeCluster, 108) X(Quest_FleetTincture, 109) X(Quest_GlintShard, 110)  \
    X(Quest_GloomEssence, 111) X(Quest_GlowSugar, 112) X(Quest_Horn, 113) X(Quest_LeatherBracer, 114)          \
    X(Quest_LightHelmet, 115) X(Quest_Mask, 116) X(Quest_Medallion, 117) X(Quest_MugShroom, 118)               \
    X(Quest_RabbitFoot, 119) X(Quest_Rune, 120) X(Quest_ScorchPod, 121) X(Quest_Scroll, 122)                   \
    X(Quest_Seedling, 123) X(Quest_SteelBreastplate, 124) X(Quest_SturdyShield, 125) X(Quest_Wire, 126)        \
    X(Quest_Leather, 127) X(Quest_String, 128)

#define RW_ENUM_MEMBER(name, value) name = value,

// EnumName and IsKnown are overloaded on the enum type. The parsers would differ only in return
// type, which C++ cannot overload, so the type's name is pasted into theirs, as in ParseItemType.
// The fixed underlying type int lets any stored int be cast to the enum with a defined result,
// which IsKnown can then test.
#define RW_DECLARE_SHARED_ENUM(Type, LIST)                                                                    \
    enum class Type : int { LIST(RW_ENUM_MEMBER) };                                                           \
    std::string EnumName(Type value);                                                                         \
    std::optional<Type> Parse##Type(std::string_view name);                                                   \
    bool IsKnown(Type value);

RW_DECLARE_SHARED_ENUM(PowerUpType, RW_POWER_UP_TYPE)
RW_DECLARE_SHARED_ENUM(RewardType, RW_REWARD_TYPE)
RW_DECLARE_SHARED_ENUM(DailyRewardType, RW_DAILY_REWARD_TYPE)
RW_DECLARE_SHARED_ENUM(ShopItemType, RW_SHOP_ITEM_TYPE)
RW_DECLARE_SHARED_ENUM(ItemGroup, RW_ITEM_GROUP)
RW_DECLARE_SHARED_ENUM(CollectibleItems, RW_COLLECTIBLE_ITEMS)
RW_DECLARE_SHARED_ENUM(DonkeyItems, RW_DONKEY_ITEMS)
RW_DECLARE_SHARED_ENUM(DonkeyStates, RW_DONKEY_STATES)
RW_DECLARE_SHARED_ENUM(CastleCompletionRewardType, RW_CASTLE_COMPLETION_REWARD_TYPE)
RW_DECLARE_SHARED_ENUM(ItemType, RW_ITEM_TYPE)

#undef RW_DECLARE_SHARED_ENUM

// What a daily-reward kind credits: the power-up or donkey item it stands for; none for the
// currencies and for kinds that are neither.
std::optional<PowerUpType> PowerUpOfReward(DailyRewardType kind);
// No kind yields a result from both this and PowerUpOfReward, so a caller may try them in either
// order.
std::optional<DonkeyItems> DonkeyItemOfReward(DailyRewardType kind);

} // namespace rw::profile
