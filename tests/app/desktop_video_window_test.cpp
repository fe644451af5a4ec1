// A rewarded video on the desktop, in a real window (under Xvfb): "+500 COINS" brings up the
// stand-in video over the menu and pays nothing yet; closing it declines, and watching one to
// the end pays once. CORVANE_SHOT_DIR, when set, keeps the screenshots there.
#include <gtest/gtest.h>

#include <memory>

#include "app/window/host_overlay.h"
#include "app/window/presenter.h"
#include "engine/input/input_system.h"
#include "game/core/app_services.h"
#include "game/services/host_gateway.h"
#include "window_driver.h"

namespace corvane::app {
namespace {

constexpr int kWidth = testing::WindowDriver::kWidth, kHeight = testing::WindowDriver::kHeight;

TEST(DesktopVideoWindow, TheStandInVideoIsAChoice) {
  testing::WindowDriver window;
  std::string error;
  if (!window.open(error)) GTEST_SKIP() << error;
  Options o;
  o.scene = "main_menu";
  o.seed = 3;
  // As the window front end does on the desktop: no host, the videos go on screen.
  auto presenter = std::make_shared<WindowPresenter>();
  ASSERT_NO_FATAL_FAILURE(window.start(o, [&](Store& store) {
    store.set_int("main_menu_tut", 13);
    store.set_int("total_coins", 100);
    game::AppServices::use_presenter(presenter.get());
    GameObject& overlay = window.world().create_object("HostOverlay");
    overlay.set_keep_across_scenes(true);
    overlay.add_component<HostOverlay>()->presenter = presenter;
  }));
  Store& store = window.session().store();
  window.frames(10);
  const auto before = window.shoot("menu_before_video.png");

  window.tap("Menu/title_panel/coin_video_button");
  ASSERT_TRUE(presenter->video_showing()) << "the stand-in video is up";
  EXPECT_EQ(store.get_int("total_coins", 0), 100) << "nothing is paid before the end";
  const auto with_video = window.shoot("stand_in_video.png");
  const UiRect panel = WindowPresenter::panel_rect({float(kWidth), float(kHeight)});
  const testing::Area area{int(panel.x), int(kHeight - panel.y - panel.height),
                           int(panel.x + panel.width), int(kHeight - panel.y)};
  EXPECT_GT(testing::changed_pixels(before, with_video, area), int(panel.width * panel.height / 4))
      << "the stand-in's pixels";

  // The player closes it: declined.
  const UiRect close = WindowPresenter::close_button_rect({float(kWidth), float(kHeight)});
  const Vec2 at{close.center().x, float(kHeight) - close.center().y};
  InputSystem& input = window.world().system<InputSystem>();
  input.touch_down(7, at);
  window.frames(1);
  input.touch_up(7, at);
  window.frames(2);
  EXPECT_FALSE(presenter->video_showing());
  EXPECT_EQ(store.get_int("total_coins", 0), 100) << "a closed video pays nothing";

  // Watched to the end: paid once.
  window.tap("Menu/title_panel/coin_video_button");
  ASSERT_TRUE(presenter->video_showing());
  window.frames(static_cast<int>(game::HostGateway::kStandInVideoSeconds * 60) + 30);
  EXPECT_FALSE(presenter->video_showing());
  EXPECT_EQ(store.get_int("total_coins", 0), 600);
  game::AppServices::use_presenter(nullptr);
}

}  // namespace
}  // namespace corvane::app
