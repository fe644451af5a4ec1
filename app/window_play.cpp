#include "app/window_play.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "app/headless_run.h"
#include "app/host_overlay.h"
#include "app/runner.h"
#include "app/session.h"
#include "app/window_presenter.h"
#include "engine/audio/audio_system.h"
#include "engine/render/window_front_end.h"
#include "engine/runtime/log.h"
#include "engine/services/host/substitute_host.h"
#include "engine/services/services.h"
#include "game/core/app_services.h"
#include "game/game.h"

namespace corvane::app {

Options headless_fallback(const Options& options) {
  Options h = options;
  h.command = Command::Run;
  h.headless = h.autoplay = h.until_end = true;
  h.echo_log = true;
  if (!h.level && h.scene.empty()) h.level = 1;
  return h;
}

namespace {

// The session's host answers headless; a window has a player, so the host flows go on screen.
// Same settings and wiring as the session's host. Kept alive past the session, because game
// code may still call the host while the world is torn down.
std::unique_ptr<SubstituteHost> window_host(Session& session) {
  const SubstituteHost* headless = session.host();
  if (!headless) return nullptr;
  World& world = session.world();
  auto presenter = std::make_shared<WindowPresenter>();
  auto host = std::make_unique<SubstituteHost>(headless->settings(), presenter);
  Services* services = &session.services();
  host->set_quit_handler([services] { services->quit(); });
  host->set_delivery([&world](std::string_view object_name, std::string_view message) {
    if (GameObject* target = world.find(object_name)) {
      world.send(*target, Name(message), {}, SendMode::RequireReceiver);
    } else {
      log_engine("host", "no object \"" + std::string(object_name) + "\" to receive " +
                             std::string(message));
    }
  });
  game::AppServices::use_host(host.get());
  GameObject& overlay = world.create_object("HostOverlay");
  overlay.set_keep_across_scenes(true);
  overlay.add_component<HostOverlay>()->presenter = std::move(presenter);
  return host;
}

}  // namespace

int run_window(const Options& o) {
  std::string error;
  WindowOptions window_options;
  window_options.width = o.width;
  window_options.height = o.height;
  window_options.fullscreen = o.fullscreen;
  window_options.title = std::string(game::title());
  AudioSystem::use_mixer();
  auto front = WindowFrontEnd::open(window_options, error);
  if (!front) {
    std::cerr << "corvane: " << error << "\n";
    AudioSystem::use_headless();
    Options fallback = headless_fallback(o);
    fallback.echo_log = o.log_file.empty();
    if (fallback.echo_log) route_log(fallback);
    return run_headless(fallback);
  }
  std::unique_ptr<SubstituteHost> host;  // before the session: it outlives the world
  auto session = Session::create(o, false, error);
  // Swapped in before the scene loads, so its first host calls already reach the window.
  if (session) host = window_host(*session);
  if (!session || !session->load_first_scene(o, error)) {
    std::cerr << "corvane: " << error << "\n";
    return 2;
  }
  World& world = session->world();
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int64_t frame = 0;
  while (front->pump(world)) {
    const auto now = Clock::now();
    // A stall (window dragged, debugger) must not become one giant step.
    const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.25f);
    last = now;
    world.step(dt);
    session->between_frames(dt);
    // The window's host keeps its own clock: its stub ad networks prepare their ads with it.
    if (host) host->tick(dt);
    front->render(world);
    ++frame;
    if (!o.screenshot_file.empty() && frame == o.screenshot_frame) {
      if (!front->save_screenshot(o.screenshot_file, error)) {
        std::cerr << "corvane: " << error << "\n";
        return 1;
      }
      // A screenshot run is for automation: the frame is saved, the job is done.
      break;
    }
    if (session->quit_requested()) break;
  }
  return 0;
}

}  // namespace corvane::app
