/*
 * Plays weighted, cross-fading clips on one object and turns them into a pose, transform changes
 * and events. Calls such as play, cross_fade and stop only alter the entries of states_; evaluate
 * then moves clocks and weights, blends the pose, applies curves, retires clips that are done and
 * fires the events last. Lookups that may change a state first bring states_ in line with the clip
 * fields, while const queries read it as it stands. pose_dirty_ saves blending again when nothing
 * has moved.
 */
#include "engine/animation/animation.h"

#include <utility>

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/mathf.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(Animation);

void Animation::describe(ComponentDescriber<Animation>& d) {
  d.field<&Animation::clips>("clips")
      .field<&Animation::clip>("clip")
      .field<&Animation::play_automatically>("play_automatically")
      .field<&Animation::default_fade_length>("default_fade_length");
  // play, cross_fade and stop are overloaded, so the messages bind to wrappers with a single
  // signature each. A "cross_fade" message therefore uses default_fade_length.
  d.op<&Animation::op_play>("play")
      .op<&Animation::op_cross_fade>("cross_fade")
      .op<&Animation::op_stop>("stop");
}

namespace {
bool loops(const AnimationClip& c) {
  return c.wrap_mode == WrapMode::Loop;
}
}  // namespace

// The states follow `clips` (then the default clip, if it is not listed); this is cheap enough
// to check on every call, and rebuilding keeps the clocks of clips that stay.
bool Animation::clips_changed() const {
  // n walks states_ in the order rebuild_states fills it, skipping null references and taking an
  // unlisted default clip last. Swapping two clips therefore counts as a change, and the final
  // comparison catches clips removed from the end.
  size_t n = 0;
  bool default_listed = false;
  for (const auto& c : clips) {
    if (!c) continue;
    if (n >= states_.size() || states_[n].clip != c.shared()) return true;
    default_listed = default_listed || c == clip;
    ++n;
  }
  if (clip && !default_listed) {
    if (n >= states_.size() || states_[n].clip != clip.shared()) return true;
    ++n;
  }
  return n != states_.size();
}

// A kept entry moves across whole, with its clock, weight, fade and any speed given to set_speed.
// A new clip starts at weight 0 with its own speed, and a clip no longer referenced loses its
// state. Pointers into states_ do not survive this call.
void Animation::rebuild_states() {
  std::vector<State> old = std::move(states_);
  states_.clear();
  auto add = [&](const std::shared_ptr<const AnimationClip>& c) {
    for (const auto& s : states_)
      if (s.clip == c) return;
    for (auto& s : old)
      if (s.clip == c) {
        states_.push_back(std::exchange(s, State{}));  // taken: a later clip can't match it
        return;
      }
    State s;
    s.clip = c;
    s.speed = c->speed;
    states_.push_back(std::move(s));
  };
  for (const auto& c : clips)
    if (c) add(c.shared());
  if (clip) add(clip.shared());
  has_curves_ = false;
  for (const auto& s : states_) has_curves_ = has_curves_ || !s.clip->curves.empty();
  // Room for a frame in which every clip passes all its events twice, so frames don't allocate.
  size_t events = 0;
  for (const auto& s : states_) events += s.clip->events.size();
  pending_.reserve(2 * events);
  pose_dirty_ = true;
}

// The result points into states_, so use it before anything can rebuild them. If two clips share a
// name, the earlier entry wins.
Animation::State* Animation::find(std::string_view name, bool log_missing) {
  if (clips_changed()) rebuild_states();
  for (auto& s : states_)
    if (s.clip->name == name) return &s;
  if (log_missing)
    log_engine("animation", "no clip \"" + std::string(name) + "\" on " + game_object().path());
  return nullptr;
}

const Animation::State* Animation::find(std::string_view name) const {
  // A clip listed since the last change has never played; not finding it reads the same.
  for (const auto& s : states_)
    if (s.clip->name == name) return &s;
  return nullptr;
}

