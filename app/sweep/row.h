#pragma once
// One run of a sweep: what its child process and its summary file said.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/sweep/process_runner.h"

namespace corvane::app {

// Interrupted: the sweep itself was stopped (SIGTERM, SIGINT) before the run could end.
enum class SweepOutcome { Won, Lost, Capped, Crashed, Timeout, Interrupted };

// "won", "lost", "capped", "crashed", "timeout", "interrupted": the CSV's words.
const char* outcome_name(SweepOutcome outcome);

struct SweepRow {
  int32_t level = 0;
  uint64_t seed = 0;
  SweepOutcome outcome = SweepOutcome::Crashed;
  // Known only when the run left a summary (won, lost, capped).
  double game_seconds = 0;
  int32_t kills = 0, coins = 0, helicopters = 0, humvees = 0;
  // Crashed or timeout: one line on why, for the progress and the summary table.
  std::string why;

  bool has_summary() const {
    return outcome == SweepOutcome::Won || outcome == SweepOutcome::Lost ||
           outcome == SweepOutcome::Capped;
  }
};

// The row of a finished child: its end, then its --summary file. A non-zero exit, a signal,
// or a summary missing, unreadable or for another level is a crash; a time-out is a time-out.
// stderr_file gives a crash its first line of reason.
SweepRow read_sweep_row(int32_t level, uint64_t seed, const ProcessResult& ended,
                        const std::filesystem::path& summary_file,
                        const std::filesystem::path& stderr_file);

}  // namespace corvane::app
