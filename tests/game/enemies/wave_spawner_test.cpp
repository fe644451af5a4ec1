/*
 * Checks how a wave spawner sizes its waves, places soldiers, spreads vehicles over the waves and
 * sets the rocket allowance, and how a separate timed spawner keeps up its population. A Level is
 * turned into scene JSON with small templates, and the tests step frames and read the recorded
 * messages, object counts, log and mission_state(). The mission level has to be set before the
 * scene is created, because creation alone already fixes max_rockets from it. Each per-level list
 * is indexed by level number, so on level 1 the second entry counts.
 */
#include "game/enemies/wave_spawner.h"

#include <gtest/gtest.h>

#include "engine/render/primitive_renderer.h"
#include "game/enemies/enemy_properties.h"
#include "game/enemies/soldier_movement_a.h"
#include "game/mission/mission_hud.h"
#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game {
namespace {

using fixtures::json;

// The defaults describe a level 1 with a single small wave and no vehicles; a test changes just
// the fields it is about.
struct Level {
  std::vector<int32_t> waves{0, 1};
  // Goes into max_number_of_waves, but it limits how many soldiers a wave may have, not how many
  // waves there are.
  std::vector<int32_t> bound{0, 4};
  std::vector<int32_t> helis{0, 0};
  std::vector<int32_t> humvees{0, 0};
  // Number of start positions under env. A wave larger than this uses them again from the first.
  int enemy_positions = 8;
  std::string soldier = "test_soldier";
};

class SpawnerTest : public fixtures::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    // This template carries the enemy_soldier tag, so each one released holds back the next wave
    // until its tag changes. The untagged one lets several waves follow each other without any
    // soldier being removed.
    w.add_template("test_soldier",
                   R"({"name": "soldier", "tag": "enemy_soldier",
                       "components": [{"type": "enemy_properties"}]})");
    w.add_template("test_soldier_untagged", R"({"name": "soldier"})");
    w.add_template("test_heli", R"({"name": "heli"})");
    w.add_template("test_humvee", R"({"name": "humvee"})");
  }
  // A position holder with n children, listed under `list_field` of `type`.
  static json holder(const std::string& name, const std::string& tag, const std::string& type,
                     const std::string& list_field, int n) {
    json children = json::array(), paths = json::array();
    for (int i = 0; i < n; ++i) {
      const std::string child = "p" + std::to_string(i);
      // The index doubles as the x coordinate, so a test can tell from where a soldier stands
      // which position it was given.
      children.push_back(at(child, {static_cast<float>(i), 0, 10}));
      paths.push_back(name + "/" + child);
    }
    return {{"name", name},
            {"tag", tag},
            {"components", {{{"type", type}, {list_field, paths}}}},
            {"children", children}};
  }
  static json spawner(const Level& level) {
    return {{"name", "spawner"},
            {"tag", "enemy_spawner"},
            {"components",
             {{{"type", "enemy_spawner"},
               {"number_of_waves", level.waves},
               {"max_number_of_waves", level.bound},
               {"number_of_helis", level.helis},
               {"number_of_humvees", level.humvees},
               {"enemy_soldier_prefab", level.soldier},
               {"heli_prefab", "test_heli"},
               {"humvee_prefab", "test_humvee"}}}}};
  }
  // Sets the level first and then creates the scene, since the spawner reads the level while it is
  // created. The returned reference belongs to that scene and ends with it.
  WaveSpawner& build(const Level& level, int32_t level_no = 1) {
    fresh_mission(level_no);
    scene({hud(), tagged("announcer", "interactive_sound"),
           holder("env", "env", "array_start_pos", "array_enemy_pos", level.enemy_positions),
           holder("heli_pos", "heli_spawn_pos", "class_of_trans", "trasn", 2),
           holder("humvee_pos", "humvee_spawn_pos", "class_of_trans", "trasn", 2), spawner(level)});
    return *root("spawner")->get_component<WaveSpawner>();
  }
  // Steps until the spawner starts a wave (or gives up).
  bool step_to_wave(WaveSpawner& s, int limit = 50) {
    // Takes no step if a wave has already begun. The limit keeps a spawner that never starts from
    // looping forever, and the result lets the caller assert on it.
    for (int i = 0; i < limit && !s.can_gen_enemies(); ++i) w.step();
    return s.can_gen_enemies();
  }
};

