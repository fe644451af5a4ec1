// Loading a mission: a session with every system, scene "1" at a level (its layout and nav
// mesh), and the first frame; with the nav mesh baked on disk, and cold (built by Recast). The
// whole process adds its start-up to this (see the README's table for whole-process figures).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/headless/run.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_bake.h"
#include "engine/runtime/log.h"

namespace {

void BM_LoadMission(benchmark::State& state) {
  using namespace corvane;
  using namespace corvane::app;
  const bool baked = state.range(1) != 0;
  // A headless run without a data folder keeps its bakes in the build tree.
  const std::filesystem::path folder = NavMeshBakes::build_folder();
  Options o;
  o.command = Command::Run;
  o.headless = true;
  o.level = static_cast<int>(state.range(0));
  o.seed = 1;
  o.frames = 1;
  LogCapture quiet;
  for (auto _ : state) {
    state.PauseTiming();
    NavMeshCache::clear();
    if (!baked) std::filesystem::remove_all(folder);
    state.ResumeTiming();
    std::string error;
    auto run = HeadlessRun::create(o, error);
    if (!run) {
      state.SkipWithError(error.c_str());
      return;
    }
    run->step();
    state.PauseTiming();
    run.reset();
    quiet.clear();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_LoadMission)
    ->ArgsProduct({{1, 4, 10}, {1, 0}})
    ->ArgNames({"level", "baked"})
    ->Unit(benchmark::kMillisecond);
