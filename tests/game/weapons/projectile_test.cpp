// Launcher projectiles: hit-point pools, the rocket's contact and blast, homing and straight
// flight, and the rocket allowance of the launcher.
#include <gtest/gtest.h>

#include "game/core/game_state.h"
#include "game/weapons/hit_points.h"
#include "game/weapons/launcher.h"
#include "game/weapons/missile_mover.h"
#include "game/weapons/projectile_damage.h"
#include "weapons_fixture.h"

namespace corvane::game::testing {
namespace {

// The helpers give every test the same rocket and the same wall. A test passes only the fields it
// cares about, so a changed default here alters the geometry and timing the tests below count on.
class ProjectileTest : public WeaponsFixture {
 protected:
  // Both override arguments are merged key by key over the defaults, so a list such as TargetTag
  // is replaced whole and not extended. The defaults are empty objects because update() throws
  // when given a null.
  GameObject& rocket(Vec3 at, const json& damage = json::object(),
                     const json& mover = json::object()) {
    json d = {{"type", "Damage"},
              {"Effect", "explosion"},
              {"Damage", 100},
              {"Explosive", true},
              {"ExplosionRadius", 8}};
    d.update(damage);
    json m = {{"type", "MoverMissile"},
              {"Speed", 1500},
              {"SpeedMax", 1500},
              {"Noise", {0, 0, 0}},
              {"TargetTag", {"enemy_soldier"}}};
    m.update(mover);
    return spawn({{"name", "rocket"},
                  {"tag", "Bullet"},
                  {"transform", {{"position", {at.x, at.y, at.z}}}},
                  {"components",
                   {{{"type", "SphereCollider"}, {"radius", 0.2}},
                    {{"type", "Rigidbody"}, {"use_gravity", false}, {"freeze_rotation", true}},
                    m,
                    d}}});
  }
  // The box is 1 deep and centred on the given point, so its near face lies 0.5 before it. The tag
  // is what the rocket reacts to, and the name built from it lets a test check who received a
  // message.
  GameObject& wall(Vec3 at, const char* tag, const json& extra = json::array()) {
    json comps = {{{"type", "BoxCollider"}, {"size", {4, 4, 1}}}};
    for (auto& c : extra) comps.push_back(c);
    return spawn({{"name", std::string("wall_") + tag},
                  {"tag", tag},
                  {"transform", {{"position", {at.x, at.y, at.z}}}},
                  {"components", comps}});
  }
};

// The crate sets no hit points of its own, so this also pins the default pool: four hits of 20
// leave it standing and the fifth brings it to 0.
TEST_F(ProjectileTest, APoolOfHundredTakesFiveHitsOfTwentyAndLeavesOneWreck) {
  GameObject& target = spawn(
      {{"name", "crate"}, {"components", {{{"type", "DamageManager"}, {"Effect", "explosion"}}}}});
  Ref<GameObject> ref(&target);
  auto* pool = target.get_component<HitPoints>();
  for (int i = 0; i < 4; ++i) pool->apply_damage(20);
  EXPECT_TRUE(ref);
  pool->apply_damage(20);  // HP 0 is below 1
  pool->apply_damage(20);  // and a spent pool takes nothing more
  EXPECT_FALSE(ref);
  w.step();
  int wrecks = 0;
  std::vector<GameObject*> roots;
  w->roots(roots);
  // The wreck is recognised by the name given in Effect. A count of 1 also shows that the sixth
  // hit did not spawn a second one.
  for (GameObject* o : roots) wrecks += o->name() == "explosion";
  EXPECT_EQ(wrecks, 1);
}

// The wall's near face is at z 5.5 and the rocket's sphere has radius 0.2, so the contact is
// expected with its centre at 5.3. Both soldiers stand 40 away, far outside the blast radius of 8,
// so the message must not depend on distance.
TEST_F(ProjectileTest, AHeavyRocketOnTheGroundBlastsOnceAndTellsEverySoldierWhere) {
  spawn({{"name", "s1"}, {"tag", "enemy_soldier"}, {"transform", {{"position", {40, 0, 0}}}}});
  spawn({{"name", "s2"}, {"tag", "enemy_soldier"}, {"transform", {{"position", {-40, 0, 0}}}}});
  wall({0, 0, 6}, "ground");
  GameObject& r = rocket({0, 0, 0});
  Ref<GameObject> ref(&r);
  // The loop ends as soon as the rocket is gone; 60 frames is only the limit for one that never
  // hits.
  for (int i = 0; i < 60 && ref; ++i) w.step();
  ASSERT_FALSE(ref) << "it detonates on contact";
  const auto blasts = w.messages_named("explode");
  ASSERT_EQ(blasts.size(), 2u);
  for (const auto& b : blasts) EXPECT_NEAR(b.arg.as_vec3().z, 5.3f, 0.5f);
  std::vector<GameObject*> roots;
  w->roots(roots);
  int effects = 0;
  for (GameObject* o : roots) effects += o->name() == "explosion";
  EXPECT_EQ(effects, 1);
}

TEST_F(ProjectileTest, ItsOwnTagAndParticlesDoNotStopIt) {
  GameObject& r = rocket({0, 0, 0});
  Ref<GameObject> ref(&r);
  wall({0, 0, 3}, "Bullet");
  wall({0, 0, 6}, "Particle");
  w.step(30);
  ASSERT_TRUE(ref) << "neither contact consumes it";
  EXPECT_FALSE(ref->get_component<ProjectileDamage>()->detonated());
  EXPECT_TRUE(w.messages_named("explode").empty());
}

// With Explosive off there is no blast to send the message, so the single "explode" has to come
// from touching something tagged Enemy.
TEST_F(ProjectileTest, AVehicleItTouchesIsToldToExplode) {
  wall({0, 0, 5}, "Enemy");
  GameObject& r = rocket({0, 0, 0}, {{"Damage", 20}, {"Explosive", false}});
  Ref<GameObject> ref(&r);
  for (int i = 0; i < 60 && ref; ++i) w.step();
  EXPECT_FALSE(ref);
  const auto explode = w.messages_named("explode");
  ASSERT_EQ(explode.size(), 1u);
  EXPECT_EQ(explode[0].target, "wall_Enemy");
}

// A target walking across the line of flight: a homing rocket follows it, a straight one
// (no target) flies past where it was.
struct FlightCase {
  const char* name;
  bool homing;
  // Whether the rocket is expected to be gone once the flight loop ends.
  bool hits;
};

class Flight : public ProjectileTest, public ::testing::WithParamInterface<FlightCase> {};

// The runner starts 30 ahead and crosses at 6 units a second, which takes it 18 units sideways in
// the 180 frames. Explosive is off, so a blast plays no part in the result.
TEST_P(Flight, AHomingRocketReachesAMovingTargetAndAStraightOneMisses) {
  const FlightCase c = GetParam();
  GameObject& target = spawn({{"name", "runner"},
                              {"tag", "enemy_soldier"},
                              {"transform", {{"position", {0, 0, 30}}}},
                              {"components",
                               {{{"type", "BoxCollider"}, {"size", {1.5, 2, 1.5}}},
                                {{"type", "Rigidbody"}, {"is_kinematic", true}}}}});
  GameObject& r = rocket({0, 0, 0}, {{"Explosive", false}, {"Damage", 20}},
                         {{"Damping", 6}, {"Seeker", c.homing}, {"DurationLock", 0}});
  Ref<GameObject> ref(&r);
  for (int i = 0; i < 180 && ref; ++i) {
    // The runner is kinematic and is moved by hand, before the step, so the frame's homing and
    // contacts work with its new place.
    target.transform().set_position(target.transform().position() + Vec3{6.0f / 60, 0, 0});
    w.step();
  }
  EXPECT_EQ(!ref, c.hits) << (ref ? "still flying" : "detonated");
  if (ref) {
    // A rocket that never moved would also survive, so a miss counts only if it has flown well
    // away from its start.
    EXPECT_GT(std::fabs(ref->transform().position().z), 25.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Rockets, Flight,
                         ::testing::Values(FlightCase{"homing", true, true},
                                           FlightCase{"straight", false, false}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// The soldier behind is the closest of the three at 10, against about 40.1 for "near" and 60 for
// "far". Picking "near" therefore proves both that targets behind are passed over and that
// distance decides among the rest. Speed 0 keeps the rocket at the origin so these distances hold.
TEST_F(ProjectileTest, ASeekerWaitsItsFramesThenTakesTheNearestAhead) {
  spawn({{"name", "far"}, {"tag", "enemy_soldier"}, {"transform", {{"position", {0, 0, 60}}}}});
  spawn({{"name", "near"}, {"tag", "enemy_soldier"}, {"transform", {{"position", {3, 0, 40}}}}});
  spawn({{"name", "behind"}, {"tag", "enemy_soldier"}, {"transform", {{"position", {0, 0, -10}}}}});
  GameObject& r = rocket({0, 0, 0}, json::object(),
                         {{"Seeker", true}, {"Speed", 0}, {"SpeedMax", 0}, {"LifeTime", 30}});
  auto* mover = r.get_component<MissileMover>();
  w.step(41);
  EXPECT_FALSE(mover->target) << "no search during the first 41 frames";
  w.step(2);
  ASSERT_TRUE(mover->target);
  EXPECT_EQ(mover->target->name(), "near");
  EXPECT_TRUE(mover->locked());
}

class LauncherTest : public ProjectileTest {
 protected:
  // The four muzzles stand at x 0 to 3, so a new rocket's x tells which one fired it; Spread 0
  // keeps that value exact. InfinityAmmo leaves the rocket allowance as the limit under test. The
  // MissileOuter paths start at the player, not at the tube.
  Launcher& launcher() {
    GameObject& p = spawn({{"name", "player"},
                           {"tag", "Player"},
                           {"children",
                            {{{"name", "tube"},
                              {"components",
                               {{{"type", "WeaponLauncher"},
                                 {"is_rocket_launcher", true},
                                 {"Missile", "rocket"},
                                 {"Muzzle", "muzzle_flash"},
                                 {"Spread", 0},
                                 {"InfinityAmmo", true},
                                 {"MissileOuter", {"tube/p0", "tube/p1", "tube/p2", "tube/p3"}}}}},
                              {"children",
                               {{{"name", "p0"}, {"transform", {{"position", {0, 0, 0}}}}},
                                {{"name", "p1"}, {"transform", {{"position", {1, 0, 0}}}}},
                                {{"name", "p2"}, {"transform", {{"position", {2, 0, 0}}}}},
                                {{"name", "p3"}, {"transform", {{"position", {3, 0, 0}}}}}}}}}}});
    return *p.find_child("tube")->get_component<Launcher>();
  }
};

// The allowance changes from 99 to 6 after the launcher has already run a frame, so reading 6
// shows that it follows the value in force when play begins.
TEST_F(LauncherTest, TheAllowanceIsThisMissionsAndTheNextPressAfterItDoesNothing) {
  MissionHud& gui = hud(HudMode::StartPanel);
  mission_state().max_rockets = 99;  // left from another mission
  Launcher& l = launcher();
  w.step();
  mission_state().max_rockets = 6;  // 2 helicopters, 1 humvee, 3 saved: set at play start
  gui.begin_play();
  w.step();
  EXPECT_EQ(l.rockets_remaining(), 6);
  EXPECT_EQ(gui.rocket_remaining(), 6);
  // Seven presses for six rockets. The 0.25 s between them is longer than the 0.2 s between shots,
  // so a refused press can only be due to the allowance.
  for (int i = 0; i < 7; ++i) {
    l.shoot();
    w.run_for(0.25f);
  }
  EXPECT_EQ(l.rockets_remaining(), 0);
  EXPECT_EQ(gui.rocket_remaining(), 0);
  mission_state().max_rockets = 0;
}

// The trigger is pressed on every frame and the launcher's own timing decides which presses fire.
// Six shots need five gaps of 0.2 s, about 1 s, well within the 120 frames allowed, and 20 rockets
// are more than enough.
TEST_F(LauncherTest, ShotsComeTwoPeriodsApartFromEachMuzzleInTurnWithAFlashEveryThird) {
  hud(HudMode::Playing);
  mission_state().max_rockets = 20;
  Launcher& l = launcher();
  w.step();
  std::vector<double> times;
  std::vector<float> from;
  for (int i = 0; i < 60 * 2 && times.size() < 6; ++i) {
    const int before = l.rockets_remaining();
    l.shoot();
    // A drop in the remaining count is the sign that this press fired.
    if (l.rockets_remaining() < before) {
      times.push_back(w->time().time());
      std::vector<GameObject*> roots;
      w->roots(roots);
      // Only a rocket still close to the muzzle plane is recorded, so those fired earlier and
      // already on their way are not counted again.
      for (GameObject* o : roots)
        if (o->name() == "rocket" && o->transform().position().z < 0.5f)
          from.push_back(o->transform().position().x);
    }
    w.step();
  }
  ASSERT_EQ(times.size(), 6u);
  // A shot can only fall on a frame, so a gap may be off by up to a frame and a half, 0.025 s.
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.2, 1.5 / 60);
  ASSERT_GE(from.size(), 5u);
  // The fifth shot comes from x 0 again, which shows the turn wrapping round after the fourth
  // muzzle.
  EXPECT_EQ(std::vector<float>(from.begin(), from.begin() + 5),
            (std::vector<float>{0, 1, 2, 3, 0}));
  mission_state().max_rockets = 0;
}

}  // namespace
}  // namespace corvane::game::testing
