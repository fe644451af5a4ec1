// Desktop controls in a real window (under Xvfb): a script moves the captured mouse, fires with
// the left button while turning, scopes with the right one, zooms with the wheel, reloads with R,
// takes weapon 2, pauses with Esc and resumes; a second plays the same mission with a controller
// (right stick, triggers, X, the right shoulder, the d-pad, Start). The recording of each window
// run, replayed headless, gives its kills, and its log shows the pause and the resume, in order.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/headless/run.h"
#include "app/headless/session.h"
#include "app/window/play.h"
#include "app_fixture.h"
#include "engine/audio/audio_system.h"
#include "engine/render/window_front_end.h"
#include "engine/runtime/log.h"
#include "game/core/names.h"
#include "game/weapons/gun_holder.h"

namespace corvane::app {
namespace {

const std::string kFixtures = CORVANE_APP_FIXTURES;

struct DesktopCase {
  const char* script;
  std::vector<std::string> recorded;  // event kinds the recording must hold
};

TEST(WindowDesktop, MouseAndKeysOrAControllerPlayAMissionAndPauseIt) {
  std::string why;
  if (!display_available(why)) GTEST_SKIP() << why;
  const DesktopCase cases[] = {
      {"desktop.json",
       {"mouse motion", "mouse wheel", "mouse down", "mouse up", "key R", "key 2", "key Escape"}},
      {"controller.json",
       {"pad RightX", "pad RightY", "pad RightTrigger", "pad LeftTrigger", "pad DpadUp", "pad X",
        "pad RightShoulder", "pad Start"}},
  };
  for (const DesktopCase& c : cases) {
    SCOPED_TRACE(c.script);
    testing::TempDir dir;
    Options o;
    o.command = Command::Play;
    o.level = 1;
    o.seed = 1;
    o.input_script = kFixtures + "/" + c.script;
    o.screenshot_file = (dir.path() / "end.png").string();
    o.screenshot_frame = 1150;
    o.record_file = (dir.path() / "desktop_rec.json").string();
    ASSERT_EQ(run_window(o), 0);
    AudioSystem::use_headless();

    std::ifstream rec_in(o.record_file);
    const nlohmann::json rec = nlohmann::json::parse(rec_in, nullptr, false);
    ASSERT_TRUE(rec.is_object());
    std::set<std::string> seen;
    for (const auto& e : rec["events"]) {
      if (e.contains("mouse")) seen.insert("mouse " + e["mouse"].get<std::string>());
      if (e.contains("key")) seen.insert("key " + e["key"].get<std::string>());
      if (e.contains("pad")) seen.insert("pad " + e["pad"].get<std::string>());
    }
    for (const std::string& kind : c.recorded)
      EXPECT_TRUE(seen.count(kind)) << kind << " was not recorded";

    Options replay;
    replay.command = Command::Run;
    replay.headless = true;
    replay.frames = 1150;
    replay.input_script = o.record_file;
    std::string error;
    LogCapture log;
    auto run = HeadlessRun::create(replay, error);
    ASSERT_TRUE(run) << error;
    run->run();
    const RunSummary summary = run->summary();
    EXPECT_GE(summary.soldier_killed, 1);
    // The script's saved progress owns weapon 2; its key (or the next-weapon button) took it.
    GameObject* player = run->session().world().find_with_tag(game::tags::Player);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->get_component<game::GunHolder>(), nullptr);
    EXPECT_EQ(player->get_component<game::GunHolder>()->gun_index(), 2);
    std::vector<std::string> states;
    for (const std::string& line : log.lines())
      if (line == "changeState10" || line == "changeState9") states.push_back(line);
    // Playing, paused by Esc (or Start), playing again after the second press.
    EXPECT_EQ(states, (std::vector<std::string>{"changeState9", "changeState10", "changeState9"}));

    // The pause stopped game time for a second while the window's clock ran on.
    EXPECT_LT(summary.game_seconds + 0.9, summary.unscaled_seconds);
  }
}

// The controls page rebinds fire to F and reload to the middle button (the page's script also
// tries F for the med kit, which is refused); the program ends. Started again on the same data,
// a mission played with F and middle clicks kills: its recording began with both bindings, and
// the same input without them kills nothing, so they are what fired.
TEST(WindowDesktop, RebindingsMadeOnTheControlsPageHoldAfterARestart) {
  std::string why;
  if (!display_available(why)) GTEST_SKIP() << why;
  testing::TempDir dir;
  Options page;
  page.command = Command::Play;
  page.scene = "main_menu";
  page.lang = "en";
  page.data_dir = dir.path().string();
  page.input_script = kFixtures + "/rebind_page.json";
  page.screenshot_file = (dir.path() / "page.png").string();
  page.screenshot_frame = 80;
  ASSERT_EQ(run_window(page), 0);
  AudioSystem::use_headless();

  Options play;
  play.command = Command::Play;
  play.level = 1;
  play.seed = 1;
  play.data_dir = dir.path().string();
  play.input_script = kFixtures + "/rebound_play.json";
  play.screenshot_file = (dir.path() / "play.png").string();
  play.screenshot_frame = 760;
  play.record_file = (dir.path() / "rebound_rec.json").string();
  ASSERT_EQ(run_window(play), 0);
  AudioSystem::use_headless();

  std::ifstream rec_in(play.record_file);
  nlohmann::json rec = nlohmann::json::parse(rec_in, nullptr, false);
  ASSERT_TRUE(rec.is_object());
  const nlohmann::json& prefs = rec["recorded"]["prefs"];
  EXPECT_EQ(prefs.value("bind_fire", ""), "F");
  EXPECT_EQ(prefs.value("bind_reload", ""), "MouseMiddle");
  EXPECT_FALSE(prefs.contains("bind_med_kit"));

  struct Replay {
    const char* what;
    bool bound;
  };
  for (const Replay r : {Replay{"as recorded", true}, Replay{"without the bindings", false}}) {
    SCOPED_TRACE(r.what);
    nlohmann::json doc = rec;
    if (!r.bound) {
      doc["recorded"]["prefs"].erase("bind_fire");
      doc["recorded"]["prefs"].erase("bind_reload");
    }
    const std::string file = (dir.path() / (std::string(r.bound ? "a" : "b") + ".json")).string();
    std::ofstream(file) << doc.dump();
    Options replay;
    replay.command = Command::Run;
    replay.headless = true;
    replay.frames = 760;
    replay.input_script = file;
    std::string error;
    auto run = HeadlessRun::create(replay, error);
    ASSERT_TRUE(run) << error;
    run->run();
    if (r.bound)
      EXPECT_GE(run->summary().soldier_killed, 1);
    else
      EXPECT_EQ(run->summary().soldier_killed, 0);
  }
}

}  // namespace
}  // namespace corvane::app
