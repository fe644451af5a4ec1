// Spinners, slide-ins, pop-ups, fades and other movers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/misc/curve_fade_image.h"
#include "game/misc/curve_move.h"
#include "game/misc/popup_scaling.h"
#include "game/misc/scratch_effect.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

using corvane::testing::TestWorld;

// One axis setting and the total turn it has to produce. The axis text is pasted into the
// component's JSON as it stands.
struct SpinCase {
  const char* name;
  const char* axis;
  Vec3 expected_degrees;  // after one second at 30 frames a second
};

class Spin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spin, TurnsPerFrameAboutYAndPerSecondOtherwise) {
  const SpinCase& c = GetParam();
  TestWorld w;
  GameObject& o =
      w.spawn(std::string(R"({"name":"o","components":[{"type":"rotate","rotate_along":")") +
              c.axis + R"(","speed":10}]})");
  Quat expected = Quat::euler({0, 0, 0});
  for (int i = 0; i < 30; ++i) {
    // The frame length is fixed at a thirtieth of a second because the y axis turns by frame count
    // and the other axes by elapsed time.
    w.step(1, 1.0f / 30);
  }
  // Compose the expected turn the same way: 30 steps of the per-step angle.
  for (int i = 0; i < 30; ++i) expected = expected * Quat::euler(c.expected_degrees / 30.0f);
  Vec3 got = o.transform().rotation() * Vec3::forward();
  Vec3 want = expected * Vec3::forward();
  // Forward alone would miss a turn about z, which leaves that vector where it is. Comparing
  // directions also avoids the two quaternions, q and -q, that stand for the same rotation.
  Vec3 got_up = o.transform().rotation() * Vec3::up();
  Vec3 want_up = expected * Vec3::up();
  EXPECT_NEAR((got - want).length(), 0, 1e-3f);
  EXPECT_NEAR((got_up - want_up).length(), 0, 1e-3f);
}

// At speed 10 the y axis turns 10 degrees a frame, so 30 frames make 300, while the other axes
// turn 10 degrees in the whole second. A minus sign reverses the turn.
INSTANTIATE_TEST_SUITE_P(Misc, Spin,
                         ::testing::Values(SpinCase{"y_per_frame", "y", {0, 300, 0}},
                                           SpinCase{"x_per_second", "x", {10, 0, 0}},
                                           SpinCase{"z_per_second", "z", {0, 0, 10}},
                                           SpinCase{"minus_x", "-x", {-10, 0, 0}},
                                           SpinCase{"minus_z", "-z", {0, 0, -10}}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(Spin, UnknownAxisLogsEveryFrameAndStaysStill) {
  TestWorld w;
  GameObject& o = w.spawn(R"({"name":"fan","components":[{"type":"rotate","rotate_along":"w"}]})");
  w.step(3);
  // Three frames give three lines, each naming the object, here "fan".
  EXPECT_EQ(w.log().count("please! check your cordinate for rotating for fan"), 3u);
  EXPECT_NEAR((o.transform().rotation() * Vec3::forward() - Vec3::forward()).length(), 0, 1e-6f);
}

// Shared by both slide tests: the panel rests at x 10, y 20, runs at speed 2 and reveals its child
// "button" on the way in.
constexpr const char* kSlidePanel = R"({"name":"panel","components":[
  {"type":"RectTransform","anchored_position":[10,20]},
  {"type":"curveMove","speed":2,"next_obj":["button"]}],
  "children":[{"name":"button","components":[]}]})";

TEST(CurveMove, SlidesInFromTheSideAndRevealsAtFortyPercent) {
  TestWorld w;
  GameObject& panel = w.spawn(kSlidePanel);
  auto* rect = panel.get_component<RectTransform>();
  GameObject* button = panel.find_child("button");
  w.step(1, 0.01f);
  // The panel starts 200 to the left of its rest, at -190. The tolerance of 5 covers what it has
  // already moved in this frame.
  EXPECT_NEAR(rect->anchored_position.x, 10 - 200, 5);  // moved aside on its first frame
  EXPECT_FALSE(button->active_self());
  w.run_for(0.25f, 0.01f);  // progress 0.5
  EXPECT_TRUE(button->active_self());
  // About 0.76 seconds have now passed, which at speed 2 is well beyond the full progress of 1.
  w.run_for(0.5f, 0.01f);
  EXPECT_NEAR(rect->anchored_position.x, 10, 1);
  // The slide changes x alone, so y has to be unchanged within rounding.
  EXPECT_NEAR(rect->anchored_position.y, 20, 1e-3f);
  // Every activation slides in again.
  panel.set_active(false);
  // No step follows before the checks, so activation itself has to hide the button and move the
  // panel aside.
  panel.set_active(true);
  EXPECT_FALSE(button->active_self());
  EXPECT_LT(rect->anchored_position.x, -150);
  // Puts the panel at its resting place at once, without any frames, which is why the match is
  // exact.
  panel.get_component<CurveMove>()->set_defined_pos();
  EXPECT_FLOAT_EQ(rect->anchored_position.x, 10);
}

