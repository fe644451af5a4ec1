/*
 * Turns argv into an Options in two passes: CLI11 matches the flags and stores their texts, then
 * the readers here convert and range-check numbers, sizes, dates and ranges. parse_all runs both
 * passes and returns at the first problem, filling result.options as its last step. CLI11 writes
 * through references to locals of parse_all, so these have to be declared before app.parse and
 * outlive it. The public parse_options wraps parse_all and passes a bad command line's message
 * through error_line.
 */
#include "app/cli/parse_options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/headless/error_line.h"
#include "app/sweep/range.h"
#include "engine/scenes/json_reader.h"
#include "engine/services/host/host_settings.h"

namespace corvane::app {

namespace {

// Longest error line, so "corvane: " and the message stay within 200 characters.
constexpr size_t kMaxErrorChars = 190;

// A whole decimal number, nothing around it.
template <class T>
bool whole_number(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and takes no plus sign. It stops at the first character it can't
  // use, so "12x" reads 12 but leaves ptr short of end and is refused. A value too big for T comes
  // back as an error code, not as a wrapped number.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool parse_size(const std::string& text, int& w, int& h) {
  // Splits at the first x: "1280x720" gives "1280" and "720". In "1280x720x2" the right part is
  // "720x2", which whole_number refuses.
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int a = 0, b = 0;
  if (!whole_number(std::string_view(text).substr(0, x), a) ||
      !whole_number(std::string_view(text).substr(x + 1), b))
    return false;
  if (a < 160 || b < 120 || a > 16384 || b > 16384) return false;
  // Written after both numbers have passed, so a refused text leaves the caller's width and height
  // as they were.
  w = a, h = b;
  return true;
}

std::string got(const std::string& text) {
  return "got \"" + excerpt(text, 40) + "\"";
}

// Numbers are read here rather than by the parser library, so NaN, infinities, signs and
// out-of-range values are refused the same way for every flag.
template <class T>
bool read_whole(const char* flag, const std::string& text, T lo, T hi, std::optional<T>& out,
                std::string& error) {
  // T is deduced from lo, hi and out together, so the three must agree exactly; that is why
  // callers write int32_t{1} and not a plain 1. Both bounds are inclusive.
  T v{};
  if (!whole_number(text, v) || v < lo || v > hi) {
    error = std::string(flag) + ": expected a whole number from " + std::to_string(lo) + " to " +
            std::to_string(hi) + ", " + got(text);
    return false;
  }
  out = v;
  return true;
}

bool read_real(const char* flag, const std::string& text, double lo, double hi,
               std::optional<double>& out, std::string& error) {
  double v = 0;
  // from_chars accepts "nan" and "inf" for a double. NaN compares false with both bounds, so the
  // range test alone would let it through; isfinite stops it.
  if (!whole_number(text, v) || !std::isfinite(v) || v < lo || v > hi) {
    // At its default precision %g writes at most 13 characters a number, so two of them and the
    // words fit in 64 bytes. It also shows 86400 without the six decimals std::to_string would
    // add.
    char range[64];
    std::snprintf(range, sizeof range, "from %g to %g", lo, hi);
    error = std::string(flag) + ": expected a number " + range + ", " + got(text);
    return false;
  }
  out = v;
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
  // A plain decimal number: no sign, spaces or hexadecimal.
  double s = 0;
  // rfind with position 0 is a prefix test, and substr(6) skips "after=". So "after=2.5" gives
  // 2.5, while "after=0x10" stops at the x and "after=-1" fails s >= 0.
  if (text.rfind("after=", 0) == 0 && whole_number(std::string_view(text).substr(6), s) &&
      std::isfinite(s) && s >= 0 && s < 1e6) {
    o.host_video = HostVideo::After;
    o.host_video_after = static_cast<float>(s);
    return true;
  }
  return false;
}

bool channel_name(const std::string& text) {
  if (text.empty() || text.size() > 32) return false;
  // The cast matters: isalnum is undefined for negative values, which the bytes of non-ASCII text
  // are wherever char is signed.
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

// CLI11 messages can span lines; the contract is one line.
std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return excerpt(text, kMaxErrorChars - 3);
}

// YYYY-MM-DD with a real month and day.
std::optional<UtcDay> parse_day(const std::string& text) {
  // Digits where the digits go: sscanf alone would take spaces and signs.
  if (text.size() != 10) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    // Indexes 4 and 7 must hold dashes and the other eight digits, so "2024-2-029" is refused here
    // although sscanf could read numbers from it.
    if ((i == 4 || i == 7) ? text[i] != '-' : !digit) return std::nullopt;
  }
  UtcDay d;
  char dash1 = 0, dash2 = 0;
  int used = 0;
  // %n stores how many characters were read but doesn't count as a conversion, so a full match
  // returns 5, not 6. For "2024-02-29" used is 10, the whole text.
  if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d%n", &d.year, &dash1, &d.month, &dash2, &d.day,
                  &used) != 5 ||
      dash1 != '-' || dash2 != '-' || used != static_cast<int>(text.size()) || text.size() != 10) {
    return std::nullopt;
  }
  // February has 29 here; the leap-year test below takes the day back in common years. The month
  // is checked before kDays[d.month - 1] is evaluated, which keeps the index within the table.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < 1970 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[d.month - 1]) {
    return std::nullopt;
  }
  // 2024 is a leap year, 2100 is not (divisible by 100 but not by 400), and 2000 is.
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  if (d.month == 2 && d.day == 29 && !leap) return std::nullopt;
  return d;
}

