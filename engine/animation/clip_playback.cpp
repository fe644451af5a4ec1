/*
 * Keeps the time of a playing clip and works out which of its events fall due. seek places the
 * clock and its event cursor together; advance moves both on and queues the events it reaches, for
 * fire_events to send later. Looping time is not wrapped: pass counts finished cycles, and
 * next_event is an index into the clip's events, which must be sorted by time.
 */
#include "engine/animation/clip_playback.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"

namespace corvane {

namespace {
// A tiny clip at high speed could wrap thousands of times in one frame; past this many passes
// the clock jumps ahead without replaying each one.
constexpr uint32_t kMaxPassesPerFrame = 64;

uint32_t first_event_at_or_after(const AnimationClip& clip, double local) {
  auto it = std::lower_bound(clip.events.begin(), clip.events.end(), local,
                             [](const AnimationEvent& e, double t) { return e.time < t; });
  return static_cast<uint32_t>(it - clip.events.begin());
}
}  // namespace

void ClipClock::seek(const AnimationClip* clip, double seconds, bool loop) {
  time = seconds > 0 ? seconds : 0;
  const double length = clip ? clip->length : 1.0;
  if (loop && length > 0) {
    const double passes = std::floor(time / length);
    pass = passes < 4e9 ? static_cast<uint32_t>(passes) : 0u;
    next_event = clip ? first_event_at_or_after(*clip, time - passes * length) : 0;
  } else {
    pass = 0;
    next_event = clip ? first_event_at_or_after(*clip, time) : 0;
  }
}

void ClipClock::advance(const std::shared_ptr<const AnimationClip>& clip, double seconds, bool loop,
                        PendingEvents* events) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(seconds > 0)) return;
  time += seconds;
  if (!clip) return;
  const auto& list = clip->events;
  const double length = clip->length;
  if (!loop || !(length > 0)) {
    while (next_event < list.size() && list[next_event].time <= time) {
      if (events) events->push_back({clip, next_event});
      ++next_event;
    }
    return;
  }
  // With length 1 and an event at 0.5, going from 0.4 to 1.6 queues it for pass 0, wraps, and
  // queues it again at 1.5.
  for (uint32_t wraps = 0;; ++wraps) {
    const double start = static_cast<double>(pass) * length;
    while (next_event < list.size() && start + list[next_event].time <= time) {
      if (events) events->push_back({clip, next_event});
      ++next_event;
    }
    if (time < start + length) return;
    // After 64 wraps in one call, seek jumps to the pass that holds time, dropping the events
    // skipped.
    if (wraps == kMaxPassesPerFrame) {
      seek(clip.get(), time, true);
      return;
    }
    ++pass;
    next_event = 0;
  }
}

float ClipClock::pose_time(float length, bool loop) const {
  if (!(length > 0)) return 1.0f;
  const double n = time / length;
  if (!loop) return static_cast<float>(std::min(n, 1.0));
  return static_cast<float>(n - std::floor(n));
}

void fire_events(Component& owner, PendingEvents& events) {
  if (events.empty()) return;
  Ref<Component> guard(&owner);
  GameObject& object = owner.game_object();
  World& world = owner.world();
  for (size_t i = 0; i < events.size(); ++i) {
    // The guard is tested first, as a handler may have destroyed the owner and object with it.
    if (!guard || !object.active_in_hierarchy()) break;
    const AnimationEvent& e = events[i].clip->events[events[i].index];
    world.send(object, e.function, e.arg.view(), SendMode::RequireReceiver);
  }
  events.clear();
}

}  // namespace corvane
