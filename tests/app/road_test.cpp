// The whole road headless, as the player walks it: the advisory screen, the menus, the loading
// screen, the mission and back, with the host told each screen; the menu's video unlock; settings
// kept across a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_fixture.h"
#include "app/autopilot/ui_controls.h"
#include "app/headless/run.h"
#include "app/headless/session.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input_system.h"
#include "engine/runtime/log.h"
#include "engine/scenes/scene_manager.h"
#include "engine/store/store.h"
#include "game/core/game_state.h"
#include "game/services/reward_controller.h"
#include "game/services/reward_receiver.h"

namespace corvane::app {
namespace {

// Drives whole headless runs and judges them by the log, the active scene, the object tree and the
// store. A test fills Options, passes them to start(), then either lets the autopilot play or taps
// controls by path, stepping the frames itself. What the host was told is read back from its log
// lines, so a LogCapture is set up before the run starts. The two video suites reuse the fixture
// with the host's answer as their parameter.
constexpr int kTapFinger = 5;

// The state codes the substitute host was told, in order.
std::vector<int> host_states(const LogCapture& log) {
  std::vector<int> out;
  // Searching backwards from position 0 can match only at the start of a line. The prefix is 13
  // characters long, so "[host] state 8" yields 8.
  for (const std::string& line : log.lines())
    if (line.rfind("[host] state ", 0) == 0) out.push_back(std::stoi(line.substr(13)));
  return out;
}

class Road : public ::testing::Test {
 protected:
  // The listener's volume is static and outlives a run. The settings test leaves it at 0, which
  // would otherwise carry over into later tests in the same process.
  void TearDown() override { AudioListener::set_volume(1); }

  // The options the tests share. Callers add a scene or a level and a limit for the run; without a
  // data_dir the store lives in memory, so nothing passes from one test to the next.
  Options road_options() {
    Options o;
    o.command = Command::Run;
    o.headless = true;
    o.platform = "android";
    o.seed = 1;
    return o;
  }
  // An ASSERT cannot be used in a function that returns a value, so a failed start is only
  // recorded here and comes back as null. Callers must ASSERT_TRUE the result before using it.
  std::unique_ptr<HeadlessRun> start(const Options& o) {
    std::string error;
    auto run = HeadlessRun::create(o, error);
    EXPECT_TRUE(run) << error;
    return run;
  }
  static std::string scene_of(HeadlessRun& run) {
    return std::string(run.session().world().system<SceneManager>().active_scene_name());
  }
  // A finger taps the control at that path, through the input layer.
  static void tap(HeadlessRun& run, std::string_view path) {
    // Must be called between steps, with the control already reachable. If the lookup fails, the
    // ASSERT leaves only this function and the calling test runs on.
    World& world = run.session().world();
    std::string why;
    auto at = control_centre(world, path, why);
    ASSERT_TRUE(at) << why;
    // Down and up each get a step of their own, so the input layer sees a press in one frame and a
    // release in the next. The third step gives whatever the click started one more frame before
    // the caller looks.
    world.system<InputSystem>().touch_down(kTapFinger, *at);
    run.step();
    world.system<InputSystem>().touch_up(kTapFinger, *at);
    run.step();
    run.step();
  }
  testing::TempDir dir_;
};

TEST_F(Road, TheAutopilotWalksFromTheAdvisoryToTheVerdict) {
  LogCapture log;
  Options o = road_options();
  o.scene = "health";
  o.autoplay = true;
  o.until_end = true;
  auto run = start(o);
  ASSERT_TRUE(run);
  run->run();
  const RunSummary s = run->summary();
  EXPECT_EQ(s.stopped_by, "end") << s.to_json().dump();
  EXPECT_TRUE(s.outcome == "won" || s.outcome == "lost") << s.to_json().dump();
  EXPECT_EQ(s.level, 1) << "the highest open level on a fresh install";
  // Menu, missions, levels, weapon, loading, running.
  EXPECT_EQ(host_states(log), (std::vector<int>{1, 3, 4, 5, 8, 9}));
  EXPECT_EQ(log.count("Constant Start"), 3u) << "one bridge in each scene";
  // A state change made without a Constant is logged as skipped, so this catches a change that was
  // lost on its way to the host.
  EXPECT_EQ(log.count("no Constant instance: changeState skipped"), 0u);
  // It reads the walk-through through as a player does, so no panel stays over the fight.
  EXPECT_EQ(log.count("tutorial: welcome"), 1u);
  EXPECT_EQ(log.count("tutorial: finished"), 1u);
}

TEST_F(Road, AfterTheVerdictItGoesBackToTheMenuAndOnToTheNextLevel) {
  LogCapture log;
  Options o = road_options();
  o.scene = "main_menu";
  o.autoplay = true;
  // Game time caps the run here instead of until_end, which would stop it at the first verdict,
  // before the way back.
  o.seconds = 900;
  o.prefs_in = dir_.write("prefs.json", R"({"main_menu_tut": 13})").string();
  auto run = start(o);
  ASSERT_TRUE(run);
  std::vector<std::string> scenes{scene_of(*run)};
  // Only a change of name is recorded, so the list holds visits rather than frames. The loop ends
  // at the fifth visit, or earlier if the run stops, and then the comparison below shows how far
  // it got.
  while (run->step() && scenes.size() < 5) {
    if (scene_of(*run) != scenes.back()) scenes.push_back(scene_of(*run));
  }
  ASSERT_EQ(scenes, (std::vector<std::string>{"main_menu", "1", "main_menu", "1", "main_menu"}))
      << "stopped by " << run->stopped_by();
  const std::vector<int> states = host_states(log);
  // The first mission's start and result, then the way back: NEXT (4, won) or home.
  ASSERT_GE(states.size(), 8u);
  // Only the first six codes are compared, since those after them depend on whether the mission
  // was won or lost.
  EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + 6),
            (std::vector<int>{1, 3, 4, 5, 8, 9}));
  World& world = run->session().world();
  // By now the menu has been entered three times and the mission twice. An object that survives
  // scene loads and is created again by one of them would be counted twice here.
  std::vector<game::RewardReceiver*> nodes;
  world.find_objects_of_type(nodes);
  std::vector<game::RewardController*> controllers;
  world.find_objects_of_type(controllers);
  EXPECT_EQ(nodes.size(), 1u) << "survivors do not pile up";
  EXPECT_EQ(controllers.size(), 1u);
}

