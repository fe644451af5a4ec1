/*
 * Records input as it is fed to the InputSystem and writes it out as a script that can be
 * replayed. The observer collects events in pending_; frame_fed then stamps them with the frame
 * number and moves them to script_. It must therefore be called once for each frame, after that
 * frame's events were fed, or they would carry a later frame's number.
 */
#include "app/headless/input_recorder.h"

#include "app/headless/output_file.h"

namespace corvane::app {

namespace {
// The meaning of e.id depends on the type: a finger, key, mouse button, pad button or pad axis.
// The position is copied for all of them.
ScriptEvent to_script_event(const InputEvent& e, int64_t frame) {
  ScriptEvent s;
  s.frame = frame;
  s.position = e.position;
  switch (e.type) {
    case InputEventType::TouchDown:
    case InputEventType::TouchMove:
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel:
      s.kind = ScriptEvent::Kind::Touch;
      s.finger = e.id;
      s.phase = e.type == InputEventType::TouchDown   ? TouchPhase::Began
                : e.type == InputEventType::TouchMove ? TouchPhase::Moved
                : e.type == InputEventType::TouchUp   ? TouchPhase::Ended
                                                      : TouchPhase::Canceled;
      break;
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      s.kind = ScriptEvent::Kind::Key;
      s.key = static_cast<Key>(e.id);
      s.down = e.type == InputEventType::KeyDown;
      break;
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
    case InputEventType::MouseMove:
      s.kind = ScriptEvent::Kind::Mouse;
      s.button = e.id;
      // A move and a release both have down false; move is what tells them apart.
      s.move = e.type == InputEventType::MouseMove;
      s.down = e.type == InputEventType::MouseDown;
      break;
    case InputEventType::MouseMotion:
    case InputEventType::MouseWheel:
      s.kind = ScriptEvent::Kind::Mouse;
      s.motion = e.type == InputEventType::MouseMotion;
      s.wheel = !s.motion;
      break;
    case InputEventType::PadDown:
    case InputEventType::PadUp:
      s.kind = ScriptEvent::Kind::Pad;
      s.pad_button = static_cast<PadButton>(e.id);
      s.down = e.type == InputEventType::PadDown;
      break;
    case InputEventType::PadAxis:
      s.kind = ScriptEvent::Kind::Pad;
      s.axis = true;
      s.pad_axis = static_cast<PadAxis>(e.id);
      break;
  }
  return s;
}
}  // namespace

InputRecorder::InputRecorder(World& world, RecordedRun run) : input_(world.system<InputSystem>()) {
  script_.recorded = std::move(run);
  // Starting from the recorded size means a first screen_size call with that same size adds no
  // event.
  if (script_.recorded->size) screen_ = *script_.recorded->size;
  pending_.reserve(64);
  // The observer holds this, so the recorder must stay at its address while it is registered; the
  // destructor removes the observer before the object goes.
  input_.set_feed_observer([this](const InputEvent& e) { pending_.push_back(e); });
}

InputRecorder::~InputRecorder() {
  input_.set_feed_observer({});
}

void InputRecorder::frame_fed(int64_t frame, float dt) {
  for (const InputEvent& e : pending_) script_.events.push_back(to_script_event(e, frame));
  pending_.clear();
  // Added even when the frame had no input, so there is one time for each call.
  script_.frame_times.push_back(dt);
}

void InputRecorder::screen_size(Vec2 size, int64_t frame) {
  // Only changes are kept, so this may be called each frame without filling the script.
  if (size == screen_) return;
  screen_ = size;
  ScriptEvent s;
  s.kind = ScriptEvent::Kind::Screen;
  s.frame = frame;
  s.position = size;
  script_.events.push_back(s);
}

bool InputRecorder::write(const std::filesystem::path& file, std::string& error) const {
  // One event a line, so a recording reads (and diffs) well.
  std::string text;
  try {
    const nlohmann::json doc = input_script_json(script_);
    text = "{";
    bool first = true;
    // Either key may be missing from the document; first keeps the commas right, so with neither
    // the text goes straight from the brace to "events".
    for (const char* key : {"recorded", "frame_times"}) {
      if (!doc.contains(key)) continue;
      text += std::string(first ? "" : ",\n ") + "\"" + key + "\": " + doc[key].dump();
      first = false;
    }
    text += first ? "" : ",\n ";
    text += "\"events\": [";
    const auto& events = doc["events"];
    for (size_t i = 0; i < events.size(); ++i) {
      text += i ? ",\n  " : "\n  ";
      text += events[i].dump();
    }
    // Without events the list closes on its own line as [], otherwise the bracket goes below the
    // last event.
    text += events.empty() ? "]}\n" : "\n]}\n";
  } catch (const nlohmann::json::exception& e) {
    // The prefs are escaped already; what is left is a name from the command line.
    error = "cannot write the recording " + file.string() + ": " + e.what();
    return false;
  }
  return replace_file_or_report(file, text, "the recording", error);
}

}  // namespace corvane::app
