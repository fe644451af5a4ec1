#include "game/progression/weapon_panel_placeholder.h"

#include <string>

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/shared_values.h"
#include "game/core/ui_helpers.h"
#include "game/progression/game_data.h"
#include "game/services/screen_state.h"

namespace corvane::game {

namespace {
constexpr int32_t kFirstStatLevel = 1;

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
  game_data* data = game_data::Instance();
  if (!data) return;
  const int32_t weapon = data->get_ist_weapon_no();
  data->ist_clip_size = stat_level(weapon, "clipsize");
  data->ist_damage = stat_level(weapon, "damage");
  data->zoom = stat_level(weapon, "stability");
}

void WeaponPanelPlaceholder::next_pressed() {
  if (shared::tut_manager_for_main_menu::is_tut_running)
    send_to_tagged(world(), tags::tut_manager_for_main_menu, "weapon_next_btn_pressed"_n);
  carry_saved_weapon();
  game_object().set_active(false);
  ui::set_shown(loading_panel, true);
  if (GameObject* loading = loading_panel.get())
    send(*loading, "start_loading"_n, Value(scene_names::mission));
  send_to_main_camera(world(), "Click"_n);
  report_screen_state(ScreenState::MissionLoading);
}

void WeaponPanelPlaceholder::back_pressed() {
  game_object().set_active(false);
  ui::set_shown(level_sel_panel, true);
  send_to_main_camera(world(), "Click"_n);
  report_screen_state(ScreenState::LevelSelection);
}

CORVANE_REGISTER_COMPONENT(WeaponPanelPlaceholder);

}  // namespace corvane::game
