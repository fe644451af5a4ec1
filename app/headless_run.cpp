/*
 * Runs the game without a window at a fixed time step until a limit, the mission's end, a quit or
 * a content failure stops it. create prepares the session, the first scene and the input sources;
 * run repeats step, which feeds input, advances the world and lets check_stop decide whether to go
 * on. summary and write_outputs then read the state left behind. run_headless ties these together
 * and returns 0 for a completed run, even a lost mission, or 2 for a failure.
 */
#include "app/headless_run.h"

#include <algorithm>
#include <iostream>

#include "app/autopilot.h"
#include "app/mission_state.h"
#include "app/narrator.h"
#include "app/prefs_json.h"
#include "app/script_player.h"
#include "app/session.h"
#include "engine/input/input_system.h"
#include "engine/scenes/content.h"
#include "engine/scenes/scene_manager.h"
#include "engine/store/store.h"

namespace corvane::app {

namespace {
// Store keys read directly here, so they have to match the keys under which the game saves these
// values.
constexpr const char* kCoinsKey = "total_coins";
constexpr const char* kLevelsKey = "levels_unlocked";
}  // namespace

std::unique_ptr<HeadlessRun> HeadlessRun::create(const Options& options, std::string& error,
                                                 std::shared_ptr<Content> content) {
  std::unique_ptr<HeadlessRun> run(new HeadlessRun());
  run->options_ = options;
  // Seconds per frame: 50 fps gives 0.02. fps must be above zero, or elapsed time would never grow
  // sensibly.
  run->dt_ = 1.0 / options.fps;
  // The requested seconds count scaled game time, but the cap counts unscaled time, so a slowed or
  // paused game needs room without running forever. Asking for 600 gives a cap of 1200, if that
  // lies between the two constants.
  if (options.seconds)
    run->cap_seconds_ = std::clamp(*options.seconds * 2, kSafetyCapSeconds, kLongestCapSeconds);

  // The script is read before the session is created, so a bad script fails before any store is
  // opened.
  std::optional<InputScript> script;
  if (!options.input_script.empty()) {
    script = load_input_script(options.input_script, error);
    if (!script) return nullptr;
  }
  run->session_ = Session::create(options, true, error, std::move(content));
  if (!run->session_) return nullptr;
  run->coins_before_ = run->session_->store().get_int(kCoinsKey, 0);
  if (!run->session_->load_first_scene(options, error)) return nullptr;
  if (script) run->script_ = std::make_unique<ScriptPlayer>(std::move(*script));
  if (options.autoplay) run->autopilot_ = std::make_unique<Autopilot>(run->session_->world());
  return run;
}

// The autopilot was built on the session's world, so it has to go before the session does.
HeadlessRun::~HeadlessRun() {
  autopilot_.reset();
  script_.reset();
  session_.reset();
}

// Runs one frame and returns whether another should follow. Input is fed before world.step so that
// this frame sees it. At 50 fps the third call has frames_ at 2, so it feeds frame 3 with 0.04 s
// elapsed. Multiplying the count by dt_ avoids the rounding error that repeated addition would
// build up.
bool HeadlessRun::step() {
  if (stopped()) return false;
  World& world = session_->world();
  const int64_t frame = frames_ + 1;
  const double elapsed = static_cast<double>(frames_) * dt_;
  if (script_) script_->feed(world, world.system<InputSystem>(), frame, elapsed);
  if (autopilot_) autopilot_->feed(static_cast<float>(dt_));
  world.step(static_cast<float>(dt_));
  frames_ = frame;
  session_->between_frames(static_cast<float>(dt_));
  check_stop();
  return !stopped();
}

// Records why the run stops, if it does. A content error outranks everything, then a quit. After
// that a single limit counts: a frame limit hides a seconds limit, and either one keeps the
// mission's end from stopping the run. The cap comes last and applies in each of these modes, but
// does not replace a reason already found in the same frame.
void HeadlessRun::check_stop() {
  World& world = session_->world();
  // Playing on without the pieces that failed would report a mission that never was.
  if (const auto& error = world.system<SceneManager>().first_content_error()) {
    stopped_by_ = "content_error";
    content_error_ = error->text();
    return;
  }
  if (session_->quit_requested()) {
    stopped_by_ = "quit";
  } else if (options_.frames) {
    if (frames_ >= *options_.frames) stopped_by_ = "frames";
  } else if (options_.seconds) {
    if (world.time().time() >= *options_.seconds) stopped_by_ = "seconds";
  } else if (read_mission(world).ended()) {
    // --until-end, and the default when no limit is given.
    stopped_by_ = "end";
  }
  if (!stopped() && static_cast<double>(frames_) * dt_ >= cap_seconds_) stopped_by_ = "cap";
}

void HeadlessRun::run() {
  // The work is in the condition. The cap in check_stop ends the loop even if the mission never
  // does.
  while (step()) {
  }
}

RunSummary HeadlessRun::summary() const {
  RunSummary s;
  const World& world = session_->world();
  const MissionState mission = read_mission(world);
  // Until the mission's result is shown, outcome stays "none" and coins_earned is 0.
  if (mission.result_shown) s.outcome = mission.won ? "won" : "lost";
  const MissionCounters counters = read_counters();
  s.scene = session_->scene();
  s.level = counters.level;
  s.frames = frames_;
  s.game_seconds = world.time().time();
  s.unscaled_seconds = static_cast<double>(frames_) * dt_;
  s.soldier_killed = counters.soldier_killed;
  s.headshots = counters.headshots;
  s.heli_destroyed = counters.heli_destroyed;
  s.humvee_destroyed = counters.humvee_destroyed;
  s.coins_earned = mission.result_shown ? mission.coins : 0;
  s.total_coins_after = session_->store().get_int(kCoinsKey, 0);
  s.levels_unlocked_after = session_->store().get_int(kLevelsKey, 0);
  s.stopped_by = stopped_by_;
  s.cap_seconds = cap_seconds_;
  s.seed = session_->seed();
  s.autoplay = options_.autoplay;
  return s;
}

// An empty path means that output was not asked for. A failed summary returns at once, so the
// preferences are then not exported.
bool HeadlessRun::write_outputs(std::string& error) const {
  if (!options_.summary_file.empty() && !write_summary(summary(), options_.summary_file, error))
    return false;
  if (!options_.prefs_out.empty() &&
      !export_prefs_file(session_->store(), options_.prefs_out, error))
    return false;
  return true;
}

int run_headless(const Options& options) {
  std::string error;
  auto run = HeadlessRun::create(options, error);
  if (!run) {
    std::cerr << "corvane: " << error << "\n";
    return 2;
  }
  // Attached after create has loaded the first scene and before the first frame is stepped.
  if (options.echo_log) narrate(run->session().world(), stdout);
  run->run();
  // Outputs are written even after a content error, but that error is reported first and hides a
  // write error.
  const bool outputs_written = run->write_outputs(error);
  if (!run->content_error().empty()) {
    std::cerr << "corvane: " << run->content_error() << "\n";
    return 2;
  }
  if (!outputs_written) {
    std::cerr << "corvane: " << error << "\n";
    return 2;
  }
  // Saves that failed during play do not stop the run, so they are turned into a failing exit code
  // here.
  if (const int64_t failed = run->session().store().failed_writes(); failed > 0) {
    std::cerr << "corvane: " << failed << " change(s) could not be saved to "
              << run->session().store().file().string() << " (see the log)\n";
    return 2;
  }
  if (options.echo_log) {
    RunSummary s = run->summary();
    // The cast drops the fraction: 12.9 game seconds print as 12.
    std::cout << "corvane: level " << s.level << " " << s.outcome << " after "
              << static_cast<int64_t>(s.game_seconds) << " s: " << s.soldier_killed << " soldiers, "
              << s.headshots << " headshots, " << s.heli_destroyed << " helicopters, "
              << s.humvee_destroyed << " humvees, " << s.coins_earned << " coins (total "
              << s.total_coins_after << ")"
              << (s.stopped_by == "cap" ? "; stopped at the safety cap" : "") << "\n";
  }
  return 0;
}

}  // namespace corvane::app
