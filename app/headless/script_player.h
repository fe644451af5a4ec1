#pragma once
// Plays an input script into a world's InputSystem, between frames, exactly as a person's
// touches and keys would arrive. Presses and holds touch the centre of the control's rect at the
// moment they fire; a press lifts at the next frame.
#include <cstdint>
#include <vector>

#include "app/headless/input_script.h"
#include "engine/runtime/world.h"

namespace corvane {
class InputSystem;
}

namespace corvane::app {

class ScriptPlayer {
 public:
  explicit ScriptPlayer(InputScript script);

  // Feeds what is due before the scene's frame number `frame` (1 = the first frame after the
  // load); `elapsed` is the unscaled time the scene has run before that frame.
  void feed(World& world, InputSystem& input, int64_t frame, double elapsed);

  // The script's time step for a frame (recordings), else the fallback.
  float frame_time(int64_t frame, float fallback) const {
    return script_.frame_time(frame, fallback);
  }

  // Every event fired and every gesture finished.
  bool done() const;

 private:
  struct Gesture {
    enum class Kind : uint8_t { Lift, Hold, Drag, KeyUp, Motion, PadUp } kind;
    size_t event;
    double start;
    int64_t start_frame;
    Vec2 fed{};  // a motion: what it has moved so far
  };
  bool due(const ScriptEvent& e, int64_t frame, double elapsed) const;
  void fire(World& world, InputSystem& input, size_t index, int64_t frame, double elapsed);
  // False once the gesture is over.
  bool advance(InputSystem& input, Gesture& g, int64_t frame, double elapsed);

  InputScript script_;
  // Event indices in the order they fall due, one list per kind of "when"; each cursor is the
  // first not yet fired, so a frame looks only at what is due (linear in the script).
  std::vector<size_t> by_frame_, by_time_;
  size_t next_frame_ = 0, next_time_ = 0;
  std::vector<size_t> due_now_;
  size_t fired_count_ = 0;
  std::vector<Gesture> gestures_;
  std::vector<Vec2> touch_points_;  // per event: where its press or hold went down
};

}  // namespace corvane::app
