/*
 * Follows the second-build soldier from its stroll through an alert or a hit into the attack, and
 * through death at either stage. Two components share the work: SoldierMovementB walks and reacts,
 * then switches itself off as AttackRoutine comes on. Both hold a numbered place that is locked in
 * the PositionDistributor, and the tests check that the lock goes when the soldier dies. Tests
 * call layout() first, step until the walk has begun, and then send the message under test.
 */
#include "game/enemies/soldier_movement_b.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/enemies/attack_routine.h"
#include "game/enemies/facing.h"
#include "game/enemies/position_distributor.h"
#include "game/enemies/soldier_health.h"
#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game {
namespace {

using fixtures::json;

// The shipped second-build soldier on a floor, with wandering places about it, attack places
// (the firing list) further out, and the player raised to the south with the camera.
class MovementBTest : public fixtures::EnemyTest {
 protected:
  // Attack places stand 6 apart from x = -9, so four give -9, -3, 3 and 9, and three stop at 3.
  // Soldiers start at x = i - 1, so three stand at -1, 0 and 1.
  void layout(int soldiers = 1, int attack_places = 4) {
    json places = json::array(), paths = json::array();
    for (int i = 0; i < attack_places; ++i) {
      const std::string name = "a" + std::to_string(i);
      places.push_back(at(name, {-9.0f + 6.0f * static_cast<float>(i), 0, 9}));
      paths.push_back("dest_pos/" + name);
    }
    json objects = {
        floor(),
        hud(),
        {{"name", "player"},
         {"tag", "Player"},
         {"transform", {{"position", {0, 4, -16}}}},
         {"children",
          {{{"name", "eye"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}}}}},
        {{"name", "dest_wand"},
         {"tag", "dest_wand"},
         {"components",
          {{{"type", "position_distributor"},
            {"wandering_pos", {"dest_wand/w0", "dest_wand/w1", "dest_wand/w2", "dest_wand/w3"}}}}},
         {"children",
          {at("w0", {3, 0, 0}), at("w1", {-3, 0, 0}), at("w2", {0, 0, 3}), at("w3", {0, 0, -3})}}},
        {{"name", "dest_pos"},
         {"tag", "dest_pos"},
         {"components", {{{"type", "dest_positions"}, {"dest_pos", paths}}}},
         {"children", places}}};
    for (int i = 0; i < soldiers; ++i)
      objects.push_back({{"template", "soldier_b"},
                         {"name", "b" + std::to_string(i)},
                         {"transform", {{"position", {static_cast<float>(i) - 1, 0, 1}}}}});
    scene(objects);
  }
  // Finds the soldier by name on each call, so it stays right after a scene is cleared and
  // rebuilt. The index must be below the count given to layout(), as the result is dereferenced
  // unchecked.
  GameObject& b(int i = 0) { return *root("b" + std::to_string(i)); }
  SoldierMovementB& calm(int i = 0) { return *b(i).get_component<SoldierMovementB>(); }
  AttackRoutine& attacker(int i = 0) { return *b(i).get_component<AttackRoutine>(); }
  Vec3 player() { return root("player")->transform().position(); }
  bool step_until(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) w.step();
    return done();
  }
};

TEST_F(MovementBTest, StrollsToAWanderingPlaceAndIdlesThere) {
  layout();
  // The walk must be seen to begin first; otherwise the next wait could end at once on a soldier
  // that has not set off yet.
  ASSERT_TRUE(step_until([&] { return calm().is_normal_moving(); }, 1));
  EXPECT_TRUE(step_until([&] { return !calm().is_normal_moving(); }, 15));
  EXPECT_EQ(calm().awaited().name(), Name("idle_state"));
  EXPECT_FALSE(attacker().enabled());
}

TEST_F(MovementBTest, AlertedWhileIdlingTurnsAttackerAtOnce) {
  layout();
  ASSERT_TRUE(step_until([&] { return calm().is_normal_moving(); }, 1));
  ASSERT_TRUE(step_until([&] { return !calm().is_normal_moving(); }, 15));
  w->send(b(), "start_shooting"_n);
  // No step lies between the message and these checks, so the hand-over has to happen while the
  // message is handled.
  EXPECT_FALSE(calm().enabled());
  EXPECT_FALSE(calm().reaction_played()) << "no reaction when alerted idling";
  EXPECT_TRUE(attacker().enabled());
}

