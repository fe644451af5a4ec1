/*
 * Checks how a mission is judged won or lost, by running a MissionManager in a test world and
 * counting the messages it sends. The make() helper picks the level, builds spawner, announcer and
 * HUD, and runs one frame so that the quotas are read and the counters reset. Tests then change
 * mission_state() or report a death, and let frames or seconds pass. Two timings shape the numbers
 * used: the win check on every sixth frame, and the 0.4 second wait between a verdict and
 * game_is_ended.
 */
#include "game/mission/mission_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/registry.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/enemies/wave_spawner.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

// The real wave spawner, switched off: only its per-level vehicle lists matter here.
WaveSpawner& add_spawner(World& world) {
  GameObject& spawner = world.create_object("spawner");
  spawner.set_tag(tags::enemy_spawner);
  auto* s = spawner.add_component<WaveSpawner>();
  s->set_enabled(false);
  return *s;
}

class GameManagerTest : public ::testing::Test {
 protected:
  // Level 2 needs `humvees` humvees and `helis` helicopters destroyed.
  MissionManager& make(std::vector<int32_t> humvees, std::vector<int32_t> helis) {
    // The lists are indexed by level number, so at level 2 the list {0, 0, 2} gives a quota of 2.
    // Level and lists must be in place before the step below, because the manager reads them in
    // its first frame.
    process_state().level_no = 2;
    WaveSpawner& s = add_spawner(w.world());
    s.number_of_humvees = std::move(humvees);
    s.number_of_helis = std::move(helis);
    GameObject& sound = w->create_object("announcer");
    sound.set_tag(tags::interactive_sound);
    GameObject& hud = w->create_object("hud");
    hud.set_tag(tags::ingamegui);
    auto* gm = hud.add_component<MissionManager>();
    w.step();  // start: the counters reset
    return *gm;
  }
  GameObject& soldier() {
    GameObject& o = w->create_object("soldier");
    o.set_tag(tags::enemy_soldier);
    return o;
  }
  // Recorded messages pile up over the whole test, so this is a total, not the number since the
  // last step.
  size_t count(const char* message) { return w.messages_named(message).size(); }
  std::vector<bool> outcomes() {
    std::vector<bool> out;
    for (const auto& m : w.messages_named("game_is_ended")) out.push_back(m.arg.as_bool());
    return out;
  }

  testing::TestWorld w;
};

TEST_F(GameManagerTest, QuotasComeFromTheSpawnerForTheLevel) {
  MissionManager& gm = make({0, 0, 2}, {0, 0, 1});
  EXPECT_EQ(gm.max_humvee(), 2);
  EXPECT_EQ(gm.max_heli(), 1);
}

// Reverses the order used by make(): the list is filled after the component exists, and still
// counts because quotas are read in the first frame. Level 1 picks the 3 out of {0, 3}.
TEST_F(GameManagerTest, SpawnerMadeAfterTheHudIsReadBeforeTheFirstFrame) {
  process_state().level_no = 1;
  auto* gm = w->create_object("hud").add_component<MissionManager>();
  add_spawner(w.world()).number_of_helis = {0, 3};
  w.step();
  EXPECT_EQ(gm->max_heli(), 3);
  EXPECT_FALSE(w.log().contains("GameManager: no enemy_spawner found, vehicle quotas are 0"));
}

// Level 2 would need a third entry; a list of one and an empty list both read as quota 0.
TEST_F(GameManagerTest, LevelBeyondTheSpawnerListsReadsZero) {
  MissionManager& gm = make({0}, {});
  EXPECT_EQ(gm.max_humvee(), 0);
  EXPECT_EQ(gm.max_heli(), 0);
}

TEST_F(GameManagerTest, ChecksOnEverySixthFrameOnceWavesAreOut) {
  make({0, 0, 0}, {0, 0, 0});
  w.step(30);
  EXPECT_EQ(count("play_mission_accomplished"), 0u);  // waves still coming
  // Thirty frames are five whole rounds of six, so the flag is raised just after a check. Five
  // more frames fall between checks and the sixth meets the next one.
  mission_state().waves_completed = true;
  w.step(5);
  EXPECT_EQ(count("play_mission_accomplished"), 0u);
  w.step();
  EXPECT_EQ(count("play_mission_accomplished"), 1u);
}

struct FieldCase {
  const char* name;
  int soldiers_left;
  int humvees_destroyed, helis_destroyed;
  bool wins;
};

class EndCheck : public GameManagerTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(EndCheck, WinsOnlyWhenTheFieldIsClearAndQuotasMet) {
  const FieldCase& k = GetParam();
  MissionManager& gm = make({0, 0, 2}, {0, 0, 1});
  for (int i = 0; i < k.soldiers_left; ++i) soldier();
  // Set after make(), whose first frame would reset these counters.
  mission_state().humvee_destroyed = k.humvees_destroyed;
  mission_state().heli_destroyed = k.helis_destroyed;
  mission_state().waves_completed = true;
  // Sixty frames hold ten checks and outlast the 0.4 second wait, so a winning row proves that the
  // win is announced once, not at each check.
  w.step(60);
  EXPECT_EQ(gm.is_game_end(), k.wins);
  EXPECT_EQ(count("play_mission_accomplished"), k.wins ? 1u : 0u);
  EXPECT_EQ(outcomes(), k.wins ? std::vector<bool>{true} : std::vector<bool>{});
}

