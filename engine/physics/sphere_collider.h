/*
 * A collider that adds a radius to the common collider fields and reports itself as a sphere.
 */
#pragma once
#include "engine/physics/collider.h"

namespace corvane {

class SphereCollider : public Collider {
  CORVANE_COMPONENT(SphereCollider)

 public:
  static void describe(ComponentDescriber<SphereCollider>& d) {
    describe_common(d);
    d.field<&SphereCollider::radius>("radius");
  }
  float radius = 0.5f;

  ShapeDesc shape() const override;
};

}  // namespace corvane
