/*
 * Leads from the weapon step into the mission or back to level selection, without offering a
 * choice of weapon. next_pressed copies the saved weapon's levels into the shared WeaponLoadout,
 * swaps this panel for the loading panel and tells that one to load the mission. Both buttons
 * finish by reporting the new screen.
 */
#include "game/progression/weapon_panel_placeholder.h"

#include <string>

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/weapon_loadout.h"
#include "game/services/screen_state.h"

namespace corvane::game {

namespace {
constexpr int32_t kFirstStatLevel = 1;

// Builds the same key as weapon_keys::stat, for example "weapon_2_damage", so the two must change
// together or the saved upgrades are no longer found.
int32_t stat_level(int32_t weapon, std::string_view stat) {
  return Prefs::get_int("weapon_" + std::to_string(weapon) + "_" + std::string(stat),
                        kFirstStatLevel);
}
}  // namespace

void WeaponPanelPlaceholder::describe(ComponentDescriber<WeaponPanelPlaceholder>& d) {
  d.field<&WeaponPanelPlaceholder::loading_panel>("loading_panel")
      .field<&WeaponPanelPlaceholder::level_sel_panel>("level_sel_panel");
  d.op<&WeaponPanelPlaceholder::next_pressed>("next_pressed")
      .op<&WeaponPanelPlaceholder::back_pressed>("back_pressed");
}

void WeaponPanelPlaceholder::carry_saved_weapon() {
  WeaponLoadout* data = WeaponLoadout::instance();
  // With no loadout nothing is copied, and next_pressed still goes on to the mission.
  if (!data) return;
  const int32_t weapon = data->weapon_no();
  data->clip_size_level = stat_level(weapon, "clipsize");
  data->damage_level = stat_level(weapon, "damage");
  data->zoom_level = stat_level(weapon, "stability");
}

void WeaponPanelPlaceholder::next_pressed() {
  if (process_state().menu_tutorial_running)
    send_to_tagged(world(), tags::tut_manager_for_main_menu, "weapon_next_btn_pressed"_n);
  // Comes before the loading message, so the levels are in the loadout when the mission starts to
  // load.
  carry_saved_weapon();
  game_object().set_active(false);
  ui::set_shown(loading_panel, true);
  if (GameObject* loading = loading_panel.get())
    send(*loading, "start_loading"_n, Value(scene_names::mission));
  send_to_main_camera(world(), "Click"_n);
  report_screen_state(HostScreen::MissionLoading);
}

void WeaponPanelPlaceholder::back_pressed() {
  game_object().set_active(false);
  ui::set_shown(level_sel_panel, true);
  send_to_main_camera(world(), "Click"_n);
  report_screen_state(HostScreen::LevelSelection);
}

CORVANE_REGISTER_COMPONENT(WeaponPanelPlaceholder);

}  // namespace corvane::game
