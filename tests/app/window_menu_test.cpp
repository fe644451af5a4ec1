// The menus in a real window (under Xvfb): the main menu's buttons and texts, and the level
// selection's open and locked levels, are on screen. Each is proven drawn by hiding it and seeing
// its pixels change, and the open and the locked level must look different.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/headless/session.h"
#include "engine/runtime/game_object.h"
#include "engine/services/url.h"
#include "engine/store/store.h"
#include "game/core/game_state.h"
#include "game/services/share.h"
#include "window_driver.h"

namespace corvane::app {
namespace {

using testing::Area;
using testing::area_of;
using testing::changed_pixels;

// Mean colour of an area, to tell an open level from a locked one.
std::array<int, 3> mean_colour(const testing::PngImage& a, Area r) {
  long sum[3] = {0, 0, 0}, n = 0;
  for (int y = std::max(0, r.y0); y < std::min(a.height, r.y1); ++y)
    for (int x = std::max(0, r.x0); x < std::min(a.width, r.x1); ++x, ++n)
      for (int c = 0; c < 3; ++c) sum[c] += a.at(x, a.height - 1 - y)[c];
  if (n == 0) return {0, 0, 0};
  return {int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)};
}

class WindowMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!window_.open(error)) GTEST_SKIP() << error;
    // A stand-in browser that notes each address it is given, one a line.
    opened_ = window_.dir().path() / "opened.txt";
    const auto browser = window_.dir().write(
        "browser", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened_.string() + "'\n");
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    setenv("CORVANE_BROWSER", browser.c_str(), 1);
    Options o;
    o.scene = "main_menu";
    o.seed = 1;
    // Past the first-visit tutorial, with two levels done, in English.
    window_.start(o, [](Store& store) {
      store.set_int("main_menu_tut", 13);
      store.set_int("levels_unlocked", 3);
      store.set_string("lang", "en");
    });
    window_.frames(10);
  }
  void tap(std::string_view path) { window_.tap(path); }
  testing::PngImage shoot(const char* name) { return window_.shoot(name); }
  void set_shown(std::string_view path, bool shown) {
    GameObject* o = window_.world().find(path);
    ASSERT_NE(o, nullptr) << path;
    o->set_active(shown);
  }

  void TearDown() override { unsetenv("CORVANE_BROWSER"); }
  // The addresses the stand-in browser was given, once `count` have come (or frames ran out).
  std::vector<std::string> opened(size_t count) {
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i) {
      lines.clear();
      std::ifstream in(opened_);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() >= count) break;
      window_.frames(1);
    }
    return lines;
  }

  testing::WindowDriver window_;
  std::filesystem::path opened_;
};

TEST_F(WindowMenu, TheMainMenuShowsItsButtonsAndTexts) {
  World& world = window_.world();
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
  EXPECT_GT(changed_pixels(no_caption, bare, play), play.size() / 2) << "the PLAY button";
  EXPECT_GT(changed_pixels(no_caption, bare, settings), settings.size() / 2);
  EXPECT_GT(changed_pixels(menu, no_caption, play), 100) << "the caption PLAY";
  EXPECT_GT(changed_pixels(menu, bare, title), 500) << "the title";
  EXPECT_GT(changed_pixels(menu, bare, coins), 50) << "the coin count";
}

// A desktop's settings carry the language switch (and the vsync row); one press redraws the
// panel in the other language and stores the choice.
TEST_F(WindowMenu, TheSettingsSwitchTheLanguageOnScreen) {
  tap("Menu/title_panel/settings_button");
  World& world = window_.world();
  const std::string lang = "Menu/settings_panel/card/language_button";
  ASSERT_NE(world.find(lang), nullptr) << "no language switch on a desktop";
  ASSERT_NE(world.find("Menu/settings_panel/card/vsync_switch"), nullptr);
  const Area button = area_of(world, lang);
  const Area title = area_of(world, "Menu/settings_panel/card/title");
  const testing::PngImage english = shoot("settings_en.png");
  tap(lang);
  const testing::PngImage chinese = shoot("settings_zh.png");
  EXPECT_EQ(window_.session().store().get_string("lang"), "zh");
  EXPECT_GT(changed_pixels(english, chinese, title), 100) << "the panel title";
  EXPECT_GT(changed_pixels(english, chinese, button), 50) << "the switch's caption";
  tap(lang);
  const testing::PngImage back = shoot("settings_en_again.png");
  EXPECT_EQ(window_.session().store().get_string("lang"), "en");
  EXPECT_LT(changed_pixels(english, back, title), 10) << "pressed twice, English again";
}

// On a desktop RATE US opens the store's web page and PRIVACY the privacy page, in the browser
// program the run names; SHARE copies its text and a note on screen says so.
TEST_F(WindowMenu, LinksOpenTheirWebPagesAndShareSaysItCopied) {
  const std::string rate = game::process_state().links.rate_us;
  const std::string privacy = game::process_state().links.privacy;
  ASSERT_EQ(rate.rfind("market://", 0), 0u) << "the rate-us link is not a store address";
  tap("Menu/title_panel/rate_button");
  tap("Menu/title_panel/privacy_button");
  const std::vector<std::string> pages = opened(2);
  ASSERT_EQ(pages.size(), 2u) << (pages.empty() ? std::string("none") : pages[0]);
  EXPECT_EQ(pages[0], web_page_for(rate, default_store_pages()).value_or("(none)"));
  EXPECT_EQ(pages[0].rfind("https://", 0), 0u) << pages[0];
  EXPECT_EQ(pages[1], privacy);

  World& world = window_.world();
  auto* share = world.find_object_of_type<game::Share>();
  ASSERT_NE(share, nullptr);
  const testing::PngImage before = shoot("share_before.png");
  tap("Menu/title_panel/share_button");
  EXPECT_TRUE(share->showing_copied_note());
  const testing::PngImage after = shoot("share_note.png");
  // The note sits across the lower middle of the screen.
  constexpr int kW = testing::WindowDriver::kWidth, kH = testing::WindowDriver::kHeight;
  const Area note{kW / 4, kH / 8, kW * 3 / 4, kH / 3};
  EXPECT_GT(changed_pixels(before, after, note), 1000) << "no note on screen";
  char* copied = SDL_GetClipboardText();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(std::string(copied), game::Share::share_text());
  SDL_free(copied);
}

TEST_F(WindowMenu, TheLevelSelectionShowsOpenAndLockedLevels) {
  tap("Menu/title_panel/play_button");
  tap("Menu/mission_panel/mission_1");
  World& world = window_.world();
  ASSERT_NE(world.find("Menu/level_panel/grid/level_3/open"), nullptr);
  ASSERT_NE(world.find("Menu/level_panel/grid/level_4/locked"), nullptr);
  const Area open = area_of(world, "Menu/level_panel/grid/level_3/open");
  const Area locked = area_of(world, "Menu/level_panel/grid/level_4/locked");
  const Area back = area_of(world, "Menu/level_panel/back_button");
  const testing::PngImage levels = shoot("levels.png");
  set_shown("Menu/level_panel", false);
  const testing::PngImage bare = shoot("levels_bare.png");
  EXPECT_GT(changed_pixels(levels, bare, open), open.size() / 2);
  EXPECT_GT(changed_pixels(levels, bare, locked), 1000);
  EXPECT_GT(changed_pixels(levels, bare, back), 1000);
  const auto a = mean_colour(levels, open), b = mean_colour(levels, locked);
  EXPECT_GT(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]), 30)
      << "an open level looks like a locked one";
}

}  // namespace
}  // namespace corvane::app
