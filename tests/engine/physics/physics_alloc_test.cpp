// Physics steps, queries and the crowd run every frame, so in steady state they must not
// allocate. Its own program: it counts allocations with support/alloc_counter.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/physics.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "support/alloc_counter.h"

namespace corvane {
namespace {

// A bullet crossing the level back and forth by its transform.
class Shuttle : public Component {
  CORVANE_COMPONENT(Shuttle)

 public:
  // The sign is the direction of travel: fixed_update negates it at each end.
  float speed = 150;

 protected:
  void fixed_update() override {
    Vec3 p = transform().position() + Vec3{0, 0, speed * time().delta()};
    // The comparison is strict and the position is clamped, so a turned bullet sits at exactly 15
    // and its next step moves inward. Left beyond the limit, it could reverse again before getting
    // back inside.
    if (std::fabs(p.z) > 15) {
      speed = -speed;
      p.z = std::clamp(p.z, -15.0f, 15.0f);
    }
    transform().set_position(p);
  }
};

// Walks between two points, turning round on arrival.
class Patrol : public Component {
  CORVANE_COMPONENT(Patrol)

 public:
  Vec3 a, b;
  // Which end the next set_destination call gets, not the one being walked to. It starts true
  // because a soldier is placed at a.
  bool to_b = true;

 protected:
  void update() override {
    auto* agent = game_object().get_component<NavMeshAgent>();
    // A new agent has no path, so this also sends it on its first walk. One still without a path
    // at the next update is sent to the other end. The agent must be on the same object.
    if (!agent->has_path() || agent->remaining_distance() < 0.3f) {
      agent->set_destination(to_b ? b : a);
      to_b = !to_b;
    }
  }
};

// Casts the gun's ray every frame.
class Gun : public Component {
  CORVANE_COMPONENT(Gun)

 public:
  // Both result vectors are members so that their capacity survives between frames; locals would
  // allocate again whenever a query found something.
  std::vector<RaycastHit> hits;
  std::vector<Collider*> near;
  int seen = 0;

 protected:
  void update() override {
    seen += raycast(world(), {0, 1, -19}, Vec3{0.1f, 0, 1} * 1000, 1500).has_value();
    world().system<PhysicsWorld>().raycast_all({0, 1, -19}, {0, 0, 1}, 100, hits);
    world().system<PhysicsWorld>().overlap_sphere({0, 1, 0}, 3, near);
  }
};

TEST(PhysicsAllocation, SteadyStateFramesDoNotAllocate) {
  World world;
  GameObject& level = world.create_object("level");
  GameObject& floor = world.create_object("floor", &level);
  floor.transform().set_position({0, -0.5f, 0});
  floor.add_component<BoxCollider>()->size = {40, 1, 40};
  for (int i = 0; i < 8; ++i) {
    GameObject& wall = world.create_object("cover", &level);
    // Cover stands between the patrol ends at z -12 and 12, and the bullets at x -5 and 9 cross a
    // wall.
    wall.transform().set_position({-12.0f + i * 3.5f, 1, 4});
    wall.add_component<BoxCollider>()->size = {1, 2, 0.1f};
  }
  ASSERT_TRUE(world.system<NavigationSystem>().build(level, NavMeshBuildSettings{}, "alloc"));
  for (int i = 0; i < 10; ++i) {
    GameObject& crate = world.create_object("crate");
    crate.transform().set_position({-9.0f + i * 2, 3, -8});
    crate.add_component<BoxCollider>();
    crate.add_component<Rigidbody>();
    GameObject& bullet = world.create_object("bullet");
    bullet.transform().set_position({-9.0f + i * 2, 1, -15});
    auto* s = bullet.add_component<SphereCollider>();
    s->radius = 0.05f;
    s->is_trigger = true;
    bullet.add_component<Rigidbody>()->is_kinematic = true;
    bullet.add_component<Shuttle>();
  }
  for (int i = 0; i < 30; ++i) {
    GameObject& soldier = world.create_object("soldier");
    // Soldiers 10 to 19 and 20 to 29 start on the same ten spots, so the crowd has overlapping
    // agents to handle.
    soldier.transform().set_position({-15.0f + (i % 10) * 3, 0, i < 10 ? -12.0f : 12.0f});
    soldier.add_component<NavMeshAgent>();
    auto* p = soldier.add_component<Patrol>();
    p->a = soldier.transform().position();
    p->b = {p->a.x, 0, -p->a.z};
  }
  world.create_object("gun").add_component<Gun>();
  world.step_frames(300, 1.0f / 60.0f);  // crates settle, every pair has been seen
  // Read only after the warm-up, since setup and first-time buffer growth do allocate.
  long before = allocation_count();
  world.step_frames(300, 1.0f / 60.0f);
  EXPECT_EQ(allocation_count() - before, 0);
}

}  // namespace
}  // namespace corvane