void Animation::start_state(State& s) {
  if (s.playing) return;
  // Only a finished clip is rewound. One that was stopped and then moved by set_normalized_time
  // starts from that position.
  if (s.finished) {
    s.clock.seek(s.clip.get(), 0, loops(*s.clip));
    s.finished = false;
  }
  s.playing = true;
}

void Animation::halt(State& s) {
  s.playing = false;
  s.finished = false;
  s.weight = s.target_weight = s.fade_rate = 0;
  s.clock.seek(s.clip.get(), 0, loops(*s.clip));
}

bool Animation::play(std::string_view name) {
  State* s = find(name, true);
  if (!s) return false;
  auto_play_pending_ = false;
  start_state(*s);
  s->weight = s->target_weight = 1;
  s->fade_rate = 0;
  for (auto& other : states_)
    if (&other != s) halt(other);
  pose_dirty_ = true;
  return true;
}

bool Animation::play() {
  if (!clip) {
    log_engine("animation", "no default clip on " + game_object().path());
    return false;
  }
  return play(clip->name);
}

bool Animation::cross_fade(std::string_view name, float fade_length) {
  // The negated test also sends NaN to play, so the division below only sees positive lengths.
  if (!(fade_length > 0)) return play(name);
  State* s = find(name, true);
  if (!s) return false;
  auto_play_pending_ = false;
  start_state(*s);
  const float rate = 1.0f / fade_length;
  // This runs after start_state so that the chosen clip counts as playing and gets target 1. A
  // fade_length of 0.25 gives a rate of 4 per second: a clip at weight 1 takes 0.25 s to reach 0,
  // one caught at 0.5 takes half that.
  for (auto& other : states_) {
    if (!other.playing) continue;
    other.target_weight = &other == s ? 1.0f : 0.0f;
    other.fade_rate = other.weight == other.target_weight ? 0.0f : rate;
  }
  pose_dirty_ = true;
  return true;
}

void Animation::stop() {
  if (clips_changed()) rebuild_states();
  // Without this, an automatic start still waiting for its default clip would begin at a later
  // evaluate despite the stop.
  auto_play_pending_ = false;
  for (auto& s : states_) halt(s);
}

void Animation::stop(std::string_view name) {
  if (State* s = find(name, true)) halt(*s);
  pose_dirty_ = true;
}

bool Animation::is_playing(std::string_view name) const {
  const State* s = find(name);
  return s && s->playing;
}

bool Animation::is_playing() const {
  for (const auto& s : states_)
    if (s.playing) return true;
  return false;
}

float Animation::normalized_time(std::string_view name) const {
  const State* s = find(name);
  return s ? s->clock.normalized(s->clip->length) : 0.0f;
}

void Animation::set_normalized_time(std::string_view name, float t) {
  State* s = find(name, true);
  if (!s) return;
  s->clock.seek(s->clip.get(), static_cast<double>(t) * s->clip->length, loops(*s->clip));
  // With the flag cleared, a later play continues from the new position instead of rewinding to 0.
  s->finished = false;
  pose_dirty_ = true;
}

float Animation::length(std::string_view name) const {
  if (const State* s = find(name)) return s->clip->length;
  // Covers a listed clip whose state has not been built yet, since const lookups do not rebuild.
  for (const auto& c : clips)
    if (c && c->name == name) return c->length;
  return 0.0f;
}

float Animation::speed(std::string_view name) const {
  const State* s = find(name);
  return s ? s->speed : 0.0f;
}

void Animation::set_speed(std::string_view name, float speed) {
  State* s = find(name, true);
  if (!s) return;
  // Written as a negation so that NaN is replaced by 0 too.
  if (!(speed >= 0)) {
    log_engine("animation", "clip \"" + std::string(name) + "\" on " + game_object().path() +
                                ": speed must not be negative; using 0");
    speed = 0;
  }
  s->speed = speed;
}

float Animation::weight(std::string_view name) const {
  const State* s = find(name);
  return s && s->playing ? s->weight : 0.0f;
}

