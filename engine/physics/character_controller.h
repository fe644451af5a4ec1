#pragma once
// A capsule moved by code: move() slides along what it hits instead of passing through.
// It is a collider too (queries and triggers see it), and it is not pushed by bodies.
#include "engine/physics/collider.h"

namespace corvane {

enum CollisionFlags : uint8_t {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

class CharacterController : public Collider {
  CORVANE_COMPONENT(CharacterController)

 public:
  static void describe(ComponentDescriber<CharacterController>& d) {
    d.field<&CharacterController::center>("center")
        .field<&CharacterController::radius>("radius")
        .field<&CharacterController::height>("height")
        .field<&CharacterController::slope_limit>("slope_limit")
        .field<&CharacterController::skin_width>("skin_width");
  }
  float radius = 0.5f;
  float height = 2.0f;
  float slope_limit = 45.0f;  // degrees; flatter ground counts as below
  float skin_width = 0.02f;

  // Moves by delta, sliding along solid colliders; returns what it touched (CollisionFlags).
  uint8_t move(const Vec3& delta);
  // The motion of the last move divided by the frame's delta time.
  Vec3 velocity() const { return velocity_; }
  bool is_grounded() const { return grounded_; }
  uint8_t collision_flags() const { return flags_; }

  ShapeDesc shape() const override;

 private:
  Vec3 velocity_{};
  bool grounded_ = false;
  uint8_t flags_ = kCollidedNone;
};

}  // namespace corvane
