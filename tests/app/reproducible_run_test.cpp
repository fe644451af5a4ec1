// A headless run is a pure function of its arguments: the same command, run three times as its
// own process, writes the same summary, log and prefs byte for byte, background scene loads and
// all. And a recording of a run, replayed, gives that run again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app_fixture.h"

extern char** environ;

namespace corvane::app {
namespace {

// Runs the built program with these arguments (no shell); its exit code, or -1.
int corvane(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = CORVANE_PROGRAM;
  argv.push_back(program.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Start, a burst of fire, pause, restart from the pause panel (a background load of the mission
// scene), start again, look around and fire.
constexpr const char* kRestartScript = R"({"events": [
  {"frame": 10, "press": "HUD/start_panel/card/start_button"},
  {"at": 1.0, "hold": "HUD/ingame_panel/fire_button", "for": 1.0},
  {"at": 2.5, "press": "HUD/ingame_panel/pause_button"},
  {"at": 3.0, "press": "HUD/pause_panel/card/restart_button"},
  {"at": 6.0, "press": "HUD/start_panel/card/start_button"},
  {"at": 7.0, "drag": {"from": [500, 300], "to": [700, 320], "over": 0.5, "finger": 1}},
  {"at": 7.5, "hold": "HUD/ingame_panel/fire_button", "for": 1.0}]})";

struct RunCase {
  const char* name;
  std::vector<std::string> args;
  bool scripted;
};

class ReproducibleRun : public ::testing::TestWithParam<RunCase> {
 protected:
  // Runs the case once into files named by tag; the summary as JSON.
  nlohmann::json run(const std::string& tag, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"run", "--headless"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    if (GetParam().scripted) args.insert(args.end(), {"--input", script_.string()});
    args.insert(args.end(), extra.begin(), extra.end());
    for (const char* out : {"summary", "log", "prefs-out"})
      args.insert(args.end(), {std::string("--") + out, file(tag, out).string()});
    EXPECT_EQ(corvane(args), 0) << tag;
    return nlohmann::json::parse(dir_.read(tag + ".summary"));
  }
  std::filesystem::path file(const std::string& tag, const char* what) const {
    return dir_.path() / (tag + "." + what);
  }
  std::string read(const std::string& tag, const char* what) const {
    return dir_.read(tag + "." + what);
  }

  testing::TempDir dir_;
  std::filesystem::path script_ = dir_.write("restart.json", kRestartScript);
};

TEST_P(ReproducibleRun, ThreeRunsWriteTheSameBytes) {
  const nlohmann::json first = run("a");
  run("b");
  run("c");
  for (const char* what : {"summary", "log", "prefs-out"}) {
    EXPECT_EQ(read("a", what), read("b", what)) << what;
    EXPECT_EQ(read("a", what), read("c", what)) << what;
  }
  EXPECT_EQ(first["state_digest"].get<std::string>().size(), 16u);
  if (GetParam().scripted) {
    // The pause counts in unscaled time only, and the restart really loaded the scene again.
    EXPECT_GT(first["unscaled_seconds"].get<double>(), first["game_seconds"].get<double>() + 1);
    EXPECT_EQ(first["stopped_by"], "seconds");
  }
}

// The mix of a run is the same bytes each time, and asking for it changes nothing else.
TEST_P(ReproducibleRun, TheMixIsTheSameBytesAndLeavesTheRunAlone) {
  run("plain");
  run("mix1", {"--audio-out", file("mix1", "wav").string()});
  run("mix2", {"--audio-out", file("mix2", "wav").string()});
  const std::string wav = read("mix1", "wav");
  EXPECT_GT(wav.size(), 44u + 22050u * 4);  // more than a second of stereo sound
  EXPECT_EQ(wav, read("mix2", "wav"));
  for (const char* what : {"summary", "log", "prefs-out"})
    EXPECT_EQ(read("plain", what), read("mix1", what)) << what;
}

TEST_P(ReproducibleRun, AReplayOfTheRecordingIsTheSameRun) {
  const nlohmann::json original = run("original", {"--record", file("rec", "json").string()});
  // The replay names neither the seed nor the level: the recording carries them.
  std::vector<std::string> args = {"run", "--headless", "--input", file("rec", "json").string()};
  for (size_t i = 0; i < GetParam().args.size(); ++i) {
    const std::string& a = GetParam().args[i];
    if (a == "--seed" || a == "--level") {
      ++i;
    } else if (a != "--autoplay") {
      args.push_back(a);
    }
  }
  for (const char* out : {"summary", "log", "prefs-out"})
    args.insert(args.end(), {std::string("--") + out, file("replay", out).string()});
  ASSERT_EQ(corvane(args), 0);
  for (const char* what : {"summary", "log", "prefs-out"})
    EXPECT_EQ(read("original", what), read("replay", what)) << what;
  EXPECT_GT(original["frames"].get<int64_t>(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReproducibleRun,
    ::testing::Values(RunCase{"Autoplay",
                              {"--level", "2", "--seed", "3", "--autoplay", "--seconds", "25"},
                              false},
                      RunCase{"NoviceAutoplay",
                              {"--level", "5", "--seed", "2", "--autoplay", "--skill", "novice",
                               "--seconds", "25"},
                              false},
                      RunCase{"ExpertAutoplay",
                              {"--level", "5", "--seed", "1", "--autoplay", "--skill", "expert",
                               "--seconds", "25"},
                              false},
                      RunCase{"PauseRestartAndBackgroundLoad",
                              {"--level", "1", "--seed", "5", "--seconds", "10"},
                              true}),
    [](const ::testing::TestParamInfo<RunCase>& test_case) {
      return std::string(test_case.param.name);
    });

}  // namespace
}  // namespace corvane::app
