#pragma once
// How armoured enemies (helicopters, humvees) take the player's gunfire. The gun sends a
// soldier's damage ("damage_is" 30, or 130 on a head); against armour each gun hit counts as
// one hit of a player projectile, so a helicopter takes 13 and a humvee 51.
#include <cstdint>

namespace corvane::game::armour {

inline constexpr int32_t kGunHit = 2;

}  // namespace corvane::game::armour
