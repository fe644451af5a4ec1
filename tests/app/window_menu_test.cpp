// The menus in a real window (under Xvfb): the main menu's buttons and texts, and the level
// selection's open and locked levels, are on screen. Each is proven drawn by hiding it and seeing
// its pixels change, and the open and the locked level must look different.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/session.h"
#include "app/ui_controls.h"
#include "app_fixture.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/render/png_reader.h"
#include "engine/render/window_front_end.h"
#include "engine/store/store.h"

namespace corvane::app {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Area {
  int x0, y0, x1, y1;
};

Area area_of(World& world, std::string_view path) {
  GameObject* o = world.find(path);
  EXPECT_NE(o, nullptr) << path;
  auto r = o ? screen_rect_of(*o) : std::nullopt;
  if (!r) return {0, 0, 0, 0};
  return {int(r->x), int(r->y), int(r->x + r->width), int(r->y + r->height)};
}

int changed_pixels(const testing::PngImage& a, const testing::PngImage& b, Area r) {
  int changed = 0;
  for (int y = std::max(0, r.y0); y < std::min(kHeight, r.y1); ++y)
    for (int x = std::max(0, r.x0); x < std::min(kWidth, r.x1); ++x) {
      const uint8_t* p = a.at(x, kHeight - 1 - y);
      const uint8_t* q = b.at(x, kHeight - 1 - y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++changed;
    }
  return changed;
}

// Mean colour of an area, to tell an open level from a locked one.
std::array<int, 3> mean_colour(const testing::PngImage& a, Area r) {
  long sum[3] = {0, 0, 0}, n = 0;
  for (int y = std::max(0, r.y0); y < std::min(kHeight, r.y1); ++y)
    for (int x = std::max(0, r.x0); x < std::min(kWidth, r.x1); ++x, ++n)
      for (int c = 0; c < 3; ++c) sum[c] += a.at(x, kHeight - 1 - y)[c];
  if (n == 0) return {0, 0, 0};
  return {int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)};
}

class WindowMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioSystem::use_headless();
    std::string error;
    WindowOptions window;
    window.width = kWidth;
    window.height = kHeight;
    front_ = WindowFrontEnd::open(window, error);
    if (!front_) GTEST_SKIP() << error;
    Options o;
    o.command = Command::Play;
    o.scene = "main_menu";
    o.seed = 1;
    o.data_dir = dir_.path().string();
    session_ = Session::create(o, false, error);
    ASSERT_TRUE(session_) << error;
    // Past the first-visit tutorial, with two levels done, in English.
    session_->store().set_int("main_menu_tut", 13);
    session_->store().set_int("levels_unlocked", 3);
    session_->store().set_string("lang", "en");
    ASSERT_TRUE(session_->load_first_scene(o, error)) << error;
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
    ASSERT_TRUE(at) << why;
    world.system<InputSystem>().touch_down(7, *at);
    frames(1);
    world.system<InputSystem>().touch_up(7, *at);
    frames(2);
  }
  testing::PngImage shoot(const char* name) {
    std::string error;
    // Two frames of the same state, so whichever buffer the capture reads holds it.
    for (int i = 0; i < 2; ++i) {
      session_->world().step(0);
      front_->render(session_->world());
    }
    const auto file = dir_.path() / name;
    EXPECT_TRUE(front_->save_screenshot(file, error)) << error;
    testing::PngImage image;
    EXPECT_TRUE(testing::read_png_file(file, image, error)) << error;
    EXPECT_EQ(image.width, kWidth);
    return image;
  }
  void set_shown(std::string_view path, bool shown) {
    GameObject* o = session_->world().find(path);
    ASSERT_NE(o, nullptr) << path;
    o->set_active(shown);
  }

  testing::TempDir dir_;
  std::unique_ptr<WindowFrontEnd> front_;
  std::unique_ptr<Session> session_;
};

TEST_F(WindowMenu, TheMainMenuShowsItsButtonsAndTexts) {
  World& world = session_->world();
  const Area play = area_of(world, "Menu/title_panel/play_button");
  const Area settings = area_of(world, "Menu/title_panel/settings_button");
  const Area title = area_of(world, "Menu/title_panel/title");
  const Area coins = area_of(world, "Menu/coins/coin_text");
  const testing::PngImage menu = shoot("menu.png");
  set_shown("Menu/title_panel/play_button/caption", false);
  const testing::PngImage no_caption = shoot("menu_no_caption.png");
  set_shown("Menu/title_panel", false);
  set_shown("Menu/coins", false);
  const testing::PngImage bare = shoot("menu_bare.png");
  const auto area = [](Area a) { return (a.x1 - a.x0) * (a.y1 - a.y0); };
  EXPECT_GT(changed_pixels(no_caption, bare, play), area(play) / 2) << "the PLAY button";
  EXPECT_GT(changed_pixels(no_caption, bare, settings), area(settings) / 2);
  EXPECT_GT(changed_pixels(menu, no_caption, play), 100) << "the caption PLAY";
  EXPECT_GT(changed_pixels(menu, bare, title), 500) << "the title";
  EXPECT_GT(changed_pixels(menu, bare, coins), 50) << "the coin count";
}

TEST_F(WindowMenu, TheLevelSelectionShowsOpenAndLockedLevels) {
  tap("Menu/title_panel/play_button");
  tap("Menu/mission_panel/mission_1");
  World& world = session_->world();
  ASSERT_NE(world.find("Menu/level_panel/grid/level_3/open"), nullptr);
  ASSERT_NE(world.find("Menu/level_panel/grid/level_4/locked"), nullptr);
  const Area open = area_of(world, "Menu/level_panel/grid/level_3/open");
  const Area locked = area_of(world, "Menu/level_panel/grid/level_4/locked");
  const Area back = area_of(world, "Menu/level_panel/back_button");
  const testing::PngImage levels = shoot("levels.png");
  set_shown("Menu/level_panel", false);
  const testing::PngImage bare = shoot("levels_bare.png");
  EXPECT_GT(changed_pixels(levels, bare, open), (open.x1 - open.x0) * (open.y1 - open.y0) / 2);
  EXPECT_GT(changed_pixels(levels, bare, locked), 1000);
  EXPECT_GT(changed_pixels(levels, bare, back), 1000);
  const auto a = mean_colour(levels, open), b = mean_colour(levels, locked);
  EXPECT_GT(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]), 30)
      << "an open level looks like a locked one";
}

}  // namespace
}  // namespace corvane::app
