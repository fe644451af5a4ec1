// The HUD's transient texts in the shipped mission scene: the headshot blip hides itself, the
// reloading text blinks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/text.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

// Loads the scene of level 1 and starts the game through its game_starter object, so the texts are
// tested inside the real HUD. AppServices is reset on both sides because its state outlives a
// single test.
class HudTransientTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    AppServices::reset();
    Prefs::reset_fallback();
    process_state().level_no = 1;
    // A returned error means the load failed. The fatal assertion then ends the set-up, and the
    // test body is not run.
    auto error = w->system<SceneManager>().load_scene_now("1");
    ASSERT_FALSE(error) << error->text();
    w.step();
    GameObject* starter = w->find("game_starter");
    ASSERT_NE(starter, nullptr);
    w->send(*starter, "start_the_game"_n);
    w.step();
  }
  void TearDown() override { AppServices::reset(); }

  // Gives null when either the HUD or the path is absent, so callers assert on it before use.
  GameObject* hud_child(std::string_view path) {
    GameObject* hud = w->find("HUD");
    return hud ? hud->find_child(path) : nullptr;
  }

  corvane::testing::TestWorld w;
};

TEST_F(HudTransientTexts, HeadshotHidesAfterOneAndAHalfSeconds) {
  GameObject* headshot = hud_child("ingame_panel/headshot");
  ASSERT_NE(headshot, nullptr);
  ASSERT_FALSE(headshot->active_self());
  // Each round samples at 1.4 s and 1.6 s, on both sides of the 1.5 s limit. The second round
  // shows that the timer starts afresh on every activation.
  for (int shot = 0; shot < 2; ++shot) {  // and again after the next headshot
    headshot->set_active(true);
    w.run_for(1.4f);
    EXPECT_TRUE(headshot->active_self()) << "headshot " << shot;
    w.run_for(0.2f);
    EXPECT_FALSE(headshot->active_self()) << "headshot " << shot;
  }
}

TEST_F(HudTransientTexts, ReloadingBlinksWhileShown) {
  GameObject* reloading = hud_child("ingame_panel/reloading");
  ASSERT_NE(reloading, nullptr);
  reloading->set_active(true);
  auto* text = reloading->get_component<Text>();
  std::vector<bool> seen;
  w.run_for(0.125f);  // samples mid-way through each quarter second
  for (int i = 0; i < 8; ++i) {
    if (i > 0) w.run_for(0.25f);
    seen.push_back(text->enabled());
  }
  // The samples fall at 0.125, 0.375, 0.625 and 0.875 of each second, away from the switching
  // moments, and cover two full cycles.
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true, false, false, true, true}));
}

}  // namespace
}  // namespace corvane::game
