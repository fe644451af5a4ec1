// Nav-mesh build for a level layout, and a crowd of 30 agents stepped per frame.
#include <benchmark/benchmark.h>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"

namespace corvane {
namespace {

// 80 x 80 ground with 40 obstacles (cover, pillars, walls), like a mission environment.
GameObject& build_layout(World& world) {
  // The returned root belongs to the world, so the reference must not outlive it.
  GameObject& root = world.create_object("env");
  GameObject& ground = world.create_object("ground", &root);
  // The ground box is 1 thick, so its top lies at y = 0, and the 2 high obstacles centred at y = 1
  // stand on it.
  ground.transform().set_position({0, -0.5f, 0});
  ground.add_component<BoxCollider>()->size = {80, 1, 80};
  for (int i = 0; i < 40; ++i) {
    GameObject& o = world.create_object("cover", &root);
    float x = static_cast<float>((i * 37) % 70) - 35, z = static_cast<float>((i * 53) % 70) - 35;
    o.transform().set_position({x, 1, z});
    o.transform().set_euler_angles({0, static_cast<float>(i * 29 % 180), 0});
    // Widths run from 1 to 5 and depths from 1 to 3: i = 9 gives 5 by 1, a wall.
    o.add_component<BoxCollider>()->size = {1.0f + (i % 5), 2, 1.0f + (i % 3)};
  }
  return root;
}

void BM_NavMeshBuild(benchmark::State& state) {
  World world;
  GameObject& root = build_layout(world);
  // Collected once outside the loop, so the timing covers the build and not the walk over the
  // objects.
  NavMeshGeometry g = NavMeshGeometry::collect(root);
  for (auto _ : state) {
    auto result = NavMeshBuilder::build(g, NavMeshBuildSettings{});
    if (!result.mesh) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result.mesh);
  }
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_Crowd30(benchmark::State& state) {
  World world;
  GameObject& root = build_layout(world);
  NavigationSystem& nav = world.system<NavigationSystem>();
  if (!nav.build(root, NavMeshBuildSettings{}, "bench")) state.SkipWithError("no nav mesh");
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 30; ++i) {
    GameObject& o = world.create_object("soldier");
    // Three rows of ten, 1.5 apart, starting from the corner at (-30, -30).
    o.transform().set_position({-30.0f + (i % 10) * 1.5f, 0, -30.0f + (i / 10) * 1.5f});
    agents.push_back(o.add_component<NavMeshAgent>());
  }
  int frame = 0;
  for (auto _ : state) {
    // Every agent is handed a new destination now and then, as soldiers change positions.
    if (frame % 120 == 0)
      for (size_t i = 0; i < agents.size(); ++i) {
        // Flips every 120 frames: -1 for frames 0 to 119, then +1. At frame 120 agent 12 is sent
        // to x = 30 - 3 = 27, z = 30 - 1.5 = 28.5.
        float s = (frame / 120 % 2 ? 1.0f : -1.0f);
        agents[i]->set_destination({s * 30.0f - (i % 10) * 1.5f, 0, s * 30.0f - (i / 10) * 1.5f});
      }
    // Called directly instead of stepping the world, so other systems stay out of the figure.
    nav.update_agents(1.0f / 60.0f);
    ++frame;
  }
}
BENCHMARK(BM_Crowd30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane
