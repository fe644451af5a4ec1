/*
 * Holds a triangle mesh and hands it out in two forms: shape() lends pointers to the live vectors
 * with a revision number, and append_world_triangles() copies the surface into world space.
 * Replacing the triangles raises the revision, which marks the lent data as changed.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/runtime/transform.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(MeshCollider);

void MeshCollider::set_triangles(std::vector<Vec3> new_vertices, std::vector<int32_t> new_indices) {
  vertices = std::move(new_vertices);
  indices = std::move(new_indices);
  ++revision_;
}

ShapeDesc MeshCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Mesh;
  d.vertices = &vertices;
  d.indices = &indices;
  d.mesh_revision = revision_;
  return d;
}

bool MeshCollider::append_world_triangles(std::vector<Vec3>& out_vertices,
                                          std::vector<int32_t>& out_indices) const {
  const Transform& t = transform();
  // Shifts this mesh's indices past vertices already in the output: with 8 present, local index 2
  // is written as 10.
  const int32_t base = static_cast<int32_t>(out_vertices.size());
  for (const Vec3& v : vertices) out_vertices.push_back(t.transform_point(v));
  const int32_t n = static_cast<int32_t>(vertices.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] < 0 || indices[i] >= n || indices[i + 1] < 0 || indices[i + 1] >= n ||
        indices[i + 2] < 0 || indices[i + 2] >= n)
      continue;  // the physics world logs these once
    for (int k = 0; k < 3; ++k) out_indices.push_back(base + indices[i + k]);
  }
  return true;
}

}  // namespace corvane
