// The weapon slots: digit keys take an owned weapon in hand through its put-away and select;
// a locked or empty slot's key changes nothing.
#include "game/weapons/weapon_slots.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/animation/animator.h"
#include "game/progression/weapon_keys.h"
#include "game/weapons/gun.h"
#include "game/weapons/gun_holder.h"
#include "game/weapons/weapon_animation_controller.h"
#include "weapons_fixture.h"

namespace corvane::game::testing {
namespace {

// Spawns a player with three guns and drives it through simulated frames, checking which weapon
// model is active, which index the holder reports and which flags the controllers have set. A test
// calls build first, since player, holder and slots_ are null until then. Unlocks are written to
// the saved preferences with own, before build or between presses. press sends key events and runs
// one frame, and w.run_for then gives the put-away and select clips time to end before the outcome
// is read.
class WeaponSlotsTest : public WeaponsFixture {
 protected:
  // A player holding three guns, each with its model and controller in slot N.
  void build(int weapon_in_hand = 1) {
    // The saved number has to be in place before the player is spawned, because the starting
    // weapon is taken from it. It may be a number that no gun has.
    if (WeaponLoadout* data = WeaponLoadout::instance()) data->set_weapon_no(weapon_in_hand);
    // The leading null makes a gun's index equal its weapon number: g1 lands at index 1, beside
    // WeaponSlot01.
    json guns = json::array({nullptr}), slots = {{"type", "Gun_Activation"}}, children;
    for (int n = 1; n <= 3; ++n) {
      const std::string g = "g" + std::to_string(n);
      guns.push_back(g);
      slots["WeaponSlot0" + std::to_string(n)] = g + "/arms";
      children.push_back({{"name", g},
                          {"active", n == 1},
                          {"components",
                           {{{"type", "Gun"},
                             {"zoom_panel", "zoom_panel"},
                             {"non_zoom_panel", "non_zoom_panel"}}}},
                          {"children",
                           {{{"name", "arms"},
                             {"components",
                              {{{"type", "Animator"}, {"controller", "weapon"}},
                               {{"type", "Gun_Controller"}, {"animator", g + "/arms"}}}},
                             {"children", {{{"name", "model"}}}}}}}});
    }
    // Both panels are shared by the three guns, which refer to them by name, and they start in the
    // unzoomed state.
    children.push_back({{"name", "zoom_panel"}, {"active", false}});
    children.push_back({{"name", "non_zoom_panel"}});
    player = &spawn({{"name", "player"},
                     {"tag", "Player"},
                     {"components", {{{"type", "GunHanddle"}, {"Guns", guns}}, slots}},
                     {"children", children}});
    holder = player->get_component<GunHolder>();
    slots_ = player->get_component<WeaponSlots>();
    // These frames get the start-up over with: the controllers hide their models, then the slots
    // show the one in hand.
    w.step(2);
  }
  // n must be 1 to 3 and build must have run, as the player and the found child are dereferenced
  // unchecked.
  GameObject& arms(int n) { return *player->find_child("g" + std::to_string(n) + "/arms"); }
  WeaponAnimationController& controller(int n) {
    return *arms(n).get_component<WeaponAnimationController>();
  }
  // The whole parent chain counts, so a model under an inactive gun is not shown even if its own
  // flag is on.
  bool shown(int n) { return arms(n).active_in_hierarchy(); }
  // All keys go down before the single step, so several of them fall in one frame. The releases
  // come after that step and wait for the next one.
  void press(std::initializer_list<Key> keys) {
    for (Key k : keys) input().key_down(k);
    w.step();
    for (Key k : keys) input().key_up(k);
  }
  // Only the stored value changes; a key pressed later finds the weapon owned, so this also works
  // after build.
  void own(int weapon) { Prefs::set_int(weapon_keys::unlocked(weapon), 1); }

