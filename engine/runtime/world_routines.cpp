// Waiting routines: started on a component, resumed by the frame loop.
#include <string>

#include "engine/runtime/log.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/world.h"

namespace corvane {

// Takes over the coroutine frame and runs it up to its first wait before returning, so the handle
// may already belong to a finished routine. If the owner is not active the frame is destroyed
// here, since release() left nobody else to do it.
RoutineHandle World::start_routine(Component& owner, Routine routine, Name name) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  if (owner.destroyed_ || !owner.owner_ || !owner.owner_->active_in_hierarchy_) {
    log_engine("runtime", "routine not started: " + std::string(owner.type().name) + " on " +
                              (owner.owner_ ? owner.owner_->path() : std::string("?")) +
                              " is not active");
    h.destroy();
    return {};
  }
  size_t index;
  if (!free_routine_slots_.empty()) {
    index = free_routine_slots_.back();
    free_routine_slots_.pop_back();
  } else {
    index = routines_.size();
    routines_.emplace_back();
  }
  RoutineSlot& slot = routines_[index];
  slot.handle = h;
  slot.owner = Ref<Component>(&owner);
  slot.key = &owner;
  slot.name = name;
  // Slots are reused but ids keep counting up, so an old handle does not match a newer routine in
  // the same slot.
  slot.id = next_routine_id_++;
  slot.stop_requested = false;
  // Built before resuming, which may clear the slot or grow routines_ and leave the reference
  // dangling.
  RoutineHandle handle{slot.id};
  resume(index);
  return handle;
}

void World::resume(size_t index) {
  Routine::Handle h = routines_[index].handle;
  // While this is set, stop_routine only leaves a request, because a coroutine frame must not be
  // destroyed while it executes. The request is honoured just after the resume returns.
  routines_[index].running = true;
  h.resume();
  // The routine may have started others, so the slot is looked up again.
  RoutineSlot& slot = routines_[index];
  slot.running = false;
  if (h.done() || slot.stop_requested || !slot.owner) {
    h.destroy();
    slot = RoutineSlot{};
    free_routine_slots_.push_back(static_cast<uint32_t>(index));
    return;
  }
  WaitState& wait = h.promise().wait;
  // Waits are turned into absolute times when the routine suspends: 0.5 seconds asked at time 2.0
  // is due at 2.5, and 1 frame asked in frame 10 is due in frame 11.
  if (wait.kind == WaitKind::Seconds) wait.due_time = time_.time_ + wait.seconds;
  if (wait.kind == WaitKind::Frames) wait.due_frame = time_.frame_count_ + wait.frames;
  slot.suspend_serial = ++suspend_serial_;
}

// Resumes each due routine at most once per pass. If the serial is 7 at the start, a routine that
// suspends during the pass gets 8 or more and is left for the next one, even when it sits in a
// reused slot ahead of the walk.
void World::run_routines(bool fixed_step) {
  const uint64_t pass_start = suspend_serial_;
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineSlot& slot = routines_[i];
    if (!slot.handle || slot.running || slot.suspend_serial > pass_start) continue;
    const WaitState& wait = slot.handle.promise().wait;
    bool due = false;
    if (fixed_step) {
      due = wait.kind == WaitKind::FixedStep;
    } else {
      switch (wait.kind) {
        case WaitKind::None:
          due = true;
          break;
        case WaitKind::Seconds:
          due = time_.time_ >= wait.due_time;
          break;
        case WaitKind::Frames:
          due = time_.frame_count_ >= wait.due_frame;
          break;
        case WaitKind::FixedStep:
          due = false;
          break;
        case WaitKind::Until:
          // A wait with no condition is due at once.
          due = !wait.until || wait.until();
          break;
      }
    }
    // wait_until may have stopped it, or any routine, through game code.
    if (due && routines_[i].handle && !routines_[i].running) resume(i);
  }
}

// A suspended routine is destroyed right away and its slot freed; an id no longer in use does
// nothing.
void World::stop_routine(RoutineHandle handle) {
  if (!handle) return;
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot& slot = routines_[i];
    if (slot.id != handle.id || !slot.handle) continue;
    if (slot.running) {
      slot.stop_requested = true;
    } else {
      slot.handle.destroy();
      slot = RoutineSlot{};
      free_routine_slots_.push_back(static_cast<uint32_t>(i));
    }
    return;
  }
}

void World::stop_routines(const Component& owner, Name name) {
  // stop_routine resets slots in place and does not resize routines_ itself, so it can be called
  // from inside this loop.
  for (auto& slot : routines_)
    if (slot.handle && slot.key == &owner && slot.name == name) stop_routine({slot.id});
}

void World::stop_routines(const Component& owner) {
  for (auto& slot : routines_)
    if (slot.handle && slot.key == &owner) stop_routine({slot.id});
}

bool World::is_running(RoutineHandle handle) const {
  if (!handle) return false;
  // A routine asked to stop counts as not running, even while its frame is still finishing the
  // current resume.
  for (const auto& slot : routines_)
    if (slot.id == handle.id && slot.handle) return !slot.stop_requested;
  return false;
}

}  // namespace corvane
