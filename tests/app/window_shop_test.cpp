// The weapon panel, the upgrade panel and the stores in a real window (under Xvfb), in both
// languages: each screen's controls are proven drawn by hiding the panel and seeing their pixels
// change. Set CORVANE_SHOT_DIR to keep the screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/session.h"
#include "app/ui_controls.h"
#include "app_fixture.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/render/png_reader.h"
#include "engine/render/window_front_end.h"
#include "engine/store/store.h"
#include "game/services/localization_manager.h"

namespace corvane::app {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

class WindowShop : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    AudioSystem::use_headless();
    std::string error;
    WindowOptions window;
    window.width = kWidth;
    window.height = kHeight;
    front_ = WindowFrontEnd::open(window, error);
    if (!front_) GTEST_SKIP() << error;
  }
  void start(std::string_view scene) {
    std::string error;
    Options o;
    o.command = Command::Play;
    o.scene = std::string(scene);
    o.level = 1;
    o.seed = 1;
    o.data_dir = dir_.path().string();
    session_ = Session::create(o, false, error);
    ASSERT_TRUE(session_) << error;
    session_->store().set_int("main_menu_tut", 13);
    session_->store().set_int("total_coins", 380);
    session_->store().set_string("lang", GetParam());
    ASSERT_TRUE(session_->load_first_scene(o, error)) << error;
    game::LocalizationManager::instance().set_language(GetParam());
    frames(10);
  }
  void frames(int n) {
    World& world = session_->world();
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(front_->pump(world));
      world.step(1.0f / 30);
      session_->between_frames(1.0f / 30);
      front_->render(world);
    }
  }
  void tap(std::string_view path) {
    World& world = session_->world();
    std::string why;
    auto at = control_centre(world, path, why);
    ASSERT_TRUE(at) << path << ": " << why;
    world.system<InputSystem>().touch_down(7, *at);
    frames(1);
    world.system<InputSystem>().touch_up(7, *at);
    frames(2);
  }
  testing::PngImage shoot(const std::string& name) {
    std::string error;
    for (int i = 0; i < 2; ++i) {
      session_->world().step(0);
      front_->render(session_->world());
    }
    const auto file = dir_.path() / (name + "_" + GetParam() + ".png");
    EXPECT_TRUE(front_->save_screenshot(file, error)) << error;
    if (const char* keep = std::getenv("CORVANE_SHOT_DIR")) {
      std::filesystem::create_directories(keep);
      std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    testing::PngImage image;
    EXPECT_TRUE(testing::read_png_file(file, image, error)) << error;
    return image;
  }
  // The pixels of the control at `path` that change when `panel` is hidden: it is drawn.
  void expect_drawn(const testing::PngImage& shot, std::string_view panel,
                    std::string_view control) {
    World& world = session_->world();
    GameObject* c = world.find(control);
    ASSERT_NE(c, nullptr) << control;
    const auto r = screen_rect_of(*c);
    ASSERT_TRUE(r) << control;
    GameObject* p = world.find(panel);
    ASSERT_NE(p, nullptr) << panel;
    p->set_active(false);
    const testing::PngImage bare = shoot("bare");
    p->set_active(true);
    frames(1);
    int changed = 0;
    for (int y = std::max(0, int(r->y)); y < std::min(kHeight, int(r->y + r->height)); ++y)
      for (int x = std::max(0, int(r->x)); x < std::min(kWidth, int(r->x + r->width)); ++x) {
        const uint8_t* a = shot.at(x, kHeight - 1 - y);
        const uint8_t* b = bare.at(x, kHeight - 1 - y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) ++changed;
      }
    EXPECT_GT(changed, int(r->width * r->height / 3)) << control << " is not on screen";
  }

  testing::TempDir dir_;
  std::unique_ptr<WindowFrontEnd> front_;
  std::unique_ptr<Session> session_;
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
  GameObject* store = session_->world().find("HUD/store_panel");
  if (!store) {
    // Shown as the HUD shows it when an item runs out.
    std::vector<GameObject*> roots;
    session_->world().roots(roots);
    for (GameObject* r : roots)
      if (r->name() == "HUD")
        if (GameObject* s = r->find_child("store_panel")) s->set_active(true);
    frames(2);
  }
  expect_drawn(shoot("mission_store"), "HUD/store_panel", "HUD/store_panel/medic_offer");
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowShop, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace corvane::app
