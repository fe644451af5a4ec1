/*
 * Runs the loading panel against real scene files: a request by message or direct call starts a
 * background read, the panel shows progress, holds, and then lets the new scene in. Each test
 * begins in scene "1", which holds the panel. Helpers step the world frame by frame and collect
 * the percentage texts, so the expectations are counted in frames rather than seconds. The HUD's
 * immediate reload, which goes round the panel, is covered as well.
 */
#include "game/mission/loading_panel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "game/mission/mission_hud.h"
#include "game/services/localization_manager.h"
#include "mission_fixture.h"

namespace corvane::game::testing {
namespace {

namespace fs = std::filesystem;

// The references are paths from root names. The null in objs checks that an unset entry is
// tolerated, and hide_me has to be supplied by the scene that holds the panel.
json loading_panel() {
  return {{"name", "loading"},
          {"components",
           {{{"type", "loading_text"},
             {"loading_string", "loading/caption"},
             {"percentage_loaded", "loading/percent"},
             {"loading_bar", "loading/bar"},
             {"objs", {"hide_me", nullptr}}}}},
          {"children",
           {text_object("caption"),
            text_object("percent"),
            {{"name", "bar"}, {"components", {{{"type", "Image"}}}}}}}};
}

// A content folder on disk with the menu scene and a mission scene that carries the panel.
class LoadingTest : public MissionFixture {
 protected:
  // The base set-up goes first: it resets the preferences, which would undo the language, and
  // installs the content that is replaced below.
  void SetUp() override {
    MissionFixture::SetUp();
    // The captions in English, as the table gives them.
    Prefs::set_string("lang", "en");
    LocalizationManager::reset();
    static int serial = 0;
    // Process id plus a running number keeps parallel runs and successive tests out of each
    // other's folders.
    root_ = fs::temp_directory_path() /
            ("corvane_loading_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    fs::create_directories(root_ / "scenes");
    write("scenes/index.json", json{"health", "main_menu", "1"});
    write("scenes/main_menu.json", {{"objects", {{{"name", "menu_marker"}}}}});
    write("scenes/1.json",
          {{"objects", {{{"name", "mission_marker"}}, {{"name", "hide_me"}}, loading_panel()}}});
    content_ = std::make_shared<Content>(root_);
    scenes().set_content(content_);
    // The read is over at the end of the frame after the request, whatever the worker's speed.
    scenes().set_fixed_load_frames(1);
    // The call returns an error if there is one, so an empty result means that scene "1" is
    // active.
    ASSERT_FALSE(scenes().load_scene_now("1").has_value());
  }
  void TearDown() override {
    MissionFixture::TearDown();
    // With an error code, a failed clean-up does not throw out of the tear-down.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void write(const std::string& file, const json& data) {
    std::ofstream(root_ / file) << data.dump();
  }
  SceneManager& scenes() { return w->system<SceneManager>(); }
  LoadingPanel& panel() { return component<LoadingPanel>("loading"); }

  // Starts a load and steps until the panel has let the new scene in; the panel is kept across
  // the switch so its last texts can be read. Returns the percentage shown after each frame.
  std::vector<std::string> run_load(const std::function<void()>& request) {
    find("loading").set_keep_across_scenes(true);
    request();
    w.step();  // the routine waits one frame, then starts the background read
    // Waiting for the worker here keeps the number of frames shown independent of disk speed.
    // There is no operation when the request did not start one.
    if (const SceneLoadOperation* op = panel().operation()) op->wait_for_background();
    std::vector<std::string> shown;
    // The limit of 100 frames turns a load that never finishes into a failed expectation instead
    // of a hang.
    for (int i = 0; i < 100 && !panel().loaded(); ++i) {
      w.step();
      shown.push_back(text("loading/percent"));
    }
    w.step(2);
    return shown;
  }

  fs::path root_;
};

TEST_F(LoadingTest, HoldsAtNinetyNinePercentForFifteenFramesThenDone) {
  std::vector<std::string> shown =
      run_load([&] { w->send(find("loading"), Name("start_loading"), Value("main_menu")); });
  // One "0%" at least, fifteen "99%" and the closing "Done" make 17.
  ASSERT_GE(shown.size(), 17u);
  EXPECT_EQ(shown.back(), "Done");
  size_t held = 0, before = 0;
  // The last entry, "Done", is left out. Any other text after the first "99%" fails, so the
  // fifteen frames must be consecutive.
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    if (shown[i] == "99%") {
      ++held;
    } else {
      EXPECT_EQ(held, 0u) << "frame " << i << " shows " << shown[i] << " within the hold";
      EXPECT_EQ(shown[i], "0%");
      ++before;
    }
  }
  EXPECT_EQ(held, 15u);
  EXPECT_GE(before, 1u);
  EXPECT_FLOAT_EQ(component<Image>("loading/bar").fill_amount, 1.0f);
  EXPECT_EQ(scenes().active_scene_name(), "main_menu");
  EXPECT_NE(w->find("menu_marker"), nullptr);
  EXPECT_EQ(w->find("mission_marker"), nullptr);
}

TEST_F(LoadingTest, RunsWhileTimeStandsStill) {
  w->time().set_time_scale(0);
  run_load([&] { panel().start_loading("main_menu"); });
  EXPECT_EQ(scenes().active_scene_name(), "main_menu");
}

TEST_F(LoadingTest, RestartReloadsTheMissionWithTheSameLevel) {
  // Level 7 differs from the scene's name "1", which shows that the restart goes by the active
  // scene and leaves the level number alone.
  process_state().level_no = 7;
  GameObject* old_marker = w->find("mission_marker");
  run_load([&] { w->send(find("loading"), Name("start_loading_loaded")); });
  EXPECT_EQ(scenes().active_scene_name(), "1");
  GameObject* new_marker = w->find("mission_marker");
  ASSERT_NE(new_marker, nullptr);
  EXPECT_NE(new_marker, old_marker);
  EXPECT_EQ(process_state().level_no, 7);
}

TEST_F(LoadingTest, SecondRequestWhileLoadingIsIgnored) {
  // Both requests come before a single step, so the first must already mark the panel busy.
  run_load([&] {
    panel().start_loading("main_menu");
    panel().start_loading("1");
  });
  EXPECT_EQ(scenes().active_scene_name(), "main_menu");
}

TEST_F(LoadingTest, UnknownSceneLogsAndEndsTheLoad) {
  panel().start_loading("nowhere");
  w.step(3);
  EXPECT_TRUE(w.log().contains("loading_text: scene \"nowhere\" could not be loaded"));
  EXPECT_EQ(scenes().active_scene_name(), "1");
  // The panel is free for the next request.
  run_load([&] { panel().start_loading("main_menu"); });
  EXPECT_EQ(scenes().active_scene_name(), "main_menu");
}

TEST_F(LoadingTest, CaptionCyclesEveryEighthFrameEvenAtTimeScaleZero) {
  w->time().set_time_scale(0);
  const std::vector<std::string> expected = {"LOADING .", "LOADING ..", "LOADING ...", "LOADING ."};
  std::vector<std::string> seen;
  for (int step = 0; step < 4; ++step) {
    // Seven steps and then one: the caption must differ between the seventh and eighth frame of
    // each round. The dots run 1, 2, 3 and back to 1 over 32 frames.
    w.step(7);
    std::string before = text("loading/caption");
    w.step();
    seen.push_back(text("loading/caption"));
    EXPECT_NE(seen.back(), before);
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(LoadingTest, CaptionsFollowTheLanguage) {
  LocalizationManager::instance().set_language("zh");
  // Eight frames reach the next caption change, where the new language shows up.
  w.step(8);
  EXPECT_EQ(text("loading/caption"), "加载中 .");
}

TEST_F(LoadingTest, CaptionTellsOfCompletionAfterRelease) {
  run_load([&] { panel().start_loading("main_menu"); });
  w.step(8);
  EXPECT_EQ(text("loading/caption"), "Wait! Loading Completed");
}

TEST_F(LoadingTest, HudStartPlayReloadsAtOnceWithTimeRunning) {
  GameObject* old_marker = w->find("mission_marker");
  auto* gui = w->create_object("hud").add_component<MissionHud>();
  w->time().set_time_scale(0);
  gui->start_play();
  // Checked before the step: the time scale is restored by the call itself, not by the reload.
  EXPECT_EQ(w->time().time_scale(), 1.0f);
  w.step();
  EXPECT_EQ(scenes().active_scene_name(), "1");
  ASSERT_NE(w->find("mission_marker"), nullptr);
  EXPECT_NE(w->find("mission_marker"), old_marker);
}

TEST_F(LoadingTest, ActivationHidesItsObjectsAndClearsLoaded) {
  GameObject& panel_object = find("loading");
  panel_object.set_active(false);
  find("hide_me").set_active(true);
  panel_object.set_active(true);
  EXPECT_FALSE(find("hide_me").active_self());
  // A finished load does not stay finished for the next showing.
  run_load([&] { w->send(find("loading"), Name("start_loading"), Value("main_menu")); });
  ASSERT_TRUE(panel().loaded());
  panel_object.set_active(false);
  panel_object.set_active(true);
  EXPECT_FALSE(panel().loaded());
}

}  // namespace
}  // namespace corvane::game::testing
