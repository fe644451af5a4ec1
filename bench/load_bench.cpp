// Loading a mission: a session with every system, scene "1" at a level (its layout and nav
// mesh), and the first frame; with the nav mesh baked on disk, and cold (built by Recast). The
// whole process adds its start-up to this (see the README's table for whole-process figures).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "app/headless/run.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/runtime/log.h"

namespace {

void BM_LoadMission(benchmark::State& state) {
  using namespace corvane;
  using namespace corvane::app;
  const bool baked = state.range(1) != 0;
  // A data folder of the bench's own: the cold case deletes its bakes, and those of the build
  // tree are shared with every other run.
  char name[] = "/tmp/corvane-load-bench-XXXXXX";
  if (!::mkdtemp(name)) {
    state.SkipWithError("cannot make a data folder under /tmp");
    return;
  }
  const std::filesystem::path data = name;
  const std::filesystem::path folder = data / "navmesh";
  Options o;
  o.data_dir = data.string();
  o.command = Command::Run;
  o.headless = true;
  o.level = static_cast<int>(state.range(0));
  o.seed = 1;
  o.frames = 1;
  LogCapture quiet;
  if (baked) {  // the first run bakes, untimed
    std::string error;
    if (auto warm = HeadlessRun::create(o, error)) warm->step();
  }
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
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

}  // namespace

BENCHMARK(BM_LoadMission)
    ->ArgsProduct({{1, 4, 10}, {1, 0}})
    ->ArgNames({"level", "baked"})
    ->Unit(benchmark::kMillisecond);
