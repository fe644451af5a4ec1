/*
 * Keeps the vsync choice in the preferences store and copies it on each update into the app flags
 * and the two indicator objects, so a press only has to store the number.
 */
#include "game/progression/vsync_switch.h"

#include "engine/runtime/game_object.h"
#include "game/core/app_services.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/progress_keys.h"

namespace corvane::game {

void VsyncSwitch::describe(ComponentDescriber<VsyncSwitch>& d) {
  d.field<&VsyncSwitch::vsync_on>("vsync_on").field<&VsyncSwitch::vsync_off>("vsync_off");
  d.op<&VsyncSwitch::set_vsync>("setVsync");
}

void VsyncSwitch::awake() {
  if (AppServices::on_android()) game_object().set_active(false);
}

void VsyncSwitch::set_vsync(int32_t value) {
  // Other numbers are dropped, leaving the stored choice as it was.
  if (value != 0 && value != 1) return;
  Prefs::set_int(progress_keys::vsync, value);
}

void VsyncSwitch::update() {
  // With nothing stored, vsync counts as on.
  const bool on = Prefs::get_int(progress_keys::vsync, 1) != 0;
  AppServices::flags().vsync = on;
  ui::set_shown(vsync_on, on);
  ui::set_shown(vsync_off, !on);
}

CORVANE_REGISTER_COMPONENT(VsyncSwitch);

}  // namespace corvane::game
