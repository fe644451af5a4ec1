// The menu scene's weapon panel, upgrade panel and store as a player meets them: paging, buying
// and equipping weapons, raising stats to the top, and buying packs between missions.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/progression/store_panel.h"
#include "game/progression/upgrade_row.h"
#include "game/progression/weapon_loadout.h"
#include "game/tutorial/main_menu_tutorial.h"
#include "menu_fixture.h"

namespace corvane::game::testing {
namespace {

constexpr std::string_view kPanel = "Menu/weapon_panel";
constexpr std::string_view kUpgrade = "Menu/upgrade_panel";

class WeaponPanels : public MenuFixture {
 protected:
  // Walks the real buttons from the title to the weapon panel, with the tutorial stored as
  // finished first. Tests store their coins before calling this, so the scene starts with them. A
  // failed ASSERT in here leaves only this helper, not the test that called it.
  void open_weapon_panel() {
    Prefs::set_int("main_menu_tut", MainMenuTutorial::kFinished);
    load("main_menu");
    press("Menu/title_panel/play_button");
    press("Menu/mission_panel/mission_1");
    press("Menu/level_panel/grid/level_1/open");
    ASSERT_TRUE(shown(kPanel));
  }
  std::string card(int n) { return std::string(kPanel) + "/weapon_" + std::to_string(n); }
  // The stat is both the row's name in the scene and the ending of its Prefs key, so "damage" on
  // weapon 1 goes with weapon_1_damage.
  std::string row(int n, std::string_view stat) {
    return std::string(kUpgrade) + "/weapon_" + std::to_string(n) + "/rows/" + std::string(stat);
  }
  // An offer as its button buys it: the button is the pressed control.
  void buy(std::string_view offer, bool medic) {
    // Calls the store directly and hands it the offer object in place of the pressed control. The
    // step afterwards lets the panel's texts catch up before they are read.
    auto* store = object("Menu/store_panel").get_component<StorePanel>();
    ASSERT_NE(store, nullptr);
    const Ref<GameObject> pressed(&object(offer));
    if (medic)
      store->buy_med_kit(pressed);
    else
      store->buy_air_strike(pressed);
    world_.step();
  }
  // The default of -1 keeps a missing key apart from a balance of 0.
  int coins() { return Prefs::get_int("total_coins", -1); }
};

// Two kinds of next_button are involved: the one on a card pages to the next weapon, while the one
// on the panel itself leads on and shows just for the equipped weapon.
TEST_F(WeaponPanels, PagingShowsOneWeaponAndOnlyTheEquippedOneLeadsOn) {
  open_weapon_panel();
  EXPECT_TRUE(shown(card(1) + "/faces/unlocked/equipped"));
  EXPECT_TRUE(shown("Menu/weapon_panel/next_button"));
  press(card(1) + "/next_button");
  EXPECT_FALSE(shown(card(1)));
  EXPECT_TRUE(shown(card(2) + "/faces/locked/buy_button"));
  EXPECT_FALSE(shown(card(2) + "/faces/unlocked"));
  EXPECT_FALSE(shown("Menu/weapon_panel/next_button")) << "a locked weapon cannot be taken along";
  press(card(2) + "/prev_button");
  press(card(1) + "/prev_button");
  EXPECT_TRUE(shown(card(6))) << "back from the first is the last";
  press(card(6) + "/next_button");
  EXPECT_TRUE(shown(card(1))) << "on from the last is the first";
}

TEST_F(WeaponPanels, BuyingAWeaponTakesItsLabelPriceEquipsItAndEquipGoesBack) {
  // Exactly the price of weapon 2, so a balance equal to the price must be enough and 500 - 500
  // leaves 0.
  Prefs::set_int("total_coins", 500);
  open_weapon_panel();
  press(card(1) + "/next_button");
  EXPECT_EQ(text_at(card(2) + "/faces/locked/buy_button/caption"), "500");
  press(card(2) + "/faces/locked/buy_button");
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(Prefs::get_int("weapons_unlocked_2"), 1);
  EXPECT_EQ(Prefs::get_int("weapon_sel_1"), 2);
  EXPECT_TRUE(shown(card(2) + "/faces/unlocked/equipped"));
  EXPECT_TRUE(shown("Menu/weapon_panel/next_button"));
  EXPECT_EQ(text_at("Menu/coins/coin_text"), "0");

  // Weapon 2 is equipped by now, so weapon 1, though unlocked, offers its equip button and the way
  // on stays hidden until that is pressed.
  press(card(2) + "/prev_button");
  ASSERT_TRUE(shown(card(1) + "/faces/unlocked/equip_button"));
  EXPECT_FALSE(shown("Menu/weapon_panel/next_button"));
  press(card(1) + "/faces/unlocked/equip_button");
  EXPECT_EQ(Prefs::get_int("weapon_sel_1"), 1);
  EXPECT_TRUE(shown(card(1) + "/faces/unlocked/equipped"));
  EXPECT_TRUE(shown("Menu/weapon_panel/next_button"));
}

TEST_F(WeaponPanels, ShortOfCoinsAWeaponStaysLockedAndTheVideoUnlocksIt) {
  go_android();
  host_.reward_answer = false;
  // One coin short of the 500 that weapon 2 costs.
  Prefs::set_int("total_coins", 499);
  Prefs::set_string("lang", "en");
  open_weapon_panel();
  press(card(1) + "/next_button");
  press(card(2) + "/faces/locked/buy_button");
  EXPECT_EQ(coins(), 499);
  EXPECT_EQ(Prefs::get_int("weapons_unlocked_2"), 0);
  EXPECT_TRUE(shown(card(2) + "/faces/locked"));

  press(card(2) + "/faces/locked/video_button");
  // On the host the video's reward arrives as an event, so the press alone is not enough and the
  // test has to deliver it.
  bridge().fire_reward_event();
  world_.step();
  EXPECT_EQ(Prefs::get_int("weapons_unlocked_2"), 1);
  EXPECT_EQ(coins(), 499) << "a video unlock is free";
  EXPECT_TRUE(shown(card(2) + "/faces/unlocked/equipped"));
}

TEST_F(WeaponPanels, EachStatRisesToItsTopForItsPriceAndTheRowThenShowsMax) {
  Prefs::set_int("total_coins", 5000);
  open_weapon_panel();
  press(card(1) + "/faces/unlocked/upgrade_button");
  ASSERT_TRUE(shown(kUpgrade));
  EXPECT_TRUE(shown(std::string(kUpgrade) + "/weapon_1"));
  EXPECT_FALSE(shown(std::string(kUpgrade) + "/weapon_2"));
  for (std::string_view stat : {"damage", "clipsize", "stability"}) {
    const std::string r = row(1, stat);
    const std::string key = "weapon_1_" + std::string(stat);
    EXPECT_EQ(Prefs::get_int(key), 1) << key << " first run";
    // Stats start at level 1 and top out at 3, so each is bought twice. The price is read again
    // before every purchase because the offer, caption included, is gone once the top is reached.
    for (int level = 2; level <= 3; ++level) {
      const int price = std::stoi(text_at(r + "/offer/buy_button/caption"));
      const int before = coins();
      press(r + "/offer/buy_button");
      EXPECT_EQ(coins(), before - price) << key;
      EXPECT_EQ(Prefs::get_int(key), level) << key;
      EXPECT_TRUE(shown(r + "/blips/blip_" + std::to_string(level) + "/on")) << key;
    }
    EXPECT_FALSE(shown(r + "/offer")) << key << " at the top";
    EXPECT_TRUE(shown(r + "/max")) << key;
    // The top level does not fill the bar: level 3 stands at 0.75.
    const auto* fill = object(r + "/bar/fill").get_component<Image>();
    EXPECT_FLOAT_EQ(fill->fill_amount, 0.75f) << key;
  }
  world_.clear_messages();
  press(std::string(kUpgrade) + "/back_button");
  EXPECT_FALSE(shown(kUpgrade));
  EXPECT_TRUE(shown(card(1)));
  // The last state reported must be the weapon panel's, 5, after coming back from the upgrades.
  EXPECT_EQ(states().back(), 5);
  // NEXT now carries the raised stats.
  press("Menu/weapon_panel/next_button");
  // The record gets its levels when the panel is left through NEXT; zoom is the stability stat
  // bought above.
  EXPECT_EQ(WeaponLoadout::instance()->clip_size_level(), 3);
  EXPECT_EQ(WeaponLoadout::instance()->zoom_level(), 3);
  EXPECT_EQ(WeaponLoadout::instance()->damage_level(), 3);
}

TEST_F(WeaponPanels, TheFreeUpgradeWaitsForTheVideo) {
  go_android();
  host_.reward_answer = true;
  // With no coins at all, the raise from 1 to 2 can only come from the video.
  Prefs::set_int("total_coins", 0);
  open_weapon_panel();
  press(card(1) + "/faces/unlocked/upgrade_button");
  const std::string r = row(1, "clipsize");
  // A tap selects the control it presses.
  world_->system<UiSystem>().set_selected(Ref<GameObject>(&object(r + "/offer/video_button")));
  press(r + "/offer/video_button");
  EXPECT_EQ(Prefs::get_int("weapon_1_clipsize"), 1) << "nothing before the video ends";
  bridge().fire_reward_event();
  world_.step();
  EXPECT_EQ(Prefs::get_int("weapon_1_clipsize"), 2);
  EXPECT_EQ(coins(), 0);
  EXPECT_FALSE(shown(r + "/offer/video_button")) << "spent for this visit";
  // The weapon panel again, and the upgrades: the video offer is back.
  press(std::string(kUpgrade) + "/back_button");
  // Opening the upgrades again is what restores the offer; the raised level stays.
  press(card(1) + "/faces/unlocked/upgrade_button");
  EXPECT_TRUE(shown(r + "/offer/video_button"));
}

// Every price a button sells at is the number its caption shows.
TEST_F(WeaponPanels, EveryWeaponPriceIsTheNumberOnItsButton) {
  open_weapon_panel();
  // Weapon 1 is unlocked from the start and has no price to check, so paging begins at its card
  // and checks 2 to 6 in turn.
  for (int n = 2; n <= 6; ++n) {
    press(card(n - 1) + "/next_button");
    const std::string path = card(n) + "/faces/locked/buy_button";
    const auto* button = object(path).get_component<Button>();
    ASSERT_NE(button, nullptr) << path;
    // Exactly one listener, so entry 0 below is the sale itself and its string argument is the
    // price charged.
    ASSERT_EQ(button->on_click.size(), 1u);
    EXPECT_EQ(button->on_click[0].argument.s, text_at(path + "/caption")) << path;
  }
}

TEST_F(WeaponPanels, TheMenuStoreSellsPacksAndGoesBackToTheWeapon) {
  go_android();
  host_.reward_answer = false;
  // Enough for one offer of each kind, which together cost 250, with 10 left over to show that a
  // third purchase is refused.
  Prefs::set_int("total_coins", 260);
  open_weapon_panel();
  EXPECT_EQ(text_at("Menu/weapon_panel/medic/count"), "1");
  press("Menu/weapon_panel/store_button");
  ASSERT_TRUE(shown("Menu/store_panel"));
  buy("Menu/store_panel/medic_offer", true);
  buy("Menu/store_panel/air_offer", false);
  EXPECT_EQ(coins(), 10);
  // The count was 1 when the panel opened, so one offer adds two packs.
  EXPECT_EQ(Prefs::get_int("medic_pack_count"), 3);
  EXPECT_EQ(Prefs::get_int("air_strike_count"), 3);
  EXPECT_EQ(text_at("Menu/store_panel/air/count"), "3");
  buy("Menu/store_panel/medic_offer", true);  // 10 coins: nothing
  EXPECT_EQ(coins(), 10);
  EXPECT_EQ(Prefs::get_int("medic_pack_count"), 3);
  press("Menu/store_panel/back_button");
  EXPECT_FALSE(shown("Menu/store_panel"));
  EXPECT_TRUE(shown(card(1)));
  // The weapon panel showed 1 before the visit, so its count has to be refreshed on the way back
  // from the store.
  EXPECT_EQ(text_at("Menu/weapon_panel/medic/count"), "3");
}

}  // namespace
}  // namespace corvane::game::testing
