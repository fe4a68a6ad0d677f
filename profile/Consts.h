/*
 * Holds fixed game settings as static members of one struct and builds two enumerations from list
 * macros, so that members, numbers and name lookup all come from a single text. The chip table,
 * the two group sizes and ChipsSetFor form one unit: the function turns an area and a level into a
 * row of the table, and the sizes must multiply to its row count. The dereliction bounds feed the
 * random delay in CastleData. The two list macros stay defined after the header, because
 * Consts.cpp expands them again.
 */
#pragma once
// Game-wide constants read by many subsystems. Every member is fixed for the whole run.
// Members the game treats as set once at start-up are `inline static const`, the rest are
// compile-time constants; all of them are constant-initialised, so no other static's
// initialiser can read one before it is set. Texts are string views over literals for the
// same reason.
//
// TutorialNames and DialoguesNames are stored in the profile as their integers, so their
// numbering is part of the save format: members are only ever appended, never reordered.

#include <array>
#include <string>
#include <string_view>

namespace rw::profile {

// clang-format off
// TutorialNames: every member with its stored number.
#define RW_CONSTS_TUTORIAL_NAMES(X) \
    X(none, 0) \
    X(TUTORIAL_1, 1) \
    X(TUTORIAL_1_2, 2) \
    X(TUTORIAL_2, 3) \
    X(TUTORIAL_2_2, 4) \
    X(TUTORIAL_2_3, 5) \
    X(TUTORIAL_3, 6) \
    X(TUTORIAL_4, 7) \
    X(TUTORIAL_4_2, 8) \
    X(TUTORIAL_5, 9) \
    X(TUTORIAL_6, 10) \
    X(TUTORIAL_7, 11) \
    X(TUTORIAL_8, 12) \
    X(TUTORIAL_9, 13) \
    X(TUTORIAL_10, 14) \
    X(TUTORIAL_11, 15) \
    X(TUTORIAL_12, 16) \
    X(TUTORIAL_13, 17) \
    X(TUTORIAL_14, 18) \
    X(TUTORIAL_15, 19) \
    X(TUTORIAL_16, 20) \
    X(TUTORIAL_17, 21) \
    X(TUTORIAL_18, 22) \
    X(TUTORIAL_19, 23) \
    X(TUTORIAL_20, 24) \
    X(TUTORIAL_21, 25) \
    X(TUTORIAL_22, 26) \
    X(TUTORIAL_23, 27) \
    X(TUTORIAL_24, 28) \
    X(TUTORIAL_25, 29) \
    X(TUTORIAL_26, 30) \
    X(TUTORIAL_27, 31) \
    X(TUTORIAL_28, 32) \
    X(TUTORIAL_29, 33) \
    X(TUTORIAL_30, 34) \
    X(UI_TUTORIAL_1, 35) \
    X(TUTORIAL_31, 36) \
    X(TUTORIAL_32, 37) \
    X(TUTORIAL_33, 38) \
    X(TUTORIAL_34, 39) \
    X(TUTORIAL_35, 40) \
    X(TUTORIAL_36, 41) \
    X(TUTORIAL_37, 42) \
    X(TUTORIAL_38, 43) \
    X(TUTORIAL_39, 44) \
    X(TUTORIAL_40, 45) \
    X(UI_TUTORIAL_2, 46) \
    X(TUTORIAL_41, 47) \
    X(TUTORIAL_42, 48) \
    X(TUTORIAL_43, 49) \
    X(TUTORIAL_44, 50) \
    X(TUTORIAL_45, 51) \
    X(TUTORIAL_46, 52) \
    X(TUTORIAL_47, 53) \
    X(TUTORIAL_48, 54) \
    X(TUTORIAL_49, 55) \
    X(TUTORIAL_50, 56) \
    X(UI_TUTORIAL_3, 57) \
    X(TUTORIAL_51, 58) \
    X(TUTORIAL_52, 59) \
    X(TUTORIAL_53, 60) \
    X(TUTORIAL_54, 61)

// DialoguesNames: every member with its stored number.
#define RW_CONSTS_DIALOGUES_NAMES(X) \
    X(none, 0) \
    X(Leprechaun_1, 1) \
    X(Leprechaun_2, 2) \
    X(Leprechaun_2_2, 3) \
    X(Leprechaun_3, 4) \
    X(Leprechaun_4, 5) \
    X(Leprechaun_5, 6) \
    X(Rivive_1, 7) \
    X(Rivive_2, 8) \
    X(Rivive_2_2, 9) \
    X(UI_DR_Message1, 10) \
    X(Rivive_3, 11) \
    X(Rivive_3_2, 12) \
    X(Rivive_4, 13) \
    X(QuestDialogue_1, 14) \
    X(QuestDialogue_2, 15) \
    X(QuestDialogue_3, 16) \
    X(QuestDialogue_4, 17) \
    X(QuestDialogue_5, 18) \
    X(QuestDialogue_6, 19) \
    X(QuestDialogue_7, 20) \
    X(QuestDialogue_8, 21) \
    X(QuestDialogue_9, 22) \
    X(QuestDialogue_10, 23) \
    X(QuestDialogue_11, 24) \
    X(QuestDialogue_12, 25) \
    X(QuestDialogue_13, 26) \
    X(QuestDialogue_14, 27) \
    X(QuestDialogue_15, 28) \
    X(QuestDialogue_16, 29) \
    X(QuestDialogue_17, 30) \
    X(QuestDialogue_18, 31) \
    X(QuestDialogue_19, 32) \
    X(QuestDialogue_20, 33) \
    X(QuestDialogue_21, 34) \
    X(QuestDialogue_22, 35) \
    X(QuestDialogue_23, 36) \
    X(QuestDialogue_24, 37) \
    X(QuestDialogue_25, 38) \
    X(QuestDialogue_26, 39) \
    X(QuestDialogue_27, 40) \
    X(QuestDialogue_28, 41) \
    X(QuestDialogue_29, 42) \
    X(QuestDialogue_30, 43) \
    X(QuestDialogue_31, 44) \
    X(QuestDialogue_32, 45) \
    X(QuestDialogue_33, 46) \
    X(QuestDialogue_34, 47) \
    X(QuestDialogue_35, 48) \
    X(QuestDialogue_36, 49) \
    X(QuestDialogue_37, 50) \
    X(QuestDialogue_38, 51) \
    X(QuestDialogue_39, 52) \
    X(QuestDialogue_40, 53) \
    X(QuestDialogue_41, 54) \
    X(QuestDialogue_42, 55) \
    X(QuestDialogue_43, 56) \
    X(QuestDialogue_44, 57) \
    X(QuestDialogue_45, 58) \
    X(QuestDialogue_46, 59) \
    X(QuestDialogue_47, 60) \
    X(QuestDialogue_48, 61) \
    X(QuestDialogue_49, 62) \
    X(QuestDialogue_50, 63) \
    X(QuestDialogue_51, 64) \
    X(QuestDialogue_52, 65) \
    X(QuestDialogue_53, 66) \
    X(QuestDialogue_54, 67) \
    X(QuestDialogue_55, 68) \
    X(QuestDialogue_56, 69) \
    X(QuestDialogue_57, 70) \
    X(QuestDialogue_58, 71) \
    X(QuestDialogue_59, 72) \
    X(QuestDialogue_60, 73) \
    X(QuestDialogue_61, 74) \
    X(Rivive_Castle_1, 75) \
    X(Rivive_Castle_2, 76) \
    X(Rivive_Castle_3, 77) \
    X(Rivive_Castle_4, 78) \
    X(Rivive_Castle_5, 79) \
    X(Rivive_Castle_6, 80) \
    X(Rivive_Castle_7, 81) \
    X(Rivive_Castle_Other, 82) \
    X(QuestDialogue_62, 83) \
    X(QuestDialogue_63, 84) \
    X(QuestDialogue_64, 85) \
    X(QuestDialogue_65, 86) \
    X(QuestDialogue_66, 87) \
    X(QuestDialogue_67, 88) \
    X(QuestDialogue_68, 89) \
    X(QuestDialogue_69, 90) \
    X(CastleIntro2112, 91) \
    X(CastleIntro2201, 92) \
    X(CastleIntro2202, 93) \
    X(CastleIntro2203, 94) \
    X(CastleIntro2204, 95) \
    X(CastleIntro2205, 96) \
    X(CastleIntro2206, 97) \
    X(CastleIntro2207, 98) \
    X(CastleIntro2208, 99) \
    X(CastleIntro2209, 100) \
    X(CastleIntro2210, 101) \
    X(CastleIntro2211, 102) \
    X(CastleIntro2212, 103) \
    X(CastleOutro2112, 104) \
    X(CastleOutro2201, 105) \
    X(CastleOutro2202, 106) \
    X(CastleOutro2203, 107) \
    X(CastleOutro2204, 108) \
    X(CastleOutro2205, 109) \
    X(CastleOutro2206, 110) \
    X(CastleOutro2207, 111) \
    X(CastleOutro2208, 112) \
    X(CastleOutro2209, 113) \
    X(CastleOutro2210, 114) \
    X(CastleOutro2211, 115) \
    X(CastleOutro2212, 116) \
    X(QuestDialogue_70, 117) \
    X(QuestDialogue_71, 118) \
    X(CastleIntro2301, 119) \
    X(CastleOutro2301, 120) \
    X(CastleIntro2302, 121) \
    X(CastleOutro2302, 122) \
    X(CastleIntro2303, 123) \
    X(CastleOutro2303, 124) \
    X(CastleIntro2304, 125) \
    X(CastleOutro2304, 126) \
    X(CastleIntro2305, 127) \
    X(CastleOutro2305, 128) \
    X(CastleIntro2306, 129) \
    X(CastleOutro2306, 130) \
    X(CastleIntro2307, 131) \
    X(CastleOutro2307, 132) \
    X(CastleIntro2308, 133) \
    X(CastleOutro2308, 134) \
    X(CastleIntro2309, 135) \
    X(CastleOutro2309, 136) \
    X(CastleIntro2310, 137) \
    X(CastleOutro2310, 138) \
    X(CastleIntro2311, 139) \
    X(CastleOutro2311, 140) \
    X(CastleIntro2312, 141) \
    X(CastleOutro2312, 142) \
    X(CastleIntro2401, 143) \
    X(CastleOutro2401, 144) \
    X(CastleIntro2612, 145) \
    X(CastleOutro2612, 146) \
    X(CastleIntro2701, 147) \
    X(CastleOutro2701, 148) \
    X(CastleIntro2702, 149) \
    X(CastleOutro2702, 150) \
    X(CastleIntro2703, 151) \
    X(CastleOutro2703, 152) \
    X(CastleIntro2704, 153) \
    X(CastleOutro2704, 154) \
    X(CastleIntro2705, 155) \
    X(CastleOutro2705, 156) \
    X(CastleIntro2706, 157) \
    X(CastleOutro2706, 158) \
    X(CastleIntro2707, 159) \
    X(CastleOutro2707, 160) \
    X(CastleIntro2708, 161) \
    X(CastleOutro2708, 162) \
    X(CastleIntro2709, 163) \
    X(CastleOutro2709, 164) \
    X(CastleIntro2710, 165) \
    X(CastleOutro2710, 166) \
    X(CastleIntro2711, 167) \
    X(CastleOutro2711, 168) \
    X(CastleIntro2712, 169) \
    X(CastleOutro2712, 170)
// clang-format on

struct Consts {
    // Versions and keys of the save.
    inline static const std::string_view APP_NAME = "Runewick";
    // Holds the same number as SETTINGS_STRUCTURE_VERSION but is a separate constant, so either
    // can be raised without touching the other.
    inline static const int APP_VERSION = 4;
    inline static const int SETTINGS_STRUCTURE_VERSION = 4;
    // The string views here span whole literals, so data() ends in a null character; a substr of
    // one would lose that guarantee.
    inline static const std::string_view GAME_URL = "https://store.example/runewick";

