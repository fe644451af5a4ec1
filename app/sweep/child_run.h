#pragma once
// What the sweep and the campaign share about their child runs: a run's folder, the content the
// children read, and how they are run.
#include <filesystem>

#include "app/headless/options.h"
#include "app/sweep/process_runner.h"

namespace corvane::app {

// A child run's folder: prefs.json (the sweep's starting prefs, the campaign's save left for the
// next attempt), its save while it runs (data/), its summary and its stderr.
struct RunFolder {
  std::filesystem::path dir;
  std::filesystem::path summary() const { return dir / "summary.json"; }
  std::filesystem::path stderr_file() const { return dir / "stderr.txt"; }
  std::filesystem::path data() const { return dir / "data"; }
  std::filesystem::path prefs() const { return dir / "prefs.json"; }
};

// --content-dir made absolute, else the usual content folder.
std::filesystem::path children_content(const Options& o);

// This program, -j runs at once (default one per core), the time-out, and the content folder
// handed on when one was given.
RunnerSettings child_runner_settings(const Options& o, const std::filesystem::path& content);

}  // namespace corvane::app
