#pragma once
// `corvane sweep`: autoplays every (level, seed) of a range, each run its own child process of
// this program with a fresh data folder and the prefs that level would start from; writes
// OUT/sweep.csv and OUT/sweep.svg, a table on stdout and progress on stderr.
#include "app/headless/options.h"

namespace corvane::app {

// 0 when every run ended in an outcome (won, lost, capped), 1 when any crashed or timed out,
// 2 when the sweep itself could not go on (an output it cannot write).
int run_sweep(const Options& options);

}  // namespace corvane::app
