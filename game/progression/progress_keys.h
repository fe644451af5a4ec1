#pragma once
// Stored keys the menus read and write, and the first-run keys the main menu creates.
#include <string_view>

namespace corvane::game::progress_keys {

inline constexpr std::string_view total_coins = "total_coins";
inline constexpr std::string_view air_strike_count = "air_strike_count";
inline constexpr std::string_view med_kit_count = "medic_pack_count";
inline constexpr std::string_view armour_selected = "armour_selected";
inline constexpr std::string_view armour_equipped = "armour_equipped";
inline constexpr std::string_view rate_us_pressed = "rate_us_pressed";
inline constexpr std::string_view sound_value = "sound_value";
inline constexpr std::string_view music_value = "music_value";
inline constexpr std::string_view sen_value = "sen_value";
inline constexpr std::string_view invert_y = "invert_y";
inline constexpr std::string_view scope_toggle = "scope_toggle";
inline constexpr std::string_view music = "music";
// A desktop's frames wait for the display's refresh: 1 (the default) or 0.
inline constexpr std::string_view vsync = "vsync";
inline constexpr std::string_view levels_unlocked = "levels_unlocked";
inline constexpr std::string_view main_menu_tut = "main_menu_tut";
inline constexpr std::string_view current_level = "Current_Level";

// The main menu's first-run keys, each created only when missing, in this order: the six
// economy keys, the two volumes, "levels_unlocked".
void create_first_run_keys();

}  // namespace corvane::game::progress_keys
