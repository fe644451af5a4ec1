// Headless mission speed: game seconds per wall second, the autopilot playing a whole mission
// (to its end, or the runner's safety cap) at 60 frames a second.
#include <benchmark/benchmark.h>

#include "app/headless/run.h"
#include "engine/runtime/log.h"

namespace {

void BM_AutopilotMission(benchmark::State& state) {
  using namespace corvane::app;
  Options o;
  o.command = Command::Run;
  o.headless = true;
  o.autoplay = true;
  o.until_end = true;
  o.level = static_cast<int>(state.range(0));
  o.seed = 1;
  double game_seconds = 0;
  int64_t frames = 0, won = 0, runs = 0;
  corvane::LogCapture quiet;  // the game's own lines would swamp the report
  for (auto _ : state) {
    state.PauseTiming();
    std::string error;
    auto run = HeadlessRun::create(o, error);
    if (!run) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.ResumeTiming();
    run->run();
    state.PauseTiming();
    const RunSummary s = run->summary();
    game_seconds += s.game_seconds;
    frames += s.frames;
    won += s.outcome == "won";
    ++runs;
    quiet.clear();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
  state.counters["frames_per_wall_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["game_s_per_mission"] = game_seconds / static_cast<double>(runs);
  state.counters["won"] = static_cast<double>(won) / static_cast<double>(runs);
}
BENCHMARK(BM_AutopilotMission)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
