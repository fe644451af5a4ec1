// Clips that move a local transform: channels, child paths, blending and wrap modes.
#include <gtest/gtest.h>

#include <map>

#include "animation_fixture.h"
#include "engine/runtime/game_object.h"
#include "support/test_world.h"

namespace corvane::testing {
namespace {

// Tolerance for positions and curve values; angles get a wider one where they are checked.
constexpr float kEps = 1e-3f;

// Rises 1 unit in x over the first second, then holds.
std::shared_ptr<const AnimationClip> slide(std::string_view wrap = "once") {
  // The wrap mode is spliced between two raw strings, inside the quotes they leave open. The
  // rotation curve runs from 0 to 90 degrees over the same second.
  return make_clip(std::string(R"({"name": "slide", "length": 1, "pose": "rest", "wrap_mode": ")") +
                   std::string(wrap) + R"(", "curves": [
      {"property": "position.x", "keys": [[0, 0], [1, 1]]},
      {"property": "rotation.y", "keys": [[0, 0], [1, 90]]}]})");
}

TEST(TransformCurves, AClipMovesAndTurnsItsObjectAlongItsCurves) {
  TestWorld w;
  Animation& a = make_player(w.world(), {slide()}, nullptr);
  Transform& t = a.transform();
  // The starting x of 5 lies off the curve, so the later 0.5 shows that the curve replaces the
  // value and does not add to it.
  t.set_local_position({5, 2, 3});
  a.play("slide");
  // Sixty steps make one second, so 30 reach the middle of the clip: x 0.5 and 45 degrees.
  w.step(30);
  EXPECT_NEAR(t.local_position().x, 0.5f, kEps);
  // Channels no curve names keep their own values.
  EXPECT_NEAR(t.local_position().y, 2, kEps);
  EXPECT_NEAR(t.local_position().z, 3, kEps);
  EXPECT_NEAR(t.local_euler_angles().y, 45, 0.05f);
  // A finished once-clip holds its last value, also after it stopped.
  w.step(60);
  EXPECT_NEAR(t.local_position().x, 1, kEps);
  EXPECT_FALSE(a.is_playing("slide"));
  // Moving the object after the clip has ended tells a held value from one that is still being
  // written each frame.
  t.set_local_position({7, 0, 0});
  w.step(5);
  EXPECT_NEAR(t.local_position().x, 7, kEps) << "a stopped clip no longer writes";
}

TEST(TransformCurves, WrapModesAndTimeScale) {
  struct Case {
    const char* wrap;
    int frames;
    float x;
  };
  // 90 frames are 1.5 seconds of a one-second clip. The loop wraps round to 0.5, while the other
  // two modes stay at the last key.
  for (const Case c : {Case{"loop", 90, 0.5f}, Case{"clamp_forever", 90, 1}, Case{"once", 90, 1}}) {
    SCOPED_TRACE(c.wrap);
    TestWorld w;
    Animation& a = make_player(w.world(), {slide(c.wrap)}, nullptr);
    a.play("slide");
    w.step(c.frames);
    EXPECT_NEAR(a.transform().local_position().x, c.x, kEps);
  }
  // At time scale 0 the curve stands still.
  TestWorld w;
  Animation& a = make_player(w.world(), {slide()}, nullptr);
  a.play("slide");
  w.step(15);
  const float x = a.transform().local_position().x;
  w->time().set_time_scale(0);
  w.step(30);
  // The tolerance is far tighter than elsewhere because the value must stay put through 30 more
  // steps, not merely come close.
  EXPECT_NEAR(a.transform().local_position().x, x, 1e-6f);
}

TEST(TransformCurves, APathNamesADescendantAndAMissingOneIsSkipped) {
  TestWorld w;
  // The second curve would write 9 if its path were resolved to any object. The last check makes
  // sure it does not fall back to the player itself.
  auto clip = make_clip(R"({"name": "kick", "length": 0.5, "pose": "rest", "curves": [
      {"path": "arm/hand", "property": "position.z", "keys": [[0, -1], [0.5, -1]]},
      {"path": "nobody", "property": "position.z", "keys": [[0, 9]]}]})");
  Animation& a = make_player(w.world(), {clip}, nullptr);
  // The children are added after the player was built but before play, and the path "arm/hand" is
  // relative to the player's object.
  GameObject& arm = w->create_object("arm", &a.game_object());
  GameObject& hand = w->create_object("hand", &arm);
  a.play("kick");
  w.step(2);
  EXPECT_NEAR(hand.transform().local_position().z, -1, kEps);
  EXPECT_NEAR(a.transform().local_position().z, 0, kEps);
}

