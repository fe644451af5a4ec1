// The README's play line with no display: stdout holds the narration only, every line on one
// clock that never runs backwards; the game's log lines go to --log, and to stderr only with
// --verbose.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/app_fixture.h"

// POSIX leaves it to the program to declare this variable. The fixture reads it to build the
// child's environment.
extern char** environ;

namespace corvane::app {
namespace {

// A final newline adds no empty entry, but a blank line in the middle is kept, and the narration
// test then rejects it.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The seconds of a narration line "[  12.3 s] text", or -1 when the line is not one.
double stamp_of(const std::string& line) {
  if (line.size() < 7 || line.front() != '[') return -1;
  const size_t close = line.find(" s] ");
  // The mark " s] " is four characters long, so close + 4 is where the text starts; a line with
  // nothing there is refused.
  if (close == std::string::npos || close + 4 >= line.size()) return -1;
  // In "[  12.3 s] text" close is 7, so this takes the six characters "  12.3", and the padding is
  // stripped below to leave "12.3".
  const std::string number = line.substr(1, close - 1);
  const size_t first = number.find_first_not_of(' ');
  if (first == std::string::npos) return -1;
  const std::string digits = number.substr(first);
  const size_t dot = digits.find('.');
  // Demands a digit place before the dot and exactly one after it: "12.3" has its dot at 2 and
  // size 4, while ".5" and "12.34" fail.
  if (dot == std::string::npos || dot == 0 || dot + 2 != digits.size()) return -1;
  // With signs and second dots ruled out, a parsed stamp is never negative and cannot be confused
  // with -1.
  for (size_t i = 0; i < digits.size(); ++i)
    if (i != dot && (digits[i] < '0' || digits[i] > '9')) return -1;
  return std::stod(digits);
}

class Narration : public ::testing::Test {
 protected:
  // The bare program with these arguments and no display; stdout and stderr into files.
  int corvane(const std::vector<std::string>& args) {
    // The child gets a filtered copy, so the test's own environment stays untouched. The "=" in
    // the prefix keeps other variables whose names merely begin with DISPLAY.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    // Pointers are taken only once env is full, since a growing vector may move its strings. The
    // same holds for copy and argv below, and both arrays must end in a null pointer.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = CORVANE_PROGRAM;
    std::vector<std::string> copy = args;
    std::vector<char*> argv{program.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Files rather than pipes: the child cannot block on a full pipe while the parent waits for
    // it. O_TRUNC clears what an earlier call left.
    const std::string out = (dir_.path() / "stdout").string();
    const std::string err = (dir_.path() / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn returns its error number directly. The file actions are destroyed before that is
    // looked at, so both outcomes release them.
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // A child ended by a signal has no exit code and gives -1, which no normal exit can produce.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  std::string log_file() const { return (dir_.path() / "road.log").string(); }

  testing::TempDir dir_;
};

TEST_F(Narration, StdoutHoldsOnlyTheNarrationOnOneClock) {
  ASSERT_EQ(corvane({"--log", log_file()}), 0);
  const std::vector<std::string> out = lines_of(dir_.read("stdout"));
  // Starts below zero so that a first stamp of 0.0 passes. Equal stamps are allowed, as several
  // lines can fall within one tenth of a second.
  double last = -1;
  for (const std::string& line : out) {
    const double t = stamp_of(line);
    ASSERT_GE(t, 0) << "not narration: " << line;
    EXPECT_GE(t, last) << "the clock ran backwards at: " << line;
    last = t;
  }
  // Must stop the test on failure, because front() and back() need a line to return.
  ASSERT_GE(out.size(), 5u);
  EXPECT_EQ(out.front(), "[   0.0 s] entered the advisory screen");
  const std::string all = dir_.read("stdout");
  for (const char* seen : {"] entered the main menu", "] menu: play", "] mission started",
                           "] entered the mission scene \"1\": level 1"})
    EXPECT_NE(all.find(seen), std::string::npos) << seen;
  // No seed is passed, so either verdict is accepted, but it has to be the last line.
  const std::string& verdict = out.back();
  EXPECT_TRUE(verdict.find("] level 1 won: ") != std::string::npos ||
              verdict.find("] level 1 lost: ") != std::string::npos)
      << verdict;

  // The game's own lines are all in the log, none on stdout or stderr.
  const std::string log = dir_.read("road.log");
  for (const char* own : {"getChannel：xiaomi", "changeState1", "wuchu", "[audio] play "}) {
    EXPECT_NE(log.find(own), std::string::npos) << own;
    EXPECT_EQ(all.find(own), std::string::npos) << own;
  }
  EXPECT_EQ(dir_.read("stderr"),
            "corvane: no display found (DISPLAY is unset); running headless\n");
}

TEST_F(Narration, VerboseWritesTheLogToStderrToo) {
  ASSERT_EQ(corvane({"--log", log_file(), "--verbose"}), 0);
  const std::string err = dir_.read("stderr");
  const std::string banner = "corvane: no display found (DISPLAY is unset); running headless\n";
  // The banner has to be at position 0 before it can be cut off; what remains must equal the log
  // file byte for byte.
  ASSERT_EQ(err.rfind(banner, 0), 0u) << err.substr(0, 200);
  EXPECT_EQ(err.substr(banner.size()), dir_.read("road.log"));
  EXPECT_EQ(dir_.read("stdout").find("wuchu"), std::string::npos);
}

}  // namespace
}  // namespace corvane::app
