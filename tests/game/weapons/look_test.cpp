#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/runtime/log.h"
#include "game/weapons/character_motor.h"
#include "game/weapons/first_person_controller.h"
#include "game/weapons/touch_look.h"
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

}  // namespace
}  // namespace corvane::game::testing
