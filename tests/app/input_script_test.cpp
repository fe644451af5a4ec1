// Script parsing: good scripts read as written; each mistake is one line naming the event.
#include "app/input_script.h"

#include <gtest/gtest.h>

#include "app/app_fixture.h"

namespace corvane::app {
namespace {

using nlohmann::json;

TEST(InputScript, ReadsEveryKindOfEvent) {
  std::string error;
  auto script = parse_input_script(json::parse(R"({"events": [
      {"at": 1.5, "touch": "began", "x": 10, "y": 20, "finger": 2},
      {"frame": 90, "press": "HUD/fire"},
      {"at": 2, "hold": "HUD/fire", "for": 0.5, "finger": 1},
      {"at": 3, "key": "r", "down": true, "for": 0.1},
      {"at": 3.5, "key": "Escape", "down": false},
      {"at": 4, "drag": {"from": [1, 2], "to": [3, 4], "over": 0.5, "finger": 1}}]})"),
                                   error);
  ASSERT_TRUE(script) << error;
  const auto& e = script->events;
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].kind, ScriptEvent::Kind::Touch);
  EXPECT_EQ(e[0].at, 1.5);
  EXPECT_EQ(e[0].finger, 2);
  EXPECT_EQ(e[0].position, Vec2(10, 20));
  EXPECT_EQ(e[1].frame, 90);
  EXPECT_FALSE(e[1].at);
  EXPECT_EQ(e[1].path, "HUD/fire");
  EXPECT_EQ(e[2].kind, ScriptEvent::Kind::Hold);
  EXPECT_DOUBLE_EQ(e[2].duration, 0.5);
  EXPECT_EQ(e[3].key, Key::R);
  EXPECT_DOUBLE_EQ(e[3].duration, 0.1);
  EXPECT_EQ(e[4].key, Key::Escape);
  EXPECT_FALSE(e[4].down);
  EXPECT_EQ(e[5].kind, ScriptEvent::Kind::Drag);
  EXPECT_EQ(e[5].to, Vec2(3, 4));
  EXPECT_EQ(e[5].finger, 1);
}

TEST(InputScript, MistakesNameTheEventIndex) {
  struct Case {
    const char* events;  // the "events" array
    const char* error;   // the whole line
  };
  const Case cases[] = {
      {R"([{"touch": "began", "x": 1, "y": 1}])",
       R"(events[0]: needs exactly one of "at", "frame")"},
      {R"([{"at": 0, "touch": "began", "x": 1, "y": 1}, {"at": 1, "frame": 3, "key": "R"}])",
       R"(events[1]: needs exactly one of "at", "frame")"},
      {R"([{"at": -1, "key": "R"}])", R"(events[0]: "at" must not be negative)"},
      {R"([{"frame": 1.5, "key": "R"}])", R"(events[0]: "frame" must be an integer 0 or more)"},
      {R"([{"at": 1}])", R"(events[0]: needs one of "touch", "press", "hold", "key", "drag")"},
      {R"([{"at": 1, "touch": "began", "press": "a"}])",
       R"(events[0]: has both "touch" and "press")"},
      {R"([{"at": 1, "touch": "tapped", "x": 1, "y": 1}])",
       R"(events[0]: "touch" must be began, moved or ended)"},
      {R"([{"at": 1, "touch": "began", "x": 1}])", R"(events[0]: a touch needs "x" and "y")"},
      {R"([{"at": 1, "touch": "began", "x": 1, "y": 1, "finger": -2}])",
       R"(events[0]: "finger" must be an integer 0 to 9)"},
      {R"([{"at": 1, "touch": "began", "x": 1, "y": 1, "fingr": 0}])",
       R"(events[0]: unknown key "fingr" for a touch event)"},
      {R"([{"at": 1, "key": "R"}, {"at": 2, "key": "Q"}])", R"(events[1]: unknown key name "Q")"},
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
      {R"([3])", R"(events[0]: must be a JSON object)"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto script =
        parse_input_script(json::parse(std::string("{\"events\": ") + c.events + "}"), error);
    EXPECT_FALSE(script) << c.events;
    EXPECT_EQ(error, c.error) << c.events;
  }
}

TEST(InputScript, TheDocumentMustBeAnEventList) {
  for (const char* doc :
       {R"([])", R"({"event": []})", R"({"events": {}})", R"({"events": [], "speed": 2})"}) {
    std::string error;
    EXPECT_FALSE(parse_input_script(json::parse(doc), error)) << doc;
    EXPECT_FALSE(error.empty()) << doc;
  }
}

TEST(InputScript, MalformedFilesGiveTheLine) {
  testing::TempDir dir;
  auto file = dir.write("s.json", "{\"events\": [\n  {\"at\": 1,, }\n]}");
  std::string error;
  EXPECT_FALSE(load_input_script(file, error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
}  // namespace corvane::app
