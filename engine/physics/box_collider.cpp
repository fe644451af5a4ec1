/*
 * Describes a box to the physics code by its size, and can also write it out as world-space
 * triangles. The triangles are appended to the caller's lists, so several colliders can share one
 * pair of lists.
 */
#include "engine/physics/box_collider.h"

#include "engine/runtime/transform.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(BoxCollider);

ShapeDesc BoxCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Box;
  d.size = size;
  return d;
}

bool BoxCollider::append_world_triangles(std::vector<Vec3>& vertices,
                                         std::vector<int32_t>& indices) const {
  const Transform& t = transform();
  const Vec3 half = size * 0.5f;
  const Vec3 mid = t.transform_point(center);
  // Each face: its axis and side; the winding is fixed afterwards so normals point outward.
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      // The next two axes in cyclic order span the face: for axis 0 they are 1 and 2.
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      Vec3 corners[4];
      // Walks around the face, which makes corners 0 and 2 opposite and their midpoint the face's
      // centre.
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        Vec3 local = center;
        local[axis] += side * half[axis];
        local[u] += su[k] * half[u];
        local[v] += sv[k] * half[v];
        corners[k] = t.transform_point(local);
      }
      Vec3 face_mid = (corners[0] + corners[2]) * 0.5f;
      Vec3 normal = cross(corners[1] - corners[0], corners[2] - corners[0]);
      // The test runs in world space, so it also holds under a mirroring scale, which reverses the
      // winding.
      bool flip = dot(normal, face_mid - mid) < 0;
      // Indices start after the vertices already in the list.
      int32_t base = static_cast<int32_t>(vertices.size());
      for (const Vec3& c : corners) vertices.push_back(c);
      const int32_t order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
      for (int32_t k : order[flip ? 1 : 0]) indices.push_back(base + k);
    }
  }
  return true;
}

}  // namespace corvane
