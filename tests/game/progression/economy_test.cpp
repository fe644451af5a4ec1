/*
 * Checks the places where coins are spent: store offers, upgrade rows, the weapon panel and the
 * parsing of price labels, plus the store's item tabs. Most tests call host() first to choose
 * whether the host offers reward videos, then store coins and counts, then spawn a panel from JSON
 * and call its methods directly. Purchases are judged by the stored keys, by which child objects
 * are active and by the calls the host recorded. When a video is offered, nothing is granted until
 * fire_reward_event() reports it finished.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/text.h"
#include "game/core/prefs.h"
#include "game/progression/coin_purchase.h"
#include "game/progression/store_item_tabs.h"
#include "game/progression/store_panel.h"
#include "game/progression/upgrade_row.h"
#include "game/progression/weapon_loadout.h"
#include "game/progression/weapon_selection.h"
#include "game/services/bridge_fixture.h"

namespace corvane::game::testing {
namespace {

using nlohmann::json;

// A store with one med kit offer (2 for 50) and one air strike offer (3 for 80), a
// not-enough-coins panel, and a coin counter.
class EconomyTest : public BridgeFixture {
 protected:
  void SetUp() override {
    BridgeFixture::SetUp();
    Prefs::set_string("lang", "en");
  }
  // With videos refused, a purchase the player can't afford ends in a tip; with videos offered, it
  // waits for the reward event. The returned gateway is what a test uses to fire that event.
  HostGateway& host(bool videos) {
    host_.reward_answer = videos;
    return make_bridge(BridgeMode::Live);
  }
  // The offers are plain children that carry an amount and a price. The buy methods receive the
  // offer object and take both numbers from it, so a test picks a deal by picking a child.
  StorePanel& store() {
    GameObject& s = world_.spawn(R"({
      "name": "store",
      "components": [{"type": "store_selection", "nec_panel": "nec", "panel_to_activate": 0,
                      "button_medic_aistrike": ["tab0"], "panel_medic_airstirke": ["page0"]}],
      "children": [
        {"name": "medic_offer", "components": [{"type": "purchase_meta", "number_of_items": 2, "price": 50}]},
        {"name": "air_offer", "components": [{"type": "purchase_meta", "number_of_items": 3, "price": 80}]},
        {"name": "bad_offer", "components": [{"type": "purchase_meta", "number_of_items": 3, "price": -5}]},
        {"name": "nec", "active": false, "components": [{"type": "nec_selection"}]},
        {"name": "tab0"}, {"name": "page0"},
        {"name": "coins", "components": [{"type": "Text"}, {"type": "show_values", "value_type": 0, "text": "coins"}]}
      ]})");
    world_.step(1);
    return *s.get_component<StorePanel>();
  }
  // Dereferences the result of find(), so the path must name an active object; for one that may be
  // hidden, tests compare find() with nullptr instead.
  GameObject& child(std::string_view path) { return *world_->find(path); }
  // The fallback -1 keeps a missing purse apart from an empty one.
  int coins() { return Prefs::get_int("total_coins", -1); }
};

struct StoreCase {
  const char* name;
  bool medic;
  int coins_before;
  int coins_after;
  int items_after;  // from 1
  bool tip;
};
class StorePurchase : public EconomyTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StorePurchase, TakesThePriceOrNothing) {
  const StoreCase& c = GetParam();
  host(false);
  const char* key = c.medic ? "medic_pack_count" : "air_strike_count";
  Prefs::set_int("total_coins", c.coins_before);
  Prefs::set_int(key, 1);
  StorePanel& s = store();
  if (c.medic)
    s.buy_med_kit(Ref<GameObject>(&child("store/medic_offer")));
  else
    s.buy_air_strike(Ref<GameObject>(&child("store/air_offer")));
  EXPECT_EQ(coins(), c.coins_after);
  EXPECT_EQ(Prefs::get_int(key), c.items_after);
  // No step runs between the purchase and this check, so the counter on screen has to be right as
  // soon as the buy method returns.
  EXPECT_EQ(child("store/coins").get_component<Text>()->text, std::to_string(c.coins_after));
  // The panel spawns inactive and find() skips inactive objects, so finding it means that the
  // purchase opened it.
  EXPECT_EQ(world_->find("store/nec") != nullptr, c.tip);
  // The two purchases send different texts, and a refusal must send its own exactly once.
  const std::string tip = c.medic ? "showTip(金币不足！)" : "showTip(Insufficient gold coins！)";
  EXPECT_EQ(std::count(host_.calls.begin(), host_.calls.end(), tip), c.tip ? 1 : 0);
}

// Having exactly the price is enough: 50 - 50 leaves 0 coins and 1 + 2 = 3 kits, and 80 - 80
// leaves 0 with 1 + 3 = 4 strikes. One coin short, at 49, changes neither number.
INSTANTIATE_TEST_SUITE_P(Offers, StorePurchase,
                         ::testing::Values(StoreCase{"medic_exact", true, 50, 0, 3, false},
                                           StoreCase{"medic_more", true, 70, 20, 3, false},
                                           StoreCase{"medic_short", true, 49, 49, 1, true},
                                           StoreCase{"air_exact", false, 80, 0, 4, false},
                                           StoreCase{"air_short", false, 10, 10, 1, true}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(EconomyTest, NegativeOfferPriceSellsNothing) {
  host(false);
  Prefs::set_int("total_coins", 10);
  // Taking a price of -5 from the purse would pay the player, 10 - -5 = 15, so the sale is refused
  // and no strikes are handed out.
  store().buy_air_strike(Ref<GameObject>(&child("store/bad_offer")));
  EXPECT_EQ(coins(), 10);
  EXPECT_EQ(Prefs::get_int("air_strike_count"), 0);
}

TEST_F(EconomyTest, VideoCompletionKeepsCoinsGainedMeanwhile) {
  HostGateway& bridge = host(true);
  Prefs::set_int("total_coins", 10);
  Prefs::set_int("medic_pack_count", 1);
  // 10 coins don't cover the price of 50, so the purchase turns into a video request that stays
  // pending.
  store().buy_med_kit(Ref<GameObject>(&child("store/medic_offer")));
  EXPECT_EQ(Prefs::get_int("medic_pack_count"), 1);  // declined so far: nothing granted
  Prefs::set_int("total_coins", 510);                // a coin video meanwhile
  Prefs::set_int("medic_pack_count", 4);
  // The reward is added to what is stored now, not to values remembered from the request: 4 + 2 =
  // 6 kits. The 510 coins stay whole because the video pays for the offer.
  bridge.fire_reward_event();
  EXPECT_EQ(coins(), 510);
  EXPECT_EQ(Prefs::get_int("medic_pack_count"), 6);
}

TEST_F(EconomyTest, StoreInAMissionFreezesTimeUntilClosed) {
  host(false);
  // An object tagged Player is what makes the store treat this as a mission, so it has to exist
  // before the store is spawned.
  world_.spawn(R"({"name": "player", "tag": "Player"})");
  StorePanel& s = store();
  EXPECT_TRUE(s.is_game_play());
  EXPECT_EQ(world_->time().time_scale(), 0);
  s.back_pressed();
  EXPECT_EQ(world_->time().time_scale(), 1);
  // Opening the same store again must freeze time again, so the freeze can't depend on something
  // that runs only once per object.
  s.game_object().set_active(true);
  EXPECT_EQ(world_->time().time_scale(), 0);
}

struct PriceCase {
  const char* name;
  const char* text;
  int expected;  // -1: refused
};
class PriceText : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceText, WholeNumbersOnly) {
  // The world supplies the log that read_price reports to; a fresh one for each case lets the line
  // count be exact.
  corvane::testing::TestWorld w;
  const auto price = read_price(GetParam().text, "test");
  if (GetParam().expected < 0) {
    EXPECT_FALSE(price.has_value());
    // A refusal leaves exactly one line in the log, while an accepted price, zero included, leaves
    // none.
    ASSERT_EQ(w.log().lines().size(), 1u);
  } else {
    EXPECT_EQ(price.value_or(-1), GetParam().expected);
    EXPECT_TRUE(w.log().lines().empty());
  }
}

// Blanks around the digits are accepted, but other text after them is not, so "100 coins" doesn't
// sell for 100. 99999999999 exceeds the int32 limit of 2147483647 and is refused instead of
// wrapping to some other price.
INSTANTIATE_TEST_SUITE_P(
    Labels, PriceText,
    ::testing::Values(PriceCase{"plain", "120", 120}, PriceCase{"blanks", " 5 ", 5},
                      PriceCase{"zero", "0", 0}, PriceCase{"empty", "", -1},
                      PriceCase{"word", "FREE", -1}, PriceCase{"fraction", "12.5", -1},
                      PriceCase{"negative", "-3", -1}, PriceCase{"trailing", "100 coins", -1},
                      PriceCase{"too_big", "99999999999", -1}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// An upgrade row for weapon 2's clip size, prices 0/100/200/300 for levels 0..3.
class UpgradeTest : public EconomyTest {
 protected:
  UpgradeRow& row() {
    GameObject& r = world_.spawn(R"({
      "name": "row",
      "components": [{"type": "inventory", "inventory_name": "clipsize", "weapon_number": 2,
                      "upgrade_prices": [0, 100, 200, 300], "upgrade_price_text": "price",
                      "blips": ["b0", "b1", "b2", "b3"], "upgrade_btn": "buy",
                      "not_enough_coinobj": "nec"}],
      "children": [{"name": "price", "components": [{"type": "Text"}]},
                   {"name": "b0"}, {"name": "b1"}, {"name": "b2"}, {"name": "b3"},
                   {"name": "buy"}, {"name": "nec", "active": false}]})");
    world_.step(1);
    return *r.get_component<UpgradeRow>();
  }
};

TEST_F(UpgradeTest, EachLevelCostsItsPriceUpToTheTopAndNoFurther) {
  host(false);
  Prefs::set_int("total_coins", 1000);
  UpgradeRow& r = row();
  // No level was stored, and a stat starts at 1, not 0. The first purchase therefore costs the
  // entry for level 2, which is 200.
  EXPECT_EQ(r.level(), 1);
  r.upgrade_pressed();  // to 2 for 200
  EXPECT_EQ(coins(), 800);
  EXPECT_EQ(r.level(), 2);
  // Blips are lit up to the current level, so at level 2 b2 is active and b3 is not.
  EXPECT_TRUE(world_->find("row/b2") != nullptr);
  EXPECT_TRUE(world_->find("row/b3") == nullptr);
  r.upgrade_pressed();  // to 3 for 300
  EXPECT_EQ(coins(), 500);
  EXPECT_EQ(r.level(), 3);
  // At the top level the button is hidden and the price blank. The call below bypasses the button
  // to show that the method itself stops there, without reading a price past the end of the list.
  EXPECT_TRUE(world_->find("row/buy") == nullptr);
  EXPECT_EQ(r.game_object().find_child("price")->get_component<Text>()->text, "");
  r.upgrade_pressed();  // at the top: nothing
  EXPECT_EQ(coins(), 500);
  EXPECT_EQ(r.level(), 3);
}

TEST_F(UpgradeTest, ShortOfCoinsChangesNothing) {
  host(false);
  // One coin below the 200 that level 2 costs.
  Prefs::set_int("total_coins", 199);
  UpgradeRow& r = row();
  r.upgrade_pressed();
  EXPECT_EQ(coins(), 199);
  EXPECT_EQ(r.level(), 1);
  EXPECT_EQ(std::count(host_.calls.begin(), host_.calls.end(),
                       std::string("showTip(Insufficient gold coins！)")),
            1);
}

TEST_F(UpgradeTest, FreeUpgradeGrantsOnCompletionOnly) {
  HostGateway& bridge = host(true);
  Prefs::set_int("total_coins", 7);
  UpgradeRow& r = row();
  // The request alone changes nothing. The level rises from 1 to 2 when the event arrives, and the
  // 7 coins show that the price of 200 was not charged.
  r.free_upgrade();
  EXPECT_EQ(r.level(), 1);  // no completion yet
  bridge.fire_reward_event();
  EXPECT_EQ(r.level(), 2);
  EXPECT_EQ(coins(), 7);
}

// Four weapons (index 0 is not one); weapon 3 costs the label "250".
class WeaponPanelTest : public EconomyTest {
 protected:
  // Entry 0 of guns only fills the list, so that weapon n sits at index n and the valid weapons
  // here are 1 to 4.
  WeaponSelection& panel() {
    GameObject& p = world_.spawn(R"({
      "name": "weapons",
      "components": [{"type": "weapon_selection", "guns": ["w0", "w1", "w2", "w3", "w4"],
                      "not_enough_coinobj": "nec"}],
      "children": [{"name": "w0"}, {"name": "w1"}, {"name": "w2"}, {"name": "w3"},
                   {"name": "w4"}, {"name": "nec", "active": false}]})");
    world_.step(1);
    return *p.get_component<WeaponSelection>();
  }
};

TEST_F(WeaponPanelTest, BuyingWithExactlyEnoughEquipsAndLeavesZero) {
  host(false);
  Prefs::set_int("total_coins", 250);
  WeaponSelection& p = panel();
  p.next_weapon_btn_click(3);
  // The price arrives as label text. The sale unlocks the weapon on display and stores it as the
  // selected one, so no separate step to equip it is needed.
  p.buy_weapon("250");
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(Prefs::get_int("weapons_unlocked_3"), 1);
  EXPECT_EQ(Prefs::get_int("weapon_sel_1"), 3);
  EXPECT_TRUE(world_->find("weapons/w3") != nullptr);
  EXPECT_TRUE(world_->find("weapons/w1") == nullptr);
}

TEST_F(WeaponPanelTest, ABrokenPriceLabelRefusesTheSale) {
  host(false);
  Prefs::set_int("total_coins", 250);
  WeaponSelection& p = panel();
  p.next_weapon_btn_click(3);
  // A lenient parser could read this as 2 and sell the weapon for almost nothing. The label is
  // refused as a whole, so the coins and the lock stay as they were.
  p.buy_weapon("2 50");
  EXPECT_EQ(coins(), 250);
  EXPECT_EQ(Prefs::get_int("weapons_unlocked_3"), 0);
}

TEST_F(WeaponPanelTest, PagingPastTheLastAndACorruptSavedWeaponShowWeaponOne) {
  host(false);
  // 9 lies outside weapons 1 to 4. The panel falls back to weapon 1 and writes that to the store,
  // so the bad value doesn't survive.
  Prefs::set_int("weapon_sel_1", 9);
  WeaponSelection& p = panel();
  EXPECT_EQ(p.current_weapon(), 1);
  EXPECT_EQ(Prefs::get_int("weapon_sel_1"), 1);
  p.next_weapon_btn_click(2);
  // 5 is one past the last weapon and leads back to weapon 1. Weapon 2 was on display before, so
  // it also has to be hidden.
  p.next_weapon_btn_click(5);
  EXPECT_EQ(p.current_weapon(), 1);
  EXPECT_TRUE(world_->find("weapons/w1") != nullptr);
  EXPECT_TRUE(world_->find("weapons/w2") == nullptr);
}

TEST_F(WeaponPanelTest, NextCarriesTheStatLevelsAndNeverZero) {
  host(false);
  Prefs::set_int("weapon_3_clipsize", 3);
  Prefs::set_int("weapon_3_damage", 2);
  WeaponSelection& p = panel();
  p.next_weapon_btn_click(3);
  // Copies the levels of the weapon on display into the loadout, the object from which they are
  // read below.
  p.set_game_data_values();
  WeaponLoadout* data = WeaponLoadout::instance();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(Prefs::get_int("weapon_sel_1"), 3);
  EXPECT_EQ(data->clip_size_level(), 3);
  EXPECT_EQ(data->damage_level(), 2);
  EXPECT_EQ(data->zoom_level(), 1);  // never created: the first-run level, not 0
}

TEST_F(EconomyTest, ItemTabsPastTheirListsShowNothing) {
  // 7 is past the end of all three lists, so no item is shown.
  Prefs::set_int("weapon_sel_1", 7);
  world_.spawn(R"({
    "name": "tabs",
    "components": [{"type": "store_item_open", "is_gun": true, "items": ["a", "b", "c"],
                    "items_button": ["x"], "items_upgrade": []}],
    "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "x"}]})");
  EXPECT_TRUE(world_->find("tabs/a") == nullptr);
  EXPECT_TRUE(world_->find("tabs/c") == nullptr);
  StoreItemTabs& t = *world_->find("tabs")->get_component<StoreItemTabs>();
  // The lists differ in length, 3, 1 and 0 entries, so each index has to be checked against its
  // own list. Index 2 exists in items alone: "c" appears, "x" is hidden, and the empty list is
  // left untouched.
  t.item_clicked(2);  // shown although items_button has one entry
  EXPECT_TRUE(world_->find("tabs/c") != nullptr);
  EXPECT_TRUE(world_->find("tabs/x") == nullptr);
}

}  // namespace
}  // namespace corvane::game::testing
