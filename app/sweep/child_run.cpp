/*
 * Turns the command line's options into what the child runs share: one content folder and the
 * settings the process runner works from.
 */
#include "app/sweep/child_run.h"

#include <algorithm>
#include <thread>

#include "engine/scenes/content_root.h"

namespace corvane::app {

std::filesystem::path children_content(const Options& o) {
  return o.content_dir.empty() ? content_root()
                               : std::filesystem::absolute(std::filesystem::path(o.content_dir));
}

RunnerSettings child_runner_settings(const Options& o, const std::filesystem::path& content) {
  RunnerSettings settings;
  settings.program = own_program();
  // hardware_concurrency may return 0 when the core count is unknown, so the floor of 1 keeps at
  // least one run going.
  settings.parallel =
      o.jobs > 0 ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  settings.timeout_seconds = o.sweep_timeout_seconds;
  if (!o.content_dir.empty())
    settings.environment.push_back("CORVANE_CONTENT_DIR=" + content.string());
  return settings;
}

}  // namespace corvane::app
