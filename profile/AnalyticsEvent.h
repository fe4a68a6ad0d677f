/*
 * Keeps the events as one macro list of names and numbers and builds the AnalyticsEvent
 * enumeration from it, so that a name and its number are written in a single place. EnumName goes
 * from a value to its text and ParseAnalyticsEvent goes back from an exact name, while IsKnown
 * deals with numbers that may match no member. The list macro stays defined for whoever includes
 * it; only the helper that shapes the members is undefined after use. A new event takes a new row
 * with the next free number, 196, and existing rows keep both parts, because saves hold the number
 * and the services see the name.
 */
#pragma once
// The analytics events that count once per player. The profile stores the recorded events by
// number (AnalyticEvents), so the numbering is part of the save format. The numbers kept by
// the reserved_* members are recorded by nothing but must never be given to another event.
// A member's name is the event name sent to the analytics services.

#include <optional>
#include <string>
#include <string_view>

namespace rw::profile {

// clang-format off
#define RW_ANALYTICS_EVENT(X) \
    X(none, -1) \
    X(zz_001_000_Orlusk_terms_accept, 0) \
    X(player_returned_day_3, 1) \
    X(player_returned_day_5, 2) \
    X(player_returned_day_10, 3) \
    X(ads_watched_10, 4) \
    X(ads_watched_30, 5) \
    X(ads_watched_20, 6) \
    X(tap_summary_screen, 7) \
    X(yy_0000_010_first_open, 8) \
    X(yy_0000_020_splash, 9) \
    X(yy_0000_030_Orlusk_terms_accept, 10) \
    X(yy_0000_040_welcome_loading, 11) \
    X(yy_0001_010_1st_tutorial_how_m3, 12) \
    X(yy_0001_020_1st_match_made, 13) \
    X(yy_0001_030_2nd_match_made, 14) \
    X(yy_0001_040_3rd_match_made, 15) \
    X(yy_0001_050_all_gold_cleared, 16) \
    X(yy_0001_060_summaryscreen_continue, 17) \
    X(yy_0001_a010_rivive_introduces01, 18) \
    X(yy_0001_a010_rivive_introduces02, 19) \
    X(yy_0001_a020_upgrade_1st_tutorial, 20) \
    X(yy_0001_a030_upgrade_1st_build, 21) \
    X(yy_0001_a040_tap_next_level2, 22) \
    X(yy_0002_010_remove_dirt, 23) \
    X(yy_0002_020_all_gold_cleared, 24) \
    X(yy_0002_030_summaryscreen_continue, 25) \
    X(yy_0002_040_rewarded_panel, 26) \
    X(yy_0002_a010_rivive_history, 27) \
    X(yy_0002_a020_history_starts, 28) \
    X(yy_0002_a030_rivive_after_history, 29) \
    X(yy_0002_a040_tap_next_level3, 30) \
    X(yy_0003_010_match4, 31) \
    X(yy_0003_020_explode_amphora, 32) \
    X(yy_0003_030_match5, 33) \
    X(yy_0003_040_explode_bomb, 34) \
    X(yy_0003_050_all_gold_cleared, 35) \
    X(yy_0003_060_summaryscreen_continue, 36) \
    X(yy_0003_a010_rivive_donkey, 37) \
    X(yy_0003_a020_donkey_panel, 38) \
    X(yy_0003_a030_donkeybar_plusbutton, 39) \
    X(yy_0003_a040_donkeybar_carrot, 40) \
    X(yy_0003_a050_rivive_princess, 41) \
    X(yy_0003_a060_donkeybars_supplies_filled, 42) \
    X(yy_0003_a070_tap_next_level4, 43) \
    X(yy_0004_010_lvl4_started, 44) \
    X(yy_0004_020_find_obstacle_item, 45) \
    X(yy_0004_030_unlock_obstacle, 46) \
    X(yy_0004_040_move_back_board1, 47) \
    X(yy_0004_050_all_gold_cleared, 48) \
    X(yy_0004_060_summaryscreen_continue, 49) \
    X(yy_0004_a010_roslyn_appears, 50) \
    X(yy_0004_a020_tap_quest_accept_button, 51) \
    X(yy_0004_a030_tap_next_level5, 52) \
    X(yy_0005_010_lvl5_started, 53) \
    X(yy_0005_020_match_chain_piece, 54) \
    X(yy_0005_030_tap_minimap, 55) \
    X(yy_0005_040_close_minimap, 56) \
    X(yy_0005_050_all_gold_cleared, 57) \
    X(yy_0005_060_summaryscreen_continue, 58) \
    X(yy_0005_a010_nicholai_appears, 59) \
    X(yy_0005_a020_tap_next_level6, 60) \
    X(yy_0006_010_lvl6_started, 61) \
    X(yy_0006_020_match_rock_piece, 62) \
    X(yy_0006_030_all_gold_cleared, 63) \
    X(yy_0006_040_summaryscreen_continue, 64) \
    X(yy_0006_a010_bombsaway_claim, 65) \
    X(yy_0006_a020_tap_next_level7, 66) \
    X(yy_0007_010_lvl7_started, 67) \
    X(yy_0007_020_explode_bomb, 68) \
    X(yy_0007_030_unlock_gate_move_to_board2, 69) \
    X(yy_0007_040_minigame, 70) \
    X(yy_0007_050_treasure_chest, 71) \
    X(yy_0007_060_all_gold_cleared, 72) \
    X(yy_0007_070_summaryscreen_continue, 73) \
    X(yy_0007_a010_tap_next_level8, 74) \
    X(yy_0008_010_lvl8_started, 75) \
    X(yy_0008_020_explode_lightning, 76) \
    X(yy_0008_020_all_gold_cleared, 77) \
    X(yy_0008_030_summaryscreen_continue, 78) \
    X(yy_0008_a010_tap_next_level9, 79) \
    X(yy_0009_010_lvl9_started, 80) \
    X(yy_0009_020_all_gold_cleared, 81) \
    X(yy_0009_030_finish_level_tutorial, 82) \
    X(yy_0009_040_summaryscreen_continue, 83) \
    X(yy_0009_a010_tap_next_level10, 84) \
    X(yy_0010_010_lvl10_started, 85) \
    X(yy_0010_020_enter_cave, 86) \
    X(yy_0010_030_all_gold_cleared, 87) \
    X(yy_0010_040_summaryscreen_continue, 88) \
    X(yy_0010_a010_tap_slots, 89) \
    X(yy_0010_a020_pull_lever, 90) \
    X(yy_0010_a030_claim_gems, 91) \
    X(yy_0010_a040_tap_next_level11, 92) \
    X(yy_0011_010_lvl11_started, 93) \
    X(yy_0011_020_all_gold_cleared, 94) \
    X(yy_0011_040_summaryscreen_continue, 95) \
    X(yy_0011_a010_tap_next_level12, 96) \
    X(yy_0012_010_lvl12_started, 97) \
    X(yy_0012_020_drop_gem_off_board, 98) \
    X(yy_0012_030_unlock_gem_blocker, 99) \
    X(yy_0012_040_all_gold_cleared, 100) \
    X(yy_0012_050_summaryscreen_continue, 101) \
    X(yy_0012_a010_entername_ok, 102) \
    X(yy_0012_a011_entername_no, 103) \
    X(yy_0012_a020_tap_next_level13, 104) \
    X(yy_0013_010_lvl13_started, 105) \
    X(yy_0013_020_battle_started, 106) \
    X(yy_0013_022_battle_leave, 107) \
    X(yy_0013_030_battle_win, 108) \
    X(yy_0013_040_all_gold_cleared, 109) \
    X(yy_0013_050_summaryscreen_continue, 110) \
    X(yy_0013_a020_tap_next_level14, 111) \
    X(yy_0014_010_lvl14_started, 112) \
    X(yy_0014_020_grid_explode, 113) \
    X(yy_0014_030_all_gold_cleared, 114) \
    X(yy_0014_040_summaryscreen_continue, 115) \
    X(yy_0014_a010_tap_next_level15, 116) \
    X(yy_0015_010_lvl15_started, 117) \
    X(yy_0015_020_open_portal, 118) \
    X(yy_0015_030_all_gold_cleared, 119) \
    X(yy_0015_040_summaryscreen_continue, 120) \
    X(yy_0015_a010_tap_shop, 121) \
    X(yy_0015_a020_tap_bagofgems, 122) \
    X(yy_0015_a030_close_shop, 123) \
    X(yy_0015_a040_tap_next_level16, 124) \
    X(yy_0016_010_lvl16_started, 125) \
    X(yy_0017_010_lvl17_started, 126) \
    X(yy_0018_010_lvl18_started, 127) \
    X(yy_0019_010_lvl19_started, 128) \
    X(yy_0020_010_lvl20_started, 129) \
    X(ad_interstitial_watched, 130) \
    X(ad_rewarded_complete, 131) \
    X(reserved_132, 132) \
    X(castle_upgrade_08, 133) \
    X(castle_upgrade_16, 134) \
    X(castle_upgrade_24, 135) \
    X(castle01_complete, 136) \
    X(gems_buy_powerup_bomb, 137) \
    X(gems_buy_powerup_boots, 138) \
    X(gems_buy_powerup_lightning, 139) \
    X(gems_extend_moves_limit, 140) \
    X(gems_extend_moves_limit_again, 141) \
    X(gems_skip_minigame, 142) \
    X(gems_spin_slots_02, 143) \
    X(level_completed, 144) \
    X(level_completed_in_moves_limit, 145) \
    X(level_completed_out_of_moves_limit, 146) \
    X(login_Apple, 147) \
    X(login_FB, 148) \
    X(login_GP, 149) \
    X(login_guest, 150) \
    X(reserved_151, 151) \
    X(reserved_152, 152) \
    X(reserved_153, 153) \
    X(rewarded_ad_complete, 154) \
    X(rewarded_ad_declined, 155) \
    X(rewarded_ad_solve_mini_game, 156) \
    X(rewarded_ad_double_gold_endlevel, 157) \
    X(rewarded_ad_double_quest_reward, 158) \
    X(rewarded_ad_double_cave_reward, 159) \
    X(spin_slots02, 160) \
    X(rewarded_ad_moves_extension_01, 161) \
    X(rewarded_ad_moves_extension_02, 162) \
    X(rewarded_ad_moves_extension_03, 163) \
    X(rewarded_ad_moves_extension_04, 164) \
    X(rewarded_ad_moves_extension_05, 165) \
    X(rewarded_ad_moves_extension_06, 166) \
    X(rewarded_ad_moves_extension_07, 167) \
    X(rewarded_ad_moves_extension_08, 168) \
    X(rewarded_ad_moves_extension_08plus, 169) \
    X(rewarded_ad_two_x_dailyreward, 170) \
    X(spin_slots, 171) \
    X(store_open, 172) \
    X(store_tutorial_bag_of_gems_collected, 173) \
    X(yy_0000_025_Orlusk_gdpr_terms_appear, 174) \
    X(castle02_complete, 175) \
    X(castle03_complete, 176) \
    X(rewarded_ad_two_x_slotmachine, 177) \
    X(rewarded_ad_bingo_5_extra_balls, 178) \
    X(bingo_play_free_01, 179) \
    X(bingo_play_free_02, 180) \
    X(bingo_play_free_03, 181) \
    X(bingo_play_ticket, 182) \
    X(gem_buy_bingo_tickets, 183) \
    X(gems_010_all, 184) \
    X(gems_buy_power_up_bomb_tutorial, 185) \
    X(gems_buy_power_up_bomb_notutorial, 186) \
    X(gems_buy_power_up_lightning_tutorial, 187) \
    X(gems_buy_power_up_lightning_notutorial, 188) \
    X(gems_dailyreward_2ndbox, 189) \
    X(gems_stamina_food, 190) \
    X(gems_phoenix, 191) \
    X(ruvureduv_start_1st, 192) \
    X(ruvureduv_start_2ndandmore, 193) \
    X(rewarded_ad_ruvureduv_2ndplay, 194) \
    X(gems_ruvureduv_2ndplay, 195)
// clang-format on

#define RW_ANALYTICS_EVENT_MEMBER(name, value) name = value,
// Each row becomes one member, so X(player_returned_day_3, 1) turns into player_returned_day_3 =
// 1. Because the numbers are explicit, moving a row changes nothing in a save, while renumbering
// one changes what old saves mean. The compiler rejects a repeated name but accepts a repeated
// number, which would make two events one and the same to the profile. Some names are close but
// stand for separate events, such as ad_rewarded_complete (131) and rewarded_ad_complete (154).
// With int fixed as the underlying type, any stored number can be cast to this type first and
// checked afterwards.
enum class AnalyticsEvent : int { RW_ANALYTICS_EVENT(RW_ANALYTICS_EVENT_MEMBER) };
#undef RW_ANALYTICS_EVENT_MEMBER

// The number of rows, with none and the four reserved_* members included: -1 to 195 makes 197. It
// is not a bound for the event numbers, since the highest is 195; a loop from 0 to below this
// count would also visit 196, which no member has. A table indexed by event number needs 196
// places and a check that keeps -1 out. The value is written by hand, not derived from the list,
// so a new row has to raise it by one.
inline constexpr int AnalyticsEventCount = 197;

// The event name; a number no member has gives the number as text.
std::string EnumName(AnalyticsEvent value);
// Tells a member's number from a stray one: 195 has a member, 196 and -2 have none. The check
// matters because a cast from int to this enumeration succeeds for every number, so a value read
// from a save can match no case of a switch over the members. EnumName still returns text for such
// a value, for example "196", so getting a text back does not prove that the event exists. The
// reserved_* numbers have members as well, so having a member does not mean that an event is
// recorded under that number.
bool IsKnown(AnalyticsEvent value);
// The member of that exact name, if any.
std::optional<AnalyticsEvent> ParseAnalyticsEvent(std::string_view name);

} // namespace rw::profile
