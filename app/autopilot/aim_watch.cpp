/*
 * Turns each frame's view of the target into a verdict by timing how long it goes without a hit,
 * starting afresh whenever the target changes.
 */
#include "app/autopilot/aim_watch.h"

#include <algorithm>

namespace corvane::app {

namespace {
// A bar moves by whole hit points; anything smaller is not a hit.
constexpr float kHealthStep = 1e-3f;
}  // namespace

AimWatch::AimWatch() {
  given_up_.reserve(8);
}

void AimWatch::restart(const Ref<GameObject>& target, float health) {
  target_ = target;
  last_health_ = health;
  since_hit_ = 0;
  re_aims_ = 0;
}

AimWatch::Verdict AimWatch::watch(const Ref<GameObject>& target, const Sight& sight, float dt) {
  age(dt);
  if (!target) return Verdict::Keep;
  if (!target_ || !target_.same_target(target)) {
    restart(target, sight.shown_health);
    return Verdict::Keep;
  }
  // With a bar, only a drop since the last frame is a hit; the first reading after a spell without
  // one has nothing to compare with.
  const bool hit = sight.shown_health >= 0
                       ? last_health_ >= 0 && sight.shown_health < last_health_ - kHealthStep
                       : sight.on_crosshair;
  last_health_ = sight.shown_health;
  if (hit) {
    since_hit_ = 0;
    re_aims_ = 0;
    return Verdict::Keep;
  }
  since_hit_ += dt;
  if (since_hit_ < kNoHitSeconds) return Verdict::Keep;
  since_hit_ = 0;
  // The clock restarts for each try: without a hit, `ReAim` comes after about 2.5 and 5 seconds,
  // `GiveUp` after 7.5.
  if (re_aims_ < kReAimsBeforeGivingUp) {
    ++re_aims_;
    return Verdict::ReAim;
  }
  given_up_.push_back({target, kGiveUpSeconds});
  target_.reset();
  re_aims_ = 0;
  return Verdict::GiveUp;
}

void AimWatch::idle(float dt) {
  age(dt);
}

void AimWatch::age(float dt) {
  for (GivenUp& g : given_up_) g.seconds_left -= dt;
  // Entries whose object is gone are dropped early.
  std::erase_if(given_up_, [](const GivenUp& g) { return g.seconds_left <= 0 || !g.object; });
}

bool AimWatch::given_up(const GameObject& object) const {
  return std::any_of(given_up_.begin(), given_up_.end(),
                     [&](const GivenUp& g) { return g.object.get() == &object; });
}

}  // namespace corvane::app
