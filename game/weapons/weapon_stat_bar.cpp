/*
 * Keeps one weapon stat's level in the preferences and shows it as the fill of a bar. Waking
 * builds the preference key and stores a starting level, and enabling then reads the level back
 * through that key, so the key must be built first.
 */
#include "game/weapons/weapon_stat_bar.h"

#include "engine/ui/image.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/weapon_loadout.h"

namespace corvane::game {

void WeaponStatBar::describe(ComponentDescriber<WeaponStatBar>& d) {
  d.field<&WeaponStatBar::inventory_name>("inventory_name")
      .field<&WeaponStatBar::weapon_number>("weapon_number")
      .field<&WeaponStatBar::initial_value>("initial_value")
      .field<&WeaponStatBar::final_value>("final_value")
      .field<&WeaponStatBar::bar_image>("bar_image")
      .field<&WeaponStatBar::weapon_name>("weapon_name");
  d.op<&WeaponStatBar::set_player_prefs>("set_player_prefs")
      .op<&WeaponStatBar::fill_bar>("fill_bar");
}

void WeaponStatBar::awake() {
  set_player_prefs();
}

void WeaponStatBar::on_enable() {
  fill_bar();
}

void WeaponStatBar::set_player_prefs() {
  // Replaces any authored weapon_name: weapon 2 with "damage" gives "weapon_2_damage". A level
  // already stored under the key is kept.
  weapon_name = "weapon_" + std::to_string(weapon_number) + "_" + inventory_name;
  if (!Prefs::has_key(weapon_name)) Prefs::set_int(weapon_name, initial_value);
}

void WeaponStatBar::fill_bar() {
  // A stat never stored reads as its first-run level.
  const int32_t level = Prefs::get_int(weapon_name, 1);
  if (WeaponLoadout* data = WeaponLoadout::instance()) data->carry_clip_size_level(level);
  // Each level fills a quarter of the bar, so level 3 shows as 0.75.
  ui::set_fill(bar_image, static_cast<float>(level) * 0.25f);
}

CORVANE_REGISTER_COMPONENT(WeaponStatBar);

}  // namespace corvane::game
