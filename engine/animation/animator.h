#pragma once
// Runs a state machine (AnimatorController) on an object.
// Content: {"type": "Animator", "controller": "soldier"}
// Messages: "set_trigger", "reset_trigger" (parameter name).
//
// Parameters act at the next evaluation (after this frame's update). A transition, once started,
// runs to its end; while it runs, current_state() reports its source. Triggers stay set until a
// transition that tests them is taken (or reset_trigger). Any-state transitions are checked
// first and never lead into the state that is already current.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/clip_playback.h"
#include "engine/animation/pose.h"
#include "engine/animation/transform_curve_mixer.h"
#include "engine/runtime/registry.h"

namespace corvane {

struct AnimatorStateInfo {
  Name name;
  Name tag;
  float normalized_time = 0;  // the integer part counts completed loops
  float length = 0;           // seconds one pass takes at the state's speed
  bool loop = false;

  bool is_name(std::string_view n) const { return !name.empty() && name.str() == n; }
  bool is_name(Name n) const { return !name.empty() && name == n; }
  bool is_tag(std::string_view t) const { return !tag.empty() && tag.str() == t; }
  bool is_tag(Name t) const { return !tag.empty() && tag == t; }
};

class Animator : public AnimatedComponent {
  CORVANE_COMPONENT(Animator)

 public:
  static void describe(ComponentDescriber<Animator>& d);

  AssetRef<AnimatorController> controller;

  // Parameters by name; the Name forms skip the string compare on hot paths. An unknown name or
  // a parameter of another type logs one line and changes nothing (getters read false / 0).
  void set_bool(std::string_view name, bool value);
  void set_bool(Name name, bool value);
  bool get_bool(std::string_view name) const;  // also reads whether a trigger is set
  bool get_bool(Name name) const;
  void set_float(std::string_view name, float value);
  void set_float(Name name, float value);
  float get_float(std::string_view name) const;
  float get_float(Name name) const;
  void set_integer(std::string_view name, int32_t value);
  void set_integer(Name name, int32_t value);
  int32_t get_integer(std::string_view name) const;
  int32_t get_integer(Name name) const;
  void set_trigger(std::string_view name);
  void set_trigger(Name name);
  void reset_trigger(std::string_view name);
  void reset_trigger(Name name);

  int layer_count() const;
  // Upper layers only: the base layer's weight is always 1. Clamped to [0, 1].
  void set_layer_weight(int layer, float weight);
  float get_layer_weight(int layer) const;

  // The state a layer is in (the source, during a transition). Empty for a bad layer.
  AnimatorStateInfo current_state(int layer) const;
  // The destination of the running transition; empty when none runs.
  AnimatorStateInfo next_state(int layer) const;
  bool is_in_transition(int layer) const;
  // Jumps straight into a state, ending any transition on that layer.
  bool play(std::string_view state, int layer = 0, float normalized_time = 0);

  const Pose& pose() const override;
  const Pose& current_pose() const { return pose(); }

  void evaluate(float dt) override;

 protected:
  void on_enable() override;

 private:
  struct ParamValue {
    float f = 0;
    int32_t i = 0;
    bool b = false;
  };
  struct Playback {
    int state = -1;
    ClipClock clock;
  };
  struct LayerRun {
    float weight = 1;
    Playback current;
    Playback next;
    int transition = -1;  // index into the layer's transitions while one runs
    float elapsed = 0;
    float duration = 0;
  };
  enum class Access : uint8_t { Bool, BoolOrTrigger, Float, Int, Trigger };

  void ensure_bound() const;
  bool valid_layer(int layer) const;
  template <class Key>
  int param(Key name, Access access) const;
  void step_layer(size_t index, float dt);
  bool conditions_hold(const AnimatorTransition& t) const;
  void enter(LayerRun& run, const AnimatorLayer& layer, int transition, int state, float duration);
  AnimatorStateInfo info(size_t layer, const Playback& p) const;
  void compute_pose() const;
  void apply_curves();

  // The running state is a cache of the controller, rebuilt whenever the field changes.
  mutable std::shared_ptr<const AnimatorController> source_;  // the field, when last bound
  mutable std::shared_ptr<const AnimatorController> bound_;   // source_, if it is usable
  mutable std::vector<ParamValue> params_;
  mutable std::vector<LayerRun> layers_;
  mutable Pose pose_;
  mutable bool warned_unbound_ = false;
  mutable PendingEvents pending_;
  TransformCurveMixer curves_;

  void op_set_trigger(std::string_view name) { set_trigger(name); }
  void op_reset_trigger(std::string_view name) { reset_trigger(name); }
};

}  // namespace corvane