// One answer from the host's video. The name becomes the test's suffix, and levels_after is read
// only by UnlockByVideo; StartPanelVideos passes 0 and looks at the video alone.
struct UnlockCase {
  const char* name;
  HostVideo video;
  int levels_after;
};

// Road already derives from Test, so the parameter comes through WithParamInterface; TestWithParam
// would bring in a second Test base.
class UnlockByVideo : public Road, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockByVideo, ALockedLevelOpensOnlyWhenTheVideoIsWatched) {
  Options o = road_options();
  o.scene = "main_menu";
  // Far more frames than the taps use, so the frame limit cannot end the run halfway through the
  // test.
  o.frames = 100000;
  o.host_video = GetParam().video;
  o.prefs_in = dir_.write("prefs.json", R"({"main_menu_tut": 13})").string();
  auto run = start(o);
  ASSERT_TRUE(run);
  run->step();
  tap(*run, "Menu/title_panel/play_button");
  tap(*run, "Menu/mission_panel/mission_1");
  World& world = run->session().world();
  ASSERT_EQ(world.find("Menu/level_panel/grid/level_5/open"), nullptr);
  // The locked display takes the tap and nothing starts.
  tap(*run, "Menu/level_panel/grid/level_5/locked");
  EXPECT_EQ(world.find("Menu/weapon_panel"), nullptr);
  tap(*run, "Menu/level_panel/unlock_all_button");
  // Leaves a few frames for the host's answer to come back and for the panel to show it.
  for (int i = 0; i < 5; ++i) run->step();
  EXPECT_EQ(run->session().store().get_int("levels_unlocked"), GetParam().levels_after);
  // Level 5 is open once at least 5 levels are unlocked: 30 after a watched video opens it, 1
  // after a declined one does not.
  const bool open = GetParam().levels_after >= 5;
  EXPECT_EQ(world.find("Menu/level_panel/grid/level_5/open") != nullptr, open);
  // A declined video leaves no open button to tap, so that case ends here.
  if (!open) return;
  tap(*run, "Menu/level_panel/grid/level_5/open");
  EXPECT_EQ(game::process_state().level_no, 5);
  EXPECT_NE(world.find("Menu/weapon_panel"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Host, UnlockByVideo,
                         ::testing::Values(UnlockCase{"complete", HostVideo::Complete, 30},
                                           UnlockCase{"decline", HostVideo::Decline, 1}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

class StartPanelVideos : public Road, public ::testing::WithParamInterface<UnlockCase> {};

// The mission's start panel: each video button grants its item once the host reports the video
// watched.
TEST_P(StartPanelVideos, GrantTheirItemsWhenTheVideoIsWatched) {
  const bool granted = GetParam().video == HostVideo::Complete;
  Options o = road_options();
  o.level = 1;
  o.frames = 100000;
  o.host_video = GetParam().video;
  // Both counts start at 1, so a grant shows as 2 and a declined video as an unchanged 1.
  o.prefs_in =
      dir_.write("prefs.json", R"({"medic_pack_count": 1, "air_strike_count": 1})").string();
  auto run = start(o);
  ASSERT_TRUE(run);
  run->step();
  tap(*run, "HUD/start_panel/card/medic_video");
  tap(*run, "HUD/start_panel/card/air_video");
  tap(*run, "HUD/start_panel/unlocks/unlock_3");
  Store& store = run->session().store();
  EXPECT_EQ(store.get_int("medic_pack_count"), granted ? 2 : 1);
  EXPECT_EQ(store.get_int("air_strike_count"), granted ? 2 : 1);
  EXPECT_EQ(store.get_int("weapons_unlocked_3"), granted ? 1 : 0);
  // Checks both ways: the unlock button is gone after a grant and still there after a refusal.
  EXPECT_EQ(run->session().world().find("HUD/start_panel/unlocks/unlock_3") == nullptr, granted);
}

INSTANTIATE_TEST_SUITE_P(Host, StartPanelVideos,
                         ::testing::Values(UnlockCase{"complete", HostVideo::Complete, 0},
                                           UnlockCase{"decline", HostVideo::Decline, 0}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// EXIT goes through the host's own exit flow (the substitute host's dialog, confirmed headless).
TEST_F(Road, TheExitButtonRunsTheHostsExitFlow) {
  LogCapture log;
  Options o = road_options();
  o.scene = "main_menu";
  o.frames = 100000;
  o.prefs_in = dir_.write("prefs.json", R"({"main_menu_tut": 13})").string();
  auto run = start(o);
  ASSERT_TRUE(run);
  run->step();
  tap(*run, "Menu/title_panel/exit_button");
  EXPECT_TRUE(log.contains("exit"));
  EXPECT_TRUE(run->session().quit_requested());
  EXPECT_EQ(run->stopped_by(), "quit");
}

// Once the release gate is open, the mission's start asks for the release ad before the ad glue
// has connected; the request waits for its network and the ad is shown.
TEST_F(Road, TheMissionStartsReleaseAdReachesItsNetwork) {
  LogCapture log;
  Options o = road_options();
  o.level = 2;
  o.seconds = 5;
  o.prefs_in = dir_.write("prefs.json", R"({"dev_rel": 1, "levels_unlocked": 5})").string();
  auto run = start(o);
  ASSERT_TRUE(run);
  run->run();
  EXPECT_EQ(log.count("ads_calling: start_ad_dev"), 1u);
  EXPECT_EQ(log.count("show_vendi_ad_dev: showing an ad on vendi placement "
                      "corvane_release_interstitial"),
            1u);
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find("  ad network"), std::string::npos) << line;
}

TEST_F(Road, SettingsPersistAcrossARestart) {
  Options o = road_options();
  o.platform = "desktop";
  o.scene = "main_menu";
  o.frames = 100000;
  // Both runs use this directory, so the second one opens the store file the first one wrote.
  o.data_dir = dir_.path().string();
  {
    // The inner block destroys the first run before the second starts, as a real restart would.
    auto run = start(o);
    ASSERT_TRUE(run);
    // Written to the store before the first step, so the menu finds it when it starts. A prefs_in
    // in the shared Options would be applied to the second run as well.
    run->session().store().set_int("main_menu_tut", 13);
    run->step();
    tap(*run, "Menu/title_panel/settings_button");
    tap(*run, "Menu/settings_panel/card/music_switch/off_button");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    // Drag the sound slider from its middle down to a quarter.
    World& world = run->session().world();
    auto rect = screen_rect_of(*world.find("Menu/settings_panel/card/sound_row/slider"));
    ASSERT_TRUE(rect);
    InputSystem& input = world.system<InputSystem>();
    const float y = rect->y + rect->height / 2;
    // Down, move and up fall in separate frames, so the slider sees a drag. Ending at width / 4
    // from the left edge should give 0.25, and the tolerance of 0.02 leaves room for the slider's
    // own geometry.
    input.touch_down(kTapFinger, {rect->x + rect->width / 2, y});
    run->step();
    input.touch_move(kTapFinger, {rect->x + rect->width / 4, y});
    run->step();
    input.touch_up(kTapFinger, {rect->x + rect->width / 4, y});
    run->step();
    EXPECT_NEAR(run->session().store().get_float("sound_value"), 0.25f, 0.02f);
  }
  // Puts the volume back to full, so the 0 expected below can only come from the second run
  // applying the stored setting.
  AudioListener::set_volume(1);
  auto again = start(o);
  ASSERT_TRUE(again);
  again->step();
  Store& store = again->session().store();
  EXPECT_EQ(store.get_int("music"), 0);
  EXPECT_NEAR(store.get_float("sound_value"), 0.25f, 0.02f);
  // In effect from the menu's start: the sound is off, and a sound source plays at the volume.
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  auto* click = again->session().world().find("main_camera")->get_component<AudioSource>();
  ASSERT_NE(click, nullptr);
  EXPECT_NEAR(click->volume, 0.25f, 0.02f);
}

}  // namespace
}  // namespace corvane::app
