/*
 * Pins the numbers, names and table rows that the profile code shares with saved games. The first
 * tests cover the chip-set table and the formula that picks a row from it; the rest go through the
 * enumerations in both directions, member to number and number to name, with EnumName as the
 * common tool. Spot checks catch shifted numbers, and a sweep over every number below the member
 * count catches gaps and repeated names. The tests share no state, so their order does not matter.
 */
#include "profile/Consts.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using rw::profile::Consts;
using rw::profile::EnumName;

// The expected rows all fit (level % 6) * 4 + area % 4. Area 7, level 11 gives 5 * 4 + 3 = 23, and
// area 4, level 6 wraps around to 0.
TEST(ConstsTest, ChipSetFormulaPicksRowsInsideTheTable) {
    struct Case {
        int area, level, row;
    };
    for (Case c : {Case{3, 5, 23}, Case{4, 6, 0}, Case{0, 0, 0}, Case{1, 1, 5}, Case{7, 11, 23}}) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " level " << c.level);
        EXPECT_EQ(Consts::ChipsSetFor(c.area, c.level), c.row);
    }
    // Ties the table's length to the two constants, so that changing a constant or adding a row
    // without the other fails here.
    EXPECT_EQ(Consts::CHIPS_SETS.size(),
              static_cast<size_t>(Consts::SETS_GROUPS_AMOUNT * Consts::SETS_IN_GROUP_AMOUNT));
}

TEST(ConstsTest, ChipSetTableRows) {
    for (size_t row = 0; row < Consts::CHIPS_SETS.size(); ++row) {
        SCOPED_TRACE(row);
        const auto& set = Consts::CHIPS_SETS[row];
        EXPECT_EQ(set[7] == 1, row == 21) << "row 21 is the only seamless set";
        EXPECT_EQ(set[6] == 1, row >= 16 && row <= 20) << "rows 16-20 have a single empty-tile variant";
        // Only the leading chip entries go into the set, which drops repeats and sorts the rest.
        // Row 0 gives 3, 4, 6, 8, 11. Row 21 holds 14 at index 5, which would break the upper
        // limit of 13 if the range ran one entry further.
        std::set<int> chips(set.begin(), set.begin() + Consts::CHIPS_TYPES_ON_BOARD);
        EXPECT_EQ(chips.size(), 5u) << "five different chip types";
        EXPECT_GE(*chips.begin(), 1);
        EXPECT_LE(*chips.rbegin(), 13);
    }
    EXPECT_EQ(Consts::CHIPS_SETS[0], (std::array<int, 8>{4, 11, 3, 8, 6, 1, 5, 0}));
    EXPECT_EQ(Consts::CHIPS_SETS[13], (std::array<int, 8>{2, 1, 11, 13, 10, 6, 4, 0}));
    EXPECT_EQ(Consts::CHIPS_SETS[21], (std::array<int, 8>{12, 1, 11, 7, 8, 14, 4, 1}));
    EXPECT_EQ(Consts::CHIPS_SETS[23], (std::array<int, 8>{11, 1, 4, 3, 8, 6, 4, 0}));
}

// The stored numbers of both enumerations are part of the save format.
TEST(ConstsTest, TutorialNamesKeepTheirStoredNumbers) {
    using T = Consts::TutorialNames;
    // The number is written out next to the member because comparing the member with itself would
    // pass even after an insertion had moved every later value.
    struct Case {
        T value;
        int number;
        const char* name;
    };
    // The figure in a name is not its stored number: TUTORIAL_5 is 9, and UI_TUTORIAL_1 takes 35
    // between the plain ones, so TUTORIAL_31 is 36. A new member placed before any of these shifts
    // them and fails here.
    for (Case c : {Case{T::none, 0, "none"}, Case{T::TUTORIAL_4_2, 8, "TUTORIAL_4_2"},
                   Case{T::TUTORIAL_5, 9, "TUTORIAL_5"}, Case{T::UI_TUTORIAL_1, 35, "UI_TUTORIAL_1"},
                   Case{T::TUTORIAL_31, 36, "TUTORIAL_31"}, Case{T::UI_TUTORIAL_2, 46, "UI_TUTORIAL_2"},
                   Case{T::UI_TUTORIAL_3, 57, "UI_TUTORIAL_3"}, Case{T::TUTORIAL_54, 61, "TUTORIAL_54"}}) {
        EXPECT_EQ(static_cast<int>(c.value), c.number) << c.name;
        EXPECT_EQ(EnumName(c.value), c.name);
    }
    EXPECT_EQ(Consts::TutorialNamesCount, 62);
    EXPECT_EQ(EnumName(static_cast<T>(62)), "62") << "past the last member";
}

