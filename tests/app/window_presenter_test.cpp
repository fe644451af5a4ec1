// The substitute host's flows on screen, played through the input and GUI layers as a player
// would: taps on the overlay's buttons, countdowns waited out, toasts left to fade.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window/host_overlay.h"
#include "app/window/presenter.h"
#include "engine/input/input_system.h"
#include "engine/scenes/content_root.h"
#include "engine/services/host/substitute_host.h"
#include "engine/services/services.h"
#include "engine/ui/ui_system.h"
#include "game/core/app_services.h"
#include "game/services/localization_manager.h"
#include "support/test_world.h"

namespace corvane::app {
namespace {

using corvane::testing::TestWorld;

// Plays the substitute host's video, exit dialog, ad and toast through a test world, with no real
// window. The fixture hands one presenter to both a HostOverlay in the world and the hosts it
// makes, so a call on a host shows up in the GUI draw list, and a tap sent through the input
// system comes back as a host state, a quit or a delivery. The draw list and the touches move on
// with the world's steps, so a test steps the world before it looks for text drawn by a new
// request.
class WindowPresenterTest : public ::testing::Test {
 protected:
  WindowPresenterTest()
      : in(tw->system<InputSystem>()), ui(tw->system<UiSystem>()), screen(ui.screen_size()) {
    presenter = std::make_shared<WindowPresenter>();
    tw->create_object("HostOverlay").add_component<HostOverlay>()->presenter = presenter;
  }

  // The handlers write to this fixture, so a host must not outlive it; the tests hold theirs as
  // locals. The presenter is shared, so what one host leaves on screen would still be there for
  // the next case.
  std::unique_ptr<SubstituteHost> make_host(HostSettings settings) {
    auto host = std::make_unique<SubstituteHost>(std::move(settings), presenter);
    host->set_delivery([this](std::string_view object, std::string_view message) {
      // The frame count is kept with the message so that a test can tell in which frame a reward
      // arrived, not just that it did.
      deliveries.push_back(
          {std::string(object) + ":" + std::string(message), tw->time().frame_count()});
    });
    host->set_quit_handler([this] { ++quits; });
    return host;
  }

  // A press and release at the middle of a Gui rect, one frame each.
  void tap(const UiRect& gui_rect) {
    // Gui rects measure y down from the top and touches measure it up from the bottom, so y is
    // flipped. On a screen 720 high, a button centred at y 100 is touched at y 620.
    const Vec2 at{gui_rect.center().x, screen.y - gui_rect.center().y};
    in.touch_down(1, at);
    // The press needs a frame of its own: with both calls before one step, the GUI would not get a
    // frame with the finger down.
    tw.step();
    in.touch_up(1, at);
    tw.step();
  }

  // Finds the first text in the draw list that equals the whole string, so "Reward in 1 s" does
  // not match "Reward in 3 s". Returns nothing when it is not drawn.
  std::optional<DrawText> drawn(std::string_view text) {
    for (const DrawText& t : ui.build_draw_list().texts())
      if (t.utf8 == text) return t;
    return std::nullopt;
  }

  struct Delivery {
    std::string what;
    int64_t frame;
  };

  // Must stay above the references and the screen size: members are initialised in declaration
  // order, and those three are read out of this world.
  TestWorld tw;
  InputSystem& in;
  UiSystem& ui;
  Vec2 screen;
  std::shared_ptr<WindowPresenter> presenter;
  std::vector<Delivery> deliveries;
  int quits = 0;
};

// The stand-in panels read the player's language from the shipped table.
TEST_F(WindowPresenterTest, TheStandInVideoSpeaksThePlayersLanguage) {
  ServicesConfig config{PlatformId::Desktop, true};
  config.content_root = content_root();
  Services services(config);
  // The game keeps using this local object until the reset at the end of the test.
  game::AppServices::use(&services);
  game::LocalizationManager::reset();
  struct Case {
    const char* language;
    const char* title;
    const char* countdown;
    const char* close;
  };
  for (const Case c : {Case{"en", "Rewarded video", "Reward in 3 s", "Close"},
                       Case{"zh", "奖励视频", "奖励倒计时 3 s", "关闭"}}) {
    SCOPED_TRACE(c.language);
    game::LocalizationManager::instance().set_language(c.language);
    HostSettings settings;
    settings.video_seconds = 3.0f;
    auto host = make_host(settings);
    host->call_void("openVideo");
    tw.step();
    EXPECT_TRUE(drawn(c.title));
    EXPECT_TRUE(drawn(c.countdown));
    EXPECT_TRUE(drawn(c.close));
    tap(WindowPresenter::close_button_rect(screen));
    EXPECT_FALSE(host->video_showing());
  }
  // The checks in the loop are EXPECTs, which do not return early, so these resets are reached.
  // They run before the local services are destroyed and keep this test's language from leaking
  // into the next.
  game::LocalizationManager::reset();
  game::AppServices::reset();
}

TEST_F(WindowPresenterTest, RewardedVideoIsClosedOrWaitedOut) {
  struct Case {
    const char* name;
    bool close;
  };
  for (const Case c : {Case{"closed", true}, Case{"waited out", false}}) {
    SCOPED_TRACE(c.name);
    // The fixture's list is shared by both cases, so a reward from one would be counted in the
    // other.
    deliveries.clear();
    HostSettings settings;
    settings.video_seconds = 3.0f;
    settings.reward_receiver = "Shop";
    auto host = make_host(settings);
    host->call_void("openVideo");
    tw.step();
    EXPECT_TRUE(drawn("Reward in 3 s"));
    ASSERT_TRUE(host->video_showing());

    if (c.close) {
      tap(WindowPresenter::close_button_rect(screen));
      EXPECT_FALSE(host->video_showing());
      // Longer than the whole 3 s video, so a countdown still running behind the closed panel
      // would have paid out by now.
      tw.run_for(4.0f);
      EXPECT_TRUE(deliveries.empty());
      EXPECT_FALSE(drawn("Close"));
      continue;
    }
    // With the single step above, this leaves about 1 s of the 3.
    tw.run_for(2.0f);
    EXPECT_TRUE(drawn("Reward in 1 s"));
    EXPECT_TRUE(host->video_showing());
    int64_t ended = -1;
    // Steps one frame at a time to catch the exact frame in which the video ends. If it has not
    // ended after 120 steps, ended stays -1 and the next check fails.
    for (int i = 0; i < 120 && ended < 0; ++i) {
      tw.step();
      if (!host->video_showing()) ended = tw->time().frame_count();
    }
    ASSERT_GE(ended, 0);
    // Finished inside that frame's GUI pass; the reward comes before the next frame runs.
    EXPECT_TRUE(deliveries.empty());
    tw.step();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].what, "Shop:RewardSuccess");
    // The reward came during the later step() call but carries the count of the frame that ended
    // the video, so it was delivered before the count moved on.
    EXPECT_EQ(deliveries[0].frame, ended);
    EXPECT_FALSE(drawn("Close"));
  }
}

