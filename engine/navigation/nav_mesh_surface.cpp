/*
 * Gathers the colliders under its object and hands them with the agent settings to the navigation
 * system, on awake or on request.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include "engine/navigation/navigation_system.h"
#include "engine/runtime/game_object.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(NavMeshSurface);

void NavMeshSurface::awake() {
  build();
}

bool NavMeshSurface::build() {
  NavMeshBuildSettings s;
  s.agent_radius = agent_radius;
  s.agent_height = agent_height;
  s.agent_climb = agent_climb;
  s.agent_max_slope = agent_max_slope;
  const std::string& id = layout_id.empty() ? game_object().name() : layout_id;
  // Collected here on the calling thread even for a background build, so the worker gets plain
  // geometry. A mask of -1 converts to all 32 bits set.
  NavMeshGeometry g = NavMeshGeometry::collect(game_object(), static_cast<uint32_t>(layer_mask));
  auto& nav = world().system<NavigationSystem>();
  if (build_in_background) {
    // True here means the build was handed over; a later failure is just logged.
    nav.build_async(std::move(g), s, id);
    return true;
  }
  return nav.build(g, s, id);
}

}  // namespace corvane
