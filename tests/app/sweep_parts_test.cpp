// The sweep's parts: ranges, the job runner, reading a child's end and summary, the CSV, the
// per-level figures, the chart and the starting prefs rule.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "app/app_fixture.h"
#include "app/sweep/chart.h"
#include "app/sweep/csv.h"
#include "app/sweep/prefs.h"
#include "app/sweep/process_runner.h"
#include "app/sweep/range.h"
#include "app/sweep/row.h"
#include "app/sweep/stats.h"

namespace corvane::app {
namespace {

// Each text goes through parse_number_range with 1 and 100 as the limits. "7-7" is a range of one
// number, while "2-1" is refused rather than swapped. "0-3" and "1-101" are well formed but step
// one past a limit, and they are refused whole, not clipped to fit.
TEST(SweepRange, ReadsRangesAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool good;
    uint64_t first, last;
  };
  const Case cases[] = {{"3", true, 3, 3},      {"1-30", true, 1, 30},  {"7-7", true, 7, 7},
                        {"", false, 0, 0},      {"-", false, 0, 0},     {"2-1", false, 0, 0},
                        {"1-2-3", false, 0, 0}, {"+1", false, 0, 0},    {" 1", false, 0, 0},
                        {"0-3", false, 0, 0},   {"1-101", false, 0, 0}, {"1.5", false, 0, 0}};
  for (const Case& c : cases) {
    std::string error;
    const auto range = parse_number_range(c.text, 1, 100, error);
    // ASSERT, because the lines below dereference the optional. A good text that failed to parse
    // must end the test here.
    ASSERT_EQ(range.has_value(), c.good) << c.text;
    if (c.good) {
      EXPECT_EQ(range->first, c.first) << c.text;
      EXPECT_EQ(range->last, c.last) << c.text;
    } else {
      // A refusal has to leave a message as well as an empty result, so a caller has something to
      // print.
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

// One job under the runner: its result.
ProcessResult run_one(const std::string& program, std::vector<std::string> args,
                      double timeout = 30, std::vector<std::string> env = {}) {
  RunnerSettings settings;
  settings.program = program;
  settings.timeout_seconds = timeout;
  settings.environment = std::move(env);
  ProcessResult got;
  // Counts the callbacks, so a result reported twice, or not at all, shows up even when the last
  // one looks right. The callback captures locals by reference, which works because run_processes
  // reports the job before it returns.
  int calls = 0;
  run_processes({{std::move(args), ""}}, settings, [&](size_t, const ProcessResult& r) {
    got = r;
    ++calls;
  });
  EXPECT_EQ(calls, 1);
  return got;
}

// The meaning of code depends on end: the exit status for Exited, the signal number for Signalled.
// A program that cannot be started still arrives through the callback as a result, with the reason
// in why.
TEST(SweepRunner, ReportsHowEachChildEnded) {
  ProcessResult r = run_one("/bin/sh", {"-c", "exit 3"});
  EXPECT_EQ(r.end, ProcessEnd::Exited);
  EXPECT_EQ(r.code, 3);
  // $$ is the shell's own process id, so the shell itself dies of the signal and the runner sees a
  // signalled child, not an exit status.
  r = run_one("/bin/sh", {"-c", "kill -SEGV $$"});
  EXPECT_EQ(r.end, ProcessEnd::Signalled);
  EXPECT_EQ(r.code, SIGSEGV);
  // The child would sleep for 30 s against a limit of 0.05 s, so only the runner's time-out can
  // end it this early.
  r = run_one("/bin/sleep", {"30"}, 0.05);
  EXPECT_EQ(r.end, ProcessEnd::TimedOut);
  r = run_one("/no/such/program", {});
  EXPECT_EQ(r.end, ProcessEnd::NotStarted);
  EXPECT_NE(r.why.find("/no/such/program"), std::string::npos);
  // Settings' environment reaches the child, over an inherited value of the same name.
  setenv("CORVANE_SWEEP_PROBE", "old", 1);
  // The comparison happens inside the child: test exits 0 only if the variable reads "new". With
  // the inherited "old" it would exit 1 and fail the code check below.
  r = run_one("/bin/sh", {"-c", "test \"$CORVANE_SWEEP_PROBE\" = new"}, 30,
              {"CORVANE_SWEEP_PROBE=new"});
  // Tests in this program share one environment, so the probe variable is removed before later
  // children can inherit it.
  unsetenv("CORVANE_SWEEP_PROBE");
  EXPECT_EQ(r.end, ProcessEnd::Exited);
  EXPECT_EQ(r.code, 0);
}

TEST(SweepRunner, RunsEveryJobOnceWhateverTheParallelism) {
  // One at a time, fewer slots than the 7 jobs, and more slots than jobs.
  for (int parallel : {1, 3, 16}) {
    std::vector<ProcessJob> jobs;
    // Job i exits with status i, so a result handed over with the wrong index is caught whatever
    // order the children finish in.
    for (int i = 0; i < 7; ++i) jobs.push_back({{"-c", "exit " + std::to_string(i)}, ""});
    RunnerSettings settings;
    settings.program = "/bin/sh";
    settings.parallel = parallel;
    // -1 marks a job not yet reported, a value none of these exits gives. The callback uses it to
    // spot a second report, and the loop afterwards to spot a job left out.
    std::vector<int> codes(jobs.size(), -1);
    run_processes(jobs, settings, [&](size_t i, const ProcessResult& r) {
      EXPECT_EQ(codes[i], -1) << "job " << i << " reported twice";
      codes[i] = r.code;
    });
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], static_cast<int>(i));
  }
}

// Also given to cases whose process ended badly, so that a summary claiming a win lies on disk
// while the outcome must be something else. The time has three decimals to show that the row keeps
// it unrounded; the CSV is where it becomes two.
constexpr const char* kWonSummary = R"({"outcome": "won", "stopped_by": "end", "level": 2,
  "game_seconds": 31.256, "soldier_killed": 9, "coins_earned": 340, "heli_destroyed": 1,
  "humvee_destroyed": 0})";

