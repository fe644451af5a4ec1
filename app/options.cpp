/*
 * Builds the command line grammar with CLI11, parses it and returns either options, help text or a
 * one-line error. CLI11 writes most values straight into the Options object and checks simple
 * rules such as ranges and exclusions itself. Size, date and host video arrive as raw text and are
 * converted after the parse, so a malformed one ends with an error that quotes it. The chosen
 * subcommand is turned into a Command last.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

#include "engine/services/host/host_settings.h"

namespace corvane::app {

namespace {
// Writes w and h only on success, so a refused size leaves the defaults in place.
bool parse_size(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, tail = 0;
  // Exactly three conversions means nothing follows the height: "1280x720" gives 3, while
  // "1280x720p" also fills tail, gives 4 and is refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &tail) != 3 || (x != 'x' && x != 'X'))
    return false;
  if (a < 160 || b < 120 || a > 16384 || b > 16384) return false;
  w = a, h = b;
  return true;
}

bool parse_host_video(const std::string& text, Options& o) {
  if (text == "complete") {
    o.host_video = HostVideo::Complete;
    return true;
  }
  if (text == "decline") {
    o.host_video = HostVideo::Decline;
    return true;
  }
  if (text.rfind("after=", 0) == 0 && text.size() > 6) {
    char* end = nullptr;
    float s = std::strtof(text.c_str() + 6, &end);
    // The whole rest must be a number, so "after=5s" fails on the "s". The range test also turns
    // away NaN and infinity, which strtof can parse.
    if (end && *end == 0 && s >= 0 && s < 1e6f) {
      o.host_video = HostVideo::After;
      o.host_video_after = s;
      return true;
    }
  }
  return false;
}

// CLI11 messages can span lines; the contract is one line.
std::string one_line(std::string text) {
  // Breaks become spaces one for one, then trailing spaces go, so a message ending in a newline
  // doesn't end in a blank.
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// YYYY-MM-DD with a real month and day.
std::optional<UtcDay> parse_day(const std::string& text) {
  UtcDay d;
  char dash1 = 0, dash2 = 0;
  int used = 0;
  // %n stores how many characters were read, and comparing it with the length refuses trailing
  // text. The length of 10 forces zero padding: "2024-2-29" has 9 characters and fails.
  if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d%n", &d.year, &dash1, &d.month, &dash2, &d.day,
                  &used) != 5 ||
      dash1 != '-' || dash2 != '-' || used != static_cast<int>(text.size()) ||
      text.size() != 10) {
    return std::nullopt;
  }
  // February allows 29 here; the leap year test below turns it down in other years. The month is
  // checked before it is used as an index.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < 1970 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[d.month - 1]) {
    return std::nullopt;
  }
  // So 2000-02-29 passes, as 2000 divides by 400, and 2100-02-29 fails.
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  if (d.month == 2 && d.day == 29 && !leap) return std::nullopt;
  return d;
}

// Adds the options that play and run share. CLI11 keeps references to these variables and fills
// them during the parse, so o, size and date must live until it is over. Both subcommands can bind
// the same variables because one command line selects at most one of them.
void add_common(CLI::App* cmd, Options& o, std::string& size, std::string& date) {
  cmd->add_option("--level", o.level, "Level to play (1 upwards)")->check(CLI::PositiveNumber);
  cmd->add_option("--scene", o.scene, "Scene to open by name");
  cmd->add_option("--platform", o.platform, "desktop or android (the substitute host)")
      ->check(CLI::IsMember({"desktop", "android"}));
  cmd->add_option("--data-dir", o.data_dir, "Folder for the saved progress");
  cmd->add_option("--seed", o.seed, "Seed for the random generator");
  cmd->add_option("--log", o.log_file, "Write the game's log lines to this file");
  cmd->add_option("--size", size, "Screen size, WxH (default 1280x720)");
  cmd->add_option("--ads", o.ads,
                  "Stub ad networks (android): NETWORK=has-ad|none|fails,..., * for the rest");
  cmd->add_option("--date", date, "Today's date in UTC, YYYY-MM-DD (default: the clock)");
  cmd->add_option("--record", o.record_file,
                  "Write every input event of the run here, replayable with --input");
}
}  // namespace

ParseResult parse_options(int argc, const char* const* argv) {
  ParseResult result;
  Options o;
  CLI::App app{"Corvane: hold the line against waves of soldiers, helicopters and humvees"};
  // No subcommand is allowed too; the command then stays Default and run() chooses.
  app.require_subcommand(0, 1);

  std::string size, date;
  auto* play = app.add_subcommand("play", "Play in a window");
  add_common(play, o, size, date);
  play->add_flag("--fullscreen", o.fullscreen, "Full screen");
  auto* shot = play->add_option("--screenshot", o.screenshot_file, "Save a PNG of one frame");
  // Refused unless --screenshot is given as well.
  play->add_option("--at-frame", o.screenshot_frame, "Frame of the screenshot (default 60)")
      ->check(CLI::PositiveNumber)
      ->needs(shot);
  auto* play_autoplay =
      play->add_flag("--autoplay", o.autoplay, "Let the autopilot play while you watch");
  play->add_option("--input", o.input_script, "Play a script or a recording, JSON")
      ->check(CLI::ExistingFile)
      ->excludes(play_autoplay);

  auto* run = app.add_subcommand("run", "Run a scene without a window");
  add_common(run, o, size, date);
  run->add_flag("--headless", o.headless, "No window (the only mode of run)");
  run->add_option("--fps", o.fps, "Frames per game second")->check(CLI::Range(1.0f, 1000.0f));
  auto* frames = run->add_option("--frames", o.frames, "Stop after this many frames")
                     ->check(CLI::PositiveNumber);
  auto* seconds = run->add_option("--seconds", o.seconds, "Stop after this many game seconds")
                      ->check(CLI::PositiveNumber);
  auto* until_end = run->add_flag("--until-end", o.until_end, "Stop when the mission ends");
  // These two lines cover all three pairs, so a run has at most one explicit stop condition.
  frames->excludes(seconds)->excludes(until_end);
  seconds->excludes(until_end);
  auto* autoplay = run->add_flag("--autoplay", o.autoplay, "Let the autopilot play");
  run->add_option("--input", o.input_script, "Scripted input, JSON")
      ->check(CLI::ExistingFile)
      ->excludes(autoplay);
  run->add_option("--prefs-in", o.prefs_in, "Start from this saved progress, JSON")
      ->check(CLI::ExistingFile);
  run->add_option("--prefs-out", o.prefs_out, "Write the saved progress here at the end, JSON");
  run->add_option("--summary", o.summary_file, "Write a JSON summary of the run");
  // Declared outside the try block because CLI11 fills it through a reference and it is converted
  // only after the parse.
  std::string host_video;
  run->add_option("--host-video", host_video, "Rewarded videos: complete, decline or after=S");

  auto* validate = app.add_subcommand("validate", "Check every scene and template");
  validate->add_option("dir", o.content_dir, "Content folder")->check(CLI::ExistingDirectory);
  auto* schema = app.add_subcommand("schema", "Print the JSON Schema of content files");

  try {
    // The two help requests are themselves kinds of ParseError in CLI11, so their handlers must
    // come before the general one, or asking for help would be reported as an error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.help_shown = true;
    result.help_text = app.help();
    return result;
  } catch (const CLI::CallForAllHelp&) {
    result.help_shown = true;
    result.help_text = app.help("", CLI::AppFormatMode::All);
    return result;
  } catch (const CLI::ParseError& e) {
    result.error = one_line(e.what());
    return result;
  }
  if (!size.empty() && !parse_size(size, o.width, o.height)) {
    result.error = "--size: expected WxH such as 1280x720, got \"" + size + "\"";
    return result;
  }
  if (!o.ads.empty()) {
    // A trial parse into scratch settings, so a bad --ads value fails here; the options keep the
    // raw text.
    HostSettings check;
    if (auto why = parse_ad_answers(o.ads, check)) {
      result.error = "--" + *why;
      return result;
    }
  }
  if (!date.empty()) {
    o.date = parse_day(date);
    if (!o.date) {
      result.error = "--date: expected a day as YYYY-MM-DD, got \"" + date + "\"";
      return result;
    }
  }
  // A subcommand converts to true when it was named on the command line.
  if (*play) {
    o.command = Command::Play;
  } else if (*run) {
    o.command = Command::Run;
    // Set even when --headless was left out, since run has no other mode.
    o.headless = true;
    if (!host_video.empty() && !parse_host_video(host_video, o)) {
      result.error =
          "--host-video: expected complete, decline or after=SECONDS, got \"" + host_video + "\"";
      return result;
    }
  } else if (*validate) {
    o.command = Command::Validate;
  } else if (*schema) {
    o.command = Command::Schema;
  }
  result.options = o;
  return result;
}

ParseResult parse_options(const std::vector<std::string>& args) {
  // The first element must be the program name, as in a real argv. The pointers refer to the
  // strings in args, which stay alive through the call, and the closing null is not counted in
  // argc.
  std::vector<const char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return parse_options(static_cast<int>(args.size()), argv.data());
}

}  // namespace corvane::app
