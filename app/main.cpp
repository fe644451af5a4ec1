// corvane: the game's one program.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "engine/runtime/log.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/world.h"
#include "game/game.h"

namespace {

using namespace corvane;

// A tiny scene that shows the runtime at work until the real mission front end exists.
class DemoSpinner : public Component {
  CORVANE_COMPONENT(DemoSpinner)
 public:
  static void describe(ComponentDescriber<DemoSpinner>& d) { d.op<&DemoSpinner::ping>("ping"); }
  void ping() { log("ping at t=" + std::to_string(time().time())); }

 protected:
  void start() override {
    log("demo: started");
    invoke_repeating("ping"_n, 0.5f, 0.5f);
  }
  void update() override { transform().rotate({0, 90 * time().delta(), 0}); }
};

int run_demo(int frames) {
  World world;
  GameObject& o = world.create_object("spinner");
  o.add_component<DemoSpinner>();
  world.step_frames(frames, 1.0f / 60.0f);
  log("demo: " + std::to_string(world.time().frame_count()) + " frames, yaw " +
      std::to_string(o.transform().euler_angles().y));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{std::string(corvane::game::title())};
  int frames = 120;
  auto* demo = app.add_subcommand("demo", "Run a short headless demo of the runtime");
  demo->add_option("--frames", frames, "Frames to run")->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);
  return run_demo(frames);
}
