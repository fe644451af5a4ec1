/*
 * Runs Share through its two outcomes. Off Android, share_game copies the text and link to the
 * clipboard and draws a timed note; on Android it waits a frame, turns the screen to portrait,
 * calls the ShareTool class through the host and later turns back. Frame counts are part of what
 * is checked, so the number of steps between assertions matters. make_share runs one frame itself,
 * during which Share looks up the tool class and logs the result.
 */
#include "game/services/share.h"

#include <gtest/gtest.h>

#include "bridge_fixture.h"
#include "engine/scenes/content_root.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_state.h"
#include "game/services/localization_manager.h"

namespace corvane::game::testing {
namespace {

class ShareFlow : public BridgeFixture {
 protected:
  Share& make_share() {
    auto* s = world_->create_object("share").add_component<Share>();
    world_.step();
    return *s;
  }
};

// Off Android there is no share sheet: the text, with the store's web page, goes to the
// clipboard and a note in the language shown says so for a few seconds.
TEST_F(ShareFlow, OffAndroidCopiesTheTextAndSaysSoInEitherLanguage) {
  struct Case {
    const char* language;
    const char* note;
  };
  make_bridge(BridgeMode::OffAndroid);
  // The shipped language table, wherever the test runs from.
  ServicesConfig config{PlatformId::Desktop, true};
  config.content_root = content_root();
  services_ = std::make_unique<Services>(config);
  AppServices::use(services_.get());
  // The manager is reset after the new services are in place, so the instance fetched in the loop
  // works with the content root set above.
  LocalizationManager::reset();
  world_->system<UiSystem>().set_drawing(true);  // as a window does: on_gui records its draws
  process_state().links.rate_us = "market://details?id=com.corvane.game";
  Share& s = make_share();
  for (const Case c :
       {Case{"en", "LINK COPIED TO THE CLIPBOARD"}, Case{"zh", "链接已复制到剪贴板"}}) {
    LocalizationManager::instance().set_language(c.language);
    s.share_game();
    world_.step();
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_FALSE(world_.log().contains("share call start"));
    EXPECT_EQ(world_.log().count("[services] clipboard Try this game as a challenge "
                                 "https://play.google.com/store/apps/details?id=com.corvane.game"),
              1u);
    // Searches the text that would really be painted, so the note's flag and its drawing are
    // checked separately.
    auto note_shown = [&] {
      const DrawList& list = world_->system<UiSystem>().build_draw_list();
      for (const DrawText& t : list.texts())
        if (t.utf8 == c.note) return true;
      return false;
    };
    EXPECT_TRUE(s.showing_copied_note()) << c.language;
    EXPECT_TRUE(note_shown()) << c.language;
    // At sixty frames a second, 190 frames last about 3.17 seconds.
    world_.step(190);  // past three seconds
    EXPECT_FALSE(s.showing_copied_note()) << c.language;
    EXPECT_FALSE(note_shown()) << c.language;
    // The clipboard line must be counted once per language, so the log starts empty for the second
    // pass.
    world_.log().clear();
  }
}

TEST_F(ShareFlow, OnAndroidSharesInPortraitThenTurnsBack) {
  make_bridge(BridgeMode::Live);
  process_state().links.rate_us = "https://example.org/rate";
  Share& s = make_share();
  EXPECT_TRUE(world_.log().contains("sharePluginClass is not null"));
  s.share_game();
  EXPECT_TRUE(host_.calls.empty());  // waits one frame first
  world_.step();
  EXPECT_EQ(AppServices::flags().orientation, ScreenOrientation::Portrait);
  ASSERT_EQ(host_.static_args.size(), 1u);
  EXPECT_EQ(host_.calls.back(), "ShareTool.share");
  EXPECT_EQ(host_.static_args[0],
            (std::vector<std::string>{"Corvane", "Real awesome game",
                                      "Try this game as a challenge https://example.org/rate"}));
  // Portrait holds for the frame that made the call and the two after it; the next frame turns
  // back to landscape.
  world_.step(2);
  EXPECT_EQ(AppServices::flags().orientation, ScreenOrientation::Portrait);
  world_.step();
  EXPECT_EQ(AppServices::flags().orientation, ScreenOrientation::LandscapeLeft);
  EXPECT_TRUE(world_.log().contains("share call end"));
}

TEST_F(ShareFlow, MissingToolClassOnlyLogs) {
  make_bridge(BridgeMode::Live);
  // Has to be set before make_share, since the lookup happens in the frame that method runs.
  host_.tool_class_present = false;
  Share& s = make_share();
  EXPECT_TRUE(world_.log().contains("sharePluginClass is null"));
  // Calls the sharing step directly, without the one-frame wait of share_game. The start and end
  // are both logged even though no static call is made in between.
  s.call_share();
  EXPECT_TRUE(host_.static_args.empty());
  EXPECT_TRUE(world_.log().contains("share call start"));
  EXPECT_TRUE(world_.log().contains("share call end"));
}

}  // namespace
}  // namespace corvane::game::testing