void Animation::on_enable() {
  AnimatedComponent::on_enable();
  auto_play_pending_ = play_automatically;
  // Fields set after the component went live are picked up at the first evaluation instead.
  if (auto_play_pending_ && clip) {
    auto_play_pending_ = false;
    // A clip still playing from before the component was enabled is left alone rather than
    // replaced by the default.
    if (!is_playing()) play();
  }
}

void Animation::evaluate(float dt) {
  if (clips_changed()) rebuild_states();
  if (auto_play_pending_ && clip) {
    auto_play_pending_ = false;
    // play_automatically is read again because it may have been switched off since on_enable.
    if (play_automatically && !is_playing()) play();
  }
  // With dt at 0 no clock or weight moves, but a pose marked dirty by play or a seek is still
  // computed below.
  if (dt > 0) {
    for (auto& s : states_) {
      if (!s.playing) continue;
      if (s.fade_rate > 0) {
        s.weight = move_towards(s.weight, s.target_weight, s.fade_rate * dt);
        if (s.weight == s.target_weight) s.fade_rate = 0;
      }
      s.clock.advance(s.clip, static_cast<double>(dt) * s.speed, loops(*s.clip), &pending_);
      // Only once-clips end by themselves; a clamp_forever clip keeps playing past its length.
      // Pinning the clock to the length makes normalized_time read exactly 1.
      if (s.clip->wrap_mode == WrapMode::Once && s.clock.time >= s.clip->length) {
        s.clock.time = s.clip->length;
        s.finished = true;
      }
    }
    pose_dirty_ = true;
  }
  if (pose_dirty_) compute_pose();
  if (has_curves_) apply_curves();
  // Finished and faded-out clips stop after contributing their last pose.
  for (auto& s : states_) {
    if (!s.playing) continue;
    if (s.finished) {
      s.playing = false;
      s.weight = s.target_weight = s.fade_rate = 0;
    } else if (s.target_weight == 0 && s.weight == 0) {
      // A faded-out clip is rewound, so its next play starts at 0. A clip fading in is spared even
      // at weight 0, because its target is 1.
      halt(s);
    }
  }
  // Events go last, when no loop over states_ is running, because an operation they call may play,
  // stop or rebuild clips.
  fire_events(*this, pending_);
}

void Animation::compute_pose() {
  pose_dirty_ = false;
  float total = 0;
  for (const auto& s : states_)
    if (s.playing && s.weight > 0) total += s.weight;
  // Nothing playing: hold the last pose (a finished death stays down).
  if (!(total > 0)) return;
  // A running weighted average: each clip blends in by its share of the weight so far.
  float accumulated = 0;
  // The first clip is copied whole and later ones are mixed in. Weights 1, 1 and 2 blend by 1/2
  // and then 2/4, which leaves shares of 0.25, 0.25 and 0.5. Because shares are relative, a lone
  // clip fading in shows its full pose at any weight above 0.
  bool first = true;
  for (const auto& s : states_) {
    if (!s.playing || !(s.weight > 0)) continue;
    const Pose p = evaluate_pose(s.clip->pose, s.clock.pose_time(s.clip->length, loops(*s.clip)));
    accumulated += s.weight;
    if (first)
      pose_ = p;
    else
      blend_into(pose_, p, s.weight / accumulated);
    first = false;
  }
}

void Animation::apply_curves() {
  curves_.begin();
  for (const auto& s : states_) {
    if (!s.playing || !(s.weight > 0) || s.clip->curves.empty()) continue;
    // Seconds into the clip: within the pass for a loop, held at the end past it otherwise.
    const float length = s.clip->length;
    // pose_time is a fraction of the length, hence the multiplication: a 2-second loop that is 5
    // seconds in samples its curves at 0.5 * 2 = 1 second.
    curves_.add(*s.clip, s.clock.pose_time(length, loops(*s.clip)) * length, s.weight);
  }
  curves_.apply(game_object());
}

}  // namespace corvane
