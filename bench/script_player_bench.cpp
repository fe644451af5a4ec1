// Scripted input: the player's cost per frame must follow what falls due, not the script's
// length. Feeds N key events spread over N frames into an input system; time per event should
// stay flat as N grows (the complexity fit reports O(N) for the whole run).
#include <benchmark/benchmark.h>

#include "app/headless/input_script.h"
#include "app/headless/script_player.h"
#include "engine/input/input_system.h"

namespace corvane::app {
namespace {

InputScript key_script(int64_t n) {
  InputScript script;
  script.events.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Key;
    e.key = Key::R;
    e.down = i % 2 == 0;
    e.at = static_cast<double>(i) / 60.0;
    script.events.push_back(e);
  }
  return script;
}

void BM_ScriptPlayerOneEventPerFrame(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    World world;
    InputSystem& input = world.system<InputSystem>();
    ScriptPlayer player(key_script(n));
    state.ResumeTiming();
    for (int64_t frame = 1; frame <= n; ++frame)
      player.feed(world, input, frame, static_cast<double>(frame - 1) / 60.0);
    benchmark::DoNotOptimize(player.done());
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ScriptPlayerOneEventPerFrame)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity();

}  // namespace
}  // namespace corvane::app
