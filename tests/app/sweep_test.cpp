// `corvane sweep` as a user runs it: its CSV agrees with single runs of the same level, seed and
// starting prefs; a level that cannot load and a run that hangs are recorded and the sweep goes
// on to the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "engine/scenes/content_root.h"

// Launches the built program as a child process and checks what a sweep leaves behind: its exit
// code, CSV table, chart and one folder per run. The Sweep fixture gives each test a temp folder
// and the matching arguments, corvane() runs them to the end, and only then is the table read back
// through read_csv. The expected exit codes are 0 for a full sweep, 1 when a run crashed or timed
// out, and 2 for refused ranges.
extern char** environ;

namespace corvane::app {
namespace {

namespace fs = std::filesystem;

// Runs the built program with these arguments (no shell), stdout and stderr dropped; its exit
// code, or -1.
int corvane(const std::vector<std::string>& args) {
  // posix_spawn wants writable char pointers, so the arguments are copied, with the program's path
  // first as argv[0].
  std::vector<std::string> copy = {CORVANE_PROGRAM};
  copy.insert(copy.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers look into the strings of `copy`, so it must not grow or change from here until
  // the spawn returns.
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The redirection happens in the child alone; the test's own output stays where it was.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The error comes back as the return value, and without a child there is nothing to wait for.
  if (spawned != 0) return -1;
  int status = 0;
  // A child ended by a signal has no exit code, so it gives -1 and cannot pass for one of the
  // program's own codes.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

using CsvRow = std::vector<std::string>;

// Splits at every comma and knows no quoting, so it suits only tables whose fields hold neither
// commas nor line breaks.
std::vector<CsvRow> read_csv(const std::string& text) {
  std::vector<CsvRow> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    CsvRow row;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) row.push_back(field);
    // getline yields nothing after a final comma. "2,1,crashed,,,,," gives seven fields in the
    // loop, and this adds the eighth.
    if (!line.empty() && line.back() == ',') row.push_back("");
    rows.push_back(row);
  }
  return rows;
}

// Rows are compared as text, so the digits must match exactly: 12.5 becomes "12.50".
std::string two_decimals(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

class Sweep : public ::testing::Test {
 protected:
  std::vector<std::string> sweep_args(const std::string& levels, const std::string& seeds) {
    return {"sweep", "--levels", levels, "--seeds", seeds, "-j", "4", "--out", out_.string()};
  }
  std::vector<CsvRow> csv() const { return read_csv(dir_.read("out/sweep.csv")); }

  testing::TempDir dir_;
  // Built from dir_, so it must stay declared after it. csv() reads the same folder through the
  // relative name "out".
  fs::path out_ = dir_.path() / "out";
};

TEST_F(Sweep, RowsAgreeWithSingleRunsOfTheSameLevelSeedAndPrefs) {
  ASSERT_EQ(corvane(sweep_args("1-2", "1-2")), 0);
  const std::vector<CsvRow> rows = csv();
  ASSERT_EQ(rows.size(), 5u);
  // The runs shared their nav-mesh bakes (the single runs below build their own) and left
  // neither their saves nor the shared bakes behind.
  EXPECT_FALSE(fs::exists(out_ / "navmesh"));
  for (const char* run : {"level-1-seed-1", "level-2-seed-2"})
    EXPECT_FALSE(fs::exists(out_ / "runs" / run / "data")) << run;
  EXPECT_EQ(rows[0], (CsvRow{"level", "seed", "outcome", "game_seconds", "kills", "coins",
                             "helicopters", "humvees"}));
  const std::vector<std::pair<std::string, std::string>> order = {
      {"1", "1"}, {"1", "2"}, {"2", "1"}, {"2", "2"}};
  for (size_t i = 0; i < order.size(); ++i) {
    const CsvRow& row = rows[i + 1];
    ASSERT_EQ(row.size(), 8u) << i;
    const auto& [level, seed] = order[i];
    EXPECT_EQ(row[0], level);
    EXPECT_EQ(row[1], seed);
    // The same run alone, from the prefs the sweep gave it and a fresh save of its own.
    const std::string tag = "single-" + level + "-" + seed;
    const fs::path prefs = out_ / "runs" / ("level-" + level + "-seed-" + seed) / "prefs.json";
    ASSERT_TRUE(fs::exists(prefs)) << prefs;
    ASSERT_EQ(
        corvane({"run", "--headless", "--level", level, "--seed", seed, "--autoplay", "--until-end",
                 "--prefs-in", prefs.string(), "--data-dir", (dir_.path() / tag).string(),
                 "--summary", (dir_.path() / (tag + ".json")).string()}),
        0);
    const nlohmann::json single = nlohmann::json::parse(dir_.read(tag + ".json"));
    const CsvRow expected = {level,
                             seed,
                             single["outcome"].get<std::string>(),
                             two_decimals(single["game_seconds"].get<double>()),
                             std::to_string(single["soldier_killed"].get<int>()),
                             std::to_string(single["coins_earned"].get<int>()),
                             std::to_string(single["heli_destroyed"].get<int>()),
                             std::to_string(single["humvee_destroyed"].get<int>())};
    EXPECT_EQ(row, expected) << tag;
  }
  // The chart tells the same wins.
  const std::string svg = dir_.read("out/sweep.svg");
  for (const char* level : {"1", "2"}) {
    int wins = 0;
    for (size_t i = 1; i < rows.size(); ++i) wins += rows[i][0] == level && rows[i][2] == "won";
    EXPECT_NE(svg.find(std::string("level ") + level + ": " + std::to_string(wins) + " of 2 won"),
              std::string::npos)
        << level;
  }
  // A later level starts from the coins the levels before earn.
  const nlohmann::json level_2 =
      nlohmann::json::parse(dir_.read("out/runs/level-2-seed-1/prefs.json"));
  EXPECT_GT(level_2["total_coins"].get<int>(), 100);
  EXPECT_EQ(level_2["levels_unlocked"], 2);
}

TEST_F(Sweep, ALevelThatCannotLoadIsACrashAndTheOthersStillRun) {
  const fs::path content = dir_.path() / "content";
  // The whole content is copied so that breaking one template leaves the real content, which other
  // tests may use, alone.
  fs::copy(content_root(), content, fs::copy_options::recursive);
  dir_.write("content/templates/env_level_2.json",
             R"({"template": "env_nowhere", "name": "env_level_2"})");
  std::vector<std::string> args = sweep_args("1-3", "1");
  args.insert(args.end(), {"--content-dir", content.string()});
  EXPECT_EQ(corvane(args), 1);
  const std::vector<CsvRow> rows = csv();
  ASSERT_EQ(rows.size(), 4u);
  std::map<std::string, std::string> outcome;
  // With a single seed the level alone identifies a row.
  for (size_t i = 1; i < rows.size(); ++i) outcome[rows[i][0]] = rows[i][2];
  EXPECT_EQ(outcome["2"], "crashed");
  // A crashed run keeps its row, with the five measured fields left empty.
  EXPECT_EQ(rows[2], (CsvRow{"2", "1", "crashed", "", "", "", "", ""}));
  for (const char* level : {"1", "3"})
    EXPECT_TRUE(outcome[level] == "won" || outcome[level] == "lost") << outcome[level];
  // The crash keeps the run's own reason for a look afterwards.
  EXPECT_NE(dir_.read("out/runs/level-2-seed-1/stderr.txt").find("env_nowhere"), std::string::npos);
}

TEST_F(Sweep, AHungRunIsKilledAtItsTimeOut) {
  std::vector<std::string> args = sweep_args("1", "1-2");
  // Nothing really hangs here: the limit is so short that ordinary runs overrun it.
  args.insert(args.end(), {"--timeout", "0.01"});
  EXPECT_EQ(corvane(args), 1);
  const std::vector<CsvRow> rows = csv();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], (CsvRow{"1", "1", "timeout", "", "", "", "", ""}));
  EXPECT_EQ(rows[2], (CsvRow{"1", "2", "timeout", "", "", "", "", ""}));
}

TEST_F(Sweep, BadRangesAreRefusedBeforeAnyRun) {
  // In turn: a reversed range, a level below 1, a seed that is no number, a range without its end,
  // and 100000 levels times 1000 seeds, a hundred million runs.
  for (const auto& [levels, seeds] : std::vector<std::pair<std::string, std::string>>{
           {"3-1", "1"}, {"0-2", "1"}, {"1-2", "x"}, {"1-", "1"}, {"1-100000", "1-1000"}})
    EXPECT_EQ(corvane(sweep_args(levels, seeds)), 2) << levels << " " << seeds;
  EXPECT_FALSE(fs::exists(out_ / "sweep.csv"));
}

// A journey from a fresh install through the menus: each level once won in order, the same
// CSV from two campaigns of the same seed, whatever runs beside it.
TEST(Campaign, PlaysTheLevelsInOrderFromAFreshInstallTheSameEveryTime) {
  testing::TempDir dir;
  auto campaign = [&](const std::string& out, const std::string& jobs) {
    return corvane({"campaign", "--seeds", "1-2", "--last-level", "2", "-j", jobs, "--out",
                    (dir.path() / out).string()});
  };
  ASSERT_EQ(campaign("a", "1"), 0);
  ASSERT_EQ(campaign("b", "4"), 0);
  const std::string csv = dir.read("a/campaign.csv");
  EXPECT_EQ(csv, dir.read("b/campaign.csv"));
  const std::vector<CsvRow> rows = read_csv(csv);
  ASSERT_EQ(rows.size(), 5u) << csv;
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][0], i <= 2 ? "1" : "2") << csv;
    EXPECT_EQ(rows[i][1], i % 2 == 1 ? "1" : "2") << csv;
    EXPECT_EQ(rows[i][3], "won") << "the autopilot wins the first levels: " << csv;
  }
  EXPECT_TRUE(fs::exists(dir.path() / "a" / "campaign.svg"));
  // Each attempt after the first went on from the save the one before left.
  EXPECT_TRUE(fs::exists(dir.path() / "a" / "runs" / "seed-1" / "attempt-1" / "prefs.json"));
  EXPECT_FALSE(fs::exists(dir.path() / "a" / "runs" / "seed-1" / "attempt-1" / "data"));
}

}  // namespace
}  // namespace corvane::app
