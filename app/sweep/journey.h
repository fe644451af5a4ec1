#pragma once
// One seed's way through the campaign: the levels in order from a fresh install, each attempted
// until it is won, every attempt starting from the save the one before left. Pure bookkeeping,
// so the campaign's rules are tested without running a game.
#include <cstdint>
#include <string>
#include <vector>

#include "app/sweep/row.h"

namespace corvane::app {

// How a level of a journey ended: still being played; won; given up after the most attempts
// allowed; or the journey broke there (a run crashed, timed out, or played another level).
enum class LevelEnd { Playing, Won, GaveUp, Broke };
const char* level_end_name(LevelEnd end);

struct JourneyLevel {
  int32_t level = 0;
  int32_t attempts = 0;
  double game_seconds = 0;  // over every attempt of the level
  int32_t coins_after = 0;  // the save's coins after its last attempt
  LevelEnd end = LevelEnd::Playing;
  std::string why;  // broke: what happened
};

// An attempt's result as the journey needs it; from the run's summary.
struct AttemptResult {
  SweepRow row;  // outcome, level and game seconds as the sweep reads them
  int32_t total_coins_after = 0;
};

class Journey {
 public:
  Journey(uint64_t seed, int32_t last_level, int32_t most_attempts);

  uint64_t seed() const { return seed_; }
  bool finished() const { return finished_; }
  // The level the next attempt should play, and the attempt's number within the journey
  // (1 for the first run from a fresh install).
  int32_t next_level() const { return level_; }
  int32_t attempt_number() const { return attempts_ + 1; }
  // The seed of the game for that attempt: each retry plays a new draw, the same in every
  // campaign of this seed.
  uint64_t attempt_seed() const;

  void record(const AttemptResult& attempt);
  const std::vector<JourneyLevel>& levels() const { return levels_; }

 private:
  uint64_t seed_;
  int32_t last_level_, most_attempts_;
  int32_t level_ = 1;
  int32_t attempts_ = 0;  // over the whole journey
  bool finished_ = false;
  std::vector<JourneyLevel> levels_;
};

// A level over the journeys that reached it.
struct CampaignLevel {
  int32_t level = 0, reached = 0, won = 0, most_attempts = 0;
  double mean_attempts = 0, mean_seconds = 0;
};
std::vector<CampaignLevel> campaign_levels(const std::vector<Journey>& journeys);

// `seed,level,attempts,end,game_seconds,coins_after`, by seed then level.
std::string campaign_csv(const std::vector<Journey>& journeys);
// Per level: journeys that reached it, won it, mean and most attempts, mean seconds played.
std::string campaign_table(const std::vector<CampaignLevel>& levels);

}  // namespace corvane::app
