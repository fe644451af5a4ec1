// While the kill-cam flag is set every enemy that acts holds: no step, no turn, no shot. When it
// clears they carry on where they stood.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>

#include "game/core/game_state.h"
#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game {
namespace {

using fixtures::json;

// One kind of enemy, with what it takes to get it busy and to tell that it went on. The settle
// time matters: an actor still idle when the flag is set would pass the holding checks without
// showing anything.
struct HoldCase {
  const char* name;
  // Builds the actor in a scene that has the floor, the HUD, the player and the places;
  // returns the object whose position is watched.
  std::function<GameObject&(fixtures::EnemyTest&, corvane::testing::TestWorld&)> build;
  float settle_seconds;  // until the actor is busy (walking, dropping or firing)
  bool moves;            // it is seen to move, else to fire
};
// gtest finds this through the type's namespace and prints a failing case by its name instead of
// its raw bytes.
void PrintTo(const HoldCase& c, std::ostream* os) {
  *os << c.name;
}

class KillCamHold : public fixtures::EnemyTest, public ::testing::WithParamInterface<HoldCase> {
 protected:
  // The base SetUp comes first because it resets the services and picks level 3; fresh_mission(1)
  // then replaces the level and seeds again before anything is built.
  void SetUp() override {
    EnemyTest::SetUp();
    fresh_mission(1);
    // One scene serves all the cases. The wandering and firing places are named by paths from the
    // scene's roots, so renaming a holder means changing its path strings too.
    scene(
        {floor(),
         hud(),
         {{"name", "player"},
          {"tag", "Player"},
          {"transform", {{"position", {0, 4, -16}}}},
          {"components",
           {{{"type", "BoxCollider"}, {"center", {0, 0.9, 0}}, {"size", {0.8, 1.8, 0.8}}}}},
          {"children",
           {{{"name", "eye"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}}}}},
         {{"name", "dest_wand"},
          {"tag", "dest_wand"},
          {"components",
           {{{"type", "position_distributor"}, {"wandering_pos", {"dest_wand/far"}}}}},
          {"children", {at("far", {14, 0, 14})}}},
         {{"name", "dest_pos"},
          {"tag", "dest_pos"},
          {"components",
           {{{"type", "dest_positions"}, {"dest_pos", {"dest_pos/a0", "dest_pos/a1"}}}}},
          {"children", {at("a0", {-6, 0, 8}), at("a1", {6, 0, 8})}}},
         {{"name", "container"},
          {"tag", "bird_moving_container"},
          {"transform", {{"position", {0, 40, 40}}}},
          {"children", {at("w0", {-12, 10, 10}), at("w1", {-4, 10, 10}), at("w2", {4, 10, 10})}}}});
  }
  // Clears the flag before the base class resets the services, so that the next test does not
  // begin with its enemies held.
  void TearDown() override {
    mission_state().golden_bullet_running = false;
    EnemyTest::TearDown();
  }
  // Every enemy bullet or rocket made so far.
  size_t shots() {
    // The set keeps serials and never shrinks, so a shot counts once however many frames it lives,
    // and still counts after it is destroyed.
    note_made("enemy_bullet", seen_);
    note_made("enemy_rocket", seen_);
    return seen_.size();
  }
  // Steps frame by frame, keeping count of the shots made.
  void run(float seconds) {
    // Seconds become steps at 60 to the second, cut to a whole number: 2.5 gives 150.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      w.step();
      // Looked up after each step because only live roots are found; a shot that came and went
      // inside a longer stretch would be missed.
      shots();
    }
  }
  std::set<uint64_t> seen_;
};

