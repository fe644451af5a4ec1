// The mission's result on the phone, in a real window (under Xvfb): the stub network's ad is
// an overlay over the result screen, and once it is closed the rate-us prompt sits beside the
// result card. Each is proven drawn by comparing pixels with and without it.
// CORVANE_SHOT_DIR, when set, keeps the screenshots there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/autopilot/autopilot.h"
#include "app/window/host_overlay.h"
#include "app/headless/session.h"
#include "app/autopilot/ui_controls.h"
#include "app/window/presenter.h"
#include "engine/audio/audio_system.h"
#include "engine/render/png_reader.h"
#include "engine/render/window_front_end.h"
#include "engine/services/host/substitute_host.h"
#include "game/core/app_services.h"
#include "game/mission/mission_hud.h"
#include "app_fixture.h"

namespace corvane::app {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

int changed_pixels(const testing::PngImage& a, const testing::PngImage& b, const UiRect& r) {
  int changed = 0;
  for (int y = std::max(0, int(r.y)); y < std::min(kHeight, int(r.y + r.height)); ++y)
    for (int x = std::max(0, int(r.x)); x < std::min(kWidth, int(r.x + r.width)); ++x) {
      const uint8_t* p = a.at(x, kHeight - 1 - y);
      const uint8_t* q = b.at(x, kHeight - 1 - y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++changed;
    }
  return changed;
}

TEST(AdsWindow, TheStubAdAndTheRateUsPromptAreOnScreen) {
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
  o.seed = 7;
  o.platform = "android";
  o.data_dir = dir.path().string();
  auto session = Session::create(o, false, error);
  ASSERT_TRUE(session) << error;
  World& world = session->world();
  // As the window front end does: the host's flows go on screen.
  auto presenter = std::make_shared<WindowPresenter>();
  auto host = std::make_unique<SubstituteHost>(session->host()->settings(), presenter);
  game::AppServices::use_host(host.get());
  GameObject& overlay = world.create_object("HostOverlay");
  overlay.set_keep_across_scenes(true);
  overlay.add_component<HostOverlay>()->presenter = presenter;
  ASSERT_TRUE(session->load_first_scene(o, error)) << error;

  Autopilot pilot(world);
  const float dt = 1.0f / 30.0f;
  auto frame = [&] {
    EXPECT_TRUE(front->pump(world));
    pilot.feed(dt);
    world.step(dt);
    session->between_frames(dt);
    host->tick(dt);
    front->render(world);
  };
  for (int i = 0; i < 30 * 120 && !presenter->ad_showing(); ++i) frame();
  ASSERT_TRUE(presenter->ad_showing()) << "no ad came up at the mission's end";
  GameObject* panel = world.find("HUD/level_success_panel/rate_us_panel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->active_in_hierarchy());

  const char* keep = std::getenv("CORVANE_SHOT_DIR");
  auto shoot = [&](const char* name) {
    for (int i = 0; i < 2; ++i) {
      world.step(0);
      presenter->gui(0);
      front->render(world);
    }
    const auto file = (keep ? std::filesystem::path(keep) : dir.path()) / name;
    EXPECT_TRUE(front->save_screenshot(file, error)) << error;
    testing::PngImage image;
    EXPECT_TRUE(testing::read_png_file(file, image, error)) << error;
    return image;
  };
  const auto with_ad = shoot("ad_overlay.png");
  const UiRect ad_panel = WindowPresenter::panel_rect({float(kWidth), float(kHeight)});

  // The player closes the ad; the result screen and its prompt are left.
  for (int i = 0; i < 30 * 5 && presenter->ad_showing(); ++i) frame();
  ASSERT_FALSE(presenter->ad_showing());
  const auto with_prompt = shoot("rate_us_prompt.png");
  const auto prompt_rect = screen_rect_of(*panel);
  ASSERT_TRUE(prompt_rect);
  panel->set_active(false);
  const auto without_prompt = shoot("no_prompt.png");

  // The ad panel is centred (Gui pixels, top-left origin; the rect is symmetric enough).
  UiRect ad_bottom_left = ad_panel;
  ad_bottom_left.y = kHeight - ad_panel.y - ad_panel.height;
  EXPECT_GT(changed_pixels(with_ad, with_prompt, ad_bottom_left),
            int(ad_panel.width * ad_panel.height / 4))
      << "the ad overlay's pixels";
  const UiRect r = *prompt_rect;
  EXPECT_GT(changed_pixels(with_prompt, without_prompt, r), int(r.width * r.height / 4))
      << "the rate-us prompt's pixels";
  game::AppServices::use_host(nullptr);
}

}  // namespace
}  // namespace corvane::app
