// The autopilot's skills: the command line takes them to every run, and on a real mission the
// novice, the average and the expert play as their figures say: slower or faster to the first
// shot and to the kills, no air strike while the player is still taking in the field. (That a
// skilled run is the same again for its seed is shown by whole processes, in
// reproducible_run_test.cpp: runs in one process share the process-wide mission state.)
#include "app/autopilot/skill.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <tuple>

#include "app/app_fixture.h"
#include "app/autopilot/autopilot.h"
#include "app/autopilot/mission_view.h"
#include "app/cli/parse_options.h"
#include "app/headless/run.h"
#include "app/headless/session.h"
#include "game/core/game_state.h"

namespace corvane::app {
namespace {

// --- The command line ---

TEST(SkillOption, EachCommandTakesASkillAndRefusesOthers) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* skill;
  };
  const Case cases[] = {
      {{"run", "--headless", "--autoplay", "--skill", "novice"}, true, "novice"},
      {{"play", "--autoplay", "--skill", "expert"}, true, "expert"},
      {{"sweep", "--levels", "1", "--seeds", "1", "--skill", "average"}, true, "average"},
      {{"run", "--headless", "--autoplay"}, true, ""},
      {{"run", "--skill", "master"}, false, ""},
      {{"sweep", "--levels", "1", "--seeds", "1", "--skill", ""}, false, ""},
      {{"run", "--skill"}, false, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "corvane");
    const ParseResult r = parse_options(args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    if (!c.ok) {
      EXPECT_FALSE(r.options);
      EXPECT_EQ(r.exit_code(), 2);
      EXPECT_NE(r.error.find("--skill"), std::string::npos) << r.error;
      continue;
    }
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->skill, c.skill);
  }
}

TEST(SkillOption, NamesRoundTripAndTheFiguresRankTheSkills) {
  for (Skill s : {Skill::Novice, Skill::Average, Skill::Expert})
    EXPECT_EQ(skill_named(skill_name(s)), s);
  EXPECT_EQ(skill_named("standard"), std::nullopt);
  EXPECT_EQ(skill_named("Expert"), std::nullopt);
  // Each step up reacts sooner, swings less far and shakes less.
  const SkillProfile* ranks[] = {&profile_of(Skill::Novice), &profile_of(Skill::Average),
                                 &profile_of(Skill::Expert)};
  for (int i = 0; i + 1 < 3; ++i) {
    EXPECT_GT(ranks[i]->reaction_seconds, ranks[i + 1]->reaction_seconds);
    EXPECT_GT(ranks[i]->fitts_slope, ranks[i + 1]->fitts_slope);
    EXPECT_GT(ranks[i]->overshoot, ranks[i + 1]->overshoot);
    EXPECT_GT(ranks[i]->tremor_degrees, ranks[i + 1]->tremor_degrees);
  }
}

TEST(SkillDice, SameSeedSameThrowsAndAFairSpread) {
  SkillDice a(7), b(7), c(8);
  bool differs = false;
  double sum = 0, squares = 0;
  constexpr int kThrows = 4000;
  for (int i = 0; i < kThrows; ++i) {
    const float x = a.normal();
    EXPECT_EQ(x, b.normal());
    differs = differs || x != c.normal();
    sum += x;
    squares += double{x} * x;
  }
  EXPECT_TRUE(differs);
  EXPECT_NEAR(sum / kThrows, 0, 0.05);
  EXPECT_NEAR(squares / kThrows, 1, 0.1);
}

// --- Real missions ---

struct Played {
  RunSummary summary;
  std::optional<float> first_shot, first_air_strike;
  float mean_reaction = 0;
  float mean_engage_to_fire = 0;
  int64_t scope_raises = 0;
  float mean_shot_to_kill = 0;  // from the first shot at a target to its fall
  bool scoped = false;  // the view went through the scope  // from turning to a target to the first
                        // shot at it
};

Played play(int level, uint64_t seed, const std::string& skill) {
  testing::TempDir dir;
  Options o;
  o.command = Command::Run;
  o.headless = true;
  o.autoplay = true;
  o.level = level;
  o.seed = seed;
  o.until_end = true;
  o.skill = skill;
  o.prefs_in = dir.write("prefs.json", "{}").string();
  std::string error;
  auto run = HeadlessRun::create(o, error);
  EXPECT_TRUE(run) << error;
  Played p;
  if (!run) return p;
  while (run->step()) p.scoped = p.scoped || game::mission_state().zooming;
  p.summary = run->summary();
  const Autopilot* pilot = run->autopilot();
  EXPECT_NE(pilot, nullptr);
  if (!pilot) return p;
  p.first_shot = pilot->first_shot_at();
  p.first_air_strike = pilot->first_air_strike_at();
  if (pilot->reactions() > 0)
    p.mean_reaction = pilot->reaction_seconds_total() / static_cast<float>(pilot->reactions());
  p.scope_raises = pilot->scope_raises();
  if (pilot->kills_timed() > 0)
    p.mean_shot_to_kill = pilot->shot_to_kill_total() / static_cast<float>(pilot->kills_timed());
  if (pilot->engagements_fired() > 0)
    p.mean_engage_to_fire =
        pilot->engage_to_fire_total() / static_cast<float>(pilot->engagements_fired());
  return p;
}

