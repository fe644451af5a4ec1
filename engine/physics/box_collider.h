/*
 * Declares a box collider whose size is added to the settings that all colliders describe.
 */
#pragma once
#include "engine/physics/collider.h"

namespace corvane {

class BoxCollider : public Collider {
  CORVANE_COMPONENT(BoxCollider)

 public:
  static void describe(ComponentDescriber<BoxCollider>& d) {
    describe_common(d);
    d.field<&BoxCollider::size>("size");
  }
  // Full edge lengths in local space, before the transform's scale; half reaches each way from
  // center.
  Vec3 size{1, 1, 1};

  ShapeDesc shape() const override;
  bool append_world_triangles(std::vector<Vec3>& vertices,
                              std::vector<int32_t>& indices) const override;
};

}  // namespace corvane
