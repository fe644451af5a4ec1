// The command line: good forms give the options asked for; bad ones one line and exit code 2.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/cli/parse_options.h"
#include "app/headless/run.h"
#include "engine/runtime/log.h"

namespace corvane::app {
namespace {

using Args = std::vector<std::string>;

// Puts the program name in front, as in argv, so the cases list only what a user types after it.
// args is taken by value because it is changed here.
ParseResult parse(Args args) {
  args.insert(args.begin(), "corvane");
  return parse_options(args);
}

// Each case pairs a command line with a check of the fields it is about; other fields are not
// looked at. A line that fails to parse ends the test, since its check would have no options to
// read.
TEST(Options, GoodCommandLinesGiveWhatTheyAsk) {
  struct Case {
    Args args;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*check)(const Options&);
  };
  const Case cases[] = {
      {{}, [](const Options& o) { EXPECT_EQ(o.command, Command::Default); }},
      {{"run", "--headless", "--level", "3", "--frames", "10", "--seed", "7", "--fps", "30"},
       [](const Options& o) {
         EXPECT_EQ(o.command, Command::Run);
         EXPECT_EQ(o.level, 3);
         EXPECT_EQ(o.frames, 10);
         EXPECT_EQ(o.seed, 7u);
         EXPECT_FLOAT_EQ(o.fps, 30);
       }},
      {{"run", "--until-end", "--autoplay", "--platform", "android", "--host-video", "after=2.5"},
       [](const Options& o) {
         EXPECT_TRUE(o.until_end);
         EXPECT_TRUE(o.autoplay);
         EXPECT_EQ(o.platform, "android");
         // One argument fills two fields: "after=2.5" gives the mode and the delay.
         EXPECT_EQ(o.host_video, HostVideo::After);
         EXPECT_FLOAT_EQ(o.host_video_after, 2.5f);
       }},
      {{"run", "--seconds", "12.5", "--host-video", "decline", "--size", "800x600"},
       [](const Options& o) {
         EXPECT_EQ(o.seconds, 12.5);
         EXPECT_EQ(o.host_video, HostVideo::Decline);
         // "800x600" is split at the x into width and height.
         EXPECT_EQ(o.width, 800);
         EXPECT_EQ(o.height, 600);
       }},
      {{"play", "--size", "1920x1080", "--fullscreen", "--screenshot", "a.png", "--at-frame", "5"},
       [](const Options& o) {
         EXPECT_EQ(o.command, Command::Play);
         EXPECT_EQ(o.width, 1920);
         EXPECT_TRUE(o.fullscreen);
         EXPECT_EQ(o.screenshot_file, "a.png");
         EXPECT_EQ(o.screenshot_frame, 5);
       }},
      {{"run", "--ads", "vendi=none,*=fails", "--date", "2016-05-27"},
       [](const Options& o) {
         // The list is kept as the text given, though a malformed one is already refused when
         // parsed, as the bad cases show.
         EXPECT_EQ(o.ads, "vendi=none,*=fails");
         // Guards the dereferences below. Inside the lambda it leaves only this check, and the
         // loop goes on to the next case.
         ASSERT_TRUE(o.date);
         EXPECT_EQ(o.date->year, 2016);
         EXPECT_EQ(o.date->month, 5);
         EXPECT_EQ(o.date->day, 27);
       }},
      {{"play", "--date", "2024-02-29"}, [](const Options& o) { EXPECT_TRUE(o.date); }},
      {{"validate"}, [](const Options& o) { EXPECT_EQ(o.command, Command::Validate); }},
      {{"schema"}, [](const Options& o) { EXPECT_EQ(o.command, Command::Schema); }},
      {{"sweep", "--levels", "2-5", "--seeds", "7", "-j", "3", "--timeout", "1.5", "--out", "o"},
       [](const Options& o) {
         EXPECT_EQ(o.command, Command::Sweep);
         // Both ends of a range belong to it: "2-5" gives first 2 and last 5. A single number such
         // as "7" becomes a range whose first and last are equal.
         EXPECT_EQ(o.sweep_levels.first, 2u);
         EXPECT_EQ(o.sweep_levels.last, 5u);
         EXPECT_EQ(o.sweep_seeds.first, 7u);
         EXPECT_EQ(o.sweep_seeds.last, 7u);
         EXPECT_EQ(o.jobs, 3);
         EXPECT_DOUBLE_EQ(o.sweep_timeout_seconds, 1.5);
         EXPECT_EQ(o.sweep_out, "o");
       }},
      {{"--lang", "en", "--log", "road.log", "--verbose"},
       [](const Options& o) {
         // Options without a command word are accepted and leave the command at Default.
         EXPECT_EQ(o.command, Command::Default);
         EXPECT_EQ(o.lang, "en");
         EXPECT_EQ(o.log_file, "road.log");
         EXPECT_TRUE(o.verbose);
       }},
      {{"run", "--lang", "zh", "--platform", "android", "--channel", "hw_2-x"},
       [](const Options& o) {
         EXPECT_EQ(o.lang, "zh");
         EXPECT_EQ(o.channel, "hw_2-x");
         EXPECT_FALSE(o.verbose);
       }},
      {{"play", "--verbose"}, [](const Options& o) { EXPECT_TRUE(o.verbose); }},
      {{"sweep", "--levels", "1", "--seeds", "0-19"},
       [](const Options& o) {
         EXPECT_EQ(o.jobs, 0);  // one per core
         // Both ends count, so 0-19 is 19 - 0 + 1 = 20 seeds.
         EXPECT_EQ(o.sweep_seeds.count(), 20u);
         // Not given on this line, so this is the default.
         EXPECT_EQ(o.sweep_out, "sweep");
       }},
  };
  for (const auto& c : cases) {
    ParseResult r = parse(c.args);
    // Has to be ASSERT, because the next line dereferences the options.
    ASSERT_TRUE(r.options) << ::testing::PrintToString(c.args) << ": " << r.error;
    c.check(*r.options);
  }
}

// Most files here are wrong in one point or not at all, so that a refusal can be put down to the
// rule its case is meant to test.
TEST(Options, BadCommandLinesGiveOneLineAndExitCode2) {
  testing::TempDir dir;
  // A valid script: the case using it must fail for joining --autoplay with --input, not for the
  // file's content.
  const std::string script = dir.write("s.json", "{\"events\": []}").string();
  const std::string bad_host = dir.write("bad_host.json", "{\"channel\": 3}").string();
  // The misspelt key is deliberate. An unknown key is refused rather than ignored, so a typing
  // slip does not silently leave the channel unset.
  const std::string unknown_key = dir.write("key_host.json", "{\"chanel\": \"hw\"}").string();
  // A valid file, used without --platform android: the host settings are refused on their own,
  // just as --channel is.
  const std::string good_host = dir.write("host.json", "{\"channel\": \"hw\"}").string();
  // Several entries are near misses of accepted forms. 2023-02-29 fails because 2023 is no leap
  // year, while 2024-02-29 passes above. "2016-5-27" lacks the leading zero. For channels "hw_2-x"
  // passes, but a space, "../x" and a name of 33 letters do not.
  const Args cases[] = {
      {"bogus"},
      {"run", "--frames", "0"},
      {"run", "--frames", "5", "--until-end"},
      {"run", "--seconds", "3", "--frames", "2"},
      {"run", "--fps", "0"},
      {"run", "--level", "-1"},
      {"run", "--host-video", "later"},
      {"run", "--host-video", "after=soon"},
      {"run", "--platform", "ios"},
      {"run", "--input", "/no/such/script.json"},
      {"run", "--prefs-in", "/no/such/prefs.json"},
      {"run", "--autoplay", "--input", script},
      {"play", "--size", "100"},
      {"play", "--size", "1280x720x3"},
      {"play", "--at-frame", "5"},
      {"run", "--frames"},
      {"run", "--ads", "vendi"},
      {"run", "--ads", "vendi=maybe"},
      {"run", "--date", "2016-5-27"},
      {"run", "--date", "2023-02-29"},
      {"run", "--date", "2016-13-01"},
      {"run", "--date", "2016-05-27x"},
      {"run", "--lang", "fr"},
      {"--lang", "EN"},
      {"run", "--channel", "hw"},
      {"run", "--platform", "android", "--channel", "a b"},
      {"run", "--platform", "android", "--channel", "../x"},
      {"run", "--platform", "android", "--channel", std::string(33, 'a')},
      {"run", "--platform", "android", "--host-config", "/no/such/host.json"},
      {"run", "--platform", "android", "--host-config", bad_host},
      {"run", "--platform", "android", "--host-config", unknown_key},
      {"run", "--host-config", good_host},
      {"sweep", "--levels", "1-2"},
      {"sweep", "--levels", "1-2", "--seeds", "1", "-j", "0"},
      {"sweep", "--levels", "1-2", "--seeds", "1", "--timeout", "0"},
      {"sweep", "--levels", "1-2", "--seeds", "1", "--timeout", "nan"},
      {"sweep", "--levels", "1-2", "--seeds", "1", "--content-dir", "/no/such/dir"},
  };
  // Uses EXPECT throughout, so one run reports every command line that misbehaves; the printed
  // arguments tell which.
  for (const auto& args : cases) {
    ParseResult r = parse(args);
    EXPECT_FALSE(r.options) << ::testing::PrintToString(args);
    EXPECT_EQ(r.exit_code(), 2) << ::testing::PrintToString(args);
    EXPECT_FALSE(r.error.empty()) << ::testing::PrintToString(args);
    // The message carries no newline at all, not even at its end.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

// Help leaves options empty just as an error does, so callers must tell the two apart by
// help_shown or the exit code, which is 0 here.
TEST(Options, HelpIsNotAnError) {
  ParseResult r = parse({"--help"});
  EXPECT_FALSE(r.options);
  EXPECT_TRUE(r.help_shown);
  EXPECT_EQ(r.exit_code(), 0);
  EXPECT_NE(r.help_text.find("run"), std::string::npos);
}

// Files that parse as options but cannot be used fail the run itself with exit code 2.
TEST(Options, BadFilesFailTheRunWithExitCode2) {
  testing::TempDir dir;
  struct Case {
    const char* what;
    Options options;
    const char* names;  // what the error line must name
  };
  // These options are filled in directly, without parse_options, so the faults are met by
  // run_headless itself.
  Options bad_script;
  // The event has a time but nothing to do. The error must point to it by index, hence "events[0]"
  // below.
  bad_script.input_script = dir.write("bad.json", "{\"events\": [{\"at\": 1}]}").string();
  Options broken_json;
  // The JSON breaks off inside the array, and the message must say at which line.
  broken_json.input_script = dir.write("broken.json", "{\"events\": [").string();
  Options bad_prefs;
  // The entry is declared an int but holds a string; the error names the key.
  bad_prefs.prefs_in = dir.write("prefs.json", "{\"total_coins\": {\"int\": \"many\"}}").string();
  Options unknown_scene;
  unknown_scene.scene = "no_such_scene";
  Options unwritable_summary;
  unwritable_summary.frames = 1;
  // The parent folder is never created, so the file cannot be opened for writing.
  unwritable_summary.summary_file = (dir.path() / "missing_folder" / "s.json").string();
  const Case cases[] = {{"script without action", bad_script, "events[0]"},
                        {"malformed script", broken_json, "line"},
                        {"badly typed prefs", bad_prefs, "total_coins"},
                        {"unknown scene", unknown_scene, "no_such_scene"},
                        {"unwritable summary", unwritable_summary, "summary"}};
  for (const auto& c : cases) {
    Options o = c.options;
    o.command = Command::Run;
    o.headless = true;
    // Bounds the run to one frame, so a case that is wrongly accepted ends at once instead of
    // playing on.
    if (!o.frames) o.frames = 1;
    // The game's own log lines (the first scene has some) are not the command's error line.
    LogCapture game_log;
    ::testing::internal::CaptureStderr();
    const int code = run_headless(o);
    // The capture ends before the checks, so that their own failure messages do not land in the
    // text being tested.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2) << c.what;
    // Exactly one newline means one complete line: silence fails as surely as a longer report.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
    EXPECT_NE(err.find(c.names), std::string::npos) << c.what << ": " << err;
  }
}

}  // namespace
}  // namespace corvane::app
