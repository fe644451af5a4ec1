#pragma once
// `corvane run --headless`: a session stepped at a fixed frame time, fed by a script or the
// autopilot, until a frame count, a game time, the mission's end or the safety cap.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/input_script.h"
#include "app/headless/mission_watch.h"
#include "app/headless/options.h"
#include "app/headless/summary.h"
#include "engine/audio/soft_mixer.h"

namespace corvane {
class Content;
}

namespace corvane::app {

class Session;
class ScriptPlayer;
class Autopilot;
class InputRecorder;

class HeadlessRun {
 public:
  // Unscaled seconds after which a run that has not met its stop condition ends anyway.
  static constexpr double kSafetyCapSeconds = 20 * 60;
  // --seconds may stretch the cap to twice its length, never beyond this.
  static constexpr double kLongestCapSeconds = 48 * 60 * 60;

  // nullptr with a one-line error for a bad script, prefs file or scene.
  static std::unique_ptr<HeadlessRun> create(const Options& options, std::string& error,
                                             std::shared_ptr<Content> content = nullptr);
  ~HeadlessRun();

  // One frame: feed input, step the world, tick the host. False once the run should stop.
  bool step();
  // Steps until a stop condition.
  void run();
  bool stopped() const { return !stopped_by_.empty(); }
  const std::string& stopped_by() const { return stopped_by_; }
  // The content error that stopped the run ("content_error"), as one line.
  const std::string& content_error() const { return content_error_; }
  double cap_seconds() const { return cap_seconds_; }

  RunSummary summary() const;
  // Writes --summary and --prefs-out; false with a one-line error.
  bool write_outputs(std::string& error) const;
  // The recorded mix's levels, with --audio-out.
  std::optional<MixReport> audio_report() const;

  Session& session() { return *session_; }
  // The autopilot playing this run (--autoplay), or null.
  const Autopilot* autopilot() const { return autopilot_.get(); }
  int64_t frames() const { return frames_; }

 private:
  HeadlessRun() = default;
  void check_stop();
  // A recording's time step for that frame, else the fixed one.
  float frame_time(int64_t frame) const;
  // Unscaled seconds run so far.
  double unscaled_time() const;

  Options options_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<ScriptPlayer> script_;
  std::unique_ptr<Autopilot> autopilot_;
  std::unique_ptr<InputRecorder> recorder_;
  FrameTimes frame_times_;  // a recording's own steps, when they differ from dt_
  double elapsed_ = 0;      // their sum so far
  bool autoplay_ = false;   // the autopilot plays, live or from its recording
  double dt_ = 1.0 / 60;
  double cap_seconds_ = kSafetyCapSeconds;
  int64_t frames_ = 0;
  int32_t coins_before_ = 0;
  std::string stopped_by_;
  MissionWatch missions_;
  std::string content_error_;
};

// The command: runs and writes the outputs; 0, or 2 with a one-line error on stderr.
int run_headless(const Options& options);

}  // namespace corvane::app