TEST_F(SpawnerTest, ZeroWavesRaisesTheFlagOnTheFirstFrameAndReleasesNothing) {
  Level level;
  level.waves = {0, 0};
  // Two helicopters are due on this level, yet they come only with waves, so without a wave none
  // may appear.
  level.helis = {0, 2};
  build(level);
  w.step();
  EXPECT_TRUE(mission_state().waves_completed);
  w.step(20);
  EXPECT_EQ(count_named("soldier"), 0);
  EXPECT_EQ(count_named("heli"), 0);
}

TEST_F(SpawnerTest, NoWaveWhileAnyLiveSoldierRemains) {
  Level level;
  WaveSpawner& s = build(level);
  // A bare object with nothing but the tag is enough to hold back the wave.
  GameObject& opening = spawn(tagged("opening", "enemy_soldier"));
  w.step(30);
  EXPECT_FALSE(s.can_gen_enemies());
  EXPECT_TRUE(w.messages_named("play_wave_sound").empty());
  // Changing the tag is all it takes: the object stays in the scene, and the wave starts on the
  // next frame.
  opening.set_tag("dead_soldier");
  w.step();
  EXPECT_TRUE(s.can_gen_enemies());
  EXPECT_EQ(w.messages_named("play_wave_sound").size(), 1u);
}

// lo and hi are inclusive limits for the wave size. reaches_ten says whether at least one of the
// seeds has to give a full wave of 10.
struct ClampCase {
  int32_t bound;
  int32_t lo, hi;
  bool reaches_ten;
};

class WaveSizeTest : public SpawnerTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(WaveSizeTest, WaveSizesAreClampedToTwoToTen) {
  const ClampCase c = GetParam();
  bool saw_ten = false;
  // The size is drawn at random, so one run proves little. Forty fixed seeds cover the range and
  // give the same result each time.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    // The old scene is cleared and a frame is run before the next one is built, so that soldiers
    // of the last pass cannot hold back the new wave.
    w->clear_scene();
    w.step();
    Level level;
    level.bound = {0, c.bound};
    WaveSpawner& s = build(level);
    // Seeding comes after build(), so draws made while the scene is created do not use up numbers
    // of the seeded sequence.
    Random::seed(seed);
    ASSERT_TRUE(step_to_wave(s));
    EXPECT_GE(s.number_to_generate(), c.lo);
    EXPECT_LE(s.number_to_generate(), c.hi);
    saw_ten = saw_ten || s.number_to_generate() == 10;
  }
  EXPECT_EQ(saw_ten, c.reaches_ten);
}

// Bound 3 still gives just 2, which fits a draw that leaves out the bound itself: 0, 1 and 2 all
// end up as 2. With 15, draws from 10 to 14 all become 10, so a full wave is common among the
// seeds.
INSTANTIATE_TEST_SUITE_P(Bounds, WaveSizeTest,
                         ::testing::Values(ClampCase{1, 2, 2, false}, ClampCase{2, 2, 2, false},
                                           ClampCase{3, 2, 2, false}, ClampCase{15, 2, 10, true}));

TEST_F(SpawnerTest, StartPositionsWrapAroundWithinAWave) {
  Level level;
  level.enemy_positions = 8;
  level.bound = {0, 1000000};  // a draw below 10 is all but impossible: the wave is 10 strong
  WaveSpawner& s = build(level);
  ASSERT_TRUE(step_to_wave(s));
  ASSERT_EQ(s.number_to_generate(), 10);
  // Drops what was recorded up to the start of the wave, so the ids below belong to its releases
  // alone.
  w.clear_messages();
  w.step(11);
  std::vector<int32_t> ids;
  for (const auto& m : w.messages_named("my_spawn_id")) ids.push_back(m.arg.as_int());
  // Ten soldiers on eight positions: ids 0 to 7 are handed out once, then soldiers 8 and 9 get 0
  // and 1 again.
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
  EXPECT_EQ(w.messages_named("start_shooting").size(), 10u);
  EXPECT_EQ(count_named("soldier"), 10);
  // Each soldier stands on its start position and kept its id.
  std::vector<GameObject*> soldiers = w->find_all_with_tag(tags::enemy_soldier);
  ASSERT_EQ(soldiers.size(), 10u);
  // Relies on the soldiers being listed in the order of their release, so that soldier i has id i
  // % 8 and stands at that x.
  for (size_t i = 0; i < soldiers.size(); ++i) {
    EXPECT_EQ(soldiers[i]->get_component<EnemyProperties>()->my_id(), static_cast<int32_t>(i % 8));
    EXPECT_FLOAT_EQ(soldiers[i]->transform().position().x, static_cast<float>(i % 8));
  }
}

