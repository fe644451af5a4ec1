/*
 * Hands the physics code a sphere description built from the current radius.
 */
#include "engine/physics/sphere_collider.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(SphereCollider);

ShapeDesc SphereCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Sphere;
  d.radius = radius;
  return d;
}

}  // namespace corvane
