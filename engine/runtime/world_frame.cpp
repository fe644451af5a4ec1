// The frame loop.
#include <cmath>

#include "engine/runtime/main_queue.h"
#include "engine/runtime/world.h"

namespace corvane {

// Runs one hook over the components listed for it. Flags are read just before each call, so a
// component disabled or destroyed by an earlier one is skipped in the same pass. The walk goes by
// index because the list may grow meanwhile.
void World::run_update_pass(FrameHook pass) {
  const std::vector<Component*>& list = behaviours_[static_cast<size_t>(pass)];
  // Components made during the pass wait for the next one.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->destroyed_ || !c->started_ || !c->enable_in_effect_) continue;
    switch (pass) {
      case FrameHook::FixedUpdate:
        c->fixed_update();
        break;
      case FrameHook::Update:
        c->update();
        break;
      case FrameHook::LateUpdate:
        c->late_update();
        break;
      case FrameHook::OnGui:
        c->on_gui();
        break;
      case FrameHook::Count:
        break;
    }
  }
}

void World::step(float unscaled_dt) {
  MainThreadQueue::instance().drain();
  make_current();
  // Written as a negation so that NaN, which fails every comparison, becomes zero along with
  // negative values.
  if (!(unscaled_dt >= 0)) unscaled_dt = 0;
  // A long hitch is capped before scaling, so game time never leaps.
  const float capped = std::min(unscaled_dt, Time::kMaxDelta);
  // The unscaled clock takes the full frame time; the cap and time scale apply only to game time.
  time_.unscaled_delta_ = unscaled_dt;
  time_.unscaled_time_ += unscaled_dt;
  time_.delta_ = capped * time_.time_scale_;
  time_.time_ += time_.delta_;
  ++time_.frame_count_;

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->poll_input(*this);

  fixed_accumulator_ += time_.delta_;
  const double fixed = time_.fixed_delta_;
  // Count the steps first (the same subtractions), so input can share a frame's movement
  // among them rather than hand it all to the first.
  int frame_steps = 0;
  // With 0.05 accumulated and a fixed step of 0.02, this counts 2 and leaves 0.01 for later
  // frames; fixed_steps_left_ then reads 2 and 1.
  for (double acc = fixed_accumulator_; acc >= fixed && frame_steps < max_fixed_steps_per_frame;
       acc -= fixed)
    ++frame_steps;
  int steps = 0;
  while (fixed_accumulator_ >= fixed && steps < max_fixed_steps_per_frame) {
    fixed_accumulator_ -= fixed;
    time_.fixed_time_ += fixed;
    time_.in_fixed_step_ = true;
    time_.fixed_steps_left_ = frame_steps - steps;
    run_pending_starts();
    run_update_pass(FrameHook::FixedUpdate);
    for (size_t i = 0; i < systems_.size(); ++i)
      systems_[i]->physics_step(*this, time_.fixed_delta_);
    run_routines(true);
    time_.in_fixed_step_ = false;
    time_.fixed_steps_left_ = 0;
    ++steps;
  }
  // Reached only when the step cap stopped the loop. Whole steps still owed are dropped and the
  // fraction kept: 0.07 left at 0.02 becomes 0.01, so a slow frame does not burden the next.
  if (fixed_accumulator_ >= fixed) fixed_accumulator_ = std::fmod(fixed_accumulator_, fixed);

  // Must come before the update pass, which skips components not yet started.
  run_pending_starts();
  run_update_pass(FrameHook::Update);
  run_routines(false);
  run_delayed_calls();
  run_delayed_destroys();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->post_update(*this);
  run_update_pass(FrameHook::LateUpdate);
  run_update_pass(FrameHook::OnGui);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render(*this);
  end_frame();
}

void World::step_frames(int frames, float unscaled_dt) {
  for (int i = 0; i < frames; ++i) step(unscaled_dt);
}

}  // namespace corvane
