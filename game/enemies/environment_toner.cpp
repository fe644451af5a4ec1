#include "game/enemies/environment_toner.h"

#include <vector>

#include "engine/physics/mesh_collider.h"
#include "engine/runtime/world.h"

namespace corvane::game {

CORVANE_REGISTER_COMPONENT(EnvironmentToner);

// The renderer draws no shadows, so a mesh's shadow flags have nothing to switch; what is left
// to strip is the colliders, on meshes and elsewhere alike. Active objects only, as every
// scene-wide lookup.
void EnvironmentToner::start() {
  std::vector<MeshCollider*> colliders;
  world().find_objects_of_type<MeshCollider>(colliders);
  for (MeshCollider* c : colliders) world().destroy(*c);
}

}  // namespace corvane::game
