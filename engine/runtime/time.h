#pragma once
// Frame time. Scaled values stand still at time scale 0.
#include <cstdint>

namespace corvane {

class Time {
 public:
  static constexpr float kMaxDelta = 1.0f / 3.0f;

  // Scaled frame delta, capped; inside a fixed step it is the fixed delta.
  float delta() const { return in_fixed_step_ ? fixed_delta_ : delta_; }
  float unscaled_delta() const { return unscaled_delta_; }
  float fixed_delta() const { return fixed_delta_; }
  // Scaled time since start; inside a fixed step it is the fixed-step clock.
  double time() const { return in_fixed_step_ ? fixed_time_ : time_; }
  double unscaled_time() const { return unscaled_time_; }
  double fixed_time() const { return fixed_time_; }
  int64_t frame_count() const { return frame_count_; }
  float time_scale() const { return time_scale_; }
  bool in_fixed_step() const { return in_fixed_step_; }
  // Inside a fixed step: the steps this frame still runs, this one included (1 in the last).
  int fixed_steps_left() const { return fixed_steps_left_; }

  void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
  void set_fixed_delta(float dt) { fixed_delta_ = dt > 0 ? dt : fixed_delta_; }

 private:
  friend class World;
  float delta_ = 0;
  float unscaled_delta_ = 0;
  float fixed_delta_ = 0.02f;
  double time_ = 0;
  double unscaled_time_ = 0;
  double fixed_time_ = 0;
  int64_t frame_count_ = 0;
  float time_scale_ = 1.0f;
  bool in_fixed_step_ = false;
  int fixed_steps_left_ = 0;
};

}  // namespace corvane
