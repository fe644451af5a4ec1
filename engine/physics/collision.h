#pragma once
// What on_collision_enter receives: the other side of a contact that just began.
#include <array>

#include "engine/physics/physics_types.h"

namespace corvane {

struct ContactPoint {
  Vec3 point;
  Vec3 normal;           // points from the other collider toward the receiver
  float separation = 0;  // negative while penetrating
};

struct Collision {
  Ref<Collider> collider;       // the other collider
  Ref<GameObject> game_object;  // its object
  Ref<Rigidbody> rigidbody;     // its body, if any
  Vec3 relative_velocity;       // the other's velocity minus the receiver's
  Vec3 impulse;                 // total impulse the solver applied this step
  std::array<ContactPoint, 4> contacts{};
  int contact_count = 0;
};

}  // namespace corvane
