/*
 * Sends a rate_us_panel the messages its buttons send and checks what each press leaves behind:
 * the service log, the stored rate_us_pressed key, the panel's active flag and
 * process_state().rate_us_open. The fixture first selects the phone platform and spawns a links
 * object, since a press opens the link held in process_state().links. A panel built with
 * hide_when_rated true goes away for good after a rating, while one built with false stays up.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads_fixture.h"
#include "game/services/rate_us_panel.h"

namespace corvane::game::testing {
namespace {

// Counting this exact line tells an opened link from a refused one, which is logged with other
// words.
constexpr const char* kOpened = "[services] open_url market://details?id=com.corvane.game";

class RateUs : public AdsFixture {
 protected:
  GameObject& panel(bool hide_when_rated) {
    return world_.spawn(std::string(R"({"name": "rate", "components": [{"type": "rate_us_panel",
        "hide_when_rated": )") +
                        (hide_when_rated ? "true" : "false") + "}]}");
  }
  void SetUp() override {
    AdsFixture::SetUp();
    on_phone();
    world_.spawn(R"({"name": "links", "components": [{"type": "links"}]})");
  }
};

TEST_F(RateUs, RatingInTheMissionOpensTheStoreStoresTheKeyAndHides) {
  GameObject& p = panel(true);
  EXPECT_TRUE(process_state().rate_us_open);
  world_->send(p, Name("rate_us_ingame_pressed"));
  EXPECT_EQ(world_.log().count(kOpened), 1u);
  EXPECT_EQ(Prefs::get_int("rate_us_pressed", 0), 1);
  EXPECT_FALSE(p.active_self());
  EXPECT_FALSE(process_state().rate_us_open);
  // Its next appearance (the next mission's result) does not come.
  p.set_active(true);
  // No frame runs in between, so the panel has to switch itself off inside set_active.
  EXPECT_FALSE(p.active_self());
  EXPECT_TRUE(world_.log().contains("rate_us_panel: already rated, not shown"));
}

TEST_F(RateUs, LaterClosesWithoutRating) {
  GameObject& p = panel(true);
  world_->send(p, Name("close_ingame_pressed"));
  EXPECT_FALSE(p.active_self());
  // Holds both when the key is absent and when it is stored as 0.
  EXPECT_FALSE(Prefs::has_key("rate_us_pressed") && Prefs::get_int("rate_us_pressed", 0) != 0);
  EXPECT_EQ(world_.log().count(kOpened), 0u);
  p.set_active(true);  // asked again next time
  EXPECT_TRUE(p.active_self());
  EXPECT_TRUE(process_state().rate_us_open);
}

TEST_F(RateUs, TheMenuPanelKeepsShowingAndItsCloseQuitsWithoutAnAdsObject) {
  Prefs::set_int("rate_us_pressed", 1);
  GameObject& p = panel(false);
  EXPECT_TRUE(p.active_self());
  world_->send(p, Name("rate_us_pressed"));
  EXPECT_EQ(world_.log().count(kOpened), 1u);
  EXPECT_TRUE(p.active_self());  // the menu's own button leaves the panel up
  // With the gate open, the missing ads object is the only reason left for no start_ad_dev
  // message.
  process_state().dev_release = true;
  world_->send(p, Name("close_main_menu_pressed"));
  EXPECT_TRUE(services_->quit_requested());
  EXPECT_TRUE(world_.messages_named("start_ad_dev").empty());
}

TEST_F(RateUs, AnEmptyLinkIsRefusedNotOpened) {
  GameObject& p = panel(false);
  process_state().links.rate_us.clear();
  world_->send(p, Name("rate_us_pressed"));
  EXPECT_EQ(world_.log().count(kOpened), 0u);
  EXPECT_EQ(lines_starting("[services] open_url refused ''").size(), 1u);
  // The press is stored even though the link was refused.
  EXPECT_EQ(Prefs::get_int("rate_us_pressed", 0), 1);
}

}  // namespace
}  // namespace corvane::game::testing
