/*
 * Keeps the books of one journey through the levels and rolls many journeys up into a CSV and a
 * table. A journey alternates between telling which level and seed to play next and taking that
 * attempt's result in record, until finished() is true. record is the one place that moves the
 * journey on, so the next level and seed must be read before it is called.
 */
#include "app/sweep/journey.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/sweep/csv.h"

namespace corvane::app {

const char* level_end_name(LevelEnd end) {
  switch (end) {
    case LevelEnd::Playing:
      return "playing";
    case LevelEnd::Won:
      return "won";
    case LevelEnd::GaveUp:
      return "gave-up";
    case LevelEnd::Broke:
      return "broke";
  }
  return "broke";
}

Journey::Journey(uint64_t seed, int32_t last_level, int32_t most_attempts)
    : seed_(seed), last_level_(last_level), most_attempts_(most_attempts) {}

// Attempts count over the whole journey, not per level: seed 7 gives 70001 for its first attempt
// and 70003 for its third, whatever levels they play.
uint64_t Journey::attempt_seed() const {
  // Seeds of different journeys never meet while a journey takes fewer than 10,000 attempts.
  return seed_ * 10'000 + static_cast<uint64_t>(attempt_number());
}

void Journey::record(const AttemptResult& attempt) {
  if (finished_) return;
  ++attempts_;
  // A retry finds its level already at the back and adds to it; a new entry starts only once a win
  // has moved level_ on.
  if (levels_.empty() || levels_.back().level != level_) levels_.push_back({level_});
  JourneyLevel& here = levels_.back();
  ++here.attempts;
  const SweepRow& row = attempt.row;
  // A result without a summary, or for another level, says nothing about this level, so the
  // journey ends here before any seconds or coins are taken from it.
  if (!row.has_summary() || row.level != level_) {
    here.end = LevelEnd::Broke;
    here.why = row.has_summary() ? "played level " + std::to_string(row.level) + " instead"
                                 : std::string(outcome_name(row.outcome)) +
                                       (row.why.empty() ? "" : ": " + row.why);
    finished_ = true;
    return;
  }
  here.game_seconds += row.game_seconds;
  here.coins_after = attempt.total_coins_after;
  if (row.outcome == SweepOutcome::Won) {
    here.end = LevelEnd::Won;
    // Compared before level_ moves on, so winning the last level itself ends the journey.
    finished_ = level_ >= last_level_;
    ++level_;
    return;
  }
  if (here.attempts >= most_attempts_) {
    here.end = LevelEnd::GaveUp;
    finished_ = true;
  }
}

// Sorts pointers rather than the journeys, which leaves the caller's vector in place and copies no
// level lists.
std::string campaign_csv(const std::vector<Journey>& journeys) {
  std::vector<const Journey*> sorted;
  for (const Journey& j : journeys) sorted.push_back(&j);
  std::sort(sorted.begin(), sorted.end(),
            [](const Journey* a, const Journey* b) { return a->seed() < b->seed(); });
  std::string out = "seed,level,attempts,end,game_seconds,coins_after\n";
  for (const Journey* j : sorted)
    for (const JourneyLevel& l : j->levels())
      out += std::to_string(j->seed()) + "," + std::to_string(l.level) + "," +
             std::to_string(l.attempts) + "," + level_end_name(l.end) + "," +
             csv_seconds(l.game_seconds) + "," + std::to_string(l.coins_after) + "\n";
  return out;
}

// mean_attempts and mean_seconds hold sums until the second loop divides them by reached, which is
// at least 1 for an entry that exists. Two journeys taking 1 and 4 attempts give a mean of 2.5.
// The map hands the levels back in ascending order.
std::vector<CampaignLevel> campaign_levels(const std::vector<Journey>& journeys) {
  std::map<int32_t, CampaignLevel> by_level;
  for (const Journey& j : journeys)
    for (const JourneyLevel& l : j.levels()) {
      CampaignLevel& f = by_level[l.level];
      f.level = l.level;
      ++f.reached;
      f.won += l.end == LevelEnd::Won ? 1 : 0;
      f.most_attempts = std::max(f.most_attempts, l.attempts);
      f.mean_attempts += l.attempts;
      f.mean_seconds += l.game_seconds;
    }
  std::vector<CampaignLevel> out;
  for (auto& [level, f] : by_level) {
    f.mean_attempts /= f.reached;
    f.mean_seconds /= f.reached;
    out.push_back(f);
  }
  return out;
}

std::string campaign_table(const std::vector<CampaignLevel>& levels) {
  std::string out = "level  reached  won  mean attempts  most  mean s played\n";
  char line[128];
  for (const CampaignLevel& f : levels) {
    std::snprintf(line, sizeof line, "%5d  %7d  %3d  %13.2f  %4d  %13.1f\n", f.level, f.reached,
                  f.won, f.mean_attempts, f.most_attempts, f.mean_seconds);
    out += line;
  }
  return out;
}

}  // namespace corvane::app
