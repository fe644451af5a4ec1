// UI costs per frame: a HUD-sized canvas laid out and hit-tested (poll), its draw list built,
// and a picture recipe rasterised (load time).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/input/input_system.h"
#include "engine/runtime/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace corvane;

// panels x buttons, each button an Image + Button with a Text child: 3 * panels * buttons + panels
// UI objects.
struct Hud {
  // The world must be declared before the two references, because members are initialised in
  // declaration order and both are obtained from it.
  World world;
  InputSystem& input = world.system<InputSystem>();
  UiSystem& ui = world.system<UiSystem>();

  // Panels are stacked bands: with 10 panels, panel 3 is anchored from 0.3 to 0.4 of the canvas
  // height.
  Hud(int panels, int buttons) {
    GameObject& root = world.create_object("canvas");
    root.add_component<Canvas>();
    for (int p = 0; p < panels; ++p) {
      GameObject& panel = world.create_object("panel", &root);
      auto* prt = panel.add_component<RectTransform>();
      prt->anchor_min = {0, static_cast<float>(p) / panels};
      prt->anchor_max = {1, static_cast<float>(p + 1) / panels};
      prt->size_delta = {};
      for (int b = 0; b < buttons; ++b) {
        GameObject& o = world.create_object("button", &panel);
        auto* rt = o.add_component<RectTransform>();
        // Buttons are anchored at the centres of equal columns: with 10 buttons, button 2 sits at
        // (2 + 0.5) / 10 = 0.25 of the panel's width.
        rt->anchor_min = rt->anchor_max = {(b + 0.5f) / buttons, 0.5f};
        rt->size_delta = {40, 30};
        o.add_component<Image>();
        o.add_component<Button>();
        GameObject& label = world.create_object("label", &o);
        label.add_component<RectTransform>();
        label.add_component<Text>()->set_text("label");
      }
    }
    // One frame runs here, ahead of the callers' timed loops, so first-frame work on the new
    // objects stays out of the results.
    world.step(1.0f / 60);
  }
};

// A held finger moves 3 units each frame, so the input differs from one frame to the next. From
// 300 it climbs to 903, the first value above 900, and then jumps back to 300.
void BM_UiFrame(benchmark::State& state) {
  Hud hud(10, static_cast<int>(state.range(0)));
  hud.input.touch_down(1, {300, 200});
  float x = 300;
  for (auto _ : state) {
    x = x > 900 ? 300 : x + 3;
    hud.input.touch_move(1, {x, 200});
    hud.world.step(1.0f / 60);
    benchmark::DoNotOptimize(hud.ui.build_draw_list().size());
  }
  state.counters["ui_objects"] = static_cast<double>(10 * state.range(0) * 2 + 10);
}
// The argument is buttons per panel, so the two runs have 100 and 300 buttons.
BENCHMARK(BM_UiFrame)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

// The touch and one full step come before the loop, so the timed part holds only the poll with a
// finger down and one raycast at a fixed point.
void BM_PollHitTest(benchmark::State& state) {
  Hud hud(10, 30);
  hud.input.touch_down(1, {300, 200});
  hud.world.step(1.0f / 60);
  for (auto _ : state) {
    hud.ui.poll_input(hud.world);
    benchmark::DoNotOptimize(hud.ui.raycast({640, 360}));
  }
}
BENCHMARK(BM_PollHitTest)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawList(benchmark::State& state) {
  Hud hud(10, 30);
  for (auto _ : state) {
    hud.ui.post_update(hud.world);  // marks the list stale, as each frame does
    benchmark::DoNotOptimize(hud.ui.build_draw_list().size());
  }
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_RasterisePicture(benchmark::State& state) {
  // The JSON is parsed once outside the loop, leaving only the work from recipe to pixels in the
  // timing.
  const auto recipe = nlohmann::json::parse(R"({"size": [128, 128], "layers": [
      {"type": "radial_gradient", "center": [64, 64], "radius": 64, "inner": "#ffffff", "outer": "#203040"},
      {"type": "rounded_rect", "rect": [8, 8, 112, 112], "radius": 16, "color": [0, 0, 0, 0.5], "stroke": 4},
      {"type": "polyline", "points": [[30, 30], [64, 100], [98, 30]], "width": 6, "color": "#ff8000"}]})");
  std::string error;
  for (auto _ : state)
    benchmark::DoNotOptimize(Picture::from_recipe(recipe, error)->pixels().data());
}
BENCHMARK(BM_RasterisePicture)->Unit(benchmark::kMicrosecond);

}  // namespace
