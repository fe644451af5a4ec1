// Ray casts into a level of 300 colliders, and a physics step with moving bodies and bullets.
#include <benchmark/benchmark.h>

#include "engine/physics/physics.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"

namespace corvane {
namespace {

// A floor, 299 boxes of mixed sizes and layers (some triggers), spread over 100 x 100 units.
void build_level(World& world) {
  GameObject& floor = world.create_object("floor");
  floor.transform().set_position({0, -0.5f, 0});
  floor.add_component<BoxCollider>()->size = {100, 1, 100};
  uint64_t s = 12345;
  auto next = [&s] {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>((s >> 33) % 10000) / 10000.0f;
  };
  for (int i = 0; i < 299; ++i) {
    GameObject& o = world.create_object("box");
    o.set_layer(i % 10 == 0 ? 2 : (i % 7 == 0 ? 8 : 0));
    o.transform().set_position({next() * 100 - 50, next() * 4, next() * 100 - 50});
    o.transform().set_euler_angles({0, next() * 360, 0});
    auto* c = o.add_component<BoxCollider>();
    c->size = {0.5f + next() * 3, 0.5f + next() * 4, 0.5f + next() * 3};
    c->is_trigger = i % 13 == 0;
  }
}

void BM_Raycast1000(benchmark::State& state) {
  World world;
  build_level(world);
  PhysicsWorld& physics = world.system<PhysicsWorld>();
  physics.sync();
  std::vector<Vec3> origins, directions;
  for (int i = 0; i < 1000; ++i) {
    float a = i * 0.37f;
    origins.push_back({std::sin(a) * 40, 1.7f, std::cos(a) * 40});
    directions.push_back(Vec3{-std::sin(a + 0.3f), -0.05f, -std::cos(a + 0.3f)} * 1000);
  }
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i)
      hits += physics.raycast(origins[i], directions[i], 1500, ~layer_bit(8)).has_value();
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

class Mover : public Component {
  CORVANE_COMPONENT(Mover)

 public:
  Vec3 velocity;

 protected:
  void fixed_update() override {
    transform().translate(velocity * time().delta(), Space::World);
    if (transform().position().length() > 60) transform().set_position({0, 1, 0});
  }
};

// One fixed step of a busy mission: 30 falling crates and 50 fast trigger bullets.
void BM_PhysicsStep(benchmark::State& state) {
  World world;
  build_level(world);
  for (int i = 0; i < 30; ++i) {
    GameObject& o = world.create_object("crate");
    o.transform().set_position({static_cast<float>(i % 6) * 3 - 9, 5.0f + i / 6, 20});
    o.add_component<BoxCollider>();
    o.add_component<Rigidbody>();
  }
  for (int i = 0; i < 50; ++i) {
    GameObject& o = world.create_object("bullet");
    o.transform().set_position({0, 1, 0});
    auto* c = o.add_component<SphereCollider>();
    c->radius = 0.05f;
    c->is_trigger = true;
    o.add_component<Rigidbody>()->is_kinematic = true;
    float a = i * 0.5f;
    o.add_component<Mover>()->velocity = {std::sin(a) * 150, 0, std::cos(a) * 150};
  }
  world.step_frames(50, 0.02f);
  for (auto _ : state) world.step(0.02f);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The per-frame collider sync of 30 soldier-like trees (a kinematic body at the root, colliders
// three levels down, a handful of other components on every level) while nothing structural
// changes: the bodies are not looked up again by walking up from each collider.
struct Bystander : Component {
  CORVANE_COMPONENT(Bystander)
};

void BM_SyncThirtySoldierTrees(benchmark::State& state) {
  World world;
  for (int i = 0; i < 30; ++i) {
    GameObject& root = world.create_object("soldier");
    root.transform().set_position({static_cast<float>(i % 6) * 3 - 9, 0, 10.0f + i / 6});
    GameObject& hips = world.create_object("hips", &root);
    GameObject& spine = world.create_object("spine", &hips);
    GameObject& head = world.create_object("head", &spine);
    for (GameObject* o : {&root, &hips, &spine, &head})
      for (int k = 0; k < 6; ++k) o->add_component<Bystander>();
    root.add_component<Rigidbody>()->is_kinematic = true;
    for (GameObject* o : {&hips, &spine, &head}) {
      o->add_component<SphereCollider>()->radius = 0.15f;
      o->add_component<BoxCollider>()->size = {0.4f, 0.3f, 0.3f};
    }
  }
  world.step_frames(5, 1 / 60.f);
  for (auto _ : state) world.step(1 / 60.f);
}
BENCHMARK(BM_SyncThirtySoldierTrees)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane
