// The mission HUD in a real window (under Xvfb): the start panel shows the items the save holds
// and none of play's HUD; the kill-cam shows the flight without the HUD; zoomed, the scope fills
// the window. "Nothing of the HUD is drawn" is proven by switching the HUD's painters off and
// seeing no pixel change. Set CORVANE_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/ui_controls.h"
#include "engine/runtime/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/weapons/crosshair.h"
#include "game/weapons/golden_bullet.h"
#include "game/weapons/weapon_animation_controller.h"
#include "window_driver.h"

namespace corvane::app {
namespace {

constexpr int kWidth = testing::WindowDriver::kWidth, kHeight = testing::WindowDriver::kHeight;
constexpr testing::Area kWholeScreen{0, 0, kWidth, kHeight};

// The pieces drawn in screen pixels (crosshair, ammo label) stop drawing; returns how many weapon
// models (the ammo label's painters) there were.
size_t stop_screen_painters(World& world) {
  std::vector<game::Crosshair*> crosshairs;
  world.find_objects_of_type<game::Crosshair>(crosshairs);
  for (auto* c : crosshairs) c->set_enabled(false);
  std::vector<game::WeaponAnimationController*> models;
  world.find_objects_of_type<game::WeaponAnimationController>(models);
  for (auto* m : models) m->set_enabled(false);
  return models.size();
}

// The screen painters stop and the retained HUD leaves the picture; what a screenshot then loses
// is what the HUD drew.
void silence_hud(World& world) {
  stop_screen_painters(world);
  if (GameObject* hud = world.find("HUD")) world.system<UiSystem>().set_painted(*hud, false);
}

TEST(HudWindow, TheStartPanelShowsTheSavedItemsAndNoPlayHud) {
  testing::WindowDriver window;
  std::string error;
  if (!window.open(error)) GTEST_SKIP() << error;
  Options o;
  o.level = 1;
  o.seed = 1;
  ASSERT_NO_FATAL_FAILURE(window.start(o, [](Store&) {
    game::Prefs::set_int("medic_pack_count", 4);
    game::Prefs::set_int("air_strike_count", 3);
  }));
  World& world = window.world();
  ASSERT_NO_FATAL_FAILURE(window.frames(5));
  auto text_at = [&](const char* path) {
    GameObject* label = world.find(path);
    const Text* t = label ? label->get_component<Text>() : nullptr;
    return t ? t->text : std::string("<none>");
  };
  EXPECT_EQ(text_at("HUD/start_panel/card/medic_count"), "4");
  EXPECT_EQ(text_at("HUD/start_panel/card/air_count"), "3");
  const testing::PngImage panel = window.shoot("start_panel.png");

  // The counts are on screen: blanking one changes its pixels.
  GameObject* count = world.find("HUD/start_panel/card/medic_count");
  ASSERT_NE(count, nullptr);
  const testing::Area count_area = testing::area_of(world, "HUD/start_panel/card/medic_count");
  count->get_component<Text>()->set_text("");
  const testing::PngImage blank = window.shoot("start_panel_blank.png");
  EXPECT_GT(testing::changed_pixels(panel, blank, count_area), 5) << "the count is drawn";
  count->get_component<Text>()->set_text("4");

  // No crosshair and no ammo label over the panel: the play HUD's painters draw nothing.
  const testing::PngImage before = window.shoot("start_panel_again.png");
  ASSERT_GT(stop_screen_painters(world), 0u) << "the weapon in hand is shown under the panel";
  const testing::PngImage without = window.shoot("start_panel_no_play_hud.png");
  EXPECT_EQ(testing::changed_pixels(before, without, kWholeScreen), 0);
}

TEST(HudWindow, TheKillCamShowsNoHud) {
  testing::WindowDriver window;
  std::string error;
  if (!window.open(error)) GTEST_SKIP() << error;
  Options o;
  o.level = 3;
  o.seed = 4;
  ASSERT_NO_FATAL_FAILURE(window.start(o, {}));
  World& world = window.world();
  Autopilot pilot(world);
  ASSERT_TRUE(window.autoplay_until(pilot, [&] {
    auto* bullet = world.find_object_of_type<game::GoldenBullet>();
    return bullet && bullet->progress() > 0.3f;
  })) << "no kill-cam seen";
  GameObject* fire = world.find("HUD/ingame_panel/fire_button");
  ASSERT_TRUE(fire && fire->active_in_hierarchy()) << "the play panel stays live underneath";
  const testing::PngImage with_hud = window.shoot("kill_cam_hud.png");
  silence_hud(world);
  const testing::PngImage without = window.shoot("kill_cam_no_hud.png");
  // The world in flight may move a pixel or two between the renders; the smallest HUD piece
  // (a crosshair arm, the ammo label) covers hundreds.
  EXPECT_LT(testing::changed_pixels(with_hud, without, kWholeScreen), 20)
      << "something of the HUD is drawn over the kill-cam";
}

TEST(HudWindow, ZoomedTheScopeFillsTheWindow) {
  testing::WindowDriver window;
  std::string error;
  if (!window.open(error)) GTEST_SKIP() << error;
  Options o;
  o.level = 1;
  o.seed = 1;
  ASSERT_NO_FATAL_FAILURE(window.start(o, {}));
  World& world = window.world();
  ASSERT_NO_FATAL_FAILURE(window.frames(3));
  GameObject* start = find_button_calling(world, Name("start_the_game"));
  ASSERT_NE(start, nullptr);
  ASSERT_NO_FATAL_FAILURE(window.tap(start->path()));
  ASSERT_NO_FATAL_FAILURE(window.frames(10));
  ASSERT_NO_FATAL_FAILURE(window.tap("HUD/ingame_panel/zoom_button"));
  ASSERT_NO_FATAL_FAILURE(window.frames(10));
  ASSERT_TRUE(game::mission_state().zooming);
  const testing::PngImage shot = window.shoot("scope.png");
  auto brightness = [&](int x, int y_from_bottom) {
    const uint8_t* p = shot.at(x, shot.height - 1 - y_from_bottom);
    return p[0] + p[1] + p[2];
  };
  // Black beside and around the round sight (clear of the controls), the world inside it.
  for (auto [x, y] : {std::pair{100, 500}, std::pair{1180, 500}, std::pair{20, 700},
                      std::pair{1260, 700}, std::pair{640, 2}})
    EXPECT_LT(brightness(x, y), 30) << "at " << x << "," << y;
  for (auto [x, y] : {std::pair{560, 480}, std::pair{720, 480}, std::pair{560, 300}})
    EXPECT_GT(brightness(x, y), 90) << "at " << x << "," << y;
  // The HUD keeps only the fire, zoom and ammo controls.
  EXPECT_TRUE(world.find("HUD/ingame_panel/fire_button"));
  EXPECT_TRUE(world.find("HUD/ingame_panel/zoom_button"));
  EXPECT_FALSE(world.find("HUD/ingame_panel/health_frame"));
  EXPECT_FALSE(world.find("HUD/ingame_panel/pause_button"));
  EXPECT_FALSE(world.find("HUD/ingame_panel/fire_btn"));

  // Out of the scope, the pieces it put away come back.
  ASSERT_NO_FATAL_FAILURE(window.tap("HUD/ingame_panel/zoom_button"));
  EXPECT_FALSE(game::mission_state().zooming);
  EXPECT_TRUE(world.find("HUD/ingame_panel/health_frame"));
  EXPECT_TRUE(world.find("HUD/ingame_panel/pause_button"));
}

}  // namespace
}  // namespace corvane::app