  GameObject* player = nullptr;
  GunHolder* holder = nullptr;
  WeaponSlots* slots_ = nullptr;
};

TEST_F(WeaponSlotsTest, TheWeaponInHandIsShownAndComesUpToIdle) {
  build();
  EXPECT_TRUE(shown(1)) << "its controller hides it at start; the slots show it again";
  EXPECT_FALSE(shown(2));
  w.run_for(0.7f);
  EXPECT_TRUE(controller(1).flag(WeaponFlag::Idle)) << "the select clip ended";
  EXPECT_EQ(holder->gun_index(), 1);
}

// A saved weapon the player does not hold: the first one comes up, with one log line.
class SavedWeapon : public WeaponSlotsTest, public ::testing::WithParamInterface<int> {};

TEST_P(SavedWeapon, ThePlayerLacksGivesTheFirst) {
  build(GetParam());
  EXPECT_EQ(holder->gun_index(), 1);
  EXPECT_TRUE(shown(1));
  EXPECT_TRUE(w.log().contains("weapon_sel_1 " + std::to_string(GetParam()) +
                               " is no weapon of the player's; weapon 1 is taken"));
}

// 7 and 4 lie above the three guns, 0 meets the null entry of the list, -1 lies below it, and the
// last value is the largest 32-bit int, to which nothing can be added without overflow.
INSTANTIATE_TEST_SUITE_P(Corrupt, SavedWeapon, ::testing::Values(7, 4, -1, 0, 2147483647));

struct LockedCase {
  const char* name;
  Key key;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LockedCase; without it a failure would print the struct's bytes.
void PrintTo(const LockedCase& c, std::ostream* os) {
  *os << c.name;
}

class LockedSlots : public WeaponSlotsTest, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(LockedSlots, AKeyThatCannotTakeAWeaponLeavesTheOneInHand) {
  build();
  w.run_for(0.7f);
  press({GetParam().key});
  // An accepted key raises this flag within the frame of the press, so it is checked before more
  // time runs.
  EXPECT_FALSE(controller(1).flag(WeaponFlag::PutAway));
  // An accepted change is complete within 1.3 s in the next test (0.2 + 0.4 + 0.7), so after 1.5 s
  // a late switch would show.
  w.run_for(1.5f);
  EXPECT_TRUE(shown(1));
  EXPECT_FALSE(shown(2));
  EXPECT_FALSE(shown(3));
  EXPECT_EQ(holder->gun_index(), 1);
  EXPECT_TRUE(holder->current_gun()->game_object().active_in_hierarchy());
}

// No case calls own, which is what keeps weapon 3 locked. The names become part of the test names,
// so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, LockedSlots,
                         ::testing::Values(LockedCase{"locked_weapon_3", Key::Digit3},
                                           LockedCase{"the_one_in_hand", Key::Digit1},
                                           LockedCase{"slot_7_holds_nothing", Key::Digit7}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(WeaponSlotsTest, AnOwnedWeaponComesAfterThePutAwayAndBackAgain) {
  own(3);
  build();
  w.run_for(0.7f);
  press({Key::Digit3});
  EXPECT_TRUE(controller(1).flag(WeaponFlag::PutAway));
  EXPECT_EQ(holder->gun_index(), 1) << "the gun in hand stays until its model is put away";
  // The two waits bracket the end of the put-away: at 0.2 s the old model is still up, at 0.6 s it
  // is gone and weapon 3 is in hand.
  w.run_for(0.2f);
  EXPECT_TRUE(shown(1));
  w.run_for(0.4f);
  EXPECT_FALSE(shown(1));
  EXPECT_TRUE(shown(3));
  EXPECT_EQ(holder->gun_index(), 3);
  w.run_for(0.7f);
  EXPECT_TRUE(controller(3).flag(WeaponFlag::Idle));

  // Back to the first: its machine leaves the put-away it was hidden in and selects again.
  press({Key::Digit1});
  w.run_for(0.6f);
  ASSERT_TRUE(shown(1));
  EXPECT_FALSE(shown(3));
  w.run_for(0.8f);
  EXPECT_TRUE(controller(1).flag(WeaponFlag::Idle));
  // The flag and the animator's own state are checked separately, so that they cannot drift apart
  // unnoticed.
  EXPECT_TRUE(controller(1).animator->current_state(0).is_name("idle"));
}

TEST_F(WeaponSlotsTest, QGoesBackToTheWeaponHeldBefore) {
  own(3);
  build();
  w.run_for(0.7f);
  press({Key::Q});  // nothing held before: stays
  w.run_for(1.0f);
  EXPECT_EQ(holder->gun_index(), 1);
  press({Key::Digit3});
  w.run_for(1.0f);
  ASSERT_EQ(holder->gun_index(), 3);
  // Taking 3 made 1 the weapon held before. Q swaps the two, so the next Q leads back to 3.
  press({Key::Q});
  w.run_for(1.0f);
  EXPECT_EQ(holder->gun_index(), 1);
  press({Key::Q});
  w.run_for(1.0f);
  EXPECT_EQ(holder->gun_index(), 3);
}

// The lock is weighed before the number: with only 2 owned, keys 2 and 3 give 2; once 3 is owned
// too, the same keys give 3.
TEST_F(WeaponSlotsTest, TwoKeysInOneFrameTakeTheHigherOwnedOne) {
  own(2);
  build();
  w.run_for(0.7f);
  press({Key::Digit2, Key::Digit3});  // 3 is locked
  w.run_for(1.0f);
  EXPECT_EQ(holder->gun_index(), 2);
  EXPECT_TRUE(shown(2));
  own(3);
  press({Key::Digit2, Key::Digit3});
  w.run_for(1.0f);
  EXPECT_EQ(holder->gun_index(), 3);
}

TEST_F(WeaponSlotsTest, AWeaponTakenWhileZoomedBringsTheCrosshairPanelBack) {
  own(2);
  build();
  w.run_for(0.7f);
  holder->zoom();
  w.step();
  // This makes sure the change starts zoomed; otherwise the panel checks at the end would pass
  // without proving anything.
  ASSERT_FALSE(player->find_child("non_zoom_panel")->active_self());
  press({Key::Digit2});
  w.run_for(1.0f);
  ASSERT_EQ(holder->gun_index(), 2);
  EXPECT_FALSE(player->find_child("zoom_panel")->active_self());
  EXPECT_TRUE(player->find_child("non_zoom_panel")->active_self());
}

TEST_F(WeaponSlotsTest, KeysWaitWhileTheMissionIsPaused) {
  own(2);
  MissionHud& gui = hud(HudMode::Paused);
  build();
  press({Key::Digit2});
  w.run_for(1.0f);
  // Weapon 2 is owned, so only the pause can have kept weapon 1 in hand; the same key works after
  // resuming.
  EXPECT_EQ(holder->gun_index(), 1);
  gui.resume_pressed();
  press({Key::Digit2});
  w.run_for(1.0f);
  EXPECT_EQ(holder->gun_index(), 2);
}

// The unlock offers of owned weapons go on the next frame; entry i is weapon i + 2.
TEST_F(WeaponSlotsTest, OffersOfOwnedWeaponsAreHiddenAndNeverShownAgain) {
  Prefs::set_int(weapon_keys::unlocked(4), 1);
  Prefs::set_int(weapon_keys::unlocked(5), 2);  // only 1 means owned
  json offers = json::array(), paths = json::array();
  for (int weapon = 2; weapon <= 5; ++weapon) {  // a list one short: weapon 6 has no entry
    offers.push_back({{"name", "offer_" + std::to_string(weapon)}});
    paths.push_back("offer_" + std::to_string(weapon));
  }
  GameObject& panel = spawn({{"name", "unlocks"},
                             {"components", {{{"type", "CheckGun"}, {"guns", paths}}}},
                             {"children", offers}});
  // Weapon 6 would be entry 4, but the list ends at entry 3, so an owned weapon beyond the list
  // must do no harm.
  Prefs::set_int(weapon_keys::unlocked(6), 1);
  w.step();
  auto shown = [&](int weapon) {
    return panel.find_child("offer_" + std::to_string(weapon))->active_self();
  };
  EXPECT_TRUE(shown(2));
  EXPECT_TRUE(shown(3));
  EXPECT_FALSE(shown(4));
  EXPECT_TRUE(shown(5));
  Prefs::set_int(weapon_keys::unlocked(2), 1);
  w.step();
  EXPECT_FALSE(shown(2)) << "owned meanwhile";
  // Weapon 4 is no longer owned and offer_3 is switched off by hand though 3 was never owned; both
  // must stay hidden.
  Prefs::set_int(weapon_keys::unlocked(4), 0);
  panel.find_child("offer_3")->set_active(false);
  w.step();
  EXPECT_FALSE(shown(4)) << "it never shows an offer";
  EXPECT_FALSE(shown(3));
}

}  // namespace
}  // namespace corvane::game::testing
