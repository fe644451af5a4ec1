#pragma once
// What the command line asked for, as plain settings every front end reads; the parser that
// fills them is in cli/.
#include <cstdint>
#include <optional>
#include <string>

namespace corvane::app {

enum class Command { Default, Play, Run, Validate, Schema, Sweep, Campaign };
enum class HostVideo { Complete, Decline, After };

// An inclusive range of whole numbers (the sweep's levels and seeds).
struct NumberRange {
  uint64_t first = 0, last = 0;
  uint64_t count() const { return last - first + 1; }
};

struct UtcDay {
  int year = 1970, month = 1, day = 1;
};

struct Options {
  Command command = Command::Default;
  // Shared by play and run.
  std::optional<int> level;
  std::string scene;
  std::string platform = "desktop";
  std::string data_dir;
  std::optional<uint64_t> seed;
  std::string log_file;
  int width = 1280, height = 720;
  bool size_given = false;  // --size: wins over the window the player left
  // What the substitute host's stub ad networks answer: NETWORK=has-ad|none|fails,...
  std::string ads;
  // Today's date pinned (YYYY-MM-DD, UTC), for the release-date gate.
  std::optional<UtcDay> date;
  // Every input event of the run, with frame numbers and time steps, as an input script.
  std::string record_file;
  // The language to show, "en" or "zh"; empty: the stored choice, else the platform's default.
  std::string lang;
  // Android's sales channel for the substitute host, and its settings file (channel wins).
  std::string channel;
  std::string host_config;
  // play and run: the autopilot plays, or a script/recording does (in a window: demo mode).
  bool autoplay = false;
  std::string input_script;
  // The autopilot's skill: novice, average or expert; empty: the autopilot as it always played.
  std::string skill;
  // play
  bool fullscreen = false;
  std::string screenshot_file;
  int64_t screenshot_frame = 60;
  // run
  bool headless = false;
  float fps = 60;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  bool until_end = false;
  std::string prefs_in, prefs_out;
  std::string summary_file;
  // Mix what the player would hear into this WAV (nothing mixes without it).
  std::string audio_out;
  HostVideo host_video = HostVideo::Complete;
  float host_video_after = 0;
  // The default command narrates the road on stdout; the game's log lines then go only to --log,
  // and to stderr with --verbose.
  bool narrate = false;
  // The log lines on stderr as well as in --log.
  bool verbose = false;
  // validate; for sweep, the content its runs read (default: the usual content folder)
  std::string content_dir;
  // sweep
  NumberRange sweep_levels{1, 1}, sweep_seeds{1, 1};
  int jobs = 0;  // 0: one per core
  std::string sweep_out = "sweep";
  double sweep_timeout_seconds = 600;
  // campaign: the seeds are sweep_seeds; jobs, the time-out and the content folder as the sweep's
  int32_t campaign_last_level = 30;
  int32_t campaign_attempts = 10;  // a level lost this often is given up
  std::string campaign_out = "campaign";
};

}  // namespace corvane::app