// On a paused screen (time scale 0) the fixed steps still bring it in, 0.025 a frame.
TEST(CurveMove, SlidesInOnAPausedScreen) {
  TestWorld w;
  w->time().set_time_scale(0);
  GameObject& panel = w.spawn(kSlidePanel);
  auto* move = panel.get_component<CurveMove>();
  w.step(1);
  w.step(20);
  // Twenty frames of 0.025 make 0.5. The tolerance is a little more than one step, so it does not
  // matter whether the first frame counts.
  EXPECT_NEAR(move->progress(), 0.5f, 0.03f);
  // Now 45 frames have run since the first, which makes 1.125 and so passes 1.
  w.step(25);
  EXPECT_GE(move->progress(), 1.0f);
  EXPECT_NEAR(panel.get_component<RectTransform>()->anchored_position.x, 10, 2);
}

TEST(PopupScaling, GrowsToItsFinalScaleThenReveals) {
  TestWorld w;
  GameObject& o = w.spawn(R"({"name":"card","components":[
    {"type":"popup_scaling","initial_scale_factor":0.5,"final_scale_factor":1,"speed":4,
     "next_obj":["close"]}], "children":[{"name":"close"}]})");
  GameObject* close = o.find_child("close");
  w.step(1, 0.01f);
  EXPECT_NEAR(o.transform().local_scale().x, 0.5f, 0.05f);
  EXPECT_FALSE(close->active_self());
  // At speed 4 the growth is complete after a quarter of a second, so 0.3 seconds are enough for
  // the final scale and the reveal.
  w.run_for(0.3f, 0.01f);
  EXPECT_NEAR(o.transform().local_scale().x, 1, 0.01f);
  EXPECT_TRUE(close->active_self());
}

// Sound-dependent without a sound to follow: it keeps its own pace instead of never moving.
// Its end effect counts as the reveal, so next_obj stays hidden.
TEST(PopupScaling, SoundDependentWithoutSoundKeepsItsPace) {
  TestWorld w;
  w.add_template("blast", R"({"name":"blast"})");
  GameObject& o = w.spawn(R"({"name":"card","components":[
    {"type":"popup_scaling","initial_scale_factor":0,"final_scale_factor":2,"speed":2,
     "is_sound_depended":true,"sound_end_effect":"blast","next_obj":["close"]}],
     "children":[{"name":"close"}]})");
  // One second at speed 2 is twice what the growth needs, so the end effect must have been spawned
  // by then.
  w.run_for(1, 0.02f);
  auto* pop = o.get_component<PopupScaling>();
  EXPECT_GE(pop->progress(), 1.0f);
  EXPECT_NEAR(o.transform().local_scale().x, 2, 0.05f);
  GameObject* blast = w->find("blast");
  ASSERT_NE(blast, nullptr);
  EXPECT_FLOAT_EQ(blast->transform().position().z, -22);
  EXPECT_FALSE(o.find_child("close")->active_self());
}

TEST(CurveFadeImage, ProgressReachesOneThenDisablesAndShowsNext) {
  TestWorld w;
  GameObject& fade = w.spawn(R"({"name":"fade","components":[{"type":"Image","color":[0,0,0,1]},
    {"type":"curve_fadeout_image","speed":2,"should_disable":true,"next_obj":["after"]}],
    "children":[{"name":"after","active":false}]})");
  GameObject& after = *fade.find_child("after");
  auto* fader = fade.get_component<CurveFadeImage>();
  auto* image = fade.get_component<Image>();
  w.step(1, 0.01f);
  // The image is given an alpha of 1, but the fade already shows about 0.5 after the first frame.
  EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
  w.run_for(0.25f, 0.01f);
  // 0.26 seconds at speed 2 come to about 0.52; the bound of 0.4 leaves room for a few frames
  // either way.
  EXPECT_GT(fader->increment_step(), 0.4f);
  EXPECT_LT(image->color.a, 0.5f);
  w.run_for(0.5f, 0.01f);
  EXPECT_GE(fader->increment_step(), 1.0f);
  EXPECT_FALSE(fade.active_self());
  // "after" is a child of the image that has just been disabled, so its own flag is what can be
  // checked here.
  EXPECT_TRUE(after.active_self());
}

