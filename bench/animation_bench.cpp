// Animation per frame: 30 soldiers' state machines (two layers, events, transitions) evaluated
// together, plus the clip player, with an allocation count per frame (expected 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/render/pose_rig.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/world.h"

namespace {
// Constant-initialised, so allocations made by other static initialisers can be counted too.
// Relaxed order is enough because only the total matters and no other data is published through
// it.
std::atomic<long> g_allocations{0};
}  // namespace

// Every form is replaced, so no allocation escapes the count and a sanitizer's own operator
// new never meets our free(). Out of line, so the optimiser never pairs an inlined free() with
// a new-expression.
__attribute__((noinline)) void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
__attribute__((noinline)) void* operator new(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at alignment 64
  // become 163 / 64 * 64 = 128.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
// The array forms forward to the single-object ones, so each array allocation is counted once.
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
  return operator new(size, t);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return operator new(size, align);
}
// free() takes memory from both malloc and aligned_alloc, so the other delete forms can drop their
// size and alignment and end here. Frees are not counted.
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  operator delete(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  operator delete(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  operator delete(p);
}
void operator delete[](void* p) noexcept {
  operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  operator delete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  operator delete(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  operator delete(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  operator delete(p);
}

namespace corvane {
namespace {

// The receiver of footstep and shot events.
class StepCounter : public Component {
  CORVANE_COMPONENT(StepCounter)

 public:
  // The names registered here must match the "function" strings in the clips' events. footstep
  // takes the event's "arg"; fire_shot has none.
  static void describe(ComponentDescriber<StepCounter>& d) {
    d.op<&StepCounter::footstep>("footstep").op<&StepCounter::fire_shot>("fire_shot");
  }
  int steps = 0;
  void footstep(int32_t) { ++steps; }
  void fire_shot() { ++steps; }
};

using Clips = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;

// Malformed JSON text throws from nlohmann::json::parse before the clip parser is reached.
std::shared_ptr<const AnimationClip> clip(const char* json, const char* name) {
  std::string error;
  return parse_animation_clip(nlohmann::json::parse(json), name, error);
}

// Walk and run each carry two footsteps half a loop apart. At 60 frames a second that is one event
// every 27 frames for walk (0.45 s) and every 18 for run (0.3 s), so event delivery is part of the
// measured work.
Clips soldier_clips() {
  return {
      {"idle", clip(R"({"length": 2, "wrap_mode": "loop", "pose": "idle"})", "idle")},
      {"walk", clip(R"({"length": 0.9, "wrap_mode": "loop", "pose": "walk", "events": [
          {"time": 0, "function": "footstep", "arg": 0},
          {"time": 0.45, "function": "footstep", "arg": 1}]})",
                    "walk")},
      {"run", clip(R"({"length": 0.6, "wrap_mode": "loop", "pose": "run", "events": [
          {"time": 0, "function": "footstep", "arg": 0},
          {"time": 0.3, "function": "footstep", "arg": 1}]})",
                   "run")},
      {"fire", clip(R"({"length": 0.4, "pose": "fire",
                       "events": [{"time": 0.02, "function": "fire_shot"}]})",
                    "fire")},
      {"aim", clip(R"({"length": 1, "wrap_mode": "loop", "pose": "aim"})", "aim")},
  };
}

// The first layer follows "speed", the second plays aim and fire on the masked upper-body bones.
// The thresholds 0.1 and 0.5 separate the three speeds step() sets: 0 is idle, 0.4 walk, 0.8 run.
// Run has no direct way to idle, so a drop from 0.8 to 0 passes through walk and takes two
// transitions.
constexpr const char* kMachine = R"({
  "parameters": [{"name": "speed", "type": "float"}, {"name": "shoot", "type": "trigger"}],
  "layers": [
    {"default_state": "idle",
     "states": [{"name": "idle", "clip": "idle"}, {"name": "walk", "clip": "walk"},
                {"name": "run", "clip": "run"}],
     "transitions": [
       {"from": "idle", "to": "walk", "duration": 0.2,
        "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.1}]},
       {"from": "walk", "to": "run", "duration": 0.2,
        "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.5}]},
       {"from": "run", "to": "walk", "duration": 0.2,
        "conditions": [{"parameter": "speed", "mode": "less", "threshold": 0.5}]},
       {"from": "walk", "to": "idle", "duration": 0.2,
        "conditions": [{"parameter": "speed", "mode": "less", "threshold": 0.1}]}]},
    {"weight": 1, "mask": ["spine", "arm_l", "arm_r", "forearm_l", "forearm_r"],
     "states": [{"name": "aim", "clip": "aim"}, {"name": "fire", "clip": "fire"}],
     "transitions": [
       {"from": "aim", "to": "fire", "duration": 0.05,
        "conditions": [{"parameter": "shoot", "mode": "if"}]},
       {"from": "fire", "to": "aim", "has_exit_time": true, "exit_time": 1, "duration": 0.1}]}]})";

// A world of soldiers animated either by Animator or by the Animation clip player. Only one of the
// two vectors is filled, so step() can loop over both. Their pointers refer to components inside
// world and are good only as long as it is.
struct Crowd {
  World world;
  std::vector<Animator*> animators;
  std::vector<Animation*> players;
  int frame = 0;