TEST_F(MovementBTest, HitWhileWalkingReactsThenTurnsAttacker) {
  layout();
  ASSERT_TRUE(step_until([&] { return calm().is_normal_moving(); }, 1));
  w.step(10);
  w->send(b(), "damage_is"_n, Value(30.0f));
  // The path from here is hit_state, then first_reaction_state, then the attacker. Two hits of 30
  // leave the soldier alive to finish it.
  EXPECT_EQ(calm().awaited().name(), Name("hit_state"));
  ASSERT_TRUE(step_until([&] { return calm().reaction_played(); }, 3));
  EXPECT_EQ(calm().awaited().name(), Name("first_reaction_state"));
  w->send(b(), "damage_is"_n, Value(30.0f));  // a second hit in the reaction changes nothing
  EXPECT_EQ(calm().awaited().name(), Name("first_reaction_state"));
  EXPECT_TRUE(step_until([&] { return attacker().enabled(); }, 3));
  EXPECT_FALSE(calm().enabled());
}

// The damage protocol reaches the walker: a hit while it walks, then death frees its wandering
// place and switches both scripts off; later hits change nothing.
TEST_F(MovementBTest, DeathReleasesTheWalkersPlaceAndSwitchesItOff) {
  layout();
  ASSERT_TRUE(step_until([&] { return calm().is_normal_moving(); }, 1));
  const int32_t held = calm().mover_pos_number();
  const auto* places = root("dest_wand")->get_component<PositionDistributor>();
  // The lock is confirmed while the soldier lives, or finding it free after death would prove
  // nothing.
  ASSERT_TRUE(places->wander_locked(held));
  w->send(b(), "damage_is"_n, Value(40.0f));
  EXPECT_TRUE(calm().was_hit());
  EXPECT_TRUE(calm().enabled());
  EXPECT_TRUE(places->wander_locked(held));
  // 40 and 70 make 110, which kills, while the first 40 alone left the soldier walking with its
  // place still locked.
  w->send(b(), "damage_is"_n, Value(70.0f));
  EXPECT_TRUE(b().get_component<SoldierHealth>()->is_dead());
  EXPECT_FALSE(places->wander_locked(held));
  EXPECT_FALSE(calm().enabled());
  EXPECT_FALSE(attacker().enabled());
  EXPECT_TRUE(b().get_component<NavMeshAgent>()->is_stopped());
  w->send(b(), "damage_is"_n, Value(70.0f));
  EXPECT_FALSE(calm().enabled());
  EXPECT_FALSE(attacker().enabled());
}

// An alert makes a walking soldier react; once dead it is ignored.
TEST_F(MovementBTest, AlertsAreIgnoredOnceDead) {
  for (bool dead : {false, true}) {
    layout();
    ASSERT_TRUE(step_until([&] { return calm().is_normal_moving(); }, 1));
    if (dead) w->send(b(), "damage_is"_n, Value(500.0f));
    w->send(b(), "start_shooting"_n);
    EXPECT_EQ(calm().reaction_played(), !dead) << (dead ? "dead" : "alive");
    // False in both passes for different reasons: the living soldier is still in its reaction, and
    // the dead one ignores the alert.
    EXPECT_FALSE(attacker().enabled()) << (dead ? "dead" : "alive");
    // Clears the first pass's soldier and places, so that the second layout() starts with fresh
    // ones under the same names.
    w->clear_scene();
    w.step();
  }
}