// The numbers as typed; read_numbers checks them.
struct NumberTexts {
  // An empty text means the flag was absent, because refuse_empty has already turned down a value
  // given as empty.
  std::string level, seed, at_frame, fps, frames, seconds;
};

// Also on the bare command, which plays the README's road.
void add_language(CLI::App* cmd, Options& o) {
  // Registered on the bare program and, through add_common, on play and run. Each registration
  // writes to the same o.lang, so the flag may stand before or after the subcommand.
  cmd->add_option("--lang", o.lang, "Language to show: en or zh (default: the saved choice)")
      ->check(CLI::IsMember({"en", "zh"}));
}

void add_log(CLI::App* cmd, Options& o) {
  cmd->add_option("--log", o.log_file, "Write the game's log lines to this file");
  cmd->add_flag("--verbose", o.verbose, "Also write the game's log lines to stderr");
}

void add_skill(CLI::App* cmd, Options& o) {
  cmd->add_option("--skill", o.skill,
                  "How well the autopilot plays: novice, average or expert (default: as always)")
      ->check(CLI::IsMember({"novice", "average", "expert"}));
}

// play and run bind the same variables. That works because at most one subcommand is accepted, so
// the two never write to them in one parse.
void add_common(CLI::App* cmd, Options& o, std::string& size, std::string& date, NumberTexts& n) {
  cmd->add_option("--level", n.level, "Level to play (1 upwards)");
  cmd->add_option("--scene", o.scene, "Scene to open by name");
  cmd->add_option("--platform", o.platform, "desktop or android (the substitute host)")
      ->check(CLI::IsMember({"desktop", "android"}));
  cmd->add_option("--data-dir", o.data_dir, "Folder for the saved progress");
  cmd->add_option("--seed", n.seed, "Seed for the random generator (0 upwards)");
  add_log(cmd, o);
  cmd->add_option("--size", size, "Screen size, WxH (default 1280x720)");
  cmd->add_option("--ads", o.ads,
                  "Stub ad networks (android): NETWORK=has-ad|none|fails,..., * for the rest");
  cmd->add_option("--date", date, "Today's date in UTC, YYYY-MM-DD (default: the clock)");
  cmd->add_option("--record", o.record_file,
                  "Write every input event of the run here, replayable with --input");
  add_language(cmd, o);
  cmd->add_option("--channel", o.channel, "Sales channel the substitute host reports (android)");
  cmd->add_option("--host-config", o.host_config,
                  "Settings file of the substitute host, JSON (android)")
      ->check(CLI::ExistingFile);
}

