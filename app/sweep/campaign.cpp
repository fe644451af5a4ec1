/*
 * Plays one journey per seed through the campaign by starting child processes in rounds. In each
 * round every unfinished journey gets one attempt, the attempts run in parallel, and a callback
 * records each result and keeps the save that the journey's next attempt starts from. Rounds go on
 * until no journey has work left or a signal stops them. The CSV, chart and table are then made
 * from the recorded journeys, also after a signal.
 */
#include "app/sweep/campaign.h"

#include <algorithm>
#include <csignal>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/headless/error_line.h"
#include "app/headless/output_file.h"
#include "app/sweep/chart.h"
#include "app/sweep/child_run.h"
#include "app/sweep/csv.h"
#include "app/sweep/journey.h"
#include "app/sweep/process_runner.h"
#include "engine/runtime/file_reader.h"

namespace corvane::app {

namespace {

namespace fs = std::filesystem;

// Its prefs.json is the save it leaves for the next attempt.
struct Attempt : RunFolder {
  // Index into the list of journeys. It differs from the job's index once a journey has finished:
  // with journey 0 done, job 0 belongs to journey 1.
  size_t journey = 0;
  int32_t level = 0;
};

// The coins the save held at the end, from the summary (0 when it does not say).
int32_t coins_after(const fs::path& summary) {
  std::string text, unread;
  // The size cap keeps an oversized file from being read in.
  if (!read_regular_file(summary, file_size_cap(FileKind::RunOutput), text, unread)) return 0;
  // With exceptions turned off, malformed JSON gives a discarded value, which is not an object and
  // so yields 0 below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return 0;
  const auto it = doc.find("total_coins_after");
  return it != doc.end() && it->is_number_integer() ? it->get<int32_t>() : 0;
}

// Builds the child's command line; an empty save means there is nothing to continue from, and an
// empty skill leaves that choice to the child.
std::vector<std::string> child_args(const Journey& j, const Attempt& a, const fs::path& save,
                                    const std::string& skill) {
  std::vector<std::string> args = {
      "run",         "--headless",         "--seed",     std::to_string(j.attempt_seed()),
      "--autoplay",  "--until-end",        "--lang",     "zh",
      "--summary",   a.summary().string(), "--data-dir", a.data().string(),
      "--prefs-out", a.prefs().string()};
  if (!skill.empty()) {
    args.emplace_back("--skill");
    args.push_back(skill);
  }
  // The first attempt is a fresh install; every later one goes on from the last save.
  if (!save.empty()) {
    args.push_back("--prefs-in");
    args.push_back(save.string());
  }
  return args;
}

std::string progress_line(const Journey& j, const Attempt& a) {
  // Call this after record(), as it reads the level and attempt count that the result was entered
  // under.
  const JourneyLevel& l = j.levels().back();
  std::string line = "seed " + std::to_string(j.seed()) + " level " + std::to_string(a.level) +
                     " attempt " + std::to_string(l.attempts) + ": ";
  if (l.end == LevelEnd::Broke) return line + "broke (" + l.why + ")";
  if (l.end == LevelEnd::Won) return line + "won";
  // A loss that also finishes the journey means its attempts are used up.
  return line + (j.finished() ? "given up" : "lost");
}

}  // namespace

int run_campaign(const Options& o) {
  const fs::path out = o.campaign_out;
  const fs::path content = children_content(o);
  std::error_code ec;
  fs::create_directories(out / "runs", ec);
  if (ec) {
    print_error("cannot make the campaign folder " + out.string() + ": " + ec.message());
    return 2;
  }
  std::vector<Journey> journeys;
  // Both ends are included. The test for the last seed comes after the insertion and before the
  // increment, so a range ending at the largest 64-bit value still stops. The first seed must not
  // be above the last.
  for (uint64_t seed = o.sweep_seeds.first;; ++seed) {
    journeys.emplace_back(seed, o.campaign_last_level, o.campaign_attempts);
    if (seed == o.sweep_seeds.last) break;
  }
  // Runs parallel to journeys, one path each; an empty path stands for a fresh install.
  std::vector<fs::path> saves(journeys.size());

  const RunnerSettings settings = child_runner_settings(o, content);
  std::cerr << "campaign: " << journeys.size() << " journeys to level " << o.campaign_last_level
            << ", " << settings.parallel << " runs at once, into " << out.string() << "\n";

  // In rounds: each journey still going plays its next attempt, all of them side by side.
  std::string error;
  // The number of the signal that ended the campaign, or 0 while none has.
  int stopped_by = 0;
  while (stopped_by == 0) {
    std::vector<Attempt> attempts;
    // Filled in step with attempts, so the index the callback receives fits both lists.
    std::vector<ProcessJob> jobs;
    for (size_t i = 0; i < journeys.size(); ++i) {
      const Journey& j = journeys[i];
      if (j.finished()) continue;
      Attempt a{{out / "runs" / ("seed-" + std::to_string(j.seed())) /
                 ("attempt-" + std::to_string(j.attempt_number()))},
                i,
                j.next_level()};
      // Clears what an earlier campaign left in the same folder, so an old summary can't be taken
      // for this attempt's result. Only the error of creating the folder is checked, since the
      // next call overwrites ec.
      fs::remove_all(a.dir, ec);
      fs::create_directories(a.dir, ec);
      if (ec) {
        print_error("cannot make the run folder " + a.dir.string() + ": " + ec.message());
        return 2;
      }
      jobs.push_back({child_args(j, a, saves[i], o.skill), a.stderr_file()});
      attempts.push_back(std::move(a));
    }
    // Every journey has finished.
    if (jobs.empty()) break;
    stopped_by = run_processes(jobs, settings, [&](size_t index, const ProcessResult& ended) {
      const Attempt& a = attempts[index];
      Journey& j = journeys[a.journey];
      std::error_code ignored;
      // A stopped campaign keeps what was played; the cut attempt counts for nothing.
      if (ended.end == ProcessEnd::Interrupted) {
        fs::remove_all(a.data(), ignored);
        return;
      }
      // The seed is asked for before record() changes the journey, so it is the one the child was
      // started with.
      AttemptResult result{
          read_sweep_row(a.level, j.attempt_seed(), ended, a.summary(), a.stderr_file()),
          coins_after(a.summary())};
      j.record(result);
      // A run without a summary leaves the earlier save in place. A lost attempt with a summary
      // does pass its save on.
      if (result.row.has_summary()) saves[a.journey] = a.prefs();
      fs::remove_all(a.data(), ignored);
      std::cerr << progress_line(j, a) << "\n";
    });
  }

  const std::vector<CampaignLevel> levels = campaign_levels(journeys);
  const fs::path csv = out / "campaign.csv", svg = out / "campaign.svg";
  // The chart is not tried when the CSV fails, and error then describes the first failure.
  if (!write_file_or_report(csv, campaign_csv(journeys), "the campaign's CSV", error) ||
      !write_file_or_report(svg, campaign_chart_svg(levels), "the campaign's chart", error)) {
    print_error(error);
    return 2;
  }
  std::cout << campaign_table(levels);
  std::cerr << "campaign: wrote " << csv.string() << " and " << svg.string() << "\n";
  if (stopped_by != 0) {
    std::cerr << "campaign: stopped by " << (stopped_by == SIGTERM ? "SIGTERM" : "SIGINT")
              << "; the files hold the attempts that ended\n";
    // The shell's convention for death by signal: SIGINT, 2, gives 130 and SIGTERM, 15, gives 143.
    return 128 + stopped_by;
  }
  size_t broke = 0;
  // A journey counts as broken by how its last level ended; the empty test guards back().
  for (const Journey& j : journeys)
    broke += !j.levels().empty() && j.levels().back().end == LevelEnd::Broke ? 1 : 0;
  if (broke > 0) {
    std::cerr << "campaign: " << broke << " of " << journeys.size()
              << " journeys broke (see stderr.txt in their last attempt's folder)\n";
    return 1;
  }
  return 0;
}

}  // namespace corvane::app
