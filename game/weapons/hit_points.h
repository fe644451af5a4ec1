#pragma once
// A pool of hit points on any damageable object: projectiles take from it, and at the last
// point the object leaves a wreck effect and is removed.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"

namespace corvane::game {

class HitPoints : public Component {
  CORVANE_COMPONENT_AS(HitPoints, "DamageManager")
 public:
  static void describe(ComponentDescriber<HitPoints>& d);

  // Authored: content fields, in registration order.
  std::vector<AssetRef<AudioClip>> hit_sounds;
  AssetRef<Template> effect;
  int32_t hp = 100;

  // One hit; refused once the pool is spent, so the wreck appears once.
  void apply_damage(int32_t damage);
  void dead();

  bool is_dead() const { return dead_; }

 protected:
  void start() override;

 private:
  Ref<GameObject> parent_;  // the child named "parent", found at start
  bool dead_ = false;
};

}  // namespace corvane::game
