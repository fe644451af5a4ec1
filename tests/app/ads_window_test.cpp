// The mission's result on the phone, in a real window (under Xvfb): the stub network's ad is
// an overlay over the result screen, and once it is closed the rate-us prompt sits beside the
// result card. Each is proven drawn by comparing pixels with and without it.
// CORVANE_SHOT_DIR, when set, keeps the screenshots there.
#include <gtest/gtest.h>

#include <memory>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/ui_controls.h"
#include "app/window/host_overlay.h"
#include "app/window/presenter.h"
#include "engine/services/host/substitute_host.h"
#include "game/core/app_services.h"
#include "window_driver.h"

namespace corvane::app {
namespace {

constexpr int kWidth = testing::WindowDriver::kWidth, kHeight = testing::WindowDriver::kHeight;

testing::Area area(const UiRect& r) {
  return {int(r.x), int(r.y), int(r.x + r.width), int(r.y + r.height)};
}

TEST(AdsWindow, TheStubAdAndTheRateUsPromptAreOnScreen) {
  testing::WindowDriver window;
  std::string error;
  if (!window.open(error)) GTEST_SKIP() << error;
  Options o;
  o.level = 1;
  o.seed = 7;
  o.platform = "android";
  // As the window front end does: the host's flows go on screen.
  auto presenter = std::make_shared<WindowPresenter>();
  std::unique_ptr<SubstituteHost> host;
  ASSERT_NO_FATAL_FAILURE(window.start(o, [&](Store&) {
    host = std::make_unique<SubstituteHost>(window.session().host()->settings(), presenter);
    game::AppServices::use_host(host.get());
    GameObject& overlay = window.world().create_object("HostOverlay");
    overlay.set_keep_across_scenes(true);
    overlay.add_component<HostOverlay>()->presenter = presenter;
  }));
  World& world = window.world();

  Autopilot pilot(world);
  const float dt = 1.0f / 30.0f;
  auto play = [&] {
    host->tick(dt);
    pilot.feed(dt);
  };
  for (int i = 0; i < 30 * 120 && !presenter->ad_showing(); ++i)
    ASSERT_NO_FATAL_FAILURE(window.frames(1, play));
  ASSERT_TRUE(presenter->ad_showing()) << "no ad came up at the mission's end";
  GameObject* panel = world.find("HUD/level_success_panel/rate_us_panel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->active_in_hierarchy());

  const auto with_ad = window.shoot("ad_overlay.png");
  const UiRect ad_panel = WindowPresenter::panel_rect({float(kWidth), float(kHeight)});

  // The player closes the ad; the result screen and its prompt are left.
  for (int i = 0; i < 30 * 5 && presenter->ad_showing(); ++i)
    ASSERT_NO_FATAL_FAILURE(window.frames(1, play));
  ASSERT_FALSE(presenter->ad_showing());
  const auto with_prompt = window.shoot("rate_us_prompt.png");
  const auto prompt_rect = screen_rect_of(*panel);
  ASSERT_TRUE(prompt_rect);
  panel->set_active(false);
  const auto without_prompt = window.shoot("no_prompt.png");

  // The ad panel is centred (Gui pixels, top-left origin; the rect is symmetric enough).
  UiRect ad_bottom_left = ad_panel;
  ad_bottom_left.y = kHeight - ad_panel.y - ad_panel.height;
  EXPECT_GT(testing::changed_pixels(with_ad, with_prompt, area(ad_bottom_left)),
            int(ad_panel.width * ad_panel.height / 4))
      << "the ad overlay's pixels";
  const UiRect r = *prompt_rect;
  EXPECT_GT(testing::changed_pixels(with_prompt, without_prompt, area(r)),
            int(r.width * r.height / 4))
      << "the rate-us prompt's pixels";
  game::AppServices::use_host(nullptr);
}

}  // namespace
}  // namespace corvane::app
