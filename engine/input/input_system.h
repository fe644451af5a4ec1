#pragma once
// The input state of one world. Front ends (window, scripted input, autopilot) feed events
// between frames; poll_input turns them into this frame's touches and keys.
//
// Frame view (outside fixed steps):
//   - A touch shows Began in the frame of its touch_down, Moved in a frame where it moved,
//     Stationary in a frame where it did not, Ended (or Canceled) in the frame of its touch_up,
//     and is gone the frame after. delta_position is the movement fed since the last frame,
//     including in its Began and Ended frames, so the deltas of a touch sum to its whole path.
//   - A press and a release of the same key, button or finger fed before one frame are split over
//     two frames: the release (and everything fed after it) waits for the next poll, so a quick
//     tap is never seen as neither pressed nor released.
//
// Fixed-step view (Input::get_touch inside fixed_update, physics callbacks and fixed routines):
//   - Each contact's Began, Ended and movement are latched until a fixed step consumes them.
//     In a step a contact shows Began if it began since the last step; else Ended/Canceled if it
//     ended since the last step; else Moved if it moved, or Stationary. delta_position is the sum
//     of the frame deltas since the last step. A contact that began and ended between two steps
//     shows Began in one step and Ended in the next.
//   - Every fixed step consumes the latches, whether or not anybody read them: the view is built
//     at the first read in the step or, failing that, in this system's physics_step; every read
//     within the same step sees the same view.
//   - When a frame runs several fixed steps, each step gets an equal share of the movement still
//     latched, so look code that eases per step turns the same at any frame rate. A contact that
//     ended hands all its movement to its Ended step.
//   - Frames run at time scale 0 (paused) latch nothing, so look code does not jump on resume.
//
// Relative mouse motion (mouse_motion, a captured pointer) never moves the pointer or finger 0;
// it reads as mouse_motion(): this frame's sum outside fixed steps, and inside a step the motion
// latched since the last step, shared among a frame's steps as touch movement is. The wheel reads
// per frame (mouse_wheel()).
//
// Desktop rules: the left mouse button acts as finger 0 (mouse_button(0, ...) and mouse_move
// while it is held feed finger 0); Escape is the back button. Window front ends should drop the
// mouse events SDL synthesises from real touches, and map other fingers to ids of their own.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/input/input.h"
#include "engine/runtime/world.h"

namespace corvane {

// One fed event, as the feeding calls below queue it (recordings store these).
enum class InputEventType : uint8_t {
  TouchDown,
  TouchMove,
  TouchUp,
  TouchCancel,
  KeyDown,
  KeyUp,
  MouseDown,
  MouseUp,
  MouseMove,
  MouseMotion,  // relative motion: position is the movement, y up
  MouseWheel,   // position.y is the clicks, positive away from the player
  PadDown,      // id is the PadButton
  PadUp,
  PadAxis  // id is the PadAxis, position.x its value
};
struct InputEvent {
  InputEventType type;
  int id;  // finger, key (its Key value), mouse button, pad button or pad axis
  Vec2 position;
};

class InputSystem : public WorldSystem {
 public:
  static constexpr int kMouseButtons = 5;
  // A Began within this time and distance of the same finger's last Ended counts as another tap.
  static constexpr double kMultiTapSeconds = 0.3;
  static constexpr float kMultiTapPixels = 40.0f;
  // Latched contacts kept at most, for long stretches without fixed steps.
  static constexpr size_t kMaxLatched = 32;
  static constexpr float kTriggerDown = 0.5f;
  static constexpr float kTriggerUp = 0.3f;

  explicit InputSystem(World& world);

  // ---- feeding (between frames; used by every front end) ----
  void touch_down(int finger, Vec2 position);
  void touch_move(int finger, Vec2 position);
  void touch_up(int finger, Vec2 position);
  void touch_cancel(int finger);
  void key_down(Key key);
  void key_up(Key key);
  void mouse_button(int button, bool down, Vec2 position);
  void mouse_move(Vec2 position);
  void mouse_motion(Vec2 delta);
  void mouse_wheel(float clicks);
  // A game controller (the first one connected). Axis values are clamped to their range; the
  // trigger axes also press and release the trigger buttons (past kTriggerDown, under
  // kTriggerUp), so a script may feed either.
  void pad_button(PadButton button, bool down);
  void pad_axis(PadAxis axis, float value);
  // The game wants the pointer captured (in play on a desktop): the window hides it and sends
  // relative motion, and the mouse buttons stop acting as finger 0 so a click fires rather than
  // touching the screen. Game state sets it, so a replay captures when the run did.
  void set_pointer_captured(bool on) { captured_ = on; }
  bool pointer_captured() const { return captured_; }
  // The last event applied came from a mouse or keyboard rather than a touch screen (help texts
  // word themselves for it). False until the first such event.
  bool last_input_desktop() const { return last_desktop_; }
  // The last such event was a touch of the screen (false until the first touch): what a touch
  // screen player sees has no key caps.
  bool last_input_touch() const { return last_touch_; }
  // Focus lost: keys and buttons are released, touches canceled.
  void release_all();
  // Any of the above, as an event.
  void feed(const InputEvent& event);
  // Sees every event as it is fed, before it is queued (recording). Empty to stop.
  void set_feed_observer(std::function<void(const InputEvent&)> observer) {
    observer_ = std::move(observer);
  }

