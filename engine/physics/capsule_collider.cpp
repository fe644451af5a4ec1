/*
 * Copies the capsule's dimensions and axis into the shape description that physics builds from.
 */
#include "engine/physics/capsule_collider.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(CapsuleCollider);

ShapeDesc CapsuleCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Capsule;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
  return d;
}

}  // namespace corvane
