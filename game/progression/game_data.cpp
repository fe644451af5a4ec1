/*
 * Keeps the selected weapon's number in Prefs and offers it, with three weapon values, to scene
 * content.
 */
#include "game/progression/game_data.h"

#include "game/core/prefs.h"

namespace corvane::game {

namespace {
constexpr std::string_view kWeaponKey = "weapon_sel_1";
}

void game_data::describe(ComponentDescriber<game_data>& d) {
  d.field<&game_data::ist_clip_size>("ist_clip_size")
      .field<&game_data::ist_damage>("ist_damage")
      .field<&game_data::zoom>("zoom");
  d.op<&game_data::get_ist_weapon_no>("get_ist_weapon_no")
      .op<&game_data::set_ist_weapon_no>("set_ist_weapon_no");
}

int32_t game_data::get_ist_weapon_no() {
  // The first read also stores 1, so other readers of the key find it present afterwards. An
  // existing value is left as it is.
  if (!Prefs::has_key(kWeaponKey)) Prefs::set_int(kWeaponKey, 1);
  return Prefs::get_int(kWeaponKey, 1);
}

void game_data::set_ist_weapon_no(int32_t weapon_number) {
  Prefs::set_int(kWeaponKey, weapon_number);
}

CORVANE_REGISTER_COMPONENT(game_data);

}  // namespace corvane::game
