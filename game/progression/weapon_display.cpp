/*
 * Keeps an unlocked flag per weapon in the preferences store and shows one of two objects by it,
 * reading the flag again whenever the component is enabled or refresh is called.
 */
#include "game/progression/weapon_display.h"

#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/weapon_keys.h"

namespace corvane::game {

void WeaponDisplay::describe(ComponentDescriber<WeaponDisplay>& d) {
  d.field<&WeaponDisplay::this_weapon_no>("this_weapon_no")
      .field<&WeaponDisplay::locked_obj>("locked_obj")
      .field<&WeaponDisplay::unlocked_obj>("unlocked_obj")
      .field<&WeaponDisplay::max_upgrade_limit>("max_upgrade_limit");
  d.op<&WeaponDisplay::refresh>("refresh");
}

void WeaponDisplay::awake() {
  const std::string key = weapon_keys::unlocked(this_weapon_no);
  // Weapon 1 starts owned and the others locked; a flag already stored is left alone, so purchases
  // survive.
  if (!Prefs::has_key(key)) Prefs::set_int(key, this_weapon_no == 1 ? 1 : 0);
}

void WeaponDisplay::on_enable() {
  refresh();
}

bool WeaponDisplay::unlocked() const {
  return Prefs::get_int(weapon_keys::unlocked(this_weapon_no), 0) != 0;
}

void WeaponDisplay::refresh() {
  const bool open = unlocked();
  ui::set_shown(locked_obj, !open);
  ui::set_shown(unlocked_obj, open);
}

CORVANE_REGISTER_COMPONENT(WeaponDisplay);

}  // namespace corvane::game
