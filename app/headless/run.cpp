/*
 * Plays one headless session from its options to an exit code. create() builds the parts in an
 * order that matters: script, options, session, saved progress, recorder, first scene, then script
 * player and autopilot. step() plays a frame at a time until check_stop() puts a reason in
 * stopped_by_, the one sign that the run is over. summary() and write_outputs() then read the
 * state as the last frame left it, and run_headless() turns a failure at any stage into exit code
 * 2.
 */
#include "app/headless/run.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/mission_view.h"
#include "app/headless/error_line.h"
#include "app/headless/input_recorder.h"
#include "app/headless/narrator.h"
#include "app/headless/prefs_json.h"
#include "app/headless/replay.h"
#include "app/headless/script_player.h"
#include "app/headless/session.h"
#include "app/headless/state_digest.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/soft_mixer.h"
#include "engine/input/input_system.h"
#include "engine/scenes/content.h"
#include "engine/scenes/scene_manager.h"
#include "engine/store/store.h"

namespace corvane::app {

namespace {
constexpr const char* kCoinsKey = "total_coins";
constexpr const char* kLevelsKey = "levels_unlocked";
}  // namespace

std::unique_ptr<HeadlessRun> HeadlessRun::create(const Options& given, std::string& error,
                                                 std::shared_ptr<Content> content) {
  std::unique_ptr<HeadlessRun> run(new HeadlessRun());
  std::optional<InputScript> script;
  if (!given.input_script.empty()) {
    script = load_input_script(given.input_script, error);
    if (!script) return nullptr;
  }
  Options options = given;
  // Has to come before anything reads the options, since the session and its first scene are made
  // from the merged values.
  if (script) apply_recording(options, *script);
  run->options_ = options;
  run->dt_ = 1.0 / options.fps;
  // Game time can fall behind unscaled time in a pause or slow motion, so the cap allows double
  // the length asked for, kept between 20 minutes and 48 hours. 300 s doubles to 600 and is raised
  // to 1200; 3000 s gives 6000.
  if (options.seconds)
    run->cap_seconds_ = std::clamp(*options.seconds * 2, kSafetyCapSeconds, kLongestCapSeconds);
  // Also true when an autoplayed recording is replayed, although the autopilot itself is built
  // only for --autoplay; this value goes into the summary and into a new recording.
  run->autoplay_ = options.autoplay || (script && script->recorded && script->recorded->autoplay);

  // The setting is static, not part of a session, so it is on only while this session is created
  // and is reset before the failure check, where an early return would leave it on for the next
  // one.
  AudioSystem::record(!options.audio_out.empty());
  run->session_ = Session::create(options, true, error, std::move(content));
  AudioSystem::record(false);
  if (!run->session_) return nullptr;
  // The recorder notes the store's contents and the first scene starts from them, so the recorded
  // progress must be in place before either.
  if (script && !apply_recorded_prefs(run->session_->store(), options, *script, error))
    return nullptr;
  run->coins_before_ = run->session_->store().get_int(kCoinsKey, 0);
  if (!options.record_file.empty())
    run->recorder_ = std::make_unique<InputRecorder>(
        run->session_->world(),
        recorded_run(options, run->session_->seed(), run->session_->store(), run->autoplay_));
  if (!run->session_->load_first_scene(options, error)) return nullptr;
  if (script) {
    // Recorded time steps count only where they differ from this run's own.
    const float own = static_cast<float>(run->dt_);
    // A 60 fps recording replayed at 60 fps leaves frame_times_ empty, and time is then counted
    // from the frame number.
    if (!script->frame_times.all_equal(own)) run->frame_times_ = script->frame_times;
    // The script is moved away here, so nothing after this may read its events.
    run->script_ = std::make_unique<ScriptPlayer>(std::move(*script));
  }
  if (options.autoplay)
    run->autopilot_ = std::make_unique<Autopilot>(
        run->session_->world(), options.level, skill_named(options.skill).value_or(Skill::Standard),
        run->session_->seed());
  return run;
}

float HeadlessRun::frame_time(int64_t frame) const {
  return frame_times_.at(frame, static_cast<float>(dt_));
}

double HeadlessRun::unscaled_time() const {
  // With a fixed step, multiplying avoids the rounding error that thousands of additions build up:
  // frame 3600 at 60 fps is 60 s. Recorded steps may differ from frame to frame, so only their
  // running sum will do.
  return frame_times_.empty() ? static_cast<double>(frames_) * dt_ : elapsed_;
}

// The recorder and the autopilot were built on the session's world, so they go first and the
// session last, whatever order the fields are declared in.
HeadlessRun::~HeadlessRun() {
  recorder_.reset();
  autopilot_.reset();
  script_.reset();
  session_.reset();
}

bool HeadlessRun::step() {
  if (stopped()) return false;
  World& world = session_->world();
  const int64_t frame = frames_ + 1;
  // Frames count from 1, but elapsed is the time before the frame: at 60 fps frame 1 is fed with 0
  // s and frame 61 with 1 s.
  const double elapsed = unscaled_time();
  const float dt = frame_time(frame);
  if (script_) script_->feed(world, world.system<InputSystem>(), frame, elapsed);
  if (autopilot_) autopilot_->feed(dt);
  // Told after the script and the autopilot have fed their input and before the world steps, so
  // the events and the time step are noted under the same frame.
  if (recorder_) recorder_->frame_fed(frame, dt);
  world.step(dt);
  frames_ = frame;
  elapsed_ += dt;
  session_->between_frames(dt);
  // Comes before check_stop(), so the frame that ends the run is still seen by the summary.
  missions_.observe(world);
  check_stop();
  return !stopped();
}

void HeadlessRun::check_stop() {
  World& world = session_->world();
  // Playing on without the pieces that failed would report a mission that never was.
  if (const auto& error = world.system<SceneManager>().first_content_error()) {
    stopped_by_ = "content_error";
    content_error_ = error->text();
    return;
  }
  // One condition applies, in this order: a quit, then --frames, then --seconds, then the
  // mission's end. With a frame limit set, a finished mission does not stop the run.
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
  // Measured in unscaled time, because game time may stand still in a pause and never reach
  // --seconds. A reason found above is kept.
  if (!stopped() && unscaled_time() >= cap_seconds_) stopped_by_ = "cap";
}

void HeadlessRun::run() {
  while (step()) {
  }
}

RunSummary HeadlessRun::summary() const {
  RunSummary s;
  World& world = session_->world();
  const MissionReport mission = missions_.report();
  s.outcome = mission.outcome;
  const MissionCounters& counters = mission.counters;
  const std::string& active = world.system<SceneManager>().active_scene_name();
  // With no scene active, the session's own scene name fills the field.
  s.scene = active.empty() ? session_->scene() : active;
  s.level = counters.level;
  s.frames = frames_;
  s.game_seconds = world.time().time();
  s.unscaled_seconds = unscaled_time();
  s.soldier_killed = counters.soldier_killed;
  s.headshots = counters.headshots;
  s.heli_destroyed = counters.heli_destroyed;
  s.humvee_destroyed = counters.humvee_destroyed;
  s.coins_earned = mission.coins;
  s.total_coins_after = session_->store().get_int(kCoinsKey, 0);
  s.levels_unlocked_after = session_->store().get_int(kLevelsKey, 0);
  s.stopped_by = stopped_by_;
  s.cap_seconds = cap_seconds_;
  s.seed = session_->seed();
  s.autoplay = autoplay_;
  s.state_digest = state_digest(world, session_->store());
  return s;
}

// The outputs are written in turn and the first failure ends the list, so a summary that cannot be
// written also leaves the prefs and the audio unwritten.
bool HeadlessRun::write_outputs(std::string& error) const {
  if (recorder_ && !recorder_->write(options_.record_file, error)) return false;
  if (!options_.summary_file.empty() && !write_summary(summary(), options_.summary_file, error))
    return false;
  if (!options_.prefs_out.empty() &&
      !export_prefs_file(session_->store(), options_.prefs_out, error))
    return false;
  if (!options_.audio_out.empty()) {
    const SoftMixer* mix = session_->world().system<AudioSystem>().recording();
    // The options asked for a mix but the audio system holds none; that is an error, not a missing
    // file passed over in silence.
    if (!mix) {
      error = "--audio-out " + options_.audio_out + ": the run made no recording";
      return false;
    }
    if (!mix->write(options_.audio_out, error)) return false;
  }
  return true;
}

std::optional<MixReport> HeadlessRun::audio_report() const {
  if (options_.audio_out.empty()) return std::nullopt;
  const SoftMixer* mix = session_->world().system<AudioSystem>().recording();
  if (!mix) return std::nullopt;
  return mix->report();
}

int run_headless(const Options& options) {
  std::string error;
  auto run = HeadlessRun::create(options, error);
  if (!run) {
    print_error(error);
    return 2;
  }
  // The first scene has already been loaded by create(), so narrate() announces it as the active
  // one and the listener takes over from there.
  if (options.narrate) narrate(run->session().world(), stdout);
  run->run();
  // Written before the content error is looked at, so a run stopped by one still leaves a summary
  // that says so. If both went wrong, the content error is the one printed.
  const bool outputs_written = run->write_outputs(error);
  if (!run->content_error().empty()) {
    print_error(run->content_error());
    return 2;
  }
  if (!outputs_written) {
    print_error(error);
    return 2;
  }
  // The run may have finished, but progress that never reached the save file still makes the
  // command fail.
  if (const int64_t failed = run->session().store().failed_writes(); failed > 0) {
    print_error(std::to_string(failed) + " change(s) could not be saved to " +
                run->session().store().file().string() + " (see the log)");
    return 2;
  }
  if (auto mix = run->audio_report()) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "corvane: %s: %.1f s, peak %.2f dBFS, integrated loudness %.1f LUFS, longest "
                  "combat silence %.2f s, %d announcer lines, %d overlapping\n",
                  options.audio_out.c_str(), mix->seconds, mix->peak_dbfs, mix->integrated_lufs,
                  mix->longest_combat_silence, mix->voice_lines, mix->announcer_overlaps);
    std::cout << line;
  }
  if (options.narrate) {
    // The verdict on the narration's clock, the last line a watcher reads.
    RunSummary s = run->summary();
    // 1 gives "1 soldier"; 0 and 2 give "0 soldiers" and "2 soldiers".
    auto counted = [](int n, const char* thing) {
      return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
    };
    std::printf(
        "[%6.1f s] level %d %s: %s, %s, %s, %s, %d coins (total %d)%s\n", s.unscaled_seconds,
        s.level, s.outcome.c_str(), counted(s.soldier_killed, "soldier").c_str(),
        counted(s.headshots, "headshot").c_str(), counted(s.heli_destroyed, "helicopter").c_str(),
        counted(s.humvee_destroyed, "humvee").c_str(), s.coins_earned, s.total_coins_after,
        s.stopped_by == "cap" ? "; stopped at the safety cap" : "");
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace corvane::app
