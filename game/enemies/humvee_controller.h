#pragma once
// The humvee: drives over the nav mesh from its start position toward an end point, stops 5 to
// 14 units short of it and switches its gun on; shot up by gunfire or the air strike (wreck and
// explosion) or destroyed outright (wreck only), and counted once toward the humvee quota.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"
#include "game/core/templates.h"
#include "game/enemies/vehicle_hull.h"

namespace corvane {
class NavMeshAgent;
}

namespace corvane::game {

class HumveeController : public Component {
  CORVANE_COMPONENT_AS(HumveeController, "humvee_controller")
 public:
  static void describe(ComponentDescriber<HumveeController>& d);

  static constexpr int32_t kHealth = 100;

  // Authored: content fields, in registration order.
  Ref<GameObject> weapon;
  TemplateRef destroyed_car;
  TemplateRef air_strike_explosion;

  void set_spawn_id(int32_t id) { my_pos_id_ = id; }
  // A hit from a player projectile or the air strike.
  void damage(int32_t amount);
  // A hit of the player's gun: armour takes it as one projectile hit.
  void gun_hit(float amount);
  // Destroyed outright (a rocket's contact): a wreck, no explosion.
  void explode();

  NavMeshAgent* agent() const { return agent_.get(); }
  int32_t max_start_pos() const { return max_start_pos_; }
  bool is_moving() const { return is_moving_; }
  const Vec3& target_point() const { return target_point_; }
  int32_t counter() const { return counter_; }
  float stopping_distance() const { return stopping_distance_; }
  bool is_destroyed() const { return hull_.destroyed(); }
  int32_t total_health() const { return hull_.health(); }
  int32_t my_pos_id() const { return my_pos_id_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void destroyed(bool with_explosion);
  void park();
  // Blocked for a while by a parked humvee, or by a moving one that came first: stop here.
  bool should_give_way();

  Ref<NavMeshAgent> agent_;
  int32_t max_start_pos_ = 0;
  int32_t max_end_pos_ = 0;
  bool is_moving_ = false;
  Vec3 target_point_{};
  int32_t counter_ = 0;
  float stopping_distance_ = 0;
  VehicleHull hull_{kHealth};
  int32_t my_pos_id_ = -1;
  float closest_left_ = 0;  // nearest it has come to its end point
  int32_t stalled_checks_ = 0;
  std::vector<GameObject*> nearby_;  // reused: no allocation once it has grown
};

}  // namespace corvane::game