TEST_P(KillCamHold, HoldsWhileTheFlagIsSetAndCarriesOnAfter) {
  const HoldCase& c = GetParam();
  GameObject& actor = c.build(*this, w);
  // The plain reference cannot tell whether the actor was destroyed while settling; the Ref can,
  // and is checked before the actor is read again.
  Ref<GameObject> alive(&actor);
  run(c.settle_seconds);
  ASSERT_TRUE(alive);

  mission_state().golden_bullet_running = true;
  run(0.1f);  // a frame to come to a stop in
  // The baseline is taken after the short stop, so the last bit of movement or a shot already
  // under way is not held against the actor.
  const Vec3 held_at = actor.transform().position();
  const Quat held_facing = actor.transform().rotation();
  const size_t shots_before = shots();
  run(2.5f);
  EXPECT_LT(distance(actor.transform().position(), held_at), 1e-3f) << "it stepped";
  EXPECT_LT(angle(actor.transform().rotation(), held_facing), 0.1f) << "it turned";
  EXPECT_EQ(shots(), shots_before) << "it fired";

  mission_state().golden_bullet_running = false;
  run(4);
  // Going on is measured from the held state: a mover must leave the spot where it stood, a
  // shooter must add to the count taken there.
  if (c.moves)
    EXPECT_GT(distance(actor.transform().position(), held_at), 0.2f) << "it did not go on";
  else
    EXPECT_GT(shots(), shots_before) << "it did not fire again";
}

// Lets the object run for a moment before the message, so that it has started by the time it is
// told to shoot. Returns the same object, so a case can wrap its spawn call.
GameObject& alerted(corvane::testing::TestWorld& w, GameObject& o, float after = 0.2f) {
  w.run_for(after);
  w->send(o, "start_shooting"_n);
  return o;
}

// The last argument turns each case's name into the test's name, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Enemies, KillCamHold,
    ::testing::Values(
        HoldCase{"walking_soldier",
                 [](fixtures::EnemyTest&, corvane::testing::TestWorld& w) -> GameObject& {
                   return w.spawn(R"({"template": "soldier",
                                      "transform": {"position": [-12, 0, -8]}})");
                 },
                 1.0f, true},
        HoldCase{"running_attacker_b",
                 [](fixtures::EnemyTest&, corvane::testing::TestWorld& w) -> GameObject& {
                   return alerted(w, w.spawn(R"({"template": "soldier_b",
                                                 "transform": {"position": [0, 0, 2]}})"));
                 },
                 1.0f, true},
        HoldCase{"dropping_paratrooper",
                 [](fixtures::EnemyTest&, corvane::testing::TestWorld& w) -> GameObject& {
                   return w.spawn(R"({"template": "paratrooper",
                                      "transform": {"position": [2, 0, 5]}})");
                 },
                 0.5f, true},
        HoldCase{"standing_clip_soldier",
                 [](fixtures::EnemyTest&, corvane::testing::TestWorld& w) -> GameObject& {
                   // The same template as the case above with the paratrooper setting off, so this
                   // one is judged by its shots and not by a drop.
                   return alerted(w, w.spawn(R"({"template": "paratrooper",
                                                 "transform": {"position": [2, 0, 5]},
                                                 "overrides": {"": {"enemy_controller":
                                                   {"is_paratrooper": false}}}})"));
                 },
                 1.0f, false},
        HoldCase{"vehicle_gun",
                 [](fixtures::EnemyTest&, corvane::testing::TestWorld& w) -> GameObject& {
                   GameObject& heli = w.spawn(R"({"name": "heli", "tag": "Enemy",
                     "transform": {"position": [0, 10, 0]},
                     "children": [{"name": "weapon",
                       "components": [{"type": "enemy_weapon_controller", "fire_rate": 0.2,
                         "bullet_prefab": "enemy_bullet", "rocket_prefab": "enemy_rocket",
                         "bullet_pos": "weapon/muzzle"}],
                       "children": [{"name": "muzzle",
                                     "transform": {"position": [0, 0, 1]}}]}]})");
                   // One step lets the new weapon start before it gets the message.
                   w.step();
                   w->send(*heli.find_child("weapon"), "start_firing"_n);
                   // The weapon is watched, not the helicopter, since it is the part that gets the
                   // order and fires.
                   return *heli.find_child("weapon");
                 },
                 0.5f, false},
        HoldCase{"bird",
                 [](fixtures::EnemyTest&, corvane::testing::TestWorld& w) -> GameObject& {
                   return w.spawn(R"({"template": "bird",
                                      "transform": {"position": [0, 10, 20]}})");
                 },
                 0.5f, true}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace corvane::game
