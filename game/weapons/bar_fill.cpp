/*
 * Shows a stored weapon stat as a bar. set_prefs builds the key and stores a starting value if
 * there is none, and fill_bar reads that key, so set_prefs has to run first. fill_bar also copies
 * the level to the game data when that exists.
 */
#include "game/weapons/bar_fill.h"

#include "engine/ui/image.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/game_data.h"

namespace corvane::game {

void bar_fill::describe(ComponentDescriber<bar_fill>& d) {
  d.field<&bar_fill::inventory_name>("inventory_name")
      .field<&bar_fill::weapon_number>("weapon_number")
      .field<&bar_fill::initial_value>("initial_value")
      .field<&bar_fill::final_value>("final_value")
      .field<&bar_fill::bar_image>("bar_image")
      .field<&bar_fill::weapon_name>("weapon_name");
  d.op<&bar_fill::set_prefs>("set_prefs").op<&bar_fill::fill_bar>("fill_bar");
}

void bar_fill::awake() {
  set_prefs();
}

void bar_fill::on_enable() {
  fill_bar();
}

void bar_fill::set_prefs() {
  // Weapon 2 with the inventory name clip gives weapon_2_clip.
  weapon_name = "weapon_" + std::to_string(weapon_number) + "_" + inventory_name;
  if (!Prefs::has_key(weapon_name)) Prefs::set_int(weapon_name, initial_value);
}

void bar_fill::fill_bar() {
  // A stat never stored reads as its first-run level.
  const int32_t level = Prefs::get_int(weapon_name, 1);
  if (game_data* data = game_data::Instance()) data->ist_clip_size = level;
  // A level is worth a quarter of the bar: 1 gives 0.25 and 4 gives 1.0.
  ui::set_fill(bar_image, static_cast<float>(level) * 0.25f);
}

CORVANE_REGISTER_COMPONENT(bar_fill);

}  // namespace corvane::game
