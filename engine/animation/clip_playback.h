#pragma once
// The clock of one playing clip and its event cursor, shared by the clip player and the state
// machine. Internal to engine/animation.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace corvane {

class Component;

// Events due this frame, fired after the player has finished updating itself. Each entry keeps
// its clip alive, so a handler that swaps the clips cannot leave it dangling.
struct PendingEvent {
  std::shared_ptr<const AnimationClip> clip;
  uint32_t index = 0;
};
using PendingEvents = std::vector<PendingEvent>;

struct ClipClock {
  double time = 0;          // seconds into the clip; for loops it keeps counting past the end
  uint32_t pass = 0;        // completed loops
  uint32_t next_event = 0;  // first event of this pass not yet fired

  // Puts the clock at `seconds` without firing what it skips; an event exactly there is due.
  void seek(const AnimationClip* clip, double seconds, bool loop);
  // Moves the clock on by `seconds` (>= 0), queueing each event it reaches once per pass. A
  // non-looping clock stops counting events at the end but its time goes on.
  void advance(const std::shared_ptr<const AnimationClip>& clip, double seconds, bool loop,
               PendingEvents* events);
  // Time over length; for loops the integer part counts passes.
  float normalized(float length) const {
    return length > 0 ? static_cast<float>(time / length) : 1.0f;
  }
  // The point within the pose cycle, in [0, 1].
  float pose_time(float length, bool loop) const;
};

// Calls each event's operation on the owner's object, as a message with the event's argument;
// stops early if a handler destroys or deactivates the owner. Clears the list.
void fire_events(Component& owner, PendingEvents& events);

}  // namespace corvane
