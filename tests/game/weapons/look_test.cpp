#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/runtime/log.h"
#include "game/weapons/character_motor.h"
#include "game/weapons/first_person_controller.h"
#include "game/weapons/touch_look.h"
#include "tests/game/mission/hud_modes.h"
#include "weapons_fixture.h"

namespace corvane::game::testing {
namespace {

constexpr Vec2 kCentre{640, 360};
constexpr Vec2 kOnFireButton{100, 100};

class LookTest : public WeaponsFixture {
 protected:
  // The player with the touch look; the fire button (0,0)-(200,200) sits below it.
  TouchLook& player() {
    json fire = {{"name", "fire"},
                 {"components",
                  {{{"type", "RectTransform"},
                    {"anchor_min", {0, 0}},
                    {"anchor_max", {0, 0}},
                    {"pivot", {0, 0}},
                    {"size_delta", {200, 200}}}}}};
    GameObject& p = spawn({{"name", "player"},
                           {"tag", "Player"},
                           {"components", {{{"type", "MouseLook"}, {"shoot_tex", "fire"}}}},
                           {"children", {fire}}});
    return *p.get_component<TouchLook>();
  }
  // Enough frames for at least one fixed step to see what was fed.
  void settle() { w.step(3); }
  void drag(int finger, Vec2 from, Vec2 by) {
    input().touch_down(finger, from);
    settle();
    input().touch_move(finger, from + by);
    settle();
  }
};

struct DragCase {
  float fov;
  float sensitivity;
  float expected_yaw;
};

class DragSpeed : public LookTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragSpeed, HundredPixelsTurnByFieldOfViewOverSixHundred) {
  const DragCase c = GetParam();
  hud();
  camera(c.fov);
  env(360, -360, 0);
  process_state().look_sensitivity = c.sensitivity;
  TouchLook& look = player();
  settle();  // the start swing to heading 0 ends in the first step
  ASSERT_TRUE(mission_state().ignore_look_limits);
  drag(1, kCentre, {100, 0});
  // The wobble adds at most a few thousandths of a degree.
  EXPECT_NEAR(look.rotation_x_temp(), c.expected_yaw, 0.01f);
  // The applied yaw closed a third of the gap in the step that saw the drag.
  EXPECT_NEAR(look.rotation_x(), c.expected_yaw / 3, 0.01f);
  EXPECT_NEAR(look.sensitivity_x, c.fov / 600, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(zoom, DragSpeed,
                         ::testing::Values(DragCase{60, 1, 10.0f}, DragCase{20, 1, 3.333f},
                                           DragCase{20, 2, 6.667f}));

TEST_F(LookTest, FireFingerNeverTurnsTheViewButAnotherFingerDoes) {
  hud();
  camera();
  env(360, -360, 0);
  TouchLook& look = player();
  settle();
  drag(0, kOnFireButton, {300, 0});  // starts on the button, leaves it while dragging
  EXPECT_EQ(look.finger_id(), 0);
  EXPECT_EQ(look.rotation_x_temp(), 0.0f);
  drag(1, kCentre, {50, 0});
  EXPECT_NEAR(look.rotation_x_temp(), 5.0f, 0.01f);
  input().touch_up(0, kOnFireButton);
  settle();
  EXPECT_EQ(look.finger_id(), -1);
}

TEST_F(LookTest, CancelledFireFingerKeepsItsClaimUntilAllFingersAreUp) {
  hud();
  camera();
  env(360, -360, 0);
  TouchLook& look = player();
  settle();
  input().touch_down(0, kOnFireButton);
  input().touch_down(1, kCentre);
  settle();
  input().touch_cancel(0);
  settle();
  EXPECT_EQ(look.finger_id(), 0);
  input().touch_up(1, kCentre);
  w.step(6);
  EXPECT_EQ(look.finger_id(), -1);
}

TEST_F(LookTest, StartSwingEndsThenLevelLimitsHold) {
  hud();
  camera();
  env(60, -60, 30);
  TouchLook& look = player();
  w.step(1);
  // During the swing the pitch range is [0, 40].
  EXPECT_FALSE(mission_state().ignore_look_limits);
  EXPECT_EQ(look.minimum_y, 0.0f);
  EXPECT_EQ(look.maximum_y, 40.0f);
  w.step(30);  // 300 degrees a second: 30 degrees in 0.1 s
  ASSERT_TRUE(mission_state().ignore_look_limits);
  EXPECT_EQ(look.rotation_x_temp(), 30.0f);
  EXPECT_EQ(look.minimum_x, -60.0f);
  EXPECT_EQ(look.maximum_x, 60.0f);
  EXPECT_EQ(look.minimum_y, -60.0f);
  EXPECT_EQ(look.maximum_y, 60.0f);
  // 1000 px right at 60 degrees would be 100 degrees; the level stops it at 60.
  drag(1, kCentre, {1000, 0});
  for (int i = 0; i < 5; ++i) {
    input().touch_move(1, kCentre + Vec2{1000.0f + 100.0f * static_cast<float>(i), 0});
    settle();
  }
  EXPECT_EQ(look.rotation_x_temp(), 60.0f);
  EXPECT_LE(look.rotation_x(), 60.0f);
  drag(2, kCentre, {0, -2000});
  EXPECT_GE(look.rotation_y(), -60.0f);
  EXPECT_GE(look.rotation_y_temp(), -60.0f);
}

class LookModes : public LookTest, public ::testing::WithParamInterface<HudMode> {};

TEST_P(LookModes, NothingTurnsUnlessPlaying) {
  MissionHud& gui = hud(GetParam());
  camera();
  env(360, -360, 30);
  TouchLook& look = player();
  w.step(30);
  drag(1, kCentre, {100, 100});
  EXPECT_EQ(look.rotation_x_temp(), 0.0f);
  EXPECT_EQ(look.rotation_x(), 0.0f);
  EXPECT_FALSE(mission_state().ignore_look_limits);
  gui.begin_play();
  w.step(30);
  EXPECT_TRUE(mission_state().ignore_look_limits);
}

INSTANTIATE_TEST_SUITE_P(Screens, LookModes,
                         ::testing::Values(HudMode::StartPanel, HudMode::Paused, HudMode::Ended),
                         [](const auto& test_case) {
                           return std::string(name_of(test_case.param));
                         });

TEST_F(LookTest, WithoutALevelTheLookIsFreeAndSaysSoOnce) {
  hud();
  camera();
  TouchLook& look = player();
  w.step(5);
  EXPECT_EQ(w.log().count("env is not found: look limits are the defaults"), 1u);
  EXPECT_TRUE(mission_state().ignore_look_limits);
  EXPECT_EQ(look.x_min_limit(), -360.0f);
  EXPECT_EQ(look.x_max_limit(), 360.0f);
  drag(1, kCentre, {-200, 0});
  EXPECT_NEAR(look.rotation_x_temp(), -20.0f, 0.01f);
}

TEST_F(LookTest, RecoilLiftsTheViewAndDecaysByATwentiethPerFrame) {
  GameObject& p =
      spawn({{"name", "rig"},
             {"components", {{{"type", "CharacterMotor"}}, {{"type", "FPSController"}}}},
             {"children",
              {{{"name", "view"},
                {"transform", {{"position", {0, 1, 0}}}},
                {"components", {{{"type", "Camera"}}}}}}}});
  FirstPersonController& c = *p.get_component<FirstPersonController>();
  w.step(1);
  c.stun(10);
  w.step(20);
  EXPECT_NEAR(c.stun_y(), 10 * std::pow(19.0f / 20.0f, 20.0f), 1e-3f);  // about 3.6
  EXPECT_GT(p.transform().forward().y, 0.0f);                           // aim lifted
  EXPECT_EQ(c.noise_delta_x(), 0.0f);                                   // no wobble unless zoomed
  w.run_for(5);
  // A standing body settles its camera 0.3 above its rest height.
  EXPECT_NEAR(c.view_camera->transform().local_position().y, 1.3f, 0.01f);
}

// ---- the same turn at any frame rate ----------------------------------------------------------

// One look in a world of its own: a HUD in play, a 60 degree camera, a free level and the player,
// then a path of `by` pixels fed in equal pieces every frame for half a second at `fps`, as a
// captured mouse's motion or as a finger's drag. Returns the view's heading and pitch once it has
// had time to settle.
Vec2 turn_at(float fps, bool mouse, Vec2 by, bool invert_y = false, float stick_seconds = 0) {
  corvane::testing::TestWorld tw;
  process_state().invert_look_y = invert_y;
  tw->system<UiSystem>();
  GameObject& h = tw.spawn(R"({"name": "hud", "tag": "ingamegui",
                               "components": [{"type": "InGameGUI"}]})");
  enter_mode(*h.get_component<MissionHud>(), HudMode::Playing);
  tw.spawn(R"({"name": "main_camera", "tag": "MainCamera",
               "components": [{"type": "Camera", "field_of_view": 60}]})");
  tw.spawn(R"({"name": "env", "tag": "env",
               "components": [{"type": "array_start_pos", "rot_x_limits": [360, -360, 0]}]})");
  GameObject& p = tw.spawn(R"({"name": "player", "tag": "Player",
                               "components": [{"type": "MouseLook"}]})");
  const float dt = 1.0f / fps;
  tw.run_for(0.2f, dt);  // the start swing ends
  InputSystem& in = tw->system<InputSystem>();
  if (stick_seconds > 0) {
    // The stick is held at `by` (axis values) for that long: a speed, sampled each fixed step.
    in.pad_axis(PadAxis::RightX, by.x);
    in.pad_axis(PadAxis::RightY, by.y);
    tw.run_for(stick_seconds, dt);
    in.pad_axis(PadAxis::RightX, 0);
    in.pad_axis(PadAxis::RightY, 0);
    tw.run_for(0.5f, dt);
    const Vec3 f = p.transform().forward();
    const float k = 180.0f / 3.14159265f;
    return {std::atan2(f.x, f.z) * k, std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * k};
  }
  const int frames = static_cast<int>(std::lround(0.5f * fps));
  if (!mouse) in.touch_down(1, kCentre);
  for (int f = 1; f <= frames; ++f) {
    const Vec2 share = by * (1.0f / static_cast<float>(frames));
    if (mouse)
      in.mouse_motion(share);
    else
      in.touch_move(1, kCentre + by * (static_cast<float>(f) / static_cast<float>(frames)));
    tw.step(1, dt);
  }
  if (!mouse) in.touch_up(1, kCentre + by);
  tw.run_for(0.5f, dt);
  const Vec3 fwd = p.transform().forward();
  const float rad_to_deg = 180.0f / 3.14159265f;
  return {std::atan2(fwd.x, fwd.z) * rad_to_deg,
          std::atan2(fwd.y, std::sqrt(fwd.x * fwd.x + fwd.z * fwd.z)) * rad_to_deg};
}

