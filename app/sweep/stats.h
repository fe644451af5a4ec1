#pragma once
// Per-level figures of a sweep, for the text table and the chart.
#include <cstdint>
#include <string>
#include <vector>

#include "app/sweep/row.h"

namespace corvane::app {

struct LevelStats {
  int32_t level = 0;
  int32_t runs = 0, wins = 0, losses = 0, capped = 0, crashed = 0, timeouts = 0;
  // Over the runs that left a summary (won, lost, capped); 0 when none did.
  double mean_seconds = 0;

  int32_t finished() const { return wins + losses + capped; }
  // Wins among all runs, crashes counting as not won: 0 to 100.
  double win_percent() const { return runs > 0 ? 100.0 * wins / runs : 0; }
};

// One entry a level, in level order.
std::vector<LevelStats> level_stats(const std::vector<SweepRow>& rows);

// The table on stdout: level, runs, wins, win %, mean s, capped, crashed, timeout.
std::string stats_table(const std::vector<LevelStats>& stats);

}  // namespace corvane::app
