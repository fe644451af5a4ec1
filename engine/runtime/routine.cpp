/*
 * Fills in a WaitState for each kind of wait and logs exceptions that escape a routine. Nothing
 * suspends here: co_await on the returned WaitAwaiter moves the state into the routine's promise.
 */
#include "engine/runtime/routine.h"

#include "engine/runtime/log.h"

namespace corvane {

void Routine::promise_type::unhandled_exception() noexcept {
  // Game code does not throw; a stray exception ends only this routine.
  log_engine("runtime", "a routine ended with an exception");
}

detail::WaitAwaiter wait_seconds(float seconds) {
  WaitState s;
  s.kind = WaitKind::Seconds;
  s.seconds = seconds;
  return {std::move(s)};
}

detail::WaitAwaiter next_frame() {
  return wait_frames(1);
}

detail::WaitAwaiter wait_frames(int n) {
  WaitState s;
  s.kind = WaitKind::Frames;
  // Zero and negative counts become 1, so wait_frames(0) acts like next_frame.
  s.frames = n < 1 ? 1 : n;
  return {std::move(s)};
}

detail::WaitAwaiter wait_fixed_step() {
  WaitState s;
  s.kind = WaitKind::FixedStep;
  return {std::move(s)};
}

detail::WaitAwaiter wait_until(std::function<bool()> predicate) {
  WaitState s;
  s.kind = WaitKind::Until;
  s.until = std::move(predicate);
  return {std::move(s)};
}

}  // namespace corvane