    // Initial amounts of a new profile.
    inline static const int START_GEMS_COUNT = 0;
    inline static const int START_POWERUP_COUNT = 1;
    inline static const int PUSH_NOTIFICATIONS_COUNT = 8;

    // Economy and rewards.
    inline static const int GOLD_PER_GOLD_TILE = 10;
    inline static const int GOLD_PER_STAR = 50;
    inline static const int GOLD_NUGGETS_PER_CAVE = 1;
    inline static const int GOLD_PER_BATTLE = 200;
    inline static const int REWARD_FOR_BADGE = 250;
    // With both ends included there are 11 possible rewards, 15 to 25. eng::Random's Range leaves
    // out its upper bound, as the dereliction delay shows, so a draw through it has to pass
    // SEQUENCE_REWARD_MAX + 1 to reach 25.
    inline static const int SEQUENCE_REWARD_MIN = 15;           // inclusive
    inline static const int SEQUENCE_REWARD_MAX = 25;           // inclusive
    // A whole number on a scale of 100, not a fraction: 50 means one time in two, and 0.5 stored
    // in this int would become 0.
    inline static const int CHANCE_TO_PUT_BOMN_INTO_CHEST = 50; // percent
    inline static const int MEDALLIONS_GEMS_RANGE_1 = 30;
    inline static const int MEDALLIONS_GEMS_RANGE_2 = 40;
    inline static const int MEDALLIONS_GOLD_RANGE_1 = 3000;
    inline static const int MEDALLIONS_GOLD_RANGE_2 = 6000;
    inline static const int MAX_ALLOWED_DAILY_GIFTS = 2;
    // A static constexpr member is implicitly inline since C++17, so it can be bound to a
    // reference, as std::min does, without a definition in a .cpp file. The inline const members
    // have the same property.
    static constexpr int MAX_MINING_LIMIT = 20000;
    static constexpr int CART_GOLD_LIMIT = 3000;
    static constexpr int MAX_DONKEY_ENERGY = 4;
    inline static const int FLASH_SALE_AMOUNT = 100;
    // A const float, unlike the const ints around it, cannot be used in a constant expression such
    // as a static_assert. The value 0.99 has no exact float form either, so comparing this with
    // the double 0.99 gives false.
    inline static const float FLASH_SALE_COST = 0.99f;

