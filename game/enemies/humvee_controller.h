#pragma once
// The humvee: drives over the nav mesh from its start position toward an end point, stops 5 to
// 14 units short of it and switches its gun on; shot up by gunfire or the air strike (wreck and
// explosion) or destroyed outright (wreck only), and counted once toward the humvee quota.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "game/core/templates.h"

namespace corvane {
class NavMeshAgent;
}

namespace corvane::game {

class HumveeController : public Component {
  CORVANE_COMPONENT_AS(HumveeController, "humvee_controller")
 public:
  static void describe(ComponentDescriber<HumveeController>& d);

  static constexpr int32_t kHealth = 100;

  // Authored.
  Ref<GameObject> weapon;
  TemplateRef destroyed_car;
  TemplateRef air_strike_explosion;

  // Runtime.
  Ref<NavMeshAgent> agent;
  int32_t max_start_pos = 0;
  int32_t max_end_pos = 0;
  bool is_moving = false;
  Vec3 target_point{};
  int32_t counter = 0;
  float stopping_distance = 0;
  bool is_destroyed = false;
  int32_t total_health = kHealth;
  int32_t my_pos_id = -1;

  void set_spawn_id(int32_t id) { my_pos_id = id; }
  void damage(int32_t amount);
  // A hit of the player's gun: armour takes it as one projectile hit.
  void gun_hit(float amount);
  void explode();

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void destroyed(bool with_explosion);
};

}  // namespace corvane::game
