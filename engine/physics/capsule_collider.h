/*
 * Declares a capsule collider with its dimensions and axis on top of the common collider settings.
 */
#pragma once
#include "engine/physics/collider.h"

namespace corvane {

class CapsuleCollider : public Collider {
  CORVANE_COMPONENT(CapsuleCollider)

 public:
  static void describe(ComponentDescriber<CapsuleCollider>& d) {
    describe_common(d);
    d.field<&CapsuleCollider::radius>("radius")
        .field<&CapsuleCollider::height>("height")
        .field<&CapsuleCollider::direction>("direction");
  }
  float radius = 0.5f;
  // The defaults leave a straight middle of 1.0 between the two caps.
  float height = 2.0f;    // end to end, caps included
  int32_t direction = 1;  // 0 = X, 1 = Y, 2 = Z

  ShapeDesc shape() const override;
};

}  // namespace corvane