    // Castles.
    inline static const int CASTLES_AMOUNT = 7;
    // A constant, so a branch that tests it is settled at compile time and the mechanic cannot be
    // switched on while the game runs.
    inline static const bool CASTLE_SUPPORT_MECHANIC = false;
    // Has to stay above -1, which CastleData::Delay uses for no delay; a lower bound of -1 would
    // let a drawn delay pass for none.
    inline static const int MIN_DELAY_TO_STARTING_DERELICTION = 1; // inclusive
    // Has to stay above the minimum. Since this end is left out, 1 and 5 give the delays 1, 2, 3
    // and 4, a maximum of 2 would give 1 every time, and equal bounds would leave nothing to draw.
    inline static const int MAX_DELAY_TO_STARTING_DERELICTION = 5; // exclusive
    // The four zone steps are whole percentages in even quarters, which fits the int values that
    // CastleData keeps per zone; fractions such as 0.75 would be cut to 0 there.
    inline static const int ZONE_100_PERCENT = 100;
    inline static const int ZONE_75_PERCENT = 75;
    inline static const int ZONE_50_PERCENT = 50;
    inline static const int ZONE_25_PERCENT = 25;
    static constexpr int CASTLE_SUPPORT_PERIOD = 5;
    static constexpr int CASTLE_SUPPORT_MIN = 50;
    static constexpr int CASTLE_SUPPORT_MAX = 150;
    static constexpr int UNLOCK_CASTLE_1_AFTER_LEVEL = 1;
    static constexpr int TOGGLE_UPPER_PANEL_CASTLES = 4;
    // Equal to CASTLES_AMOUNT. Castle ids are positions counted from zero, so seven castles take 0
    // to 6 and 7 is the first id after them. Changing one of the two constants alone would open a
    // gap or an overlap between the ranges.
    static constexpr int EVENT_CASTLE_FIRST_ID = 7;
    static constexpr int EVENT_CASTLE_ID = 8;
    static constexpr int AVAILABLE_EVENT_START_ID = 30;
    // Two digits, like the YY half of CastleData::AppearingDate, so it must not be compared with a
    // four-digit calendar year.
    static constexpr int AVAILABLE_EVENT_YEAR = 23;
    // An int drops a leading zero: a month below 10 would be one digit here but two in the MM half
    // of AppearingDate. Compare the two as numbers, or pad this one first.
    static constexpr int AVAILABLE_EVENT_MONTH = 11;
    // The four weather chances add up to 100 (50 + 30 + 10 + 10). Weight given to one kind has to
    // be taken from another to keep that sum.
    static constexpr float WEATHER_CHANCE_NORMAL = 50.0f;
    static constexpr float WEATHER_CHANCE_FOG = 30.0f;
    static constexpr float WEATHER_CHANCE_RAIN = 10.0f;
    static constexpr float WEATHER_CHANCE_HEAVYRAIN = 10.0f;