TEST(ScratchEffect, DrawsTheScratchThenStretchesToARandomScale) {
  TestWorld w;
  GameObject& o = w.spawn(R"({"name":"scratch","components":[{"type":"scratch_effect",
    "child_image":"line"}],"children":[{"name":"line","components":[{"type":"Image"}]}]})");
  auto* fx = o.get_component<ScratchEffect>();
  auto* line = o.find_child("line")->get_component<Image>();
  w.step(1, 0.01f);
  // The target is drawn at random, so it is checked against ranges and kept to compare with the
  // end result.
  const Vec3 final = fx->final_scale();
  EXPECT_GE(final.x, 2.5f);
  EXPECT_LE(final.x, 3.0f);
  EXPECT_GE(final.y, 1.0f);
  EXPECT_LE(final.y, 1.3f);
  w.run_for(0.2f, 0.01f);
  EXPECT_LT(line->fill_amount, 1.0f);
  // Still at scale 1 while the line is being filled: the stretch has to wait until the scratch is
  // drawn.
  EXPECT_FLOAT_EQ(o.transform().local_scale().x, 1);
  w.run_for(0.1f, 0.01f);
  EXPECT_FLOAT_EQ(line->fill_amount, 1.0f);
  // About 1.9 seconds in all, by which time the stretch has reached the scale drawn at the start.
  w.run_for(1.6f, 0.01f);
  EXPECT_NEAR(o.transform().local_scale().x, final.x, 1e-3f);
  EXPECT_NEAR(o.transform().local_scale().y, final.y, 1e-3f);
}

TEST(FacePlayer, TurnsATenthOfTheWayEachFrame) {
  TestWorld w;
  w.spawn(R"({"name":"player","tag":"Player","transform":{"position":[10,0,0]}})");
  GameObject& o = w.spawn(R"({"name":"sign","components":[{"type":"look_at_player"}]})");
  w.step(1);
  EXPECT_NEAR(angle(o.transform().forward(), Vec3::right()), 81, 0.5f);  // a tenth of 90
  // Each frame leaves nine tenths of the angle, so after about 100 frames the 90 degrees have
  // shrunk to a few thousandths.
  w.step(100);
  EXPECT_GT(dot(o.transform().forward(), Vec3::right()), 0.999f);
}

TEST(SidePush, PushesRightThenTurnsKinematic) {
  TestWorld w;
  // Gravity is off, so the push is the one thing that moves the crate and no floor is needed.
  GameObject& o = w.spawn(R"({"name":"crate","components":[
    {"type":"BoxCollider"},{"type":"Rigidbody","use_gravity":false},
    {"type":"force_to_rigidbody"}]})");
  auto* body = o.get_component<Rigidbody>();
  w.run_for(1, 0.02f);
  EXPECT_GT(body->velocity().x, 0);
  EXPECT_NEAR(body->velocity().z, 0, 1e-4f);
  // The two checks close in on the switch from both sides: still dynamic at 3.9 seconds and
  // kinematic at 4.1.
  w.run_for(2.9f, 0.02f);  // 3.9 s
  EXPECT_FALSE(body->is_kinematic);
  w.run_for(0.2f, 0.02f);
  EXPECT_TRUE(body->is_kinematic);
}

// type is the component put on the child, and name is the suffix of the test.
struct DetachCase {
  const char* name;
  const char* type;
};
class Detach : public ::testing::TestWithParam<DetachCase> {};

TEST_P(Detach, LeavesItsParentKeepingItsPlace) {
  TestWorld w;
  GameObject& parent = w.spawn(std::string(R"({"name":"p","transform":{"position":[5,0,0]},
    "children":[{"name":"c","transform":{"position":[1,2,3]},"components":[{"type":")") +
                               GetParam().type + R"("}]}]})");
  GameObject* child = parent.find_child("c");
  w.step();
  EXPECT_EQ(child->parent(), nullptr);
  // The child's local (1, 2, 3) below a parent at (5, 0, 0) is (6, 2, 3) in the world. Keeping the
  // local values instead would leave it at (1, 2, 3).
  EXPECT_NEAR((child->transform().position() - Vec3{6, 2, 3}).length(), 0, 1e-5f);
}

// Both strings go into the JSON as component types, so their spelling has to stay exactly as it
// is.
INSTANTIATE_TEST_SUITE_P(Misc, Detach,
                         ::testing::Values(DetachCase{"disbale_parent", "disbale_parent"},
                                           DetachCase{"remove_parent", "remove_parent"}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace corvane::game
