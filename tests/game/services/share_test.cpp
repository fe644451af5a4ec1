/*
 * Follows a share request frame by frame with a recording host. The component looks up the share
 * tool class when it starts, so bridge mode, tool class and link have to be set before make_share.
 * On Android a request turns the screen to portrait, calls the tool with title, subject and text,
 * and later turns back to landscape.
 */
#include "game/services/share.h"

#include <gtest/gtest.h>

#include "bridge_fixture.h"
#include "game/core/game_state.h"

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

TEST_F(ShareFlow, OffAndroidDoesNothing) {
  make_bridge(BridgeMode::OffAndroid);
  Share& s = make_share();
  s.share_game();
  world_.step(5);
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_FALSE(world_.log().contains("share call start"));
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
  // Counted from the request, the tool is called on frame 1, the screen is still portrait after
  // frame 3 and turns back on frame 4.
  world_.step(2);
  EXPECT_EQ(AppServices::flags().orientation, ScreenOrientation::Portrait);
  world_.step();
  EXPECT_EQ(AppServices::flags().orientation, ScreenOrientation::LandscapeLeft);
  EXPECT_TRUE(world_.log().contains("share call end"));
}

TEST_F(ShareFlow, MissingToolClassOnlyLogs) {
  make_bridge(BridgeMode::Live);
  host_.tool_class_present = false;
  Share& s = make_share();
  EXPECT_TRUE(world_.log().contains("sharePluginClass is null"));
  // call_share needs no frame in between: both log lines appear within the call, though no tool
  // was called.
  s.call_share();
  EXPECT_TRUE(host_.static_args.empty());
  EXPECT_TRUE(world_.log().contains("share call start"));
  EXPECT_TRUE(world_.log().contains("share call end"));
}

}  // namespace
}  // namespace corvane::game::testing
