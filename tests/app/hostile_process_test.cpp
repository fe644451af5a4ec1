// The program as a user or a supervisor treats it, each run its own process: a sweep stopped by
// a signal ends its runs and cleans up; a screenshot without a display is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_fixture.h"

extern char** environ;

namespace corvane::app {
namespace {

namespace fs = std::filesystem;

// Starts the built program with these arguments (no shell), stdout dropped, stderr to err_file,
// the environment less the names in `unset`; its pid, or 0.
pid_t start(const std::vector<std::string>& args, const fs::path& err_file,
            const std::vector<std::string>& unset = {}) {
  std::vector<std::string> copy = {CORVANE_PROGRAM};
  copy.insert(copy.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    bool dropped = false;
    for (const auto& name : unset) dropped = dropped || entry.rfind(name + "=", 0) == 0;
    if (!dropped) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : 0;
}

// The exit code, 128 + the signal that ended it, or -1.
int wait_for(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Any run folder holding a save, that is a run started and not yet cleaned up.
bool any_data_folder(const fs::path& out) {
  std::error_code ec;
  for (const auto& run : fs::directory_iterator(out / "runs", ec))
    if (fs::exists(run.path() / "data", ec)) return true;
  return false;
}

// Processes whose command line names this folder: the sweep's runs.
int processes_naming(const fs::path& out) {
  int found = 0;
  std::error_code ec;
  for (const auto& p : fs::directory_iterator("/proc", ec)) {
    std::string cmdline = read_text(p.path() / "cmdline");
    for (char& c : cmdline)
      if (c == '\0') c = ' ';
    if (cmdline.find(out.string() + "/runs/") != std::string::npos) ++found;
  }
  return found;
}

struct StopCase {
  const char* name;
  int signal;
  const char* says;
};
void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class SweepStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(SweepStop, EndsItsRunsRemovesTheirSavesAndNotesThemInTheCsv) {
  testing::TempDir dir;
  const fs::path out = dir.path() / "sweep";
  // Long levels, so runs are still playing when the signal comes.
  const pid_t pid =
      start({"sweep", "--levels", "8-10", "--seeds", "1", "-j", "2", "--out", out.string()},
            dir.path() / "err.txt");
  ASSERT_NE(pid, 0);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!any_data_folder(out) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(any_data_folder(out)) << "no run started";
  ASSERT_EQ(kill(pid, GetParam().signal), 0);
  EXPECT_EQ(wait_for(pid), 128 + GetParam().signal);

  EXPECT_EQ(processes_naming(out), 0) << "runs outlived the sweep";
  EXPECT_FALSE(any_data_folder(out)) << "a run's save was left behind";
  const std::string csv = read_text(out / "sweep.csv");
  ASSERT_EQ(csv.rfind("level,seed,outcome,", 0), 0u) << csv;
  EXPECT_NE(csv.find(",1,interrupted,,,,,\n"), std::string::npos) << csv;
  const std::string err = read_text(dir.path() / "err.txt");
  EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Signals, SweepStop,
                         ::testing::Values(StopCase{"sigterm", SIGTERM, "stopped by SIGTERM"},
                                           StopCase{"sigint", SIGINT, "stopped by SIGINT"}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Without a display there is no frame to save: refused with the reason, not a silent headless
// run that writes nothing.
TEST(Screenshot, WithoutADisplayIsRefused) {
  testing::TempDir dir;
  const fs::path shot = dir.path() / "shot.png";
  const pid_t pid =
      start({"play", "--scene", "1", "--screenshot", shot.string()}, dir.path() / "err.txt",
            {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  ASSERT_NE(pid, 0);
  EXPECT_EQ(wait_for(pid), 2);
  const std::string err = read_text(dir.path() / "err.txt");
  EXPECT_NE(err.find("--screenshot " + shot.string() + ": needs a display to draw on"),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(shot));
}

}  // namespace
}  // namespace corvane::app
