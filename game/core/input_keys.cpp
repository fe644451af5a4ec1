#include "game/core/input_keys.h"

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
  return Input::get_key_down(Key::Plus) || Input::mouse_wheel() > 0;
}

bool zoom_out_key_pressed() {
  return Input::get_key_down(Key::Minus) || Input::mouse_wheel() < 0;
}

bool previous_weapon_key_pressed() {
  return Input::get_key_down(Key::Q);
}

bool mouse_fire_held() {
  return Input::pointer_captured() && Input::get_mouse_button(0);
}

}  // namespace corvane::game
