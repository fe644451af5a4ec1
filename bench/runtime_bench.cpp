// Message dispatch against a virtual call, the update pass (with and without components that
// have no frame hooks), and routine resumption.
#include <benchmark/benchmark.h>
#include <time.h>

#include "engine/runtime/registry.h"
#include "engine/runtime/world.h"

namespace corvane {
namespace {

struct Target : Component {
  CORVANE_COMPONENT(Target)
 public:
  static void describe(ComponentDescriber<Target>& d) {
    d.op<&Target::make_damage>("make_damage").op<&Target::other_a>("other_a");
    d.op<&Target::other_b>("other_b").op<&Target::other_c>("other_c");
  }
  float health = 0;
  void make_damage(float amount) { health += amount; }
  void other_a() {}
  void other_b() {}
  void other_c() {}
  virtual void direct(float amount) { health += amount; }
};

struct Bystander : Component {
  CORVANE_COMPONENT(Bystander)
 public:
  static void describe(ComponentDescriber<Bystander>& d) { d.op<&Bystander::idle>("idle"); }
  void idle() {}
};

void BM_SendToFiveComponents(benchmark::State& state) {
  World world;
  GameObject& o = world.create_object("soldier");
  for (int i = 0; i < 4; ++i) o.add_component<Bystander>();
  auto* t = o.add_component<Target>();
  const Name message = "make_damage"_n;
  for (auto _ : state) world.send(o, message, Value(1.0f));
  benchmark::DoNotOptimize(t->health);
}
BENCHMARK(BM_SendToFiveComponents);

void BM_VirtualCall(benchmark::State& state) {
  World world;
  auto* t = world.create_object("soldier").add_component<Target>();
  Target* volatile through = t;  // keep the call virtual
  for (auto _ : state) through->direct(1.0f);
  benchmark::DoNotOptimize(t->health);
}
BENCHMARK(BM_VirtualCall);

// This thread's CPU time, so time spent waiting for a busy machine does not count.
double thread_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Both sides of a ratio timed in the same run, in turns, so the machine's drift hits both.
template <class A, class B>
void ratio(benchmark::State& state, A&& measured, B&& baseline, const char* a_name,
           const char* b_name) {
  constexpr int kBatch = 4096;
  double a_ns = 0, b_ns = 0;
  int64_t batches = 0;
  for (auto _ : state) {
    const double t0 = thread_ns();
    for (int i = 0; i < kBatch; ++i) measured();
    const double t1 = thread_ns();
    for (int i = 0; i < kBatch; ++i) baseline();
    const double t2 = thread_ns();
    a_ns += t1 - t0;
    b_ns += t2 - t1;
    ++batches;
  }
  const double calls = static_cast<double>(batches) * kBatch;
  state.counters[a_name] = a_ns / calls;
  state.counters[b_name] = b_ns / calls;
  state.counters["ratio"] = b_ns > 0 ? a_ns / b_ns : 0;
}

// A named message to an object of 5 components against a virtual call. Goal: ratio <= 2.
void BM_DispatchRatio(benchmark::State& state) {
  World world;
  GameObject& o = world.create_object("soldier");
  for (int i = 0; i < 4; ++i) o.add_component<Bystander>();
  auto* t = o.add_component<Target>();
  Target* volatile through = t;
  const Name message = "make_damage"_n;
  ratio(
      state, [&] { world.send(o, message, Value(1.0f)); }, [&] { through->direct(1.0f); },
      "send_ns", "virtual_ns");
  benchmark::DoNotOptimize(t->health);
}
BENCHMARK(BM_DispatchRatio);

// get_component<T> of the last of 5 components (and of a base class) against a cached pointer.
struct Armour : Component {
  CORVANE_COMPONENT(Armour)
 public:
  virtual int value() const { return 1; }
};
struct HeavyArmour : Armour {
  CORVANE_COMPONENT(HeavyArmour)
 public:
  int value() const override { return 2; }
};

void BM_TypedLookupRatio(benchmark::State& state) {
  World world;
  GameObject& o = world.create_object("soldier");
  for (int i = 0; i < 4; ++i) o.add_component<Bystander>();
  Armour* cached = o.add_component<HeavyArmour>();
  GameObject* volatile object = &o;
  Armour* volatile pointer = cached;
  int sum = 0;
  ratio(
      state, [&] { sum += object->get_component<Armour>()->value(); },
      [&] { sum += pointer->value(); }, "lookup_ns", "cached_ns");
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TypedLookupRatio);

struct Mover : Component {
  CORVANE_COMPONENT(Mover)
 protected:
  void update() override { transform().translate({0, 0, time().delta()}); }
};

void BM_UpdateThousandObjectsThreeComponents(benchmark::State& state) {
  World world;
  for (int i = 0; i < 1000; ++i) {
    GameObject& o = world.create_object("o");
    for (int c = 0; c < 3; ++c) o.add_component<Mover>();
  }
  world.step(1 / 60.f);
  for (auto _ : state) world.step(1 / 60.f);
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_UpdateThousandObjectsThreeComponents);

// Most components of a mission object only answer messages; the frame passes skip them.
struct Listener : Component {
  CORVANE_COMPONENT(Listener)
 public:
  int32_t heard = 0;
};

void BM_UpdateThousandObjectsOneMoverTwoListeners(benchmark::State& state) {
  World world;
  for (int i = 0; i < 1000; ++i) {
    GameObject& o = world.create_object("o");
    o.add_component<Listener>();
    o.add_component<Mover>();
    o.add_component<Listener>();
  }
  world.step(1 / 60.f);
  for (auto _ : state) world.step(1 / 60.f);
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_UpdateThousandObjectsOneMoverTwoListeners);

struct Looper : Component {
  CORVANE_COMPONENT(Looper)
 public:
  int64_t resumes = 0;
  Routine loop() {
    for (;;) {
      ++resumes;
      co_await next_frame();
    }
  }
};

void BM_RoutineResume(benchmark::State& state) {
  World world;
  auto* l = world.create_object("l").add_component<Looper>();
  for (int i = 0; i < 100; ++i) l->start_routine(l->loop());
  world.step(1 / 60.f);
  for (auto _ : state) world.step(1 / 60.f);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RoutineResume);

}  // namespace
}  // namespace corvane
