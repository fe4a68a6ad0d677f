#pragma once
// The window system's vocabulary: the ids of windows (forms), scenes and board pop-ups, the
// names their layouts and scenes are found under, and the timing, easing and colour constants
// every window animation uses. Everything is constant-initialised and read-only, so any static
// initialiser may read it.
//
// Names turn into ids by their first exact (case-sensitive) match in the name table; a name
// that is in no entry gives NONE (-1). FORM_NAMES entries 21 to 25 are layouts of the windows
// 29, 37, 38, 39 and 40, which are found through the template caches by their form ids: their
// position in the table is not their form id, and the lookup gives the position. The story
// character window (41) and the outro window (42) are template-cache windows with no layout.
//
// The table from form id to window class lives with the windows (ui/), not here.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Tween.h"

namespace rw::core {

struct UIConsts {
    enum class FORM_ID : int32_t {
        NONE = -1,
        SHOP = 0,
        MAIN_MENU = 1,
        OPTIONS_WINDOW = 2,
        EXIT_GAME_WINDOW = 3,
        MATCH3_MAIN_MENU = 4,
        INVENTORY = 5,
        NEW_USER_WINDOW = 6,
        USER_SELECTION_WINDOW = 7,
        CONFIRM_WINDOW = 8,
        CREDITS = 9,
        RESHUFFLE_ANIMATION = 10,
        SLOT_MACHINE = 11,
        FINISHLEVEL_WINDOW = 12,
        POWERUP_BUY = 13,
        SPLASH_WINDOW = 14,
        RESURRECT_WINDOW = 15,
        MINIGAME_WINDOW = 16,
        TEST_MINIGAMES = 17,
        CAVE_BATTLE_WINDOW = 18,
        INTRO_OUTRO_WINDOW = 19,
        SUPER_MAP_WINDOW = 20,
        HELP = 21,
        STATISTIC_WINDOW = 22,
        TUTOR = 23,
        DAILY_REWARDS = 24,
        SIMPLE_DIALOGUES_WINDOW = 25,
        DONKEY_ITEMS_PANEL = 26,
        CONNECT_TO_SOCIALS = 27,
        FLASH_SALE_WINDOW = 28,
        LANGUAGE_SELECT_WINDOW = 29,
        MINE_CART_WINDOW = 30,
        BINGO_WINDOW = 31,
        THELIA_BINGO_WINDOW = 32,
        SUDOKU_WINDOW = 33,
        NICHOLAI_SUDOKU_WINDOW = 34,
        HARLAN_RUVUREDUV_WINDOW = 35,
        TROPHY_WINDOW = 36,
        ACCOUNT_DELETION_WINDOW = 37,
        SUPPORT_WINDOW = 38,
        LOCAL_ACCOUNT_DELETE_WINDOW = 39,
        ACC_DELETION_FAILED_WINDOW = 40,
        STORY_CHARACTER_WINDOW = 41,
        OUTRO_WINDOW = 42,
    };
    static constexpr int FORM_ID_COUNT = 43; // 0 to 42

    enum class SCENE_ID : int32_t {
        NONE = -1,
        STARTSCENE = 0,
        MAINMENU = 1,
        MAP = 2,
        MATCH3 = 3,
        DEBUG_LEVELLIST = 4,
        MAP_EDITOR_SCENE = 5,
        CREDITS_SCENE = 6,
        EMPTY_SCENE = 7,
        SPLASH_SCENE = 8,
        TEST_MINIGAMES_SCENE = 9,
        INTRO_SCENE = 10,
    };

    enum class POP_UP_ID : int32_t {
        NONE = -1,
        OBSTACLE_POP_UP = 0,
        TREASURE_CHEST_POP_UP = 1,
        LEVEL_COMPLETION_BAR = 2,
        DONKEY_POP_UP = 3,
        DONKEY_STATE_CHANGED_POP_UP = 4,
    };

    // Carried as "actionType" in payloads about pop-ups.
    enum class POP_UP_ACTION_TYPE : int32_t { NONE = 0, OPENED = 1, CLOSED = 2 };

    // Scene-graph layers of the UI canvas and of UI lifted above a tutorial fader.
    enum class LayersID : int32_t { UI = 5, UITutorials = 11 };

    enum class ArrowType : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