// The attacker runs to a place, fires bursts of max + 1 (6 to 15) shots, each facing the
// player, crouches and runs on; every fifth bullet goes at the player himself.
TEST_F(MovementBTest, AttackerFiresBurstsFacingThePlayerFromAttackPlaces) {
  layout();
  ASSERT_TRUE(step_until([&] { return calm().is_normal_moving(); }, 1));
  ASSERT_TRUE(step_until([&] { return !calm().is_normal_moving(); }, 15));
  w->send(b(), "start_shooting"_n);
  AttackRoutine& a = attacker();
  std::vector<int32_t> bursts;
  std::set<int32_t> places;
  // -1 means no shot has been seen since the last burst was recorded.
  int32_t shots_before = 0, burst_bound = -1;
  float worst = 0;
  for (int frame = 0; frame < 90 * 60 && bursts.size() < 3; ++frame) {
    const int32_t before = a.bullet_count();
    w.step();
    if (a.bullet_count() != before) {
      worst = std::max(worst, facing::off_angle(b().transform(), player()));
      places.insert(a.mover_pos_number());
      // Read at the shot, so the burst is later compared with the bound that was in force while it
      // was fired.
      burst_bound = a.max_shooting_allowed();
    }
    // The crouch is awaited for more than one frame, so resetting the bound to -1 makes each burst
    // count once. The bullet count runs on across bursts: totals of 6 and then 15 would mean
    // bursts of 6 and 9.
    if (a.awaited().name() == Name("crouch_state") && burst_bound >= 0) {
      bursts.push_back(a.bullet_count() - shots_before);
      EXPECT_EQ(bursts.back(), burst_bound + 1);
      shots_before = a.bullet_count();
      burst_bound = -1;
    }
  }
  ASSERT_EQ(bursts.size(), 3u);
  for (int32_t n : bursts) {
    EXPECT_GE(n, 6);
    EXPECT_LE(n, 15);
  }
  EXPECT_LT(worst, 2.0f);
  EXPECT_GE(places.size(), 2u) << "runs on to other attack places";
}

// Three attackers, three places: no two ever hold the same one, and each place held is locked.
TEST_F(MovementBTest, TwoAttackersNeverShareAPlace) {
  layout(3, 3);
  // Half a second of wandering passes first; then all three are alerted between the same two
  // frames, so they compete for the places.
  w.step(30);
  for (int i = 0; i < 3; ++i) w->send(b(i), "start_shooting"_n);
  // The attack locks are kept by the distributor on dest_wand, although the attack places
  // themselves are children of dest_pos.
  auto* d = root("dest_wand")->get_component<PositionDistributor>();
  int checked = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    w.step();
    std::set<int32_t> held;
    for (int i = 0; i < 3; ++i) {
      const AttackRoutine& a = attacker(i);
      if (!a.enabled() || a.mover_pos_number() < 0) continue;
      // insert() reports false when the number is already in the set, which means another soldier
      // holds that place in this frame.
      EXPECT_TRUE(held.insert(a.mover_pos_number()).second) << "frame " << frame;
      EXPECT_TRUE(d->attack_locks()[a.mover_pos_number()]) << "frame " << frame;
      ++checked;
    }
    // Stops at the first bad frame, since a shared place could otherwise repeat the same failure
    // for thousands of frames.
    if (HasFailure()) break;
  }
  // Soldiers without a place are skipped above, so this guards against a run that checked almost
  // nothing. The most possible is 3600 frames times 3, or 10800.
  EXPECT_GT(checked, 1000);
}

TEST_F(MovementBTest, DeathReleasesTheAttackPlaceAndStopsTheRoutine) {
  layout();
  ASSERT_TRUE(step_until([&] { return calm().is_normal_moving(); }, 1));
  ASSERT_TRUE(step_until([&] { return !calm().is_normal_moving(); }, 15));
  w->send(b(), "start_shooting"_n);
  // The attacker may be enabled before it has a place, so the test waits for a number of 0 or more
  // before using it as an index.
  ASSERT_TRUE(step_until([&] { return attacker().mover_pos_number() >= 0; }, 2));
  const int32_t held = attacker().mover_pos_number();
  auto* d = root("dest_wand")->get_component<PositionDistributor>();
  ASSERT_TRUE(d->attack_locks()[held]);
  w->send(b(), "damage_is"_n, Value(500.0f));
  EXPECT_FALSE(d->attack_locks()[held]);
  EXPECT_FALSE(attacker().enabled());
  // Taken after death, so a single shot in the next two seconds would show that the routine is
  // still running.
  const int32_t shots = attacker().bullet_count();
  w.run_for(2);
  EXPECT_EQ(attacker().bullet_count(), shots);
}

}  // namespace
}  // namespace corvane::game
