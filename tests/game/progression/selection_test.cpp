// Mission and level selection in the menu scene: which missions and levels show open, locked or
// animated for each amount of progress, and paging.
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/ui/text.h"
#include "game/progression/level_selection.h"
#include "game/progression/mission_selection.h"
#include "game/progression/progress_keys.h"
#include "game/tutorial/main_menu_tutorial.h"
#include "menu_fixture.h"

namespace corvane::game::testing {
namespace {

// Missions are zero-based here and one-based in the scene: mission 1 locked gives
// "Menu/mission_panel/mission_2_locked". The open and locked displays are separate objects, so
// each can be looked up alone.
std::string mission_path(int m, bool locked) {
  return "Menu/mission_panel/mission_" + std::to_string(m + 1) + (locked ? "_locked" : "");
}
// The level counts from 1 to 10 within the chosen mission, not across the game, so level 14 is
// level_4 here. The part is "open" or "locked".
std::string level_path(int i, const char* part) {
  return "Menu/level_panel/grid/level_" + std::to_string(i) + "/" + part;
}

// One amount of progress and what the panels must show for it. The mission the panel opens on and
// the mission checked are kept apart, because the test can page from one to the other.
struct ProgressCase {
  const char* name;
  int levels_unlocked;
  int mission_shown;  // the open mission the panel opens on
  int mission;        // the mission whose levels are checked
  int open_levels;    // levels 1..open_levels open, the rest locked
  int animated;       // the open level that is animated, 0 for none
};

class Selection : public MenuFixture, public ::testing::WithParamInterface<ProgressCase> {
 protected:
  // The base runs first because it resets the store. In the other order the tutorial key would be
  // wiped and the tutorial would cover the menu.
  void SetUp() override {
    MenuFixture::SetUp();
    Prefs::set_int("main_menu_tut", MainMenuTutorial::kFinished);
  }
};

TEST_P(Selection, OpenLockedAndAnimatedFollowTheLevelsUnlocked) {
  const ProgressCase& c = GetParam();
  Prefs::set_int("levels_unlocked", c.levels_unlocked);
  load("main_menu");
  press("Menu/title_panel/play_button");
  for (int m = 0; m < 3; ++m) {
    EXPECT_EQ(shown(mission_path(m, false)), m == c.mission_shown) << "mission " << m;
    EXPECT_FALSE(shown(mission_path(m, true))) << "mission " << m;
  }
  // Page to the mission to check.
  auto* panel = object("Menu/mission_panel").get_component<MissionSelection>();
  ASSERT_NE(panel, nullptr);
  while (panel->current_mission() != c.mission) press("Menu/mission_panel/next_button");
  ASSERT_TRUE(shown(mission_path(c.mission, false)));
  press(mission_path(c.mission, false));
  for (int i = 1; i <= 10; ++i) {
    const bool open = i <= c.open_levels;
    EXPECT_EQ(shown(level_path(i, "open")), open) << "level " << i;
    EXPECT_EQ(shown(level_path(i, "locked")), !open) << "level " << i;
    // The caption is the level the button plays: 11-20 on mission 1's card.
    const Text* caption =
        object(level_path(i, open ? "open/number" : "locked/number")).get_component<Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, std::to_string(c.mission * 10 + i)) << "level " << i;
    if (!open) continue;
    auto* animation = object(level_path(i, "open")).get_component<Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->is_playing(), i == c.animated) << "level " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Progress, Selection,
    ::testing::Values(ProgressCase{"first_run", 1, 0, 0, 1, 1},
                      ProgressCase{"fifth_level", 5, 0, 0, 5, 5},
                      // Ten done: mission 1 is offered with none of its levels open yet, while
                      // mission 0 has all ten, the tenth animated.
                      ProgressCase{"ten_mission_1", 10, 1, 1, 0, 0},
                      ProgressCase{"ten_mission_0", 10, 1, 0, 10, 10},
                      // The animated level must equal levels_unlocked, so none is here.
                      ProgressCase{"fifteen", 15, 1, 1, 5, 0},
                      ProgressCase{"all_opens_on_mission_0", 30, 0, 0, 10, 0},
                      ProgressCase{"all_mission_2", 30, 0, 2, 10, 0}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Shares the parameterised fixture but runs without a parameter, so GetParam() must not be called
// here. The fresh store has one level unlocked, which leaves missions 1 and 2 locked.
TEST_F(Selection, PagingWrapsAndShowsLockedMissions) {
  load("main_menu");
  press("Menu/title_panel/play_button");
  press("Menu/mission_panel/next_button");
  EXPECT_TRUE(shown(mission_path(1, true)));
  EXPECT_FALSE(shown(mission_path(1, false)));
  press("Menu/mission_panel/next_button");
  EXPECT_TRUE(shown(mission_path(2, true)));
  press("Menu/mission_panel/next_button");
  EXPECT_TRUE(shown(mission_path(0, false))) << "past the last mission comes the first";
  press("Menu/mission_panel/prev_button");
  EXPECT_TRUE(shown(mission_path(2, true))) << "before the first comes the last";
  // Paging through locked and open missions must not be taken for a level choice.
  EXPECT_EQ(world_.messages_named("level_btn_pressed").size(), 0u);
}

// A locked display is no button: nothing on it starts the level.
TEST_F(Selection, ALockedLevelCannotBeStarted) {
  load("main_menu");
  press("Menu/title_panel/play_button");
  press(mission_path(0, false));
  // Level 2 is locked on a fresh store. The missing Button matters because press() would otherwise
  // have something to click.
  EXPECT_EQ(object(level_path(2, "locked")).get_component<Button>(), nullptr);
  EXPECT_FALSE(shown(level_path(2, "open")));
}

// The expected count is the progress less ten for each earlier mission, held between 0 and 10. So
// 15 gives 10, 5 and 0 for missions 0, 1 and 2, and 29 gives 9 for mission 2. A mission past the
// last yields 0.
TEST(OpenLevels, CountPerMission) {
  const struct {
    int a, m, c;
  } cases[] = {{1, 0, 1},   {9, 0, 9},  {10, 0, 10}, {10, 1, 0}, {15, 1, 5},
               {15, 0, 15}, {15, 2, 0}, {30, 2, 30}, {30, 3, 0}, {29, 2, 9}};
  for (const auto& k : cases)
    EXPECT_EQ(LevelSelection::open_count(k.a, k.m), k.c) << "a=" << k.a << " m=" << k.m;
}

// A save holding more open levels than exist (an older game opened a 31st) or fewer than one
// is held to the campaign at the menu's start, with one line; progress is never thrown away.
TEST(StoredProgress, LevelsUnlockedIsHeldToTheCampaign) {
  struct Case {
    int32_t stored, held;
  };
  for (const Case c : {Case{-5, 1}, Case{0, 1}, Case{1, 1}, Case{17, 17}, Case{30, 30},
                       Case{31, 30}, Case{INT32_MAX, 30}}) {
    SCOPED_TRACE(c.stored);
    Prefs::reset_fallback();
    corvane::LogCapture log;
    Prefs::set_int("levels_unlocked", c.stored);
    progress_keys::create_first_run_keys();
    EXPECT_EQ(Prefs::get_int("levels_unlocked", -1), c.held);
    EXPECT_EQ(log.count("levels_unlocked " + std::to_string(c.stored) +
                        " is outside 1-30; held to " + std::to_string(c.held)),
              c.held != c.stored ? 1u : 0u);
  }
  Prefs::reset_fallback();
}

}  // namespace
}  // namespace corvane::game::testing
