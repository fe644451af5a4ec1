/*
 * Runs helicopters and humvees through a stepped test world and checks where they stop, when their
 * guns may fire, which messages destroy them and how the mission counts the losses. A test spawns
 * a vehicle, sends it a spawn id by message, then steps frames and reads the controller, the log
 * or the scene. The id goes out before the first step, because it decides which point of a tagged
 * holder the vehicle heads for. Destroyed vehicles are tallied in the shared mission_state(),
 * which is reset for each test that counts them. The narrow-lane and open-ground crossings build
 * their own ground instead of using the common scene.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/navigation/nav_mesh_agent.h"
#include "game/enemies/enemy_gun.h"
#include "game/enemies/heli_controller.h"
#include "game/enemies/humvee_controller.h"
#include "game/mission/mission_hud.h"
#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game {
namespace {

using fixtures::json;

// Holds a scene with three hover points, two humvee start points and two humvee end points. The
// tests depend on these numbers: helicopter id 2 is the last valid hover index and 3 is the first
// one beyond it.
class VehicleTest : public fixtures::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    // The tests compare these counters with exact totals such as 1, so both have to start from 0.
    mission_state().heli_destroyed = 0;
    mission_state().humvee_destroyed = 0;
    scene({floor(), tagged("player", "Player", {0, 5, -15}),
           points("hover", "heli_dest_pos", {{-10, 12, 10}, {10, 12, 12}, {0, 14, 16}}),
           points("humvee_start", "humvee_spawn_pos", {{-15, 0, 10}, {15, 0, 12}}),
           points("humvee_end", "humvee_end_pos", {{12, 0, 10}, {-12, 0, 12}})});
  }
  // Builds a holder whose children are p0, p1 and so on, and lists their paths in the same order,
  // so that spawn id i leads to at_list[i]. With name "hover" and three positions the list is
  // hover/p0, hover/p1, hover/p2. point() relies on the same child names.
  static json points(const std::string& name, const std::string& tag, std::vector<Vec3> at_list) {
    json children = json::array(), paths = json::array();
    for (size_t i = 0; i < at_list.size(); ++i) {
      const std::string child = "p" + std::to_string(i);
      children.push_back(at(child, at_list[i]));
      paths.push_back(name + "/" + child);
    }
    return {{"name", name},
            {"tag", tag},
            {"components", {{{"type", "class_of_trans"}, {"trasn", paths}}}},
            {"children", children}};
  }
  // The default start is at z 60 while the hover points lie between z 10 and 16, so a helicopter
  // has a real flight ahead of it. It takes its id through my_spawn_id, whereas a humvee takes
  // set_spawn_id.
  GameObject& heli(int32_t id, Vec3 from = {0, 14, 60}) {
    GameObject& o = spawn(
        {{"template", "helicopter"}, {"transform", {{"position", {from.x, from.y, from.z}}}}});
    w->send(o, "my_spawn_id"_n, Value(id));
    return o;
  }
  // The default start equals the first humvee_start point and lies 27 units from end point 0, at
  // (12, 0, 10).
  GameObject& humvee(int32_t id, Vec3 from = {-15, 0, 10}) {
    GameObject& o =
        spawn({{"template", "humvee"}, {"transform", {{"position", {from.x, from.y, from.z}}}}});
    w->send(o, "set_spawn_id"_n, Value(id));
    return o;
  }
  // Reads the position from the live scene, so the holder has to be a root object that still
  // exists and has a child with that number.
  Vec3 point(const char* holder, int i) {
    return root(holder)->find_child("p" + std::to_string(i))->transform().position();
  }
  // Gives false both for a gun that may not fire yet and for a vehicle with no EnemyGun below it.
  // A test that expects false early therefore also expects true later, which proves that the gun
  // is there.
  static bool firing(GameObject& vehicle) {
    auto* guns = vehicle.get_component_in_children<EnemyGun>();
    return guns && guns->can_fire();
  }
};

TEST_F(VehicleTest, HelicopterFliesToTheHoverPointOfItsIndexTurnsAndOpensFire) {
  GameObject& h = heli(2);
  // h is a plain reference, so this Ref is checked after the 20 seconds, before anything is read
  // through h again.
  Ref<GameObject> alive(&h);
  auto* c = h.get_component<HeliController>();
  w.step();
  EXPECT_TRUE(c->flying());
  EXPECT_FALSE(firing(h));
  w.run_for(20);
  ASSERT_TRUE(alive);
  EXPECT_FALSE(c->flying());
  // Id 2 leads to (0, 14, 16), 44 units from the start at (0, 14, 60). Being within 20.5 means
  // that it has covered at least 23.5 units toward that point.
  EXPECT_LT(distance(h.transform().position(), point("hover", 2)), 20.5f);
  EXPECT_FALSE(c->need_rotation());
  EXPECT_TRUE(firing(h));
  const Vec3 to_player =
      (root("player")->transform().position() - h.transform().position()).normalized();
  // A dot product above 0.95 allows the nose to be about 18 degrees off the line to the player.
  EXPECT_GT(dot(h.transform().forward(), to_player), 0.95f);
}

TEST_F(VehicleTest, HelicopterWithAnIndexBeyondTheHoverPointsPicksOne) {
  // One past the last index, a negative one and one far beyond. Only the range of the pick is
  // checked, since the test leaves open which of the three points is taken.
  for (int32_t id : {3, -1, 99}) {
    GameObject& h = heli(id);
    w.step();
    const int32_t picked = h.get_component<HeliController>()->my_pos_id();
    EXPECT_GE(picked, 0) << id;
    EXPECT_LT(picked, 3) << id;
    w->destroy(h);
  }
}

TEST_F(VehicleTest, HumveeDrivesTowardItsEndPointStopsShortAndOpensFire) {
  GameObject& v = humvee(0);
  auto* c = v.get_component<HumveeController>();
  w.step();
  ASSERT_TRUE(c->is_moving());
  // The stopping distance lies from 5 up to but not including 15. The drive is 27 units long, so
  // even the largest value leaves the humvee some way to go.
  EXPECT_GE(c->stopping_distance(), 5);
  EXPECT_LT(c->stopping_distance(), 15);
  EXPECT_FALSE(firing(v));
  w.run_for(10);
  EXPECT_FALSE(c->is_moving());
  const float left = distance(v.transform().position(), point("humvee_end", 0));
  // With a stopping distance of 5, for example, the humvee may end between 2 and 5.5 units from
  // the end point; the half unit allows for where the last frame leaves it.
  EXPECT_LE(left, c->stopping_distance() + 0.5f);
  EXPECT_GT(left, 2.0f);  // short of the end point, not on it
  EXPECT_TRUE(firing(v));
}

// Each road to destruction counts the vehicle once, and leaves what the Part says it leaves.
struct KillCase {
  // Becomes the suffix of the test name, so it may hold only letters, digits and underscores.
  const char* name;
  bool is_heli;
  const char* message;
  // The type goes with the message: an integer for "damage", a float for "damage_is" and an empty
  // value for "explode".
  Value arg;
  int hits;             // messages sent, more than enough to destroy it
  int hits_to_destroy;  // the message that destroys it
  // Expected numbers of vehicle_explosion and humvee_wreck objects once the vehicle is gone.
  int explosions, wrecks;
};

class VehicleKills : public VehicleTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(VehicleKills, EachRoadCountsTheVehicleOnce) {
  const KillCase c = GetParam();
  GameObject& o = c.is_heli ? heli(0) : humvee(0);
  Ref<GameObject> alive(&o);
  w.step();
  // Stays 0 if the vehicle survives every message, which matches no case, because the smallest
  // hits_to_destroy is 1.
  int destroyed_at = 0;
  // The loop ends with the message that destroys the vehicle, so o is not used afterwards and
  // c.hits is just an upper limit. No frame runs between messages, so the Ref has to turn false
  // during the send itself.
  for (int i = 1; i <= c.hits && alive; ++i) {
    w->send(o, Name(c.message), c.arg);
    if (!alive) destroyed_at = i;
  }
  EXPECT_EQ(destroyed_at, c.hits_to_destroy);
  // Both counters are checked, so a helicopter booked as a humvee would fail as well as one
  // counted twice.
  EXPECT_EQ(mission_state().heli_destroyed, c.is_heli ? 1 : 0);
  EXPECT_EQ(mission_state().humvee_destroyed, c.is_heli ? 0 : 1);
  EXPECT_EQ(count_named("vehicle_explosion"), c.explosions);
  EXPECT_EQ(count_named("humvee_wreck"), c.wrecks);
}

// The humvee rows follow the same below-zero rule: 50 hits of 2 make 100 and it still drives, and
// the 51st makes 102. Gunfire needs as many hits as projectiles do, although its argument is much
// larger. A rocket leaves no vehicle_explosion for either vehicle, and a humvee leaves one wreck
// by each road while a helicopter leaves none.
INSTANTIATE_TEST_SUITE_P(
    Roads, VehicleKills,
    ::testing::Values(
        // 24 health: 12 hits of 2 leave 0 and it still flies; the 13th takes it below 0.
        KillCase{"heli_projectiles", true, "damage", Value(2), 20, 13, 1, 0},
        KillCase{"heli_gunfire", true, "damage_is", Value(30.0f), 20, 13, 1, 0},
        KillCase{"heli_air_strike", true, "damage", Value(1000), 3, 1, 1, 0},
        KillCase{"heli_rocket", true, "explode", Value(), 3, 1, 0, 0},
        KillCase{"humvee_projectiles", false, "damage", Value(2), 60, 51, 1, 1},
        KillCase{"humvee_gunfire", false, "damage_is", Value(130.0f), 60, 51, 1, 1},
        KillCase{"humvee_air_strike", false, "damage", Value(1000), 3, 1, 1, 1},
        KillCase{"humvee_rocket", false, "explode", Value(), 3, 1, 0, 1}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(VehicleTest, MixedHitsAfterDestructionCountNothingMore) {
  GameObject& h = heli(0);
  GameObject& v = humvee(1);
  w.step();
  // Both controllers are fetched while the vehicles live, because the direct calls below reach
  // them after destruction. No step may come in between, since these pointers are good only until
  // the objects are freed.
  auto* hc = h.get_component<HeliController>();
  auto* vc = v.get_component<HumveeController>();
  // Takes 20 of the helicopter's 24 health, so the rocket that follows is what destroys it.
  w->send(h, "damage"_n, Value(20));
  w->send(h, "explode"_n);
  // A message that comes in the same frame, before the object is freed, finds it destroyed.
  hc->damage(1000);
  hc->explode();
  // The first call destroys the humvee; the rocket and the gun hit after it must add neither a
  // count nor a second wreck.
  vc->damage(1000);
  vc->explode();
  vc->gun_hit(30);
  EXPECT_EQ(mission_state().heli_destroyed, 1);
  EXPECT_EQ(mission_state().humvee_destroyed, 1);
  EXPECT_EQ(count_named("humvee_wreck"), 1);
}

TEST_F(VehicleTest, WithoutPositionsAVehicleLogsAndStaysPut) {
  // The holders go, and a frame passes, before the vehicles are spawned, so neither vehicle ever
  // sees a point to head for.
  w->destroy(*root("hover"));
  w->destroy(*root("humvee_end"));
  w.step();
  GameObject& h = heli(0, {0, 14, 30});
  GameObject& v = humvee(0, {0, 0, 5});
  w.step(30);
  EXPECT_TRUE(
      w.log().contains("heli_controller: no hover points (heli_dest_pos); hovering where it is"));
  EXPECT_TRUE(
      w.log().contains("humvee_controller: no end points (humvee_end_pos); standing where it is"));
  // Compared exactly, so even a slight drift over the 30 frames would fail.
  EXPECT_EQ(h.transform().position(), (Vec3{0, 14, 30}));
  EXPECT_FALSE(v.get_component<HumveeController>()->is_moving());
}

// Two humvees whose routes cross. In a lane too narrow to pass, head-on, one gives way and both
// open fire; on open ground neither gives way and each stops short of its own end point.
struct CrossingCase {
  // Also forms the nav mesh layout_id and the test suffix, so renaming a case changes both.
  const char* name;
  float lane_width;  // 0: open ground
  // Index i is the humvee's number in both arrays: it starts at from[i], and to[i] becomes the end
  // point that its spawn id i selects.
  Vec3 from[2];
  Vec3 to[2];
  // When false, only stopping and opening fire are checked, as the humvee that gives way may halt
  // far from its end.
  bool both_reach_their_end;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CrossingCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CrossingCase& c, std::ostream* os) {
  *os << c.name;
}

class HumveeCrossing : public fixtures::EnemyTest,
                       public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(HumveeCrossing, NeitherJamsTheOther) {
  const CrossingCase& c = GetParam();
  json ground = json::array();
  // The box is 1 high and centred at y -0.5, which puts its top at 0, the height at which the
  // humvees spawn. It reaches 20 units each way, beyond the farthest route end at 17.
  ground.push_back({{"name", "ground"},
                    {"transform", {{"position", {0, -0.5, 0}}}},
                    {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}});
  if (c.lane_width > 0) {
    // Each wall is 1 thick and its centre is moved out by half of that, so the inner faces are
    // exactly lane_width apart. For 3.5 the centres are at z -2.25 and 2.25 and the faces at -1.75
    // and 1.75. The walls run from x -18 to 18, past both ends of the lane.
    for (float side : {-1.0f, 1.0f})
      ground.push_back({{"name", side < 0 ? "wall_s" : "wall_n"},
                        {"transform", {{"position", {0, 1, side * (c.lane_width / 2 + 0.5f)}}}},
                        {"components", {{{"type", "BoxCollider"}, {"size", {36, 2, 1}}}}}});
  }
  const std::string layout = std::string("humvee_crossing_") + c.name;
  json children = json::array(), starts = json::array(), ends = json::array();
  for (int i = 0; i < 2; ++i) {
    children.push_back(at("e" + std::to_string(i), c.to[i]));
    ends.push_back("ends/e" + std::to_string(i));
  }
  scene({{{"name", "floor_env"},
          {"components", {{{"type", "NavMeshSurface"}, {"layout_id", layout}}}},
          {"children", ground}},
         tagged("player", "Player", {0, 5, -15}),
         {{"name", "ends"},
          {"tag", "humvee_end_pos"},
          {"components", {{{"type", "class_of_trans"}, {"trasn", ends}}}},
          {"children", children}}});
  HumveeController* cars[2] = {};
  // Both humvees are spawned and have their ids before the first step, so they set off in the same
  // frame and meet on the way.
  for (int i = 0; i < 2; ++i) {
    GameObject& o = spawn({{"template", "humvee"},
                           {"transform", {{"position", {c.from[i].x, c.from[i].y, c.from[i].z}}}}});
    w->send(o, "set_spawn_id"_n, Value(i));
    cars[i] = o.get_component<HumveeController>();
  }
  w.step();
  // Without this, a humvee that never set off would pass the later check that it is no longer
  // driving.
  ASSERT_TRUE(cars[0]->is_moving() && cars[1]->is_moving());
  w.run_for(20);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(cars[i]->is_moving()) << "humvee " << i << " still driving";
    auto* gun = cars[i]->game_object().get_component_in_children<EnemyGun>();
    EXPECT_TRUE(gun && gun->can_fire()) << "humvee " << i << " never opened fire";
    const float left = distance(cars[i]->transform().position(), c.to[i]);
    if (c.both_reach_their_end) {
      EXPECT_LE(left, cars[i]->stopping_distance() + 0.5f) << "humvee " << i << " gave way";
    }
  }
}

// In the lane both drive along z 0 in opposite directions. On open ground the routes are the two
// diagonals of a square; each is about 42.4 long and they cross at the origin, halfway for both,
// so the humvees get there at about the same time.
INSTANTIATE_TEST_SUITE_P(Routes, HumveeCrossing,
                         ::testing::Values(CrossingCase{"head_on_in_a_lane",
                                                        3.5f,
                                                        {{-17, 0, 0}, {17, 0, 0}},
                                                        {{17, 0, 0}, {-17, 0, 0}},
                                                        false},
                                           CrossingCase{"crossing_on_open_ground",
                                                        0.0f,
                                                        {{-15, 0, -15}, {15, 0, -15}},
                                                        {{15, 0, 15}, {-15, 0, 15}},
                                                        true}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// The mission's end waits for the level's vehicle quotas, and the coins pay for each vehicle.
TEST_F(VehicleTest, MissionIsWonOnlyOnceBothQuotasAreDestroyedAndPaysForThem) {
  // Level 3 picks the last entry of each list below: no waves, one helicopter and one humvee.
  fresh_mission(3);
  json gui = hud();
  gui["components"].push_back({{"type", "GameManager"}});
  scene({{{"name", "spawner"},
          {"tag", "enemy_spawner"},
          {"components",
           {{{"type", "enemy_spawner"},
             {"number_of_waves", {0, 0, 0, 0}},
             {"max_number_of_waves", {0, 3, 3, 3}},
             {"number_of_helis", {0, 0, 0, 1}},
             {"number_of_humvees", {0, 0, 0, 1}}}}}},
         gui});
  // With no waves the spawner releases nothing, so the vehicles that fill the quotas are spawned
  // by hand.
  GameObject& h = heli(0);
  GameObject& v = humvee(0);
  auto* manager = root("hud")->get_component<MissionManager>();
  w.run_for(2);
  // The waves are already done here, so only the two vehicles still hold back the end of the
  // mission.
  ASSERT_TRUE(mission_state().waves_completed);
  EXPECT_EQ(manager->max_heli(), 1);
  EXPECT_EQ(manager->max_humvee(), 1);
  w->send(h, "explode"_n);
  // Gives the manager two seconds in which it could wrongly end the mission with one quota still
  // open.
  w.run_for(2);
  EXPECT_FALSE(manager->is_game_end()) << "won with the humvee still driving";
  w->send(v, "damage"_n, Value(1000));
  w.run_for(1);
  EXPECT_TRUE(manager->is_game_end());
  EXPECT_TRUE(manager->is_game_status());
  EXPECT_EQ(mission_state().heli_destroyed, 1);
  EXPECT_EQ(mission_state().humvee_destroyed, 1);
  // One payment for each vehicle. A vehicle paid twice or left out would change the total of 15.
  EXPECT_EQ(root("hud")->get_component<MissionHud>()->total_coins(), 10 + 5);
}

}  // namespace
}  // namespace corvane::game
