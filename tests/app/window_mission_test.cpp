// A mission in a real window (under Xvfb): once the autopilot has an enemy under the crosshair,
// the screenshot must show that enemy and the HUD. Each is proven drawn by hiding it and seeing
// its pixels change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/ui_controls.h"
#include "app/headless/run.h"
#include "app/headless/session.h"
#include "app/window/play.h"
#include "app_fixture.h"
#include "engine/audio/audio_system.h"
#include "engine/render/png_reader.h"
#include "engine/render/window_front_end.h"
#include "window_driver.h"

namespace corvane::app {
namespace {

constexpr int kWidth = testing::WindowDriver::kWidth, kHeight = testing::WindowDriver::kHeight;

TEST(WindowMission, TheEnemyInSightAndTheHudAreDrawn) {
  testing::WindowDriver window;
  std::string error;
  if (!window.open(error)) GTEST_SKIP() << error;
  Options o;
  o.level = 1;
  o.seed = 1;
  ASSERT_NO_FATAL_FAILURE(window.start(o, {}));
  World& world = window.world();

  Autopilot pilot(world);
  ASSERT_TRUE(window.autoplay_until(pilot, [&] { return pilot.firing() && pilot.target(); }))
      << "the autopilot never had an enemy under the crosshair";

  const testing::PngImage with_all = window.shoot("all.png", false);
  pilot.target()->set_active(false);
  const testing::PngImage without_enemy = window.shoot("no_enemy.png", false);
  GameObject* fire = find_object_with(world, "continous_clicked");
  ASSERT_NE(fire, nullptr);
  const auto fire_rect = screen_rect_of(*fire);
  ASSERT_TRUE(fire_rect);
  GameObject* hud = world.find("HUD");
  ASSERT_NE(hud, nullptr);
  hud->set_active(false);
  const testing::PngImage without_hud = window.shoot("no_hud.png");

  // The enemy sits under the crosshair, at the centre of the screen. Far away it covers only a
  // few pixels, but two renders of one state are identical, so any change is the enemy.
  EXPECT_GT(testing::changed_pixels(
                with_all, without_enemy,
                {kWidth / 2 - 60, kHeight / 2 - 60, kWidth / 2 + 60, kHeight / 2 + 60}),
            2);
  const UiRect r = *fire_rect;
  EXPECT_GT(testing::changed_pixels(without_enemy, without_hud,
                                    {int(r.x), int(r.y), int(r.x + r.width), int(r.y + r.height)}),
            int(r.width * r.height / 10))
      << "the fire button's pixels come from the HUD";
}

// Demo mode: `play --autoplay` plays in the window at the headless run's fixed step, so its
// recording, replayed headless, is the very run `run --headless --autoplay` makes.
TEST(WindowDemo, TheAutopilotPlaysInTheWindowAsItDoesHeadless) {
  std::string why;
  if (!display_available(why)) GTEST_SKIP() << why;
  testing::TempDir dir;
  Options o;
  o.command = Command::Play;
  o.level = 1;
  o.seed = 4;
  o.autoplay = true;
  o.screenshot_file = (dir.path() / "demo.png").string();
  o.screenshot_frame = 240;
  o.record_file = (dir.path() / "demo.json").string();
  ASSERT_EQ(run_window(o), 0);
  AudioSystem::use_headless();

  testing::PngImage image;
  std::string error;
  ASSERT_TRUE(testing::read_png_file(o.screenshot_file, image, error)) << error;
  EXPECT_EQ(image.width, kWidth);
  int bright = 0;
  for (int y = 0; y < kHeight; y += 8)
    for (int x = 0; x < kWidth; x += 8) bright += image.at(x, y)[0] + image.at(x, y)[1] > 200;
  EXPECT_GT(bright, 100) << "the screenshot is blank";

  auto headless = [&](Options run) {
    run.command = Command::Run;
    run.headless = true;
    run.frames = 240;
    auto r = HeadlessRun::create(run, error);
    EXPECT_TRUE(r) << error;
    if (!r) return RunSummary{};
    r->run();
    return r->summary();
  };
  Options live;
  live.level = 1;
  live.seed = 4;
  live.autoplay = true;
  Options replay;
  replay.input_script = o.record_file;
  const RunSummary a = headless(live), b = headless(replay);
  EXPECT_EQ(a.to_json(), b.to_json());
  EXPECT_GT(a.frames, 0);
}

}  // namespace
}  // namespace corvane::app
