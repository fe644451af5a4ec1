/*
 * Stores the chosen weapon's number in the preferences and holds three stat levels in memory.
 * Those levels are copies that change only through a carry call, so an upgrade bought afterwards
 * does not show here until carry_levels_of runs again.
 */
#include "game/progression/weapon_loadout.h"

#include "game/core/prefs.h"
#include "game/progression/weapon_keys.h"

namespace corvane::game {

namespace {
constexpr std::string_view kWeaponKey = "weapon_sel_1";
}

void WeaponLoadout::describe(ComponentDescriber<WeaponLoadout>& d) {
  d.op<&WeaponLoadout::weapon_no>("get_ist_weapon_no")
      .op<&WeaponLoadout::set_weapon_no>("set_ist_weapon_no");
}

int32_t WeaponLoadout::weapon_no() {
  if (!Prefs::has_key(kWeaponKey)) Prefs::set_int(kWeaponKey, 1);
  return Prefs::get_int(kWeaponKey, 1);
}

void WeaponLoadout::set_weapon_no(int32_t weapon_number) {
  Prefs::set_int(kWeaponKey, weapon_number);
}

void WeaponLoadout::carry_levels_of(int32_t weapon) {
  clip_size_level_ = weapon_keys::stat_level(weapon, weapon_keys::kClipSize);
  damage_level_ = weapon_keys::stat_level(weapon, weapon_keys::kDamage);
  // The stability stat is the one handed out as the zoom level.
  zoom_level_ = weapon_keys::stat_level(weapon, weapon_keys::kStability);
}

CORVANE_REGISTER_COMPONENT(WeaponLoadout);

}  // namespace corvane::game
