// Script parsing: good scripts read as written; each mistake is one line naming the event.
#include "app/headless/input_script.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/app_fixture.h"

namespace corvane::app {
namespace {

using nlohmann::json;

// Despite the name, mouse and screen events are not exercised here; RecordingsRoundTrip covers
// those. The checks index the parsed list in document order, so an event inserted into the JSON
// shifts every index after it.
TEST(InputScript, ReadsEveryKindOfEvent) {
  std::string error;
  auto script = parse_input_script(json::parse(R"({"events": [
      {"at": 1.5, "touch": "began", "x": 10, "y": 20, "finger": 2},
      {"frame": 90, "press": "HUD/fire"},
      {"at": 2, "hold": "HUD/fire", "for": 0.5, "finger": 1},
      {"at": 3, "key": "r", "down": true, "for": 0.1},
      {"at": 3.5, "key": "Escape", "down": false},
      {"at": 4, "drag": {"from": [1, 2], "to": [3, 4], "over": 0.5, "finger": 1}},
      {"at": 5, "pad": "x", "for": 0.2},
      {"at": 5, "pad": "lefttrigger", "value": 1}]})"),
                                   error);
  // ASSERT rather than EXPECT, because the next line dereferences the result; a refused script
  // ends the test here and prints the parser's message.
  ASSERT_TRUE(script) << error;
  const auto& e = script->events;
  // Also an ASSERT: the checks below index up to e[7], which would read past the end of a shorter
  // list.
  ASSERT_EQ(e.size(), 8u);
  // A pad event that gives no "down" reads as a press, and "for" becomes its duration. The button
  // is written "x" here and comes back as PadButton::X, so the spelling in a script may be lower
  // case.
  EXPECT_EQ(e[6].kind, ScriptEvent::Kind::Pad);
  EXPECT_EQ(e[6].pad_button, PadButton::X);
  EXPECT_TRUE(e[6].down);
  EXPECT_DOUBLE_EQ(e[6].duration, 0.2);
  EXPECT_FALSE(e[6].axis);
  // The presence of "value" is what makes a pad event an axis instead of a button. The amount has
  // no field of its own: it travels in position.x, so "value": 1 is read back as x = 1.
  EXPECT_TRUE(e[7].axis);
  EXPECT_EQ(e[7].pad_axis, PadAxis::LeftTrigger);
  EXPECT_EQ(e[7].position.x, 1.0f);
  EXPECT_EQ(e[0].kind, ScriptEvent::Kind::Touch);
  EXPECT_EQ(e[0].at, 1.5);
  EXPECT_EQ(e[0].finger, 2);
  EXPECT_EQ(e[0].position, Vec2(10, 20));
  // An event is timed either by seconds or by frame. With "frame": 90 the seconds stay unset,
  // which is different from being 0, a time a script may ask for.
  EXPECT_EQ(e[1].frame, 90);
  EXPECT_FALSE(e[1].at);
  EXPECT_EQ(e[1].path, "HUD/fire");
  EXPECT_EQ(e[2].kind, ScriptEvent::Kind::Hold);
  EXPECT_DOUBLE_EQ(e[2].duration, 0.5);
  // Key names take lower case too: "r" gives Key::R. As with a pad button, "for" on a key becomes
  // the duration.
  EXPECT_EQ(e[3].key, Key::R);
  EXPECT_DOUBLE_EQ(e[3].duration, 0.1);
  EXPECT_EQ(e[4].key, Key::Escape);
  EXPECT_FALSE(e[4].down);
  EXPECT_EQ(e[5].kind, ScriptEvent::Kind::Drag);
  EXPECT_EQ(e[5].to, Vec2(3, 4));
  EXPECT_EQ(e[5].finger, 1);
}

