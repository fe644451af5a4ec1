/*
 * Moves a capsule through the world by sweeping it and sliding along what it hits, without forces.
 * Each sweep uses a callback that filters out colliders and surfaces that should not block; the
 * motion left after a hit is bent along the surface and swept again. The final position goes to
 * the transform, and velocity, grounded state and collision flags are derived from that one move.
 */
#include "engine/physics/character_controller.h"

#include <cmath>

#include "engine/physics/physics_impl.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(CharacterController);

namespace {

// The nearest solid collider in the way, ignoring triggers, its own object, and surfaces the
// motion leaves (so a capsule that starts touching the ground can still step off it).
struct MoveCallback : btCollisionWorld::ClosestConvexResultCallback {
  MoveCallback(const PhysicsImpl& impl, const GameObject& owner, const btVector3& from,
               const btVector3& to)
      : ClosestConvexResultCallback(from, to),
        impl_(impl),
        owner_(owner),
        dir_((to - from).normalized()) {}
  // Replaces the base test without calling it, so Bullet's collision groups and masks play no part
  // here.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    int id = impl_.resolve(o, -1);
    if (id < 0) return false;
    const Collider* c = impl_.colliders[id]->collider.get();
    return c && !c->is_trigger && &c->game_object() != &owner_;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool in_world) override {
    btVector3 n = in_world
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A unit normal against the motion gives -1, and one square to it gives 0. Walking level over
    // a flat floor is thus no hit, while falling onto it is. Returning the current fraction leaves
    // the best hit so far unchanged.
    if (n.dot(dir_) >= -1e-4f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, in_world);
  }
  const PhysicsImpl& impl_;
  const GameObject& owner_;
  btVector3 dir_;
};

}  // namespace

ShapeDesc CharacterController::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Capsule;
  d.radius = radius;
  d.height = height;
  d.direction = 1;
  return d;
}

uint8_t CharacterController::move(const Vec3& delta) {
  Transform& t = transform();
  const Vec3 start = t.position();
  Vec3 pos = start;
  uint8_t flags = kCollidedNone;
  const btConvexShape* shape = nullptr;
  PhysicsImpl* impl = nullptr;
  if (is_active_and_enabled() && proxy_ >= 0) {
    impl = &world().system<PhysicsWorld>().impl();
    impl->sync(false);
    // proxy_ is tested again in case the sync changed it.
    if (proxy_ >= 0 && impl->colliders[proxy_]->shape)
      shape = static_cast<const btConvexShape*>(impl->colliders[proxy_]->shape.get());
  }
  // Without a shape, as when the component is disabled, the full delta applies with no collision.
  if (!shape) {
    pos += delta;
  } else {
    const Quat rot = t.rotation();
    // The sweep runs at the capsule's centre, while pos stays the object's position.
    const Vec3 offset = rot * scale(t.lossy_scale(), center);
    // A limit of 45 degrees gives 0.707: surfaces whose normal has at least that y count as
    // ground.
    const float min_up = std::cos(slope_limit * kDeg2Rad);
    Vec3 remaining = delta;
    // Four sweeps at most, so a tight corner cannot loop on; motion still left then is dropped.
    for (int i = 0; i < 4; ++i) {
      float len = remaining.length();
      // Also keeps the division below and the callback's normalised direction away from zero
      // length.
      if (len < 1e-6f) break;
      btTransform from(to_bt(rot), to_bt(pos + offset));
      btTransform to(to_bt(rot), to_bt(pos + offset + remaining));
      MoveCallback cb(*impl, game_object(), from.getOrigin(), to.getOrigin());
      impl->dynamics.convexSweepTest(shape, from, to, cb);
      if (!cb.hasHit()) {
        pos += remaining;
        break;
      }
      Vec3 dir = remaining / len;
      // Stops short by the skin so the next sweep does not start in contact. A length of 1 hit at
      // 0.5 with a skin of 0.05 travels 0.45; the clamp prevents moving backward.
      float travel = std::max(0.0f, cb.m_closestHitFraction * len - skin_width);
      pos += dir * travel;
      Vec3 n = from_bt(cb.m_hitNormalWorld).normalized();
      if (n.y >= min_up)
        flags |= kCollidedBelow;
      else if (n.y <= -0.7f)
        flags |= kCollidedAbove;
      else
        flags |= kCollidedSides;
      Vec3 rest = dir * (len - travel);
      float into = dot(rest, n);
      // Removes just the part heading into the surface: (0.3, -0.4, 0) left over on a flat floor
      // becomes (0.3, 0, 0).
      remaining = into < 0 ? rest - n * into : rest;
    }
  }
  t.set_position(pos);
  float dt = time().delta();
  // Measured from the distance really covered, so a blocked move reports less than was asked for.
  velocity_ = dt > 0 ? (pos - start) / dt : Vec3{};
  // Reflects this move alone: a level move over flat ground hits nothing below and clears it, so
  // callers need some downward motion to stay grounded.
  grounded_ = (flags & kCollidedBelow) != 0;
  flags_ = flags;
  return flags;
}

}  // namespace corvane
