// The campaign's bookkeeping: a journey's levels, attempts and ends as its runs report them, and
// the CSV and figures made of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/sweep/chart.h"
#include "app/sweep/journey.h"

namespace corvane::app {
namespace {

// Only these four fields are set and the rest keep the defaults of AttemptResult, so a journey
// here is driven by them alone. `coins` is the total held after the attempt, not what the attempt
// earned.
AttemptResult ended(SweepOutcome outcome, int32_t level, double seconds, int32_t coins) {
  AttemptResult a;
  a.row.level = level;
  a.row.outcome = outcome;
  a.row.game_seconds = seconds;
  a.total_coins_after = coins;
  return a;
}

struct JourneyCase {
  const char* name;
  std::vector<AttemptResult> attempts;
  // What the journey holds afterwards: "level:attempts:end" per level, and whether it is over.
  std::vector<std::string> levels;
  // When this is true, next_level is not compared; the finished cases put 0 there as filler.
  bool finished;
  int32_t next_level;
};

class JourneyRules : public ::testing::TestWithParam<JourneyCase> {};

TEST_P(JourneyRules, LevelsAttemptsAndEnds) {
  Journey j(7, 3, 2);  // three levels, two attempts each at most
  for (const AttemptResult& a : GetParam().attempts) {
    // Checked before each record, so a case may end the journey with its last attempt but not go
    // on after it.
    ASSERT_FALSE(j.finished()) << "an attempt after the end";
    j.record(a);
  }
  std::vector<std::string> got;
  // A level has an entry only once it has been tried: after a win on 1 and a loss on 2 the list is
  // "1:1:won", "2:1:playing", with nothing for level 3.
  for (const JourneyLevel& l : j.levels())
    got.push_back(std::to_string(l.level) + ":" + std::to_string(l.attempts) + ":" +
                  level_end_name(l.end));
  EXPECT_EQ(got, GetParam().levels);
  EXPECT_EQ(j.finished(), GetParam().finished);
  if (!j.finished()) {
    EXPECT_EQ(j.next_level(), GetParam().next_level);
  }
}

// Two cases need care. A capped run uses up an attempt like a loss, so capped then won on level 1
// gives "1:2:won" and level 2 is next. A win reported for level 2 while level 1 is due is booked
// against the due level, as "1:1:broke", and ends the journey.
INSTANTIATE_TEST_SUITE_P(
    Journeys, JourneyRules,
    ::testing::Values(
        JourneyCase{"every_level_won_first_time",
                    {ended(SweepOutcome::Won, 1, 10, 200), ended(SweepOutcome::Won, 2, 20, 300),
                     ended(SweepOutcome::Won, 3, 30, 400)},
                    {"1:1:won", "2:1:won", "3:1:won"},
                    true,
                    0},
        JourneyCase{"a_loss_is_retried",
                    {ended(SweepOutcome::Won, 1, 10, 200), ended(SweepOutcome::Lost, 2, 40, 200)},
                    {"1:1:won", "2:1:playing"},
                    false,
                    2},
        JourneyCase{
            "a_capped_run_counts_as_not_won",
            {ended(SweepOutcome::Capped, 1, 1200, 100), ended(SweepOutcome::Won, 1, 10, 200)},
            {"1:2:won"},
            false,
            2},
        JourneyCase{"given_up_after_the_most_attempts",
                    {ended(SweepOutcome::Lost, 1, 5, 100), ended(SweepOutcome::Lost, 1, 6, 100)},
                    {"1:2:gave-up"},
                    true,
                    0},
        JourneyCase{"a_crash_breaks_the_journey",
                    {ended(SweepOutcome::Won, 1, 10, 200), ended(SweepOutcome::Crashed, 2, 0, 0)},
                    {"1:1:won", "2:1:broke"},
                    true,
                    0},
        JourneyCase{"another_level_played_breaks_it",
                    {ended(SweepOutcome::Won, 2, 10, 200)},
                    {"1:1:broke"},
                    true,
                    0}),
    [](const ::testing::TestParamInfo<JourneyCase>& c) { return std::string(c.param.name); });

TEST(Journey, RetriesPlayNewDrawsTheSameInEveryCampaign) {
  // Ten attempts are allowed and five are lost, so the journeys stay on level 1 and only the
  // attempt number changes between seeds.
  Journey a(3, 30, 10), b(3, 30, 10), other(4, 30, 10);
  std::vector<uint64_t> seeds;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(a.attempt_seed(), b.attempt_seed());
    EXPECT_NE(a.attempt_seed(), other.attempt_seed());
    seeds.push_back(a.attempt_seed());
    a.record(ended(SweepOutcome::Lost, 1, 5, 100));
    b.record(ended(SweepOutcome::Lost, 1, 5, 100));
    other.record(ended(SweepOutcome::Lost, 1, 5, 100));
  }
  // std::unique drops only neighbouring duplicates, so the seeds are sorted first; it returns the
  // end only if nothing was dropped.
  std::sort(seeds.begin(), seeds.end());
  EXPECT_EQ(std::unique(seeds.begin(), seeds.end()), seeds.end()) << "a retry replayed a draw";
}

TEST(CampaignFigures, SumTimeOverAttemptsAndAverageOverTheJourneysThatReachedALevel) {
  Journey one(1, 2, 5), two(2, 2, 5);
  one.record(ended(SweepOutcome::Won, 1, 10, 200));
  one.record(ended(SweepOutcome::Lost, 2, 30, 150));
  one.record(ended(SweepOutcome::Won, 2, 50, 400));
  two.record(ended(SweepOutcome::Lost, 1, 4, 100));
  two.record(ended(SweepOutcome::Lost, 1, 6, 100));
  two.record(ended(SweepOutcome::Won, 1, 20, 250));
  two.record(ended(SweepOutcome::Won, 2, 40, 500));
  // Passed with seed 2 first, while the rows are expected with seed 1 first, so the CSV's order
  // must not follow the order of the input.
  const std::vector<Journey> journeys = {two, one};
  // Seconds add up over a level's attempts, while coins are those after the last one: seed 1 on
  // level 2 gives 30 + 50 = 80.00 and 400.
  EXPECT_EQ(campaign_csv(journeys),
            "seed,level,attempts,end,game_seconds,coins_after\n"
            "1,1,1,won,10.00,200\n"
            "1,2,2,won,80.00,400\n"
            "2,1,3,won,30.00,250\n"
            "2,2,1,won,40.00,500\n");
  const std::vector<CampaignLevel> levels = campaign_levels(journeys);
  ASSERT_EQ(levels.size(), 2u);
  // Level 1 took 1 and 3 attempts, a mean of 2. Its times are 10 and 4 + 6 + 20 = 30, a mean of
  // 20. Level 2 took 80 and 40 seconds, a mean of 60.
  EXPECT_EQ(levels[0].reached, 2);
  EXPECT_DOUBLE_EQ(levels[0].mean_attempts, 2.0);
  EXPECT_EQ(levels[0].most_attempts, 3);
  EXPECT_DOUBLE_EQ(levels[0].mean_seconds, 20.0);
  EXPECT_DOUBLE_EQ(levels[1].mean_seconds, 60.0);
  const std::string svg = campaign_chart_svg(levels);
  EXPECT_NE(svg.find("level 1: 2 attempts on average, 2 reached"), std::string::npos);
  EXPECT_NE(svg.find("level 2: 60 s played"), std::string::npos);
}

}  // namespace
}  // namespace corvane::app
