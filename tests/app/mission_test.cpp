// The shipped mission scene played headless: the autopilot wins level 1, and a script that
// presses start, fires one burst and stands still loses. The summary must agree with the store and
// with the result panels.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/autopilot/mission_view.h"
#include "app/autopilot/ui_controls.h"
#include "app/headless/run.h"
#include "app/headless/session.h"
#include "engine/input/input_system.h"
#include "engine/scenes/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/mission/mission_hud.h"

namespace corvane::app {
namespace {

constexpr int32_t kCoinsBefore = 100;

// Whether coins is what the result formula gives for these counts with some k in 3..5.
bool coins_fit(const RunSummary& s) {
  for (int k = 3; k <= 5; ++k)
    if (s.coins_earned ==
        game::MissionHud::coins_for(k, s.soldier_killed, s.heli_destroyed, s.humvee_destroyed))
      return true;
  return false;
}

std::string shown(const Ref<Text>& text) {
  return text ? text->text : "<unset>";
}

class Mission : public ::testing::Test {
 protected:
  Options mission_options(uint64_t seed) {
    Options o;
    o.command = Command::Run;
    o.headless = true;
    o.level = 1;
    o.seed = seed;
    o.until_end = true;
    o.prefs_in = dir_.write("prefs.json", R"({"total_coins": 100, "levels_unlocked": 1})").string();
    return o;
  }
  testing::TempDir dir_;
};

TEST_F(Mission, TheAutopilotWinsLevelOneAndIsPaid) {
  Options o = mission_options(1);
  o.autoplay = true;
  std::string error;
  auto run = HeadlessRun::create(o, error);
  ASSERT_TRUE(run) << error;
  run->run();
  const RunSummary s = run->summary();
  ASSERT_EQ(s.stopped_by, "end") << s.to_json().dump();
  EXPECT_EQ(s.outcome, "won") << s.to_json().dump();
  EXPECT_EQ(s.level, 1);
  EXPECT_GT(s.soldier_killed, 0);
  EXPECT_TRUE(coins_fit(s)) << s.to_json().dump();
  EXPECT_EQ(s.total_coins_after, kCoinsBefore + s.coins_earned);
  EXPECT_EQ(s.total_coins_after, run->session().store().get_int("total_coins"));
  EXPECT_EQ(s.levels_unlocked_after, 2);
  EXPECT_EQ(run->session().store().get_int("levels_unlocked"), 2);
  const auto* gui = run->session().world().find_object_of_type<game::MissionHud>();
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(shown(gui->game_end_total_coins), std::to_string(s.coins_earned));
  EXPECT_EQ(shown(gui->game_end_headshots_count), std::to_string(s.headshots));
}

TEST_F(Mission, StandingStillLosesAndTheFailPanelShowsTheCount) {
  // Find the start button, the way a script author would.
  std::string error;
  std::string start_path;
  {
    Options probe = mission_options(2);
    probe.until_end = false;
    probe.frames = 1;
    auto look = HeadlessRun::create(probe, error);
    ASSERT_TRUE(look) << error;
    look->step();
    GameObject* start = find_button_calling(look->session().world(), Name("start_the_game"));
    ASSERT_NE(start, nullptr) << "the mission scene has no start button";
    start_path = start->path();
  }
  Options o = mission_options(2);
  // Start, then stand still. Opening soldiers wait for the field's first alert, which normally
  // comes from the player's first hit; a script cannot aim, so the test raises that alert
  // itself, as the gun's first hit would, and from then on the player does nothing.
  o.input_script = dir_.write("stand_still.json",
                              R"({"events": [{"frame": 10, "press": ")" + start_path + R"("}]})")
                       .string();
  auto run = HeadlessRun::create(o, error);
  ASSERT_TRUE(run) << error;
  for (int frame = 0; frame < 120; ++frame) ASSERT_TRUE(run->step());
  World& world = run->session().world();
  std::vector<GameObject*> soldiers;
  world.find_all_with_tag(Name("enemy_soldier"), soldiers);
  ASSERT_FALSE(soldiers.empty()) << "the opening soldiers are placed";
  for (GameObject* soldier : soldiers) world.send(*soldier, Name("start_shooting"));
  run->run();
  const RunSummary s = run->summary();
  ASSERT_EQ(s.stopped_by, "end") << s.to_json().dump();
  EXPECT_EQ(s.outcome, "lost");
  EXPECT_TRUE(coins_fit(s)) << s.to_json().dump();
  EXPECT_EQ(s.total_coins_after, kCoinsBefore + s.coins_earned);  // a loss pays too
  EXPECT_EQ(s.levels_unlocked_after, 1);
  const auto* gui = run->session().world().find_object_of_type<game::MissionHud>();
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(shown(gui->level_failed_total_coins), std::to_string(s.coins_earned));
  EXPECT_EQ(shown(gui->level_failed_enemies_killed_count), std::to_string(s.soldier_killed));
  EXPECT_EQ(shown(gui->level_failed_headshots_count), std::to_string(s.headshots));
}

// The result panel's NEXT or MENU takes the run to the main menu and resets the game's counters
// at once; the summary still reports the mission that was played, and where the run ended.
TEST_F(Mission, TheSummaryKeepsTheMissionAfterTheResultPanelMovesOn) {
  for (const char* operation : {"next_button_pressed", "home_btn_pressed"}) {
    SCOPED_TRACE(operation);
    Options o = mission_options(1);
    o.autoplay = true;
    o.until_end = false;
    o.seconds = 300;
    std::string error;
    auto run = HeadlessRun::create(o, error);
    ASSERT_TRUE(run) << error;
    World& world = run->session().world();
    while (run->step() && !read_mission(world).ended()) {
    }
    ASSERT_TRUE(read_mission(world).ended());
    const RunSummary at_end = run->summary();
    ASSERT_EQ(at_end.outcome, "won");
    ASSERT_GT(at_end.soldier_killed, 0);
    run->step();  // the result panel settles
    GameObject* button = find_button_calling(world, Name(operation));
    ASSERT_NE(button, nullptr);
    auto at = visible_centre(world, *button);
    ASSERT_TRUE(at);
    world.system<InputSystem>().touch_down(5, *at);
    run->step();
    world.system<InputSystem>().touch_up(5, *at);
    for (int i = 0; i < 300 && world.system<SceneManager>().active_scene_name() == "1"; ++i)
      run->step();
    ASSERT_EQ(world.system<SceneManager>().active_scene_name(), "main_menu");
    for (int i = 0; i < 10; ++i) run->step();
    const RunSummary s = run->summary();
    EXPECT_EQ(s.outcome, "won");
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.soldier_killed, at_end.soldier_killed);
    EXPECT_EQ(s.headshots, at_end.headshots);
    EXPECT_EQ(s.coins_earned, at_end.coins_earned);
    EXPECT_EQ(s.scene, "main_menu");
  }
}

}  // namespace
}  // namespace corvane::app
