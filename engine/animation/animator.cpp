/*
 * Runs a layered state machine over animation clips and turns it into one pose a frame. The
 * controller's definition is only read; this component keeps its own parameter values and, per
 * layer, the playing state and any transition under way. Entry points call ensure_bound() first,
 * which rebuilds that run state when the controller has changed. evaluate() steps the layers in
 * order, then mixes the pose, moves the object by the base layer's curves, and fires the collected
 * events last. Parameter setters only store values; transitions read them at the next step.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/mathf.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(Animator);

void Animator::describe(ComponentDescriber<Animator>& d) {
  d.field<&Animator::controller>("controller");
  d.op<&Animator::op_set_trigger>("set_trigger").op<&Animator::op_reset_trigger>("reset_trigger");
}

namespace {

std::string_view text_of(std::string_view s) {
  return s;
}
std::string_view text_of(Name n) {
  return n.str();
}

bool matches(const AnimatorParameter& p, std::string_view name) {
  return p.name.str() == name;
}
bool matches(const AnimatorParameter& p, Name name) {
  return p.name == name;
}

// Once per loop for a looping state with an exit time below 1; otherwise once it is reached.
bool exit_time_reached(float before, float now, float exit_time, bool loop) {
  // Example with exit time 0.75: going from 0.7 to 0.8 compares floor(0.05) = 0 with floor(-0.05)
  // = -1 and is true; going from 0.8 to 0.9 compares 0 with 0 and is false, until 1.75 is reached.
  if (loop && exit_time < 1) return std::floor(now - exit_time) > std::floor(before - exit_time);
  // This stays true on later frames, so a condition that comes true after the exit time still lets
  // the transition go.
  return now >= exit_time;
}

}  // namespace

// ---- binding ------------------------------------------------------------------------------------

void Animator::ensure_bound() const {
  // Cheap when nothing changed. A different controller, including none, throws away all parameter
  // values and playback positions.
  if (source_ == controller.shared()) return;
  // Remembered even when the machine turns out unusable, so the message below is logged once and
  // not on every call.
  source_ = controller.shared();
  bound_ = source_;
  params_.clear();
  layers_.clear();
  if (!bound_) return;
  // The loader guarantees these; a machine built by hand might not.
  bool usable = !bound_->layers.empty();
  for (const auto& layer : bound_->layers)
    usable = usable && layer.default_state >= 0 &&
             layer.default_state < static_cast<int>(layer.states.size());
  if (!usable) {
    log_engine("animation", "state machine \"" + bound_->asset_name() + "\" on " +
                                game_object().path() + " has a layer without a default state");
    bound_.reset();
    return;
  }
  params_.resize(bound_->parameters.size());
  for (size_t i = 0; i < params_.size(); ++i) {
    const AnimatorParameter& p = bound_->parameters[i];
    // b holds both bools and triggers; a trigger starts unset whatever its default says.
    params_[i].b = p.type == ParameterType::Bool && p.default_bool;
    params_[i].f = p.default_float;
    params_[i].i = p.default_int;
  }
  layers_.resize(bound_->layers.size());
  for (size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& def = bound_->layers[i];
    LayerRun& run = layers_[i];
    run.weight = def.weight;
    run.current.state = def.default_state;
    const AnimatorState& s = def.states[def.default_state];
    run.current.clock.seek(s.clip.get(), 0, s.loop);
  }
  // Room for a frame in which the source and destination of every layer pass all their events
  // twice, so frames don't allocate.
  size_t events = 0;
  for (const auto& layer : bound_->layers) {
    size_t most = 0;
    for (const auto& s : layer.states) most = std::max(most, s.clip ? s.clip->events.size() : 0);
    // Two states times two passes gives the 4: layers whose fullest clips have 3 and 1 events
    // reserve 12 + 4 = 16.
    events += 4 * most;
  }
  pending_.reserve(events);
  compute_pose();
}

// Binds first, so after a true result callers may use bound_ and index layers_. Without a usable
// controller layers_ is empty and every layer number is refused.
bool Animator::valid_layer(int layer) const {
  ensure_bound();
  if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
  log_engine("animation",
             "animator on " + game_object().path() + " has no layer " + std::to_string(layer));
  return false;
}

// Finds a parameter by text or Name and returns its index, which is the same in bound_->parameters
// and params_. Returns -1 when the name is unknown or its type does not fit the access, with a log
// line each time; a missing controller is logged only the first time. On -1 setters do nothing and
// getters give false or 0.
template <class Key>
int Animator::param(Key name, Access access) const {
  ensure_bound();
  if (!bound_) {
    if (!warned_unbound_)
      log_engine("animation", "animator on " + game_object().path() + " has no controller");
    warned_unbound_ = true;
    return -1;
  }
  const auto& list = bound_->parameters;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!matches(list[i], name)) continue;
    const ParameterType t = list[i].type;
    bool fits = false;
    switch (access) {
      case Access::Bool:
        fits = t == ParameterType::Bool;
        break;
      case Access::BoolOrTrigger:
        fits = t == ParameterType::Bool || t == ParameterType::Trigger;
        break;
      case Access::Float:
        fits = t == ParameterType::Float;
        break;
      case Access::Int:
        fits = t == ParameterType::Int;
        break;
      case Access::Trigger:
        fits = t == ParameterType::Trigger;
        break;
    }
    if (fits) return static_cast<int>(i);
    log_engine("animation", "parameter \"" + std::string(text_of(name)) + "\" on " +
                                game_object().path() + " is a " +
                                std::string(parameter_type_name(t)) + "; call ignored");
    return -1;
  }
  log_engine("animation", "parameter \"" + std::string(text_of(name)) + "\" does not exist on " +
                              game_object().path());
  return -1;
}

// ---- parameters ---------------------------------------------------------------------------------

void Animator::set_bool(std::string_view name, bool value) {
  if (int i = param(name, Access::Bool); i >= 0) params_[i].b = value;
}
void Animator::set_bool(Name name, bool value) {
  if (int i = param(name, Access::Bool); i >= 0) params_[i].b = value;
}
bool Animator::get_bool(std::string_view name) const {
  int i = param(name, Access::BoolOrTrigger);
  return i >= 0 && params_[i].b;
}
bool Animator::get_bool(Name name) const {
  int i = param(name, Access::BoolOrTrigger);
  return i >= 0 && params_[i].b;
}
void Animator::set_float(std::string_view name, float value) {
  if (int i = param(name, Access::Float); i >= 0) params_[i].f = value;
}
void Animator::set_float(Name name, float value) {
  if (int i = param(name, Access::Float); i >= 0) params_[i].f = value;
}
float Animator::get_float(std::string_view name) const {
  int i = param(name, Access::Float);
  return i >= 0 ? params_[i].f : 0.0f;
}
float Animator::get_float(Name name) const {
  int i = param(name, Access::Float);
  return i >= 0 ? params_[i].f : 0.0f;
}
void Animator::set_integer(std::string_view name, int32_t value) {
  if (int i = param(name, Access::Int); i >= 0) params_[i].i = value;
}
void Animator::set_integer(Name name, int32_t value) {
  if (int i = param(name, Access::Int); i >= 0) params_[i].i = value;
}
int32_t Animator::get_integer(std::string_view name) const {
  int i = param(name, Access::Int);
  return i >= 0 ? params_[i].i : 0;
}
int32_t Animator::get_integer(Name name) const {
  int i = param(name, Access::Int);
  return i >= 0 ? params_[i].i : 0;
}
// A trigger stays set across frames until a transition that tests it is taken, reset_trigger() is
// called or the controller changes.
void Animator::set_trigger(std::string_view name) {
  if (int i = param(name, Access::Trigger); i >= 0) params_[i].b = true;
}
void Animator::set_trigger(Name name) {
  if (int i = param(name, Access::Trigger); i >= 0) params_[i].b = true;
}
void Animator::reset_trigger(std::string_view name) {
  if (int i = param(name, Access::Trigger); i >= 0) params_[i].b = false;
}
void Animator::reset_trigger(Name name) {
  if (int i = param(name, Access::Trigger); i >= 0) params_[i].b = false;
}

// ---- layers and states --------------------------------------------------------------------------

int Animator::layer_count() const {
  ensure_bound();
  return static_cast<int>(layers_.size());
}

void Animator::set_layer_weight(int layer, float weight) {
  if (!valid_layer(layer)) return;
  if (layer == 0) {
    log_engine("animation",
               "animator on " + game_object().path() + ": the base layer's weight is always 1");
    return;
  }
  layers_[layer].weight = weight >= 0 ? std::min(weight, 1.0f) : 0.0f;
}

float Animator::get_layer_weight(int layer) const {
  if (!valid_layer(layer)) return 0.0f;
  return layer == 0 ? 1.0f : layers_[layer].weight;
}

AnimatorStateInfo Animator::info(size_t layer, const Playback& p) const {
  AnimatorStateInfo out;
  if (p.state < 0) return out;
  const AnimatorState& s = bound_->layers[layer].states[p.state];
  out.name = s.name;
  out.tag = s.tag;
  out.loop = s.loop;
  out.normalized_time = p.clock.normalized(s.length());
  const float speed = s.effective_speed();
  // Seconds as played: a length of 0.8 at speed 2 reads 0.4. At speed 0 the plain length is given,
  // which avoids a division by zero.
  out.length = speed > 0 ? s.length() / speed : s.length();
  return out;
}

AnimatorStateInfo Animator::current_state(int layer) const {
  if (!valid_layer(layer)) return {};
  return info(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::next_state(int layer) const {
  if (!valid_layer(layer) || layers_[layer].transition < 0) return {};
  return info(layer, layers_[layer].next);
}

bool Animator::is_in_transition(int layer) const {
  return valid_layer(layer) && layers_[layer].transition >= 0;
}

// Cuts to the state at once, dropping any transition in that layer. The pose is updated here, but
// the clip's curves move the object only at the next evaluate().
bool Animator::play(std::string_view state, int layer, float normalized_time) {
  if (!valid_layer(layer)) return false;
  const int index = bound_->find_state(layer, state);
  if (index < 0) {
    log_engine("animation", "animator on " + game_object().path() + " has no state \"" +
                                std::string(state) + "\" in layer " + std::to_string(layer));
    return false;
  }
  const AnimatorLayer& def = bound_->layers[layer];
  enter(layers_[layer], def, -1, index, 0);
  const AnimatorState& s = def.states[index];
  // enter() starts the state at 0, so the seek must follow it. A normalized_time of 0.5 in a state
  // of length 0.8 seeks to 0.4.
  layers_[layer].current.clock.seek(s.clip.get(), static_cast<double>(normalized_time) * s.length(),
                                    s.loop);
  compute_pose();
  return true;
}

const Pose& Animator::pose() const {
  ensure_bound();
  return pose_;
}

// ---- evaluation ---------------------------------------------------------------------------------

void Animator::on_enable() {
  AnimatedComponent::on_enable();
  ensure_bound();
}

// All conditions must hold, so an empty list passes and leaves the decision to the exit time, if
// there is one.
bool Animator::conditions_hold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const ParamValue& v = params_[c.parameter];
    const bool is_int = bound_->parameters[c.parameter].type == ParameterType::Int;
    const float number = is_int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v.b;
        break;
      case ConditionMode::IfNot:
        ok = !v.b;
        break;
      case ConditionMode::Greater:
        ok = number > c.threshold;
        break;
      case ConditionMode::Less:
        ok = number < c.threshold;
        break;
      case ConditionMode::Equals:
        // Equality looks at the integer value and drops the threshold's fraction, so 3.7 is
        // compared as 3.
        ok = v.i == static_cast<int32_t>(c.threshold);
        break;
      case ConditionMode::NotEqual:
        ok = v.i != static_cast<int32_t>(c.threshold);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Starts a state from its beginning. With a duration the old state stays current and the new one
// runs beside it as next, until step_layer() swaps them; without one the new state replaces the
// old and transition goes to -1, which means none is running.
void Animator::enter(LayerRun& run, const AnimatorLayer& layer, int transition, int state,
                     float duration) {
  Playback target;
  target.state = state;
  const AnimatorState& s = layer.states[state];
  target.clock.seek(s.clip.get(), 0, s.loop);
  if (duration > 0) {
    run.next = target;
    run.transition = transition;
    run.elapsed = 0;
    run.duration = duration;
  } else {
    run.current = target;
    run.next = Playback{};
    run.transition = -1;
  }
}

// Advances one layer by dt: first the clocks, then either the running transition or the search for
// a new one, never both. So a layer takes at most one transition a step, and a state reached by a
// finished transition has its own transitions tested from the next step on.
void Animator::step_layer(size_t index, float dt) {
  LayerRun& run = layers_[index];
  const AnimatorLayer& def = bound_->layers[index];
  // A layer nobody sees fires no events.
  PendingEvents* events = index == 0 || run.weight > 0 ? &pending_ : nullptr;

  const AnimatorState& current = def.states[run.current.state];
  const float before = run.current.clock.normalized(current.length());
  run.current.clock.advance(current.clip, static_cast<double>(dt) * current.effective_speed(),
                            current.loop, events);

  if (run.transition >= 0) {
    const AnimatorState& next = def.states[run.next.state];
    run.next.clock.advance(next.clip, static_cast<double>(dt) * next.effective_speed(), next.loop,
                           events);
    // Counts plain dt, not scaled by either state's speed. A duration of 0.25 with steps of 0.1
    // ends on the third step, at 0.3.
    run.elapsed += dt;
    if (run.elapsed >= run.duration) {
      run.current = run.next;
      run.next = Playback{};
      run.transition = -1;
    }
    return;  // a running transition is not interrupted
  }

  const float now = run.current.clock.normalized(current.length());
  auto try_take = [&](uint16_t t_index) {
    const AnimatorTransition& t = def.transitions[t_index];
    // Without this, an any-state transition whose conditions stay true would restart its own
    // target over and over.
    if (t.from == AnimatorTransition::kAnyState && t.to == run.current.state) return false;
    if (t.has_exit_time && !exit_time_reached(before, now, t.exit_time, current.loop)) return false;
    // Must come before the triggers are cleared, so a transition that is refused leaves them set.
    if (!conditions_hold(t)) return false;
    // The transition that tests a trigger uses it up.
    for (const AnimatorCondition& c : t.conditions)
      if (bound_->parameters[c.parameter].type == ParameterType::Trigger)
        params_[c.parameter].b = false;
    enter(run, def, t_index, t.to, t.duration);
    return true;
  };
  // Any-state transitions go before the state's own, and within each list the first that passes
  // wins.
  for (uint16_t t : def.any_state_transitions)
    if (try_take(t)) return;
  for (uint16_t t : current.transitions)
    if (try_take(t)) return;
}

void Animator::evaluate(float dt) {
  ensure_bound();
  if (!bound_) return;
  // At dt 0 the clocks and transitions stand still, yet the pose is mixed again, so a changed
  // layer weight shows. The layers share params_: a trigger used up by layer 0 is already clear
  // when layer 1 looks.
  if (dt > 0)
    for (size_t i = 0; i < layers_.size(); ++i) step_layer(i, dt);
  compute_pose();
  apply_curves();
  // Last, so a handler that calls play() or sets a parameter does so after every layer has
  // stepped.
  fire_events(*this, pending_);
}

// The base layer's curves: the current state's, and during a transition both states' by its
// progress. Upper layers mask bones; they do not move the object.
void Animator::apply_curves() {
  if (layers_.empty()) return;
  const LayerRun& run = layers_[0];
  const AnimatorLayer& def = bound_->layers[0];
  if (run.current.state < 0) return;
  curves_.begin();
  auto add = [&](const Playback& p, float w) {
    const AnimatorState& s = def.states[p.state];
    if (!s.clip || s.clip->curves.empty()) return;
    const float length = s.clip->length;
    // Curve keys are in seconds, so the position in the clip is multiplied by its length: 0.25 of
    // 0.8 samples at 0.2.
    curves_.add(*s.clip, p.clock.pose_time(s.length(), s.loop) * length, w);
  };
  if (run.transition >= 0 && run.next.state >= 0) {
    const float progress = run.duration > 0 ? clamp01(run.elapsed / run.duration) : 1.0f;
    add(run.current, 1 - progress);
    add(run.next, progress);
  } else {
    add(run.current, 1);
  }
  curves_.apply(game_object());
}

// Builds the pose from rest upwards, each layer blended over the ones below it within its mask.
// Without a usable controller the result is the rest pose.
void Animator::compute_pose() const {
  pose_ = Pose::rest();
  if (!bound_) return;
  for (size_t i = 0; i < layers_.size(); ++i) {
    const LayerRun& run = layers_[i];
    const AnimatorLayer& def = bound_->layers[i];
    const float weight = i == 0 ? 1.0f : run.weight;
    if (!(weight > 0)) continue;
    const AnimatorState& src = def.states[run.current.state];
    // Reads the clip unchecked; call it only for a state that has one.
    auto pose_of = [](const AnimatorState& s, const Playback& p) {
      return evaluate_pose(s.clip->pose, p.clock.pose_time(s.length(), s.loop));
    };
    Pose layer_pose;
    float cover = 0;  // how much of the layer is showing; empty states show nothing
    if (run.transition >= 0) {
      const AnimatorState& dst = def.states[run.next.state];
      const float progress = run.duration > 0 ? clamp01(run.elapsed / run.duration) : 1.0f;
      // The two poses are mixed within the layer first and the layer stays fully covered, so the
      // layers below do not show through half way.
      if (src.clip && dst.clip) {
        layer_pose = pose_of(src, run.current);
        blend_into(layer_pose, pose_of(dst, run.next), progress);
        cover = 1;
      } else if (src.clip) {
        layer_pose = pose_of(src, run.current);
        // Moving to an empty state fades the layer out: at progress 0.25 the cover is 0.75, and a
        // layer weight of 0.8 gives 0.6 in the blend.
        cover = 1 - progress;
      } else if (dst.clip) {
        layer_pose = pose_of(dst, run.next);
        cover = progress;
      }
    } else if (src.clip) {
      layer_pose = pose_of(src, run.current);
      cover = 1;
    }
    blend_into(pose_, layer_pose, weight * cover, &def.mask);
  }
}

}  // namespace corvane
