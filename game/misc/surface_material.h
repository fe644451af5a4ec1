#pragma once
// The kind of surface an object is, as authored; nothing reads it.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

class SurfaceMaterial : public Component {
  CORVANE_COMPONENT_AS(SurfaceMaterial, "MaterialType")
 public:
  static void describe(ComponentDescriber<SurfaceMaterial>& d);

  // Authored: content fields, in registration order.
  int32_t type_of_material = 0;
};

}  // namespace corvane::game
