/*
 * Tests enemy fire in two layers: single bullets and rockets sent toward a point, and the gun that
 * creates them. The shot tests spawn a template, give it a target and step frames, then read the
 * recorded messages and see which objects are left. The gun tests build a helicopter, a player and
 * a HUD, and check when the gun fires, where it aims and how it switches between bullets and
 * rockets. That switch is drawn at random, so the tests concerned reseed the generator or go on
 * until the mode they need has come up.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/core/game_state.h"
#include "game/enemies/enemy_bullet.h"
#include "game/enemies/enemy_gun.h"
#include "game/mission/mission_hud.h"
#include "tests/game/enemies/enemy_fixtures.h"
#include "tests/game/mission/hud_modes.h"

namespace corvane::game {
namespace {

using fixtures::json;

class FireTest : public fixtures::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    // PassThrough expects a bullet damage of 2, the value for level 1, so a higher level set by
    // DamageByLevel must not carry over.
    fresh_mission(1);
  }
  // The shipped bullet or rocket, aimed as its creator aims it.
  EnemyBullet* shot(bool rocket, Vec3 from, Vec3 to) {
    GameObject& o = spawn({{"template", rocket ? "enemy_rocket" : "enemy_bullet"},
                           {"transform", {{"position", {from.x, from.y, from.z}}}}});
    auto* m = o.get_component<EnemyBullet>();
    // The target is set before any frame runs, so the first update already knows where to fly. A
    // template without the component gives null.
    if (m) m->set_target(to);
    return m;
  }
  // The player's volume: a man-sized box at the origin.
  GameObject& player() {
    // The box reaches from the ground to 1.8 and 0.4 to each side, so shots flying at height 1
    // along its centre pass through it.
    return spawn(
        {{"name", "Player"},
         {"tag", "Player"},
         {"components",
          {{{"type", "BoxCollider"}, {"center", {0, 0.9, 0}}, {"size", {0.8, 1.8, 0.8}}}}}});
  }
};

struct LevelCase {
  int32_t level;
  float damage;
};

class DamageByLevel : public FireTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(DamageByLevel, BulletDamageFollowsTheLevelAndRocketsKeepTheirOwn) {
  process_state().level_no = GetParam().level;
  EnemyBullet* bullet = shot(false, {0, 0, 0}, {0, 0, 100});
  EnemyBullet* rocket = shot(true, {0, 0, 0}, {0, 0, 100});
  ASSERT_TRUE(bullet && rocket);
  // Read before the first frame, so it can be compared after the step by which the bullet has
  // taken its level's damage.
  const float rocket_damage = rocket->damage;
  w.step();
  EXPECT_FLOAT_EQ(bullet->damage, GetParam().damage);
  EXPECT_FLOAT_EQ(rocket->damage, rocket_damage);
}

// The pairs 5 and 6, and 9 and 10, each straddle a rise in damage, and 31 shows that it is still 5
// far beyond level 10.
INSTANTIATE_TEST_SUITE_P(Levels, DamageByLevel,
                         ::testing::Values(LevelCase{1, 2}, LevelCase{5, 2}, LevelCase{6, 3},
                                           LevelCase{9, 4}, LevelCase{10, 5}, LevelCase{31, 5}));

TEST_F(FireTest, BulletFliesAtItsSpeedAndGoesAtItsTarget) {
  EnemyBullet* bullet = shot(false, {0, 0, 0}, {0, 0, 10});
  Ref<GameObject> ref(&bullet->game_object());
  w.step();
  // At 150 units a second, one frame of 1/60 second covers 2.5 units.
  EXPECT_NEAR(ref->transform().position().z, 150.0f / 60.0f, 1e-3f);
  // It faces where it flies.
  EXPECT_NEAR(ref->transform().forward().z, 1.0f, 1e-4f);
  // The target is 10 units away, four frames of flight, so the bullet must have arrived and been
  // removed by now.
  w.step(10);
  EXPECT_FALSE(ref);
}

TEST_F(FireTest, TheOriginIsATargetLikeAnyOther) {
  // A bullet that took a zero vector to mean "no target" would not end its flight here.
  EnemyBullet* bullet = shot(false, {0, 0, 5}, {0, 0, 0});
  Ref<GameObject> ref(&bullet->game_object());
  w.step(10);
  EXPECT_FALSE(ref);
}

// A fast shot through the player's volume, with the engine's swept trigger test: one hit per
// pass, however far it moves in a physics step.
struct PassCase {
  const char* name;
  float offset_x;  // of the flight line from the player's centre
  int hits;
};

class PassThrough : public FireTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassThrough, AFastShotThroughThePlayerSendsExactlyOneMakeDamage) {
  const PassCase c = GetParam();
  player();
  EnemyBullet* m = shot(false, {c.offset_x, 1, -40}, {c.offset_x, 1, 40});
  ASSERT_NE(m, nullptr);
  Ref<GameObject> ref(&m->game_object());
  // The 80 units take 32 frames at 2.5 units each, so 60 are enough. One such step is about three
  // times the depth of the player's box, which a test of end positions alone could jump over.
  w.step(60);
  EXPECT_FALSE(ref) << "the shot flies on to its target point and is removed there";
  const auto hits = w.messages_named("make_damage");
  ASSERT_EQ(static_cast<int>(hits.size()), c.hits);
  for (const auto& h : hits) {
    EXPECT_EQ(h.target, "Player");
    EXPECT_FLOAT_EQ(h.arg.as_float(), 2.0f);
  }
  EXPECT_TRUE(w.messages_named("show_explosion").empty());
}

// The grazing line runs at 0.45, just outside the box's half width of 0.4, so it hits because the
// shot has a width of its own.
INSTANTIATE_TEST_SUITE_P(Shots, PassThrough,
                         ::testing::Values(PassCase{"through", 0, 1}, PassCase{"grazing", 0.45f, 1},
                                           PassCase{"beside", 2.0f, 0}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(FireTest, ARocketThroughThePlayerHurtsAndDetonatesOnce) {
  player();
  EnemyBullet* m = shot(true, {0, 1, -40}, {0, 1, 40});
  ASSERT_NE(m, nullptr);
  Ref<GameObject> rocket(&m->game_object());
  // Many draws of the one-in-four landing hurt: none may ever come on top of the contact.
  for (int i = 0; i < 60 && rocket; ++i) w.step();
  EXPECT_FALSE(rocket) << "the contact detonates it; it never flies on to its target point";
  EXPECT_EQ(count_named("explosion"), 1);
  // Another second of frames would bring out a late second hit or explosion.
  w.step(60);
  const auto hits = w.messages_named("make_damage");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_FLOAT_EQ(hits[0].arg.as_float(), 10.0f);
  EXPECT_EQ(w.messages_named("Active").size(), 1u);
  // On contact it shows its explosion, then detonates: one effect.
  std::vector<std::string> own;
  // The list keeps the order of sending, so the comparison checks the sequence as well as the
  // count. Messages to other receivers are left out.
  for (const auto& msg : w.messages())
    if (msg.target == "enemy_rocket" &&
        (msg.message == "show_explosion" || msg.message == "Active"))
      own.push_back(msg.message);
  EXPECT_EQ(own, (std::vector<std::string>{"show_explosion", "Active"}));
}

TEST_F(FireTest, RocketExplodesWhereItLandsAndSometimesHurts) {
  // The player stands 50 units off the flight line, so any hurt comes from the draw made on
  // landing and not from contact.
  spawn(fixtures::EnemyTest::tagged("Player", "Player", {50, 0, 0}));
  int explosions = 0, hurts = 0;
  for (int i = 0; i < 80; ++i) {
    // Clearing each round keeps the totals from adding earlier rockets again.
    w.clear_messages();
    shot(true, {0, 0, 0}, {0, 0, 1});
    w.step(3);
    explosions += static_cast<int>(w.messages_named("show_explosion").size());
    for (const auto& m : w.messages_named("make_damage")) {
      // Landing hurts for 7 and contact for 10, so the amount tells which of the two happened.
      EXPECT_FLOAT_EQ(m.arg.as_float(), 7.0f);
      ++hurts;
    }
  }
  EXPECT_EQ(explosions, 80);
  // One in four of 80 rockets gives 20 hurts on average, and the bounds leave wide room for chance
  // on both sides.
  EXPECT_GT(hurts, 5);
  EXPECT_LT(hurts, 40);
  EXPECT_EQ(count_named("enemy_rocket"), 0);
}

class WeaponTest : public FireTest {
 protected:
  // A helicopter's gun: the weapon object under the vehicle's root.
  EnemyGun* weapon(bool rockets, float rate, float min_distance = 0) {
    scene({tagged("Player", "Player", {0, 0, 40}),
           hud(),
           tagged("Main Camera", "MainCamera"),
           {{"name", "heli"},
            {"tag", "Enemy"},
            {"transform", {{"position", {0, 10, 0}}}},
            {"children",
             {{{"name", "weapon"},
               {"components",
                {{{"type", "enemy_weapon_controller"},
                  {"has_rocket", rockets},
                  {"fire_rate", rate},
                  {"min_distance", min_distance},
                  {"bullet_prefab", "enemy_bullet"},
                  {"rocket_prefab", "enemy_rocket"},
                  {"bullet_pos", "heli/weapon/muzzle"}}}},
               {"children", {at("muzzle", {0, 0, 1})}}}}}}});
    // Some tests clear the scene and build it again, which leaves the earlier HUD pointer stale,
    // so it is looked up on every build.
    gui = root("hud")->get_component<MissionHud>();
    return root("heli")->find_child("weapon")->get_component<EnemyGun>();
  }
  MissionHud* gui = nullptr;
};

TEST_F(WeaponTest, ARocketWeaponDrawsItsFirstModeAtStart) {
  std::set<bool> modes;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    w->clear_scene();
    w.step();
    // Seeding just before the build makes each round's draw repeatable, and the sixteen seeds
    // together must produce both modes.
    Random::seed(seed);
    EnemyGun* c = weapon(true, 0.5f);
    w.step();
    EXPECT_FLOAT_EQ(c->simple_fire_rate, 0.5f);
    // The configured rate stays in simple_fire_rate, while fire_rate holds the interval of the
    // current mode, which is 3 seconds for rockets.
    EXPECT_FLOAT_EQ(c->fire_rate, c->fire_rocket_on() ? 3.0f : 0.5f);
    modes.insert(c->fire_rocket_on());
  }
  EXPECT_EQ(modes.size(), 2u);
}

TEST_F(WeaponTest, ARocketWeaponDrawsANewModeAfterEveryRocketAndEveryFiftyBullets) {
  EnemyGun* c = weapon(true, 0.5f);
  w.step();
  // Each mode period from its draw to the next, until both modes have had one.
  std::set<bool> modes;
  for (int period = 0; period < 16 && modes.size() < 2; ++period) {
    const bool rocket_mode = c->fire_rocket_on();
    const int shots_before_draw = rocket_mode ? 1 : 50;
    ASSERT_EQ(c->number_of_fire(), 0);
    int draws = 0;
    for (int i = 0; i < shots_before_draw; ++i) {
      // Waits slightly longer than the current interval, since a call to shoot() before the shot
      // is due would not count. The interval is read anew each time because a draw can change it.
      w.run_for(c->fire_rate + 0.05f);  // the next shot is due
      const bool before = c->fire_rocket_on();
      const float rate_before = c->fire_rate;
      c->shoot();
      // A counter back at 0 right after a shot is the sign of a new draw. After any other shot,
      // mode and interval must be unchanged.
      if (c->number_of_fire() == 0) ++draws;
      if (c->number_of_fire() != 0) {
        EXPECT_EQ(c->fire_rocket_on(), before);
        EXPECT_FLOAT_EQ(c->fire_rate, rate_before);
      }
    }
    // One draw per period, together with the 0 asserted at the start of the next, places the draw
    // on the period's last shot.
    EXPECT_EQ(draws, 1) << (rocket_mode ? "rocket mode" : "bullet mode");
    modes.insert(rocket_mode);
  }
  EXPECT_EQ(modes.size(), 2u);
}

class ModeGate : public WeaponTest, public ::testing::WithParamInterface<HudMode> {};

TEST_P(ModeGate, OnlyPlayingModeFires) {
  EnemyGun* c = weapon(false, 0.1f);
  w.step();
  testing::enter_mode(*gui, GetParam());
  w->send(c->game_object(), "start_firing"_n);
  // Bullets are noted frame by frame because one can reach its target and vanish during the run,
  // which a count at the end would miss.
  std::set<uint64_t> made;
  for (int i = 0; i < 60; ++i) {
    w.step();
    note_made("enemy_bullet", made);
  }
  if (GetParam() == HudMode::Playing) {
    // One second at an interval of 0.1 allows about 10 shots, and the lower bound leaves room for
    // intervals that end between frames.
    EXPECT_GE(made.size(), 8u);
    EXPECT_LE(made.size(), 10u);
  } else {
    EXPECT_EQ(made.size(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeGate,
                         ::testing::Values(HudMode::StartPanel, HudMode::Playing, HudMode::Paused,
                                           HudMode::Ended),
                         [](const auto& test_case) {
                           return std::string(name_of(test_case.param));
                         });

TEST_F(WeaponTest, AimIsNeverBelowOrLeftOfThePlayersStartAndHeavyFireIsCuedOnce) {
  // A seed whose first mode draw is bullets.
  EnemyGun* c = nullptr;
  // Stops at the first seed that draws bullets. If none of the sixteen does, the assertion after
  // the loop fails.
  for (uint64_t seed = 1; seed <= 16 && !(c && !c->fire_rocket_on()); ++seed) {
    w->clear_scene();
    w.step();
    Random::seed(seed);
    c = weapon(true, 0.05f);
    w.step();
  }
  ASSERT_FALSE(c->fire_rocket_on());
  ASSERT_FLOAT_EQ(c->fire_rate, c->simple_fire_rate);
  c->start_firing();
  std::set<uint64_t> made;
  for (int i = 0; i < 60; ++i) {
    w.step();
    note_made("enemy_bullet", made);
    std::vector<GameObject*> roots;
    w->roots(roots);
    // The list can still hold objects that are already destroyed, so these are passed over before
    // their components are looked up.
    for (GameObject* o : roots)
      if (auto* m = o->destroyed() ? nullptr : o->get_component<EnemyBullet>()) {
        // The player starts at (0, 0, 40). The aim is spread by 0 to 3 in x and y, while z stays
        // exactly on him.
        EXPECT_GE(m->target().x, 0.0f);
        EXPECT_LE(m->target().x, 3.0f);
        EXPECT_GE(m->target().y, 0.0f);
        EXPECT_LE(m->target().y, 3.0f);
        EXPECT_FLOAT_EQ(m->target().z, 40.0f);
      }
  }
  // An interval of 0.05 is three frames, so a second brings up to about 20 bullets, well short of
  // the 50 after which a new mode is drawn. The cue must sound once for all of them.
  EXPECT_GT(made.size(), 10u);
  EXPECT_EQ(w.messages_named("play_under_heavy_fire").size(), 1u);
}

struct RangeCase {
  float min_distance;
  bool fires;
};

class RangeTest : public WeaponTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeTest, ItSwitchesItselfOnOnlyWhenThePlayerIsInRange) {
  // The player is 41.2 units from the vehicle's root.
  EnemyGun* c = weapon(false, 0.1f, GetParam().min_distance);
  // No firing message is sent, so can_fire() can become true only through the gun's own range
  // check.
  w.step(10);
  EXPECT_EQ(c->can_fire(), GetParam().fires);
}

// The distance is the root of 10 * 10 + 40 * 40, about 41.23, so 41 and 42 lie just on either side
// of it. A min_distance of 0 means that no player is in range, not that the range is unlimited.
INSTANTIATE_TEST_SUITE_P(Ranges, RangeTest,
                         ::testing::Values(RangeCase{0, false}, RangeCase{41, false},
                                           RangeCase{42, true}));

}  // namespace
}  // namespace corvane::game
