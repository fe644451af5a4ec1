// The golden-bullet kill-cam: time scale, flight, the kill, the camera's return, and the
// rulings for a target gone in flight, a pause and a second shot.
#include "game/weapons/golden_bullet.h"

#include <gtest/gtest.h>

#include "game/core/game_state.h"
#include "game/core/templates.h"
#include "game/weapons/kill_cam_return.h"
#include "weapons_fixture.h"

namespace corvane::game::testing {
namespace {

// Sets up a player, a voice object and one soldier 50 units ahead, with time at full speed. The
// soldier is held as a Ref because one test destroys it while the bullet is still flying.
class GoldenBulletTest : public WeaponsFixture {
 protected:
  void SetUp() override {
    WeaponsFixture::SetUp();
    // The loops below wait on this flag, and it lives in mission state rather than in the fixture.
    // It is put down here and again in TearDown so that one test's kill-cam does not carry over
    // into the next.
    mission_state().golden_bullet_running = false;
    w->time().set_time_scale(1);
    spawn({{"name", "player"}, {"tag", "Player"}});
    spawn({{"name", "voice"}, {"tag", "interactive_sound"}});
    soldier_ = Ref<GameObject>(&spawn({{"name", "soldier"},
                                       {"tag", "enemy_soldier"},
                                       {"transform", {{"position", {0, 1, 50}}}}}));
  }
  void TearDown() override {
    mission_state().golden_bullet_running = false;
    WeaponsFixture::TearDown();
  }
  // The shipped template, made and aimed as the gun makes it.
  GoldenBullet* fire() {
    GameObject* b = instantiate_template(
        w.world(), AssetRef<Template>(w.content().get<Template>("golden_bullet")), {0, 1.5f, 0},
        Quat::identity());
    // A refused shot may leave no object or one already destroyed, and both come back as null. The
    // aim messages therefore go only to a live bullet, before its first step.
    if (!b || b->destroyed()) return nullptr;
    w->send(*b, "set_final_target"_n, Value(Vec3{0, 1, 50}));
    w->send(*b, "set_final_gb"_n, Value(soldier_));
    return b->get_component<GoldenBullet>();
  }
  float scale() { return w->time().time_scale(); }
  bool running() { return mission_state().golden_bullet_running; }

  Ref<GameObject> soldier_;
};

TEST_F(GoldenBulletTest, SlowsTimeFliesKillsAndFliesTheCameraBack) {
  GoldenBullet* bullet = fire();
  ASSERT_NE(bullet, nullptr);
  // The raw pointer must not be used once the bullet has removed itself. The Ref turns false at
  // that moment, which is what the loop below watches.
  Ref<GameObject> ref(&bullet->game_object());
  EXPECT_FLOAT_EQ(scale(), 0.5f);
  EXPECT_TRUE(running());
  w.step();
  EXPECT_NEAR(bullet->flight_time(), 2.9f / 14.5f, 1e-5f);  // the shipped clip is 2.9 s
  EXPECT_EQ(w.messages_named("golden_shot_stop_navmesh_agent").size(), 1u);
  // The slow motion deepens from 0.5 toward 0.1 during the flight.
  float last = scale();
  int frames = 0;
  // The cap of 600 frames ends the loop if the bullet never arrives, and the assertion after it
  // then fails.
  while (ref && frames++ < 600) {
    w.step();
    // Checked again because the step itself may remove the bullet. By then the time scale is back
    // at 1, which would break the rule that it does not rise in flight.
    if (ref) {
      EXPECT_LE(scale(), last + 1e-6f);
      EXPECT_GE(scale(), 0.1f - 1e-6f);
      last = scale();
    }
  }
  ASSERT_FALSE(ref) << "the bullet arrives and is removed";
  EXPECT_LT(last, 0.5f);
  const auto damage = w.messages_named("damage_is");
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].target, "soldier");
  EXPECT_FLOAT_EQ(damage[0].arg.as_float(), 10000.0f);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  // The camera is on its way back; the kill-cam ends only when it is within 5 units.
  EXPECT_TRUE(running());
  // The returning camera has its own component, present while the flag is up and gone once it
  // drops.
  KillCamReturn* cam = w.world().find_object_of_type<KillCamReturn>();
  ASSERT_NE(cam, nullptr);
  for (int i = 0; i < 120 && running(); ++i) w.step();
  EXPECT_FALSE(running());
  EXPECT_EQ(w.world().find_object_of_type<KillCamReturn>(), nullptr);
}

TEST_F(GoldenBulletTest, ATargetGoneInFlightTakesNoDamageAndTheKillCamStillEnds) {
  ASSERT_NE(fire(), nullptr);
  w.step(2);
  w->destroy(*soldier_);
  // Waits on the flag rather than on the bullet, since the end of the whole kill-cam is what
  // matters here.
  for (int i = 0; i < 600 && running(); ++i) w.step();
  EXPECT_FALSE(running());
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_TRUE(w.messages_named("damage_is").empty());
}

TEST_F(GoldenBulletTest, APauseHoldsTheFlight) {
  GoldenBullet* bullet = fire();
  ASSERT_NE(bullet, nullptr);
  w.step(2);
  const float progress = bullet->progress();
  const Vec3 at = bullet->transform().position();
  w->time().set_time_scale(0);
  w.step(120);
  // Compared exactly, without a tolerance: at a time scale of 0, even 120 frames may not move the
  // bullet at all.
  EXPECT_EQ(bullet->progress(), progress);
  EXPECT_EQ(bullet->transform().position(), at);
  EXPECT_TRUE(running());
  // Back to the 0.5 that a shot starts with, after which the flight must still run to its end.
  w->time().set_time_scale(0.5f);
  for (int i = 0; i < 600 && running(); ++i) w.step();
  EXPECT_FALSE(running());
}

TEST_F(GoldenBulletTest, AShotDuringAKillCamIsAbsorbed) {
  ASSERT_NE(fire(), nullptr);
  w.step(2);
  EXPECT_EQ(fire(), nullptr) << "no second bullet while one flies";
  for (int i = 0; i < 600 && running(); ++i) w.step();
  // The first bullet still finishes its work, so one kill and one cue are expected, not two.
  EXPECT_EQ(w.messages_named("damage_is").size(), 1u);
  EXPECT_EQ(w.messages_named("play_golden_shot").size(), 1u);
}

}  // namespace
}  // namespace corvane::game::testing
