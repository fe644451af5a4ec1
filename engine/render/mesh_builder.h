#pragma once
// Unit primitive meshes, as mainstream engines size them: box 1 x 1 x 1, sphere diameter 1,
// capsule and cylinder diameter 1 and height 2 along Y, quad 1 x 1 in the XY plane facing -Z.
#include <cstdint>
#include <vector>

#include "engine/render/primitive_renderer.h"

namespace corvane {

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
};

MeshData build_primitive(PrimitiveShape shape);

}  // namespace corvane
