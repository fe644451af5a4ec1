/*
 * Plays each level and seed of the given ranges in a child process and gathers the results.
 * run_sweep makes all the run folders first, then one job a run in the same order, so the index
 * run_processes hands back finds the run it belongs to. Each ended child becomes a row; the rows
 * feed the CSV and the per-level stats, and the stats feed the chart and the table. Progress goes
 * to stderr, the table to stdout.
 */
#include "app/sweep/sweep.h"

#include <algorithm>
#include <csignal>
#include <iostream>

#include "app/headless/error_line.h"
#include "app/headless/output_file.h"
#include "app/sweep/chart.h"
#include "app/sweep/child_run.h"
#include "app/sweep/csv.h"
#include "app/sweep/prefs.h"
#include "app/sweep/process_runner.h"
#include "app/sweep/row.h"
#include "app/sweep/stats.h"

namespace corvane::app {

namespace {

namespace fs = std::filesystem;

// The RunFolder base supplies the paths, so prepare, child_args and the reading of the row agree
// on where a run's files are.
struct PlannedRun : RunFolder {
  int32_t level = 0;
  uint64_t seed = 0;
};

// A crash reads like "[3/40] level 2 seed 7: crashed (reason)"; without a summary or a reason the
// line ends at the outcome.
std::string progress_line(size_t done, size_t total, const SweepRow& row) {
  std::string line = "[" + std::to_string(done) + "/" + std::to_string(total) + "] level " +
                     std::to_string(row.level) + " seed " + std::to_string(row.seed) + ": " +
                     outcome_name(row.outcome);
  if (row.has_summary()) {
    line += " at " + csv_seconds(row.game_seconds) + " s, " + std::to_string(row.kills) + " kills";
  } else if (!row.why.empty()) {
    line += " (" + row.why + ")";
  }
  return line;
}

// Each run gets a clean folder with its starting prefs, and a data folder whose nav-mesh bakes
// are the sweep's own shared ones, so a layout is built once a sweep instead of once a run (the
// bakes are written by rename, so parallel runs never see half a file); false with a one-line
// error.
bool prepare(const PlannedRun& run, const fs::path& bakes, const StartingPrefs& prefs,
             std::string& error) {
  std::error_code ec;
  // What an earlier sweep left goes first: the symlink below cannot be made while a navmesh entry
  // is still there.
  fs::remove_all(run.dir, ec);
  fs::create_directories(run.data(), ec);
  if (!ec) fs::create_directories(bakes, ec);
  // The target must be absolute, since a relative one would be looked up from the link's own
  // folder and not from the working directory.
  if (!ec) fs::create_directory_symlink(fs::absolute(bakes), run.data() / "navmesh", ec);
  if (ec) {
    error = "cannot make the run folder " + run.dir.string() + ": " + ec.message();
    return false;
  }
  return write_file_or_report(run.prefs(), prefs.for_level(run.level).dump(2) + "\n",
                              "the starting prefs", error);
}

std::vector<std::string> child_args(const PlannedRun& run, const std::string& skill) {
  std::vector<std::string> args{"run",        "--headless",
                                "--level",    std::to_string(run.level),
                                "--seed",     std::to_string(run.seed),
                                "--autoplay", "--until-end",
                                "--summary",  run.summary().string(),
                                "--data-dir", run.data().string(),
                                "--prefs-in", run.prefs().string()};
  // With no skill given the flag is left out, and the choice is the child's.
  if (!skill.empty()) {
    args.emplace_back("--skill");
    args.push_back(skill);
  }
  return args;
}

}  // namespace

int run_sweep(const Options& o) {
  const fs::path out = o.sweep_out;
  const fs::path content = children_content(o);
  std::string error;
  std::error_code ec;
  // This makes the sweep folder itself too, where the CSV and the chart are written at the end.
  fs::create_directories(out / "runs", ec);
  if (ec) {
    print_error("cannot make the sweep folder " + out.string() + ": " + ec.message());
    return 2;
  }
  const StartingPrefs prefs = StartingPrefs::from_content(content, std::cerr);

  std::vector<PlannedRun> runs;
  runs.reserve(o.sweep_levels.count() * o.sweep_seeds.count());
  for (uint64_t level = o.sweep_levels.first; level <= o.sweep_levels.last; ++level) {
    // The test sits after the body: seeds 5 to 7 run 5, 6, 7 and leave before the increment. A
    // "seed <= last" condition would never turn false if last were the largest uint64_t.
    for (uint64_t seed = o.sweep_seeds.first;; ++seed) {
      PlannedRun run{
          {out / "runs" / ("level-" + std::to_string(level) + "-seed-" + std::to_string(seed))},
          static_cast<int32_t>(level),
          seed};
      // All folders are made before the first child starts, so an error here returns with no child
      // running.
      if (!prepare(run, out / "navmesh", prefs, error)) {
        print_error(error);
        return 2;
      }
      runs.push_back(std::move(run));
      if (seed == o.sweep_seeds.last) break;
    }
  }
  std::vector<ProcessJob> jobs;
  jobs.reserve(runs.size());
  for (const PlannedRun& run : runs) jobs.push_back({child_args(run, o.skill), run.stderr_file()});

  const RunnerSettings settings = child_runner_settings(o, content);

  std::cerr << "sweep: " << runs.size() << " runs, " << settings.parallel << " at once, into "
            << out.string() << "\n";
  std::vector<SweepRow> rows;
  rows.reserve(runs.size());
  // Gives 0, or the signal that stopped the sweep. It is looked at only after the outputs are
  // written, so a stopped sweep still leaves its CSV, chart and table.
  const int stopped_by =
      run_processes(jobs, settings, [&](size_t index, const ProcessResult& ended) {
        const PlannedRun& run = runs[index];
        rows.push_back(
            read_sweep_row(run.level, run.seed, ended, run.summary(), run.stderr_file()));
        // The save is only scratch; the summary and stderr stay for a look afterwards.
        std::error_code ignored;
        // remove_all deletes the navmesh link without following it, so the shared bakes stay for
        // the runs still to come.
        fs::remove_all(run.data(), ignored);
        std::cerr << progress_line(rows.size(), runs.size(), rows.back()) << "\n";
      });

  // The shared bakes were scratch too; the runs' links into them went with their data folders.
  fs::remove_all(out / "navmesh", ec);

  const std::vector<LevelStats> stats = level_stats(rows);
  const fs::path csv = out / "sweep.csv", svg = out / "sweep.svg";
  // If the CSV cannot be written the chart is not tried. Either failure returns 2 before the table
  // is printed, even after a stop by signal.
  if (!write_file_or_report(csv, sweep_csv(rows), "the sweep's CSV", error) ||
      !write_file_or_report(svg, sweep_chart_svg(stats), "the sweep's chart", error)) {
    print_error(error);
    return 2;
  }
  std::cout << stats_table(stats);
  std::cerr << "sweep: wrote " << csv.string() << " and " << svg.string() << "\n";
  // Comes before the count of failures, because interrupted rows have no summary either and would
  // be reported as crashes.
  if (stopped_by != 0) {
    size_t cut = 0;
    for (const SweepRow& row : rows) cut += row.outcome == SweepOutcome::Interrupted ? 1 : 0;
    std::cerr << "sweep: stopped by " << (stopped_by == SIGTERM ? "SIGTERM" : "SIGINT") << "; "
              << cut << " of " << rows.size() << " runs interrupted (their data folders removed)\n";
    // The shell's convention for an end by signal: SIGINT (2) gives 130, SIGTERM (15) gives 143.
    return 128 + stopped_by;
  }
  size_t failed = 0;
  for (const SweepRow& row : rows) failed += row.has_summary() ? 0 : 1;
  if (failed > 0) {
    std::cerr << "sweep: " << failed << " of " << rows.size()
              << " runs crashed or timed out (see stderr.txt in their folders)\n";
    return 1;
  }
  return 0;
}

}  // namespace corvane::app