// The process's end is judged first: after a signal, a time-out or a non-zero exit, even a winning
// summary does not count. Only after exit 0 do the summary's fields decide, and its level must
// then match the level asked for. The capped case is accepted with level 0, since no mission had
// begun.
TEST(SweepRow, ReadsTheChildsEndThenItsSummary) {
  struct Case {
    const char* name;
    ProcessResult ended;
    const char* summary;  // nullptr: none written
    const char* stderr_text;
    SweepOutcome outcome;
    const char* why_has;
  };
  const ProcessResult exit0{ProcessEnd::Exited, 0, ""};
  const Case cases[] = {
      {"won", exit0, kWonSummary, "", SweepOutcome::Won, ""},
      {"lost", exit0, R"({"outcome": "lost", "stopped_by": "end", "level": 2, "game_seconds": 5,
        "soldier_killed": 1, "coins_earned": 30, "heli_destroyed": 0, "humvee_destroyed": 0})",
       "", SweepOutcome::Lost, ""},
      {"capped before any mission", exit0,
       R"({"outcome": "none", "stopped_by": "cap", "level": 0, "game_seconds": 1200,
        "soldier_killed": 0, "coins_earned": 0, "heli_destroyed": 0, "humvee_destroyed": 0})",
       "", SweepOutcome::Capped, ""},
      {"stopped with no mission ended", exit0,
       R"({"outcome": "none", "stopped_by": "quit", "level": 2, "game_seconds": 3,
        "soldier_killed": 0, "coins_earned": 0, "heli_destroyed": 0, "humvee_destroyed": 0})",
       "", SweepOutcome::Crashed, "quit"},
      {"no summary", exit0, nullptr, "", SweepOutcome::Crashed, "no summary"},
      {"summary not JSON", exit0, "{\"outcome\": ", "", SweepOutcome::Crashed, "not JSON"},
      {"summary lacking a field", exit0, R"({"outcome": "won", "stopped_by": "end"})", "",
       SweepOutcome::Crashed, "lacks"},
      {"summary of another level", exit0,
       R"({"outcome": "won", "stopped_by": "end", "level": 5, "game_seconds": 3,
        "soldier_killed": 0, "coins_earned": 0, "heli_destroyed": 0, "humvee_destroyed": 0})",
       "", SweepOutcome::Crashed, "level 5"},
      {"exit 2 with its own error",
       {ProcessEnd::Exited, 2, ""},
       kWonSummary,
       "[scenes] log line\ncorvane: templates/x.json: bad\n",
       SweepOutcome::Crashed,
       "exit 2: templates/x.json: bad"},
      {"signal", {ProcessEnd::Signalled, SIGSEGV, ""}, kWonSummary, "", SweepOutcome::Crashed, ""},
      {"time-out",
       {ProcessEnd::TimedOut, 0, ""},
       kWonSummary,
       "",
       SweepOutcome::Timeout,
       "time-out"},
      {"not started",
       {ProcessEnd::NotStarted, 0, "cannot start x"},
       nullptr,
       "",
       SweepOutcome::Crashed,
       "cannot start x"},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case, so the case without a summary cannot pick up the file of
    // the one before.
    testing::TempDir dir;
    if (c.summary) dir.write("summary.json", c.summary);
    dir.write("stderr.txt", c.stderr_text);
    // Level 2 and seed 7 are what the sweep asked for. The summaries say level 2 to match, and the
    // one saying level 5 is refused for it.
    const SweepRow row =
        read_sweep_row(2, 7, c.ended, dir.path() / "summary.json", dir.path() / "stderr.txt");
    EXPECT_EQ(row.outcome, c.outcome) << c.name;
    EXPECT_NE(row.why.find(c.why_has), std::string::npos) << c.name << ": " << row.why;
    // A single case expects a win, the one with kWonSummary after exit 0, so its figures can be
    // written out here.
    if (c.outcome == SweepOutcome::Won) {
      EXPECT_EQ(row.kills, 9);
      EXPECT_EQ(row.coins, 340);
      EXPECT_EQ(row.helicopters, 1);
      EXPECT_DOUBLE_EQ(row.game_seconds, 31.256);
    }
  }
}

