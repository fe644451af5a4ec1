#pragma once
// The helicopter: flies from its start position to the hover point of the same index, turns to
// face the player, switches its gun on and hovers; shot down by gunfire, rockets or the air
// strike, and counted once toward the level's helicopter quota.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "game/core/templates.h"

namespace corvane::game {

class HeliController : public Component {
  CORVANE_COMPONENT_AS(HeliController, "heli_controller")
 public:
  static void describe(ComponentDescriber<HeliController>& d);

  static constexpr int32_t kHealth = 24;

  // Authored.
  Ref<GameObject> weapon;
  TemplateRef air_strike_explosion;

  // Runtime.
  TransformRef player;
  bool flying = false;
  int32_t counter = 0;
  bool need_rotation = false;
  bool is_destroyed = false;
  int32_t total_health = kHealth;
  int32_t my_pos_id = -1;
  TransformRef temp_target;

  void set_spawn_id(int32_t id) { my_pos_id = id; }
  // A hit from a player projectile or the air strike.
  void damage(int32_t amount);
  // A hit of the player's gun: armour takes it as one projectile hit.
  void gun_hit(float amount);
  // Destroyed outright (a rocket's contact).
  void explode();

 protected:
  void start() override;
  void update() override;

 private:
  void turn_toward(const Vec3& point, float factor);
  void destroyed(bool with_effect);
};

}  // namespace corvane::game
