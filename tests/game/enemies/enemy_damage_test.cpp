/*
 * Tests what hits do to the shipped soldier and to a bare damageable object: the health
 * arithmetic, death and its side effects, the health bar, removal, and the tags a ray finds. Hits
 * are sent as messages and take effect during the send, so many checks need no frame in between;
 * steps are there for what takes time, such as the death state and the removal of the body. The
 * effect templates registered in the fixture make objects with known names, which lets tests count
 * the effects.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "engine/ui/text.h"
#include "game/core/game_state.h"
#include "game/enemies/damageable_target.h"
#include "game/enemies/health_bar.h"
#include "game/enemies/soldier_health.h"
#include "game/enemies/soldier_movement_a.h"
#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game {
namespace {

using fixtures::json;

class DamageTest : public fixtures::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    w.add_template("test_blood", R"({"name": "blood"})");
    w.add_template("test_air_blast", R"({"name": "air_blast"})");
    w.add_template("test_barrel_blast", R"({"name": "barrel_blast"})");
    scene({floor(), hud(), tagged("announcer", "interactive_sound")});
  }
  // The shipped soldier, with effect templates set as a level would set them.
  GameObject& soldier(Vec3 p = {1, 0, 2}) {
    return spawn({{"template", "soldier"},
                  {"transform", {{"position", {p.x, p.y, p.z}}}},
                  {"overrides",
                   {{"",
                     {{"enemy_damage",
                       {{"blood_prefab", "test_blood"},
                        {"explosion_prefeb", "test_air_blast"},
                        {"barrel_explosion", "test_barrel_blast"}}}}}}}});
  }
  // Reads the text on the HUD instead of the counter behind it, so a kill that is counted but not
  // displayed is noticed.
  std::string hud_kills() { return root("hud")->find_child("killed")->get_component<Text>()->text; }
};

// Hits after death are refused, so bar_values can be shorter than hits.
struct HitCase {
  const char* name;
  std::vector<float> hits;
  std::vector<int32_t> bar_values;  // "change_health" after each accepted hit
  bool dies;
};

class HitTable : public DamageTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTable, HealthFallsByTruncatedAmountsUntilDeath) {
  const HitCase c = GetParam();
  GameObject& s = soldier();
  for (float h : c.hits) w->send(s, "damage_is"_n, Value(h));
  std::vector<int32_t> bar;
  for (const auto& m : w.messages_named("change_health")) {
    EXPECT_EQ(m.target, "soldier/health_bar");
    bar.push_back(m.arg.as_int());
  }
  EXPECT_EQ(bar, c.bar_values);
  EXPECT_EQ(s.get_component<SoldierHealth>()->is_dead(), c.dies);
  EXPECT_EQ(s.compare_tag(tags::dead_soldier), c.dies);
  // Blood appears once for each accepted hit, so refused hits must leave none.
  EXPECT_EQ(count_named("blood"), static_cast<int>(c.bar_values.size()));
}

// Each hit is truncated and taken from 100: 29.9 counts as 29 and leaves 71. Reaching exactly 0 is
// death, as the two barrels show. The hit of 3e12 would not fit a 32-bit integer; it counts as
// 1000000000, which leaves -999999900.
INSTANTIATE_TEST_SUITE_P(
    Hits, HitTable,
    ::testing::Values(HitCase{"body", {30, 30, 30}, {70, 40, 10}, false},
                      HitCase{"fourth_body_kills", {30, 30, 30, 30, 30}, {70, 40, 10, -20}, true},
                      HitCase{"head", {130, 30}, {-30}, true},
                      HitCase{"level_one", {150}, {-50}, true},
                      HitCase{"barrels", {50, 50}, {50, 0}, true},
                      HitCase{"fraction", {29.9f}, {71}, false},
                      HitCase{"huge", {3e12f}, {-999999900}, true}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(DamageTest, OneDeathCountsOnceCuesOnceAndUpdatesTheHudOnce) {
  GameObject& s = soldier();
  w.step();
  EXPECT_EQ(hud_kills(), "0");
  // Four of these hits bring 100 down to -20. The last two and the air strike meet a dead soldier
  // and must not subtract, count or cue again.
  for (int i = 0; i < 6; ++i) w->send(s, "damage_is"_n, Value(30.0f));
  w->send(s, "die_with_air_strike"_n);
  EXPECT_EQ(mission_state().soldier_killed, 1);
  EXPECT_EQ(hud_kills(), "1");
  EXPECT_EQ(w.messages_named("play_you_spotted").size(), 1u);
  EXPECT_EQ(s.get_component<SoldierHealth>()->health_value, -20);
  // The air-strike effect is still made on a dead soldier; only the hit is refused.
  EXPECT_EQ(count_named("air_blast"), 1);
  // Death replaces the soldier's tag, so the living count falls to 0 while the body is still in
  // the scene.
  EXPECT_EQ(w->count_with_tag(tags::enemy_soldier), 0);
  auto* agent = s.get_component<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_TRUE(agent->is_stopped());
  // The state machine falls into its death state at the next evaluations.
  w.step(10);
  EXPECT_TRUE(s.get_component<Animator>()->current_state(0).is_tag("dead_tag"));
  // Passing through the death state must not count the kill a second time.
  EXPECT_EQ(mission_state().soldier_killed, 1);
}

TEST_F(DamageTest, BodyIsRemovedTwoAndAHalfSecondsAfterDeath) {
  Ref<GameObject> body(&soldier());
  w->send(*body, "damage_is"_n, Value(10000.0f));
  // Checks at 2.4 and 2.6 seconds bracket the delay of 2.5, with about six frames to spare on each
  // side.
  w.run_for(2.4f);
  EXPECT_TRUE(body);
  w.run_for(0.2f);
  EXPECT_FALSE(body);
}

struct BarCase {
  int32_t health;
  float scale_x, pos_x;
};

class BarTable : public DamageTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarTable, TheSoldiersBarShrinksTowardItsLeftEnd) {
  const BarCase c = GetParam();
  GameObject& s = soldier();
  GameObject* fg = s.find_child("health_bar/fg");
  ASSERT_NE(fg, nullptr);
  // Sending straight to the bar allows values that hits on the soldier would not produce, such as
  // 250.
  w->send(*s.find_child("health_bar"), "change_health"_n, Value(c.health));
  EXPECT_NEAR(fg->transform().local_scale().x, c.scale_x, 1e-5f);
  EXPECT_NEAR(fg->transform().local_position().x, c.pos_x, 1e-5f);
}

// The x scale is health / 100 held between 0 and 1, and the x position is -1.5 * (1 - scale),
// which keeps the left end in place. A health of 70 gives 0.7 and -0.45, while -20 and 250 are
// held at an empty and a full bar.
INSTANTIATE_TEST_SUITE_P(Health, BarTable,
                         ::testing::Values(BarCase{100, 1, 0}, BarCase{70, 0.7f, -0.45f},
                                           BarCase{-20, 0, -1.5f}, BarCase{250, 1, 0}));

TEST_F(DamageTest, BareTargetIsRemovedOnTheHitThatEmptiesIt) {
  Ref<GameObject> target(&spawn(
      {{"name", "crate"}, {"tag", "Enemy"}, {"components", {{{"type", "enemy_damage_manager"}}}}}));
  w->send(*target, "damage_is"_n, Value(60.0f));
  EXPECT_TRUE(target);
  // The hits of 60 and 40 add up to 100. The object must be gone as soon as this send returns,
  // with no frame in between, unlike a soldier's body, which stays for a while.
  w->send(*target, "damage_is"_n, Value(40.0f));
  EXPECT_FALSE(target);
  EXPECT_EQ(mission_state().soldier_killed, 0);
}

// What the player's gun sees of the shipped soldier: a head collider tagged "head" below a root
// tagged "enemy_soldier" (or "dead_soldier" once it died).
struct RayCase {
  const char* name;
  float height;
  bool kill_first;
  const char* hit_tag;
  const char* root_tag;
};

class SoldierRays : public DamageTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(SoldierRays, RaysFindTheHeadAndTheBodyByTag) {
  const RayCase c = GetParam();
  GameObject& s = soldier({0, 0, 0});
  w.step();
  if (c.kill_first) w->send(s, "damage_is"_n, Value(500.0f));
  // The ray starts 10 units in front of the soldier and runs level along z, so its height alone
  // decides whether it meets the head or the body.
  auto hit = raycast(w.world(), {0, c.height, -10}, {0, 0, 1}, 50);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->game_object->tag().str(), c.hit_tag);
  EXPECT_EQ(hit->root->tag().str(), c.root_tag);
  EXPECT_EQ(hit->root.get(), &s);
}

// Death changes the root's tag but not the head's, so a ray at a dead head still reports "head"
// and only the root tells that the soldier is dead.
INSTANTIATE_TEST_SUITE_P(
    Heights, SoldierRays,
    ::testing::Values(RayCase{"head", 1.65f, false, "head", "enemy_soldier"},
                      RayCase{"body", 1.0f, false, "enemy_soldier", "enemy_soldier"},
                      RayCase{"dead_head", 1.65f, true, "head", "dead_soldier"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace corvane::game