  // ---- reading ----
  // The view for where the caller runs: the fixed-step view inside a fixed step.
  int touch_count();
  Touch touch(int index);
  std::span<const Touch> frame_touches() const { return touches_; }
  std::span<const Touch> fixed_touches();
  // This frame's touch of that finger, or null.
  const Touch* find_touch(int finger) const;

  bool get_key(Key key) const { return held_[index(key)]; }
  bool get_key_down(Key key) const { return pressed_[index(key)]; }
  bool get_key_up(Key key) const { return released_[index(key)]; }
  Vec2 mouse_position() const { return mouse_position_; }
  bool get_mouse_button(int button) const;
  bool get_mouse_button_down(int button) const;
  bool get_mouse_button_up(int button) const;
  // Relative motion for where the caller runs (see above).
  Vec2 mouse_motion();
  float mouse_wheel() const { return wheel_; }
  bool get_pad_button(PadButton b) const { return pad_held_[pad_index(b)]; }
  bool get_pad_button_down(PadButton b) const { return pad_pressed_[pad_index(b)]; }
  bool get_pad_button_up(PadButton b) const { return pad_released_[pad_index(b)]; }
  float pad_axis(PadAxis a) const {
    const auto i = static_cast<size_t>(a);
    return i < axes_.size() ? axes_[i] : 0.0f;
  }
  // Escape or Start went down this frame and the UI has not used it (see take_back).
  bool back_pressed() const {
    return !back_taken_ && (get_key_down(Key::Escape) || get_pad_button_down(PadButton::Start));
  }
  // The UI closed a panel with this frame's back press: game code no longer sees it.
  void take_back() { back_taken_ = true; }

  void poll_input(World& world) override;
  void physics_step(World& world, float dt) override;

 private:
  using EventType = InputEventType;
  using Event = InputEvent;
  struct Latched {
    Touch touch;  // finger, position, tap count
    Vec2 delta;
    bool began_pending = true;
    bool ended = false;
    bool canceled = false;
    bool consumed = false;  // its end has been shown
  };
  struct TapRecord {
    int finger;
    double time;
    Vec2 position;
    int count;
  };

  static int index(Key k) {
    int i = static_cast<int>(k);
    return i >= 0 && i < kKeyCount ? i : kKeyCount;
  }
  static size_t pad_index(PadButton b) {
    const auto i = static_cast<size_t>(b);
    return i < static_cast<size_t>(kPadButtonCount) ? i : static_cast<size_t>(kPadButtonCount);
  }
  bool in_fixed_step() const;
  void set_pad(int button, bool down);
  bool conflicts(const Event& e) const;
  void apply(const Event& e);
  Touch* live_touch(int finger);
  Latched* live_latch(int finger);
  void begin_touch(int finger, Vec2 position);
  void move_touch(int finger, Vec2 position);
  void end_touch(int finger, Vec2 position, bool canceled);
  void ensure_fixed_view();

  World& world_;
  std::vector<Event> queue_;
  size_t queue_head_ = 0;  // events before it are applied
  std::vector<Touch> touches_;
  std::vector<Latched> latched_;
  std::vector<Touch> fixed_view_;
  double fixed_view_time_ = -1;
  std::vector<TapRecord> taps_;
  // One extra slot so an out-of-range key reads false.
  std::array<bool, kKeyCount + 1> held_{}, pressed_{}, released_{};
  std::array<bool, kMouseButtons> mouse_held_{}, mouse_pressed_{}, mouse_released_{};
  std::array<bool, kPadButtonCount + 1> pad_held_{}, pad_pressed_{}, pad_released_{};
  std::array<float, kPadAxisCount> axes_{};
  bool back_taken_ = false;
  Vec2 motion_frame_, motion_latched_, motion_fixed_;
  float wheel_ = 0;
  bool captured_ = false;
  bool last_desktop_ = false;
  bool last_touch_ = false;
  Vec2 mouse_position_;
  bool warned_index_ = false;
  std::function<void(const InputEvent&)> observer_;
};

}  // namespace corvane
