// The frame loop.
#include <cmath>

#include "engine/runtime/main_queue.h"
#include "engine/runtime/world.h"

namespace corvane {

namespace {
enum Pass { kFixed, kUpdate, kLate, kGui };
}

void World::run_update_pass(int which) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c->destroyed_ || !c->started_ || !c->enable_in_effect_) continue;
    switch (which) {
      case kFixed:
        c->fixed_update();
        break;
      case kUpdate:
        c->update();
        break;
      case kLate:
        c->late_update();
        break;
      case kGui:
        c->on_gui();
        break;
    }
  }
}

void World::step(float unscaled_dt) {
  MainThreadQueue::instance().drain();
  make_current();
  if (!(unscaled_dt >= 0)) unscaled_dt = 0;
  // A long hitch is capped before scaling, so game time never leaps.
  const float capped = std::min(unscaled_dt, Time::kMaxDelta);
  time_.unscaled_delta_ = unscaled_dt;
  time_.unscaled_time_ += unscaled_dt;
  time_.delta_ = capped * time_.time_scale_;
  time_.time_ += time_.delta_;
  ++time_.frame_count_;

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->poll_input(*this);

  fixed_accumulator_ += time_.delta_;
  const double fixed = time_.fixed_delta_;
  int steps = 0;
  while (fixed_accumulator_ >= fixed && steps < max_fixed_steps_per_frame) {
    fixed_accumulator_ -= fixed;
    time_.fixed_time_ += fixed;
    time_.in_fixed_step_ = true;
    run_pending_starts();
    run_update_pass(kFixed);
    for (size_t i = 0; i < systems_.size(); ++i)
      systems_[i]->physics_step(*this, time_.fixed_delta_);
    run_routines(true);
    time_.in_fixed_step_ = false;
    ++steps;
  }
  if (fixed_accumulator_ >= fixed) fixed_accumulator_ = std::fmod(fixed_accumulator_, fixed);

  run_pending_starts();
  run_update_pass(kUpdate);
  run_routines(false);
  run_delayed_calls();
  run_delayed_destroys();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->post_update(*this);
  run_update_pass(kLate);
  run_update_pass(kGui);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render(*this);
  end_frame();
}

void World::step_frames(int frames, float unscaled_dt) {
  for (int i = 0; i < frames; ++i) step(unscaled_dt);
}

}  // namespace corvane
