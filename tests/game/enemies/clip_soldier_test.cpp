/*
 * Tests a soldier driven by animation clips, both dropping by parachute and standing: its landing,
 * the timing and aim of its shots, and the messages that hurt or kill it. The fixture lays out a
 * floor, a HUD and a player at (0, 4, -20), and the tests then spawn the shipped template,
 * overriding one flag to skip the drop. A standing soldier opens fire when told to, while a
 * paratrooper ignores that message in the air and starts on its own after landing.
 */
#include "game/enemies/clip_soldier.h"

#include <gtest/gtest.h>

#include "game/enemies/enemy_bullet.h"
#include "game/enemies/facing.h"
#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game {
namespace {

using fixtures::json;

class ClipSoldierTest : public fixtures::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    scene({floor(), hud(), tagged("player", "Player", {0, 4, -20})});
  }
  // The shipped paratrooper; `dropping` false makes it a standing clip soldier.
  GameObject& soldier(Vec3 p, bool dropping = true) {
    return spawn({{"template", "paratrooper"},
                  {"transform", {{"position", {p.x, p.y, p.z}}}},
                  {"overrides", {{"", {{"enemy_controller", {{"is_paratrooper", dropping}}}}}}}});
  }
  int bullets() { return count_named("enemy_bullet"); }
};

TEST_F(ClipSoldierTest, AParatrooperDropsLandsBelowItsPlaceAndFiresHalfASecondLater) {
  GameObject& s = soldier({2, 0, 5});
  auto* c = s.get_component<ClipSoldier>();
  // Although placed at height 0, it is lifted to 50 during the spawn, before any frame has run.
  EXPECT_FLOAT_EQ(s.transform().position().y, 50);
  w.step();
  w->send(s, "start_shooting"_n);  // ignored while it drops
  EXPECT_TRUE(c->is_running());
  GameObject* chute = s.find_child("parachute");
  float landed_at = -1;
  for (int i = 0; i < 15 * 60 && landed_at < 0; ++i) {
    w.step();
    // Landing is judged by position: within 0.2 of a point 0.3 below the place it was given.
    if (distance(s.transform().position(), {2, -0.3f, 5}) <= 0.2f)
      landed_at = static_cast<float>(w->time().time());
  }
  // A fall of 50 at about 9 units a second takes some 5.6 seconds, so 4 is a loose lower bound. A
  // landing that did not happen leaves -1 and fails here as well.
  ASSERT_GE(landed_at, 4.0f) << "about 9 units a second over 50";
  EXPECT_FALSE(chute->active_self());
  EXPECT_EQ(bullets(), 0);
  // The half second is bracketed: still running 0.45 seconds after landing, no longer running at
  // 0.6.
  w.run_for(0.45f);
  EXPECT_TRUE(c->is_running());
  w.run_for(0.15f);
  EXPECT_FALSE(c->is_running());
  w.run_for(0.1f);
  EXPECT_EQ(c->bullet_count(), 1) << "one shot as firing starts";
  // At one shot every 0.9 seconds, four such spans add four to the first, so 5 is the middle of
  // the accepted 4 to 6.
  w.run_for(0.9f * 4);
  EXPECT_GE(c->bullet_count(), 4) << "then one each time the firing clip ends";
  EXPECT_LE(c->bullet_count(), 6);
}

struct HitCase {
  const char* name;
  const char* message;
  Value arg;
  int32_t health_after;
  bool dies;
};

class ClipSoldierHits : public ClipSoldierTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ClipSoldierHits, MessagesHurtAndKillOnce) {
  const HitCase c = GetParam();
  GameObject& s = soldier({0, 0, 0}, false);
  w.step();
  w->send(s, Name(c.message), c.arg);
  auto* cs = s.get_component<ClipSoldier>();
  EXPECT_EQ(cs->health_value(), c.health_after);
  EXPECT_EQ(s.compare_tag(tags::dead_soldier), c.dies);
  EXPECT_EQ(mission_state().soldier_killed, c.dies ? 1 : 0);
  w->send(s, Name(c.message), c.arg);  // a second one after death counts nothing
  // The cases that survive get a second message too: another body shot takes off 30 more from 70,
  // which is still no kill.
  EXPECT_EQ(mission_state().soldier_killed, c.dies ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Protocol, ClipSoldierHits,
    ::testing::Values(HitCase{"damage_kills_at_once", "damage", Value(2), -100, true},
                      HitCase{"body_shot", "damage_is", Value(30.9f), 70, false},
                      HitCase{"air_strike", "die_with_air_strike", Value(), -900, true},
                      HitCase{"blast_near", "explode", Value(Vec3{5, 0, 5}), 0, true},
                      HitCase{"blast_beyond_15", "explode", Value(Vec3{15, 0, 5}), 100, false}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(ClipSoldierTest, FacesThePlayerAndEveryFifthShotGoesToHisStartingPoint) {
  GameObject& s = soldier({6, 0, 0}, false);
  w.step();
  w->send(s, "start_shooting"_n);
  auto* c = s.get_component<ClipSoldier>();
  std::vector<Vec3> targets;
  for (int i = 0; i < 10 * 60 && targets.size() < 10; ++i) {
    const int32_t before = c->bullet_count();
    w.step();
    // A change in the counter marks a frame with a shot, and facing and target are checked in
    // those frames alone.
    if (c->bullet_count() == before) continue;
    EXPECT_LT(facing::off_angle(s.transform(), {0, 4, -20}), 1.0f);
    std::vector<EnemyBullet*> movers;
    w->find_objects_of_type<EnemyBullet>(movers);
    ASSERT_FALSE(movers.empty());
    // Relies on the newest bullet being the last one listed.
    targets.push_back(movers.back()->target());
  }
  ASSERT_EQ(targets.size(), 10u);
  for (size_t i = 0; i < targets.size(); ++i) {
    const bool at_player = targets[i] == Vec3{0, 4, -20};
    // Shots 5 and 10 must go exactly to the player's position, and the other eight must not.
    EXPECT_EQ(at_player, (i + 1) % 5 == 0) << "shot " << i + 1;
  }
}

TEST_F(ClipSoldierTest, AShortAnimationListLogsAndDoesNotCrash) {
  // Two clip names replace the full list, so role 7 has no entry. The gap must be logged once, and
  // the soldier must still die.
  GameObject& s = spawn(
      {{"template", "paratrooper"},
       {"overrides",
        {{"", {{"enemy_controller", {{"is_paratrooper", false}, {"animations", {"a", "b"}}}}}}}}});
  w.step();
  w->send(s, "start_shooting"_n);
  w->send(s, "damage_is"_n, Value(500.0f));
  w.step(5);
  EXPECT_EQ(
      w.log().count("enemy_controller: animations has 2 entries, role 7 is missing on paratrooper"),
      1u);
  EXPECT_TRUE(s.compare_tag(tags::dead_soldier));
}

}  // namespace
}  // namespace corvane::game
