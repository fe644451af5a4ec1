#pragma once
// Private to engine/navigation: the Detour side. Never include it from game code.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>

#include "engine/navigation/nav_mesh.h"

namespace corvane {

struct NavMeshFree {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct NavQueryFree {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdFree {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

struct NavMeshData {
  std::unique_ptr<dtNavMesh, NavMeshFree> mesh;
  std::unique_ptr<dtNavMeshQuery, NavQueryFree> query;  // main thread only
  dtQueryFilter filter;
  NavMeshBuildSettings settings;
  int polygons = 0;
};

inline const float* as_floats(const Vec3& v) {
  return &v.x;
}
inline Vec3 to_vec3(const float* f) {
  return {f[0], f[1], f[2]};
}

}  // namespace corvane

#include <thread>
#include <vector>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/runtime/handle.h"
#include "engine/runtime/world.h"

namespace corvane {

inline constexpr int kMaxCrowdAgents = 256;
inline constexpr float kMaxAgentRadius = 4.0f;

struct NavigationState {
  explicit NavigationState(World& w) : world(w) {}
  World& world;
  std::shared_ptr<const NavMesh> mesh;
  std::unique_ptr<dtCrowd, CrowdFree> crowd;
  std::vector<Ref<NavMeshAgent>> agents;  // every enabled agent, on the mesh or waiting for one
  std::vector<dtPolyRef> path_buffer = std::vector<dtPolyRef>(1024);
  std::vector<std::thread> workers;
  int builds_pending = 0;

  // Half size of the box searched for the mesh around a point.
  Vec3 extent_for(const NavMeshAgent& a) const {
    return {std::max(2.0f, a.radius * 4), std::max(4.0f, a.height * 2),
            std::max(2.0f, a.radius * 4)};
  }
  void place(NavMeshAgent& a);
  void unplace(NavMeshAgent& a);
  void apply_params(NavMeshAgent& a, bool force);
  const dtCrowdAgent* agent(const NavMeshAgent& a) const {
    return crowd && a.crowd_index_ >= 0 ? crowd->getAgent(a.crowd_index_) : nullptr;
  }
};

}  // namespace corvane
