/*
 * Ties a collider's enabled lifetime to a slot in the physics world. Enabling stores the slot in
 * proxy_, disabling gives it back, and bounds() reads the built shape through it.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_impl.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"

namespace corvane {

Rigidbody* Collider::attached_rigidbody() const {
  for (const GameObject* o = &game_object(); o; o = o->parent())
    if (Rigidbody* rb = o->get_component<Rigidbody>())
      if (rb->is_active_and_enabled()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  Bounds out{transform().position(), {}};
  if (proxy_ < 0) return out;
  PhysicsImpl& impl = world().system<PhysicsWorld>().impl();
  impl.sync(false);
  // The slot is read again because sync runs in between; an unregistered collider gets a zero-size
  // box at its position.
  if (proxy_ < 0) return out;
  const ColliderProxy& p = *impl.colliders[proxy_];
  if (!p.shape) return out;
  btVector3 lo, hi;
  p.shape->getAabb(impl.collider_pose(*this), lo, hi);
  return {from_bt((lo + hi) * 0.5f), from_bt((hi - lo) * 0.5f)};
}

bool Collider::append_world_triangles(std::vector<Vec3>&, std::vector<int32_t>&) const {
  return false;
}

void Collider::on_enable() {
  proxy_ = world().system<PhysicsWorld>().impl().add_collider(*this);
}

void Collider::on_disable() {
  if (proxy_ < 0) return;
  if (auto* physics = world().find_system<PhysicsWorld>()) physics->impl().remove_collider(proxy_);
  // Cleared even when no physics system is found, so a second call returns early.
  proxy_ = -1;
}

}  // namespace corvane
