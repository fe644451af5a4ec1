/*
 * Keeps one yes/no control setting in step in three places: the stored key, the process state the
 * controls read, and the two lamps of the row. A press writes the first two, and the lamps follow
 * the stored value on each update.
 */
#include "game/progression/setting_switch.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/progress_keys.h"

namespace corvane::game {

void SettingSwitch::describe(ComponentDescriber<SettingSwitch>& d) {
  d.field<&SettingSwitch::key>("key")
      .field<&SettingSwitch::lit_on>("lit_on")
      .field<&SettingSwitch::lit_off>("lit_off");
  d.op<&SettingSwitch::set_value>("setValue");
}

void SettingSwitch::awake() {
  // The keys accepted here are the ones set_value can tell apart: its else branch takes anything
  // but invert_y as scope_toggle, so a third key needs a change in both places.
  known_ = key == progress_keys::invert_y || key == progress_keys::scope_toggle;
  if (!known_)
    log("SettingSwitch on " + game_object().name() + ": unknown setting \"" + key +
        "\" (invert_y or scope_toggle); the row does nothing");
  if (AppServices::on_android()) game_object().set_active(false);
}

bool SettingSwitch::on() const {
  return known_ && Prefs::get_int(key) == 1;
}

// Values other than 0 and 1 are dropped before anything is stored.
void SettingSwitch::set_value(int32_t value) {
  if (!known_ || (value != 0 && value != 1)) return;
  Prefs::set_int(key, value);
  if (key == progress_keys::invert_y)
    process_state().invert_look_y = value == 1;
  else
    process_state().scope_toggle = value == 1;
}

void SettingSwitch::update() {
  const bool lit = on();
  ui::set_shown(lit_on, lit);
  ui::set_shown(lit_off, !lit);
}

CORVANE_REGISTER_COMPONENT(SettingSwitch);

}  // namespace corvane::game
