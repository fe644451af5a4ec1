/*
 * Writes sweep rows as CSV text, with has_summary() deciding whether a row's counters are printed
 * or left empty.
 */
#include "app/sweep/csv.h"

#include <algorithm>
#include <cstdio>

namespace corvane::app {

std::string csv_seconds(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

// The rows are taken by value, so sorting them leaves the caller's order alone.
std::string sweep_csv(std::vector<SweepRow> rows) {
  std::sort(rows.begin(), rows.end(), [](const SweepRow& a, const SweepRow& b) {
    return a.level != b.level ? a.level < b.level : a.seed < b.seed;
  });
  std::string out = "level,seed,outcome,game_seconds,kills,coins,helicopters,humvees\n";
  for (const SweepRow& r : rows) {
    out += std::to_string(r.level) + "," + std::to_string(r.seed) + "," + outcome_name(r.outcome);
    if (r.has_summary()) {
      out += "," + csv_seconds(r.game_seconds) + "," + std::to_string(r.kills) + "," +
             std::to_string(r.coins) + "," + std::to_string(r.helicopters) + "," +
             std::to_string(r.humvees) + "\n";
    } else {
      // Five empty fields, so these rows still have the header's eight columns.
      out += ",,,,,\n";
    }
  }
  return out;
}

}  // namespace corvane::app