TEST(LookAtFrameRates, TheSameMousePathTurnsTheViewAlikeAtEveryRate) {
  // 300 px right and 100 px up at 60 degrees of view: a tenth of a degree a pixel.
  for (const float fps : {30.0f, 60.0f, 144.0f, 240.0f, 1000.0f}) {
    SCOPED_TRACE(fps);
    const Vec2 turn = turn_at(fps, true, {300, 100});
    EXPECT_NEAR(turn.x, 30.0f, 0.3f);
    EXPECT_NEAR(turn.y, 10.0f, 0.1f);
  }
}

TEST(LookAtFrameRates, TheRightStickTurnsAlikeAtEveryRateOnItsCurve) {
  // Held past the dead zone the stick is a speed: a quarter of full speed (0.575, half way
  // through the live range, squared) for 3 s is 1125 px of mouse, 112.5 degrees at a tenth of a
  // degree a pixel. A rate may see one fixed step more or less of it: under 1 %.
  const float full = TouchLook::kStickPixelsPerSecond;
  for (const float fps : {30.0f, 60.0f, 144.0f, 240.0f, 1000.0f}) {
    SCOPED_TRACE(fps);
    const Vec2 turn = turn_at(fps, false, {0.575f, 0}, false, 3.0f);
    EXPECT_NEAR(turn.x, 0.25f * full * 3.0f * 0.1f, 1.1f);
    EXPECT_NEAR(turn.y, 0.0f, 0.01f);
  }
  // Inside the dead zone nothing turns; up on the stick looks up.
  EXPECT_NEAR(turn_at(60, false, {0.1f, -0.1f}, false, 1.0f).x, 0.0f, 0.001f);
  EXPECT_GT(turn_at(60, false, {0, 0.5f}, false, 0.5f).y, 1.0f);
}

