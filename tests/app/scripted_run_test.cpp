// A scripted headless run: the script reaches the InputSystem at the frames it names, presses
// hit the control's rect, and the summary and prefs files hold what the run did.
#include <gtest/gtest.h>

#include <fstream>

#include "app/app_fixture.h"
#include "app/headless/log_route.h"
#include "app/headless/run.h"
#include "app/headless/session.h"
#include "engine/input/input.h"
#include "engine/runtime/log.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/world.h"
#include "engine/store/store.h"

namespace corvane::app {

// Records what game code reads of the input each frame.
class InputProbe : public Component {
  CORVANE_COMPONENT(InputProbe)
 public:
  static void describe(ComponentDescriber<InputProbe>& d) { d.op<&InputProbe::clicked>("clicked"); }
  struct Seen {
    int64_t frame;
    bool r_down, r_held, r_up;
    std::vector<Touch> touches;
  };
  static inline std::vector<Seen> seen;
  static inline std::vector<int64_t> clicks;
  void clicked() { clicks.push_back(time().frame_count()); }

 protected:
  void update() override {
    Seen s{time().frame_count(),
           Input::get_key_down(Key::R),
           Input::get_key(Key::R),
           Input::get_key_up(Key::R),
           {}};
    for (int i = 0; i < Input::touch_count(); ++i) s.touches.push_back(Input::get_touch(i));
    seen.push_back(std::move(s));
  }
};
CORVANE_REGISTER_COMPONENT(InputProbe);

namespace {

// A probe, and a 200x100 button in the middle of a 1280x720 canvas whose click reaches it.
constexpr const char* kProbeScene = R"({"objects": [
  {"name": "probe", "components": [{"type": "InputProbe"}]},
  {"name": "ui", "components": [{"type": "Canvas"}], "children": [
    {"name": "button", "components": [
      {"type": "RectTransform", "size_delta": [200, 100]},
      {"type": "Image"},
      {"type": "Button", "on_click": [{"target": "probe", "operation": "clicked"}]}]}]}]})";

class ScriptedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    InputProbe::seen.clear();
    InputProbe::clicks.clear();
    content_ = testing::single_scene_content(dir_, "probe", kProbeScene);
  }
  std::unique_ptr<HeadlessRun> start(Options o) {
    o.command = Command::Run;
    o.headless = true;
    std::string error;
    auto run = HeadlessRun::create(o, error, content_);
    EXPECT_TRUE(run) << error;
    return run;
  }
  const InputProbe::Seen& frame(int64_t n) {
    for (const auto& s : InputProbe::seen)
      if (s.frame == n) return s;
    ADD_FAILURE() << "frame " << n << " was not seen";
    static InputProbe::Seen none{};
    return none;
  }
  static const Touch* finger(const InputProbe::Seen& s, int id) {
    for (const auto& t : s.touches)
      if (t.finger_id == id) return &t;
    return nullptr;
  }

  testing::TempDir dir_;
  std::shared_ptr<Content> content_;
};

TEST_F(ScriptedRun, EventsReachTheInputLayerAtTheirFrames) {
  Options o;
  o.frames = 70;
  o.input_script = dir_.write("script.json", R"({"events": [
      {"frame": 5, "key": "R", "down": true, "for": 0.05},
      {"at": 0.25, "touch": "began", "x": 100, "y": 100, "finger": 3},
      {"at": 0.5, "touch": "ended", "x": 110, "y": 100, "finger": 3},
      {"frame": 40, "press": "ui/button"},
      {"frame": 50, "drag": {"from": [100, 200], "to": [200, 200], "over": 0.1, "finger": 1}},
      {"frame": 60, "press": "ui/no_such_button"}]})")
                       .string();
  LogCapture log;
  auto run = start(o);
  ASSERT_TRUE(run);
  run->run();
  EXPECT_EQ(run->stopped_by(), "frames");

  // The key goes down in frame 5 and, 0.05 s later, up in the first frame that starts after it.
  EXPECT_FALSE(frame(4).r_held);
  EXPECT_TRUE(frame(5).r_down);
  EXPECT_TRUE(frame(7).r_held);
  EXPECT_FALSE(frame(7).r_up);
  EXPECT_TRUE(frame(8).r_up);
  EXPECT_FALSE(frame(9).r_held);

  // "at" 0.25 s at 60 fps: the frame that starts at 15/60 s, which is frame 16.
  EXPECT_EQ(finger(frame(15), 3), nullptr);
  ASSERT_NE(finger(frame(16), 3), nullptr);
  EXPECT_EQ(finger(frame(16), 3)->phase, TouchPhase::Began);
  ASSERT_NE(finger(frame(31), 3), nullptr);
  EXPECT_EQ(finger(frame(31), 3)->phase, TouchPhase::Ended);
  EXPECT_EQ(finger(frame(31), 3)->position, Vec2(110, 100));

  // The press touches the button's centre in frame 40 and lifts in 41, which clicks it.
  ASSERT_NE(finger(frame(40), 0), nullptr);
  EXPECT_EQ(finger(frame(40), 0)->position, Vec2(640, 360));
  EXPECT_EQ(InputProbe::clicks, std::vector<int64_t>{41});

  // The drag: down at its start in frame 50, 0.1 s of moves, up at its end in frame 56.
  ASSERT_NE(finger(frame(50), 1), nullptr);
  EXPECT_EQ(finger(frame(50), 1)->phase, TouchPhase::Began);
  float travelled = 0;
  for (int64_t f = 50; f <= 56; ++f)
    if (const Touch* t = finger(frame(f), 1)) travelled += t->delta_position.x;
  EXPECT_NEAR(travelled, 100, 1e-3);
  ASSERT_NE(finger(frame(56), 1), nullptr);
  EXPECT_EQ(finger(frame(56), 1)->phase, TouchPhase::Ended);
  EXPECT_EQ(finger(frame(56), 1)->position, Vec2(200, 200));

  // A press on a control that is not there is logged and skipped.
  EXPECT_TRUE(
      log.contains("[script] events[5]: no active object at \"ui/no_such_button\"; skipped"));
  EXPECT_EQ(finger(frame(60), 0), nullptr);
}

