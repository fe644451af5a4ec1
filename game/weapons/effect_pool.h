#pragma once
// A ring of ready-made effect objects (muzzle flashes, tracers, impact puffs, blood, blasts):
// showing one moves the oldest into place and restarts it, so steady firing makes nothing new.
#include <cstdint>
#include <vector>

#include "engine/runtime/quaternion.h"
#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"

namespace corvane::game {

class EffectBurst;

class EffectPool : public Component {
  CORVANE_COMPONENT_AS(EffectPool, "effect_pool")
 public:
  static void describe(ComponentDescriber<EffectPool>& d);

  // Authored: content fields, in registration order.
  AssetRef<Template> effect;
  int32_t size = 8;

  // The effect at that pose, shown afresh; null when the pool holds nothing.
  GameObject* show(const Vec3& position, const Quat& rotation);
  // A stretched effect between two points (a tracer): its forward axis runs from `from` to
  // `to`, and its z scale is the distance.
  GameObject* show_between(const Vec3& from, const Vec3& to);

  // The first pool in the scene holding this template.
  static EffectPool* find(World& world, const AssetRef<Template>& effect);

 protected:
  void awake() override;

 private:
  struct Item {
    Ref<GameObject> object;
    std::vector<EffectBurst*> bursts;  // owned by the object, which the pool outlives
  };
  std::vector<Item> items_;
  size_t next_ = 0;
};

}  // namespace corvane::game
