/*
 * Carries out a parsed command and returns the process exit code. run() first settles a Default
 * command by looking for a display, then dispatches to one function per job: stepping a world,
 * checking content or printing the schema. Setup trouble gives 2, invalid content 1 and success 0.
 */
#include "app/runner.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/world.h"
#include "engine/scenes/content_root.h"
#include "engine/scenes/schema.h"
#include "engine/scenes/validate.h"

namespace corvane::app {

namespace {

// A variable that is set but empty counts as no display.
bool display_available() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// Shows the runtime at work until the mission front end is wired in.
class DemoSpinner : public Component {
  CORVANE_COMPONENT(DemoSpinner)
 public:
  // The name given here must match the one start() passes to invoke_repeating.
  static void describe(ComponentDescriber<DemoSpinner>& d) { d.op<&DemoSpinner::ping>("ping"); }
  void ping() { log("ping at t=" + std::to_string(time().time())); }

 protected:
  void start() override {
    log("demo: started");
    invoke_repeating("ping"_n, 0.5f, 0.5f);
  }
  // Scaling by the frame's time makes the turn add up to 90 per game second at any frame rate.
  void update() override { transform().rotate({0, 90 * time().delta(), 0}); }
};

int run_headless(const Options& o) {
  // Done before the world is built, so its log lines reach the file.
  if (!o.log_file.empty() && !set_log_file(o.log_file)) {
    std::cerr << "corvane: cannot write the log file " << o.log_file << "\n";
    return 2;
  }
  if (o.seed) Random::seed(*o.seed);
  World world;
  GameObject& spinner = world.create_object("spinner");
  spinner.add_component<DemoSpinner>();
  // Relies on a positive fps; the command line allows 1 to 1000.
  const float dt = 1.0f / o.fps;
  // An explicit frame count wins, then seconds, then 120. Seconds are turned into whole frames,
  // rounded down: 2.5 at 60 fps gives 150.
  int64_t frames = o.frames ? *o.frames : o.seconds ? static_cast<int64_t>(*o.seconds * o.fps) : 120;
  for (int64_t i = 0; i < frames; ++i) world.step(dt);
  log("demo: " + std::to_string(world.time().frame_count()) + " frames");
  return 0;
}

int run_validate(const Options& o) {
  std::filesystem::path dir = o.content_dir.empty() ? content_root() : std::filesystem::path(o.content_dir);
  ValidationReport report = validate_content(dir);
  // Prints every error before failing, so one pass shows them all.
  for (const auto& e : report.errors) std::cerr << e.text() << "\n";
  if (!report.errors.empty()) {
    std::cerr << report.errors.size() << " error(s) in " << dir.string() << "\n";
    return 1;
  }
  std::cout << "content is valid: " << dir.string() << "\n";
  return 0;
}

int run_schema() {
  std::cout << generate_schema().dump(2) << "\n";
  return 0;
}

}  // namespace

int run(const Options& options) {
  // A copy, because a Default command is filled in below and the caller's options are const.
  Options o = options;
  if (o.command == Command::Default) {
    if (display_available()) {
      o.command = Command::Play;
    } else {
      std::cerr << "corvane: no display found; running a headless autoplayed mission\n";
      o.command = Command::Run;
      o.headless = o.autoplay = o.until_end = true;
      // A level given by the caller is kept.
      if (!o.level) o.level = 1;
    }
  }
  switch (o.command) {
    case Command::Play:
      std::cerr << "corvane: the window front end is not built yet; running headless\n";
      return run_headless(o);
    case Command::Run: return run_headless(o);
    case Command::Validate: return run_validate(o);
    case Command::Schema: return run_schema();
    case Command::Default: break;
  }
  return 0;
}

}  // namespace corvane::app
