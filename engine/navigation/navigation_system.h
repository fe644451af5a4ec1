#pragma once
// The navigation of a World: got with world.system<NavigationSystem>(). It holds the nav mesh
// and a Detour crowd that moves every NavMeshAgent once per frame, after update, by the
// scaled delta (so agents stand still at time scale 0).
#include <memory>
#include <string>
#include <string_view>

#include "engine/navigation/nav_mesh.h"
#include "engine/runtime/world.h"

namespace corvane {

class NavMeshAgent;
struct NavigationState;

class NavigationSystem : public WorldSystem {
 public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;

  void post_update(World& world) override;

  // Agents already registered are placed on the new mesh.
  void set_nav_mesh(std::shared_ptr<const NavMesh> mesh);
  const std::shared_ptr<const NavMesh>& nav_mesh() const;

  // Builds the nav mesh of the walkable static colliders under root, or takes it from the
  // cache when this layout was built before with the same geometry. False (and a log line)
  // when nothing walkable comes out.
  bool build(const GameObject& root, const NavMeshBuildSettings& settings,
             std::string_view layout_id = {});
  bool build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
             std::string_view layout_id = {});
  // The same on a worker thread; the mesh is set between frames. With synchronous builds
  // (headless runs, whose frames must not depend on a worker's timing) it is built at once.
  void build_async(NavMeshGeometry geometry, const NavMeshBuildSettings& settings,
                   const std::string& layout_id = {});
  void set_synchronous_builds(bool synchronous) { synchronous_builds_ = synchronous; }
  bool build_pending() const;

  // Advances the crowd by dt now (post_update calls it with the frame's scaled delta).
  void update_agents(float dt);

  // Agents standing on the mesh as crowd members.
  int agent_count() const;

  // For NavMeshAgent.
  void add_agent(NavMeshAgent& agent);
  void remove_agent(NavMeshAgent& agent);
  NavigationState& state() { return *state_; }

 private:
  std::shared_ptr<NavigationState> state_;
  bool synchronous_builds_ = false;
};

}  // namespace corvane
