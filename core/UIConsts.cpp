/*
 * Converts between ids and names by array position. The public name tables are searched to turn a
 * name into an id and indexed to turn an id into a name, while the member tables here give
 * EnumName its text. Both kinds are read by id through EntryAt, so entry order must follow the
 * enum values.
 */
#include "core/UIConsts.h"

#include <algorithm>

namespace rw::core {

namespace {

template <typename Id, size_t N>
Id IndexOf(const std::array<std::string_view, N>& table, std::string_view name) {
    // A miss gives -1, the NONE of the id enums used here; "MapScene" in SCENE_NAMES gives 2, MAP.
    auto it = std::find(table.begin(), table.end(), name);
    return it == table.end() ? static_cast<Id>(-1) : static_cast<Id>(it - table.begin());
}

template <typename Id, size_t N>
std::string_view EntryAt(const std::array<std::string_view, N>& table, Id id) {
    // An id outside 0 to N-1 gives an empty view, which MemberName relies on to detect an unknown
    // id.
    const auto index = static_cast<int32_t>(id);
    return index >= 0 && static_cast<size_t>(index) < N ? table[static_cast<size_t>(index)]
                                                        : std::string_view{};
}

// clang-format off
constexpr std::array<std::string_view, UIConsts::FORM_ID_COUNT> kFormMembers = {
    "SHOP", "MAIN_MENU", "OPTIONS_WINDOW", "EXIT_GAME_WINDOW", "MATCH3_MAIN_MENU", "INVENTORY",
    "NEW_USER_WINDOW", "USER_SELECTION_WINDOW", "CONFIRM_WINDOW", "CREDITS", "RESHUFFLE_ANIMATION",
    "SLOT_MACHINE", "FINISHLEVEL_WINDOW", "POWERUP_BUY", "SPLASH_WINDOW", "RESURRECT_WINDOW",
    "MINIGAME_WINDOW", "TEST_MINIGAMES", "CAVE_BATTLE_WINDOW", "INTRO_OUTRO_WINDOW", "SUPER_MAP_WINDOW",
    "HELP", "STATISTIC_WINDOW", "TUTOR", "DAILY_REWARDS", "SIMPLE_DIALOGUES_WINDOW", "DONKEY_ITEMS_PANEL",
    "CONNECT_TO_SOCIALS", "FLASH_SALE_WINDOW", "LANGUAGE_SELECT_WINDOW", "MINE_CART_WINDOW", "BINGO_WINDOW",
    "THELIA_BINGO_WINDOW", "SUDOKU_WINDOW", "NICHOLAI_SUDOKU_WINDOW", "HARLAN_RUVUREDUV_WINDOW",
    "TROPHY_WINDOW", "ACCOUNT_DELETION_WINDOW", "SUPPORT_WINDOW", "LOCAL_ACCOUNT_DELETE_WINDOW",
    "ACC_DELETION_FAILED_WINDOW", "STORY_CHARACTER_WINDOW", "OUTRO_WINDOW",
};
// The fixed size rejects an extra entry at compile time, but a missing one would silently become
// an empty name.
constexpr std::array<std::string_view, 11> kSceneMembers = {
    "STARTSCENE", "MAINMENU", "MAP", "MATCH3", "DEBUG_LEVELLIST", "MAP_EDITOR_SCENE", "CREDITS_SCENE",
    "EMPTY_SCENE", "SPLASH_SCENE", "TEST_MINIGAMES_SCENE", "INTRO_SCENE",
};
constexpr std::array<std::string_view, 5> kPopUpMembers = {
    "OBSTACLE_POP_UP", "TREASURE_CHEST_POP_UP", "LEVEL_COMPLETION_BAR", "DONKEY_POP_UP",
    "DONKEY_STATE_CHANGED_POP_UP",
};
// clang-format on

template <typename Id, size_t N>
std::string MemberName(const std::array<std::string_view, N>& members, Id id) {
    // NONE lies outside the tables and would otherwise print as "-1".
    if (static_cast<int32_t>(id) == -1) {
        return "NONE";
    }
    // Scene id 11 is past the last entry, so it prints as "11".
    std::string_view name = EntryAt(members, id);
    return name.empty() ? std::to_string(static_cast<int32_t>(id)) : std::string(name);
}

} // namespace

// "language_select_window" gives 21, the value of HELP, because the position is returned.
UIConsts::FORM_ID UIConsts::FormIdOf(std::string_view name) {
    return IndexOf<FORM_ID>(FORM_NAMES, name);
}

UIConsts::SCENE_ID UIConsts::SceneIdOf(std::string_view name) {
    return IndexOf<SCENE_ID>(SCENE_NAMES, name);
}

UIConsts::POP_UP_ID UIConsts::PopUpIdOf(std::string_view name) {
    return IndexOf<POP_UP_ID>(POP_UP_NAMES, name);
}

std::string_view UIConsts::FormName(FORM_ID id) {
    return EntryAt(FORM_NAMES, id);
}

std::string_view UIConsts::SceneName(SCENE_ID id) {
    return EntryAt(SCENE_NAMES, id);
}

// LEVEL_COMPLETION_BAR (2) is already past the two entries and gives an empty view.
std::string_view UIConsts::PopUpName(POP_UP_ID id) {
    return EntryAt(POP_UP_NAMES, id);
}

// KeyText finds this by ADL, so a dictionary keyed by FORM_ID reports member names in its errors.
std::string EnumName(UIConsts::FORM_ID id) {
    return MemberName(kFormMembers, id);
}

std::string EnumName(UIConsts::SCENE_ID id) {
    return MemberName(kSceneMembers, id);
}

std::string EnumName(UIConsts::POP_UP_ID id) {
    return MemberName(kPopUpMembers, id);
}

} // namespace rw::core
