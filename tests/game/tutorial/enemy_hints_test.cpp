/*
 * Checks the flying markers that point out enemy soldiers in the early levels. The manager answers
 * "custom_start" by making one copy of the hint template for each soldier at the camera's
 * position, and each copy flies to its soldier and vanishes there. The level number is
 * process-wide state read at that message, so a test sets it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"
#include "game/core/game_state.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

class EnemyHintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.add_template("hint", R"({"name":"hint","components":[{"type":"hint_mover","speed":25}]})");
    w.spawn(R"({"name":"camera","tag":"MainCamera","transform":{"position":[0,2,0]}})");
    near_ = &w.spawn(R"({"name":"near","tag":"enemy_soldier","transform":{"position":[0,2,10]}})");
    far_ = &w.spawn(R"({"name":"far","tag":"enemy_soldier","transform":{"position":[0,2,50]}})");
    manager_ = &w.spawn(R"({"name":"tut","tag":"tut_manager","components":[{"type":"tut_manager",
      "enemy_hint_obj":"hint"}]})");
  }
  // The level number outlives the world, so it is put back to keep one test from deciding the
  // markers of the next.
  void TearDown() override { process_state().level_no = 0; }
  int markers() { return static_cast<int>(markers_list().size()); }
  std::vector<GameObject*> markers_list() {
    std::vector<GameObject*> roots, out;
    w->roots(roots);
    // Markers are found as root objects by name. Destroyed ones are skipped because they may still
    // be listed.
    for (GameObject* r : roots)
      if (!r->destroyed() && r->name() == "hint") out.push_back(r);
    return out;
  }
  corvane::testing::TestWorld w;
  GameObject* near_ = nullptr;
  GameObject* far_ = nullptr;
  GameObject* manager_ = nullptr;
};

TEST_F(EnemyHintsTest, MarkersFlyFromTheCameraToEachSoldierAndGoOnArrival) {
  process_state().level_no = 1;
  w->send(*manager_, "custom_start"_n);
  ASSERT_EQ(markers(), 2);
  for (GameObject* m : markers_list()) EXPECT_EQ(m->transform().position(), (Vec3{0, 2, 0}));
  w.step(30, 0.02f);  // 0.6 s at 25 units a second: the near one has arrived
  EXPECT_EQ(markers(), 1);
  // The far soldier is 50 units away, 2 s at speed 25. After 0.6 s its marker has covered 15
  // units; the 2 s added here are more than enough.
  w.run_for(2, 0.02f);
  EXPECT_EQ(markers(), 0);
}

TEST_F(EnemyHintsTest, AMarkerWhoseSoldierIsGoneDisappears) {
  process_state().level_no = 3;
  w->send(*manager_, "custom_start"_n);
  w.step();
  w->destroy(*far_);
  w.step(2);
  EXPECT_EQ(markers(), 1);
}

TEST_F(EnemyHintsTest, NoMarkersFromLevelFourOn) {
  process_state().level_no = 4;
  w->send(*manager_, "custom_start"_n);
  EXPECT_EQ(markers(), 0);
}

TEST_F(EnemyHintsTest, StopHelpHidesTheManager) {
  w->send(*manager_, "stop_help"_n);
  EXPECT_FALSE(manager_->active_self());
}

}  // namespace
}  // namespace corvane::game