    // Index = form id for 0 to 20; see the header comment for 21 to 25.
    static constexpr std::array<std::string_view, 26> FORM_NAMES = {
        "shop",
        "main_menu",
        "options_window",
        "exit_game_window",
        "match_3_main_menu",
        "inventory",
        "new_user_window",
        "user_selection_window",
        "confirm_window",
        "credits",
        "reshuffle_text_animation",
        "slot_machine",
        "finishlevel_window",
        "powerup_buy",
        "splash_window",
        "resurrect_window",
        "minigame_window",
        "test_minigames_menu",
        "cave_battle_window",
        "intro_outro_window",
        "super_map_window",
        "language_select_window",
        "account_delete_window",
        "support_window",
        "local_account_delete_window",
        "acc_deletion_failed_window",
    };

    // Index = scene id; the name the scene is registered and loaded under.
    static constexpr std::array<std::string_view, 11> SCENE_NAMES = {
        "StartGameScene",  "MainMenu",           "MapScene",     "GameBoardScene",
        "LevelsListScene", "MapeditorScene",     "CreditsScene", "EmptyScene",
        "SplashScene",     "TestMinigamesScene", "IntroScene",
    };

    // Index = pop-up id; only the obstacle and treasure-chest pop-ups have layouts.
    static constexpr std::array<std::string_view, 2> POP_UP_NAMES = {"obstacle_pop-up",
                                                                     "treasure_chest_pop-up"};

    // Colours are r, g, b, a in 0..1; times in seconds; positions in reference-canvas units.
    static constexpr eng::Color MATCH_POPUP_TEXT_COLOR{0.2f, 0.18f, 0.13f, 1.0f};
    static constexpr eng::Vec3 DESIGN_RESOLUTION{1920, 1080, 0};
    // A hidden window waits one screen height above its place.
    static constexpr eng::Vec3 START_POSITION{0, 1080, 0};
    static constexpr eng::Vec3 STOP_POSITION{0, 0, 0};
    static constexpr eng::Ease SHOW_EASE = eng::Ease::OutBack;
    static constexpr eng::Ease HIDE_EASE = eng::Ease::InBack;
    static constexpr float SHOW_DELAY_TIME = 0.1f;
    static constexpr float HIDE_DELAY_TIME = 0.0f;
    static constexpr float ONE_SECOND_TIME = 1.0f;
    static constexpr float SHOW_TWEEN_TIME = 0.35f;
    static constexpr float HIDE_TWEEN_TIME = 0.35f;
    static constexpr float SCROLL_TIME = 0.2f;
    static constexpr eng::Ease SCROLL_EASE = eng::Ease::OutCubic;
    static constexpr float ANTI_MULTI_CKLICK_TIMEOUT = 0.4f;
    static constexpr bool ENABLED_INTERACTABLE = true;
    static constexpr eng::Color FADER_COLOR{0, 0, 0, 0.6f};
    static constexpr float FADER_TIME = 0.5f;
    static constexpr float POP_UP_AUTOCLOSING_DELAY = 3.0f;
    static constexpr float EFFECTS_FLY_OBSTACLE_TWEEN_TIME = 0.9f;
    static constexpr float EFFECTS_FLY_OBSTACLE_DELAY_TIME = 0.0f;
    static constexpr float EFFECTS_FLY_OBSTACLE_DELTA_HEIGHT = 2.0f;
    static constexpr float EFFECTS_FLY_OBSTACLE_WIDTH = 90.0f;
    static constexpr eng::Ease EFFECTS_FLY_OBSTACLE_EASE = eng::Ease::InCubic;
    static constexpr float EFFECTS_RELOCATION_OBSTACLE_TWEEN_TIME = 0.3f;
    static constexpr float EFFECTS_RELOCATION_OBSTACLE_DELAY_TIME = 0.0f;
    static constexpr eng::Ease EFFECTS_RELOCATION_OBSTACLE_EASE = eng::Ease::InCubic;

    // Name -> id: the first exact match's index, NONE when the name is in no entry.
    static FORM_ID FormIdOf(std::string_view name);
    static SCENE_ID SceneIdOf(std::string_view name);
    static POP_UP_ID PopUpIdOf(std::string_view name);

    // Id -> name: the table entry at the id, empty when the id has none.
    static std::string_view FormName(FORM_ID id);
    static std::string_view SceneName(SCENE_ID id);
    static std::string_view PopUpName(POP_UP_ID id);
};

// Member names ("SHOP", "MAINMENU", ...), for log lines and payload texts; an unknown value
// gives its integer.
std::string EnumName(UIConsts::FORM_ID id);
std::string EnumName(UIConsts::SCENE_ID id);
std::string EnumName(UIConsts::POP_UP_ID id);

} // namespace rw::core