// Each mission played once per test program.
const Played& played(int level, uint64_t seed, const std::string& skill) {
  static std::map<std::tuple<int, uint64_t, std::string>, Played> cache;
  const auto key = std::make_tuple(level, seed, skill);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, play(level, seed, skill)).first;
  return it->second;
}

constexpr int kLevel = 5;
constexpr uint64_t kSeeds[] = {1, 2, 3};
const char* const kSkills[] = {"novice", "average", "expert"};

TEST(SkilledMissions, EachSkillReactsAsItsFiguresSay) {
  for (const char* name : kSkills) {
    const SkillProfile& profile = profile_of(*skill_named(name));
    for (uint64_t seed : kSeeds) {
      SCOPED_TRACE(std::string(name) + " seed " + std::to_string(seed));
      const Played& p = played(kLevel, seed, name);
      ASSERT_TRUE(p.first_shot);
      // Never a shot before a reaction could have happened.
      EXPECT_GE(*p.first_shot, profile.reaction_seconds - 3 * profile.reaction_spread);
      EXPECT_NEAR(p.mean_reaction, profile.reaction_seconds, 2 * profile.reaction_spread);
    }
  }
}

TEST(SkilledMissions, TheNoviceShootsLaterAndTheExpertKillsSooner) {
  double engage[3] = {}, kill[3] = {};
  for (uint64_t seed : kSeeds) {
    const Played& novice = played(kLevel, seed, "novice");
    const Played& average = played(kLevel, seed, "average");
    const Played& expert = played(kLevel, seed, "expert");
    ASSERT_TRUE(novice.first_shot && expert.first_shot);
    for (const Played* p : {&novice, &average, &expert})
      ASSERT_EQ(p->summary.outcome, "won") << "seed " << seed;
    // The novice's first shot comes after the expert has already reacted.
    EXPECT_GT(*novice.first_shot, profile_of(Skill::Expert).reaction_seconds) << "seed " << seed;
    engage[0] += novice.mean_engage_to_fire;
    engage[1] += average.mean_engage_to_fire;
    engage[2] += expert.mean_engage_to_fire;
    // Every seed: the expert brings a target down sooner after his first shot than the average.
    ASSERT_GT(expert.mean_shot_to_kill, 0) << "seed " << seed;
    EXPECT_LT(expert.mean_shot_to_kill, average.mean_shot_to_kill) << "seed " << seed;
    kill[0] += novice.mean_shot_to_kill;
    kill[1] += average.mean_shot_to_kill;
    kill[2] += expert.mean_shot_to_kill;
  }
  // From turning to a target to the first shot at it, over every target of the missions. The
  // average and the expert differ by about 0.2 s an engagement, less than three missions' noise
  // (EachSkillReactsAsItsFiguresSay holds each skill to its own figures), so only the novice is
  // held to be slower than both.
  EXPECT_GT(engage[0], engage[1]);
  EXPECT_GT(engage[0], engage[2]);
  // Over the seeds: from the first shot at a target to its fall, each skill faster than the one
  // below.
  EXPECT_GT(kill[0], kill[1]);
  EXPECT_GT(kill[1], kill[2]);
}

TEST(SkilledMissions, TheScopeIsForFarTargetsAndNotForTheNovice) {
  int64_t raises[3] = {};
  bool scoped[3] = {};
  for (uint64_t seed : kSeeds)
    for (int i = 0; i < 3; ++i) {
      const Played& p = played(kLevel, seed, kSkills[i]);
      raises[i] += p.scope_raises;
      scoped[i] = scoped[i] || p.scoped;
    }
  EXPECT_EQ(raises[0], 0);
  EXPECT_FALSE(scoped[0]);
  EXPECT_GT(raises[2], 0);
  // The key reached the game: the view did zoom.
  EXPECT_TRUE(scoped[2]);
}

TEST(SkilledMissions, NoAirStrikeInTheFirstSecond) {
  int called = 0;
  for (int level : {4, kLevel}) {
    for (const char* name : kSkills) {
      const SkillProfile& profile = profile_of(*skill_named(name));
      for (uint64_t seed : kSeeds) {
        SCOPED_TRACE(std::string(name) + " level " + std::to_string(level) + " seed " +
                     std::to_string(seed));
        const Played& p = played(level, seed, name);
        if (!p.first_air_strike) continue;
        ++called;
        EXPECT_GE(*p.first_air_strike, 1.0f);
        EXPECT_GE(*p.first_air_strike, profile.air_strike_not_before);
      }
    }
  }
  // The missions do call strikes, so the bound above was put to the test.
  EXPECT_GT(called, 0);
}

}  // namespace
}  // namespace corvane::app