// Kills and coins are filled in whatever the outcome. A crashed or timed-out row therefore carries
// 4 and 120, and the blank columns in the CSV test prove that the writer drops them by outcome.
SweepRow row(int32_t level, uint64_t seed, SweepOutcome outcome, double seconds = 0) {
  SweepRow r;
  r.level = level;
  r.seed = seed;
  r.outcome = outcome;
  r.game_seconds = seconds;
  r.kills = 4;
  r.coins = 120;
  return r;
}

// Seeds 3, 4, 11 and levels 2, 10 tell numeric order from text order, which would put 11 before 3
// and 10 before 2. A capped run keeps its counters, as its summary was read; 90.126 is written as
// 90.13.
TEST(SweepCsv, SortsByLevelThenSeedAndLeavesUnknownCountersEmpty) {
  const std::vector<SweepRow> rows = {
      row(10, 2, SweepOutcome::Lost, 90.126), row(2, 11, SweepOutcome::Won, 12),
      row(10, 1, SweepOutcome::Timeout), row(2, 3, SweepOutcome::Capped, 1200),
      row(2, 4, SweepOutcome::Crashed)};
  EXPECT_EQ(sweep_csv(rows),
            "level,seed,outcome,game_seconds,kills,coins,helicopters,humvees\n"
            "2,3,capped,1200.00,4,120,0,0\n"
            "2,4,crashed,,,,,\n"
            "2,11,won,12.00,4,120,0,0\n"
            "10,1,timeout,,,,,\n"
            "10,2,lost,90.13,4,120,0,0\n");
}

