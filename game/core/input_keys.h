#pragma once
// Keyboard, mouse and controller shortcuts the game reads beside its touch controls, through
// the player's bindings (process_state().bindings; the defaults named below).
#include <cstdint>

#include "engine/runtime/vector.h"

namespace corvane::game {

inline constexpr int32_t kWeaponSlotCount = 7;

// The Delete key went down in this frame.
bool delete_key_pressed();

// The digit key of weapon slot 1..7 went down in this frame; any other slot reads false.
bool weapon_slot_key_pressed(int32_t slot);

// The zoom step keys went down in this frame: Plus (or the d-pad's up) steps in, Minus (or
// down) steps out.
bool zoom_in_key_pressed();
bool zoom_out_key_pressed();
// The wheel steps the zoom as those keys do: away from the player is in.

// Q or the left shoulder: back to the weapon held before this one.
bool previous_weapon_key_pressed();
// The right shoulder: the next weapon in slot order.
bool next_weapon_key_pressed();

// R or the controller's X.
bool reload_key_pressed();
// E or B: the air strike; H or Y: the med kit.
bool air_strike_key_pressed();
bool med_kit_key_pressed();
// The right mouse button or the left trigger went down / up.
bool scope_key_pressed();
bool scope_key_released();

// The left mouse button or the right trigger while the pointer is captured (in play on a
// desktop).
bool desktop_fire_held();

// The right stick past its dead zone, through the response curve: each axis -1..1, y up. Small
// deflections aim finely, full deflection turns fast.
inline constexpr float kStickDeadZone = 0.15f;
Vec2 look_stick(Vec2 raw);
Vec2 look_stick();

}  // namespace corvane::game