TEST(LookAtFrameRates, InvertedMouseLooksDownForUp) {
  const Vec2 turn = turn_at(60, true, {0, 100}, true);
  EXPECT_NEAR(turn.x, 0.0f, 0.01f);
  EXPECT_NEAR(turn.y, -10.0f, 0.1f);
}

TEST(LookAtFrameRates, TheSameDragTurnsTheViewAlikeAtEveryRate) {
  // No rate hands its steps more or less of the drag, and the easing sees it in the same steps.
  // What still differs is a finger's first step, which shows Began and turns nothing: at a low
  // rate it holds one frame of the drag, at a high rate less. Counting it would change how
  // recorded touch play replays, so it stays, and the rates agree within 3 %.
  float least = 1e9f, most = -1e9f;
  for (const float fps : {30.0f, 60.0f, 144.0f, 240.0f, 1000.0f}) {
    const float yaw = turn_at(fps, false, {300, 0}).x;
    least = std::min(least, yaw);
    most = std::max(most, yaw);
  }
  EXPECT_GT(least, 15.0f);  // every rate turned the view right, most of the way
  EXPECT_LT(most, 30.0f);   // and none past where the drag points
  EXPECT_LT(most / least, 1.03f);
}

}  // namespace
}  // namespace corvane::game::testing