TEST(ConstsTest, DialoguesNamesKeepTheirStoredNumbers) {
    using D = Consts::DialoguesNames;
    struct Case {
        D value;
        int number;
        const char* name;
    };
    // Quest and castle names are interleaved, so neither group is one unbroken run:
    // QuestDialogue_48 is 61 but QuestDialogue_71 is 118. The highest number checked, 170, is one
    // below the count of 171.
    for (Case c :
         {Case{D::UI_DR_Message1, 10, "UI_DR_Message1"}, Case{D::QuestDialogue_1, 14, "QuestDialogue_1"},
          Case{D::QuestDialogue_48, 61, "QuestDialogue_48"},
          Case{D::Rivive_Castle_Other, 82, "Rivive_Castle_Other"},
          Case{D::CastleIntro2112, 91, "CastleIntro2112"}, Case{D::CastleOutro2112, 104, "CastleOutro2112"},
          Case{D::QuestDialogue_71, 118, "QuestDialogue_71"},
          Case{D::CastleIntro2301, 119, "CastleIntro2301"}, Case{D::CastleOutro2301, 120, "CastleOutro2301"},
          Case{D::CastleOutro2312, 142, "CastleOutro2312"},
          Case{D::CastleOutro2401, 144, "CastleOutro2401"},
          Case{D::CastleIntro2612, 145, "CastleIntro2612"}, Case{D::CastleOutro2612, 146, "CastleOutro2612"},
          Case{D::CastleIntro2712, 169, "CastleIntro2712"}, Case{D::CastleOutro2712, 170, "CastleOutro2712"}}) {
        EXPECT_EQ(static_cast<int>(c.value), c.number) << c.name;
        EXPECT_EQ(EnumName(c.value), c.name);
    }
    EXPECT_EQ(Consts::DialoguesNamesCount, 171);
}

TEST(ConstsTest, EveryStoredNumberHasItsOwnName) {
    // The enumeration comes in through toEnum, so one loop serves both. A number without a member
    // prints as digits, which the first character reveals; two members with one name make the
    // returned size smaller than count.
    auto names = [](int count, auto toEnum) {
        std::set<std::string> unique;
        for (int i = 0; i < count; ++i) {
            std::string name = EnumName(toEnum(i));
            // The cast matters because isdigit is undefined for negative values, which a plain
            // char can hold.
            EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(name[0]))) << i << " has no name";
            unique.insert(name);
        }
        return unique.size();
    };
    EXPECT_EQ(names(Consts::TutorialNamesCount, [](int i) { return static_cast<Consts::TutorialNames>(i); }),
              62u);
    EXPECT_EQ(
        names(Consts::DialoguesNamesCount, [](int i) { return static_cast<Consts::DialoguesNames>(i); }),
        171u);
}

} // namespace

#include "profile/GameDataEnums.h"

namespace {

using namespace rw::profile;

// The number 60 lies between oval_gem (47) and Quest_String (128), so IsKnown cannot be a plain
// comparison with the last member.
TEST(GameDataEnums, NamesAndNumbersAreTheStoredOnes) {
    EXPECT_EQ(static_cast<int>(ItemType::RuneOfArcadia), 23);
    EXPECT_EQ(static_cast<int>(ItemType::oval_gem), 47);
    EXPECT_EQ(static_cast<int>(ItemType::Quest_String), 128);
    EXPECT_EQ(EnumName(ItemType::Quest_Bandage), "Quest_Bandage");
    EXPECT_EQ(ParseItemType("gold_treasure_chest_key"), ItemType::gold_treasure_chest_key);
    EXPECT_EQ(ParseItemType("Gold_Treasure_Chest_Key"), std::nullopt) << "names are case-sensitive";
    EXPECT_EQ(ParseShopItemType("trunk_of_gems"), ShopItemType::trunk_of_gems);
    EXPECT_EQ(static_cast<int>(ShopItemType::trunk_of_gems), 11);
    // A number no member has (an old or damaged save) is not a member, and prints as a number.
    auto unknown = static_cast<ItemType>(60);
    EXPECT_FALSE(IsKnown(unknown));
    EXPECT_EQ(EnumName(unknown), "60");
    EXPECT_TRUE(IsKnown(DailyRewardType::None));
    // Collectible kinds share their names between the two enumerations.
    for (int i = 0; i <= 17; ++i) {
        auto name = EnumName(static_cast<CollectibleItems>(i));
        auto asItem = ParseItemType(name);
        ASSERT_TRUE(asItem.has_value()) << name;
        // The two enumerations run in step, six apart: collectible 0 is item 6, and collectible 17
        // is item 23, which is RuneOfArcadia.
        EXPECT_EQ(static_cast<int>(*asItem), i + 6);
    }
}

} // namespace
