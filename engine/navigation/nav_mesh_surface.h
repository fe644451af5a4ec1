#pragma once
// Put on an environment's root: when the environment is created, the walkable static
// colliders under it become the nav mesh (taken from the cache when the layout was built
// before with the same geometry).
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/registry.h"

namespace corvane {

class NavMeshSurface : public Component {
  CORVANE_COMPONENT(NavMeshSurface)

 public:
  static void describe(ComponentDescriber<NavMeshSurface>& d) {
    d.field<&NavMeshSurface::layout_id>("layout_id")
        .field<&NavMeshSurface::agent_radius>("agent_radius")
        .field<&NavMeshSurface::agent_height>("agent_height")
        .field<&NavMeshSurface::agent_climb>("agent_climb")
        .field<&NavMeshSurface::agent_max_slope>("agent_max_slope")
        .field<&NavMeshSurface::layer_mask>("layer_mask")
        .field<&NavMeshSurface::build_in_background>("build_in_background");
  }
  std::string layout_id;  // empty: the object's name
  float agent_radius = 0.5f;
  float agent_height = 2.0f;
  float agent_climb = 0.4f;
  float agent_max_slope = 45.0f;
  int32_t layer_mask = -1;  // layers whose colliders count; -1 is all
  bool build_in_background = false;

  // Builds now (awake does it too).
  bool build();

 protected:
  void awake() override;
};

}  // namespace corvane
