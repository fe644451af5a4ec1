/*
 * Answers the game's shortcut questions for the current frame, mostly by passing an action to the
 * process-wide bindings, so a rebinding counts from the next call. The Delete key, slot 7 and the
 * mouse wheel are read straight from Input, and look_stick() shapes the right stick.
 */
#include "game/core/input_keys.h"

#include <cmath>

#include "engine/input/input.h"
#include "game/core/control_bindings.h"
#include "game/core/game_state.h"

namespace corvane::game {

bool delete_key_pressed() {
  return Input::get_key_down(Key::Delete);
}

namespace {
const ControlBindings& bound() {
  return process_state().bindings;
}
}  // namespace

bool weapon_slot_key_pressed(int32_t slot) {
  if (slot < 1 || slot > kWeaponSlotCount) return false;
  // Slot 7 has no action of its own: its digit key is fixed.
  if (slot == kWeaponSlotCount) return Input::get_key_down(Key::Digit7);
  // Slot 1 maps to Weapon1 and slot 6 to Weapon6, so the six weapon actions must stay consecutive.
  return bound().pressed(static_cast<Action>(static_cast<int32_t>(Action::Weapon1) + slot - 1));
}

bool zoom_in_key_pressed() {
  return bound().pressed(Action::ZoomIn) || Input::mouse_wheel() > 0;
}

bool zoom_out_key_pressed() {
  return bound().pressed(Action::ZoomOut) || Input::mouse_wheel() < 0;
}

bool previous_weapon_key_pressed() {
  return bound().pressed(Action::LastWeapon);
}

bool next_weapon_key_pressed() {
  return bound().pressed(Action::NextWeapon);
}

bool reload_key_pressed() {
  return bound().pressed(Action::Reload);
}

bool air_strike_key_pressed() {
  return bound().pressed(Action::AirStrike);
}

bool med_kit_key_pressed() {
  return bound().pressed(Action::MedKit);
}

bool scope_key_pressed() {
  return bound().pressed(Action::Scope);
}

bool scope_key_released() {
  return bound().released(Action::Scope);
}

bool desktop_fire_held() {
  return Input::pointer_captured() && bound().held(Action::Fire);
}

Vec2 look_stick(Vec2 raw) {
  const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
  // Written as a negation so that a NaN length also gives zero; past this line the length is above
  // zero and can be divided by.
  if (!(length > kStickDeadZone)) return {};
  // Radial dead zone, so diagonals are not snapped to an axis; then a square curve.
  const float m = std::fmin((length - kStickDeadZone) / (1 - kStickDeadZone), 1.0f);
  // Dividing by the length keeps the direction: raw (0.575, 0) has m = 0.5 and comes out as (0.25,
  // 0).
  const float k = m * m / length;
  return {raw.x * k, raw.y * k};
}

Vec2 look_stick() {
  return look_stick({Input::pad_axis(PadAxis::RightX), Input::pad_axis(PadAxis::RightY)});
}

}  // namespace corvane::game
