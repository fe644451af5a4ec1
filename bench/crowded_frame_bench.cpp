// The crowded mission frame: 30 soldiers walking a nav mesh (capsules on kinematic bodies, each
// looking itself up and messaging now and then), 4 vehicles driven round by code, 50 swept
// bullets, a 40-obstacle level, crowd and physics. One frame at 60 fps. Goal: 0.5 ms or less.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/physics.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/world.h"

namespace corvane {
namespace {

// Walks from goal to goal and messages itself through make_damage, which describe registers under
// the name that send uses. Health only falls and nothing here acts on it, so no soldier drops out.
class Soldier : public Component {
  CORVANE_COMPONENT(Soldier)
 public:
  static void describe(ComponentDescriber<Soldier>& d) {
    d.op<&Soldier::make_damage>("make_damage");
  }
  int index = 0;
  float health = 100;
  void make_damage(float amount) { health -= amount; }

 protected:
  void update() override {
    NavMeshAgent* agent = game_object().get_component<NavMeshAgent>();
    if (agent && agent->remaining_distance() < 0.5f) {
      // Goals lie on a circle of radius 30, inside the ground's half width of 40. The index
      // spreads them 0.7 radians apart and the clock moves them on, so arriving yields a new goal.
      const float a = static_cast<float>(index) * 0.7f + static_cast<float>(time().time());
      agent->set_destination({std::sin(a) * 30, 0, std::cos(a) * 30});
    }
    // With indices 0 to 29, one soldier sends in each frame: number 7 in frames 7, 37 and 67.
    if (time().frame_count() % 30 == index) send("make_damage"_n, Value(1.0f));
  }
};
CORVANE_REGISTER_COMPONENT(Soldier);

class Driven : public Component {
  CORVANE_COMPONENT(Driven)
 public:
  float phase = 0;

 protected:
  void update() override {
    // The position comes from the clock, not from the previous position, so the path cannot drift.
    // At 0.3 radians a second a lap takes about 21 seconds.
    const float a = phase + static_cast<float>(time().time()) * 0.3f;
    transform().set_position({std::sin(a) * 25, 0.75f, std::cos(a) * 25});
    // 57.3 turns radians into degrees, and 90 more points along the circle: at a = 0 the body is
    // at z 25, moving towards +x, with yaw 90.
    transform().set_euler_angles({0, a * 57.3f + 90, 0});
  }
};
CORVANE_REGISTER_COMPONENT(Driven);

class Bullet : public Component {
  CORVANE_COMPONENT(Bullet)
 public:
  Vec3 velocity;

 protected:
  void update() override {
    transform().translate(velocity * time().delta(), Space::World);
    // At 120 units a second and 60 fps a bullet covers 2 units a frame, so it passes 45 in its
    // 23rd frame and starts again; the number in flight stays constant.
    if (transform().position().length() > 45) transform().set_position({0, 1.2f, 0});
  }
};
CORVANE_REGISTER_COMPONENT(Bullet);

void build_level(World& world, GameObject& root) {
  GameObject& ground = world.create_object("ground", &root);
  ground.transform().set_position({0, -0.5f, 0});
  ground.add_component<BoxCollider>()->size = {80, 1, 80};
  for (int i = 0; i < 40; ++i) {
    GameObject& o = world.create_object("cover", &root);
    // The remainders scatter the boxes identically in each run, between -35 and 34: i = 1 gives x
    // 2 and z 18.
    const float x = static_cast<float>((i * 37) % 70) - 35,
                z = static_cast<float>((i * 53) % 70) - 35;
    o.transform().set_position({x, 1, z});
    o.transform().set_euler_angles({0, static_cast<float>(i * 29 % 180), 0});
    o.add_component<BoxCollider>()->size = {1.0f + (i % 5), 2, 1.0f + (i % 3)};
  }
}

void BM_CrowdedFrame(benchmark::State& state) {
  World world;
  GameObject& env = world.create_object("env");
  build_level(world, env);
  if (!world.system<NavigationSystem>().build(env, NavMeshBuildSettings{}, "crowded_bench"))
    state.SkipWithError("no nav mesh");
  for (int i = 0; i < 30; ++i) {
    GameObject& o = world.create_object("soldier");
    o.set_tag("enemy_soldier");
    o.transform().set_position({-30.0f + (i % 10) * 1.5f, 0, -30.0f + (i / 10) * 1.5f});
    o.add_component<CapsuleCollider>()->height = 1.8f;
    o.add_component<Rigidbody>()->is_kinematic = true;
    o.add_component<NavMeshAgent>();
    o.add_component<Soldier>()->index = i;
  }
  for (int i = 0; i < 4; ++i) {
    GameObject& o = world.create_object("humvee");
    o.set_tag("Enemy");
    o.add_component<BoxCollider>()->size = {2, 1.5f, 4};
    o.add_component<Rigidbody>()->is_kinematic = true;
    o.add_component<Driven>()->phase = static_cast<float>(i) * 1.57f;
  }
  for (int i = 0; i < 50; ++i) {
    GameObject& o = world.create_object("bullet");
    o.transform().set_position({0, 1.2f, 0});
    auto* c = o.add_component<SphereCollider>();
    c->radius = 0.05f;
    c->is_trigger = true;
    o.add_component<Rigidbody>()->is_kinematic = true;
    const float a = static_cast<float>(i) * 0.5f;
    o.add_component<Bullet>()->velocity = {std::sin(a) * 120, 0, std::cos(a) * 120};
  }
  // Two seconds run untimed first, so the bullets have already been sent back to the start several
  // times when measuring begins.
  world.step_frames(120, 1.0f / 60);
  for (auto _ : state) world.step(1.0f / 60);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CrowdedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane
