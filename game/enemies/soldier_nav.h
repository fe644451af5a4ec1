#pragma once
// What the two scripts of a movement B soldier (the calm walker and its attacker) share: the
// agent and place distributor bound at creation, running to a place, the hold while the
// kill-cam plays, and the arrival check at the place.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "engine/runtime/vector.h"

namespace corvane {
class Animator;
class NavMeshAgent;
}  // namespace corvane

namespace corvane::game {

class PositionDistributor;

class SoldierNav {
 public:
  // How near its place, across the ground, the soldier must stand for the arrival check. The
  // agent walks on the mesh, which lies a little above the ground the places are set on, and
  // stops its own stopping distance short; every place it is sent to must be that close.
  static constexpr float kArrival = 0.2f;
  static float flat_distance(const Vec3& a, const Vec3& b);

  // The agent on the soldier, the distributor on the object tagged "dest_wand", and the
  // animator below the soldier when none was authored.
  void bind(Component& script, Ref<Animator>& anim);

  // False once the script is off or the soldier is dead: late calls must not steer a corpse.
  static bool can_act(const Component& script);

  NavMeshAgent* agent() const;
  PositionDistributor* distributor() const;

  // Sets off for the place at a random speed in [min_speed, max_speed).
  void run_to(const TransformRef& place, float min_speed, float max_speed);
  void resume();
  // Stops the agent (with its velocity cleared when asked) and resumes it after the kill-cam.
  void hold(bool clear_velocity);
  // True while the kill-cam plays: the soldier stands. Resumes a held soldier once it is over.
  bool held_by_kill_cam(bool clear_velocity);
  // Checked every few frames while moving: true once at the place, with the path cleared and
  // `moving` reset.
  bool arrived(const Transform& soldier, const TransformRef& place, bool& moving);

  bool resumes_after_hold() const { return resume_after_hold_; }

 private:
  Ref<NavMeshAgent> agent_;
  Ref<PositionDistributor> distributor_;
  int32_t counter_ = 0;
  bool resume_after_hold_ = false;
};

}  // namespace corvane::game