TEST_F(SpawnerTest, VehicleQuotasSpreadOverWavesAndTheRestComeWithTheLast) {
  Level level;
  level.waves = {0, 2};
  level.helis = {0, 3};
  level.humvees = {0, 1};
  // Untagged soldiers do not count as live enemies, so the second wave starts although nobody
  // removes the first.
  level.soldier = "test_soldier_untagged";
  WaveSpawner& s = build(level);
  std::vector<std::pair<int, int>> after_wave;
  int seen = 0;
  for (int i = 0; i < 200 && after_wave.size() < 2; ++i) {
    w.step();
    // Takes one snapshot of the vehicle counts in the frame in which the wave number changes. The
    // limit of 200 frames ends the loop if the second wave never comes.
    if (s.current_wave() != seen) {
      seen = s.current_wave();
      after_wave.emplace_back(count_named("heli"), count_named("humvee"));
    }
  }
  ASSERT_EQ(after_wave.size(), 2u);
  // Three helicopters over two waves: one comes with the first and the remaining two with the
  // last. The single humvee already comes with the first wave.
  EXPECT_EQ(after_wave[0], (std::pair{1, 1}));
  EXPECT_EQ(after_wave[1], (std::pair{3, 1}));
  EXPECT_TRUE(mission_state().waves_completed);
  // Helicopters and soldiers share the my_spawn_id message while humvees use set_spawn_id, so the
  // first count is the one humvee.
  EXPECT_EQ(w.messages_named("set_spawn_id").size(), 1u);
  EXPECT_EQ(w.messages_named("my_spawn_id").size(), 3u + 4u);  // helicopters + soldiers
}

// The shipped soldier, released in a wave: alerted before its first frame, it asks for cover at
// once, and keeps its spawn id.
TEST_F(SpawnerTest, AWaveSoldierFromTheShippedTemplateIsAlertedBeforeItsFirstFrame) {
  Level level;
  level.soldier = "soldier";
  level.enemy_positions = 2;
  fresh_mission(1);
  // The shipped soldier needs more than build() provides: a floor, a player, a wander point and
  // cover points to ask for.
  scene(
      {floor(),
       hud(),
       tagged("Player", "Player", {0, 0, -15}),
       {{"name", "dest_wand"},
        {"tag", "dest_wand"},
        {"components", {{{"type", "position_distributor"}, {"wandering_pos", {"dest_wand"}}}}}},
       {{"name", "dest_pos"},
        {"tag", "dest_pos"},
        {"components", {{{"type", "dest_positions"}, {"dest_pos", {"dest_pos/a", "dest_pos/b"}}}}},
        {"children", {at("a", {4, 0, 4}), at("b", {-4, 0, 4})}}},
       holder("env", "env", "array_start_pos", "array_enemy_pos", level.enemy_positions),
       spawner(level)});
  WaveSpawner& s = *root("spawner")->get_component<WaveSpawner>();
  ASSERT_TRUE(step_to_wave(s));
  w.step(2);
  std::vector<GameObject*> soldiers = w->find_all_with_tag(tags::enemy_soldier);
  // A wave has at least two soldiers, so the comparison of the first two below has both to work
  // with.
  ASSERT_GE(soldiers.size(), 2u);
  for (GameObject* soldier : soldiers) {
    auto* movement = soldier->get_component<SoldierMovementA>();
    ASSERT_NE(movement, nullptr);
    EXPECT_TRUE(movement->firing_mode_activated());
    EXPECT_GE(movement->received_firing_index(), 0);
  }
  // There are two cover points, and each of the two soldiers has to be given a different one.
  EXPECT_NE(soldiers[0]->get_component<SoldierMovementA>()->received_firing_index(),
            soldiers[1]->get_component<SoldierMovementA>()->received_firing_index());
  EXPECT_EQ(soldiers[1]->get_component<EnemyProperties>()->my_id(), 1);
}

struct RocketCase {
  std::vector<int32_t> helis, humvees;
  int32_t saved;
  int32_t level;
  // In each row this is 3 plus the saved missiles: 0 gives 3, 4 gives 7 and 2 gives 5. The last
  // row keeps the 3 although its level has no list entries.
  int32_t max_rockets;
  // Stays at 3 in each row because the saved missiles are not included yet.
  int32_t pushed_at_creation;  // the HUD's total before its own start
  // Doubles as the expected waves_completed, since the level that logs the problem is also the one
  // without waves.
  bool logs_problem;
};

class RocketTest : public SpawnerTest, public ::testing::WithParamInterface<RocketCase> {};

