#pragma once
// Scripted input: a JSON list of timed events (see the README's "Scripted input").
//   {"events": [{"at": 1.5, "touch": "began", "x": 640, "y": 360, "finger": 0},
//               {"frame": 90, "press": "HUD/play_panel/fire_button"},
//               {"at": 2, "hold": "HUD/play_panel/fire_button", "for": 2.0},
//               {"at": 3, "key": "R", "down": true},
//               {"at": 3.5, "pad": "X", "for": 0.1},
//               {"at": 3.5, "pad": "RightX", "value": 0.6},
//               {"at": 4, "drag": {"from": [700, 300], "to": [900, 300], "over": 0.5,
//                                  "finger": 1}}]}
// "at" is unscaled seconds since the scene started; "frame" is the scene's frame number (the
// first frame after the load is 1). Exactly one of them, and exactly one action, per event.
// Recordings (--record) use the same format with raw events only, plus the frame times and the
// run they came from:
//   {"recorded": {"seed": 7, "level": 3, "size": [1280, 720], "platform": "desktop",
//                 "autoplay": true, "prefs": {...}},
//    "frame_times": [[1340, 0.016666668]],          // [frames, seconds] runs, in order
//    "events": [{"frame": 12, "touch": "began", "x": 640, "y": 360, "finger": 2},
//               {"frame": 30, "mouse": "down", "button": 0, "x": 10, "y": 20},
//               {"frame": 31, "touch": "canceled", "finger": 1},
//               {"frame": 40, "screen": [1600, 900]}]}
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
  enum class Kind : uint8_t { Touch, Press, Hold, Key, Drag, Mouse, Screen, Pad };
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
  // mouse: button 0-4; down is `down`, a move has move set. screen: the new size in `position`.
  int button = 0;
  bool move = false;
  // mouse motion (relative, `position` is the movement, spread over `duration` seconds when
  // set) and wheel (`position.y` is the clicks)
  bool motion = false;
  bool wheel = false;
  // pad: a button going down (`down`, auto-released after `duration` when set) or, with
  // `axis` set, an axis moved to `position.x`
  PadButton pad_button = PadButton::A;
  PadAxis pad_axis = PadAxis::LeftX;
  bool axis = false;
};

// What a recording knows of the run it came from; a replay takes what its command line leaves
// unsaid from here.
struct RecordedRun {
  std::optional<uint64_t> seed;
  std::optional<int> level;
  std::string scene;
  std::string platform;
  std::optional<Vec2> size;
  bool autoplay = false;
  std::optional<nlohmann::json> prefs;  // the store as the run began, simple form
};

// Recorded time steps as runs of equal steps, so a long recording at a steady rate costs a few
// bytes, not one float a frame.
class FrameTimes {
 public:
  struct Run {
    int64_t frames;
    float seconds;
    bool operator==(const Run&) const = default;
  };

  // Steps for the next `frames` frames; one equal to the last run's lengthens it.
  void append(int64_t frames, float seconds);
  void push_back(float seconds) { append(1, seconds); }

  bool empty() const { return runs_.empty(); }
  // Frames covered, from frame 1.
  size_t size() const { return static_cast<size_t>(total_); }
  const std::vector<Run>& runs() const { return runs_; }
  // The step of a frame (1 is the first), or the fallback past the last.
  float at(int64_t frame, float fallback) const;
  // True when every step is `seconds`.
  bool all_equal(float seconds) const;

  bool operator==(const FrameTimes& other) const { return runs_ == other.runs_; }

 private:
  std::vector<Run> runs_;
  std::vector<int64_t> ends_;  // the last frame of each run
  int64_t total_ = 0;
};

struct InputScript {
  std::vector<ScriptEvent> events;
  std::optional<RecordedRun> recorded;
  FrameTimes frame_times;  // from frame 1; empty: the run's own fixed step

  // The time step of a frame (1 is the first): recorded, else the fallback.
  float frame_time(int64_t frame, float fallback) const { return frame_times.at(frame, fallback); }
};

// The JSON of a script or recording (the inverse of parse_input_script for raw events).
nlohmann::json input_script_json(const InputScript& script);

// Errors are one line naming the event by its index: "events[2]: \"touch\" must be began, moved
// or ended".
std::optional<InputScript> parse_input_script(const nlohmann::json& doc, std::string& error);
// Errors start with the file name; malformed JSON gives the line and column.
std::optional<InputScript> load_input_script(const std::filesystem::path& file, std::string& error);

}  // namespace corvane::app
