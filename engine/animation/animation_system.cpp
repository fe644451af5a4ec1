#include "engine/animation/animation_system.h"

#include <algorithm>

namespace corvane {

void AnimatedComponent::on_enable() {
  world().system<AnimationSystem>().add(*this);
}

void AnimatedComponent::on_disable() {
  // The world may be going; never create the system just to leave it.
  if (auto* system = world().find_system<AnimationSystem>()) system->remove(*this);
}

void AnimationSystem::post_update(World& world) {
  evaluate(world.time().delta());
}

void AnimationSystem::evaluate(float dt) {
  if (evaluating_) return;  // an event handler cannot restart the pass
  evaluating_ = true;
  for (size_t i = 0; i < players_.size(); ++i) {
    // Copied: a handler may enable another player and grow the list.
    Ref<AnimatedComponent> ref = players_[i];
    if (AnimatedComponent* p = ref.get())
      p->evaluate(dt);
    else
      has_gaps_ = true;
  }
  evaluating_ = false;
  if (has_gaps_) {
    std::erase_if(players_, [](const Ref<AnimatedComponent>& r) { return !r; });
    has_gaps_ = false;
  }
}

void AnimationSystem::add(AnimatedComponent& player) {
  Ref<AnimatedComponent> ref(&player);
  for (const auto& r : players_)
    if (r.same_target(ref)) return;
  players_.push_back(ref);
}

void AnimationSystem::remove(AnimatedComponent& player) {
  Ref<AnimatedComponent> ref(&player);
  for (auto& r : players_)
    if (r.same_target(ref)) {
      if (evaluating_) {
        r.reset();
        has_gaps_ = true;
      } else {
        players_.erase(players_.begin() + (&r - players_.data()));
      }
      return;
    }
}

size_t AnimationSystem::size() const {
  size_t n = 0;
  for (const auto& r : players_) n += r.alive();
  return n;
}

}  // namespace corvane
