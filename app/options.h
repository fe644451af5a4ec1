#pragma once
// What the command line asked for.
#include <cstdint>
#include <optional>
#include <string>

namespace corvane::app {

enum class Command { Default, Play, Run, Validate, Schema };
enum class HostVideo { Complete, Decline, After };

struct Options {
  Command command = Command::Default;
  // Shared by play and run.
  std::optional<int> level;
  std::string scene;
  std::string platform = "desktop";
  std::string data_dir;
  std::optional<uint64_t> seed;
  std::string log_file;
  // play
  int width = 1280, height = 720;
  bool fullscreen = false;
  // run
  bool headless = false;
  float fps = 60;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  bool until_end = false;
  bool autoplay = false;
  std::string input_script;
  std::string prefs_in, prefs_out;
  std::string summary_file;
  HostVideo host_video = HostVideo::Complete;
  float host_video_after = 0;
  // validate
  std::string content_dir;
};

// Parses argv. On a bad command line returns nullopt and fills error with one line.
std::optional<Options> parse_options(int argc, char** argv, std::string& error, bool& help_shown,
                                     std::string& help_text);

}  // namespace corvane::app