TEST_F(WindowPresenterTest, ExitDialogAnswersReachTheHost) {
  struct Case {
    const char* name;
    // A pointer to the static function that gives the button's rect, so one body taps either
    // button.
    UiRect (*button)(Vec2);
    int want_quits;
  };
  for (const Case c : {Case{"yes", &WindowPresenter::yes_button_rect, 1},
                       Case{"no", &WindowPresenter::no_button_rect, 0}}) {
    SCOPED_TRACE(c.name);
    quits = 0;
    auto host = make_host({});
    host->call_void("exit");
    tw.step();
    EXPECT_TRUE(drawn("Quit the game?"));
    // A tap outside the buttons answers nothing.
    tap({0, 0, 40, 40});
    EXPECT_TRUE(presenter->confirm_showing());
    tap(c.button(screen));
    EXPECT_EQ(quits, c.want_quits);
    EXPECT_FALSE(presenter->confirm_showing());
    tw.step();  // the frame of the press still drew the dialog
    EXPECT_FALSE(drawn("Quit the game?"));
  }
}

TEST_F(WindowPresenterTest, AdOverlayReportsCompletionAndClicks) {
  struct Case {
    const char* name;
    bool visit, close;
    bool want_completed, want_clicked;
  };
  for (const Case c : {Case{"waited out", false, false, true, false},
                       Case{"visited, then waited out", true, false, true, true},
                       Case{"closed", false, true, false, false}}) {
    SCOPED_TRACE(c.name);
    std::optional<std::pair<bool, bool>> result;
    // Called on the presenter directly, without a host. The callback writes to a local, which is
    // why each case sees its ad finished before it ends.
    presenter->show_ad("level_end", 2.0f, [&](bool completed, bool clicked) {
      result = {completed, clicked};
    });
    tw.step();
    EXPECT_TRUE(drawn("Ad: level_end"));
    // A visit does not end the ad: it is remembered and reported as clicked once the 2 s are up.
    if (c.visit) tap(WindowPresenter::visit_button_rect(screen));
    if (c.close) tap(WindowPresenter::close_button_rect(screen));
    // Outlasts the 2 s ad. In the closed case the answer is already in, and a late second call
    // reporting completion would overwrite it and fail the check.
    tw.run_for(2.5f);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->first, c.want_completed);
    EXPECT_EQ(result->second, c.want_clicked);
    EXPECT_FALSE(presenter->ad_showing());
  }
}

TEST_F(WindowPresenterTest, TipToastFadesAndGoes) {
  auto host = make_host({});
  host->call_void_string("showTip", "Not enough coins");
  // The three looks fall at 1.0 s, 1.8 s and 2.1 s: opaque, fading, gone.
  tw.run_for(1.0f);
  auto shown = drawn("Not enough coins");
  ASSERT_TRUE(shown);
  EXPECT_FLOAT_EQ(shown->color.a, 1.0f);
  tw.run_for(0.8f);
  shown = drawn("Not enough coins");
  ASSERT_TRUE(shown);
  EXPECT_LT(shown->color.a, 1.0f);
  tw.run_for(0.3f);
  EXPECT_FALSE(drawn("Not enough coins"));
  EXPECT_EQ(presenter->toast_count(), 0u);
}

// Nobody can answer a second dialog while one is up, so it is turned down, not lost.
TEST_F(WindowPresenterTest, SecondRequestWhileOneIsUpIsDeclined) {
  // -1 means not answered yet; an answer turns it into 0 or 1.
  int first = -1, second = -1;
  presenter->show_confirm("First?", [&](bool yes) { first = yes; });
  presenter->show_confirm("Second?", [&](bool yes) { second = yes; });
  // No step has run yet, so the refusal comes inside the second show_confirm call itself, and the
  // first dialog stays up to be answered.
  EXPECT_EQ(second, 0);
  tap(WindowPresenter::yes_button_rect(screen));
  EXPECT_EQ(first, 1);
}

}  // namespace
}  // namespace corvane::app