TEST_F(ScriptedRun, HoldKeepsTheControlPressedForItsTime) {
  Options o;
  o.frames = 40;
  o.fps = 50;
  o.input_script =
      dir_.write("hold.json", R"({"events": [{"at": 0.1, "hold": "ui/button", "for": 0.5}]})")
          .string();
  auto run = start(o);
  ASSERT_TRUE(run);
  run->run();
  // At 50 fps: down in frame 6 (t = 0.1), up in frame 31 (t = 0.6).
  EXPECT_EQ(finger(frame(5), 0), nullptr);
  EXPECT_EQ(finger(frame(6), 0)->phase, TouchPhase::Began);
  EXPECT_NE(finger(frame(30), 0)->phase, TouchPhase::Ended);
  EXPECT_EQ(finger(frame(31), 0)->phase, TouchPhase::Ended);
  EXPECT_EQ(InputProbe::clicks, std::vector<int64_t>{31});
}

TEST_F(ScriptedRun, SummaryAndPrefsFilesHoldTheRun) {
  Options o;
  o.frames = 30;
  o.seed = 42;
  o.summary_file = (dir_.path() / "summary.json").string();
  o.prefs_out = (dir_.path() / "out.json").string();
  o.prefs_in = dir_.write("in.json", R"({"total_coins": {"int": 250}, "levels_unlocked": 3,
                                        "sound_value": {"float": 1}, "lang": {"string": "en"}})")
                   .string();
  auto run = start(o);
  ASSERT_TRUE(run);
  run->run();
  std::string error;
  ASSERT_TRUE(run->write_outputs(error)) << error;

  const auto summary = nlohmann::json::parse(dir_.read("summary.json"));
  EXPECT_EQ(summary["outcome"], "none");  // no mission in this scene
  EXPECT_EQ(summary["scene"], "probe");
  EXPECT_EQ(summary["frames"], 30);
  EXPECT_NEAR(summary["game_seconds"].get<double>(), 0.5, 1e-4);
  EXPECT_EQ(summary["stopped_by"], "frames");
  EXPECT_EQ(summary["seed"], 42);
  EXPECT_EQ(summary["coins_earned"], 0);
  EXPECT_EQ(summary["total_coins_after"], 250);
  EXPECT_EQ(summary["levels_unlocked_after"], 3);
  for (const char* key :
       {"level", "soldier_killed", "headshots", "heli_destroyed", "humvee_destroyed"})
    EXPECT_TRUE(summary.contains(key)) << key;

  const auto prefs = nlohmann::json::parse(dir_.read("out.json"));
  EXPECT_EQ(prefs["total_coins"], 250);
  EXPECT_TRUE(prefs["sound_value"].is_number_float());
  EXPECT_EQ(prefs["sound_value"], 1.0);
  EXPECT_EQ(prefs["lang"], "en");
}

// --log overwrites, as --summary and --prefs-out do: a run's log holds that run only.
TEST_F(ScriptedRun, TheLogFileStartsEmpty) {
  const auto file = dir_.write("run.log", "a line of an earlier run\n");
  Options o;
  o.command = Command::Run;
  o.log_file = file.string();
  ASSERT_TRUE(route_log(o));
  log("this run");
  reset_log_sink();
  EXPECT_EQ(dir_.read("run.log"), "this run\n");
}

TEST_F(ScriptedRun, ARunWithoutDataDirKeepsItsStoreInMemory) {
  Options o;
  o.frames = 1;
  auto run = start(o);
  ASSERT_TRUE(run);
  EXPECT_FALSE(run->session().store().persistent());

  Options with_dir;
  with_dir.frames = 1;
  with_dir.data_dir = (dir_.path() / "data").string();
  auto saved = start(with_dir);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->session().store().persistent());
  EXPECT_EQ(saved->session().store().file(), dir_.path() / "data" / "prefs.db");
}

TEST_F(ScriptedRun, SecondsCountGameTime) {
  Options o;
  o.seconds = 1.0;
  o.fps = 20;
  auto run = start(o);
  ASSERT_TRUE(run);
  run->run();
  EXPECT_EQ(run->stopped_by(), "seconds");
  EXPECT_EQ(run->frames(), 20);
}

}  // namespace
}  // namespace corvane::app
