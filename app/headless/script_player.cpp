/*
 * Feeds the events of an input script to the input system as their frame or time comes. The
 * constructor sorts the events into two queues, one by frame and one by time; feed() takes what is
 * due from the head of each and passes it to fire(). Input that lasts, such as a hold, a drag or a
 * timed key, leaves a gesture behind that advance() carries on in later frames until it ends. The
 * queues are read forwards only, so feed() expects one call a frame, with frame and time never
 * going back.
 */
#include "app/headless/script_player.h"

#include <algorithm>

#include "app/autopilot/ui_controls.h"
#include "engine/input/input_system.h"
#include "engine/runtime/log.h"
#include "engine/ui/ui_system.h"

namespace corvane::app {

namespace {
// Frame times are sums of 1/fps; do not let rounding push an event a frame late.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// The parameter has been moved from by the time touch_points_ is sized, so the count comes from
// script_, which must therefore be declared before it. There is one slot per event, found by the
// event's index.
ScriptPlayer::ScriptPlayer(InputScript script)
    : script_(std::move(script)), touch_points_(script_.events.size()) {
  const auto& events = script_.events;
  // The queues hold indices into the script, and an event goes into one of them only. Without a
  // frame it must have a time, since the sort and due() read that unchecked.
  for (size_t i = 0; i < events.size(); ++i) (events[i].frame ? by_frame_ : by_time_).push_back(i);
  // Frames below 1 count as 1, the first frame of a run, just as in due(): events at frames 0 and
  // 1 compare equal.
  std::stable_sort(by_frame_.begin(), by_frame_.end(), [&](size_t a, size_t b) {
    return std::max<int64_t>(*events[a].frame, 1) < std::max<int64_t>(*events[b].frame, 1);
  });
  std::stable_sort(by_time_.begin(), by_time_.end(),
                   [&](size_t a, size_t b) { return *events[a].at < *events[b].at; });
  // Limits only what is set aside up front; both vectors still grow beyond 256 if they need to.
  gestures_.reserve(std::min<size_t>(events.size(), 256));
  due_now_.reserve(std::min<size_t>(events.size(), 256));
}

// A final drag or hold keeps this false until its finger is lifted, even though every event has
// fired.
bool ScriptPlayer::done() const {
  return fired_count_ == script_.events.size() && gestures_.empty();
}

bool ScriptPlayer::due(const ScriptEvent& e, int64_t frame, double elapsed) const {
  if (e.frame) return frame >= std::max<int64_t>(*e.frame, 1);
  // A time between two frames waits for the later one: 0.02 s at 60 fps fires in frame 3, where
  // elapsed is 0.0333.
  return elapsed + kTimeSlack >= *e.at;
}

void ScriptPlayer::feed(World& world, InputSystem& input, int64_t frame, double elapsed) {
  // Gestures started earlier move on first, so a drag's last move comes before a new touch.
  gestures_.erase(std::remove_if(gestures_.begin(), gestures_.end(),
                                 [&](Gesture& g) { return !advance(input, g, frame, elapsed); }),
                  gestures_.end());
  // Checked only after the gestures have moved on, because they can outlast the last event.
  if (fired_count_ == script_.events.size()) return;
  due_now_.clear();
  // The queue is sorted, so the first event that is not due ends the search.
  while (next_frame_ < by_frame_.size() &&
         due(script_.events[by_frame_[next_frame_]], frame, elapsed))
    due_now_.push_back(by_frame_[next_frame_++]);
  while (next_time_ < by_time_.size() && due(script_.events[by_time_[next_time_]], frame, elapsed))
    due_now_.push_back(by_time_[next_time_++]);
  // Events due in the same frame fire in file order.
  std::sort(due_now_.begin(), due_now_.end());
  // Counted when taken from the queue, so a press whose control is not found still counts and
  // cannot hold up done().
  fired_count_ += due_now_.size();
  for (size_t i : due_now_) fire(world, input, i, frame, elapsed);
}

void ScriptPlayer::fire(World& world, InputSystem& input, size_t index, int64_t frame,
                        double elapsed) {
  const ScriptEvent& e = script_.events[index];
  switch (e.kind) {
    case ScriptEvent::Kind::Touch:
      if (e.phase == TouchPhase::Began)
        input.touch_down(e.finger, e.position);
      else if (e.phase == TouchPhase::Moved)
        input.touch_move(e.finger, e.position);
      else if (e.phase == TouchPhase::Canceled)
        input.touch_cancel(e.finger);
      else
        input.touch_up(e.finger, e.position);
      return;
    case ScriptEvent::Kind::Mouse:
      // The flags are tested in this order and the first that is set decides; a button is what
      // remains. A motion with a duration sends nothing yet and is spread over the following
      // frames.
      if (e.motion && e.duration > 0)
        gestures_.push_back({Gesture::Kind::Motion, index, elapsed, frame});
      else if (e.motion)
        input.mouse_motion(e.position);
      else if (e.wheel)
        input.mouse_wheel(e.position.y);
      else if (e.move)
        input.mouse_move(e.position);
      else
        input.mouse_button(e.button, e.down, e.position);
      return;
    case ScriptEvent::Kind::Screen:
      world.system<UiSystem>().set_screen_size(e.position);
      return;
    case ScriptEvent::Kind::Press:
    case ScriptEvent::Kind::Hold: {
      std::string why;
      // Looked up only now, because the control has to exist in the world as it stands in this
      // frame. If it does not, the event is logged and skipped and the script goes on.
      auto centre = control_centre(world, e.path, why);
      if (!centre) {
        log_engine("script", "events[" + std::to_string(index) + "]: " + why + "; skipped");
        return;
      }
      // Kept so that the finger lifts where it went down, even if the control has moved or gone by
      // then.
      touch_points_[index] = *centre;
      input.touch_down(e.finger, *centre);
      gestures_.push_back(
          {e.kind == ScriptEvent::Kind::Press ? Gesture::Kind::Lift : Gesture::Kind::Hold, index,
           elapsed, frame});
      return;
    }
    case ScriptEvent::Kind::Key:
      if (e.down) {
        input.key_down(e.key);
        // Without a duration the key stays down until the script sends its release.
        if (e.duration > 0) gestures_.push_back({Gesture::Kind::KeyUp, index, elapsed, frame});
      } else {
        input.key_up(e.key);
      }
      return;
    case ScriptEvent::Kind::Pad:
      if (e.axis) {
        input.pad_axis(e.pad_axis, e.position.x);
      } else {
        input.pad_button(e.pad_button, e.down);
        if (e.down && e.duration > 0)
          gestures_.push_back({Gesture::Kind::PadUp, index, elapsed, frame});
      }
      return;
    case ScriptEvent::Kind::Drag:
      input.touch_down(e.finger, e.from);
      gestures_.push_back({Gesture::Kind::Drag, index, elapsed, frame});
      return;
  }
}

bool ScriptPlayer::advance(InputSystem& input, Gesture& g, int64_t frame, double elapsed) {
  const ScriptEvent& e = script_.events[g.event];
  const double t = elapsed - g.start;
  switch (g.kind) {
    case Gesture::Kind::Lift:
      // A press that goes down in frame 10 lifts in frame 11, so the world steps once with the
      // finger down.
      if (frame <= g.start_frame) return true;
      input.touch_up(e.finger, touch_points_[g.event]);
      return false;
    case Gesture::Kind::Hold:
      // A hold of 0.5 s begun at 2.0 s lifts in the first frame whose elapsed time reaches 2.5 s.
      // Even a duration of 0 lasts until the next frame.
      if (frame <= g.start_frame || t + kTimeSlack < e.duration) return true;
      input.touch_up(e.finger, touch_points_[g.event]);
      return false;
    case Gesture::Kind::KeyUp:
      if (frame <= g.start_frame || t + kTimeSlack < e.duration) return true;
      input.key_up(e.key);
      return false;
    case Gesture::Kind::PadUp:
      if (frame <= g.start_frame || t + kTimeSlack < e.duration) return true;
      input.pad_button(e.pad_button, false);
      return false;
    case Gesture::Kind::Motion: {
      // Each frame moves by what brings the total to its share of the time; the last lands
      // exactly on the whole.
      if (frame <= g.start_frame) return true;
      const bool last = t + kTimeSlack >= e.duration;
      // For a motion of 100 over 0.4 s, the goal is 25 at t = 0.1 and 75 at t = 0.3; with 25
      // already fed, the second frame sends 50.
      const Vec2 goal = last ? e.position : e.position * static_cast<float>(t / e.duration);
      input.mouse_motion(goal - g.fed);
      g.fed = goal;
      return !last;
    }
    case Gesture::Kind::Drag: {
      if (frame <= g.start_frame) return true;
      // The finger is moved onto the exact end point before it lifts, since the last frame seldom
      // falls on the end of the duration and a short drag may have had no move at all.
      if (t + kTimeSlack >= e.duration) {
        input.touch_move(e.finger, e.to);
        input.touch_up(e.finger, e.to);
        return false;
      }
      const float f = static_cast<float>(t / e.duration);
      // A quarter of the way through, a drag from x = 100 to x = 300 is at 150. The position is
      // worked out from the start each time, so rounding does not add up.
      input.touch_move(e.finger, e.from + (e.to - e.from) * f);
      return true;
    }
  }
  return false;
}

}  // namespace corvane::app
