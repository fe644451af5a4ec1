#include <gtest/gtest.h>

#include <string>

#include "ads_fixture.h"
#include "game/core/game_state.h"
#include "game/mission/mission_hud.h"
#include "game/services/host_gateway.h"

namespace corvane::game::testing {
namespace {

// The result screen with its double-coins button, on a scene with the host bridge.
class DoubleCoins : public AdsFixture {
 protected:
  void build(bool tagged = true) {
    GameObject& bridge = world_.spawn(
        R"({"name": "Constant", "components": [{"type": "Constant", "isTest": false}]})");
    (void)bridge;
    node_ = &world_.spawn(R"({"name": "RewardNode", "components": [{"type": "RewardNode"}]})");
    world_.spawn(R"({"name": "ads", "tag": "ads_obj", "components": [{"type": "ads_calling"}]})");
    gui_ =
        world_
            .spawn(R"({"name": "HUD", "tag": "ingamegui", "components": [{"type": "InGameGUI"}]})")
            .get_component<MissionHud>();
    button_ = &world_.spawn(std::string(R"({"name": "double", )") +
                            (tagged ? R"("tag": "double_coins", )" : "") +
                            R"("components": [{"type": "double_coins"}]})");
    step(2);
    // The mission ends with 120 coins: 12 helicopters, whatever the soldier multiplier.
    mission_state().heli_destroyed = 12;
    gui_->calculate_scores();
    mission_state().heli_destroyed = 0;
    Prefs::set_int("total_coins", 500);
  }
  void press() { world_->send(*button_, Name("double_coins_pressed")); }
  void host_says_reward_success() { world_->send(*node_, Name("RewardSuccess")); }
  int coins() { return Prefs::get_int("total_coins", 0); }

  GameObject* node_ = nullptr;
  GameObject* button_ = nullptr;
  MissionHud* gui_ = nullptr;
};

TEST_F(DoubleCoins, AWatchedVideoGrantsOncePerPress) {
  on_phone({}, VideoOutcome::CompleteNow);
  build();
  EXPECT_TRUE(button_->active_self());  // offered on the phone
  press();
  EXPECT_FALSE(button_->active_self());
  EXPECT_EQ(coins(), 500);  // the host answers between frames
  step(2);
  EXPECT_EQ(coins(), 620);
  EXPECT_EQ(gui_->total_coins(), 240);
  // The host repeats itself: the press is rewarded once.
  host_says_reward_success();
  host_says_reward_success();
  EXPECT_EQ(coins(), 620);
  EXPECT_EQ(world_.log().count("show_reward: this press has been rewarded already"), 2u);

  // A new press is a new reward (and doubling compounds).
  button_->set_active(true);  // the next result screen shows it again
  press();
  step(2);
  EXPECT_EQ(coins(), 860);
  EXPECT_EQ(gui_->total_coins(), 480);
}

TEST_F(DoubleCoins, ADeclinedVideoGrantsNothing) {
  on_phone({}, VideoOutcome::Decline);
  build();
  press();
  step(10);
  EXPECT_EQ(coins(), 500);
  EXPECT_EQ(gui_->total_coins(), 120);
  EXPECT_FALSE(button_->active_self());
}

TEST_F(DoubleCoins, OnlyAButtonTaggedDoubleCoinsGrants) {
  on_phone({}, VideoOutcome::CompleteNow);
  build(/*tagged=*/false);
  press();
  step(2);
  EXPECT_EQ(coins(), 500);
  EXPECT_TRUE(
      world_.log().contains("double coins: no object tagged double_coins, nothing granted"));
}

TEST_F(DoubleCoins, OffThePhoneTheButtonIsNotOffered) {
  on_desktop();
  build();
  EXPECT_FALSE(button_->active_self());
}

}  // namespace
}  // namespace corvane::game::testing
