#include "app/window/play.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/headless/engine_settings.h"
#include "app/headless/error_line.h"
#include "app/headless/input_recorder.h"
#include "app/headless/input_script.h"
#include "app/headless/log_route.h"
#include "app/headless/output_file.h"
#include "app/headless/replay.h"
#include "app/headless/run.h"
#include "app/headless/script_player.h"
#include "app/headless/session.h"
#include "app/window/host_overlay.h"
#include "app/window/presenter.h"
#include "app/window/window_settings.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/render/font_finder.h"
#include "engine/render/window_front_end.h"
#include "engine/runtime/log.h"
#include "engine/services/host/substitute_host.h"
#include "engine/services/services.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "game/core/app_services.h"
#include "game/game.h"
#include "game/mission/mission_hud.h"
#include "game/progression/progress_keys.h"
#include "game/services/localization_manager.h"

namespace corvane::app {

Options headless_fallback(const Options& options) {
  Options h = options;
  h.command = Command::Run;
  h.headless = h.until_end = true;
  h.autoplay = h.input_script.empty();  // a script given to play plays headless instead
  h.narrate = true;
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

// A desktop has no host, but its player still chooses: rewarded videos are a stand-in the
// window shows, which the player may close.
std::shared_ptr<WindowPresenter> desktop_presenter(Session& session) {
  auto presenter = std::make_shared<WindowPresenter>();
  GameObject& overlay = session.world().create_object("HostOverlay");
  overlay.set_keep_across_scenes(true);
  overlay.add_component<HostOverlay>()->presenter = presenter;
  return presenter;
}

// The game's pointer to the window's presenter is cleared before the presenter goes.
struct PresenterSlot {
  PresenterSlot() = default;
  PresenterSlot(const PresenterSlot&) = delete;
  PresenterSlot& operator=(const PresenterSlot&) = delete;
  ~PresenterSlot() { game::AppServices::use_presenter(nullptr); }
};

}  // namespace

void pause_mission(World& world) {
  game::MissionHud* hud = world.find_object_of_type<game::MissionHud>();
  if (hud && hud->mode() == game::HudMode::Playing) hud->paused_btn_pressed();
}

int run_window(const Options& given) {
  std::string error;
  // Demo mode: the autopilot or a script plays, at the headless run's fixed step, so the window
  // shows the very game `run --headless` would play with the same arguments.
  std::optional<InputScript> script;
  if (!given.input_script.empty()) {
    script = load_input_script(given.input_script, error);
    if (!script) {
      print_error(error);
      return 2;
    }
  }
  Options o = given;
  if (script) apply_recording(o, *script);
  const bool demo = o.autoplay || script.has_value();

  WindowOptions window_options;
  window_options.width = o.width;
  window_options.height = o.height;
  window_options.fullscreen = o.fullscreen;
  window_options.title = std::string(game::title());
  constexpr int kIconSide = 64;
  window_options.icon_rgba = window_icon(kIconSide);
  window_options.icon_size = kIconSide;
  AudioSystem::use_mixer();
  auto front = WindowFrontEnd::open(window_options, error);
  if (!front) {
    if (!o.screenshot_file.empty()) {
      // Without a window there is no frame to save; a silent headless run would hide that.
      print_error("--screenshot " + o.screenshot_file + ": needs a display to draw on");
      return 2;
    }
    print_error(error);
    AudioSystem::use_headless();
    Options fallback = headless_fallback(given);
    // --log is already open; otherwise the narration wants stderr quiet.
    if (given.log_file.empty()) route_log(fallback);
    return run_headless(fallback);
  }
  if (!find_font().cjk) {
    // Boxes say nothing; English says it all. The stored choice is kept for a later run.
    std::cerr << "corvane: no Chinese-capable font found (tools/bootstrap installs one); "
                 "texts are shown in English\n";
    game::LocalizationManager::set_chinese_shown(false);
  }
  // In a demo the person watches: their clicks and keys do not reach the game.
  front->set_forwards_input(!demo);
  std::unique_ptr<SubstituteHost> host;  // before the session: it outlives the world
  std::shared_ptr<WindowPresenter> presenter;
  const PresenterSlot presenter_slot;
  auto session = Session::create(o, false, error);
  if (session && demo) set_reproducible(session->world(), true);
  if (session && script && !apply_recorded_prefs(session->store(), o, *script, error))
    session.reset();
  // Swapped in before the scene loads, so its first host calls already reach the window. A demo
  // keeps the headless host, which answers by its settings as a run does.
  if (session && !demo) host = window_host(*session);
  if (session && !demo && !host) {
    presenter = desktop_presenter(*session);
    game::AppServices::use_presenter(presenter.get());
  }
  // The player's window comes back as they left it, unless the command line asks otherwise.
  const bool keeps_placement = session && !demo;
  if (keeps_placement && !o.size_given && !o.fullscreen) {
    if (auto placement = stored_placement(session->store())) front->place(*placement);
  }
  if (session) {
    session->services().flags().vsync =
        session->store().get_int(game::progress_keys::vsync, 1) != 0;
    session->services().set_clipboard_writer(&WindowFrontEnd::set_clipboard_text);
  }
  bool vsync_applied = window_options.vsync;
  const bool autoplay = o.autoplay || (script && script->recorded && script->recorded->autoplay);
  std::unique_ptr<InputRecorder> recorder;
  if (session && !o.record_file.empty())
    recorder = std::make_unique<InputRecorder>(
        session->world(), recorded_run(o, session->seed(), session->store(), autoplay));
  if (!session || !session->load_first_scene(o, error)) {
    print_error(error);
    return 2;
  }
  World& world = session->world();
  InputSystem& input = world.system<InputSystem>();
  UiSystem& ui = world.system<UiSystem>();
  std::unique_ptr<Autopilot> autopilot =
      o.autoplay
          ? std::make_unique<Autopilot>(
                world, o.level, skill_named(o.skill).value_or(Skill::Standard), session->seed())
          : nullptr;
  std::unique_ptr<ScriptPlayer> player =
      script ? std::make_unique<ScriptPlayer>(std::move(*script)) : nullptr;
  const float fixed_dt = 1.0f / o.fps;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int64_t frame = 0;
  double elapsed = 0;
  int exit_code = 0;
  while (front->pump(world)) {
    const auto now = Clock::now();
    // A stall (window dragged, debugger) must not become one giant step.
    const float measured =
        std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.25f);
    last = now;
    const int64_t next = frame + 1;
    const float dt = !demo ? measured : player ? player->frame_time(next, fixed_dt) : fixed_dt;
    if (player) player->feed(world, input, next, elapsed);
    if (autopilot) autopilot->feed(dt);
    if (recorder) {
      recorder->screen_size(ui.screen_size(), next);
      recorder->frame_fed(next, dt);
    }
    world.step(dt);
    elapsed += dt;
    session->between_frames(dt);
    // The window's host keeps its own clock: its stub ad networks prepare their ads with it.
    if (host) host->tick(dt);
    if (const bool vsync = session->services().flags().vsync; vsync != vsync_applied) {
      front->set_vsync(vsync);
      vsync_applied = vsync;
    }
    if (front->take_focus_lost() && !demo) pause_mission(world);
    if (keeps_placement) store_placement(session->store(), front->placement());
    front->render(world);
    frame = next;
    if (!o.screenshot_file.empty() && frame == o.screenshot_frame) {
      std::vector<uint8_t> png;
      if (!front->screenshot_png(png, error) ||
          !replace_file_or_report(
              o.screenshot_file,
              std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
              "the screenshot", error)) {
        print_error(error);
        exit_code = 2;
      }
      // A screenshot run is for automation: the frame is saved, the job is done.
      break;
    }
    if (session->quit_requested()) break;
  }
  if (recorder && !recorder->write(o.record_file, error)) {
    print_error(error);
    return 2;
  }
  return exit_code;
}

}  // namespace corvane::app
