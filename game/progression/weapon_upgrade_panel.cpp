/*
 * Shows the entry of guns that matches the weapon number left in the process state, and on the way
 * back tells the selection panel which weapon that was. The number must be set before this panel
 * is enabled. Going back finds the weapon by looking for the active entry, not by the stored
 * number, and then hides the entries and the panel itself.
 */
#include "game/progression/weapon_upgrade_panel.h"

#include <algorithm>
#include <string>

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/ui_helpers.h"
#include "game/progression/weapon_selection.h"
#include "game/services/screen_state.h"

namespace corvane::game {

namespace {
// The weapons the back button looks for, as the selection panel numbers them.
constexpr int32_t kWeapons = 6;
}  // namespace

void WeaponUpgradePanel::describe(ComponentDescriber<WeaponUpgradePanel>& d) {
  d.field<&WeaponUpgradePanel::guns>("guns");
  d.op<&WeaponUpgradePanel::back_pressed>("back_pressed");
}

void WeaponUpgradePanel::hide_all() {
  for (size_t i = 1; i < guns.size(); ++i) ui::set_shown(guns[i], false);
}

void WeaponUpgradePanel::on_enable() {
  const int32_t wanted = process_state().weapon_upgrade_no;
  const int32_t last = static_cast<int32_t>(guns.size()) - 1;
  // A number outside the list hides the entries, so none stays up from an earlier visit;
  // current_weapon_ keeps its previous value.
  if (wanted < 1 || wanted > last) {
    log("weapons_upgrade: no weapon " + std::to_string(wanted) + " to upgrade");
    hide_all();
    return;
  }
  for (int32_t i = 1; i <= last; ++i) ui::set_shown(guns[static_cast<size_t>(i)], i == wanted);
  current_weapon_ = wanted;
}

void WeaponUpgradePanel::back_pressed() {
  // Bounded by the list as well, so a shorter one is not read past its end: four entries give a
  // last index of 3.
  const int32_t last = std::min(kWeapons, static_cast<int32_t>(guns.size()) - 1);
  for (int32_t i = 1; i <= last; ++i) {
    const GameObject* shown = guns[static_cast<size_t>(i)].get();
    if (!shown || !shown->active_self()) continue;
    // Makes the selection panel display the weapon that was being upgraded; the first active entry
    // wins.
    if (WeaponSelection* selection = WeaponSelection::instance.get())
      selection->next_weapon_btn_click(i);
    log(std::to_string(i));
    break;
  }
  send_to_tagged(world(), tags::custom_banner, "screen_change"_n);
  if (process_state().menu_tutorial_running)
    send_to_tagged(world(), tags::tut_manager_for_main_menu, "upgrade_panel_back_pressed"_n);
  // Must follow the search above, which depends on an entry still being active.
  hide_all();
  game_object().set_active(false);
  send_to_main_camera(world(), "Click"_n);
  report_screen_state(HostScreen::WeaponSelection);
}

CORVANE_REGISTER_COMPONENT(WeaponUpgradePanel);

}  // namespace corvane::game