// Level 3 has one win in four runs, 25 %, but its mean is (10 + 30) / 2 = 20 s, because the crash
// and the time-out have no duration to add. Level 1 is passed last and comes out first.
TEST(SweepStats, WinRateOverAllRunsMeanOverThoseThatFinished) {
  const std::vector<LevelStats> stats =
      level_stats({row(3, 1, SweepOutcome::Won, 10), row(3, 2, SweepOutcome::Lost, 30),
                   row(3, 3, SweepOutcome::Crashed), row(3, 4, SweepOutcome::Timeout),
                   row(1, 1, SweepOutcome::Crashed)});
  ASSERT_EQ(stats.size(), 2u);
  EXPECT_EQ(stats[0].level, 1);
  EXPECT_EQ(stats[0].finished(), 0);
  EXPECT_EQ(stats[1].runs, 4);
  EXPECT_EQ(stats[1].wins, 1);
  EXPECT_EQ(stats[1].crashed, 1);
  EXPECT_EQ(stats[1].timeouts, 1);
  EXPECT_DOUBLE_EQ(stats[1].win_percent(), 25);
  EXPECT_DOUBLE_EQ(stats[1].mean_seconds, 20);
  const std::string table = stats_table(stats);
  // With no finished run there is no mean, so the table shows a dash instead of dividing by zero.
  EXPECT_NE(table.find("    1     1     0    0.0       -"), std::string::npos) << table;
  EXPECT_NE(table.find("    3     4     1   25.0    20.0       0        1        1"),
            std::string::npos)
      << table;
}

// Counts occurrences of what, restarting one character after each hit, so overlapping matches
// would count separately.
size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SweepChart, OneBarPerLevelAndALineThroughTheLevelsThatFinished) {
  const std::vector<LevelStats> stats =
      level_stats({row(1, 1, SweepOutcome::Won, 10), row(1, 2, SweepOutcome::Won, 14),
                   row(2, 1, SweepOutcome::Lost, 250), row(3, 1, SweepOutcome::Crashed)});
  const std::string svg = sweep_chart_svg(stats);
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  // The tail is 7 characters, newline included. substr would throw on a shorter text, so this line
  // also relies on the chart not being empty.
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_NE(svg.find("<title>level 1: 2 of 2 won</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>level 3: 0 of 1 won</title>"), std::string::npos);
  EXPECT_EQ(count(svg, "<circle"), 2u);  // level 3 has no duration
  // The right axis reaches past the longest mean: 250 s on a 100 s step.
  EXPECT_NE(svg.find(">300</text>"), std::string::npos);
  for (const char* label : {">win rate (%)<", ">mean game seconds<", ">level<"})
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  // A sweep with no levels must still draw without failing, although there is no longest mean to
  // scale the axis by.
  EXPECT_NO_FATAL_FAILURE(sweep_chart_svg({}));
}

// The argument is an exclusive upper bound: 5 draws 1 to 4 evenly, and raising 1 to 2 gives 11 / 4
// = 2.75. For 15 the draws 10 to 14 all count as 10. A bound of 1 leaves nothing to draw and still
// gives 2.
TEST(SweepPrefs, MeanWaveSizeHoldsTheDrawToTwoToTen) {
  EXPECT_DOUBLE_EQ(mean_wave_size(1), 2);
  EXPECT_DOUBLE_EQ(mean_wave_size(3), 2);                      // draws 1, 2
  EXPECT_DOUBLE_EQ(mean_wave_size(5), (2 + 2 + 3 + 4) / 4.0);  // draws 1 to 4
  EXPECT_DOUBLE_EQ(mean_wave_size(15), (2 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 * 5) / 14.0);
}

