#pragma once
// Scripted input: a JSON list of timed events (see the README's "Scripted input").
//   {"events": [{"at": 1.5, "touch": "began", "x": 640, "y": 360, "finger": 0},
//               {"frame": 90, "press": "HUD/play_panel/fire_button"},
//               {"at": 2, "hold": "HUD/play_panel/fire_button", "for": 2.0},
//               {"at": 3, "key": "R", "down": true},
//               {"at": 4, "drag": {"from": [700, 300], "to": [900, 300], "over": 0.5,
//                                  "finger": 1}}]}
// "at" is unscaled seconds since the scene started; "frame" is the scene's frame number (the
// first frame after the load is 1). Exactly one of them, and exactly one action, per event.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/runtime/vector.h"

namespace corvane::app {

struct ScriptEvent {
  enum class Kind : uint8_t { Touch, Press, Hold, Key, Drag };
  Kind kind = Kind::Touch;
  // When: exactly one is set.
  std::optional<double> at;
  std::optional<int64_t> frame;
  int finger = 0;
  // touch
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  // press, hold
  std::string path;
  // hold, drag: seconds; key: optional auto-release after this long (0: none)
  double duration = 0;
  // key
  Key key = Key::R;
  bool down = true;
  // drag
  Vec2 from, to;
};

struct InputScript {
  std::vector<ScriptEvent> events;
};

// Errors are one line naming the event by its index: "events[2]: \"touch\" must be began, moved
// or ended".
std::optional<InputScript> parse_input_script(const nlohmann::json& doc, std::string& error);
// Errors start with the file name; malformed JSON gives the line and column.
std::optional<InputScript> load_input_script(const std::filesystem::path& file, std::string& error);

}  // namespace corvane::app
