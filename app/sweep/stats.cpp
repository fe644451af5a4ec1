/*
 * Boils a sweep's rows down to counts a level and prints them as a fixed-width table. level_stats
 * groups the rows in ordered maps, so they may come in any order. stats_table keeps the order it
 * is given.
 */
#include "app/sweep/stats.h"

#include <cstdio>
#include <map>

namespace corvane::app {

std::vector<LevelStats> level_stats(const std::vector<SweepRow>& rows) {
  std::map<int32_t, LevelStats> by_level;
  std::map<int32_t, double> seconds;
  for (const SweepRow& r : rows) {
    // A run the sweep's stop cut short says nothing of its level.
    if (r.outcome == SweepOutcome::Interrupted) continue;
    // Reached only after the skip above, so a level whose runs were all interrupted gets no entry.
    LevelStats& s = by_level[r.level];
    s.level = r.level;
    ++s.runs;
    switch (r.outcome) {
      case SweepOutcome::Won:
        ++s.wins;
        break;
      case SweepOutcome::Lost:
        ++s.losses;
        break;
      case SweepOutcome::Capped:
        ++s.capped;
        break;
      case SweepOutcome::Crashed:
        ++s.crashed;
        break;
      case SweepOutcome::Timeout:
        ++s.timeouts;
        break;
      case SweepOutcome::Interrupted:
        break;
    }
    if (r.has_summary()) seconds[r.level] += r.game_seconds;
  }
  std::vector<LevelStats> out;
  out.reserve(by_level.size());
  for (auto& [level, s] : by_level) {
    // Wins at 40 s and 50 s plus one crash give 90 / 2 = 45. With crashes alone the mean stays 0
    // and nothing is divided by zero.
    if (s.finished() > 0) s.mean_seconds = seconds[level] / s.finished();
    out.push_back(s);
  }
  return out;
}

std::string stats_table(const std::vector<LevelStats>& stats) {
  std::string out = "level  runs  wins  win %  mean s  capped  crashed  timeout\n";
  char line[128];
  for (const LevelStats& s : stats) {
    // Six characters, as wide as %6.1f, so the later columns stay in line.
    char mean[16] = "     -";
    if (s.finished() > 0) std::snprintf(mean, sizeof mean, "%6.1f", s.mean_seconds);
    std::snprintf(line, sizeof line, "%5d  %4d  %4d  %5.1f  %s  %6d  %7d  %7d\n", s.level, s.runs,
                  s.wins, s.win_percent(), mean, s.capped, s.crashed, s.timeouts);
    out += line;
  }
  return out;
}

}  // namespace corvane::app
