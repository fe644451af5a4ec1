// The main-menu tutorial: shown on first visits until step 13, restarted when left unfinished,
// moved by the menus' presses in any order, and finished for good at step 13.
#include "game/tutorial/main_menu_tutorial.h"

#include <gtest/gtest.h>

#include "../progression/menu_fixture.h"

namespace corvane::game::testing {
namespace {

constexpr std::string_view kFirst = "Menu/tutorial/first_screen";
constexpr std::string_view kSettingsHint = "Menu/title_panel/tut_settings_hint";
constexpr std::string_view kLevelHint = "Menu/level_panel/tut_level_hint";

class MenuTutorial : public MenuFixture {
 protected:
  MainMenuTutorial* tutorial() {
    GameObject* o = world_->find("Menu/tutorial");
    return o ? o->get_component<MainMenuTutorial>() : nullptr;
  }
  // Shown or not.
  GameObject* any(std::string_view path) {
    std::vector<GameObject*> roots;
    world_->roots(roots);
    const std::string_view root = path.substr(0, path.find('/'));
    for (GameObject* r : roots)
      if (r->name() == root) return r->find_child(path.substr(root.size() + 1));
    return nullptr;
  }
};

TEST_F(MenuTutorial, TheWholeWalkFinishesForGood) {
  load("main_menu");
  EXPECT_TRUE(MainMenuTutorial::running());
  EXPECT_EQ(Prefs::get_int("main_menu_tut"), 1);
  ASSERT_TRUE(shown(kFirst));
  press("Menu/tutorial/first_screen/card/begin_button");
  EXPECT_EQ(Prefs::get_int("main_menu_tut"), 2);
  EXPECT_FALSE(shown(kFirst));
  EXPECT_TRUE(shown(kSettingsHint));
  press("Menu/title_panel/settings_button");
  EXPECT_EQ(Prefs::get_int("main_menu_tut"), 3);
  press("Menu/settings_panel/card/tut_sound_hint/ok_button");
  EXPECT_EQ(Prefs::get_int("main_menu_tut"), 4);
  EXPECT_TRUE(shown("Menu/settings_panel/card/tut_back_hint"));
  press("Menu/settings_panel/card/back_button");
  EXPECT_EQ(Prefs::get_int("main_menu_tut"), 5);
  EXPECT_TRUE(shown("Menu/title_panel/tut_play_hint"));
  press("Menu/title_panel/play_button");
  EXPECT_EQ(Prefs::get_int("main_menu_tut"), 6);
  press("Menu/mission_panel/mission_1");
  EXPECT_TRUE(shown(kLevelHint));
  press("Menu/level_panel/grid/level_1/open");
  EXPECT_EQ(Prefs::get_int("main_menu_tut"), 7);
  EXPECT_TRUE(shown("Menu/weapon_panel/tut_page_hint"));
  press("Menu/weapon_panel/next_button");
  EXPECT_EQ(Prefs::get_int("main_menu_tut"), 13);
  EXPECT_FALSE(MainMenuTutorial::running());

  // Never shown again, and late messages change nothing.
  load("main_menu");
  EXPECT_FALSE(MainMenuTutorial::running());
  EXPECT_FALSE(shown(kFirst));
  EXPECT_EQ(tutorial(), nullptr) << "the overlay is hidden";
  MainMenuTutorial late;
  late.play_pressed();
  EXPECT_EQ(Prefs::get_int("main_menu_tut"), 13);
}

TEST_F(MenuTutorial, LeftUnfinishedItStartsAgainFromTheFirstScreen) {
  // Any unfinished value would do; 7 is the last one before the end, so the most progress is given
  // up.
  Prefs::set_int("main_menu_tut", 7);
  load("main_menu");
  EXPECT_EQ(Prefs::get_int("main_menu_tut"), 1);
  EXPECT_TRUE(shown(kFirst));
}

TEST_F(MenuTutorial, PressesOutOfOrderTakeTheirOwnStep) {
  load("main_menu");
  press("Menu/tutorial/first_screen/card/begin_button");
  // Play is pressed at step 2 and the store goes straight to 6: a press sets its own step instead
  // of adding one, so 3, 4 and 5 are skipped.
  press("Menu/title_panel/play_button");
  EXPECT_EQ(Prefs::get_int("main_menu_tut"), 6);
  // The settings hint was never taken down: its panel is hidden, the hint itself still on.
  GameObject* hint = world_->find(std::string(kSettingsHint));
  // Null because the title panel above it is hidden. Going back shows that panel, and the hint,
  // whose own flag was never cleared, appears with it.
  EXPECT_EQ(hint, nullptr);
  press("Menu/mission_panel/back_button");
  EXPECT_TRUE(shown(kSettingsHint));
}

// Past the upgrade press the walk waits on the coin panel's OK only when that panel is up; a
// purchase or a video offer opens none, and the walk goes on to the way back. Either way a
// panel repeating an earlier step's message never takes it back.
TEST_F(MenuTutorial, TheUpgradeStepGoesOnWithOrWithoutTheCoinPanel) {
  struct Case {
    const char* what;
    bool panel_up;
    int after_press;
    const char* hint_on;
  };
  const Case cases[] = {{"coin panel up", true, 10, "Menu/not_enough_coin_panel/card/tut_ok_hint"},
                        {"no coin panel", false, 11, "Menu/upgrade_panel/tut_back_hint"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::set_int("main_menu_tut", 0);
    load("main_menu");
    MainMenuTutorial* t = tutorial();
    ASSERT_NE(t, nullptr);
    t->first_screen_clicked();
    t->settings_pressed();
    t->settings_sound_clicked();
    t->back_of_settings_pressed();
    t->play_pressed();
    t->level_pressed();
    t->weapon_selection_pressed();
    t->weapon_upgrade_pressed();
    ASSERT_EQ(Prefs::get_int("main_menu_tut"), 9);
    GameObject* panel = any("Menu/not_enough_coin_panel");
    ASSERT_NE(panel, nullptr);
    panel->set_active(c.panel_up);
    t->upgrade_pressed();
    world_.step(2);
    EXPECT_EQ(Prefs::get_int("main_menu_tut"), c.after_press);
    const GameObject* hint = any(c.hint_on);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->active_self());
    t->weapon_selection_pressed();  // leaving the upgrades re-shows the weapon
    EXPECT_EQ(Prefs::get_int("main_menu_tut"), c.after_press) << "a step back";
    EXPECT_FALSE(any("Menu/weapon_panel/tut_upgrade_hint")->active_self());
  }
}

}  // namespace
}  // namespace corvane::game::testing
