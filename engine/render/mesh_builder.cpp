/*
 * Builds the vertex and index lists of each primitive shape, fresh on every call. Flat faces come
 * from add_quad; round surfaces come from lathe, which sweeps a profile of rings about Y, and the
 * cylinder closes that surface with two caps. add_quad and lathe append to the mesh they are given
 * and offset their indices by the vertices already in it, so several parts can go into one mesh.
 */
#include "engine/render/mesh_builder.h"

#include <array>
#include <cmath>

namespace corvane {
namespace {

// du and dv are whole edges, so origin is a corner and not the middle. The triangles run
// counterclockwise about du x dv; n is only stored and does not affect the winding, so the caller
// picks the order of du and dv.
void add_quad(MeshData& m, Vec3 origin, Vec3 du, Vec3 dv, Vec3 n) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    Vec3 p = origin + du * uv[i][0] + dv * uv[i][1];
    m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, uv[i][0], 1 - uv[i][1]});
  }
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
  MeshData m;
  const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  for (int a = 0; a < 3; ++a) {
    // The axes are taken in a cycle so that u x v = n. The opposite face swaps u and v, which
    // turns its winding outward too.
    Vec3 n = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
    add_quad(m, n * 0.5f - u * 0.5f - v * 0.5f, u, v, n);
    add_quad(m, -n * 0.5f - u * 0.5f - v * 0.5f, v, u, -n);
  }
  return m;
}

// A surface of revolution about Y: rings from bottom to top, each (radius, y), normals given.
void lathe(MeshData& m, const std::vector<std::array<float, 4>>& rings, int segments) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (size_t r = 0; r < rings.size(); ++r) {
    auto [radius, y, nr, ny] = rings[r];
    // One vertex more than there are segments: the first and last share a position but carry u = 0
    // and u = 1, so the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float c = std::cos(a), sn = std::sin(a);
      // At least two rings are needed, since v divides by rings.size() - 1.
      m.vertices.push_back({radius * c, y, radius * sn, nr * c, ny, nr * sn,
                            static_cast<float>(s) / static_cast<float>(segments),
                            1 - static_cast<float>(r) / static_cast<float>(rings.size() - 1)});
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r + 1 < rings.size(); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // b lies one ring above a. With the rings given from bottom to top, both triangles face away
      // from the axis.
      uint32_t a = base + r * row + s, b = a + row;
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
}

MeshData sphere_like(float half_height, int segments, int rings_per_cap) {
  // Hemispheres of radius 0.5 joined by a straight part of height 2 * half_height.
  std::vector<std::array<float, 4>> rings;
  for (int i = 0; i <= rings_per_cap; ++i) {
    float t = -kPi / 2 + kPi / 2 * static_cast<float>(i) / static_cast<float>(rings_per_cap);
    rings.push_back(
        {0.5f * std::cos(t), -half_height + 0.5f * std::sin(t), std::cos(t), std::sin(t)});
  }
  // The ring at t = 0 is made again here, at the upper height. lathe joins it to the last ring of
  // the lower cap: that is the capsule's straight wall, and a band of no area when half_height is
  // 0.
  for (int i = 0; i <= rings_per_cap; ++i) {
    float t = kPi / 2 * static_cast<float>(i) / static_cast<float>(rings_per_cap);
    rings.push_back(
        {0.5f * std::cos(t), half_height + 0.5f * std::sin(t), std::cos(t), std::sin(t)});
  }
  MeshData m;
  lathe(m, rings, segments);
  return m;
}

MeshData cylinder(int segments) {
  MeshData m;
  lathe(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
  for (float y : {-1.0f, 1.0f}) {
    auto centre = static_cast<uint32_t>(m.vertices.size());
    // y is -1 or 1, so it serves as both the height and the normal. The caps need rim vertices of
    // their own because the side's normals point outward.
    m.vertices.push_back({0, y, 0, 0, y, 0, 0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      m.vertices.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a), 0, y, 0,
                            0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // Both caps wound to face out, as the sides are, so either may be culled from inside.
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
      if (y < 0)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
      else
        m.indices.insert(m.indices.end(), {centre, centre + 2 + s, centre + 1 + s});
  }
  return m;
}

}  // namespace

MeshData build_primitive(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Box:
      return box();
    case PrimitiveShape::Sphere:
      return sphere_like(0, 24, 8);
    case PrimitiveShape::Capsule:
      // 0.5 of straight half plus the 0.5 cap radius puts the ends at y = -1 and 1.
      return sphere_like(0.5f, 20, 6);
    case PrimitiveShape::Cylinder:
      return cylinder(24);
    case PrimitiveShape::Quad: {
      MeshData m;
      add_quad(m, {-0.5f, -0.5f, 0}, Vec3::right(), Vec3::up(), Vec3::back());
      return m;
    }
  }
  // Reached only by a value outside the cases above, which gets a box.
  return box();
}

}  // namespace corvane
