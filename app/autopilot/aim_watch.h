#pragma once
// Whether aiming at a target gets anywhere. A target in sight that shows no hit for a while calls
// for a re-aim; one that still shows none after a few re-aims is given up for a while, so the
// autopilot turns to another. A soldier shows a hit on its health bar; a target without a bar
// (a vehicle, a barrel) counts as hit while the crosshair is on it. Game seconds only.
#include <vector>

#include "engine/runtime/handle.h"
#include "engine/runtime/world.h"

namespace corvane::app {

class AimWatch {
 public:
  static constexpr float kNoHitSeconds = 2.5f;
  static constexpr int kReAimsBeforeGivingUp = 2;
  static constexpr float kGiveUpSeconds = 10;

  enum class Verdict { Keep, ReAim, GiveUp };

  struct Sight {
    float shown_health = -1;  // the health bar's fill, or -1 when the target shows none
    bool on_crosshair = false;
  };

  AimWatch();

  // One frame with `target` aimed at and in sight.
  Verdict watch(const Ref<GameObject>& target, const Sight& sight, float dt);
  // One frame with nothing in sight to aim at: the no-hit clock waits, given-up targets age.
  void idle(float dt);
  bool given_up(const GameObject& object) const;
  int re_aims() const { return re_aims_; }

 private:
  struct GivenUp {
    Ref<GameObject> object;
    float seconds_left = 0;
  };
  void age(float dt);
  void restart(const Ref<GameObject>& target, float health);

  Ref<GameObject> target_;
  float last_health_ = -1;
  float since_hit_ = 0;
  int re_aims_ = 0;
  std::vector<GivenUp> given_up_;
};

}  // namespace corvane::app
