/*
 * Builds a fixed set of effect copies once and hands them out in turn. awake instantiates the
 * template, parents the copies to the pool and hides their bursts; show takes the slot at next_,
 * advances the index and restarts that slot's bursts, and show_between stretches what show
 * returns.
 */
#include "game/weapons/effect_pool.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/core/templates.h"
#include "game/weapons/effect_burst.h"

namespace corvane::game {

void EffectPool::describe(ComponentDescriber<EffectPool>& d) {
  d.field<&EffectPool::effect>("effect").field<&EffectPool::size>("size");
}

void EffectPool::awake() {
  items_.clear();
  if (!effect || size <= 0) return;
  items_.reserve(static_cast<size_t>(size));
  for (int32_t i = 0; i < size; ++i) {
    GameObject* o = instantiate_template(world(), effect, transform().position(), Quat::identity());
    if (!o) break;
    o->set_parent(&game_object());
    Item item{Ref<GameObject>(o), {}};
    o->get_components_in_children<EffectBurst>(item.bursts);
    for (EffectBurst* b : item.bursts) {
      // Without this flag a burst would destroy its object at the end of its life and the slot
      // would be lost.
      b->pooled = true;
      b->hide();
    }
    items_.push_back(std::move(item));
  }
}

GameObject* EffectPool::show(const Vec3& position, const Quat& rotation) {
  // Slots whose object is gone are skipped, for one full round at most. An empty pool does not
  // enter the loop, so the modulo has no zero divisor.
  for (size_t tries = 0; tries < items_.size(); ++tries) {
    Item& item = items_[next_];
    next_ = (next_ + 1) % items_.size();
    GameObject* o = item.object.get();
    if (!o) continue;
    // Moved and restarted in place: showing an effect changes no activation.
    o->transform().set_position(position);
    o->transform().set_rotation(rotation);
    // Clears the stretch an earlier show_between may have left on this slot.
    o->transform().set_local_scale(Vec3{1, 1, 1});
    for (EffectBurst* b : item.bursts) b->restart();
    return o;
  }
  return nullptr;
}

GameObject* EffectPool::show_between(const Vec3& from, const Vec3& to) {
  const Vec3 d = to - from;
  const float length = d.length();
  // The negated test also rejects a NaN length, besides points too close together to give a
  // direction.
  if (!(length > 1e-4f)) return nullptr;
  GameObject* o = show(from, Quat::look_rotation(d));
  if (o) o->transform().set_local_scale(Vec3{1, 1, length});
  return o;
}

EffectPool* EffectPool::find(World& world, const AssetRef<Template>& effect) {
  // Kept between calls, so a lookup makes nothing once it has grown.
  static thread_local std::vector<EffectPool*> pools;
  pools.clear();
  world.find_objects_of_type<EffectPool>(pools);
  for (EffectPool* p : pools)
    if (p->effect == effect) return p;
  return nullptr;
}

CORVANE_REGISTER_COMPONENT(EffectPool);

}  // namespace corvane::game
