#pragma once
// The sweep's CSV: level,seed,outcome,game_seconds,kills,coins,helicopters,humvees, one row a
// run, sorted by level then seed. Runs that left no summary (crashed, timeout) have the counters
// empty.
#include <string>
#include <vector>

#include "app/sweep/row.h"

namespace corvane::app {

// Seconds as the CSV writes them: two decimals.
std::string csv_seconds(double seconds);
std::string sweep_csv(std::vector<SweepRow> rows);

}  // namespace corvane::app
