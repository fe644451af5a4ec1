// The weapon panel, the upgrade panel and the stores in a real window (under Xvfb), in both
// languages: each screen's controls are proven drawn by hiding the panel and seeing their pixels
// change. Set CORVANE_SHOT_DIR to keep the screenshots.
#include <gtest/gtest.h>

#include "engine/runtime/game_object.h"
#include "game/services/localization_manager.h"
#include "window_driver.h"

namespace corvane::app {
namespace {

class WindowShop : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string error;
    if (!window_.open(error)) GTEST_SKIP() << error;
  }
  void start(std::string_view scene) {
    Options o;
    o.scene = std::string(scene);
    o.level = 1;
    o.seed = 1;
    window_.start(o, [](Store& store) {
      store.set_int("main_menu_tut", 13);
      store.set_int("total_coins", 380);
      store.set_string("lang", GetParam());
    });
    game::LocalizationManager::instance().set_language(GetParam());
    frames(10);
  }
  void frames(int n) { window_.frames(n); }
  void tap(std::string_view path) { window_.tap(path); }
  testing::PngImage shoot(const std::string& name) {
    return window_.shoot(name + "_" + GetParam() + ".png");
  }
  // The pixels of the control at `path` that change when `panel` is hidden: it is drawn.
  void expect_drawn(const testing::PngImage& shot, std::string_view panel,
                    std::string_view control) {
    World& world = window_.world();
    const testing::Area r = testing::area_of(world, control);
    ASSERT_GT(r.size(), 0) << control;
    GameObject* p = world.find(panel);
    ASSERT_NE(p, nullptr) << panel;
    p->set_active(false);
    const testing::PngImage bare = shoot("bare");
    p->set_active(true);
    frames(1);
    EXPECT_GT(testing::changed_pixels(shot, bare, r), r.size() / 3)
        << control << " is not on screen";
  }

  testing::WindowDriver window_;
};

TEST_P(WindowShop, TheWeaponUpgradeAndStorePanelsAreOnScreen) {
  start("main_menu");
  tap("Menu/title_panel/play_button");
  tap("Menu/mission_panel/mission_1");
  tap("Menu/level_panel/grid/level_1/open");
  const std::string card = "Menu/weapon_panel/weapon_1";
  expect_drawn(shoot("weapon_panel"), "Menu/weapon_panel", card + "/faces/unlocked/upgrade_button");
  tap(card + "/next_button");
  expect_drawn(shoot("weapon_locked"), "Menu/weapon_panel",
               "Menu/weapon_panel/weapon_2/faces/locked/buy_button");
  // Shown again (after the bare shot), the panel is back on the saved weapon.
  tap(card + "/faces/unlocked/upgrade_button");
  tap("Menu/upgrade_panel/weapon_1/rows/clipsize/offer/buy_button");
  expect_drawn(shoot("upgrade_panel"), "Menu/upgrade_panel",
               "Menu/upgrade_panel/weapon_1/rows/damage/offer/buy_button");
  tap("Menu/upgrade_panel/back_button");
  tap("Menu/weapon_panel/store_button");
  expect_drawn(shoot("menu_store"), "Menu/store_panel", "Menu/store_panel/medic_offer");
}

TEST_P(WindowShop, TheStoreInAMissionIsOnScreen) {
  start("1");
  tap("HUD/start_panel/card/start_button");
  frames(10);
  GameObject* store = window_.world().find("HUD/store_panel");
  if (!store) {
    // Shown as the HUD shows it when an item runs out.
    std::vector<GameObject*> roots;
    window_.world().roots(roots);
    for (GameObject* r : roots)
      if (r->name() == "HUD")
        if (GameObject* s = r->find_child("store_panel")) s->set_active(true);
    frames(2);
  }
  expect_drawn(shoot("mission_store"), "HUD/store_panel", "HUD/store_panel/medic_offer");
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowShop, ::testing::Values("en", "zh"),
                         [](const auto& test_case) { return std::string(test_case.param); });

}  // namespace
}  // namespace corvane::app