    // Board, chip sets and layers.
    inline static const int CHIPS_TYPES_ON_BOARD = 5;
    // Six groups of four sets make the 24 rows of CHIPS_SETS. The table's size is a literal that
    // the compiler does not tie to these two numbers, so raising either one without adding rows
    // would let ChipsSetFor return an index past the end.
    inline static const int SETS_GROUPS_AMOUNT = 6;
    // Also the stride between groups: group g starts at row 4 * g, so group 3 covers rows 12 to
    // 15.
    inline static const int SETS_IN_GROUP_AMOUNT = 4;
    // One row per chip set: columns 0-4 the chip types (new chips are drawn from the first of
    // them), 5 the base tile picture, 6 the number of empty-tile picture variants, 7 whether
    // the set uses seamless tiles instead of alternating light and dark ones.
    inline static const std::array<std::array<int, 8>, 24> CHIPS_SETS = {{
        {4, 11, 3, 8, 6, 1, 5, 0},    // 0
        {2, 1, 6, 13, 10, 2, 5, 0},   // 1
        {5, 4, 7, 2, 8, 0, 5, 0},     // 2
        {2, 1, 13, 7, 12, 4, 5, 0},   // 3
        {2, 11, 3, 1, 12, 1, 5, 0},   // 4
        {5, 1, 6, 4, 9, 2, 5, 0},     // 5
        {11, 13, 10, 2, 8, 0, 5, 0},  // 6
        {10, 1, 4, 3, 12, 4, 5, 0},   // 7
        {13, 2, 5, 1, 6, 1, 5, 0},    // 8
        {12, 1, 11, 7, 8, 2, 5, 0},   // 9
        {5, 13, 1, 3, 9, 0, 5, 0},    // 10
        {10, 1, 4, 3, 12, 4, 5, 0},   // 11
        {4, 11, 3, 8, 6, 1, 4, 0},    // 12
        {2, 1, 11, 13, 10, 6, 4, 0},  // 13
        {5, 4, 7, 2, 8, 7, 4, 0},     // 14
        {2, 1, 13, 7, 12, 8, 4, 0},   // 15
        {7, 11, 3, 1, 12, 9, 1, 0},   // 16
        {5, 1, 6, 4, 11, 10, 1, 0},   // 17
        {11, 13, 10, 2, 8, 11, 1, 0}, // 18
        {10, 1, 4, 3, 8, 12, 1, 0},   // 19
        {13, 2, 11, 1, 6, 13, 1, 0},  // 20
        {12, 1, 11, 7, 8, 14, 4, 1},  // 21
        {5, 13, 6, 3, 9, 2, 4, 0},    // 22
        {11, 1, 4, 3, 8, 6, 4, 0},    // 23
    }};
    inline static const int SUPER_MAP_LAYER = 9;
    // Zero is a real layer number here, so a layer variable that was merely zero-initialised is
    // indistinguishable from the cave layer.
    inline static const int CAVE_MAP_LAYER = 0;
    // An interval despite the name: 0.5 means two updates a second, and a larger value makes
    // updates rarer.
    inline static const float SUPERMAP_UPDATE_RATE = 0.5f; // seconds
    inline static const int BACKGROUNDS_COUNT = 4;

