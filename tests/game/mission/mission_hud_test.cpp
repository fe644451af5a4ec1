/*
 * Drives the mission HUD through a whole mission: start values, health display, pause, item
 * buttons, the end with its coins and unlocks, and the ways out. The fixture builds the HUD and
 * its panels from JSON; tests then call its methods or send it messages and read back panels,
 * texts, preferences and recorded messages. Level number, kill counts and preferences live outside
 * the HUD, so a test must set what the HUD reads at start before building it, and the kill counts
 * before ending the mission. The coin factor is random and is fixed by seeding just before the
 * end.
 */
#include "game/mission/mission_hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/image.h"
#include "engine/ui/picture.h"
#include "game/core/game_state.h"
#include "game/core/mission_items.h"
#include "game/core/names.h"
#include "hud_modes.h"
#include "mission_fixture.h"

namespace corvane::game::testing {
namespace {

// Stands in for the consumables controller: records what the HUD asks of it.
class store_item_controller : public Component, public MissionItems {
  CORVANE_COMPONENT(store_item_controller)
 public:
  // Messages and direct calls reach the same methods, so calls records a request under the same
  // name whichever way the HUD makes it.
  static void describe(ComponentDescriber<store_item_controller>& d) {
    d.op<&store_item_controller::call_air_strike>("bombard_enemies")
        .op<&store_item_controller::use_med_kit>("use_medic_kit")
        .op<&store_item_controller::calculate_variable_values>("calculate_variable_values");
  }
  void call_air_strike() override { calls.push_back("bombard_enemies"); }
  void use_med_kit() override { calls.push_back("use_medic_kit"); }
  void calculate_variable_values() override { calls.push_back("calculate_variable_values"); }
  std::vector<std::string> calls;
};

class HudTest : public MissionFixture {
 protected:
  void SetUp() override {
    // Must come first, since it creates the content_ that the pictures are added to.
    MissionFixture::SetUp();
    // Two different pictures, so that comparing sprites can tell the normal bar from the
    // low-health look.
    content_->add_asset("picture", "red", Picture::solid(2, 2, Color{1, 0, 0, 1}));
    content_->add_asset("picture", "blue", Picture::solid(2, 2, Color{0, 0, 1, 1}));
  }

  // Puts together a complete HUD scene and runs one frame. Whatever the HUD reads at start, such
  // as the level number, bonus_text_ or saved missiles, has to be set before this call.
  void build_hud(int level = 3) {
    process_state().level_no = level;
    // The keys must match the component's field names letter for letter, odd spellings included.
    // The values are object paths, with a slash leading to a child of a panel.
    json gui = {{"type", "InGameGUI"},
                {"health_img", "health"},
                {"blue_health", "blue_look"},
                {"killed_count", "killed"},
                {"adv_obj", "adv"},
                {"loading_obj", "loading"},
                {"store_panel", "store_panel"},
                {"ingame_penel", "play_panel"},
                {"pause_panel", "pause_panel"},
                {"level_success_panel", "success"},
                {"level_fail_panel", "fail"},
                {"scrath_panel", "scratch"},
                {"not_enough_coin_panel", "no_coins"},
                {"air_strike_count", "air_count"},
                {"medi_kit_count", "medic_count"},
                {"enemies_killed_count", "kills"},
                {"game_end_total_coins", "success/coins"},
                {"game_end_enimies_killed_count", "success/kills"},
                {"game_end_headshots_count", "success/headshots"},
                {"doubled_panel", "doubled"},
                {"double_coins_text", "doubled/amount"},
                {"level_failed_total_coins", "fail/coins"},
                {"level_failed_enimies_killed_count", "fail/kills"},
                {"level_failed_headshots_count", "fail/headshots"},
                {"rewardCoin", "success/bonus"},
                {"campaign_complete_panel", "campaign_complete"}};
    json panel_texts = {text_object("coins"), text_object("kills"), text_object("headshots")};
    json success_texts = panel_texts;
    // The bonus text exists on the success panel alone; the other three are shared in name by both
    // result panels.
    success_texts.push_back(text_object("bonus", bonus_text_));
    // Panels that the tests expect to open start inactive. Scratch and play_panel start active, so
    // that hiding them at the mission's end is a visible change.
    json objects = {
        {{"name", "hud"}, {"tag", "ingamegui"}, {"components", {gui}}},
        {{"name", "health"}, {"components", {{{"type", "Image"}, {"sprite", "red"}}}}},
        {{"name", "blue_look"}, {"components", {{{"type", "Image"}, {"sprite", "blue"}}}}},
        text_object("killed"),
        text_object("kills"),
        text_object("air_count"),
        text_object("medic_count"),
        {{"name", "adv"}, {"active", false}},
        {{"name", "loading"}, {"active", false}},
        {{"name", "store_panel"}, {"active", false}},
        {{"name", "play_panel"}},
        {{"name", "pause_panel"}, {"active", false}},
        {{"name", "success"}, {"active", false}, {"children", success_texts}},
        {{"name", "fail"}, {"active", false}, {"children", panel_texts}},
        {{"name", "campaign_complete"}, {"active", false}},
        {{"name", "scratch"}},
        {{"name", "no_coins"}},
        {{"name", "doubled"}, {"active", false}, {"children", {text_object("amount")}}},
        {{"name", "camera"}, {"tag", "MainCamera"}},
        {{"name", "ads"}, {"tag", "ads_obj"}},
        {{"name", "store_ctrl"}, {"tag", "store_item_controller"}},
        {{"name", "constant"}, {"components", {{{"type", "Constant"}}}}}};
    build(objects);
    // Added in code after the JSON build and before the first step; after that step the HUD's
    // store_controller() is this object.
    store_ = find("store_ctrl").add_component<store_item_controller>();
    w.step();
  }
  MissionHud& hud() { return component<MissionHud>("hud"); }
  bool shown(std::string_view path) { return find(path).active_self(); }
  // Ends the mission with the random coin factor fixed to k, which must be 3, 4 or 5 in these
  // tests. The seeding has to stand directly before the message: any draw in between would use up
  // the prepared number.
  void end_mission(bool won, int k) {
    seed_so_that([k] { return Random::range(3, 6) == k; });
    w->send(find("hud"), Name("game_is_ended"), Value(won));
  }