// Quotas are 2 humvees and 1 helicopter. They are minimums, since 3 and 2 also win; each losing
// row misses a single condition by one.
INSTANTIATE_TEST_SUITE_P(Table, EndCheck,
                         ::testing::Values(FieldCase{"all_done", 0, 2, 1, true},
                                           FieldCase{"extra_vehicles", 0, 3, 2, true},
                                           FieldCase{"soldier_left", 1, 2, 1, false},
                                           FieldCase{"heli_flying", 0, 2, 0, false},
                                           FieldCase{"humvee_left", 0, 1, 1, false}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(GameManagerTest, LastVehicleDestroyedEndsAtTheNextCheck) {
  make({0, 0, 0}, {0, 0, 1});
  mission_state().waves_completed = true;
  w.step(60);
  EXPECT_EQ(count("play_mission_accomplished"), 0u);
  mission_state().heli_destroyed = 1;
  w.step(6);
  EXPECT_EQ(count("play_mission_accomplished"), 1u);
}

TEST_F(GameManagerTest, PlayerDeadTwiceGivesOneVerdict) {
  MissionManager& gm = make({0, 0, 0}, {0, 0, 0});
  GameObject& hud = gm.game_object();
  // Sent by name to cover the message route; later tests call player_dead() directly.
  w->send(hud, Name("player_dead"));
  w->send(hud, Name("player_dead"));
  w.run_for(1.0f);
  EXPECT_EQ(count("play_generic_mission_fail"), 1u);
  EXPECT_EQ(outcomes(), std::vector<bool>{false});
  EXPECT_TRUE(gm.is_game_ended());
}

TEST_F(GameManagerTest, GameIsEndedComesAfterFourTenthsOfASecond) {
  MissionManager& gm = make({0, 0, 0}, {0, 0, 0});
  gm.player_dead();
  w.run_for(0.35f);
  EXPECT_TRUE(outcomes().empty());
  w.run_for(0.1f);
  EXPECT_EQ(outcomes().size(), 1u);
}

// The outcome is settled when the wait ends, not when the win is announced. A death 0.2 seconds
// into the wait flips it, and still a single game_is_ended goes out.
TEST_F(GameManagerTest, DeathAfterAWinTurnsTheResultIntoALoss) {
  MissionManager& gm = make({0, 0, 0}, {0, 0, 0});
  mission_state().waves_completed = true;
  w.step(6);
  ASSERT_EQ(count("play_mission_accomplished"), 1u);
  w.run_for(0.2f);
  gm.player_dead();
  w.run_for(0.5f);
  EXPECT_EQ(count("play_generic_mission_fail"), 0u);  // the verdict was already spoken
  EXPECT_EQ(outcomes(), std::vector<bool>{false});
}

TEST_F(GameManagerTest, WinWithinTheDelayAfterADeathTurnsTheResultIntoAWin) {
  MissionManager& gm = make({0, 0, 0}, {0, 0, 0});
  gm.player_dead();
  mission_state().waves_completed = true;  // the last wave closes and the field is clear
  w.run_for(0.5f);
  EXPECT_EQ(count("play_generic_mission_fail"), 1u);
  EXPECT_EQ(count("play_mission_accomplished"), 0u);
  EXPECT_EQ(outcomes(), std::vector<bool>{true});
}

TEST_F(GameManagerTest, PauseHoldsTheResult) {
  MissionManager& gm = make({0, 0, 0}, {0, 0, 0});
  gm.player_dead();
  // The wait runs on scaled time, so 200 frames at scale 0 use up none of it.
  w->time().set_time_scale(0);
  w.step(200);
  EXPECT_TRUE(outcomes().empty());
  w->time().set_time_scale(1);
  w.run_for(0.45f);
  EXPECT_EQ(outcomes(), std::vector<bool>{false});
}

TEST_F(GameManagerTest, NoAnnouncerStillEnds) {
  MissionManager& gm = make({0, 0, 0}, {0, 0, 0});
  w->destroy(*w->find_with_tag(tags::interactive_sound));
  gm.player_dead();
  w.run_for(0.5f);
  EXPECT_EQ(outcomes(), std::vector<bool>{false});
}

TEST_F(GameManagerTest, NoSpawnerLogsAndLeavesQuotasAtZero) {
  // Built by hand, because make() would add a spawner.
  GameObject& hud = w->create_object("hud");
  auto* gm = hud.add_component<MissionManager>();
  w.step();
  EXPECT_TRUE(w.log().contains("GameManager: no enemy_spawner found, vehicle quotas are 0"));
  EXPECT_EQ(gm->max_humvee(), 0);
}

}  // namespace
}  // namespace corvane::game