TEST(TransformCurves, CrossFadeBlendsTheChannelsByWeight) {
  TestWorld w;
  auto low = make_clip(R"({"name": "low", "length": 1, "pose": "rest", "wrap_mode": "loop",
      "curves": [{"property": "position.y", "keys": [[0, 0], [1, 0]]}]})");
  auto high = make_clip(R"({"name": "high", "length": 1, "pose": "rest", "wrap_mode": "loop",
      "curves": [{"property": "position.y", "keys": [[0, 2], [1, 2]]}]})");
  Animation& a = make_player(w.world(), {low, high}, nullptr);
  a.play("low");
  w.step(2);
  a.cross_fade("high", 1.0f);
  w.step(30);
  const float wh = a.weight("high"), wl = a.weight("low");
  // Both weights must be well above zero, otherwise the formula below would hold trivially with
  // just one clip contributing.
  ASSERT_GT(wh, 0.3f);
  ASSERT_GT(wl, 0.3f);
  // The result is the weighted mean (0 * wl + 2 * wh) / (wh + wl). Equal weights would give 1.
  EXPECT_NEAR(a.transform().local_position().y, 2 * wh / (wh + wl), kEps);
  // This makes 70 steps since the fade began, past its one second, so only "high" is left.
  w.step(40);
  EXPECT_NEAR(a.transform().local_position().y, 2, kEps);
}

TEST(TransformCurves, TwoNumberKeysRunStraightAndFourNumberKeysTakeTheirTangents) {
  auto straight = make_clip(R"({"length": 2, "pose": "rest", "curves": [
      {"property": "position.x", "keys": [[0, 0], [1, 10], [2, 10]]}]})");
  ASSERT_TRUE(straight);
  const Curve& c = straight->curves[0].curve;
  // A quarter of the way from 0 to 10 is 2.5. Between the two equal keys the curve must stay at
  // 10, with no overshoot from the slope before them.
  EXPECT_NEAR(c.evaluate(0.25f), 2.5f, kEps);
  EXPECT_NEAR(c.evaluate(1.5f), 10, kEps);
  auto eased = make_clip(R"({"length": 1, "pose": "rest", "curves": [
      {"property": "position.x", "keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}]})");
  ASSERT_TRUE(eased);
  // Flat tangents ease in: slower than straight at the start.
  EXPECT_LT(eased->curves[0].curve.evaluate(0.1f), 0.1f);
  // With flat tangents at both ends the curve is symmetric about its middle, so it meets the
  // straight line again at 0.5.
  EXPECT_NEAR(eased->curves[0].curve.evaluate(0.5f), 0.5f, kEps);
}

}  // namespace
}  // namespace corvane::testing

namespace corvane::testing {
namespace {

TEST(TransformCurves, AStateMachineMovesItsObjectAndBlendsAcrossATransition) {
  TestWorld w;
  const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips = {
      {"rest", make_clip(R"({"length": 1, "pose": "rest", "wrap_mode": "loop",
          "curves": [{"property": "position.y", "keys": [[0, 0], [1, 0]]}]})",
                         "rest")},
      {"kick", make_clip(R"({"length": 1, "pose": "rest", "wrap_mode": "loop",
          "curves": [{"property": "position.y", "keys": [[0, 1], [1, 1]]}]})",
                         "kick")}};
  // The name "fire" is used for both a parameter and a state; conditions refer to the first and
  // "to" refers to the second.
  auto machine = make_controller(R"({
    "parameters": [{"name": "fire", "type": "bool"}],
    "layers": [{"states": [{"name": "idle", "clip": "rest"}, {"name": "fire", "clip": "kick"}],
                "transitions": [{"from": "idle", "to": "fire", "duration": 0.5,
                                 "conditions": [{"parameter": "fire", "mode": "if"}]}]}]})",
                                 clips);
  Animator& a = make_animator(w.world(), machine);
  w.step(2);
  EXPECT_NEAR(a.transform().local_position().y, 0, 1e-4f);
  a.set_bool("fire"_n, true);
  w.step(15);  // a quarter second into the half-second transition
  const float y = a.transform().local_position().y;
  // 15 of the 30 transition frames have passed, so y should be near 0.5 between the clips'
  // constant 0 and 1. The wide bounds leave room for a frame of delay.
  EXPECT_GT(y, 0.3f);
  EXPECT_LT(y, 0.7f);
  w.step(30);
  // After 45 frames the half-second transition is over, and the tight tolerance shows that the
  // idle clip no longer contributes.
  EXPECT_NEAR(a.transform().local_position().y, 1, 1e-4f);
}

}  // namespace
}  // namespace corvane::testing
