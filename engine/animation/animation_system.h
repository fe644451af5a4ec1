#pragma once
// Advances every enabled clip player and animator once a frame, after update (so parameters and
// plays set in update act at once), with the scaled frame delta: at time scale 0 nothing moves.
#include <vector>

#include "engine/animation/pose.h"
#include "engine/runtime/component.h"
#include "engine/runtime/handle.h"
#include "engine/runtime/world.h"

namespace corvane {

// Base of the components the animation system advances.
class AnimatedComponent : public Component, public PoseSource {
 public:
  // Moves on by dt seconds of scaled time, updates the pose and fires the events it reached.
  virtual void evaluate(float dt) = 0;

 protected:
  void on_enable() override;
  void on_disable() override;
};

class AnimationSystem : public WorldSystem {
 public:
  explicit AnimationSystem(World&) {}
  void post_update(World& world) override;

  // Every registered player, in the order they were enabled.
  void evaluate(float dt);
  void add(AnimatedComponent& player);
  void remove(AnimatedComponent& player);
  size_t size() const;

 private:
  std::vector<Ref<AnimatedComponent>> players_;
  bool evaluating_ = false;
  bool has_gaps_ = false;  // entries removed mid-pass, compacted after it
};

}  // namespace corvane
