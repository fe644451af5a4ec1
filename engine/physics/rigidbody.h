#pragma once
// A simulated body. Its shape is the compound of the solid colliders on its object and on
// children without a body of their own. While kinematic it is moved by its transform only.
#include "engine/physics/physics_types.h"
#include "engine/runtime/component.h"
#include "engine/runtime/registry.h"

namespace corvane {

class PhysicsWorld;

class Rigidbody : public Component {
  CORVANE_COMPONENT(Rigidbody)

 public:
  static void describe(ComponentDescriber<Rigidbody>& d) {
    d.field<&Rigidbody::mass>("mass")
        .field<&Rigidbody::drag>("drag")
        .field<&Rigidbody::angular_drag>("angular_drag")
        .field<&Rigidbody::use_gravity>("use_gravity")
        .field<&Rigidbody::is_kinematic>("is_kinematic")
        .field<&Rigidbody::freeze_rotation>("freeze_rotation");
  }
  // Edits to these fields take effect before the next query or step.
  float mass = 1.0f;
  float drag = 0.0f;
  float angular_drag = 0.05f;
  bool use_gravity = true;
  bool is_kinematic = false;
  bool freeze_rotation = false;

  Vec3 velocity() const;
  void set_velocity(const Vec3& v);
  // Radians per second.
  Vec3 angular_velocity() const;
  void set_angular_velocity(const Vec3& w);

  void add_force(const Vec3& force, ForceMode mode = ForceMode::Force);
  void add_torque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Pushes away from position: full force at the centre, falling off linearly to none at
  // radius (radius 0: full force at any distance). upwards_modifier moves the point the push
  // comes from that far down, which lifts the body.
  void add_explosion_force(float force, const Vec3& position, float radius,
                           float upwards_modifier = 0.0f, ForceMode mode = ForceMode::Force);
  // The body's centre of mass in world space.
  Vec3 world_center_of_mass() const;
  bool is_sleeping() const;
  void wake_up();

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsImpl;
  int proxy_ = -1;
  // Kept for kinematic bodies and for bodies not built yet.
  Vec3 velocity_{};
  Vec3 angular_velocity_{};
};

}  // namespace corvane
