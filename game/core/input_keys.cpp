#include "game/core/input_keys.h"

#include <cmath>

#include "engine/input/input.h"

namespace corvane::game {

bool delete_key_pressed() {
  return Input::get_key_down(Key::Delete);
}

bool weapon_slot_key_pressed(int32_t slot) {
  if (slot < 1 || slot > kWeaponSlotCount) return false;
  return Input::get_key_down(static_cast<Key>(static_cast<int32_t>(Key::Digit1) + slot - 1));
}

bool zoom_in_key_pressed() {
  return Input::get_key_down(Key::Plus) || Input::mouse_wheel() > 0 ||
         Input::get_pad_button_down(PadButton::DpadUp);
}

bool zoom_out_key_pressed() {
  return Input::get_key_down(Key::Minus) || Input::mouse_wheel() < 0 ||
         Input::get_pad_button_down(PadButton::DpadDown);
}

bool previous_weapon_key_pressed() {
  return Input::get_key_down(Key::Q) || Input::get_pad_button_down(PadButton::LeftShoulder);
}

bool next_weapon_key_pressed() {
  return Input::get_pad_button_down(PadButton::RightShoulder);
}

bool reload_key_pressed() {
  return Input::get_key_down(Key::R) || Input::get_pad_button_down(PadButton::X);
}

bool air_strike_key_pressed() {
  return Input::get_key_down(Key::E) || Input::get_pad_button_down(PadButton::B);
}

bool med_kit_key_pressed() {
  return Input::get_key_down(Key::H) || Input::get_pad_button_down(PadButton::Y);
}

bool scope_key_pressed() {
  return Input::get_mouse_button_down(1) || Input::get_pad_button_down(PadButton::LeftTrigger);
}

bool scope_key_released() {
  return Input::get_mouse_button_up(1) || Input::get_pad_button_up(PadButton::LeftTrigger);
}

bool desktop_fire_held() {
  return Input::pointer_captured() &&
         (Input::get_mouse_button(0) || Input::get_pad_button(PadButton::RightTrigger));
}

Vec2 look_stick(Vec2 raw) {
  const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
  if (!(length > kStickDeadZone)) return {};
  // Radial dead zone, so diagonals are not snapped to an axis; then a square curve.
  const float m = std::fmin((length - kStickDeadZone) / (1 - kStickDeadZone), 1.0f);
  const float k = m * m / length;
  return {raw.x * k, raw.y * k};
}

Vec2 look_stick() {
  return look_stick({Input::pad_axis(PadAxis::RightX), Input::pad_axis(PadAxis::RightY)});
}

}  // namespace corvane::game
