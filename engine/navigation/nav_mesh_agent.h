#pragma once
// Walks its object over the nav mesh as a member of the Detour crowd. The object's position
// follows the agent each frame; moving the object by code warps the agent there.
#include "engine/runtime/component.h"
#include "engine/runtime/registry.h"

namespace corvane {

class NavigationSystem;
struct NavigationState;

class NavMeshAgent : public Component {
  CORVANE_COMPONENT(NavMeshAgent)

 public:
  static void describe(ComponentDescriber<NavMeshAgent>& d) {
    d.field<&NavMeshAgent::speed>("speed")
        .field<&NavMeshAgent::acceleration>("acceleration")
        .field<&NavMeshAgent::angular_speed>("angular_speed")
        .field<&NavMeshAgent::stopping_distance>("stopping_distance")
        .field<&NavMeshAgent::radius>("radius")
        .field<&NavMeshAgent::height>("height")
        .field<&NavMeshAgent::auto_braking>("auto_braking")
        .field<&NavMeshAgent::update_rotation>("update_rotation");
  }
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angular_speed = 120.0f;  // degrees per second
  float stopping_distance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  bool auto_braking = true;
  bool update_rotation = true;  // turn toward the motion

  // Snaps target to the mesh; false (and no change) when it is off the mesh or unreachable.
  bool set_destination(const Vec3& target);
  Vec3 destination() const { return destination_; }
  Vec3 velocity() const;
  void set_velocity(const Vec3& v);
  bool is_stopped() const { return stopped_; }
  void set_is_stopped(bool stopped);
  void reset_path();
  // Along the path to the destination; 0 without a path, infinity while it is being planned.
  float remaining_distance() const;
  bool has_path() const { return has_path_; }
  bool path_pending() const;
  // Moves to the nearest point on the mesh and clears the path; false when off the mesh.
  bool warp(const Vec3& position);
  bool is_on_nav_mesh() const { return crowd_index_ >= 0; }

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  friend class NavigationSystem;
  friend struct NavigationState;
  int crowd_index_ = -1;
  bool registered_ = false;
  bool has_path_ = false;
  bool arrived_ = false;
  bool stopped_ = false;
  bool warned_off_mesh_ = false;
  Vec3 destination_{};
  uint64_t written_version_ = 0;
  float applied_[5] = {-1, -1, -1, -1, -1};  // speed, acceleration, radius, height, braking
};

}  // namespace corvane
