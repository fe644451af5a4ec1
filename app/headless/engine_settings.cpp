#include "app/headless/engine_settings.h"

#include "engine/navigation/nav_mesh_bake.h"
#include "engine/navigation/navigation_system.h"
#include "engine/scenes/scene_manager.h"
#include "engine/store/store.h"

namespace corvane::app {

namespace {
// A run given a data folder keeps its bakes there; a headless or autoplayed run without one keeps
// them in the build tree, never in the player's folders; a window run a player plays uses the
// player's data folder.
std::filesystem::path bake_folder(const Options& o, bool headless) {
  if (!o.data_dir.empty()) return std::filesystem::path(o.data_dir) / "navmesh";
  if (headless || o.autoplay) return NavMeshBakes::build_folder();
  return Store::default_path(std::nullopt).parent_path() / "navmesh";
}
}  // namespace

void apply_engine_settings(World& world, const Options& options, bool headless) {
  NavMeshBakes::set_folder(bake_folder(options, headless));
  set_reproducible(world, headless);
}

void set_reproducible(World& world, bool reproducible) {
  world.system<NavigationSystem>().set_synchronous_builds(reproducible);
  world.system<SceneManager>().set_fixed_load_frames(reproducible ? kHeadlessLoadFrames : 0);
}

}  // namespace corvane::app