  // Text of the success panel's bonus button; it is copied into the scene by build_hud(), so later
  // changes have no effect.
  std::string bonus_text_ = "50";
  store_item_controller* store_ = nullptr;
};

struct CoinCase {
  int k, soldiers, helis, humvees, coins;
};

class Coins : public ::testing::TestWithParam<CoinCase> {};

// The factor k multiplies the soldiers alone: 10 * (k * soldiers + helis) + 5 * humvees. With k =
// 4, 7 soldiers, 1 heli and 2 humvees that is 280 + 10 + 10 = 300.
TEST_P(Coins, TenPerKTimesSoldiersPlusHelisAndFivePerHumvee) {
  const CoinCase& c = GetParam();
  EXPECT_EQ(MissionHud::coins_for(c.k, c.soldiers, c.helis, c.humvees), c.coins);
}

// The first three rows differ in k alone and step by 70, ten for each of the 7 soldiers. The last
// row shows that no kills earn nothing.
INSTANTIATE_TEST_SUITE_P(Table, Coins,
                         ::testing::Values(CoinCase{4, 7, 1, 2, 300}, CoinCase{3, 7, 1, 2, 230},
                                           CoinCase{5, 7, 1, 2, 370}, CoinCase{5, 2, 0, 0, 100},
                                           CoinCase{3, 0, 0, 0, 0}));

struct EndCase {
  const char* name;
  bool won;
  int k, soldiers, helis, humvees;
  int coins;
};

class MissionEnd : public HudTest, public ::testing::WithParamInterface<EndCase> {};

// Follows one mission end through its stages: coins, panels and a loss's ad request come at once,
// a win's ad request after a short delay, and the change of mode later still.
TEST_P(MissionEnd, CreditsCoinsAndShowsTheResultPanel) {
  const EndCase& c = GetParam();
  build_hud();
  // A balance that is not zero shows that the coins are added to it and do not replace it.
  Prefs::set_int("total_coins", 1000);
  mission_state().soldier_killed = c.soldiers;
  mission_state().heli_destroyed = c.helis;
  mission_state().humvee_destroyed = c.humvees;
  mission_state().headshots = 2;
  end_mission(c.won, c.k);
  EXPECT_EQ(hud().total_coins(), c.coins);
  EXPECT_EQ(Prefs::get_int("total_coins", 0), 1000 + c.coins);
  const char* panel = c.won ? "success" : "fail";
  EXPECT_TRUE(shown(panel));
  EXPECT_FALSE(shown(c.won ? "fail" : "success"));
  EXPECT_FALSE(shown("play_panel"));
  EXPECT_FALSE(shown("scratch"));
  EXPECT_TRUE(shown("adv"));
  EXPECT_EQ(text(std::string(panel) + "/coins"), std::to_string(c.coins));
  EXPECT_EQ(text(std::string(panel) + "/headshots"), "2");
  EXPECT_EQ(count("play_mission_accomplish_sound"), c.won ? 1u : 0u);
  EXPECT_EQ(count("start_ad"), c.won ? 0u : 1u);
  // After 0.3 s both outcomes have made one ad request: the loss did so at once and must not
  // repeat it.
  w.run_for(0.3f);
  EXPECT_EQ(count("start_ad"), 1u);  // a win asks 0.25 s later
  EXPECT_EQ(hud().mode(), HudMode::Playing);
  // Brings the time since the end to 1.05 s. The mode still reads Playing at 0.3 s, so code that
  // checks the mode sees a running mission for a while after the result is shown.
  w.run_for(0.75f);
  EXPECT_EQ(hud().mode(), HudMode::Ended);
}

INSTANTIATE_TEST_SUITE_P(Table, MissionEnd,
                         ::testing::Values(EndCase{"won_k4", true, 4, 7, 1, 2, 300},
                                           EndCase{"won_k3", true, 3, 7, 1, 2, 230},
                                           EndCase{"lost_k5", false, 5, 2, 0, 0, 100}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// The second message carries the opposite result, so crediting again or switching panels would
// both show. The single credit is 10 * 4 * 3 = 120.
TEST_F(HudTest, GameIsEndedTwiceCreditsOnce) {
  build_hud();
  mission_state().soldier_killed = 3;
  end_mission(true, 4);
  w->send(find("hud"), Name("game_is_ended"), Value(false));
  EXPECT_EQ(Prefs::get_int("total_coins", 0), 120);
  EXPECT_TRUE(shown("success"));
  EXPECT_FALSE(shown("fail"));
}

struct UnlockCase {
  const char* name;
  bool won;
  int level, unlocked_before, unlocked_after, air_strikes_added;
};

class LevelUnlock : public HudTest, public ::testing::WithParamInterface<UnlockCase> {};

// A win counts when the level played is at or above the stored number, and it raises that number
// by one, not to the level played plus one: winning level 12 with 9 stored gives 10.
TEST_P(LevelUnlock, OnlyAWinOnTheHighestLevelUnlocks) {
  const UnlockCase& c = GetParam();
  build_hud(c.level);
  Prefs::set_int("levels_unlocked", c.unlocked_before);
  // Starting from one strike makes the reward an addition: a milestone row ends at 1 + 3 = 4.
  Prefs::set_int("air_strike_count", 1);
  end_mission(c.won, 3);
  EXPECT_EQ(Prefs::get_int("levels_unlocked", 0), c.unlocked_after);
  EXPECT_EQ(Prefs::get_int("air_strike_count", 0), 1 + c.air_strikes_added);
}

// Both milestone rows have 9 stored before the win, and the three strikes go with that stored
// number, not with the level played: level 12 earns them too. Level 30 is the ceiling, so winning
// it leaves 30 in place.
INSTANTIATE_TEST_SUITE_P(Table, LevelUnlock,
                         ::testing::Values(UnlockCase{"highest", true, 3, 3, 4, 0},
                                           UnlockCase{"below_highest", true, 2, 4, 4, 0},
                                           UnlockCase{"milestone_nine", true, 9, 9, 10, 3},
                                           UnlockCase{"milestone_above", true, 12, 9, 10, 3},
                                           UnlockCase{"ten_no_milestone", true, 10, 10, 11, 0},
                                           UnlockCase{"loss", false, 3, 3, 3, 0},
                                           UnlockCase{"last_level", true, 30, 30, 30, 0}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// The damage is the value sent in health_changes; a negative one stands for armour beyond full
// health.
struct HealthCase {
  const char* name;
  int damage;
  float fill;
  int health, shield;
  bool low_look;
};

class HealthDisplay : public HudTest, public ::testing::WithParamInterface<HealthCase> {};

// The HUD works from 100 minus the value. What exceeds 100 becomes shield and what falls below 0
// is cut: -40 gives 140, so health 100 and shield 40, while 130 gives health 0.
TEST_P(HealthDisplay, BarHealthAndArmour) {
  const HealthCase& c = GetParam();
  build_hud();
  w->send(find("hud"), Name("health_changes"), Value(int32_t{c.damage}));
  EXPECT_FLOAT_EQ(component<Image>("health").fill_amount, c.fill);
  EXPECT_EQ(hud().player_health(), c.health);
  EXPECT_EQ(hud().shield_value(), c.shield);
  // The low look is the sprite of blue_look placed on the health bar, so equal sprites mean that
  // it has been switched.
  EXPECT_EQ(component<Image>("health").sprite == component<Image>("blue_look").sprite, c.low_look);
}

// The row with 80 damage pins the edge: exactly 20 health already counts as low. INT32_MIN would
// take the sum past the int32 range; it stops at INT32_MAX, which leaves INT32_MAX - 100 for the
// shield.
INSTANTIATE_TEST_SUITE_P(Table, HealthDisplay,
                         ::testing::Values(HealthCase{"armour", -40, 1.0f, 100, 40, false},
                                           HealthCase{"full", 0, 1.0f, 100, 0, false},
                                           HealthCase{"half", 50, 0.5f, 50, 0, false},
                                           HealthCase{"at_fifth", 80, 0.2f, 20, 0, true},
                                           HealthCase{"low", 85, 0.15f, 15, 0, true},
                                           HealthCase{"dead", 130, 0.0f, 0, 0, true},
                                           // Any int32 may arrive: the sum saturates.
                                           HealthCase{"most_armour", INT32_MIN, 1.0f, 100,
                                                      INT32_MAX - 100, false},
                                           HealthCase{"most_damage", INT32_MAX, 0.0f, 0, 0, true}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(HudTest, LowHealthLookStaysAfterHealing) {
  build_hud();
  w->send(find("hud"), Name("health_changes"), Value(int32_t{90}));
  // The value is the total damage and not a further hit: 10 after 90 means health 90 and a fill of
  // 0.9. The bar follows it back up, but the sprite does not.
  w->send(find("hud"), Name("health_changes"), Value(int32_t{10}));
  EXPECT_FLOAT_EQ(component<Image>("health").fill_amount, 0.9f);
  EXPECT_TRUE(component<Image>("health").sprite == component<Image>("blue_look").sprite);
}

TEST_F(HudTest, PauseAndResume) {
  build_hud();
  hud().paused_btn_pressed();
  EXPECT_EQ(hud().mode(), HudMode::Paused);
  EXPECT_EQ(w->time().time_scale(), 0.0f);
  EXPECT_TRUE(shown("pause_panel"));
  EXPECT_FALSE(shown("play_panel"));
  EXPECT_TRUE(shown("adv"));
  EXPECT_EQ(count("start_ad"), 1u);
  hud().resume_pressed();
  EXPECT_EQ(hud().mode(), HudMode::Playing);
  EXPECT_EQ(w->time().time_scale(), 1.0f);
  EXPECT_FALSE(shown("pause_panel"));
  EXPECT_TRUE(shown("play_panel"));
  EXPECT_FALSE(shown("adv"));
  // One click for the pause and one for the resume.
  EXPECT_EQ(count("play_click_sound"), 2u);
  std::vector<std::string> states;
  // Keeps the lines that begin with changeState, so the comparison covers both the numbers and
  // their order, and an extra state change would fail it.
  for (const auto& line : w.log().lines())
    if (line.rfind("changeState", 0) == 0) states.push_back(line);
  EXPECT_EQ(states, (std::vector<std::string>{"changeState10", "changeState9"}));
}

// Desktop keys: Esc pauses (freeing the pointer) and resumes (capturing it again); E and H use
// the items as their buttons do; in the pause the item keys do nothing.
TEST_F(HudTest, DesktopKeysPauseResumeAndUseItems) {
  build_hud();
  hud().begin_play();
  // With two of each item in stock, E and H use them; with none they would be in the situation
  // where the buttons open the store.
  hud().set_items_gui_values(2, 2, 0);
  InputSystem& in = w->system<InputSystem>();
  // A press needs a frame with the key down and another with it up, otherwise a second tap of the
  // same key would not register as a new press.
  auto tap = [&](Key k) {
    in.key_down(k);
    w.step();
    in.key_up(k);
    w.step();
  };
  w.step();
  EXPECT_TRUE(Input::pointer_captured());
  tap(Key::Escape);
  EXPECT_EQ(hud().mode(), HudMode::Paused);
  EXPECT_EQ(w->time().time_scale(), 0.0f);
  EXPECT_TRUE(shown("pause_panel"));
  EXPECT_FALSE(Input::pointer_captured());
  tap(Key::E);
  tap(Key::H);
  // Refreshing the counts is allowed while paused. The last call must not be a use of an item.
  EXPECT_TRUE(store_->calls.empty() || store_->calls.back() == "calculate_variable_values");
  tap(Key::Escape);
  EXPECT_EQ(hud().mode(), HudMode::Playing);
  EXPECT_EQ(w->time().time_scale(), 1.0f);
  EXPECT_TRUE(Input::pointer_captured());
  // Drops what was recorded before the resume, so the final comparison sees the last two taps
  // alone.
  store_->calls.clear();
  tap(Key::E);
  tap(Key::H);
  EXPECT_EQ(store_->calls, (std::vector<std::string>{"bombard_enemies", "use_medic_kit"}));
}

// Each doubling adds the mission's current total to the balance and to itself. From 300 the first
// adds 300 to make 600, the second adds 600 to make 1200. The balance starts empty here, so both
// figures agree.
TEST_F(HudTest, DoublingCompounds) {
  build_hud();
  mission_state().soldier_killed = 7;
  mission_state().heli_destroyed = 1;
  mission_state().humvee_destroyed = 2;
  end_mission(true, 4);
  hud().reward_video_add_coins();
  EXPECT_EQ(Prefs::get_int("total_coins", 0), 600);
  EXPECT_EQ(text("doubled/amount"), "600");
  hud().reward_video_add_coins();
  EXPECT_EQ(Prefs::get_int("total_coins", 0), 1200);
  EXPECT_EQ(hud().total_coins(), 1200);
  EXPECT_EQ(text("success/coins"), "1200");
  EXPECT_TRUE(shown("doubled"));
}

struct DoubleCoinCase {
  const char* name;
  const char* bonus;
  bool grants;
};

class DoubleCoin : public HudTest, public ::testing::WithParamInterface<DoubleCoinCase> {};

// A valid bonus is all or nothing: 500 + 50 coins, one strike, one kit, level 4 to 5, weapon
// selection and one load. If the text is not a number, none of these may happen, not even the
// load.
TEST_P(DoubleCoin, GrantsOnlyWithAWholeNumberOnTheButton) {
  const DoubleCoinCase& c = GetParam();
  // Has to be set ahead of build_hud(), which writes it into the button's text.
  bonus_text_ = c.bonus;
  build_hud(4);
  Prefs::set_int("total_coins", 500);
  hud().double_coins();
  int g = c.grants ? 1 : 0;
  EXPECT_EQ(Prefs::get_int("total_coins", 0), c.grants ? 550 : 500);
  EXPECT_EQ(Prefs::get_int("air_strike_count", 0), g);
  EXPECT_EQ(Prefs::get_int("medic_pack_count", 0), g);
  EXPECT_EQ(process_state().level_no, c.grants ? 5 : 4);
  EXPECT_EQ(process_state().open_weapon_selection, c.grants);
  EXPECT_EQ(count("start_loading"), static_cast<size_t>(g));
}

// Spaces around the number are accepted, but a trailing letter rejects the whole text; "50x" must
// not be read as 50.
INSTANTIATE_TEST_SUITE_P(Table, DoubleCoin,
                         ::testing::Values(DoubleCoinCase{"number", "50", true},
                                           DoubleCoinCase{"padded", " 50 ", true},
                                           DoubleCoinCase{"words", "abc", false},
                                           DoubleCoinCase{"trailing", "50x", false},
                                           DoubleCoinCase{"empty", "", false}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// One way out of a mission: the button's method, the message it must send to the loading object,
// and the level number expected afterwards. The state is looked for in the log when the row gives
// one.
struct LeaveCase {
  const char* name;
  void (MissionHud::*press)();
  const char* message;
  const char* scene;  // string argument, if any
  int level_after;
  const char* state;
};

class LeavingTheMission : public HudTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheMission, ResetsKillsAndTimeThenLoads) {
  const LeaveCase& c = GetParam();
  build_hud(4);
  mission_state().soldier_killed = 9;
  // Pausing first stops the clock, so the time scale of 1 below proves that the button restarted
  // it.
  hud().paused_btn_pressed();
  (hud().*c.press)();
  EXPECT_EQ(mission_state().soldier_killed, 0);
  EXPECT_EQ(w->time().time_scale(), 1.0f);
  EXPECT_TRUE(shown("loading"));
  auto sent = w.messages_named(c.message);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "loading");
  EXPECT_EQ(sent[0].string_arg, c.scene);
  // NEXT alone moves the level on, from 4 to 5; restart and home leave it at 4.
  EXPECT_EQ(process_state().level_no, c.level_after);
  if (*c.state) {
    EXPECT_TRUE(w.log().contains(c.state));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LeavingTheMission,
                         ::testing::Values(LeaveCase{"restart", &MissionHud::restart_btn_pressed,
                                                     "start_loading_loaded", "", 4, "changeState8"},
                                           LeaveCase{"home", &MissionHud::home_btn_pressed,
                                                     "start_loading", "main_menu", 4, ""},
                                           LeaveCase{"next", &MissionHud::next_button_pressed,
                                                     "start_loading", "main_menu", 5,
                                                     "changeState4"}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Past the last level there is nothing to play: NEXT (or doubling the coins, which goes on as
// NEXT does) shows the campaign's end, which leads home, and no level 31 is ever opened.
class CampaignEnd : public HudTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CampaignEnd, WinningTheLastLevelShowsTheEndAndLeadsHome) {
  const bool doubled = GetParam();
  build_hud(30);
  Prefs::set_int("levels_unlocked", 30);
  end_mission(true, 3);
  // Doubling depends on the bonus text being a whole number; the fixture's default of 50 satisfies
  // that, so this path gets as far as NEXT does.
  if (doubled)
    hud().double_coins();
  else
    hud().next_button_pressed();
  EXPECT_TRUE(shown("campaign_complete"));
  EXPECT_FALSE(shown("success"));
  EXPECT_EQ(process_state().level_no, 30);
  EXPECT_EQ(count("start_loading"), 0u) << "no scene loads until the player goes home";
  EXPECT_EQ(Prefs::get_int("levels_unlocked", 0), 30);
  hud().home_btn_pressed();
  auto sent = w.messages_named("start_loading");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].string_arg, "main_menu");
}

INSTANTIATE_TEST_SUITE_P(NextOrDoubleCoins, CampaignEnd, ::testing::Bool());

// The restart goes out as the same message that the restart button sends, exactly once, after one
// strike and one kit have been stored.
TEST_F(HudTest, RewardRestartGrantsItemsThenRestarts) {
  build_hud();
  hud().reward_restart();
  EXPECT_EQ(Prefs::get_int("air_strike_count", 0), 1);
  EXPECT_EQ(Prefs::get_int("medic_pack_count", 0), 1);
  EXPECT_EQ(count("start_loading_loaded"), 1u);
}

// Stock before the press and what should follow: either the listed call on the store controller or
// the store panel opening.
struct ItemCase {
  const char* name;
  void (MissionHud::*press)();
  int strikes, kits;
  std::vector<std::string> store_calls;
  bool opens_store;
};

class ItemButtons : public HudTest, public ::testing::WithParamInterface<ItemCase> {};

// With stock the press is passed to the controller; without it the store opens, logs its state and
// is told which panel to go back to. The two outcomes exclude each other.
TEST_P(ItemButtons, UseOrOpenTheStore) {
  const ItemCase& c = GetParam();
  build_hud();
  hud().set_items_gui_values(c.strikes, c.kits, 0);
  EXPECT_EQ(text("air_count"), std::to_string(c.strikes));
  EXPECT_EQ(text("medic_count"), std::to_string(c.kits));
  enter_mode(hud(), HudMode::Paused);  // the item buttons do not look at the mode
  (hud().*c.press)();
  EXPECT_EQ(store_->calls, c.store_calls);
  EXPECT_EQ(shown("store_panel"), c.opens_store);
  EXPECT_EQ(w.log().contains("changeState7"), c.opens_store);
  auto prev = w.messages_named("set_prev_panel");
  ASSERT_EQ(prev.size(), c.opens_store ? 1u : 0u);
  if (c.opens_store) {
    // The way back is the play panel even though the HUD was paused when the button was pressed.
    EXPECT_EQ(prev[0].arg.as_object().get(), &find("play_panel"));
  }
}

// The rows with an empty stock of one item hold some of the other, so a button that looked at the
// wrong count would be caught.
INSTANTIATE_TEST_SUITE_P(
    Table, ItemButtons,
    ::testing::Values(
        ItemCase{"air_strike", &MissionHud::air_strike_pressed, 2, 0, {"bombard_enemies"}, false},
        ItemCase{"no_air_strike", &MissionHud::air_strike_pressed, 0, 3, {}, true},
        ItemCase{"med_kit", &MissionHud::med_kit_pressed, 0, 1, {"use_medic_kit"}, false},
        ItemCase{"no_med_kit", &MissionHud::med_kit_pressed, 5, 0, {}, true}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// The way back from the store depends on the button that opened it: this one names the fail panel,
// whereas the item buttons name the play panel.
TEST_F(HudTest, BuyButtonReturnsToTheFailPanel) {
  build_hud();
  hud().buy_button_pressed();
  EXPECT_TRUE(shown("store_panel"));
  auto prev = w.messages_named("set_prev_panel");
  ASSERT_EQ(prev.size(), 1u);
  EXPECT_EQ(prev[0].arg.as_object().get(), &find("fail"));
}

TEST_F(HudTest, RefreshValuesRereadsTheStoreCounts) {
  build_hud();
  w->send(find("hud"), Name("refresh_values"));
  // Comparing the full list also shows that building the HUD made no such call of its own.
  EXPECT_EQ(store_->calls, std::vector<std::string>{"calculate_variable_values"});
}

TEST_F(HudTest, KillTextsFollowTheCounter) {
  build_hud();
  mission_state().soldier_killed = 6;
  hud().update_soldier_killed();
  EXPECT_EQ(text("kills"), "6");
  EXPECT_EQ(text("killed"), "6");
  // This text sits on a panel that is still inactive. It is written all the same, so the number is
  // right when the panel opens.
  EXPECT_EQ(text("success/kills"), "6");
}

struct RocketCase {
  int stored, remaining, after;
};

class SavedRockets : public HudTest, public ::testing::WithParamInterface<RocketCase> {};

// Saved rockets can go down but not up: 5 stored with 2 left gives 2, while 1 stored with 4 left
// stays 1.
TEST_P(SavedRockets, KeepsTheSmaller) {
  build_hud();
  Prefs::set_int("saved_missiles", GetParam().stored);
  hud().show_rockets_remaining(GetParam().remaining);
  // show_rockets_remaining() has to come first, because it supplies the number that is compared
  // with the stored one.
  hud().check_for_rockets();
  EXPECT_EQ(Prefs::get_int("saved_missiles", -1), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, SavedRockets,
                         ::testing::Values(RocketCase{5, 2, 2}, RocketCase{1, 4, 1},
                                           RocketCase{0, 3, 0}));

TEST_F(HudTest, StartReadsTheMissionValues) {
  // Both values are set before the HUD is built, since it takes them over when it starts.
  Prefs::set_int("saved_missiles", 4);
  mission_state().max_rockets = 6;
  build_hud(7);
  EXPECT_EQ(hud().level_no(), 7);
  EXPECT_EQ(hud().total_level_rockets(), 6);
  EXPECT_EQ(hud().last_saved_missile_count(), 4);
  // The fallback of -1 tells a stored 0 from a missing entry, so this proves that the start writes
  // the value.
  EXPECT_EQ(Prefs::get_int("video_watched", -1), 0);
  EXPECT_FALSE(hud().can_fire());
  EXPECT_EQ(hud().store_controller().get(), store_);
  EXPECT_TRUE(AppServices::flags().never_sleep);
  // mission_state() is reached without going through the world, so the limit is put back by hand
  // for whatever runs next.
  mission_state().max_rockets = 0;
}

}  // namespace
}  // namespace corvane::game::testing
