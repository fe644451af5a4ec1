// Frame time of a 300-object scene (primitives, a light, a small HUD with text) in a real window
// under Xvfb/Mesa. Skips when there is no display: run it as
//   xvfb-run -a -s "-screen 0 1600x900x24" ./render_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/primitive_renderer.h"
#include "engine/render/window_front_end.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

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

void BM_Frame300Objects(benchmark::State& state) {
  std::string error;
  WindowOptions options;
  // With vsync on, a frame would wait for the display and the result would show its refresh
  // interval.
  options.vsync = false;
  auto window = WindowFrontEnd::open(options, error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  World world;
  world.system<UiSystem>();
  build(world);
  for (int i = 0; i < 3; ++i) {  // warm the caches
    window->pump(world);
    world.step(1.0f / 60);
    window->render(world);
  }
  for (auto _ : state) {
    window->pump(world);
    world.step(1.0f / 60);
    window->render(world);
  }
  // Set once after the loop as plain counters, so they are not divided by the iteration count.
  state.counters["objects"] = window->renderer().stats().objects;
  state.counters["draw_calls"] = window->renderer().stats().draw_calls;
}
// Real time makes waits on the driver count too, not just the CPU time of this thread.
BENCHMARK(BM_Frame300Objects)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane
