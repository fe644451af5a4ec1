/*
 * Flies the bird enemy through a simulated scene: cruising between waypoints, diving at the
 * player's viewpoint, slowing time, waiting for a screen fade and killing the player once. Tests
 * build the scene, spawn the bird, step at least one frame and usually send it an alert, then
 * watch the time scale, the bird's own flags and the messages the world records. The scene comes
 * first because the bird takes its waypoints, viewpoint and fade from objects in it. What varies
 * most is the fade, which decides when the final strike may begin.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/core/fade_progress.h"
#include "game/enemies/bird_movement.h"
#include "game/misc/curve_fade_image.h"
#include "game/weapons/touch_look.h"
#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game {
namespace {

using fixtures::json;

// A screen fade whose progress the test sets.
class StubFader : public Component, public FadeProgress {
  CORVANE_COMPONENT(StubFader)
 public:
  float progress = 0;
  float fade_progress() const override { return progress; }
};

class BirdTest : public fixtures::EnemyTest {
 protected:
  enum class Fade { none, stub, screen };
  // The player's viewpoint at (0, 2, 0), the strike sequence, and a container with `waypoints`
  // points at 10 units out (and one hidden one, which is never a waypoint). The fade is absent,
  // a stub the test drives, or the game's screen fade, hidden until the strike shows it.
  void build(int waypoints, Fade fade = Fade::none) {
    json points = json::array();
    // The x positions start at -12 and go up by 8, so three waypoints sit at -12, -4 and 4 below
    // the container.
    for (int i = 0; i < waypoints; ++i)
      points.push_back(at("w" + std::to_string(i), {-12.0f + 8 * i, 10, 10}));
    json hidden = at("hidden", {0, 30, 30});
    hidden["active"] = false;
    points.push_back(hidden);
    json effects = {{"type", "enemy_effect_controller"}};
    if (fade != Fade::none) effects["fade_in_object"] = "fade";
    // This object is made in every variant. With Fade::none it has no components and the effects
    // entry does not name it, so the sequence runs as if there were no fade.
    json fade_object = {{"name", "fade"}};
    if (fade == Fade::screen) {
      fade_object["active"] = false;
      fade_object["components"] = {{{"type", "Image"}, {"color", {0.5, 0, 0, 1}}},
                                   {{"type", "curve_fadeout_image"}, {"should_disable", true}}};
    }
    scene({tagged("player", "Player", {0, 0, 0}),
           {{"name", "camera"},
            {"tag", "MainCamera"},
            {"transform", {{"position", {0, 2, 0}}}},
            {"components", {{{"type", "Camera"}}}}},
           fade_object,
           {{"name", "effects"},
            {"tag", "enemy_effect_controller"},
            {"components", json::array({effects})}},
           {{"name", "container"},
            {"tag", "bird_moving_container"},
            {"transform", {{"position", {0, 40, 40}}}},
            {"children", points}}});
    if (fade == Fade::stub) fader = root("fade")->add_component<StubFader>();
  }
  // Checks before each step, so a condition that already holds costs no frame, and once more after
  // the last one. The limit is a number of frames, so slowed time does not stretch it. A timeout
  // returns false instead of failing, which is why callers wrap it in ASSERT_TRUE.
  bool step_until(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / corvane::testing::TestWorld::kFrame); ++i) {
      if (done()) return true;
      w.step();
    }
    return done();
  }
  // Stays null unless the scene was built with Fade::stub, so other tests must not use it.
  StubFader* fader = nullptr;
  GameObject& bird(Vec3 from = {0, 10, 20}) {
    return spawn({{"template", "bird"}, {"transform", {{"position", {from.x, from.y, from.z}}}}});
  }
  float time_scale() { return w->time().time_scale(); }
  // Counts messages to any receiver, so an expected 1 also rules out a second sender.
  size_t sent(std::string_view name) { return w.messages_named(name).size(); }
};

TEST_F(BirdTest, TemplateIsAnAlertableUncountedTargetThatHoldsTheMissionOpen) {
  build(3);
  GameObject& b = bird();
  // A Ref turns false once its object is destroyed, whereas the plain reference b would dangle
  // after the kill.
  Ref<GameObject> alive(&b);
  EXPECT_TRUE(b.compare_tag(tags::enemy_soldier));
  w.step();
  EXPECT_EQ(w->count_with_tag(tags::enemy_soldier), 1);
  w->send(b, "damage_is"_n, Value(30.0f));
  w.step();
  EXPECT_FALSE(alive) << "one rifle hit brings a bird down";
  // The bird carries the soldier tag and so counts among the living enemies, but its death must
  // not add to the soldier kills.
  EXPECT_EQ(mission_state().soldier_killed, 0);
  EXPECT_EQ(w->count_with_tag(tags::enemy_soldier), 0);
}

TEST_F(BirdTest, CruisesBetweenDifferentWaypointsAndNeverToTheContainer) {
  build(3);
  GameObject& b = bird();
  auto* m = b.get_component<BirdMovement>();
  w.step();
  ASSERT_EQ(m->way_points().size(), 4u) << "the container and its three active children";
  std::set<int32_t> visited;
  int32_t last = m->current_pt();
  int changes = 0;
  // Two minutes at 60 frames a second, which gives the random draw time to reach every waypoint.
  for (int frame = 0; frame < 60 * 120; ++frame) {
    w.step();
    // Index 0 is the container itself. It is in the list but must not become a destination; 1 to 3
    // are its active children.
    ASSERT_NE(m->current_pt(), 0);
    if (m->current_pt() != last) {
      ++changes;
      last = m->current_pt();
    }
    visited.insert(m->current_pt());
  }
  EXPECT_GT(changes, 3);
  EXPECT_EQ(visited, (std::set<int32_t>{1, 2, 3}));
}

// The draw needs two candidates; with fewer the bird keeps its one or holds still.
struct FewWaypoints {
  const char* name;
  int waypoints;
  bool moves;
};

class BirdFewWaypointsTest : public BirdTest, public ::testing::WithParamInterface<FewWaypoints> {};

TEST_P(BirdFewWaypointsTest, DrawNeverLoopsForEver) {
  build(GetParam().waypoints);
  GameObject& b = bird();
  auto* m = b.get_component<BirdMovement>();
  const Vec3 from = b.transform().position();
  // A draw that repeated until it found a different waypoint would hang here, because with one
  // candidate there is no other to find.
  w.run_for(20);
  EXPECT_EQ(m->is_moving(), GetParam().moves);
  if (GetParam().moves) {
    EXPECT_EQ(m->current_pt(), 1);
    EXPECT_NE(b.transform().position(), from);
  } else {
    EXPECT_EQ(b.transform().position(), from);
    // The message must appear once over the whole 20 seconds, not once a frame.
    EXPECT_TRUE(
        w.log().count("bird_movement_1: no waypoints below the bird container; holding still on " +
                      b.path()) == 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BirdFewWaypointsTest,
                         ::testing::Values(FewWaypoints{"one_waypoint", 1, true},
                                           FewWaypoints{"no_waypoint", 0, false}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(BirdTest, StrikeSlowsTimeKillsThePlayerOnceAndRestoresTime) {
  build(3);
  GameObject& b = bird();
  auto* m = b.get_component<BirdMovement>();
  w.step();
  w->send(b, "start_shooting"_n);
  EXPECT_TRUE(m->attack_mode());
  // The dive aims at the camera's position, not at the player's root, which stands at the origin.
  EXPECT_EQ(m->final_target(), (Vec3{0, 2, 0}));
  ASSERT_TRUE(step_until([&] { return time_scale() < 1; }, 20));
  EXPECT_FLOAT_EQ(time_scale(), 0.2f);
  EXPECT_LT(distance(b.transform().position(), m->final_target()), 2.0f);
  // No fader in this scene: the fade counts as done and the strike starts at once.
  EXPECT_TRUE(w.log().contains(
      "enemy_effect_controller: no fade object or fader; the fade counts as done"));
  EXPECT_TRUE(m->kill_the_player());
  EXPECT_EQ(sent("hide_gun"), 1u);
  const float started = w->time().time();
  ASSERT_TRUE(step_until([&] { return m->player_killed(); }, 20));
  // The clock was read as the strike began, so the time until the kill must equal the clip's
  // length. The tolerance covers the frames in which the two ends are noticed.
  EXPECT_NEAR(w->time().time() - started, m->kill_duration(), 0.05f);
  EXPECT_EQ(time_scale(), 1.0f);
  EXPECT_EQ(sent("kill_the_player"), 1u);
  // Five more seconds show that neither the kill message nor the slow motion comes back once the
  // bird has returned to cruising.
  w.run_for(5);
  EXPECT_EQ(sent("kill_the_player"), 1u);
  EXPECT_EQ(time_scale(), 1.0f);
  EXPECT_TRUE(m->is_moving()) << "after the kill clip it cruises on";
}

TEST_F(BirdTest, DivingBirdIgnoresFurtherAlerts) {
  build(3);
  // Starting at z 40 instead of the default 20 leaves the bird still far from its target during
  // the few frames this test runs.
  GameObject& b = bird({0, 10, 40});
  auto* m = b.get_component<BirdMovement>();
  w.step();
  w->send(b, "start_shooting"_n);
  // Moving the camera between the two alerts makes them distinguishable: a bird that aimed again
  // would now head for (5, 2, 0).
  root("camera")->transform().set_position({5, 2, 0});
  w.step();
  w->send(b, "start_shooting"_n);
  EXPECT_EQ(m->final_target(), (Vec3{0, 2, 0}));
}

TEST_F(BirdTest, StrikeWaitsForTheFade) {
  build(3, Fade::stub);
  GameObject& b = bird();
  auto* m = b.get_component<BirdMovement>();
  w.step();
  w->send(b, "start_shooting"_n);
  ASSERT_TRUE(step_until([&] { return time_scale() < 1; }, 20));
  // Half a second with the stub's progress at 0 must neither start the strike nor hide the gun,
  // although time is already slow.
  w.step(30);
  EXPECT_FALSE(m->kill_the_player());
  EXPECT_EQ(sent("hide_gun"), 0u);
  // A progress of 1 means the fade is done, and the next frame must already begin the strike.
  fader->progress = 1;
  w.step();
  EXPECT_TRUE(m->kill_the_player());
  EXPECT_EQ(sent("hide_gun"), 1u);
  ASSERT_TRUE(step_until([&] { return m->player_killed(); }, 20));
  EXPECT_EQ(time_scale(), 1.0f);
}

TEST_F(BirdTest, ScreenFadePlaysBeforeTheKill) {
  build(3, Fade::screen);
  GameObject& b = bird();
  auto* m = b.get_component<BirdMovement>();
  GameObject& fade = *root("fade");
  w.step();
  w->send(b, "start_shooting"_n);
  ASSERT_TRUE(step_until([&] { return time_scale() < 1; }, 20));
  ASSERT_TRUE(fade.active_self()) << "the strike shows the fade";
  auto* curve_fader = fade.get_component<CurveFadeImage>();
  ASSERT_NE(curve_fader, nullptr);
  // Frames are counted from the moment time slowed. Each variable keeps the first frame at which
  // its condition held, or -1 while it has not.
  int fade_done = -1, strike = -1, frame = 0;
  // The frame limit turns a strike that fails to come into a failed assertion below instead of an
  // endless loop.
  while (!m->player_killed() && frame < 60 * 30) {
    w.step();
    ++frame;
    if (fade_done < 0 && curve_fader->increment_step() >= 1) fade_done = frame;
    if (strike < 0 && m->kill_the_player()) strike = frame;
    if (strike < 0) {
      // The extra 0.1 leaves room for the fade's last step to overshoot 1 before the strike is
      // seen.
      ASSERT_LT(curve_fader->increment_step(), 1.0f + 0.1f) << "the fade ran on without a strike";
      ASSERT_EQ(sent("hide_gun"), 0u);
      ASSERT_EQ(sent("kill_the_player"), 0u);
    }
  }
  ASSERT_TRUE(m->player_killed());
  EXPECT_GT(fade_done, 1) << "the fade takes frames, even in slow motion";
  // The strike may show in the same frame as the fade's end or one frame later, since the fade and
  // the bird are updated one after the other.
  EXPECT_GE(strike, fade_done);
  EXPECT_LE(strike, fade_done + 1) << "the strike follows the fade's end";
  EXPECT_FALSE(fade.active_self()) << "this fade hides itself when done";
  // The bird asks at 2 units and again at 0.5, so the fade may play twice; one kill either way.
  EXPECT_GE(sent("hide_gun"), 1u);
  EXPECT_EQ(sent("kill_the_player"), 1u);
  EXPECT_EQ(time_scale(), 1.0f);
}

// The shipped flock placed inside a level layout: its birds are not scene roots, yet the strike
// reaches them, and the view (a look control below the player) turns to face the bird with the
// look off.
TEST_F(BirdTest, FlockInsideALayoutCruisesAndStrikes) {
  scene({{{"name", "player"},
          {"tag", "Player"},
          {"children",
           {{{"name", "look"},
             {"transform", {{"position", {0, 1.6, 0}}, {"rotation", {0, 90, 0}}}},
             {"components", {{{"type", "MouseLook"}}}}}}}},
         {{"name", "camera"},
          {"tag", "MainCamera"},
          {"transform", {{"position", {0, 2, 0}}}},
          {"components", {{{"type", "Camera"}}}}},
         {{"name", "effects"},
          {"tag", "enemy_effect_controller"},
          {"components", {{{"type", "enemy_effect_controller"}}}}},
         {{"name", "layout"}, {"children", {{{"template", "bird_flock"}}}}}});
  // The flock hangs below the layout object, so it has to be looked up from there and not among
  // the roots.
  GameObject* flock = root("layout")->find_child("bird_flock");
  ASSERT_NE(flock, nullptr);
  GameObject& b = *flock->find_child("bird_1");
  auto* m = b.get_component<BirdMovement>();
  auto* look = root("player")->find_child("look")->get_component<TouchLook>();
  w.run_for(10);
  EXPECT_EQ(m->way_points().size(), 6u) << "the container and its five points";
  EXPECT_NE(m->current_pt(), 0);
  // Ten seconds of cruising without an alert must leave the clock at full speed, so the slowdown
  // below can be put down to the alert.
  EXPECT_EQ(time_scale(), 1.0f);
  w->send(b, "start_shooting"_n);
  ASSERT_TRUE(step_until([&] { return time_scale() < 1; }, 30));
  EXPECT_FALSE(look->enabled());
  const Vec3 to_bird = b.transform().position() - look->transform().position();
  // For unit vectors the dot product is the cosine of the angle between them, so more than 0.99
  // means the view is within about 8 degrees of the bird.
  EXPECT_GT(dot(look->transform().forward(), to_bird.normalized()), 0.99f);
  ASSERT_TRUE(step_until([&] { return m->player_killed(); }, 20));
  EXPECT_EQ(time_scale(), 1.0f);
  EXPECT_EQ(sent("kill_the_player"), 1u);
}

// Shot down while the sequence waits, or during its final strike: time runs at full speed again
// and nobody is killed.
struct ShotDown {
  const char* name;
  bool during_strike;
};

class BirdShotDownTest : public BirdTest, public ::testing::WithParamInterface<ShotDown> {};

TEST_P(BirdShotDownTest, RestoresTimeAndKillsNobody) {
  build(3, Fade::stub);
  GameObject& b = bird();
  Ref<GameObject> alive(&b);
  w.step();
  w->send(b, "start_shooting"_n);
  ASSERT_TRUE(step_until([&] { return time_scale() < 1; }, 20));
  // The strike waits for a progress of 1, so this branch kills the bird with the gun already
  // hidden, while the other case kills it with the fade still at 0.
  if (GetParam().during_strike) {
    fader->progress = 1;
    w.step();
    ASSERT_TRUE(b.get_component<BirdMovement>()->kill_the_player());
  }
  w->send(b, "damage_is"_n, Value(100.0f));
  w.step();
  EXPECT_FALSE(alive);
  EXPECT_EQ(time_scale(), 1.0f);
  // The effects object outlives the bird. Finishing the fade now would set off a strike still
  // pending there, which must not happen.
  fader->progress = 1;
  w.step(5);
  EXPECT_EQ(time_scale(), 1.0f);
  EXPECT_EQ(sent("kill_the_player"), 0u);
  // The gun is hidden as the strike begins, so the message exists only in the case that got that
  // far.
  EXPECT_EQ(sent("hide_gun"), GetParam().during_strike ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BirdShotDownTest,
                         ::testing::Values(ShotDown{"while_the_fade_plays", false},
                                           ShotDown{"during_the_final_strike", true}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace corvane::game
