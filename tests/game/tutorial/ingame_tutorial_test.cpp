/*
 * Plays the in-mission tutorial through its messages and checks the stored step, the visible panel
 * and the mouse look after each. The step lives in the "ingame_tut" preference, which outlasts the
 * world, while the panels and the look script are rebuilt by start_mission. A test that calls
 * start_mission twice therefore sees what a second mission makes of the first one's progress.
 * Panel buttons and HUD reports reach the component by the same message route.
 */
#include "game/tutorial/ingame_tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/game_object.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

constexpr const char* kPanels[] = {"start", "shoot", "air", "med"};

// A mission start: a fresh world whose tutorial root is shown, as the start button does. The
// store (the fallback) lives on between worlds, as it does between missions.
class IngameTutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared here and not in start_mission, so that a second mission within one test still finds
    // the step stored by the first.
    Prefs::reset_fallback();
    mission_state().tutorial_running = false;
  }
  void start_mission() {
    // Replacing the world destroys the previous one with its objects, so look_ and root_ must be
    // set again below before anything uses them.
    w = std::make_unique<corvane::testing::TestWorld>();
    look_ = &w->spawn(R"({"name":"look","components":[{"type":"test_enemy_script"}]})");
    // Spawned inactive so that the look script can be assigned before the root is shown; the
    // tutorial takes hold of the mouse look when it begins.
    root_ = &w->spawn(R"({"name":"tutorial","active":false,"components":[{"type":"ingame_tutorial",
      "start_panel":"start","shoot_panel":"shoot","airstrike_panel":"air","medikit_panel":"med"}],
      "children":[{"name":"start","active":false},{"name":"shoot","active":false},
                  {"name":"air","active":false},{"name":"med","active":false}]})");
    tutorial().mouse_look_script = Ref<Component>(look_->components()[0].get());
    root_->set_active(true);
    w->step();
  }
  IngameTutorial& tutorial() { return *root_->get_component<IngameTutorial>(); }
  // Lists the visible panels in kPanels order. Comparing the whole list catches an old panel left
  // on as well as a new one missing.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (const char* p : kPanels)
      if (root_->find_child(p)->active_self()) out.push_back(p);
    return out;
  }
  bool look_on() { return look_->components()[0]->enabled(); }
  void call(const char* op) { (*w)->send(*root_, Name(op)); }

  std::unique_ptr<corvane::testing::TestWorld> w;
  GameObject* look_ = nullptr;
  GameObject* root_ = nullptr;
};

TEST_F(IngameTutorialTest, WalksThroughTheFourPanelsAndIsDoneForGood) {
  start_mission();
  EXPECT_EQ(Prefs::get_int("ingame_tut"), 1);
  EXPECT_TRUE(mission_state().tutorial_running);
  EXPECT_EQ(shown(), std::vector<std::string>{"start"});
  // Each press stores the next number and swaps one panel for the next. The look script stays off
  // through steps 2 to 4 and comes back only with step 5, when no panel is left.
  struct Step {
    const char* op;
    int stored;
    std::vector<std::string> shown;
    bool look;
  } const steps[] = {{"Start_tutorial_pressed", 2, {"shoot"}, false},
                     {"shoot_pressed", 3, {"air"}, false},
                     {"airstrike_pressed", 4, {"med"}, false},
                     {"medikit_pressed", 5, {}, true}};
  for (const Step& s : steps) {
    call(s.op);
    EXPECT_EQ(Prefs::get_int("ingame_tut"), s.stored) << s.op;
    EXPECT_EQ(shown(), s.shown) << s.op;
    EXPECT_EQ(look_on(), s.look) << s.op;
  }
  EXPECT_FALSE(mission_state().tutorial_running);
  EXPECT_TRUE(w->log().contains("tutorial: finished"));

  start_mission();  // the next mission: nothing shown, the root goes away
  EXPECT_FALSE(root_->active_self());
  EXPECT_TRUE(shown().empty());
  EXPECT_FALSE(w->log().contains("tutorial: welcome"));
}

TEST_F(IngameTutorialTest, LeavingHalfWayStartsAgainAtTheWelcome) {
  start_mission();
  call("Start_tutorial_pressed");
  EXPECT_EQ(Prefs::get_int("ingame_tut"), 2);
  start_mission();
  // The stored 2 is rewound to 1 instead of being resumed. Only the finished value 5 keeps the
  // tutorial away, as the test above shows.
  EXPECT_EQ(Prefs::get_int("ingame_tut"), 1);
  EXPECT_EQ(shown(), std::vector<std::string>{"start"});
}

// The HUD reports what the player does; each report moves on only from its own panel.
TEST_F(IngameTutorialTest, ThePlayersActionsMoveOnOnlyFromTheirPanel) {
  start_mission();
  for (const char* early : {"fire_used", "air_strike_used", "med_kit_used"}) call(early);
  EXPECT_EQ(tutorial().step(), TutorialStep::Welcome);
  call("Start_tutorial_pressed");
  call("med_kit_used");
  call("air_strike_used");
  EXPECT_EQ(tutorial().step(), TutorialStep::Shoot);
  call("fire_used");
  EXPECT_EQ(tutorial().step(), TutorialStep::AirStrike);
  // The air-strike panel is up, so this second shot is ignored and the strike that follows moves
  // on. Without that check the shot would count twice.
  call("fire_used");
  call("air_strike_used");
  EXPECT_EQ(tutorial().step(), TutorialStep::MedKit);
  call("med_kit_used");
  EXPECT_EQ(Prefs::get_int("ingame_tut"), 5);
  EXPECT_TRUE(look_on());
}

}  // namespace
}  // namespace corvane::game