TEST_P(RocketTest, MaxRocketsIsSetForThisMissionBeforeTheHudReadsIt) {
  const RocketCase c = GetParam();
  // A leftover that no case expects, so the test passes only if creation really overwrites it.
  mission_state().max_rockets = 99;  // left from an earlier mission
  fresh_mission(c.level);
  // Has to be stored before scene(), because creation already adds the saved missiles to
  // max_rockets.
  Prefs::set_int("saved_missiles", c.saved);
  Level level;
  level.helis = c.helis;
  level.humvees = c.humvees;
  scene({hud(), spawner(level)});
  // Creation alone sets it, before any frame.
  EXPECT_EQ(mission_state().max_rockets, c.max_rockets);
  auto* gui = root("hud")->get_component<MissionHud>();
  EXPECT_EQ(gui->total_level_rockets(), c.pushed_at_creation);
  w.step();
  // The HUD's own start reads this mission's value, saved missiles included.
  EXPECT_EQ(gui->total_level_rockets(), c.max_rockets);
  EXPECT_EQ(w.log().contains("problem is with the level number and array in enemy_spawner"),
            c.logs_problem);
  // A level beyond the per-level lists reads their missing entries as 0: no waves to wait for.
  EXPECT_EQ(mission_state().waves_completed, c.logs_problem);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RocketTest,
    ::testing::Values(RocketCase{{0, 2}, {0, 1}, 0, 1, 3, 3, false},
                      RocketCase{{0, 2}, {0, 1}, 4, 1, 7, 3, false},
                      RocketCase{{0, 2}, {0, 1}, 4, 0, 7, 3, false},  // level 0 plays as 1
                      RocketCase{{0}, {0}, 2, 5, 5, 3, true}));

TEST_F(SpawnerTest, SavedMissilesKeyIsCreatedWhenMissing) {
  build(Level{});
  EXPECT_TRUE(Prefs::has_key("saved_missiles"));
  // The fallback of -1 tells a stored 0 from a key that is missing.
  EXPECT_EQ(Prefs::get_int("saved_missiles", -1), 0);
}

TEST_F(SpawnerTest, MissingLayoutLogsAndWavesStillClose) {
  fresh_mission(1);
  // The scene holds the spawner alone: no HUD, no env holder and no vehicle positions.
  scene({spawner(Level{})});
  auto* s = root("spawner")->get_component<WaveSpawner>();
  w.step(40);
  // Forty frames have passed, so a count of 1 shows that the message is not repeated each frame.
  EXPECT_EQ(w.log().count("enemy_spawner: no array_start_pos on an object tagged env"), 1u);
  EXPECT_EQ(w.log().count("enemy_spawner: no enemy start position to release a soldier at"), 1u);
  EXPECT_TRUE(w.log().contains("enemy spawner::: issue in finding ingamegui script"));
  // The wave counts as done although it released nobody, so a broken layout does not keep the
  // mission from ending.
  EXPECT_EQ(s->current_wave(), 1);
  EXPECT_TRUE(mission_state().waves_completed);
  EXPECT_EQ(count_named("soldier"), 0);
}

TEST_F(SpawnerTest, TimedSpawnerKeepsItsPopulationToppedUpAndHidesItsMarker) {
  w.add_template("test_crate", R"({"name": "crate", "tag": "Enemy"})");
  scene({{{"name", "marker"},
          {"transform", {{"position", {5, 0, 5}}}},
          {"components",
           {{{"type", "Spawner"},
             {"ObjectSpawn", "test_crate"},
             {"TimeSpawn", 1.0},
             {"ObjectCount", 2.0},
             {"Radiun", 3}},
            {{"type", "PrimitiveRenderer"}}}}}});
  w.step();
  EXPECT_FALSE(root("marker")->get_component<PrimitiveRenderer>()->enabled());
  // Five seconds at one spawn a second leave time for more than two crates, so a count of 2 shows
  // that ObjectCount caps them.
  w.run_for(5.0f);
  EXPECT_EQ(count_named("crate"), 2);
  for (GameObject* crate : w->find_all_with_tag(tags::Enemy)) {
    const Vec3 p = crate->transform().position();
    // Crates appear at a fixed height of 20, not at the marker's own height of 0.
    EXPECT_FLOAT_EQ(p.y, 20.0f);
    // The marker is at x 5 and the radius is 3, which gives 2 up to but not including 8.
    EXPECT_GE(p.x, 2.0f);
    EXPECT_LT(p.x, 8.0f);
    const float s = crate->transform().local_scale().x;
    EXPECT_GE(s, 5.0f);
    EXPECT_LT(s, 20.0f);
  }
}

}  // namespace
}  // namespace corvane::game
