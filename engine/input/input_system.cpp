/*
 * Collects input events in a queue and turns them into two views, one per frame and one per fixed
 * step. The feeding calls check an event and append it; poll_input clears the last frame's edges,
 * then applies events in order until one would undo a transition already made in this frame.
 * Applying an event updates the held state and touches_, and also adds to latched_ and
 * motion_latched_. Those latches are drained by ensure_fixed_view once per fixed step, so movement
 * reaches step code even when frames and steps do not line up.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/log.h"

namespace corvane {

namespace {
// A finished touch stays in touches_ until the next poll so that readers see its last phase, but
// it no longer takes moves or ends.
bool finished(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// The trigger button an axis drives, or -1.
int trigger_button(int axis) {
  if (axis == static_cast<int>(PadAxis::LeftTrigger))
    return static_cast<int>(PadButton::LeftTrigger);
  if (axis == static_cast<int>(PadAxis::RightTrigger))
    return static_cast<int>(PadButton::RightTrigger);
  return -1;
}
}  // namespace

InputSystem::InputSystem(World& world) : world_(world) {
  queue_.reserve(64);
  touches_.reserve(16);
  // begin_touch makes room before it adds, so latched_ never exceeds kMaxLatched and neither it
  // nor fixed_view_ has to reallocate. A span from fixed_touches still has its contents rewritten
  // by the next step.
  latched_.reserve(kMaxLatched + 1);
  fixed_view_.reserve(kMaxLatched + 1);
  taps_.reserve(16);
}

// ---- feeding ------------------------------------------------------------------------------------

void InputSystem::feed(const InputEvent& e) {
  // Ids are checked here because conflicts and apply use them as array subscripts without looking
  // again. Finger ids are compared rather than used as subscripts, so any value will do.
  switch (e.type) {
    case EventType::KeyDown:
    case EventType::KeyUp:
      if (e.id < 0 || e.id >= kKeyCount) return;
      break;
    case EventType::MouseDown:
    case EventType::MouseUp:
      if (e.id < 0 || e.id >= kMouseButtons) return;
      break;
    case EventType::PadDown:
    case EventType::PadUp:
      if (e.id < 0 || e.id >= kPadButtonCount) return;
      break;
    case EventType::PadAxis:
      // The clamp in pad_axis lets NaN through, so it is stopped here. Values fed directly are not
      // clamped.
      if (e.id < 0 || e.id >= kPadAxisCount || !std::isfinite(e.position.x)) return;
      break;
    default:
      break;
  }
  // Called after the checks, so the observer sees just the events that enter the queue, in the
  // same order.
  if (observer_) observer_(e);
  queue_.push_back(e);
}

void InputSystem::touch_down(int finger, Vec2 p) {
  feed({EventType::TouchDown, finger, p});
}
void InputSystem::touch_move(int finger, Vec2 p) {
  feed({EventType::TouchMove, finger, p});
}
void InputSystem::touch_up(int finger, Vec2 p) {
  feed({EventType::TouchUp, finger, p});
}
void InputSystem::touch_cancel(int finger) {
  feed({EventType::TouchCancel, finger, {}});
}

void InputSystem::key_down(Key key) {
  // index() maps an out-of-range key to kKeyCount, the spare slot that reads false; such a key
  // must not be fed, or it could be marked held.
  if (index(key) < kKeyCount) feed({EventType::KeyDown, index(key), {}});
}
void InputSystem::key_up(Key key) {
  if (index(key) < kKeyCount) feed({EventType::KeyUp, index(key), {}});
}

void InputSystem::mouse_button(int button, bool down, Vec2 p) {
  if (button < 0 || button >= kMouseButtons) return;
  feed({down ? EventType::MouseDown : EventType::MouseUp, button, p});
}
void InputSystem::mouse_move(Vec2 p) {
  feed({EventType::MouseMove, 0, p});
}

void InputSystem::mouse_motion(Vec2 d) {
  // A zero motion is not queued, since applying it would still mark the last input as desktop.
  if (d != Vec2{}) feed({EventType::MouseMotion, 0, d});
}
void InputSystem::mouse_wheel(float clicks) {
  if (clicks != 0) feed({EventType::MouseWheel, 0, {0, clicks}});
}

void InputSystem::pad_button(PadButton button, bool down) {
  const auto i = static_cast<int>(button);
  if (i >= 0 && i < kPadButtonCount) feed({down ? EventType::PadDown : EventType::PadUp, i, {}});
}
void InputSystem::pad_axis(PadAxis axis, float value) {
  const auto i = static_cast<int>(axis);
  const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
  // Triggers have no negative side: -0.2 becomes 0 for a trigger but stays -0.2 for a stick.
  value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
  feed({EventType::PadAxis, i, {value, 0}});
}

// Feeds ordinary release events instead of clearing state, so the observer records them and
// readers get their released edges from the following polls.
void InputSystem::release_all() {
  // Touches first, so finger 0 reads Canceled rather than Ended.
  for (const Touch& t : touches_)
    if (!finished(t.phase)) feed({EventType::TouchCancel, t.finger_id, {}});
  for (int k = 0; k < kKeyCount; ++k)
    if (held_[static_cast<size_t>(k)]) feed({EventType::KeyUp, k, {}});
  for (int b = 0; b < kMouseButtons; ++b)
    if (mouse_held_[static_cast<size_t>(b)]) feed({EventType::MouseUp, b, mouse_position_});
  // Returning a trigger axis to 0 also releases its button, so the PadUp fed below for that button
  // then changes nothing.
  for (int a = 0; a < kPadAxisCount; ++a)
    if (axes_[static_cast<size_t>(a)] != 0) feed({EventType::PadAxis, a, {}});
  for (int b = 0; b < kPadButtonCount; ++b)
    if (pad_held_[static_cast<size_t>(b)]) feed({EventType::PadUp, b, {}});
}

// ---- polling ------------------------------------------------------------------------------------

bool InputSystem::in_fixed_step() const {
  return world_.time().in_fixed_step();
}

// The pointer is into touches_ and must not be kept across a call that adds or removes touches.
Touch* InputSystem::live_touch(int finger) {
  for (Touch& t : touches_)
    if (t.finger_id == finger && !finished(t.phase)) return &t;
  return nullptr;
}

// One finger can have several entries here, ended ones waiting for a step and at most one live, so
// the ended flag has to be tested.
InputSystem::Latched* InputSystem::live_latch(int finger) {
  for (Latched& l : latched_)
    if (l.touch.finger_id == finger && !l.ended) return &l;
  return nullptr;
}

// The first match is enough: a new down waits while the finger's finished touch is still listed,
// and a down on a live touch becomes a move, so a finger has at most one entry in touches_.
const Touch* InputSystem::find_touch(int finger) const {
  for (const Touch& t : touches_)
    if (t.finger_id == finger) return &t;
  return nullptr;
}

// Would this event undo a transition already made this frame? Then it waits for the next poll.
bool InputSystem::conflicts(const Event& e) const {
  // Writes the phase only when it returns true, so the tests below must call it before they read
  // phase.
  auto finger_phase = [&](int finger, TouchPhase& out) {
    const Touch* t = find_touch(finger);
    if (t) out = t->phase;
    return t != nullptr;
  };
  TouchPhase phase;
  switch (e.type) {
    case EventType::TouchDown:
      // A finger that lifts and lands again within one frame waits, so that its Ended is seen
      // before the new Began.
      return finger_phase(e.id, phase) && finished(phase);
    case EventType::TouchUp:
    case EventType::TouchCancel:
      // Works after moves in the same frame as well, because move_touch leaves Began in place.
      return finger_phase(e.id, phase) && phase == TouchPhase::Began;
    case EventType::KeyDown:
      return released_[e.id];
    case EventType::KeyUp:
      return pressed_[e.id];
    case EventType::MouseDown:
      // The left button also drives finger 0, so the phase of that touch can hold the event back
      // even when the button's own edges would not.
      return mouse_released_[e.id] || (e.id == 0 && finger_phase(0, phase) && finished(phase));
    case EventType::MouseUp:
      return mouse_pressed_[e.id] ||
             (e.id == 0 && finger_phase(0, phase) && phase == TouchPhase::Began);
    case EventType::PadDown:
      return pad_released_[static_cast<size_t>(e.id)];
    case EventType::PadUp:
      return pad_pressed_[static_cast<size_t>(e.id)];
    case EventType::PadAxis: {
      // A trigger pulled and let go before one frame is seen pressed, then released.
      const int b = trigger_button(e.id);
      if (b < 0) return false;
      const auto i = static_cast<size_t>(b);
      // After 0.6 has pressed the trigger in this frame, a fall to 0.1 waits for the next poll,
      // while a fall to 0.4 applies at once because it does not release the button.
      return (e.position.x >= kTriggerDown && pad_released_[i]) ||
             (e.position.x < kTriggerUp && pad_pressed_[i]);
    }
    default:
      return false;
  }
}

void InputSystem::begin_touch(int finger, Vec2 p) {
  if (Touch* live = live_touch(finger)) {  // a second down without an up: treat as a move
    move_touch(live->finger_id, p);
    return;
  }
  const double now = world_.time().unscaled_time();
  int taps = 1;
  auto rec = std::find_if(taps_.begin(), taps_.end(),
                          [&](const TapRecord& r) { return r.finger == finger; });
  // Time and distance are measured from the finger's last lift. With a lift at 10.0 s and count 1,
  // a down at 10.2 s within 40 pixels has tap count 2; at 10.4 s it starts again at 1.
  if (rec != taps_.end() && now - rec->time <= kMultiTapSeconds &&
      distance(rec->position, p) <= kMultiTapPixels)
    taps = rec->count + 1;
  Touch t{finger, p, {}, TouchPhase::Began, taps};
  touches_.push_back(t);
  if (latched_.size() >= kMaxLatched) {
    // Drop the oldest contact that has ended; its step never came.
    auto old =
        std::find_if(latched_.begin(), latched_.end(), [](const Latched& l) { return l.ended; });
    // If no entry has ended, the first one goes even though its finger is down. Later moves and
    // the lift then find no latch, so fixed steps no longer see that contact, while the frame view
    // still does.
    latched_.erase(old != latched_.end() ? old : latched_.begin());
  }
  latched_.push_back(Latched{t, {}, true, false, false});
}

void InputSystem::move_touch(int finger, Vec2 p) {
  Touch* t = live_touch(finger);
  if (!t) return;
  const Vec2 d = p - t->position;
  // Without movement the phase is left alone, so a repeated position keeps a touch Stationary.
  if (d == Vec2{}) return;
  // Several moves can be applied in one frame, so they add up: x going 10, 13, 11 gives 3 - 2 = 1.
  t->delta_position += d;
  t->position = p;
  // Began has to survive a move in the same frame: readers would miss the start otherwise, and
  // conflicts relies on it to hold back an early release.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  if (Latched* l = live_latch(finger)) {
    // The latch gets movement and position but no phase; ensure_fixed_view works the phase out per
    // step. The position is the newest one even when the movement is spread over several steps.
    l->delta += d;
    l->touch.position = p;
  }
}

void InputSystem::end_touch(int finger, Vec2 p, bool canceled) {
  Touch* t = live_touch(finger);
  if (!t) return;
  // The lift point counts as a last move, so the deltas add up to the whole path. This must come
  // before the phase is set, since move_touch skips finished touches. A cancel brings no real
  // position, so it is ignored.
  if (!canceled) move_touch(finger, p);
  t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  if (Latched* l = live_latch(finger)) {
    l->ended = true;
    l->canceled = canceled;
  }
  // A canceled touch leaves no tap record and cannot start or extend a multi-tap.
  if (canceled) return;
  const double now = world_.time().unscaled_time();
  auto rec = std::find_if(taps_.begin(), taps_.end(),
                          [&](const TapRecord& r) { return r.finger == finger; });
  // One record per finger, overwritten at each lift, so taps_ grows with the number of distinct
  // fingers and not with the number of taps.
  if (rec == taps_.end()) {
    taps_.push_back({finger, now, t->position, t->tap_count});
  } else {
    *rec = {finger, now, t->position, t->tap_count};
  }
}

// Edges are set just on a real change. A trigger axis going 0.7 then 0.8, or a PadDown fed along
// with the axis, gives one press.
void InputSystem::set_pad(int b, bool down) {
  const auto i = static_cast<size_t>(b);
  if (down && !pad_held_[i]) {
    pad_held_[i] = pad_pressed_[i] = true;
  } else if (!down && pad_held_[i]) {
    pad_held_[i] = false;
    pad_released_[i] = true;
  }
}

void InputSystem::apply(const Event& e) {
  // Moves, releases, cancels and axis values leave both flags as they were, so a stick resting off
  // centre does not change which device counts as last used.
  if (e.type == EventType::TouchDown) {
    last_desktop_ = false;
    last_touch_ = true;
  } else if (e.type == EventType::KeyDown || e.type == EventType::MouseDown ||
             e.type == EventType::MouseMotion || e.type == EventType::MouseWheel ||
             e.type == EventType::PadDown) {
    last_desktop_ = true;
    last_touch_ = false;
  }
  switch (e.type) {
    case EventType::TouchDown:
      begin_touch(e.id, e.position);
      break;
    case EventType::TouchMove:
      move_touch(e.id, e.position);
      break;
    case EventType::TouchUp:
      end_touch(e.id, e.position, false);
      break;
    case EventType::TouchCancel:
      end_touch(e.id, e.position, true);
      break;
    case EventType::KeyDown:
      // A repeated KeyDown for a key already held, as from keyboard auto-repeat, does not set the
      // pressed edge again.
      if (!held_[e.id]) held_[e.id] = pressed_[e.id] = true;
      break;
    case EventType::KeyUp:
      if (held_[e.id]) {
        held_[e.id] = false;
        released_[e.id] = true;
      }
      break;
    case EventType::MouseDown:
      mouse_position_ = e.position;
      if (!mouse_held_[e.id]) mouse_held_[e.id] = mouse_pressed_[e.id] = true;
      if (e.id == 0 && !captured_) begin_touch(0, e.position);
      break;
    case EventType::MouseUp:
      mouse_position_ = e.position;
      if (mouse_held_[e.id]) {
        mouse_held_[e.id] = false;
        mouse_released_[e.id] = true;
      }
      // Not tied to captured_: capture may have been switched on while the button was down, and
      // the touch begun earlier must still end. With no live finger 0 the call does nothing.
      if (e.id == 0) end_touch(0, e.position, false);
      break;
    case EventType::MouseMove:
      mouse_position_ = e.position;
      if (mouse_held_[0] && !captured_) move_touch(0, e.position);
      break;
    case EventType::MouseMotion:
      // Two sums of the same motion: poll_input resets the first each frame, while the second
      // waits for fixed steps to drain it.
      motion_frame_ += e.position;
      motion_latched_ += e.position;
      break;
    case EventType::MouseWheel:
      wheel_ += e.position.y;
      break;
    case EventType::PadDown:
    case EventType::PadUp:
      set_pad(e.id, e.type == EventType::PadDown);
      break;
    case EventType::PadAxis: {
      axes_[static_cast<size_t>(e.id)] = e.position.x;
      // Between the two thresholds the button keeps its state, so a value wavering there does not
      // retrigger it: 0.6 presses, 0.4 still holds, 0.2 releases.
      if (const int b = trigger_button(e.id); b >= 0) {
        if (e.position.x >= kTriggerDown) set_pad(b, true);
        if (e.position.x < kTriggerUp) set_pad(b, false);
      }
      break;
    }
  }
}

void InputSystem::poll_input(World& world) {
  // Last frame's finished touches go; the rest start the frame still.
  std::erase_if(touches_, [](const Touch& t) { return finished(t.phase); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta_position = {};
  }
  // Edges must be cleared before the queue is read, because conflicts takes a set edge to mean a
  // transition made in this frame. It also means the first waiting event never conflicts, so each
  // poll makes progress.
  pressed_.fill(false);
  released_.fill(false);
  mouse_pressed_.fill(false);
  mouse_released_.fill(false);
  pad_pressed_.fill(false);
  pad_released_.fill(false);
  back_taken_ = false;
  motion_frame_ = {};
  wheel_ = 0;

  size_t done = queue_head_;
  for (; done < queue_.size(); ++done) {
    // Stops rather than skips, to keep the events in order. Down, up, down, up of one key fed at
    // once takes four polls, one event each.
    if (conflicts(queue_[done])) break;
    apply(queue_[done]);
  }
  // What waits stays where it is; the front is dropped only once it is most of the queue, so a
  // long backlog costs each frame what it applies, not what it holds.
  queue_head_ = done;
  if (queue_head_ == queue_.size()) {
    queue_.clear();
    queue_head_ = 0;
  } else if (queue_head_ >= 64 && queue_head_ * 2 >= queue_.size()) {
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queue_head_));
    queue_head_ = 0;
  }

  if (world.time().time_scale() == 0.0f) {
    // Paused: no fixed step will come for this input.
    std::erase_if(latched_, [](const Latched& l) { return l.ended; });
    // A contact still down stays latched but loses its pending Began, so the first step after the
    // pause shows it as Stationary or Moved.
    for (Latched& l : latched_) {
      l.began_pending = false;
      l.delta = {};
    }
    motion_latched_ = {};
  }
}

void InputSystem::ensure_fixed_view() {
  const double now = world_.time().fixed_time();
  // The fixed time identifies the step: a second call in the same step returns here, so the
  // latches are drained once and all readers share one view.
  if (fixed_view_time_ == now) return;
  fixed_view_time_ = now;
  fixed_view_.clear();
  // This step's share of what is latched; the last step of a frame takes the rest exactly.
  const int left = world_.time().fixed_steps_left();
  // Dividing by the steps still left gives equal shares: 12 pixels over three steps goes 12/3,
  // 8/2, then the remaining 4. Taking the remainder undivided at the end leaves no rounding error
  // behind.
  auto take = [left](Vec2& pending) {
    const Vec2 d = left > 1 ? pending / static_cast<float>(left) : pending;
    pending -= d;
    return d;
  };
  motion_fixed_ = take(motion_latched_);
  for (Latched& l : latched_) {
    Touch t = l.touch;
    // A contact that has ended gives up all its movement in the first step that shows it. If that
    // is its Began step, the Ended step that follows has a zero delta.
    t.delta_position = l.ended ? l.delta : take(l.delta);
    // Began is tested before the end, so a contact that came and went between two steps stays
    // latched after its Began and shows Ended in the next step.
    if (l.began_pending) {
      t.phase = TouchPhase::Began;
      l.began_pending = false;
    } else if (l.ended) {
      t.phase = l.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      l.consumed = true;
    } else {
      t.phase = t.delta_position == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    if (l.ended) l.delta = {};
    fixed_view_.push_back(t);
  }
  std::erase_if(latched_, [](const Latched& l) { return l.consumed; });
}

void InputSystem::physics_step(World&, float) {
  // Drains the latches even if nothing read input in this step; otherwise the movement would pile
  // up and arrive later as a jump.
  ensure_fixed_view();
}

std::span<const Touch> InputSystem::fixed_touches() {
  // Outside a fixed step nothing is drained, and the caller gets the view of the last step built.
  if (in_fixed_step()) ensure_fixed_view();
  return fixed_view_;
}

// ---- reading ------------------------------------------------------------------------------------

int InputSystem::touch_count() {
  return static_cast<int>(in_fixed_step() ? fixed_touches().size() : touches_.size());
}

Touch InputSystem::touch(int index) {
  std::span<const Touch> view = in_fixed_step() ? fixed_touches() : frame_touches();
  if (index >= 0 && static_cast<size_t>(index) < view.size())
    return view[static_cast<size_t>(index)];
  // Logs once in the life of this system, so a loop with a wrong bound does not flood the log.
  if (!warned_index_) {
    warned_index_ = true;
    log_engine("input", "touch index " + std::to_string(index) + " is out of range (" +
                            std::to_string(view.size()) + " touches)");
  }
  return {};
}

Vec2 InputSystem::mouse_motion() {
  if (!in_fixed_step()) return motion_frame_;
  // Must run before motion_fixed_ is read, which otherwise still holds the previous step's share.
  ensure_fixed_view();
  return motion_fixed_;
}

bool InputSystem::get_mouse_button(int b) const {
  // The mouse arrays have no spare slot as the key arrays do, so the range is checked before the
  // subscript.
  return b >= 0 && b < kMouseButtons && mouse_held_[static_cast<size_t>(b)];
}
bool InputSystem::get_mouse_button_down(int b) const {
  return b >= 0 && b < kMouseButtons && mouse_pressed_[static_cast<size_t>(b)];
}
bool InputSystem::get_mouse_button_up(int b) const {
  return b >= 0 && b < kMouseButtons && mouse_released_[static_cast<size_t>(b)];
}

}  // namespace corvane
