// The command line and its files under bad and hostile input: every refusal is one short line
// with exit code 2, write failures are reported with their reason, and nothing crashes or hangs.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "app/app_fixture.h"
#include "app/cli/parse_options.h"
#include "app/cli/runner.h"
#include "app/headless/error_line.h"
#include "app/headless/input_script.h"
#include "app/headless/prefs_json.h"
#include "app/headless/run.h"
#include "app/headless/script_player.h"
#include "app/headless/session.h"
#include "engine/input/input_system.h"
#include "engine/runtime/log.h"
#include "engine/scenes/content.h"
#include "engine/scenes/content_root.h"
#include "engine/store/store.h"

namespace corvane::app {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Repeats the brackets as plain text, so nested(2, "1") is "[[1]]" and even 100000 levels need no
// recursion here.
std::string nested(int depth, const std::string& inner) {
  return std::string(static_cast<size_t>(depth), '[') + inner +
         std::string(static_cast<size_t>(depth), ']');
}

// --- command line ------------------------------------------------------------------------------

struct BadLine {
  // Becomes part of the test's name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char* name;
  Args args;
  // The spelling expected in the message, which may differ from the one typed: "-j" is reported as
  // "--jobs", and validate's argument as "dir".
  const char* flag;  // the message names it
};
// googletest finds this by argument-dependent lookup and prints the name in place of the whole
// case, which may hold arguments of thousands of characters.
void PrintTo(const BadLine& c, std::ostream* os) {
  *os << c.name;
}

class BadNumbers : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadNumbers, AreRefusedInOneShortLineNamingTheFlag) {
  Args args = GetParam().args;
  // The parser takes the program's name as the first argument, as in argv, so the table leaves it
  // out and it is put back here.
  args.insert(args.begin(), "corvane");
  ParseResult r = parse_options(args);
  ASSERT_FALSE(r.options);
  EXPECT_EQ(r.exit_code(), 2);
  // The parser's message comes without the prefix; it is added so that the 200 bytes are counted
  // over the whole line a user would see.
  const std::string line = "corvane: " + r.error;
  EXPECT_LE(line.size(), 200u) << line;
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be negative
  // and count as control bytes.
  for (const char c : line)
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << "control byte in " << line;
  EXPECT_NE(line.find(GetParam().flag), std::string::npos) << line;
}