    // Sorting layers: names of the drawing layers, used exactly as written.
    inline static const std::string_view SORTING_LAYER_TOPEFFECTS = "TopEffects";
    // TUTORIAL_HINT_SORTING_LAYER holds the same text, so both constants name one drawing layer.
    // If that layer is renamed, both have to change.
    inline static const std::string_view SORTING_LAYER_UNDERUIEFFECTS = "UnderUIEffects";
    inline static const std::string_view SORTING_LAYER_UI = "UI";
    inline static const std::string_view SORTING_LAYER_CHIPS = "Chips";
    // The text says Cells where the constant says CHIPS. The text is what selects the layer, so it
    // must not be adjusted to match the constant.
    inline static const std::string_view SORTING_LAYER_NEWFALLINGCHIPS = "NewFallingCells";
    inline static const std::string_view SORTING_LAYER_ICECHAIN = "IceChain";
    inline static const std::string_view SORTING_BLOCKERS = "Blockers";
    // The spelling is part of the layer's name; correcting it here alone would make the name stop
    // matching.
    inline static const std::string_view SORTING_LAYER_EMBELISHMENTS = "Grid_embelishments";
    inline static const std::string_view TUTORIAL_HINT_SORTING_LAYER = "UnderUIEffects";

    // Sound and music.
    inline static const int MATCH_TRACKS_COUNT = 7;
    inline static const bool SWITCH_MUSIC_IN_START = false;
    inline static const float DIALOGS_MUSIC_VOLUME = 0.1f;
    inline static const float INTRO_MUSIC_VOLUME = 0.25f;

