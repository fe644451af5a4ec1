/*
 * Builds the preference keys for weapon ownership and stat levels, so that callers sharing these
 * functions reach the same entries.
 */
#include "game/progression/weapon_keys.h"

#include "game/core/prefs.h"

namespace corvane::game::weapon_keys {

std::string unlocked(int32_t weapon) {
  return "weapons_unlocked_" + std::to_string(weapon);
}

std::string stat(int32_t weapon, std::string_view stat_name) {
  // Weapon 2 with "damage" gives "weapon_2_damage".
  return "weapon_" + std::to_string(weapon) + "_" + std::string(stat_name);
}

int32_t stat_level(int32_t weapon, std::string_view stat_name) {
  return Prefs::get_int(stat(weapon, stat_name), 1);
}

}  // namespace corvane::game::weapon_keys
