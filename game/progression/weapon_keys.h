#pragma once
// The stored keys of weapon ownership and upgrades.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::game::weapon_keys {

inline constexpr std::string_view kSelected = "weapon_sel_1";
inline constexpr std::string_view kCurrentWeapon = "current_weapon";
inline constexpr std::string_view kDamage = "damage";
inline constexpr std::string_view kClipSize = "clipsize";
inline constexpr std::string_view kStability = "stability";

// "weapons_unlocked_" + n
std::string unlocked(int32_t weapon);
// "weapon_" + n + "_" + stat
std::string stat(int32_t weapon, std::string_view stat_name);
// A stat level never created reads as its first-run level 1, so a gun never starts with 0.
int32_t stat_level(int32_t weapon, std::string_view stat_name);

}  // namespace corvane::game::weapon_keys