// A flag that was not given leaves its field in Options alone, so the default set there holds. The
// checks go in a fixed order and the first failure is the one reported.
bool read_numbers(const NumberTexts& n, Options& o, std::string& error) {
  constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
  // Beyond these the safety cap would end the run first.
  constexpr int64_t kMostFrames = 1'000'000'000;
  constexpr double kMostSeconds = 24 * 60 * 60;
  if (!n.level.empty()) {
    std::optional<int32_t> level;
    if (!read_whole("--level", n.level, int32_t{1}, kIntMax, level, error)) return false;
    o.level = *level;
  }
  // The limits span the whole type, so overflow is caught by from_chars: 18446744073709551616 is
  // one too many and is refused. So is "-1", since from_chars takes a minus only for signed types.
  if (!n.seed.empty() && !read_whole("--seed", n.seed, uint64_t{0},
                                     std::numeric_limits<uint64_t>::max(), o.seed, error))
    return false;
  if (!n.at_frame.empty()) {
    std::optional<int64_t> frame;
    if (!read_whole("--at-frame", n.at_frame, int64_t{1}, kMostFrames, frame, error)) return false;
    o.screenshot_frame = *frame;
  }
  if (!n.fps.empty()) {
    std::optional<double> fps;
    if (!read_real("--fps", n.fps, 1, 1000, fps, error)) return false;
    o.fps = static_cast<float>(*fps);
  }
  if (!n.frames.empty() &&
      !read_whole("--frames", n.frames, int64_t{1}, kMostFrames, o.frames, error))
    return false;
  if (!n.seconds.empty()) {
    if (!read_real("--seconds", n.seconds, 0, kMostSeconds, o.seconds, error)) return false;
    // read_real's lower bound is inclusive, so "0" passes it; zero has to be refused separately.
    if (*o.seconds <= 0) {
      error = "--seconds: expected a number above 0, " + got(n.seconds);
      return false;
    }
  }
  return true;
}

struct SweepTexts {
  std::string levels, seeds, jobs, timeout;
};

void add_sweep(CLI::App* cmd, Options& o, SweepTexts& t) {
  cmd->add_option("--levels", t.levels, "Levels, A-B or A")->required();
  cmd->add_option("--seeds", t.seeds, "Seeds, A-B or A")->required();
  cmd->add_option("-j,--jobs", t.jobs, "Runs at once (default: one per core)");
  cmd->add_option("--out", o.sweep_out,
                  "Folder for the CSV, the chart and the runs (default sweep)");
  cmd->add_option("--timeout", t.timeout,
                  "Wall seconds after which a run counts as hung and is killed (default 600)");
  cmd->add_option("--content-dir", o.content_dir, "Content folder the runs read")
      ->check(CLI::ExistingDirectory);
  add_skill(cmd, o);
}