// The large numbers sit one past a type's range: 18446744073709551616 is 2^64, 9223372036854775808
// is 2^63 and 2147483648 is 2^31. The forms with a leading space, a plus sign, hex digits, "nan"
// or "inf" are ones that the C library's strtod family accepts, so a parser built on it has to
// refuse them itself.
INSTANTIATE_TEST_SUITE_P(
    All, BadNumbers,
    ::testing::Values(
        BadLine{"fps_nan", {"run", "--fps", "nan"}, "--fps"},
        BadLine{"fps_inf", {"run", "--fps", "inf"}, "--fps"},
        BadLine{"seconds_nan", {"run", "--seconds", "nan"}, "--seconds"},
        BadLine{"seconds_huge", {"run", "--seconds", "1e300"}, "--seconds"},
        BadLine{"seconds_negative_zero", {"run", "--seconds", "-0"}, "--seconds"},
        BadLine{"seed_negative", {"run", "--seed", "-1"}, "--seed"},
        BadLine{"seed_past_64_bits", {"run", "--seed", "18446744073709551616"}, "--seed"},
        BadLine{"frames_2_to_63", {"run", "--frames", "9223372036854775808"}, "--frames"},
        BadLine{"frames_fraction", {"run", "--frames", "1.5"}, "--frames"},
        BadLine{"level_word", {"run", "--level", "abc"}, "--level"},
        BadLine{"level_long_word", {"run", "--level", std::string(400, 'x')}, "--level"},
        BadLine{"level_past_int32", {"run", "--level", "2147483648"}, "--level"},
        BadLine{"size_overflow", {"play", "--size", "99999999999x720"}, "--size"},
        BadLine{"at_frame_negative",
                {"play", "--screenshot", "a.png", "--at-frame", "-3"},
                "--at-frame"},
        BadLine{"host_video_nan", {"run", "--host-video", "after=nan"}, "--host-video"},
        BadLine{"long_missing_input",
                {"run", "--input", "/no/such/" + std::string(500, 'q') + ".json"},
                "--input"},
        BadLine{"host_video_hex", {"run", "--host-video", "after=0x10"}, "--host-video"},
        BadLine{"host_video_space", {"run", "--host-video", "after= 5"}, "--host-video"},
        BadLine{"host_video_plus", {"run", "--host-video", "after=+5"}, "--host-video"},
        BadLine{"seed_space", {"run", "--seed", " 5"}, "--seed"},
        BadLine{"level_plus", {"run", "--level", "+5"}, "--level"},
        BadLine{"date_space_short_day", {"run", "--date", " 2016-05-2"}, "--date"},
        BadLine{"date_signed_month", {"run", "--date", "2016-+5-02"}, "--date"},
        BadLine{"ads_5000_chars", {"run", "--ads", std::string(5000, 'x')}, "--ads"},
        BadLine{"ads_control_bytes", {"run", "--ads", "a\x1b[31m\nb"}, "--ads"},
        // An empty value is a slip, never "not given".
        BadLine{"empty_data_dir", {"run", "--data-dir", ""}, "--data-dir"},
        BadLine{"empty_summary", {"run", "--summary", ""}, "--summary"},
        BadLine{"empty_prefs_out", {"run", "--prefs-out", ""}, "--prefs-out"},
        BadLine{"empty_prefs_in", {"run", "--prefs-in", ""}, "--prefs-in"},
        BadLine{"empty_log", {"run", "--log", ""}, "--log"},
        BadLine{"empty_log_on_the_bare_command", {"--log", ""}, "--log"},
        BadLine{"empty_record", {"run", "--record", ""}, "--record"},
        BadLine{"empty_level", {"run", "--level", ""}, "--level"},
        BadLine{"empty_seed", {"run", "--seed", ""}, "--seed"},
        BadLine{"empty_scene", {"run", "--scene", ""}, "--scene"},
        BadLine{"empty_audio_out", {"run", "--audio-out", ""}, "--audio-out"},
        BadLine{"empty_host_video", {"run", "--host-video", ""}, "--host-video"},
        BadLine{"empty_date", {"play", "--date", ""}, "--date"},
        BadLine{"empty_size", {"play", "--size", ""}, "--size"},
        BadLine{"empty_screenshot", {"play", "--screenshot", ""}, "--screenshot"},
        BadLine{"empty_ads", {"play", "--ads", ""}, "--ads"},
        BadLine{
            "empty_sweep_out", {"sweep", "--levels", "1", "--seeds", "1", "--out", ""}, "--out"},
        BadLine{"empty_sweep_jobs", {"sweep", "--levels", "1", "--seeds", "1", "-j", ""}, "--jobs"},
        BadLine{"empty_validate_dir", {"validate", ""}, "dir"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(SafetyCap, HoldsForTheLongestRunTheCommandLineAllows) {
  ParseResult r = parse_options(Args{"corvane", "run", "--seconds", "86400"});
  ASSERT_TRUE(r.options) << r.error;
  Options o = *r.options;
  // Leaves the run without a frame count, so the cap is worked out from the other options.
  o.frames.reset();
  std::string error;
  // The run is created but never started: 86400 seconds is a whole day of game time, and only the
  // cap is of interest.
  auto run = HeadlessRun::create(o, error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(run->cap_seconds(), HeadlessRun::kLongestCapSeconds);
}

// --- scripts and prefs files -------------------------------------------------------------------

struct BadFile {
  const char* name;
  std::string text;  // written to the file; empty: `special` names the path instead
  // When not null this decides the path and `text` is ignored: "fifo" makes a pipe in the test's
  // folder, and any other value is used as the path itself.
  const char* special;
  const char* says;
};
// Prints the name only, which keeps texts of 100000 characters out of the test output.
void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

fs::path make_file(const testing::TempDir& dir, const BadFile& c) {
  if (!c.special) return dir.write("in.json", c.text);
  // Wrapped in a string_view to compare the characters; comparing the bare pointers would compare
  // addresses.
  if (std::string_view(c.special) == "fifo") {
    fs::path p = dir.path() / "pipe.json";
    // googletest's ASSERT macros need a function returning void, so this helper stops the program
    // instead. Nobody ever writes to the pipe: a loader that opened it for reading in the usual
    // blocking way would wait forever.
    if (mkfifo(p.c_str(), 0600) != 0) std::abort();
    return p;
  }
  return c.special;
}

// Checks a loader's own message, which has no "corvane: " prefix; hence a limit of 300 rather than
// the 200 of a finished line. What is printed on failure is cut too, so an overlong message cannot
// flood the output.
void expect_one_short_line(const std::string& error, const char* says) {
  EXPECT_NE(error.find(says), std::string::npos) << error.substr(0, 300);
  EXPECT_LE(error.size(), 300u) << error.substr(0, 300);
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

class BadScript : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadScript, IsOneShortLine) {
  testing::TempDir dir;
  std::string error;
  EXPECT_FALSE(load_input_script(make_file(dir, GetParam()), error));
  expect_one_short_line(error, GetParam().says);
}

// 1e999 is beyond a double, while 1e300 fits a double but not the float of a screen point, so the
// two are caught by different checks. /dev/zero never ends, so reading it whole would not finish.
// For the huge key name only the start of the quoted text is expected, since the rest has to be
// cut.
INSTANTIATE_TEST_SUITE_P(
    All, BadScript,
    ::testing::Values(BadFile{"huge_number", R"({"events": [{"at": 1e999, "key": "R"}]})", nullptr,
                              "/events/0/at: number out of range: 1e999"},
                      BadFile{"deep_arrays", "{\"events\": " + nested(100000, "") + "}", nullptr,
                              "nested deeper than 16 levels"},
                      BadFile{"huge_key_name",
                              "{\"events\": [{\"at\": 1, \"key\": \"" + std::string(100000, 'K') +
                                  "\"}]}",
                              nullptr, "unknown key name \"KKKK"},
                      BadFile{"point_beyond_float",
                              R"({"events": [{"at": 1, "touch": "began", "x": 1e300, "y": 1}]})",
                              nullptr, "screen points"},
                      BadFile{"dev_zero", "", "/dev/zero", "not a regular file"},
                      BadFile{"fifo", "", "fifo", "not a regular file"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// The count includes the first 1, so many_ones(3) is "1, 1, 1"; a count below one still gives "1".
std::string many_ones(int n) {
  std::string out = "1";
  for (int i = 1; i < n; ++i) out += ", 1";
  return out;
}

class BadPrefs : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadPrefs, IsOneShortLineAndChangesNothing) {
  testing::TempDir dir;
  auto store = Store::open_in_memory();
  // Some of the bad files give a value for this same key, so a partial import would show as a
  // changed number.
  store->set_int("total_coins", 5);
  std::string error;
  EXPECT_FALSE(import_prefs_file(*store, make_file(dir, GetParam()), error));
  expect_one_short_line(error, GetParam().says);
  // The whole export is compared, which catches added keys as well as a changed value.
  EXPECT_EQ(store->export_json(), (nlohmann::json{{"total_coins", 5}}));
}

// The nesting limit for prefs is 8 levels, against 16 for scripts. The long array is valid JSON of
// the wrong type, so it passes parsing and is refused when its value is converted, with the quoted
// value cut short.
INSTANTIATE_TEST_SUITE_P(
    All, BadPrefs,
    ::testing::Values(BadFile{"huge_number", R"({"sound_value": 1e999})", nullptr,
                              "/sound_value: number out of range"},
                      BadFile{"deep_typed_value",
                              "{\"total_coins\": {\"int\": " + nested(100000, "1") + "}}", nullptr,
                              "nested deeper than 8 levels"},
                      BadFile{"long_typed_value",
                              "{\"total_coins\": {\"int\": [" + many_ones(20000) + "]}}", nullptr,
                              "does not fit [1, 1, 1"},
                      BadFile{"float_beyond_range", R"({"sound_value": {"float": 1e300}})", nullptr,
                              "key 'sound_value': number out of the float range"},
                      BadFile{"dev_zero", "", "/dev/zero", "not a regular file"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// --- script scaling ------------------------------------------------------------------------------

// Each event fires in the frame it falls due, wherever it stands in the file.
TEST(ScriptPlayer, FiresEachEventWhenItFallsDueWhateverItsPlaceInTheFile) {
  std::string error;
  // The file order is mixed on purpose, and `at` and `frame` stand side by side. The release of W
  // is not looked for below, but it too must be used up before the player reports done.
  auto script = parse_input_script(nlohmann::json::parse(R"({"events": [
      {"at": 0.05, "key": "A"},
      {"frame": 2, "key": "R"},
      {"at": 0.0, "key": "F"},
      {"frame": 1, "key": "G"},
      {"at": 0.05, "key": "W", "down": false}]})"),
                                   error);
  ASSERT_TRUE(script) << error;
  World world;
  InputSystem& input = world.system<InputSystem>();
  ScriptPlayer player(std::move(*script));
  std::vector<std::string> seen;
  for (int64_t frame = 1; frame <= 5; ++frame) {
    // Frame n is given the time (n - 1) / 60, so "at": 0.05 falls due in frame 4, where 3 / 60 =
    // 0.05. Events are fed before the step and the keys read after it, so a press is seen in its
    // own frame.
    player.feed(world, input, frame, static_cast<double>(frame - 1) / 60);
    world.step(1.0f / 60);
    std::string now;
    for (Key k : {Key::A, Key::R, Key::F, Key::G})
      if (input.get_key_down(k)) now += key_name(k);
    seen.push_back(now);
  }
  // Frame 1 has F (time 0) and G (frame 1), listed in the order of the loop above; frame 2 has R,
  // frame 4 has A. The empty entries show that a press counts as "down" for one frame only.
  EXPECT_EQ(seen, (std::vector<std::string>{"FG", "R", "", "A", ""}));
  EXPECT_TRUE(player.done());
}

// --- write failures ------------------------------------------------------------------------------

Options short_run(const testing::TempDir& dir) {
  // The base that the cases below change: two frames of a scene, just long enough to reach the
  // writing of the files.
  Options o;
  o.command = Command::Run;
  o.headless = true;
  o.frames = 2;
  o.scene = "1";
  (void)dir;
  return o;
}

struct RunResult {
  int code;
  std::string err;
};

RunResult run_capturing(const Options& o) {
  ::testing::internal::CaptureStderr();
  // Runs within the test process, so the exit code is a plain return value. googletest allows one
  // stderr capture at a time, so calls to this helper must not be nested.
  const int code = run(o);
  return {code, ::testing::internal::GetCapturedStderr()};
}

TEST(WriteErrors, SummaryLogAndPrefsOutFailuresAreReportedWithTheReason) {
  testing::TempDir dir;
  fs::create_directories(dir.path() / "a_folder");
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; the folder is passed
    // in instead.
    void (*set)(Options&, const fs::path& dir);
    const char* says;
  };
  // On Linux /dev/full opens normally and fails on writing with "No space left on device", so the
  // summary and the log must check their writes and not just the opening. The recording and the
  // exported prefs turn devices away by their file type instead.
  const Case cases[] = {
      {"summary_full_device", [](Options& o, const fs::path&) { o.summary_file = "/dev/full"; },
       "cannot write the summary /dev/full: No space left on device"},
      {"summary_folder",
       [](Options& o, const fs::path& d) { o.summary_file = (d / "a_folder").string(); },
       "Is a directory"},
      // A whole mission, so there are lines to log.
      {"log_full_device",
       [](Options& o, const fs::path&) {
         o.log_file = "/dev/full";
         // Undoes the scene and the two-frame limit of short_run, which would keep the mission
         // from being played through.
         o.scene.clear();
         o.frames.reset();
         o.level = 1;
         o.seed = 1;
         o.autoplay = true;
       },
       "cannot write the log /dev/full: No space left on device"},
      {"prefs_out_folder",
       [](Options& o, const fs::path& d) { o.prefs_out = (d / "a_folder").string(); },
       "it is a folder"},
      {"prefs_out_device", [](Options& o, const fs::path&) { o.prefs_out = "/dev/null"; },
       "/dev/null: not a regular file"},
      {"record_full_device", [](Options& o, const fs::path&) { o.record_file = "/dev/full"; },
       "cannot write the recording /dev/full: not a regular file"},
      {"record_folder",
       [](Options& o, const fs::path& d) { o.record_file = (d / "a_folder").string(); },
       "cannot write the recording "},
      {"record_in_missing_folder",
       [](Options& o, const fs::path& d) { o.record_file = (d / "no" / "r.json").string(); },
       "No such file or directory"},
  };
  for (const Case& c : cases) {
    Options o = short_run(dir);
    c.set(o, dir.path());
    const RunResult r = run_capturing(o);
    // EXPECT rather than ASSERT, so one failing case does not hide the ones after it.
    EXPECT_EQ(r.code, 2) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
  }
  // Writing a temporary file and renaming it over the target would put an ordinary file in place
  // of the device, given the rights to do so; a character device here shows that this did not
  // happen.
  struct stat st {};
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null was replaced";
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Text that is not UTF-8 cannot become JSON: the export is refused naming the key, and neither
// the target nor a temporary file is left.
TEST(WriteErrors, PrefsOutRefusesTextThatIsNotUtf8) {
  testing::TempDir dir;
  const fs::path data = dir.path() / "data";
  {
    // The inner block closes the store before run_capturing opens the same save.
    auto store = Store::open(Store::default_path(data));
    // 0xff and 0xfe never occur in UTF-8. The space after \xfe also ends the escape: without it
    // the b of "bytes" would be read as another hex digit.
    store->set_string("player_name", "\xff\xfe bytes");
  }
  Options o = short_run(dir);
  o.data_dir = data.string();
  o.prefs_out = (dir.path() / "out.json").string();
  const RunResult r = run_capturing(o);
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("key 'player_name' holds text that is not UTF-8"), std::string::npos)
      << r.err;
  // rfind with position 0 is a test for a prefix, so it finds the target and also a temporary file
  // whose name starts with the target's.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().rfind("out.json", 0), std::string::npos)
        << entry.path();
}

// A disk that fills mid-write (a file size limit stands in for it): the recording is reported
// with the reason, and neither a partial file nor a temporary one is left.
TEST(WriteErrors, ARecordingCutShortByAFullDiskLeavesNoPartialFile) {
  testing::TempDir dir;
  Options o = short_run(dir);
  // The recording carries the starting prefs, so this one is long.
  o.prefs_in =
      dir.write("prefs.json", R"({"player_name": ")" + std::string(20000, 'n') + R"("})").string();
  o.record_file = (dir.path() / "rec.json").string();
  // The limit holds for the captured stderr too, so the log goes elsewhere.
  o.log_file = "/dev/null";
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the limit raises SIGXFSZ, which by default kills the process. With the signal
  // ignored the write fails with "File too large" instead, and the program can report it.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, since a process without privileges may raise that again up to
  // the hard one. At 4096 bytes a recording that carries a name of 20000 characters cannot fit;
  // the prefs file was written before the limit applied.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const RunResult r = run_capturing(o);
  // The limit covers the whole test process, so it is lifted before anything is checked, and no
  // assertion that could return early stands between the run and this line.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("cannot write the recording " + o.record_file + ": File too large"),
            std::string::npos)
      << r.err;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "prefs.json") << "left behind: " << entry.path();
}

// Bytes that are not UTF-8 in the save: the summary and the recording are still written (the
// bytes as \xHH), and the digest still tells two such saves apart.
TEST(WriteErrors, SummaryAndRecordingCarryTextThatIsNotUtf8) {
  testing::TempDir dir;
  std::vector<std::string> digests;
  // The first two differ in a single bad byte, so a digest that swapped each bad byte for one
  // fixed mark would make them equal. The third has the shape of a two-byte character but is an
  // overlong form, which UTF-8 forbids.
  for (const char* bytes : {"\xff\xfe bytes", "\xff\xfd bytes", "\xc0\xaf"}) {
    // The number of digests so far names the folder (data0, data1, data2), so each round starts
    // from its own save.
    const fs::path data = dir.path() / ("data" + std::to_string(digests.size()));
    {
      auto store = Store::open(Store::default_path(data));
      store->set_string("player_name", bytes);
      // The key holds a bad byte as well, because names become JSON text just as values do.
      store->set_int(std::string("key\x80") + bytes, 3);
    }
    Options o = short_run(dir);
    o.data_dir = data.string();
    o.summary_file = (data / "summary.json").string();
    o.record_file = (data / "rec.json").string();
    const RunResult r = run_capturing(o);
    ASSERT_EQ(r.code, 0) << bytes << ": " << r.err;
    const auto summary =
        nlohmann::json::parse(dir.read(fs::relative(o.summary_file, dir.path()).string()));
    digests.push_back(summary.at("state_digest").get<std::string>());
    std::string error;
    auto script = load_input_script(o.record_file, error);
    // Each part may be absent, so all three are checked before the prefs are dereferenced below.
    ASSERT_TRUE(script && script->recorded && script->recorded->prefs) << error;
    const nlohmann::json& prefs = *script->recorded->prefs;
    // The recording holds the escaped text and not the raw bytes, so the expected value and the
    // key below go through the same escaping function.
    EXPECT_EQ(prefs.at("player_name"), escape_non_utf8(bytes)) << prefs.dump();
    EXPECT_EQ(prefs.at(escape_non_utf8(std::string("key\x80") + bytes)), 3) << prefs.dump();
  }
  EXPECT_NE(digests[0], digests[1]);
  EXPECT_NE(digests[1], digests[2]);
}

struct LineCase {
  const char* name;
  std::string message;
  std::string line;
};

TEST(ErrorLines, AreCutAndEscapedToOnePrintableLine) {
  const std::string long_text(300, 'a');
  // The prefix takes 9 bytes, so 191 more make exactly 200 and stay whole. One more forces a cut:
  // 9 + 188 + 3 dots = 200. An escape takes 4 bytes and the Chinese character 3, so after 186 or
  // 187 letters neither fits within the 188 and it is dropped whole, leaving a line slightly under
  // 200. The sequence c2 9b is valid UTF-8 but a control character, so it is escaped byte by byte.
  const LineCase cases[] = {
      {"short", "no such scene", "corvane: no such scene"},
      {"newline_and_escape", "a\nb\x1b[2Jc\x7f", "corvane: a\\x0ab\\x1b[2Jc\\x7f"},
      {"c1_control", "x\xc2\x9by", "corvane: x\\xc2\\x9by"},
      {"stray_byte", "x\xffy", "corvane: x\\xffy"},
      {"chinese_kept", "\xe4\xb8\xad", "corvane: \xe4\xb8\xad"},
      {"exactly_200", std::string(191, 'b'), "corvane: " + std::string(191, 'b')},
      {"one_past_200", std::string(192, 'b'), "corvane: " + std::string(188, 'b') + "..."},
      {"long", long_text, "corvane: " + std::string(188, 'a') + "..."},
      // An escape is never split by the cut.
      {"escape_at_the_cut", std::string(186, 'c') + "\n\n",
       "corvane: " + std::string(186, 'c') + "..."},
      {"character_at_the_cut", std::string(187, 'd') + "\xe4\xb8\xad\xe4\xb8\xad",
       "corvane: " + std::string(187, 'd') + "..."},
  };
  for (const LineCase& c : cases) {
    const std::string line = error_line(c.message);
    EXPECT_EQ(line, c.line) << c.name;
    EXPECT_LE(line.size(), 200u) << c.name;
  }
}

// Whatever escapes the rest: one line and exit 2, never an abort.
TEST(ErrorLines, TheLastResortCatchesAnyException) {
  struct Case {
    const char* name;
    std::function<int()> body;
    const char* line;
  };
  // The throwing lambdas state their return type, since one without a return statement would be
  // deduced as void and would not fit the std::function. Dumping a string that is not UTF-8 makes
  // the JSON library throw its own type error, which stands for exceptions from libraries.
  const Case cases[] = {
      {"returns", [] { return 0; }, ""},
      {"runtime_error", []() -> int { throw std::runtime_error("disk\nfailed"); },
       "corvane: internal error: disk\\x0afailed\n"},
      {"json_type_error",
       []() -> int { return static_cast<int>(nlohmann::json(std::string("\xff")).dump().size()); },
       "corvane: internal error: [json.exception.type_error.316] invalid UTF-8 byte at index 0: "
       "0xFF\n"},
      {"not_an_exception", []() -> int { throw 7; },
       "corvane: internal error of an unknown kind\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    const int code = run_guarded(c.body);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // An empty expected line means that the body returned normally: its 0 is passed through and
    // nothing is printed.
    EXPECT_EQ(code, *c.line ? 2 : 0) << c.name;
    EXPECT_EQ(err, c.line) << c.name;
  }
}

// Names that reach an error line from the command line or a file: one printable line.
TEST(ErrorLines, NamesFromOutsideAreOneShortPrintableLine) {
  testing::TempDir dir;
  struct Case {
    const char* name;
    void (*set)(Options&, const testing::TempDir& dir);
    const char* says;
  };
  const Case cases[] = {
      {"scene_with_newlines",
       [](Options& o, const testing::TempDir&) { o.scene = "no\nsuch\r\nscene"; },
       "unknown scene \"no\\x0asuch\\x0d\\x0ascene\""},
      {"long_scene", [](Options& o, const testing::TempDir&) { o.scene = std::string(3000, 's'); },
       "unknown scene \"sss"},
      {"recorded_scene_with_terminal_escapes",
       [](Options& o, const testing::TempDir& d) {
         // With short_run's scene cleared, the scene's name can come only from the recording.
         o.scene.clear();
         o.input_script =
             d.write("rec.json", R"({"recorded": {"scene": "x\u001b]0;owned\u0007\u009b2J"},
                                     "events": []})")
                 .string();
       },
       "unknown scene \"x\\x1b]0;owned\\x07\\xc2\\x9b2J\""},
  };
  for (const Case& c : cases) {
    Options o = short_run(dir);
    c.set(o, dir);
    const RunResult r = run_capturing(o);
    EXPECT_EQ(r.code, 2) << c.name;
    // The next two lines need at least one character: on an empty string size() - 1 would wrap
    // round and back() would be undefined.
    ASSERT_FALSE(r.err.empty()) << c.name;
    // Takes off the closing newline, which is itself below 0x20 and would fail the check for
    // control bytes.
    const std::string line = r.err.substr(0, r.err.size() - 1);
    EXPECT_EQ(r.err.back(), '\n') << c.name;
    EXPECT_LE(line.size(), 200u) << c.name << ": " << line;
    for (const char ch : line)
      EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << c.name << ": " << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << c.name << ": " << line;
  }
}

// --- one process per save
// -------------------------------------------------------------------------

TEST(DataFolder, ASecondRunOnTheSameSaveStopsAtOnce) {
  testing::TempDir dir;
  Options o = short_run(dir);
  o.data_dir = (dir.path() / "save").string();
  std::string error;
  // This session stays alive during the run below, which is refused although both are in the same
  // process.
  auto first = Session::create(o, true, error);
  ASSERT_TRUE(first) << error;
  const RunResult second = run_capturing(o);
  EXPECT_EQ(second.code, 2);
  // Counting the newlines shows that the refusal is the only thing printed.
  EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
  EXPECT_NE(second.err.find("is in use by another corvane"), std::string::npos) << second.err;
  // Ending the session frees the save without the process ending, so the same options now succeed.
  first.reset();
  EXPECT_EQ(run_capturing(o).code, 0);
  // Without --data-dir a headless run keeps its store in memory and takes no lock.
  Options memory = short_run(dir);
  // Both sessions are alive at once, which would fail if they shared a lock.
  auto a = Session::create(memory, true, error);
  auto b = Session::create(memory, true, error);
  EXPECT_TRUE(a && b) << error;
}

// --- content errors stop the run -----------------------------------------------------------------

// A soldier template that cannot be built must not give a mission "won" with no enemies.
TEST(ContentErrors, StopAHeadlessRunWithTheFirstError) {
  auto content = std::make_shared<Content>(content_root());
  // Put in over the real content before the run is created, so everything but the soldier is as in
  // the game.
  content->add_json(
      "template", "soldier",
      nlohmann::json::parse(R"({"name": "soldier", "components": [{"type": "NoSuchType"}]})"));
  Options o;
  o.command = Command::Run;
  o.headless = true;
  o.level = 1;
  o.seed = 1;
  o.autoplay = true;
  o.until_end = true;
  std::string error;
  auto run = HeadlessRun::create(o, error, content);
  // The bad template may be met while the scene is built or only once the mission runs. Either is
  // accepted, so long as the error names the type that could not be built.
  if (run) {
    run->run();
    EXPECT_EQ(run->stopped_by(), "content_error");
    EXPECT_NE(run->content_error().find("NoSuchType"), std::string::npos) << run->content_error();
    EXPECT_EQ(run->summary().outcome, "none") << run->summary().to_json().dump();
    // The default of 0 shows that no progress was stored, so the stopped run was not booked as a
    // win.
    EXPECT_EQ(run->session().store().get_int("levels_unlocked", 0), 0);
  } else {
    // Failing while the scene is built is as good: the run never starts.
    EXPECT_NE(error.find("NoSuchType"), std::string::npos) << error;
  }
}

// --- stored values of the wrong kind ------------------------------------------------------------

// Text where the unlocked levels belong: the default (level 1 open) stands, with one log line,
// and the autoplayed road reaches the mission and wins it rather than idling at a locked level.
TEST(StoredKinds, LevelsUnlockedAsTextPlaysTheRoadFromTheDefault) {
  testing::TempDir dir;
  const fs::path data = dir.path() / "data";
  {
    auto store = Store::open(Store::default_path(data));
    // Creates the row for the UPDATE below, which would report success even if it matched nothing.
    // The 3 differs from the outcome expected at the end, so using the old number would show.
    ASSERT_TRUE(store->set_int("levels_unlocked", 3));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Store::default_path(data).c_str(), &db), SQLITE_OK);
  // Goes round Store, whose set_int writes only integers. SQLite types each value rather than the
  // column, and 'three' stays text even in an integer column because it cannot be converted.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 'three' WHERE key = 'levels_unlocked'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The connection is closed before the run opens the same save.
  sqlite3_close(db);

  Options o;
  o.command = Command::Run;
  o.headless = true;
  o.seed = 1;
  o.autoplay = true;
  o.data_dir = data.string();
  // Set up before the run is created, so that a line logged while the save is loaded is caught
  // too.
  LogCapture log;
  std::string error;
  auto run = HeadlessRun::create(o, error);
  ASSERT_TRUE(run) << error;
  run->run();
  const RunSummary s = run->summary();
  EXPECT_EQ(s.outcome, "won") << s.to_json().dump();
  EXPECT_EQ(s.stopped_by, "end") << s.to_json().dump();
  EXPECT_EQ(s.level, 1);
  // Level 1 was open by default and winning it opens level 2.
  EXPECT_EQ(s.levels_unlocked_after, 2);
  const auto& lines = log.lines();
  // Exactly one line is expected, so reading the bad value again must not log it again.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("'levels_unlocked': text in an int slot") !=
                                   std::string::npos;
                          }),
            1);
}

// --- stored counts saturate ----------------------------------------------------------------------

TEST(StoredCounts, AWinWithAFullPurseKeepsTheMostCoins) {
  testing::TempDir dir;
  Options o;
  o.command = Command::Run;
  o.headless = true;
  o.level = 1;
  o.seed = 1;
  o.autoplay = true;
  o.until_end = true;
  // 2147483647 is the largest int32, so adding even one coin would overflow without saturation.
  o.prefs_in =
      dir.write("prefs.json", R"({"total_coins": 2147483647, "levels_unlocked": 1})").string();
  std::string error;
  auto run = HeadlessRun::create(o, error);
  ASSERT_TRUE(run) << error;
  run->run();
  const RunSummary s = run->summary();
  ASSERT_EQ(s.outcome, "won") << s.to_json().dump();
  // Without coins earned the total would stay at the maximum anyway and the next check would prove
  // nothing.
  ASSERT_GT(s.coins_earned, 0);
  EXPECT_EQ(s.total_coins_after, 2147483647);
  // The rest of the win is still stored: a full purse does not stop the next level from opening.
  EXPECT_EQ(s.levels_unlocked_after, 2);
}

}  // namespace
}  // namespace corvane::app
