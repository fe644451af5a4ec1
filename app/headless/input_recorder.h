#pragma once
// --record: every input event fed to a world, with the frame it reached and each frame's time
// step, written as an input script (app/input_script.h) that --input replays. Events are caught
// where every front end feeds them (InputSystem::feed), so a recording holds the raw touches,
// keys and mouse of a person, a script or the autopilot alike.
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/input_script.h"
#include "engine/input/input_system.h"

namespace corvane::app {

class InputRecorder {
 public:
  // Watches the world's InputSystem from now until destroyed.
  InputRecorder(World& world, RecordedRun run);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // After a frame's input is fed and before the frame steps: what was fed since the last call
  // belongs to that frame (1 is the first), which steps by dt.
  void frame_fed(int64_t frame, float dt);
  // The screen size the front end has set; a change is recorded as an event of that frame.
  void screen_size(Vec2 size, int64_t frame);

  const InputScript& script() const { return script_; }
  // False with a one-line error when the file cannot be written.
  bool write(const std::filesystem::path& file, std::string& error) const;

 private:
  InputSystem& input_;
  InputScript script_;
  std::vector<InputEvent> pending_;
  Vec2 screen_;
};

}  // namespace corvane::app
