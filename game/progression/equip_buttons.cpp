/*
 * Shows either the equip button or the equipped mark with the play button, by comparing this
 * card's weapon with the saved one. refresh() does the comparison and runs on start, on later
 * enables and after btn_equip().
 */
#include "game/progression/equip_buttons.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/weapon_display.h"
#include "game/progression/weapon_keys.h"
#include "game/progression/weapon_selection.h"

namespace corvane::game {

void EquipButtons::describe(ComponentDescriber<EquipButtons>& d) {
  d.field<&EquipButtons::equip_btn_obj>("equip_btn_obj")
      .field<&EquipButtons::equiped_btn_obj>("equiped_btn_obj")
      .field<&EquipButtons::play_button>("play_button")
      .field<&EquipButtons::my_weapon_no>("my_weapon_no");
  d.op<&EquipButtons::btn_equip>("btn_equip").op<&EquipButtons::refresh>("refresh");
}

void EquipButtons::start() {
  started_ = true;
  refresh();
}

void EquipButtons::on_enable() {
  // An enable before start() is skipped, as start() refreshes by itself.
  if (started_) refresh();
}

void EquipButtons::refresh() {
  const WeaponDisplay* display = game_object().get_component<WeaponDisplay>();
  // A WeaponDisplay on the same object overrides the authored number.
  my_weapon_no = display ? display->this_weapon_no : my_weapon_no;
  weapon_no_ = Prefs::get_int(weapon_keys::kSelected, 0);
  // A missing or zero selection counts as weapon 1, so that card shows as equipped.
  if (weapon_no_ == 0) weapon_no_ = 1;
  const bool equipped = my_weapon_no == weapon_no_;
  ui::set_shown(equiped_btn_obj, equipped);
  ui::set_shown(play_button, equipped);
  ui::set_shown(equip_btn_obj, !equipped);
}

void EquipButtons::btn_equip() {
  if (WeaponSelection* panel = world().find_object_of_type<WeaponSelection>())
    send(panel->game_object(), "set_game_data_values"_n);
  // Runs after the message, so a selection saved by its receiver is picked up.
  refresh();
  send_to_main_camera(world(), "Click"_n);
}

CORVANE_REGISTER_COMPONENT(EquipButtons);

}  // namespace corvane::game
