#pragma once
// How a vehicle (helicopter or humvee) takes hits: projectile and air-strike damage against
// its health, the player's gunfire through its armour, a rocket's contact outright. Each
// operation answers whether it was the one that destroyed the vehicle, so each destruction is
// counted once.
#include <cstdint>

#include "game/enemies/armour.h"

namespace corvane::game {

class VehicleHull {
 public:
  explicit VehicleHull(int32_t health) : health_(health) {}

  // A hit from a player projectile or the air strike: destroyed once below 0.
  bool damage(int32_t amount) {
    if (destroyed_) return false;
    health_ -= amount;
    if (health_ >= 0) return false;
    destroyed_ = true;
    return true;
  }
  // A hit of the player's gun: armour takes it as one projectile hit, whatever its amount.
  bool gun_hit(float amount) {
    (void)amount;
    return damage(armour::kGunHit);
  }
  // Destroyed outright (a rocket's contact).
  bool explode() {
    if (destroyed_) return false;
    destroyed_ = true;
    return true;
  }

  void refill(int32_t health) { health_ = health; }
  void repair() { destroyed_ = false; }

  int32_t health() const { return health_; }
  bool destroyed() const { return destroyed_; }

 private:
  int32_t health_;
  bool destroyed_ = false;
};

}  // namespace corvane::game