// The messages are compared whole, not searched for a fragment, so their wording, quotes and index
// are part of what is tested. Rewording one in the parser means changing its row here.
TEST(InputScript, MistakesNameTheEventIndex) {
  struct Case {
    const char* events;  // the "events" array
    const char* error;   // the whole line
  };
  // Some rows also fix which mistake is reported first. A touch combined with "press" and lacking
  // x and y is reported for having both kinds, not for the missing position. Pad "A" with a
  // "value" is looked up among the axes, so the message says unknown axis although A is a button.
  // The range depends on the axis as well: -0.5 is refused for LeftTrigger, while RightX accepts
  // -1 to 1.
  const Case cases[] = {
      {R"([{"touch": "began", "x": 1, "y": 1}])",
       R"(events[0]: needs exactly one of "at", "frame")"},
      {R"([{"at": 0, "touch": "began", "x": 1, "y": 1}, {"at": 1, "frame": 3, "key": "R"}])",
       R"(events[1]: needs exactly one of "at", "frame")"},
      {R"([{"at": -1, "key": "R"}])", R"(events[0]: "at" must not be negative)"},
      {R"([{"frame": 1.5, "key": "R"}])", R"(events[0]: "frame" must be an integer 0 or more)"},
      {R"([{"at": 1}])",
       R"(events[0]: needs one of "touch", "press", "hold", "key", "drag", "mouse", "screen", "pad")"},
      {R"([{"at": 1, "touch": "began", "press": "a"}])",
       R"(events[0]: has both "touch" and "press")"},
      {R"([{"at": 1, "touch": "tapped", "x": 1, "y": 1}])",
       R"(events[0]: "touch" must be began, moved, ended or canceled)"},
      {R"([{"frame": 1, "touch": "canceled", "x": 1}])",
       R"(events[0]: unknown key "x" for a touch event)"},
      {R"([{"frame": 1, "mouse": "click", "x": 1, "y": 1}])",
       R"(events[0]: "mouse" must be down, up, move, motion or wheel)"},
      {R"([{"frame": 1, "mouse": "motion", "dx": 1}])",
       R"(events[0]: a mouse motion needs "dx" and "dy")"},
      {R"([{"frame": 1, "mouse": "motion", "dx": 1, "dy": 2, "x": 3}])",
       R"(events[0]: unknown key "x" for a mouse event)"},
      {R"([{"frame": 1, "mouse": "motion", "dx": 1, "dy": 2, "over": -1}])",
       R"(events[0]: "over" must not be negative)"},
      {R"([{"frame": 1, "mouse": "wheel"}])", R"(events[0]: a mouse wheel needs "clicks")"},
      {R"([{"frame": 1, "mouse": "wheel", "clicks": 1e9}])",
       R"(events[0]: "clicks" must be -1000 to 1000)"},
      {R"([{"frame": 1, "mouse": "down", "button": 5, "x": 1, "y": 1}])",
       R"(events[0]: "button" must be an integer 0 to 4)"},
      {R"([{"frame": 1, "mouse": "move", "x": 1}])",
       R"(events[0]: a mouse event needs "x" and "y")"},
      {R"([{"frame": 1, "screen": [0, 720]}])",
       R"(events[0]: "screen" must be [width, height] in pixels, 1 to 16384)"},
      {R"([{"at": 1, "touch": "began", "x": 1}])", R"(events[0]: a touch needs "x" and "y")"},
      {R"([{"at": 1, "touch": "began", "x": 1, "y": 1, "finger": -2}])",
       R"(events[0]: "finger" must be an integer 0 to 9)"},
      {R"([{"at": 1, "touch": "began", "x": 1, "y": 1, "fingr": 0}])",
       R"(events[0]: unknown key "fingr" for a touch event)"},
      {R"([{"at": 1, "key": "R"}, {"at": 2, "key": "Hyper"}])",
       R"(events[1]: unknown key name "Hyper")"},
      {R"([{"at": 1, "key": "R", "down": "yes"}])", R"(events[0]: "down" must be true or false)"},
      {R"([{"at": 1, "press": ""}])",
       R"(events[0]: "press" must be an object path such as "HUD/play_panel/fire_button")"},
      {R"([{"at": 1, "hold": "HUD/fire"}])", R"(events[0]: a hold needs "for" (seconds))"},
      {R"([{"at": 1, "press": "HUD/fire", "for": 2}])",
       R"(events[0]: unknown key "for" for a press event)"},
      {R"([{"at": 1, "drag": {"from": [1, 2]}}])", R"(events[0]: a drag needs "from" and "to")"},
      {R"([{"at": 1, "drag": {"from": [1], "to": [1, 2]}}])",
       R"(events[0]: "from" must be [x, y])"},
      {R"([{"at": 1, "drag": {"from": [1, 2], "to": [1, 2], "speed": 3}}])",
       R"(events[0]: unknown key "drag.speed")"},
      {R"([{"at": 1, "pad": "Z"}])", R"(events[0]: unknown controller button "Z")"},
      {R"([{"at": 1, "pad": "A", "value": 1}])", R"(events[0]: unknown controller axis "A")"},
      {R"([{"at": 1, "pad": "RightX", "value": 1.5}])", R"(events[0]: "value" must be -1 to 1)"},
      {R"([{"at": 1, "pad": "LeftTrigger", "value": -0.5}])",
       R"(events[0]: "value" must be 0 to 1)"},
      {R"([{"at": 1, "pad": "A", "down": false, "for": 1}])",
       R"(events[0]: "for" goes with a button going down)"},
      {R"([{"at": 1, "pad": "A", "x": 1}])", R"(events[0]: unknown key "x" for a pad event)"},
      {R"([3])", R"(events[0]: must be a JSON object)"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that each row starts with an empty message and cannot pass on
    // the text left by the row before.
    std::string error;
    // The row is spliced into a document, so [3] becomes {"events": [3]}. Rows must be valid JSON:
    // json::parse throws on bad syntax before the script parser sees anything.
    auto script =
        parse_input_script(json::parse(std::string("{\"events\": ") + c.events + "}"), error);
    EXPECT_FALSE(script) << c.events;
    EXPECT_EQ(error, c.error) << c.events;
  }
}

// These faults lie outside the single events, so only a refusal with some message is required, not
// its wording. They cover a top level that is no object, a missing or non-array "events", unknown
// keys, a run of 0 frames, a step of 2, a run given as a bare number, and out-of-range values in
// "recorded".
TEST(InputScript, TheDocumentMustBeAnEventList) {
  for (const char* doc :
       {R"([])", R"({"event": []})", R"({"events": {}})", R"({"events": [], "speed": 2})",
        R"({"events": [], "frame_times": [[0, 0.016]]})",
        R"({"events": [], "frame_times": [[10, 2]]})", R"({"events": [], "frame_times": [0.016]})",
        R"({"events": [], "recorded": {"seed": -1}})",
        R"({"events": [], "recorded": {"level": 0}})",
        R"({"events": [], "recorded": {"size": [10, 10]}})",
        R"({"events": [], "recorded": {"sede": 1}})"}) {
    std::string error;
    EXPECT_FALSE(parse_input_script(json::parse(doc), error)) << doc;
    EXPECT_FALSE(error.empty()) << doc;
  }
}

// A recording written out and read back is the same recording: every raw event kind, the frame
// times (run-length coded on the way) and what it says of its run.
TEST(InputScript, RecordingsRoundTrip) {
  std::string error;
  auto script = parse_input_script(json::parse(R"({
      "recorded": {"seed": 18446744073709551615, "level": 4, "platform": "android",
                   "size": [1600, 900], "autoplay": true, "prefs": {"total_coins": 5}},
      "frame_times": [[3, 0.016666668], [2, 0.0213], [1, 0.016666668]],
      "events": [
        {"frame": 1, "touch": "began", "x": 640.25, "y": 360.5, "finger": 2},
        {"frame": 2, "touch": "moved", "x": 641, "y": 362, "finger": 2},
        {"frame": 3, "touch": "ended", "x": 642, "y": 363, "finger": 2},
        {"frame": 3, "touch": "canceled", "finger": 1},
        {"frame": 4, "key": "Escape", "down": true},
        {"frame": 5, "key": "R", "down": false},
        {"frame": 5, "mouse": "down", "button": 1, "x": 10, "y": 20},
        {"frame": 6, "mouse": "move", "x": 11.5, "y": 21},
        {"frame": 6, "screen": [1280, 720]},
        {"frame": 7, "mouse": "motion", "dx": -3.5, "dy": 2},
        {"frame": 7, "mouse": "wheel", "clicks": -1},
        {"frame": 8, "pad": "RightShoulder", "down": true},
        {"frame": 8, "pad": "RightY", "value": -0.75}]})"),
                                   error);
  ASSERT_TRUE(script) << error;
  // The runs cover 3 + 2 + 1 = 6 frames; size() counts frames, not runs.
  ASSERT_EQ(script->frame_times.size(), 6u);
  // Frames count from 1: the first run covers 1 to 3, the second 4 and 5, the third 6. Frame 4
  // therefore reads 0.0213, and frame 7, past the end, gets the fallback passed in.
  EXPECT_EQ(script->frame_time(4, 1), 0.0213f);
  EXPECT_EQ(script->frame_time(7, 0.5f), 0.5f);
  ASSERT_TRUE(script->recorded);
  // This is the largest unsigned 64-bit value. Read through a signed integer or a double it would
  // not survive exactly.
  EXPECT_EQ(script->recorded->seed, 18446744073709551615ull);
  EXPECT_EQ(script->recorded->size, Vec2(1600, 900));
  EXPECT_EQ(script->events[3].phase, TouchPhase::Canceled);
  EXPECT_EQ(script->events[6].kind, ScriptEvent::Kind::Mouse);
  EXPECT_TRUE(script->events[7].move);
  // The raw events share position for different things: the window size for a screen event, the
  // offset for a mouse motion, the clicks in y for a wheel and the value in x for a pad axis. The
  // kind and the flags say which meaning holds.
  EXPECT_EQ(script->events[8].position, Vec2(1280, 720));
  EXPECT_TRUE(script->events[9].motion);
  EXPECT_EQ(script->events[9].position, Vec2(-3.5f, 2));
  EXPECT_TRUE(script->events[10].wheel);
  EXPECT_EQ(script->events[10].position.y, -1.0f);
  EXPECT_EQ(script->events[11].kind, ScriptEvent::Kind::Pad);
  EXPECT_EQ(script->events[11].pad_button, PadButton::RightShoulder);
  EXPECT_TRUE(script->events[12].axis);
  EXPECT_EQ(script->events[12].pad_axis, PadAxis::RightY);
  EXPECT_EQ(script->events[12].position.x, -0.75f);

  const json written = input_script_json(*script);
  // The first and third runs have the same step but are not neighbours, so they must stay
  // separate: three runs in, three out.
  EXPECT_EQ(written["frame_times"].size(), 3u);
  auto again = parse_input_script(written, error);
  ASSERT_TRUE(again) << error;
  // Writing the reread script must give the same JSON again. The frame times are also compared in
  // parsed form, so their steps must match exactly after the trip through text.
  EXPECT_EQ(input_script_json(*again), written);
  EXPECT_EQ(again->frame_times, script->frame_times);
}