// Coins before level n are 100 + 400 × (n − 1), less what the upgrades cost. At level 10 that is
// 3700; 3000 has gone on upgrades and 700 is left, too little for the next clip size, which waits
// until level 12.
TEST(SweepPrefs, CoinsOfTheLevelsBeforeBuyUpgradesInOrder) {
  // Every level earns 400 coins: 10 × 4 × 10 soldiers.
  const StartingPrefs prefs(std::vector<LevelEconomy>(12, LevelEconomy{10, 0, 0}));
  struct Case {
    int32_t level;
    int coins, damage, clipsize, stability, air_strikes;
  };
  const Case cases[] = {
      {1, 100, 1, 1, 1, 1},   // a fresh install
      {2, 0, 2, 1, 1, 1},     // 500: damage 2 exactly
      {3, 400, 2, 1, 1, 1},   // 900: clip size 2 still out of reach
      {5, 200, 2, 2, 2, 1},   // 1700: the three level-2 upgrades
      {10, 700, 3, 2, 2, 4},  // 3700: damage 3 too; level 9's three air strikes
      {12, 0, 3, 3, 2, 1},    // 4500: clip size 3 exactly; level 9's strikes spent on level 10
  };
  for (const Case& c : cases) {
    const nlohmann::json p = prefs.for_level(c.level);
    EXPECT_EQ(p["total_coins"], c.coins) << c.level;
    EXPECT_EQ(p["weapon_1_damage"], c.damage) << c.level;
    EXPECT_EQ(p["weapon_1_clipsize"], c.clipsize) << c.level;
    EXPECT_EQ(p["weapon_1_stability"], c.stability) << c.level;
    EXPECT_EQ(p["air_strike_count"], c.air_strikes) << c.level;
    EXPECT_EQ(p["levels_unlocked"], c.level);
    // The key is absent, not false, for level 1, so the check is on its presence.
    EXPECT_EQ(p.contains("ingame_tut"), c.level > 1) << c.level;
  }
}

// Entry n of each array belongs to level n, and entry 0 is a filler. A level's income combines the
// spawner's figures with the number of level_elements in its layout template.
TEST(SweepPrefs, ReadsTheLevelsFromContentAndWarnsOfWhatItCannot) {
  testing::TempDir dir;
  dir.write("scenes/1.json", R"({"objects": [
    {"name": "game_starter", "components": [{"type": "game_starter",
      "env_array": [null, "env_level_1", "env_level_2", "env_level_3"]}]},
    {"name": "enemy_spawner", "components": [{"type": "enemy_spawner",
      "number_of_waves": [0, 2, 3, 1], "max_number_of_waves": [0, 3, 5, 3],
      "number_of_helis": [0, 0, 1, 0], "number_of_humvees": [0, 0, 2, 0]}]}]})");
  dir.write("templates/env_base.json", R"({"name": "env_base", "components": [
    {"type": "array_start_pos", "level_elements": [0, 0, 0]}]})");
  // The override replaces the base's three elements with two, so level 1 starts with 2 soldiers.
  dir.write("templates/env_level_1.json",
            R"({"template": "env_base", "overrides": {"": {"array_start_pos":
              {"level_elements": [0, 1]}}}})");
  // Without overrides the three elements of env_base are inherited, so this also tests that
  // templates are resolved through their parent.
  dir.write("templates/env_level_2.json", R"({"template": "env_base"})");
  std::ostringstream warnings;
  const StartingPrefs prefs = StartingPrefs::from_content(dir.path(), warnings);
  // Level 1: 2 + 2 × 2 soldiers = 240. Level 2: 3 + 3 × 2.75 soldiers, a helicopter and two
  // humvees = 10 × (45 + 1) + 10 = 470. Level 3's layout is missing: it earns nothing.
  EXPECT_EQ(prefs.for_level(2)["total_coins"], 340);
  // 810 is the 100 of a fresh install plus 240 and 470. It covers the first upgrade at 500, which
  // leaves 310. Level 4 gets the same, as level 3 added nothing.
  EXPECT_EQ(prefs.for_level(3)["total_coins"], 810 - 500);
  EXPECT_EQ(prefs.for_level(4)["total_coins"], 810 - 500);
  EXPECT_NE(warnings.str().find("level 3"), std::string::npos) << warnings.str();

  testing::TempDir empty;
  std::ostringstream none;
  // With no content to read, the prefs still answer for any level asked here, with the untouched
  // 100 coins, and the warning says so.
  const StartingPrefs fresh = StartingPrefs::from_content(empty.path(), none);
  EXPECT_EQ(fresh.for_level(5)["total_coins"], 100);
  EXPECT_NE(none.str().find("fresh install"), std::string::npos) << none.str();
}

}  // namespace
}  // namespace corvane::app
