#pragma once
// Keyboard shortcuts the game reads beside its touch controls.
#include <cstdint>

namespace corvane::game {

inline constexpr int32_t kWeaponSlotCount = 7;

// The Delete key went down in this frame.
bool delete_key_pressed();

// The digit key of weapon slot 1..7 went down in this frame; any other slot reads false.
bool weapon_slot_key_pressed(int32_t slot);

// The zoom step keys went down in this frame: Plus steps in, Minus steps out.
bool zoom_in_key_pressed();
bool zoom_out_key_pressed();
// The wheel steps the zoom as those keys do: away from the player is in.

// Q: back to the weapon held before this one.
bool previous_weapon_key_pressed();

// The left mouse button while the pointer is captured (in play on a desktop).
bool mouse_fire_held();

}  // namespace corvane::game
