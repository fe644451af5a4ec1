// Frame time in a real window under Xvfb/Mesa: a mission frame (level 10 at its busiest, and a
// kill-cam in flight, played there by the autopilot), and a 300-object scene (primitives, a sun
// with its shadow map, a small HUD with text), bare and with burning effects (fire, smoke and
// sparks from a dozen emitters, bullet holes and scorches). Skips when there is no display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" ./render_bench
// CORVANE_BENCH_SIZE=WxH sets the window (1280x720 unless given).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/run.h"
#include "app/headless/session.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/primitive_renderer.h"
#include "engine/render/window_front_end.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/weapons/golden_bullet.h"

namespace corvane {
namespace {

// Fills the world once; the measured loop adds nothing to it afterwards.
void build(World& world) {
  GameObject& cam = world.create_object("camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0, 6, -30});
  cam.transform().set_euler_angles({10, 0, 0});
  cam.add_component<Camera>();
  world.create_object("sun").add_component<Light>();
  GameObject& sun = *world.find("sun");
  sun.transform().set_euler_angles({45, 20, 0});
  static constexpr const char* shapes[] = {"box", "sphere", "capsule", "cylinder", "quad"};
  for (int i = 0; i < 300; ++i) {
    GameObject& o = world.create_object("obj" + std::to_string(i));
    // A grid of 20 columns and 15 rows: object 0 lands at x -19, z 0 and object 299 at x 19, z 42.
    // The row comes from the integer division i / 20, which has to happen before the cast to
    // float.
    o.transform().set_position(
        {static_cast<float>(i % 20) * 2 - 19, 0, static_cast<float>(i / 20) * 3});
    auto r = std::make_unique<PrimitiveRenderer>();
    r->shape = shapes[i % 5];
    // Each object gets a colour of its own: red climbs and blue falls with i, from 0.2 and 0.8 at
    // object 0 to about 1.1 and 0.2 at object 299.
    r->color = {0.2f + 0.003f * i, 0.5f, 0.8f - 0.002f * i, 1};
    // The object takes ownership here, so shape and colour are set first, while r still points at
    // the renderer.
    o.add_component(std::move(r));
  }
  GameObject& hud = world.create_object("hud");
  hud.add_component<Canvas>();
  for (int i = 0; i < 8; ++i) {
    GameObject& e = world.create_object("label" + std::to_string(i), &hud);
    auto* rt = e.add_component<RectTransform>();
    // Labels start 140 apart and are 130 wide, which leaves a gap of 10; the last one sits at x
    // 480.
    rt->anchored_position = {-500.0f + 140.0f * i, 300};
    rt->size_delta = {130, 40};
    e.add_component<Image>()->color = {0, 0, 0, 0.5f};
    GameObject& t = world.create_object("text", &e);
    auto* trt = t.add_component<RectTransform>();
    trt->size_delta = {130, 40};
    t.add_component<Text>()->text = "score " + std::to_string(i * 100);
  }
}

// A dozen burning things: each keeps a fire and a smoke column going and, a few times a second,
// bursts sparks and leaves a decal.
std::vector<PrimitiveRenderer*> add_effects(World& world) {
  std::vector<PrimitiveRenderer*> parts;
  for (int i = 0; i < 12; ++i) {
    GameObject& o = world.create_object("fire" + std::to_string(i));
    o.transform().set_position(
        {static_cast<float>(i % 4) * 9 - 13, 0.5f, static_cast<float>(i / 4) * 12 + 4});
    auto* part = o.add_component<PrimitiveRenderer>();
    part->color = {0.1f, 0.1f, 0.1f, 1};
    auto* fire = o.add_component<ParticleEmitter>();
    fire->rate = 25;
    fire->life = 0.8f;
    fire->speed = 1.5f;
    fire->gravity = -1.5f;
    fire->start_size = 0.5f;
    fire->end_size = 0.2f;
    fire->start_color = {1, 0.6f, 0.2f, 0.9f};
    fire->end_color = {0.8f, 0.2f, 0.05f, 0};
    fire->additive = true;
    fire->lit = false;
    auto* smoke = o.add_component<ParticleEmitter>();
    smoke->rate = 12;
    smoke->life = 4;
    smoke->speed = 1.5f;
    smoke->spread = 0.3f;
    smoke->start_size = 0.5f;
    smoke->end_size = 2.5f;
    smoke->start_color = {0.2f, 0.2f, 0.2f, 0.7f};
    smoke->end_color = {0.3f, 0.3f, 0.3f, 0};
    auto* sparks = o.add_component<ParticleEmitter>();
    sparks->burst = 20;
    sparks->life = 0.5f;
    sparks->speed = 10;
    sparks->gravity = 9.8f;
    sparks->start_size = 0.05f;
    sparks->end_size = 0.02f;
    sparks->additive = true;
    sparks->streak = true;
    sparks->lit = false;
    sparks->decal = "scorch";
    sparks->decal_size = 1.5f;
    parts.push_back(part);
  }
  return parts;
}

// Shows each burning thing's part again every 20 frames, so its sparks burst.
void flicker_effects(const std::vector<PrimitiveRenderer*>& parts, int64_t frame) {
  for (size_t i = 0; i < parts.size(); ++i)
    parts[i]->set_enabled((frame + static_cast<int64_t>(i)) % 20 != 0);
}

WindowOptions bench_window() {
  WindowOptions options;
  options.vsync = false;
  if (const char* size = std::getenv("CORVANE_BENCH_SIZE")) {
    int w = 0, h = 0;
    if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
      options.width = w;
      options.height = h;
    }
  }
  return options;
}

void count_frame(benchmark::State& state, const Renderer& r) {
  state.counters["objects"] = r.stats().objects;
  state.counters["culled"] = r.stats().culled;
  state.counters["draw_calls"] = r.stats().draw_calls;
  state.counters["sprites"] = r.stats().particles;
  state.counters["msaa_samples"] = r.samples();
}

std::unique_ptr<app::HeadlessRun> autoplayed(int level, int seed, std::string& error) {
  app::Options o;
  o.command = app::Command::Run;
  o.headless = true;
  o.autoplay = true;
  o.level = level;
  o.seed = seed;
  return app::HeadlessRun::create(o, error);
}

int drawn_parts(World& world) {
  std::vector<PrimitiveRenderer*> parts;
  world.find_objects_of_type<PrimitiveRenderer>(parts);
  int n = 0;
  for (const PrimitiveRenderer* p : parts) n += p->enabled() ? 1 : 0;
  return n;
}

// The autopilot plays the mission headless (reproducibly) to the frame where `pick` is best,
// then that frame is drawn over and over as the eye sees it.
void run_mission(benchmark::State& state, int level, int seed,
                 const std::function<bool(World&, int64_t, double&)>& pick) {
  LogCapture quiet;
  std::string error;
  int64_t best_frame = -1;
  {
    auto probe = autoplayed(level, seed, error);
    if (!probe) {
      state.SkipWithError(error.c_str());
      return;
    }
    double best = -1;
    for (int64_t f = 1; f <= 60 * 90 && probe->step(); ++f) {
      double score = best;
      if (pick(probe->session().world(), f, score) && score > best) {
        best = score;
        best_frame = f;
      }
    }
  }
  if (best_frame < 0) {
    state.SkipWithError("the autopilot never reached the frame wanted");
    return;
  }
  auto run = autoplayed(level, seed, error);
  if (!run) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int64_t f = 1; f <= best_frame; ++f) run->step();
  auto window = WindowFrontEnd::open(bench_window(), error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  World& world = run->session().world();
  for (int i = 0; i < 3; ++i) window->render(world);
  for (auto _ : state) window->render(world);
  count_frame(state, window->renderer());
  state.counters["frame"] = static_cast<double>(best_frame);
}

// Level 10 where the most parts show.
void BM_MissionLevel10Busiest(benchmark::State& state) {
  run_mission(state, 10, 1, [](World& world, int64_t frame, double& score) {
    if (frame % 30 != 0) return false;
    score = drawn_parts(world);
    return true;
  });
}
BENCHMARK(BM_MissionLevel10Busiest)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first kill-cam of level 3, a third of the way along its flight.
void BM_MissionKillCam(benchmark::State& state) {
  bool seen = false;
  run_mission(state, 3, 4, [&seen](World& world, int64_t, double& score) {
    if (seen) return false;
    auto* bullet = world.find_object_of_type<game::GoldenBullet>();
    if (!bullet || bullet->progress() <= 0.3f) return false;
    seen = true;
    score = 1;
    return true;
  });
}
BENCHMARK(BM_MissionKillCam)->Unit(benchmark::kMillisecond)->UseRealTime();

void run_frames(benchmark::State& state, bool effects) {
  std::string error;
  auto window = WindowFrontEnd::open(bench_window(), error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  World world;
  world.system<UiSystem>();
  build(world);
  std::vector<PrimitiveRenderer*> parts;
  if (effects) parts = add_effects(world);
  int64_t frame = 0;
  // Warm the caches; with effects, long enough for the smoke columns to fill.
  for (int i = 0; i < (effects ? 300 : 3); ++i, ++frame) {
    if (effects) flicker_effects(parts, frame);
    window->pump(world);
    world.step(1.0f / 60);
    window->render(world);
  }
  for (auto _ : state) {
    if (effects) flicker_effects(parts, frame++);
    window->pump(world);
    world.step(1.0f / 60);
    window->render(world);
  }
  count_frame(state, window->renderer());
}

void BM_Frame300Objects(benchmark::State& state) {
  run_frames(state, false);
}
BENCHMARK(BM_Frame300Objects)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame300ObjectsBurning(benchmark::State& state) {
  run_frames(state, true);
}
BENCHMARK(BM_Frame300ObjectsBurning)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane
