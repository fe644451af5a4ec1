/*
 * Lets game code push, turn and query a simulated body. Enabling registers the component with the
 * physics world, and the returned handle in proxy_ stays at or above zero until disabling. Calls
 * that touch the Bullet body first check proxy_, then look the body up, as there may be none while
 * the component is enabled. The velocity setters also keep a copy in the component, which the
 * getters return when no Bullet body exists.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/physics/physics_impl.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(Rigidbody);

namespace {
// The result can be null even with a valid proxy_, so callers test it each time.
btRigidBody* body_of(const Rigidbody& rb) {
  return rb.world().system<PhysicsWorld>().impl().dynamic_body(rb);
}
}  // namespace

void Rigidbody::on_enable() {
  proxy_ = world().system<PhysicsWorld>().impl().add_body(*this);
}

void Rigidbody::on_disable() {
  if (proxy_ < 0) return;
  // find_system may yield no physics world; the handle is then just reset.
  if (auto* physics = world().find_system<PhysicsWorld>()) physics->impl().remove_body(proxy_);
  proxy_ = -1;
}

Vec3 Rigidbody::velocity() const {
  if (proxy_ >= 0)
    if (btRigidBody* b = body_of(*this)) return from_bt(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::set_velocity(const Vec3& v) {
  velocity_ = v;
  if (proxy_ < 0) return;
  if (btRigidBody* b = body_of(*this)) {
    b->setLinearVelocity(to_bt(v));
    // Bullet leaves a sleeping body still even if its velocity is set, so it is woken by force.
    b->activate(true);
  }
}

Vec3 Rigidbody::angular_velocity() const {
  if (proxy_ >= 0)
    if (btRigidBody* b = body_of(*this)) return from_bt(b->getAngularVelocity());
  return angular_velocity_;
}

void Rigidbody::set_angular_velocity(const Vec3& w) {
  angular_velocity_ = freeze_rotation ? Vec3{} : w;
  if (proxy_ < 0) return;
  if (btRigidBody* b = body_of(*this)) {
    b->setAngularVelocity(to_bt(angular_velocity_));
    b->activate(true);
  }
}

void Rigidbody::add_force(const Vec3& force, ForceMode mode) {
  if (proxy_ < 0) return;
  btRigidBody* b = body_of(*this);
  if (!b) return;  // kinematic bodies and bodies without colliders take no forces
  btVector3 f = to_bt(force);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet multiplies a force by the inverse mass, so dividing by it first cancels the mass:
      // at mass 2 an acceleration of 3 becomes a force of 6. A zero inverse mass would divide by
      // zero.
      if (b->getInvMass() > 0) b->applyCentralForce(f / b->getInvMass());
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      b->setLinearVelocity(b->getLinearVelocity() + f);
      break;
  }
  b->activate(true);
}

void Rigidbody::add_torque(const Vec3& torque, ForceMode mode) {
  if (proxy_ < 0 || freeze_rotation) return;
  btRigidBody* b = body_of(*this);
  if (!b) return;
  btVector3 t = to_bt(torque);
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(t);
      break;
    case ForceMode::Acceleration: {
      // Torque that gives this angular acceleration: the world inertia tensor times it.
      btMatrix3x3 inv = b->getInvInertiaTensorWorld();
      // A singular tensor, as when the inverse inertia is zero, cannot be inverted and gets no
      // torque.
      if (std::fabs(inv.determinant()) > 1e-12f) b->applyTorque(inv.inverse() * t);
      break;
    }
    case ForceMode::Impulse:
      b->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t);
      break;
  }
  b->activate(true);
}

void Rigidbody::add_explosion_force(float force, const Vec3& position, float radius,
                                    float upwards_modifier, ForceMode mode) {
  if (proxy_ < 0) return;
  btRigidBody* b = body_of(*this);
  if (!b) return;
  Vec3 com = from_bt(b->getCenterOfMassPosition());
  float d = distance(com, position);
  if (radius > 0 && d > radius) return;
  // With radius 10 and distance 4 the factor is 0.6, so a force of 100 pushes with 60. Distance is
  // taken from the real position, direction from the lowered point.
  float falloff = radius > 0 ? 1.0f - d / radius : 1.0f;
  Vec3 from = position - Vec3{0, upwards_modifier, 0};
  Vec3 dir = (com - from).normalized();
  if (dir.sqr_length() == 0) dir = Vec3::up();
  add_force(dir * (force * falloff), mode);
}

Vec3 Rigidbody::world_center_of_mass() const {
  if (proxy_ >= 0)
    if (btRigidBody* b = body_of(*this)) return from_bt(b->getCenterOfMassPosition());
  return transform().position();
}

bool Rigidbody::is_sleeping() const {
  if (proxy_ < 0) return false;
  btRigidBody* b = body_of(*this);
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wake_up() {
  if (proxy_ < 0) return;
  if (btRigidBody* b = body_of(*this)) b->activate(true);
}

}  // namespace corvane
