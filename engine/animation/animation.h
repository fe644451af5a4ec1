#pragma once
// The clip player: named clips played, cross-faded and stopped by name.
// Content: {"type": "Animation", "clips": ["soldier_walk", "soldier_fire"], "clip": "soldier_walk",
//           "play_automatically": true, "default_fade_length": 0.3}
// Messages: "play" (clip name), "cross_fade" (clip name; default fade length), "stop".
// Clips with transform curves move the local position and rotation of the object or its
// descendants: each animated channel is the weighted average of the playing clips that animate
// it; channels no playing clip animates keep whatever value they have.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/clip_playback.h"
#include "engine/animation/pose.h"
#include "engine/animation/transform_curve_mixer.h"
#include "engine/runtime/registry.h"

namespace corvane {

class Animation : public AnimatedComponent {
  CORVANE_COMPONENT(Animation)

 public:
  static void describe(ComponentDescriber<Animation>& d);

  std::vector<AssetRef<AnimationClip>> clips;
  AssetRef<AnimationClip> clip;  // the default clip; playable even when not listed in clips
  bool play_automatically = true;
  float default_fade_length = 0.3f;

  // Plays the clip at full weight and stops every other. A clip already playing keeps its time;
  // one that had finished starts over. False (and a log line) for an unknown name.
  bool play(std::string_view name);
  bool play();  // the default clip
  // Fades the clip in and every other out over fade_length seconds (<= 0 is play()).
  bool cross_fade(std::string_view name, float fade_length);
  bool cross_fade(std::string_view name) { return cross_fade(name, default_fade_length); }
  // Stops and rewinds every clip, or one.
  void stop();
  void stop(std::string_view name);

  bool is_playing(std::string_view name) const;
  bool is_playing() const;  // any clip
  // Time over length: a finished once-clip reads 1; a loop counts its passes (2.5 is half way
  // through the third). 0 for an unknown name.
  float normalized_time(std::string_view name) const;
  // Moves the clip's clock without firing the events it skips.
  void set_normalized_time(std::string_view name, float t);
  float length(std::string_view name) const;  // seconds at speed 1
  float speed(std::string_view name) const;
  void set_speed(std::string_view name, float speed);  // replaces the clip's own; >= 0
  float weight(std::string_view name) const;

  const Pose& pose() const override { return pose_; }
  const Pose& current_pose() const { return pose_; }

  void evaluate(float dt) override;

 protected:
  void on_enable() override;

 private:
  struct State {
    std::shared_ptr<const AnimationClip> clip;
    ClipClock clock;
    float speed = 1;
    float weight = 0;
    float target_weight = 0;
    float fade_rate = 0;  // weight per second; 0: no fade running
    bool playing = false;
    bool finished = false;  // a once-clip that reached its end
  };

  bool clips_changed() const;
  void rebuild_states();
  State* find(std::string_view name, bool log_missing);
  const State* find(std::string_view name) const;
  void start_state(State& s);
  static void halt(State& s);
  void compute_pose();
  void apply_curves();

  TransformCurveMixer curves_;
  bool has_curves_ = false;

  std::vector<State> states_;
  Pose pose_;
  PendingEvents pending_;
  bool auto_play_pending_ = false;
  bool pose_dirty_ = true;

  bool op_play(std::string_view name) { return play(name); }
  bool op_cross_fade(std::string_view name) { return cross_fade(name); }
  void op_stop() { stop(); }
};

}  // namespace corvane
