// The menu scene as a player meets it: first-run keys, the panel chain with its state reports,
// the level a choice plays, the video rewards and the way back from a mission.
#include "game/progression/main_menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/progression/weapon_loadout.h"
#include "game/tutorial/main_menu_tutorial.h"
#include "menu_fixture.h"

namespace corvane::game::testing {
namespace {

// Paths of the panels that take turns on the screen, given to shown() to ask which one is visible.
constexpr std::string_view kTitle = "Menu/title_panel";
constexpr std::string_view kMissions = "Menu/mission_panel";
constexpr std::string_view kLevels = "Menu/level_panel";
constexpr std::string_view kWeapon = "Menu/weapon_panel";

// Keys and process state have to be set before load("main_menu"), because the scene reads them as
// it starts. After that the tests act through press() on button paths and read the screens
// reported to the host from states().
class MainMenuScene : public MenuFixture {
 protected:
  // Past the tutorial, so its first screen does not cover the menu.
  void skip_tutorial() { Prefs::set_int("main_menu_tut", MainMenuTutorial::kFinished); }
  // Takes a mission counted from 0, while the buttons count from 1: mission 2 means pressing
  // "next" twice and then mission_3. The title panel must be showing, with the tutorial out of the
  // way.
  void to_levels_of(int mission) {
    press("Menu/title_panel/play_button");
    for (int m = 0; m < mission; ++m) press("Menu/mission_panel/next_button");
    press("Menu/mission_panel/mission_" + std::to_string(mission + 1));
  }
};

TEST_F(MainMenuScene, FirstLaunchCreatesTheKeysAndASecondLaunchKeepsThem) {
  load("main_menu");
  const struct {
    const char* key;
    int value;
  } ints[] = {{"total_coins", 100},    {"air_strike_count", 1}, {"medic_pack_count", 1},
              {"armour_selected", -1}, {"armour_equipped", 0},  {"rate_us_pressed", 0},
              {"levels_unlocked", 1}};
  for (const auto& k : ints) {
    EXPECT_TRUE(Prefs::has_key(k.key)) << k.key;
    // The fallback 12345 matches none of the expected values, so a key that can't be read doesn't
    // pass as its default.
    EXPECT_EQ(Prefs::get_int(k.key, 12345), k.value) << k.key;
  }
  EXPECT_FLOAT_EQ(Prefs::get_float("sound_value", -1), 0.5f);
  EXPECT_FLOAT_EQ(Prefs::get_float("music_value", -1), 0.5f);
  // The stored volume also has to reach the process state.
  EXPECT_FLOAT_EQ(process_state().sound_volume, 0.5f);
  EXPECT_EQ(text_at("Menu/coins/coin_text"), "100");

  // Progress made since: a second launch changes none of it.
  Prefs::set_int("total_coins", 740);
  Prefs::set_int("levels_unlocked", 7);
  Prefs::set_float("music_value", 0.2f);
  Prefs::set_int("rate_us_pressed", 1);
  // The same keys are still stored, so this load stands for a second launch. First-run values may
  // fill in only keys that are missing; writing them again would reset the 740 coins to 100.
  load("main_menu");
  EXPECT_EQ(Prefs::get_int("total_coins"), 740);
  EXPECT_EQ(Prefs::get_int("levels_unlocked"), 7);
  EXPECT_EQ(Prefs::get_int("rate_us_pressed"), 1);
  EXPECT_FLOAT_EQ(Prefs::get_float("music_value"), 0.2f);
  EXPECT_FLOAT_EQ(process_state().music_volume, 0.2f);
  EXPECT_EQ(text_at("Menu/coins/coin_text"), "740");
}

TEST_F(MainMenuScene, ThePanelChainReportsEachScreenAndPlaysMissionTimesTenPlusLevel) {
  skip_tutorial();
  // Level 23 lies in the third mission, so enough levels must be unlocked for its button to be
  // usable.
  Prefs::set_int("levels_unlocked", 30);
  load("main_menu");
  EXPECT_TRUE(shown(kTitle));
  to_levels_of(2);
  EXPECT_FALSE(shown(kMissions));
  EXPECT_TRUE(shown(kLevels));
  press("Menu/level_panel/grid/level_3/open");
  // Mission index 2 and level 3 give 2 * 10 + 3 = 23.
  EXPECT_EQ(process_state().level_no, 23);
  EXPECT_TRUE(shown(kWeapon));
  EXPECT_FALSE(shown(kLevels));
  // The way back visits the same panels in reverse, and each one has to report itself again, or
  // the host would keep the number of a panel that is gone.
  press("Menu/weapon_panel/back_button");
  EXPECT_TRUE(shown(kLevels));
  press("Menu/level_panel/back_button");
  EXPECT_TRUE(shown(kMissions));
  press("Menu/mission_panel/back_button");
  EXPECT_TRUE(shown(kTitle));
  press("Menu/title_panel/settings_button");
  EXPECT_TRUE(shown("Menu/settings_panel"));
  press("Menu/settings_panel/card/back_button");
  EXPECT_TRUE(shown(kTitle));
  // Menu start 1; play 3; mission 4; level 5; back 4, 3, 1; settings 2; back 1.
  EXPECT_EQ(states(), (std::vector<int>{1, 3, 4, 5, 4, 3, 1, 2, 1}));
}

TEST_F(MainMenuScene, NextCarriesTheSavedWeaponIntoTheMissionThroughTheLoadingScreen) {
  skip_tutorial();
  // Weapon 2 has stored levels for clip size and damage but none for zoom, which covers both the
  // copied values and the default of 1.
  Prefs::set_int("weapon_sel_1", 2);
  Prefs::set_int("weapon_2_clipsize", 3);
  Prefs::set_int("weapon_2_damage", 2);
  load("main_menu");
  to_levels_of(0);
  press("Menu/level_panel/grid/level_1/open");
  // Drops what was recorded on the way here, so the single start_loading message below can only
  // come from the "next" button.
  world_.clear_messages();
  press("Menu/weapon_panel/next_button");
  WeaponLoadout* data = WeaponLoadout::instance();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->clip_size_level(), 3);
  EXPECT_EQ(data->damage_level(), 2);
  EXPECT_EQ(data->zoom_level(), 1) << "a stat never stored reads as its first level";
  EXPECT_TRUE(shown("Menu/loading_panel"));
  auto loads = world_.messages_named("start_loading");
  ASSERT_EQ(loads.size(), 1u);
  // The level travels as text: mission 0 and level 1 give 0 * 10 + 1, sent as "1".
  EXPECT_EQ(loads[0].string_arg, "1");
  // 8 is what the host hears once the loading panel covers the menu.
  EXPECT_EQ(states().back(), 8);
}

TEST_F(MainMenuScene, BackFromAWonMissionOpensTheLevelsOfTheMissionPlayed) {
  skip_tutorial();
  Prefs::set_int("levels_unlocked", 14);
  // Level 13 won: "next" asked for level 14 on the way out.
  process_state().mission_no = 1;
  // Levels 11 to 20 belong to mission 1, so level 14 appears there as level_4, and pressing it
  // leads back to 1 * 10 + 4 = 14.
  process_state().level_no = 14;
  process_state().open_weapon_selection = true;
  load("main_menu");
  // The request is used up by this load; if it stayed set, the next ordinary visit would skip the
  // title as well.
  EXPECT_FALSE(process_state().open_weapon_selection);
  EXPECT_FALSE(shown(kTitle));
  ASSERT_TRUE(shown(kLevels));
  EXPECT_EQ(process_state().mission_no, 1) << "the chosen mission is kept";
  EXPECT_TRUE(shown("Menu/level_panel/grid/level_4/open"));
  press("Menu/level_panel/grid/level_4/open");
  EXPECT_EQ(process_state().level_no, 14);

  // Level 10 won: the next level lies in the following mission.
  process_state().mission_no = 0;
  // The mission comes from the level to be played, not from the stored mission: 11 is the first
  // level of mission 1, so the 0 set above has to become 1.
  process_state().level_no = 11;
  process_state().open_weapon_selection = true;
  load("main_menu");
  EXPECT_EQ(process_state().mission_no, 1);

  // The normal way in resets the mission.
  load("main_menu");
  // The flag was cleared by the load before, so this one counts as an ordinary entry, which opens
  // the title and starts again at mission 0.
  EXPECT_EQ(process_state().mission_no, 0);
  EXPECT_TRUE(shown(kTitle));
}

// After the way back from a mission and after the store closes, the host hears the panel
// that is actually showing.
struct ShowingCase {
  const char* name;
  bool back_from_next;               // a won mission's NEXT brought the player here
  std::vector<std::string> presses;  // then these, in order
  std::string_view showing;          // the panel on screen at the end
  int last_state;                    // what the host heard last
};

// GoogleTest finds this function through the namespace of ShowingCase, so it has to stay in the
// same one. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const ShowingCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuShowing : public MainMenuScene, public ::testing::WithParamInterface<ShowingCase> {};

TEST_P(MenuShowing, TheHostHearsThePanelOnScreen) {
  const ShowingCase& c = GetParam();
  skip_tutorial();
  // The way back needs 14 unlocked levels, since one of its cases goes on to press level_4 of
  // mission 1. The other cases need no more than the first level.
  Prefs::set_int("levels_unlocked", c.back_from_next ? 14 : 1);
  if (c.back_from_next) {
    process_state().mission_no = 1;
    process_state().level_no = 14;
    process_state().open_weapon_selection = true;
  }
  load("main_menu");
  for (const std::string& p : c.presses) press(p);
  EXPECT_TRUE(shown(c.showing));
  ASSERT_FALSE(states().empty());
  // Only the last report counts here; the number of reports on the way is left open.
  EXPECT_EQ(states().back(), c.last_state);
  // Opening the store asks for its tab 0, and this log line would mean that the tab was not found.
  EXPECT_FALSE(world_.log().contains("store_selection: no tab 0"));
}

// The numbers match the panel chain above: 1 for the title, 4 for the levels, 5 for the weapon
// panel. The two store cases end with the store closing over the weapon panel, which has to report
// 5 again although it was reported before.
INSTANTIATE_TEST_SUITE_P(Panels, MenuShowing,
                         ::testing::Values(ShowingCase{"menu_start", false, {}, kTitle, 1},
                                           ShowingCase{"back_from_next", true, {}, kLevels, 4},
                                           ShowingCase{"store_over_the_weapon_panel",
                                                       false,
                                                       {"Menu/title_panel/play_button",
                                                        "Menu/mission_panel/mission_1",
                                                        "Menu/level_panel/grid/level_1/open",
                                                        "Menu/weapon_panel/store_button",
                                                        "Menu/store_panel/back_button"},
                                                       kWeapon,
                                                       5},
                                           ShowingCase{"store_after_next",
                                                       true,
                                                       {"Menu/level_panel/grid/level_4/open",
                                                        "Menu/weapon_panel/store_button",
                                                        "Menu/store_panel/back_button"},
                                                       kWeapon,
                                                       5}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// One row describes the host's answer and what is left after both videos were requested, starting
// from a first launch with 100 coins and 1 unlocked level.
struct VideoCase {
  const char* name;
  bool offered;
  int coins_after;
  int levels_after;
  bool tip;
};

class MenuVideos : public MainMenuScene, public ::testing::WithParamInterface<VideoCase> {};

// Live on the host: granted only when the host offers videos and reports the video finished.
TEST_P(MenuVideos, CoinsAndUnlockAllNeedAFinishedVideo) {
  const VideoCase& v = GetParam();
  // Puts the menu on the host before it loads; without this call a video is granted at once, as
  // the test for the menu off the host shows.
  go_android();
  host_.reward_answer = v.offered;
  skip_tutorial();
  load("main_menu");
  press("Menu/title_panel/coin_video_button");
  to_levels_of(0);
  // This second request replaces the coin request that is still pending, so one completion unlocks
  // the levels and adds no coins.
  press("Menu/level_panel/unlock_all_button");
  if (v.offered) {
    // Both videos asked for; the host's "RewardSuccess" grants the pending (latest) one.
    world_->send(object("RewardNode"), "RewardSuccess"_n);
    world_.step();
  }
  // Stays at 100 in both cases. When videos are offered the coin request was replaced, and when
  // they are refused nothing is granted.
  EXPECT_EQ(Prefs::get_int("total_coins"), v.coins_after);
  EXPECT_EQ(Prefs::get_int("levels_unlocked"), v.levels_after);
  // The tip about the locked level is logged only when the host refuses; an offered video takes
  // its place.
  EXPECT_EQ(world_.log().contains("showTip：该关卡尚未解锁！"), v.tip);
  if (v.offered) {
    // With all 30 levels open the button has nothing left to offer and goes away. Level 10 was
    // locked a moment ago, so its open button shows that the grid was refreshed without loading
    // the scene again.
    EXPECT_FALSE(shown("Menu/level_panel/unlock_all_button"));
    EXPECT_TRUE(shown("Menu/level_panel/grid/level_10/open")) << "the locks are worked out again";
  }
}

INSTANTIATE_TEST_SUITE_P(Host, MenuVideos,
                         ::testing::Values(VideoCase{"offered", true, 100, 30, false},
                                           VideoCase{"refused", false, 100, 1, true}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(MainMenuScene, OffTheHostTheCoinVideoGrantsAtOnce) {
  skip_tutorial();
  load("main_menu");
  press("Menu/title_panel/coin_video_button");
  // The first launch gives 100 and the video adds 500, with no message from the host in between.
  EXPECT_EQ(Prefs::get_int("total_coins"), 600);
  EXPECT_EQ(text_at("Menu/coins/coin_text"), "600");
}

struct PurseCase {
  const char* name;
  int32_t before;
  int32_t after;
};
class CoinVideoPurse : public MainMenuScene, public ::testing::WithParamInterface<PurseCase> {};

// The purse may hold any int32 (doubling reaches the top): the reward stops there.
TEST_P(CoinVideoPurse, AddsWithoutWrapping) {
  skip_tutorial();
  // Stored before the load, so the first-run 100 doesn't replace the value, not even when it is 0.
  Prefs::set_int("total_coins", GetParam().before);
  load("main_menu");
  press("Menu/title_panel/coin_video_button");
  EXPECT_EQ(Prefs::get_int("total_coins"), GetParam().after);
  EXPECT_EQ(text_at("Menu/coins/coin_text"), std::to_string(GetParam().after));
}

// A full video adds 500. With INT32_MAX - 100 there is room for only 100, so the sum stops at
// INT32_MAX instead of turning negative. From INT32_MIN there is plenty of room, and the full 500
// is added.
INSTANTIATE_TEST_SUITE_P(Table, CoinVideoPurse,
                         ::testing::Values(PurseCase{"empty", 0, 500},
                                           PurseCase{"nearly_full", INT32_MAX - 100, INT32_MAX},
                                           PurseCase{"full", INT32_MAX, INT32_MAX},
                                           PurseCase{"in_debt", INT32_MIN, INT32_MIN + 500}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(MainMenuScene, ExitQuitsOnlyOnceTheRatingPageWasOpened) {
  skip_tutorial();
  load("main_menu");
  auto* menu = object("Menu").get_component<MainMenu>();
  ASSERT_NE(menu, nullptr);
  // Called directly instead of through the title's button. Since rate_us_pressed is still 0, it
  // opens the prompt and doesn't quit.
  menu->exit();
  EXPECT_FALSE(AppServices::services().quit_requested());
  ASSERT_TRUE(shown("Menu/rate_us_panel")) << "the rating prompt is the way out";
  press("Menu/rate_us_panel/rate_now_button");
  EXPECT_EQ(Prefs::get_int("rate_us_pressed"), 1);
  EXPECT_FALSE(shown("Menu/rate_us_panel"));
  // Opening the rating page stores the key and closes the prompt but doesn't quit; that takes
  // another call to exit().
  EXPECT_FALSE(AppServices::services().quit_requested());
  // The stored key is now 1, so the same call that opened the prompt before quits this time.
  menu->exit();
  EXPECT_TRUE(AppServices::services().quit_requested());
}

TEST_F(MainMenuScene, ThePromptsExitButtonQuitsWithoutRating) {
  skip_tutorial();
  load("main_menu");
  press("Menu/title_panel/exit_button");
  ASSERT_TRUE(shown("Menu/rate_us_panel"));
  press("Menu/rate_us_panel/exit_button");
  EXPECT_TRUE(AppServices::services().quit_requested());
  // Leaving through the prompt doesn't count as rating, so the key stays 0.
  EXPECT_EQ(Prefs::get_int("rate_us_pressed"), 0);
}

TEST_F(MainMenuScene, TheTitleShowsOneBannerAndScreensChangeIt) {
  skip_tutorial();
  load("main_menu");
  // Each shown() yields true or false, added as 1 or 0, so the sum is the number of banners
  // visible at once.
  auto banners_shown = [&] {
    int n = 0;
    for (int k = 1; k <= 3; ++k) n += shown("Menu/adv_panel/banner/banner_" + std::to_string(k));
    return n;
  };
  EXPECT_EQ(banners_shown(), 1);
  // Five changes among three banners go beyond one pass, so a banner must be shown again. After
  // each change exactly one may be visible: 0 would mean a step outside the set, 2 that the
  // previous banner was not hidden.
  for (int i = 0; i < 5; ++i) {
    world_->send(object("Menu/adv_panel/banner"), "screen_change"_n);
    EXPECT_EQ(banners_shown(), 1);
  }
  press("Menu/title_panel/play_button");
  EXPECT_FALSE(shown("Menu/adv_panel")) << "the banner belongs to the title screen";
}

}  // namespace
}  // namespace corvane::game::testing
