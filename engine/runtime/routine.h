#pragma once
// Waiting routines: C++20 coroutines started on a component and resumed by the world.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace corvane {

enum class WaitKind : uint8_t { None, Seconds, Frames, FixedStep, Until };

// What a suspended routine waits for; filled in by the awaitables.
struct WaitState {
  WaitKind kind = WaitKind::None;
  float seconds = 0;            // Seconds, relative; the world fixes due_time at suspension
  int frames = 1;               // Frames, relative; the world fixes due_frame at suspension
  std::function<bool()> until;  // Until
  double due_time = 0;
  int64_t due_frame = 0;
};

// The coroutine type. A routine is inert until a component starts it.
class Routine {
 public:
  struct promise_type {
    WaitState wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine; stale ids are ignored.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes once this much scaled time has passed (stands still at time scale 0).
detail::WaitAwaiter wait_seconds(float seconds);
// Resumes in the next frame's routine pass, whatever the time scale.
detail::WaitAwaiter next_frame();
// Resumes n frames later (n <= 1 is the next frame).
detail::WaitAwaiter wait_frames(int n);
// Resumes at the end of the next fixed step.
detail::WaitAwaiter wait_fixed_step();
// Resumes in the first routine pass where the predicate holds.
detail::WaitAwaiter wait_until(std::function<bool()> predicate);

}  // namespace corvane