// Frame times stay runs however many frames they cover: the largest recording a file may ask
// for holds a handful of runs, and each frame still reads its own step.
TEST(InputScript, FrameTimesCostTheirRunsNotTheirFrames) {
  struct Case {
    const char* name;
    const char* times;
    size_t frames;
    size_t runs;
    std::vector<std::pair<int64_t, float>> steps;  // frame, its step (0.5 past the end)
  };
  // Each row but the last totals 100,000,000 frames, the most accepted; the alternating one is
  // 40,000,000 + 1 + 59,999,999. Neighbouring runs with equal steps merge, so two of 50,000,000
  // count as one run. Zero and negative zero compare equal yet must not merge, or the sign of
  // frames 3 to 5 would be lost. Frame 0 lies before the first frame and gets the fallback, like a
  // frame past the end.
  const Case cases[] = {
      {"the cap in one run",
       "[[100000000, 0.016]]",
       100'000'000,
       1,
       {{1, 0.016f}, {100'000'000, 0.016f}, {100'000'001, 0.5f}}},
      {"equal runs side by side",
       "[[50000000, 0.02], [50000000, 0.02]]",
       100'000'000,
       1,
       {{50'000'000, 0.02f}, {50'000'001, 0.02f}}},
      {"alternating",
       "[[40000000, 0.01], [1, 0.03], [59999999, 0.01]]",
       100'000'000,
       3,
       {{40'000'000, 0.01f}, {40'000'001, 0.03f}, {40'000'002, 0.01f}, {0, 0.5f}}},
      {"a zero and a negative zero step",
       "[[2, 0.0], [3, -0.0]]",
       5,
       2,
       {{2, 0.0f}, {3, -0.0f}, {6, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto script = parse_input_script(
        json::parse(std::string(R"({"events": [], "frame_times": )") + c.times + "}"), error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->frame_times.size(), c.frames);
    EXPECT_EQ(script->frame_times.runs().size(), c.runs);
    for (const auto& [frame, step] : c.steps) {
      const float got = script->frame_time(frame, 0.5f);
      EXPECT_EQ(got, step) << "frame " << frame;
      // 0.0f == -0.0f is true, so the equality check above cannot tell the two zeros apart; the
      // sign bit does.
      EXPECT_EQ(std::signbit(got), std::signbit(step)) << "frame " << frame;
    }
    // The written form must be accepted too, including at the cap, and still cover the same number
    // of frames.
    auto again = parse_input_script(input_script_json(*script), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->frame_times.size(), c.frames);
  }
  // The cap applies to the sum of the runs: 100,000,000 is accepted alone, and one more frame is
  // refused even though its step would merge with the run before. The message names entry 1, where
  // the total goes over.
  std::string error;
  EXPECT_FALSE(parse_input_script(
      json::parse(R"({"events": [], "frame_times": [[100000000, 0.01], [1, 0.01]]})"), error));
  EXPECT_NE(error.find("frame_times[1]"), std::string::npos) << error;
}

TEST(InputScript, MalformedFilesGiveTheLine) {
  testing::TempDir dir;
  // The doubled comma is on the second line of the text, which is the line the message must give.
  // This is a syntax error, so it goes through the file loader instead of json::parse in the test.
  auto file = dir.write("s.json", "{\"events\": [\n  {\"at\": 1,, }\n]}");
  std::string error;
  EXPECT_FALSE(load_input_script(file, error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  // The message has to stay on a single line even when it reports a JSON syntax error.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
}  // namespace corvane::app
