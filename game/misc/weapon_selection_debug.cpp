/*
 * Draws three immediate-mode buttons while the selection flag is down: the first shows the wired
 * menu object, and the other two only write a log line, so no click here changes scene.
 */
#include "game/misc/weapon_selection_debug.h"

#include "engine/runtime/log.h"
#include "engine/ui/gui.h"
#include "game/core/ui_helpers.h"

namespace corvane::game {

void WeaponSelectionDebug::describe(ComponentDescriber<WeaponSelectionDebug>& d) {
  // The string is the name content sets this field by, so it must keep matching authored data.
  d.field<&WeaponSelectionDebug::weapon_sel_menu>("weapon_sel_menu");
}
CORVANE_REGISTER_COMPONENT(WeaponSelectionDebug);

void WeaponSelectionDebug::on_gui() {
  if (weapon_selection_open_) return;
  if (Gui::button({0, 0, 100, 100}, "select_weapon_selection"))
    ui::set_shown(weapon_sel_menu, true);
  // Neither scene exists in this game; loading one would fail the change.
  if (Gui::button({0, 150, 100, 100}, "load_prev scene"))
    log("test_weapon_selection: there is no scene \"weapon_selection\"");
  if (Gui::button({0, 250, 100, 100}, "next scene"))
    log("test_weapon_selection: there is no scene \"test_weapon_selection\"");
}

}  // namespace corvane::game
