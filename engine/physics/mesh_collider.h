#pragma once
// A static triangle mesh for level geometry. Content gives `vertices` (local space) and
// `indices` (three per triangle); code can call set_triangles. Triangles wind clockwise seen
// from outside. On a dynamic body it stays static: Bullet has no moving concave meshes.
#include "engine/physics/collider.h"

namespace corvane {

class MeshCollider : public Collider {
  CORVANE_COMPONENT(MeshCollider)

 public:
  static void describe(ComponentDescriber<MeshCollider>& d) {
    describe_common(d);
    d.field<&MeshCollider::vertices>("vertices").field<&MeshCollider::indices>("indices");
  }
  std::vector<Vec3> vertices;
  std::vector<int32_t> indices;

  // Replaces the mesh; the physics world rebuilds it before the next query or step.
  void set_triangles(std::vector<Vec3> new_vertices, std::vector<int32_t> new_indices);
  // Call after editing `vertices` or `indices` in place.
  void mark_changed() { ++revision_; }

  ShapeDesc shape() const override;
  bool append_world_triangles(std::vector<Vec3>& out_vertices,
                              std::vector<int32_t>& out_indices) const override;

 private:
  uint64_t revision_ = 0;
};

}  // namespace corvane
