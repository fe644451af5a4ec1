/*
 * Drives the item controller's med kits and air strikes in a small simulated world and checks what
 * they cost and whom they reach. A test stores its item counts first, then calls items(), which
 * spawns the player and the controller and steps once, so the counts are in place when the
 * controller starts. Results are read from three places: the stored counts, the messages recorded
 * by the world and the objects that exist. Strikes unfold over simulated time, so those tests
 * advance the clock between checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/prefs.h"
#include "game/player/item_controller.h"
#include "game/player/player_health.h"
#include "support/test_world.h"

namespace corvane::game::testing {
namespace {

// A player, soldiers that record "die_with_air_strike", a vehicle recording "damage", and the
// item controller with a jet template.
class ItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::reset_fallback();
    // With -1 no armour is worn, so damage starts at 0 and the hit of 60 below reads as exactly
    // 60.
    Prefs::set_int("armour_selected", -1);
    w.add_template("jet", R"({"name": "jet", "components": [{"type": "air_strike_movement"}]})");
  }
  // The player is spawned before the controller; passing false leaves it out, for the case where
  // the jet finds nobody. The returned reference belongs to the world w and lasts no longer than
  // it.
  ItemController& items(bool with_player = true) {
    if (with_player)
      w.spawn(R"({"name": "player", "tag": "Player",
                  "transform": {"position": [5, 1, 2]},
                  "components": [{"type": "player_damage_controller"}]})");
    GameObject& c = w.spawn(
        R"({"name": "items", "tag": "store_item_controller",
            "components": [{"type": "store_item_controller", "jet": "jet"}]})");
    w.step(1);
    return *c.get_component<ItemController>();
  }
  void soldiers(int n) {
    for (int i = 0; i < n; ++i) w.spawn(R"({"name": "soldier", "tag": "enemy_soldier"})");
  }
  size_t count(std::string_view message) { return w.messages_named(message).size(); }

  corvane::testing::TestWorld w;
};

TEST_F(ItemsTest, FirstRunGivesOneOfEachAndKeepsASavedCount) {
  Prefs::set_int("medic_pack_count", 0);
  ItemController& c = items();
  EXPECT_EQ(c.air_strike_count(), 1);
  EXPECT_EQ(c.med_kit_count(), 0);  // its own key existed: kept
  // The fallback of -1 tells a created key holding 0 from a key that was not created.
  EXPECT_EQ(Prefs::get_int("shield_count", -1), 0);
}

TEST_F(ItemsTest, MedKitHealsAndIsSpentButNotOnADeadPlayer) {
  Prefs::set_int("medic_pack_count", 2);
  ItemController& c = items();
  PlayerHealth& p = *w->find("player")->get_component<PlayerHealth>();
  p.make_damage(60);
  ASSERT_EQ(p.overall_damage(), 60);
  c.use_med_kit();
  EXPECT_EQ(p.overall_damage(), 0);
  EXPECT_EQ(Prefs::get_int("medic_pack_count"), 1);
  p.make_damage(100);  // a heavy hit lands inside the grace period
  ASSERT_TRUE(p.is_player_dead());
  // On a dead player the kit is neither applied nor spent, so damage, the stored count and the
  // controller's own count all stay put.
  c.use_med_kit();
  EXPECT_EQ(p.overall_damage(), 100);
  EXPECT_EQ(Prefs::get_int("medic_pack_count"), 1);
  EXPECT_EQ(c.med_kit_count(), 1);
}

TEST_F(ItemsTest, AirStrikeKillsSoldiersInTurnThenHitsVehicles) {
  Prefs::set_int("air_strike_count", 2);
  ItemController& c = items();
  soldiers(5);
  w.spawn(R"({"name": "humvee", "tag": "Enemy"})");
  c.call_air_strike();
  // The strike is paid for inside the call, before a step has run: 2 - 1 = 1.
  EXPECT_EQ(Prefs::get_int("air_strike_count"), 1);
  w.step(1);
  GameObject* jet = w->find("jet");
  ASSERT_NE(jet, nullptr);
  EXPECT_FLOAT_EQ(jet->transform().position().x, 55);  // 50 to the +x side of the player
  // The first hit falls between 1.4 and 1.55 seconds. Two more follow within the next 0.2, so
  // soldiers are hit one by one, roughly 0.1 seconds apart, and the vehicle only after more than
  // three of them.
  w.run_for(1.4f);
  EXPECT_EQ(count("die_with_air_strike"), 0u);
  w.run_for(0.15f);
  EXPECT_EQ(count("die_with_air_strike"), 1u);
  w.run_for(0.2f);
  EXPECT_EQ(count("die_with_air_strike"), 3u);
  EXPECT_EQ(count("damage"), 0u);
  w.run_for(0.4f);
  EXPECT_EQ(count("die_with_air_strike"), 5u);
  ASSERT_EQ(count("damage"), 1u);
  EXPECT_EQ(w.messages_named("damage").front().arg.as_int(), 1000);
  w.run_for(7);
  EXPECT_EQ(w->find("jet"), nullptr);
}

TEST_F(ItemsTest, AirStrikeHoldsWhilePaused) {
  ItemController& c = items();
  soldiers(2);
  c.call_air_strike();
  w.step(1);
  // Three seconds at normal speed would cover both hits. At time scale 0 the delay stands still,
  // and 1.7 seconds after resuming both have landed.
  w->time().set_time_scale(0);
  w.run_for(3);
  EXPECT_EQ(count("die_with_air_strike"), 0u);
  w->time().set_time_scale(1);
  w.run_for(1.7f);
  EXPECT_EQ(count("die_with_air_strike"), 2u);
}

TEST_F(ItemsTest, NoStrikesLeftLaunchesNothing) {
  Prefs::set_int("air_strike_count", 0);
  ItemController& c = items();
  c.call_air_strike();
  w.step(1);
  EXPECT_EQ(w->find("jet"), nullptr);
  EXPECT_EQ(Prefs::get_int("air_strike_count"), 0);
}

TEST_F(ItemsTest, JetWithoutAPlayerLogsAndHitsNothing) {
  // No count is stored here, so the first-run strike is available and the call gets as far as
  // looking for the player.
  ItemController& c = items(false);
  soldiers(1);
  c.call_air_strike();
  w.run_for(3);
  EXPECT_TRUE(w.log().contains("Player not found"));
  EXPECT_EQ(count("die_with_air_strike"), 0u);
}

}  // namespace
}  // namespace corvane::game::testing