// Reads the ranges first, then the optional jobs and time-out. read_campaign calls this too, so a
// change to a limit here also changes what a campaign accepts.
bool read_sweep(const SweepTexts& t, Options& o, std::string& error) {
  constexpr uint64_t kMostLevels = std::numeric_limits<int32_t>::max();
  // A typo such as 1-100000000 would otherwise queue runs for a lifetime.
  constexpr uint64_t kMostRuns = 100'000;
  std::string why;
  auto levels = parse_number_range(t.levels, 1, kMostLevels, why);
  if (!levels) {
    error = "--levels: " + why + ", " + got(t.levels);
    return false;
  }
  // A range from 0 to 2^64 - 1 holds 2^64 seeds, one more than a uint64_t can count. Stopping one
  // lower keeps the largest count at 2^64 - 1.
  auto seeds = parse_number_range(t.seeds, 0, std::numeric_limits<uint64_t>::max() - 1, why);
  if (!seeds) {
    error = "--seeds: " + why + ", " + got(t.seeds);
    return false;
  }
  // Each count is tested alone first so the product can't wrap: both are then at most 100,000 and
  // the product at most 10^10. Levels 1-30 with seeds 1-4000 make 120,000 runs and are refused.
  if (levels->count() > kMostRuns || seeds->count() > kMostRuns ||
      levels->count() * seeds->count() > kMostRuns) {
    error = "--levels, --seeds: at most " + std::to_string(kMostRuns) + " runs in one sweep";
    return false;
  }
  o.sweep_levels = *levels;
  o.sweep_seeds = *seeds;
  if (!t.jobs.empty()) {
    std::optional<int32_t> jobs;
    if (!read_whole("--jobs", t.jobs, int32_t{1}, int32_t{1024}, jobs, error)) return false;
    o.jobs = *jobs;
  }
  if (!t.timeout.empty()) {
    std::optional<double> timeout;
    // The upper bound is a week, 604800 seconds. Zero passes this inclusive range and is refused
    // just below.
    if (!read_real("--timeout", t.timeout, 0, 7 * 24 * 60 * 60, timeout, error)) return false;
    if (*timeout <= 0) {
      error = "--timeout: expected a number above 0, " + got(t.timeout);
      return false;
    }
    o.sweep_timeout_seconds = *timeout;
  }
  // A campaign comes through here as well without setting sweep_out, so the default of that field
  // has to stay non-empty or each campaign would be refused.
  if (o.sweep_out.empty()) {
    error = "--out: expected a folder";
    return false;
  }
  return true;
}

struct CampaignTexts {
  std::string seeds, jobs, timeout, last_level, attempts;
};

void add_campaign(CLI::App* cmd, Options& o, CampaignTexts& t) {
  cmd->add_option("--seeds", t.seeds, "Seeds, A-B or A: one journey each")->required();
  cmd->add_option("-j,--jobs", t.jobs, "Runs at once (default: one per core)");
  cmd->add_option("--out", o.campaign_out,
                  "Folder for the CSV, the chart and the runs (default campaign)");
  cmd->add_option("--timeout", t.timeout,
                  "Wall seconds after which a run counts as hung and is killed (default 600)");
  cmd->add_option("--content-dir", o.content_dir, "Content folder the runs read")
      ->check(CLI::ExistingDirectory);
  cmd->add_option("--last-level", t.last_level, "The level that ends a journey (default 30)");
  cmd->add_option("--attempts", t.attempts,
                  "Attempts at one level before a journey gives up (default 10)");
  add_skill(cmd, o);
}

bool read_campaign(const CampaignTexts& t, Options& o, std::string& error) {
  // A sweep's checks, with one level, read the seeds, jobs and time-out alike.
  SweepTexts as_sweep{"1", t.seeds, t.jobs, t.timeout};
  if (!read_sweep(as_sweep, o, error)) return false;
  // Each attempt plays seed × 10,000 + its number.
  if (o.sweep_seeds.last > 1'000'000'000'000'000) {
    error = "--seeds: at most 10^15 for a campaign, " + got(t.seeds);
    return false;
  }
  if (!t.last_level.empty()) {
    std::optional<int32_t> last;
    if (!read_whole("--last-level", t.last_level, int32_t{1}, int32_t{1000}, last, error))
      return false;
    o.campaign_last_level = *last;
  }
  if (!t.attempts.empty()) {
    std::optional<int32_t> most;
    if (!read_whole("--attempts", t.attempts, int32_t{1}, int32_t{1000}, most, error)) return false;
    o.campaign_attempts = *most;
  }
  if (o.campaign_out.empty()) {
    error = "--out: expected a folder";
    return false;
  }
  return true;
}

