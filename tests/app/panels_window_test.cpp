// Panels in a real window (under Xvfb). The first frame drawn of the main menu and of the win
// panel already shows the chosen language, the stored counts and the settled buttons: each
// checked area of the first frame matches the same area thirty frames on. The loss panel's
// buttons are all seen whole at any window size (rounded corners aside).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/game_object.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/core/game_state.h"
#include "game/services/localization_manager.h"
#include "window_driver.h"

namespace corvane::app {
namespace {

using testing::Area;
using testing::area_of;
using testing::changed_pixels;

class FirstFrame : public ::testing::TestWithParam<const char*> {
 protected:
  // The language manager outlives a session in one process; each case starts from none.
  void SetUp() override {
    game::LocalizationManager::reset();
    std::string error;
    if (!window_.open(error)) GTEST_SKIP() << error;
  }
  // The text shown at that path is in the test's language: Chinese has bytes past ASCII.
  void expect_language(const char* path) {
    const GameObject* o = window_.world().find(path);
    const auto* text = o ? o->get_component<Text>() : nullptr;
    ASSERT_NE(text, nullptr) << path;
    const bool wide = std::any_of(text->text.begin(), text->text.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    EXPECT_EQ(wide, std::string(GetParam()) == "zh") << path << " shows \"" << text->text << "\"";
  }
  // Each area of the first shot against the settled one; anti-aliasing may flicker a few pixels.
  void expect_settled(const testing::PngImage& first, const testing::PngImage& settled,
                      const std::vector<const char*>& paths) {
    for (const char* path : paths) {
      const GameObject* o = window_.world().find(path);
      if (!o) {
        ADD_FAILURE() << path << " is not on screen once settled";
        continue;
      }
      const Area a = area_of(window_.world(), path);
      EXPECT_LT(changed_pixels(first, settled, a), 12)
          << path << " changes after the first frame (" << GetParam() << ")";
    }
  }

  void TearDown() override { game::LocalizationManager::reset(); }

  testing::WindowDriver window_;
};

TEST_P(FirstFrame, TheMainMenuIsSettledWhenFirstDrawn) {
  Options o;
  o.scene = "main_menu";
  o.seed = 1;
  const std::string lang = GetParam();
  o.lang = lang;
  ASSERT_NO_FATAL_FAILURE(window_.start(o, [&](Store& store) {
    store.set_int("main_menu_tut", 13);
    store.set_int("levels_unlocked", 3);
    store.set_int("total_coins", 4321);
  }));
  ASSERT_NO_FATAL_FAILURE(window_.frames(1));
  const testing::PngImage first = window_.shoot("first_menu_" + lang + ".png", false);
  expect_language("Menu/title_panel/play_button/caption");
  ASSERT_NO_FATAL_FAILURE(window_.frames(30));
  const testing::PngImage settled = window_.shoot("settled_menu_" + lang + ".png");
  expect_settled(
      first, settled,
      {"Menu/title_panel/title", "Menu/title_panel/play_button", "Menu/title_panel/settings_button",
       "Menu/coins/coin_text", "Menu/title_panel/age_badge"});
}

TEST_P(FirstFrame, TheWinPanelIsSettledWhenFirstDrawn) {
  Options o;
  o.level = 1;
  o.seed = 1;
  const std::string lang = GetParam();
  o.lang = lang;
  ASSERT_NO_FATAL_FAILURE(
      window_.start(o, [&](Store& store) { store.set_int("levels_unlocked", 2); }));
  ASSERT_NO_FATAL_FAILURE(window_.frames(5));
  World& world = window_.world();
  GameObject* hud = world.find("HUD");
  ASSERT_NE(hud, nullptr);
  world.send(*hud, "game_is_ended"_n, Value(true));
  // The frame the panel is first drawn.
  int waited = 0;
  do {
    ASSERT_NO_FATAL_FAILURE(window_.frames(1));
  } while (!world.find("HUD/level_success_panel") && waited++ < 300);
  ASSERT_NE(world.find("HUD/level_success_panel"), nullptr) << "no win panel";
  const testing::PngImage first = window_.shoot("first_win_" + lang + ".png", false);
  expect_language("HUD/level_success_panel/card/title");
  const bool double_first =
      world.find("HUD/level_success_panel/card/double_coins_button") != nullptr;
  ASSERT_NO_FATAL_FAILURE(window_.frames(30));
  const testing::PngImage settled = window_.shoot("settled_win_" + lang + ".png");
  EXPECT_EQ(double_first, world.find("HUD/level_success_panel/card/double_coins_button") != nullptr)
      << "the DOUBLE COINS button comes or goes after the first frame";
  expect_settled(
      first, settled,
      {"HUD/level_success_panel/card/title", "HUD/level_success_panel/card/total_coins_caption",
       "HUD/level_success_panel/card/enemies_killed_caption",
       "HUD/level_success_panel/card/next_button"});
}

// The loss panel at a small and a large window, in both languages: each of its buttons is drawn
// whole, none covered by another: hiding one changes nearly all of its pixels.
TEST(LossPanel, EveryButtonIsSeenWholeAtSmallAndLargeSizes) {
  struct Case {
    const char* lang;
    int width, height;
  };
  const Case cases[] = {{"en", 800, 600}, {"zh", 800, 600}, {"en", 1920, 1080}, {"zh", 1920, 1080}};
  for (const Case& c : cases) {
    const std::string name = std::string(c.lang) + "_" + std::to_string(c.width);
    SCOPED_TRACE(name);
    game::LocalizationManager::reset();
    testing::WindowDriver window;
    std::string error;
    if (!window.open(error, c.width, c.height)) GTEST_SKIP() << error;
    Options o;
    o.level = 1;
    o.seed = 1;
    o.lang = c.lang;
    ASSERT_NO_FATAL_FAILURE(
        window.start(o, [](Store& store) { store.set_int("levels_unlocked", 2); }));
    ASSERT_NO_FATAL_FAILURE(window.frames(5));
    World& world = window.world();
    GameObject* hud = world.find("HUD");
    ASSERT_NE(hud, nullptr);
    world.send(*hud, "game_is_ended"_n, Value(false));
    for (int i = 0; i < 300 && !world.find("HUD/level_fail_panel"); ++i)
      ASSERT_NO_FATAL_FAILURE(window.frames(1));
    ASSERT_NE(world.find("HUD/level_fail_panel"), nullptr) << "no loss panel";
    ASSERT_NO_FATAL_FAILURE(window.frames(30));
    const testing::PngImage panel = window.shoot("loss_" + name + ".png");
    for (const char* button :
         {"HUD/level_fail_panel/card/restart_button", "HUD/level_fail_panel/card/home_button",
          "HUD/level_fail_panel/card/buy_button", "HUD/level_fail_panel/card/retry_items_button"}) {
      GameObject* b = world.find(button);
      if (!b) continue;  // an offer the panel leaves out
      const Area a = area_of(world, button);
      b->set_active(false);
      const testing::PngImage without = window.shoot("loss_" + name + "_without.png");
      b->set_active(true);
      EXPECT_GT(changed_pixels(panel, without, a), a.size() * 93 / 100) << button << " is covered";
    }
  }
  game::LocalizationManager::reset();
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstFrame, ::testing::Values("en", "zh"),
                         [](const auto& test_case) { return std::string(test_case.param); });

}  // namespace
}  // namespace corvane::app
