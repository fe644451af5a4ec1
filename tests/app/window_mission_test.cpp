// A mission in a real window (under Xvfb): once the autopilot has an enemy under the crosshair,
// the screenshot must show that enemy and the HUD. Each is proven drawn by hiding it and seeing
// its pixels change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/autopilot.h"
#include "app/headless_run.h"
#include "app/session.h"
#include "app/ui_controls.h"
#include "app/window_play.h"
#include "app_fixture.h"
#include "engine/audio/audio_system.h"
#include "engine/render/png_reader.h"
#include "engine/render/window_front_end.h"
#include "window_driver.h"

namespace corvane::app {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

TEST(WindowMission, TheEnemyInSightAndTheHudAreDrawn) {
  AudioSystem::use_headless();
  std::string error;
  WindowOptions window;
  window.width = kWidth;
  window.height = kHeight;
  auto front = WindowFrontEnd::open(window, error);
  if (!front) GTEST_SKIP() << error;

  testing::TempDir dir;
  Options o;
  o.command = Command::Play;
  o.level = 1;
  o.seed = 1;
  o.data_dir = dir.path().string();
  auto session = Session::create(o, false, error);
  ASSERT_TRUE(session) << error;
  ASSERT_TRUE(session->load_first_scene(o, error)) << error;
  World& world = session->world();

  Autopilot pilot(world);
  const float dt = 1.0f / 30.0f;
  bool on_target = false;
  for (int frame = 0; frame < 30 * 60 && !on_target; ++frame) {
    ASSERT_TRUE(front->pump(world));
    pilot.feed(dt);
    world.step(dt);
    session->between_frames(dt);
    front->render(world);
    on_target = pilot.firing() && pilot.target();
  }
  ASSERT_TRUE(on_target) << "the autopilot never had an enemy under the crosshair";

  // The 3D pass reads the scene as it is; the UI draw list is rebuilt once per frame, so the
  // HUD shot needs a frame (of zero length, so nothing moves but per-frame easing).
  auto shoot = [&](const char* name, bool new_frame) {
    const auto file = dir.path() / name;
    // Two frames of the same state, so whichever buffer the capture reads holds it.
    for (int i = 0; i < 2; ++i) {
      if (new_frame) world.step(0);
      front->render(world);
    }
    EXPECT_TRUE(front->save_screenshot(file, error)) << error;
    testing::PngImage image;
    EXPECT_TRUE(testing::read_png_file(file, image, error)) << error;
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    return image;
  };
  const testing::PngImage with_all = shoot("all.png", false);
  pilot.target()->set_active(false);
  const testing::PngImage without_enemy = shoot("no_enemy.png", false);
  GameObject* fire = find_object_with(world, "continous_clicked");
  ASSERT_NE(fire, nullptr);
  const auto fire_rect = screen_rect_of(*fire);
  ASSERT_TRUE(fire_rect);
  GameObject* hud = world.find("HUD");
  ASSERT_NE(hud, nullptr);
  hud->set_active(false);
  const testing::PngImage without_hud = shoot("no_hud.png", true);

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