// An empty value is a slip (an unset shell variable), never "not given": refused for every
// option that takes one.
bool refuse_empty(const CLI::App& app, std::string& error) {
  // Options that were not given are skipped, and so are plain flags, whose type size is 0 because
  // they take no value.
  for (const CLI::Option* opt : app.get_options()) {
    if (opt->count() == 0 || opt->get_type_size_max() == 0) continue;
    for (const std::string& value : opt->results()) {
      if (value.empty()) {
        error = opt->get_name() + ": expected a value, got an empty one";
        return false;
      }
    }
  }
  // get_subcommands without a filter lists the subcommands that were parsed, so the recursion
  // reaches the options of the chosen command.
  for (const CLI::App* sub : app.get_subcommands())
    if (!refuse_empty(*sub, error)) return false;
  return true;
}

ParseResult parse_all(int argc, const char* const* argv) {
  ParseResult result;
  Options o;
  CLI::App app{"Corvane: hold the line against waves of soldiers, helicopters and humvees"};
  // Zero subcommands is allowed: the bare command passes, and o.command then keeps its initial
  // value because no branch at the end sets it.
  app.require_subcommand(0, 1);
  add_log(&app, o);
  add_language(&app, o);

  std::string size, date;
  NumberTexts numbers;
  auto* play = app.add_subcommand("play", "Play in a window");
  add_common(play, o, size, date, numbers);
  play->add_flag("--fullscreen", o.fullscreen, "Full screen");
  auto* shot = play->add_option("--screenshot", o.screenshot_file, "Save a PNG of one frame");
  // needs makes CLI11 refuse --at-frame without --screenshot, where it would have no effect.
  play->add_option("--at-frame", numbers.at_frame, "Frame of the screenshot (default 60)")
      ->needs(shot);
  auto* play_autoplay =
      play->add_flag("--autoplay", o.autoplay, "Let the autopilot play while you watch");
  add_skill(play, o);
  play->add_option("--input", o.input_script, "Play a script or a recording, JSON")
      ->check(CLI::ExistingFile)
      ->excludes(play_autoplay);

  auto* run = app.add_subcommand("run", "Run a scene without a window");
  add_common(run, o, size, date, numbers);
  run->add_flag("--headless", o.headless, "No window (the only mode of run)");
  run->add_option("--fps", numbers.fps, "Frames per game second, 1 to 1000 (default 60)");
  auto* frames = run->add_option("--frames", numbers.frames, "Stop after this many frames");
  auto* seconds =
      run->add_option("--seconds", numbers.seconds, "Stop after this many game seconds");
  auto* until_end = run->add_flag("--until-end", o.until_end, "Stop when the mission ends");
  // excludes works in both directions, so these three calls cover each pair: a run takes at most
  // one of --frames, --seconds and --until-end.
  frames->excludes(seconds)->excludes(until_end);
  seconds->excludes(until_end);
  auto* autoplay = run->add_flag("--autoplay", o.autoplay, "Let the autopilot play");
  add_skill(run, o);
  run->add_option("--input", o.input_script, "Scripted input, JSON")
      ->check(CLI::ExistingFile)
      ->excludes(autoplay);
  run->add_option("--prefs-in", o.prefs_in, "Start from this saved progress, JSON")
      ->check(CLI::ExistingFile);
  run->add_option("--prefs-out", o.prefs_out, "Write the saved progress here at the end, JSON");
  run->add_option("--summary", o.summary_file, "Write a JSON summary of the run");
  run->add_option("--audio-out", o.audio_out,
                  "Mix the run's sound into this WAV file and report its levels");
  // Kept as text until the command is known; parse_host_video reads it in the run branch below.
  std::string host_video;
  run->add_option("--host-video", host_video, "Rewarded videos: complete, decline or after=S");

  auto* validate = app.add_subcommand("validate", "Check every scene and template");
  validate->add_option("dir", o.content_dir, "Content folder")->check(CLI::ExistingDirectory);
  auto* schema = app.add_subcommand("schema", "Print the JSON Schema of content files");

  SweepTexts sweep_texts;
  auto* sweep = app.add_subcommand(
      "sweep", "Autoplay every level and seed of a range, each its own process; CSV and chart");
  add_sweep(sweep, o, sweep_texts);

  CampaignTexts campaign_texts;
  auto* campaign = app.add_subcommand(
      "campaign",
      "Play the whole campaign from a fresh install for each seed, retrying lost levels");
  add_campaign(campaign, o, campaign_texts);

  try {
    // Both help exceptions derive from ParseError, so their handlers must come before it;
    // otherwise --help would be reported as an error with exit code 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.help_shown = true;
    // CLI11 hands this on to a parsed subcommand, so "corvane run --help" describes run and not
    // the whole program.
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
  // Must come before the readers, which take an empty text for an absent flag: without it, --seed
  // "" would be silently ignored.
  if (!refuse_empty(app, result.error)) return result;
  if (!read_numbers(numbers, o, result.error)) return result;
  if (!size.empty() && !parse_size(size, o.width, o.height)) {
    result.error = "--size: expected WxH such as 1280x720, " + got(size);
    return result;
  }
  // Keeps a size the user typed apart from the default, even when both have the same numbers.
  o.size_given = !size.empty();
  if (!o.ads.empty()) {
    // A throwaway: the text is parsed here just to report mistakes before anything starts, and
    // o.ads keeps the text itself.
    HostSettings check;
    if (auto why = parse_ad_answers(o.ads, check)) {
      result.error = "--" + *why;
      return result;
    }
  }
  // When both flags are given without android, the message names --channel.
  if ((!o.channel.empty() || !o.host_config.empty()) && o.platform != "android") {
    result.error = std::string(o.channel.empty() ? "--host-config" : "--channel") +
                   ": a sales channel exists only with --platform android";
    return result;
  }
  if (!o.channel.empty() && !channel_name(o.channel)) {
    result.error = "--channel: expected up to 32 letters, digits, - or _, " + got(o.channel);
    return result;
  }
  if (!o.host_config.empty()) {
    // Loaded into a throwaway as well, so a bad settings file is refused while the command line is
    // read.
    HostSettings check;
    if (auto why = load_host_config(o.host_config, check)) {
      result.error = "--host-config: " + one_line(*why);
      return result;
    }
  }
  if (!date.empty()) {
    o.date = parse_day(date);
    if (!o.date) {
      result.error = "--date: expected a day as YYYY-MM-DD, " + got(date);
      return result;
    }
  }
  // A CLI::App converts to true when it was parsed, and at most one of these can be, so the order
  // of the branches doesn't matter.
  if (*play) {
    o.command = Command::Play;
  } else if (*run) {
    o.command = Command::Run;
    // Set whether or not --headless was typed, since run has no other mode.
    o.headless = true;
    if (!host_video.empty() && !parse_host_video(host_video, o)) {
      result.error =
          "--host-video: expected complete, decline or after=SECONDS, " + got(host_video);
      return result;
    }
  } else if (*validate) {
    o.command = Command::Validate;
  } else if (*schema) {
    o.command = Command::Schema;
  } else if (*sweep) {
    o.command = Command::Sweep;
    // Read only for this command: under the others the required texts were never filled.
    if (!read_sweep(sweep_texts, o, result.error)) return result;
  } else if (*campaign) {
    o.command = Command::Campaign;
    if (!read_campaign(campaign_texts, o, result.error)) return result;
  }
  result.options = o;
  return result;
}

}  // namespace

ParseResult parse_options(int argc, const char* const* argv) {
  ParseResult result = parse_all(argc, argv);
  // Values in the message come from the command line: cut and escaped to one printable line.
  if (!result.options && !result.help_shown) {
    // error_line puts this prefix on and print_error will do so again, so it is cut off here. That
    // leaves at most 191 characters, and the 9 of the prefix bring the line back to 200 at most.
    constexpr std::string_view kPrefix = "corvane: ";
    result.error = error_line(result.error).substr(kPrefix.size());
  }
  return result;
}

ParseResult parse_options(const std::vector<std::string>& args) {
  // Holds pointers into the strings of args, which outlive the call. The closing null mirrors the
  // argv of main and is not counted in argc.
  std::vector<const char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return parse_options(static_cast<int>(args.size()), argv.data());
}

}  // namespace corvane::app