  Crowd(int soldiers, bool clip_players) {
    const Clips clips = soldier_clips();
    std::string error;
    // The callback dereferences the lookup unchecked, so each clip named in kMachine needs an
    // entry in soldier_clips(). The map's std::less<> lets it search by string_view without
    // building a string.
    auto machine = parse_animator_controller(
        nlohmann::json::parse(kMachine), "soldier",
        [&](std::string_view name, std::string&) { return clips.find(name)->second; }, error);
    for (int i = 0; i < soldiers; ++i) {
      // Lives for one pass of the loop, so the controller or clips and the event receiver are all
      // in place before it is destroyed.
      World::Construction build(world);
      GameObject& o = build.create("soldier_" + std::to_string(i));
      if (clip_players) {
        auto* a = o.add_component<Animation>();
        for (const char* name : {"idle", "walk", "run", "fire"})
          a->clips.emplace_back(clips.at(name));
        a->clip = AssetRef<AnimationClip>(clips.at("walk"));
        players.push_back(a);
      } else {
        auto* a = o.add_component<Animator>();
        a->controller = AssetRef<AnimatorController>(machine);
        animators.push_back(a);
      }
      o.add_component<StepCounter>();
    }
  }

  // What game code does each frame, then the animation pass.
  void step() {
    ++frame;
    for (size_t i = 0; i < animators.size(); ++i) {
      // The speed changes every 90 frames, and neighbours are one phase apart, so all three states
      // are present at once. Frame 180 with i = 2 gives (2 + 2) % 3 = 1, a speed of 0.4.
      const int phase = (frame / 90 + static_cast<int>(i)) % 3;
      animators[i]->set_float("speed"_n, phase * 0.4f);
      // Staggered by index: with 30 soldiers, at most one is triggered in a frame, and each one
      // every 45 frames.
      if ((frame + i) % 45 == 0) animators[i]->set_trigger("shoot"_n);
    }
    for (size_t i = 0; i < players.size(); ++i)
      if ((frame + i) % 60 == 0) players[i]->cross_fade((frame / 60) % 2 ? "run" : "walk", 0.2f);
    world.system<AnimationSystem>().evaluate(1.0f / 60);
  }
};

void run(benchmark::State& state, bool clip_players) {
  Crowd crowd(static_cast<int>(state.range(0)), clip_players);
  // The speed cycle is 3 * 90 = 270 frames, so 600 frames cover it twice. The count is read only
  // afterwards, which leaves out building the crowd and first-use growth.
  for (int i = 0; i < 600; ++i) crowd.step();  // warm up: every transition taken once
  const long before = g_allocations.load();
  for (auto _ : state) {
    crowd.step();
    benchmark::ClobberMemory();
  }
  // The right side of an assignment is evaluated first, so the count is read before the counters
  // map allocates its new entry. A rare allocation still shows: 30 over 1000 frames gives 0.03.
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
  // An item is one soldier for one frame, so the reported rate is soldiers animated per second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AnimatorFrame(benchmark::State& state) {
  run(state, false);
}
void BM_ClipPlayerFrame(benchmark::State& state) {
  run(state, true);
}

void BM_EvaluatePose(benchmark::State& state) {
  float t = 0;
  for (auto _ : state) {
    Pose p = evaluate_pose(PoseId::Run, t);
    benchmark::DoNotOptimize(p);
    // Sweeps the time from 0 to just past 1 and starts again, so the passes cover different points
    // of the run pose.
    t = t > 1 ? 0 : t + 0.01f;
  }
}

// A soldier's hit shapes need the head and both shins: the chains on demand against every bone.
void BM_HitShapeBonesAllChains(benchmark::State& state) {
  Pose pose = evaluate_pose(PoseId::Run, 0.3f);
  PoseMatrices m;
  for (auto _ : state) {
    compute_pose_matrices(pose, m);
    // Summing one element from each of the three matrices makes the result depend on all three
    // bones, so the optimiser cannot drop their computation.
    benchmark::DoNotOptimize(m.bones[static_cast<size_t>(Bone::Head)].m[12] +
                             m.bones[static_cast<size_t>(Bone::ShinL)].m[12] +
                             m.bones[static_cast<size_t>(Bone::ShinR)].m[12]);
  }
}
void BM_HitShapeBonesOnDemand(benchmark::State& state) {
  Pose pose = evaluate_pose(PoseId::Run, 0.3f);
  for (auto _ : state) {
    // Built inside the loop, so each pass pays for its own chains and reuses nothing from the
    // last. The pose is the same as in the all-bones case, which keeps the two timings comparable.
    PoseChains chains(pose);
    benchmark::DoNotOptimize(chains.bone(Bone::Head).m[12] + chains.bone(Bone::ShinL).m[12] +
                             chains.bone(Bone::ShinR).m[12]);
  }
}

BENCHMARK(BM_HitShapeBonesAllChains);
BENCHMARK(BM_HitShapeBonesOnDemand);
// The argument is the number of soldiers, read as state.range(0).
BENCHMARK(BM_AnimatorFrame)->Arg(30);
BENCHMARK(BM_ClipPlayerFrame)->Arg(30);
BENCHMARK(BM_EvaluatePose);

}  // namespace
}  // namespace corvane