    // User interface.
    inline static const int USER_NAME_MAX_LENGTH = 9;
    static constexpr float CREDITS_SCROLL_SPEED = 60.0f;
    static constexpr float CREDITS_SWITCH_DELAY = 5.0f;
    static constexpr float CREDITS_SWITCH_SPEED = 1.0f;
    static constexpr float ARROW_AT_SLOT_MACHINE_BUTTON_X = 260.0f;
    static constexpr float ARROW_AT_SLOT_MACHINE_BUTTON_Y = -100.0f;
    static constexpr float QUEST_TAB_MOVE_UP_TIME = 0.5f;
    static constexpr int SECONDS_IN_MINUTE = 60;
    static constexpr int SUDOKU_LEVELS_COUNT = 3;

// Turns each list entry into an enumerator, so X(TUTORIAL_1, 1) becomes TUTORIAL_1 = 1. It is
// undefined right after use because macros ignore the scope of the struct and would leak into
// every includer.
#define RW_CONSTS_ENUM_MEMBER(name, value) name = value,
    // The fixed underlying type int makes it well defined to cast any stored integer to this type,
    // even one that no member has. Code that switches over a loaded value must therefore handle
    // numbers outside the list.
    enum class TutorialNames : int { RW_CONSTS_TUTORIAL_NAMES(RW_CONSTS_ENUM_MEMBER) };
    // Both lists contain a member called none with number 0. Scoped enumerations keep the two
    // apart, and a value-initialised variable of either type starts as none.
    enum class DialoguesNames : int { RW_CONSTS_DIALOGUES_NAMES(RW_CONSTS_ENUM_MEMBER) };
#undef RW_CONSTS_ENUM_MEMBER

    // One more than the last number, 61, because none takes number 0. Consts.cpp compares it with
    // the length of the list, so appending a member means raising this by one in the same change.
    static constexpr int TutorialNamesCount = 62;
    // One more than the last number, 170. It can serve as the size of an array indexed by the
    // member's number, since the numbers run from 0 without gaps.
    static constexpr int DialoguesNamesCount = 171;

    // The chip set of an area whose map layer names none: a value from 0 to 23.
    static int ChipsSetFor(int areaIndex, int levelNumber) {
        // The area picks the place within a group and the level picks the group. Area 6 at level 9
        // gives 6 % 4 = 2 and 9 % 6 = 3, so 2 + 4 * 3 = 14. The largest result is 3 + 4 * 5 = 23,
        // the last row. Both arguments must be zero or more, because % keeps the sign of a
        // negative number. Rows 7 and 11 are identical, so levels 1 and 2 look the same in area 3.
        return (areaIndex % SETS_IN_GROUP_AMOUNT) + SETS_IN_GROUP_AMOUNT * (levelNumber % SETS_GROUPS_AMOUNT);
    }
};

// The member's name; a value outside the enumeration gives its number.
std::string EnumName(Consts::TutorialNames value);
// The argument's type selects the overload, so a plain integer has to be cast to the right
// enumeration first; number 1 names a different member in each.
std::string EnumName(Consts::DialoguesNames value);

} // namespace rw::profile
