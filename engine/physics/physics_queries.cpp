// Ray casts, overlap tests and screen rays.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/physics.h"
#include "engine/physics/physics_impl.h"
#include "engine/runtime/game_object.h"

namespace corvane {

namespace {

// User index 2 value of an object that stands for a whole body, whose colliders share one compound
// shape.
constexpr int kBodyTag = 1;
// Caps the ray even for an infinite max_distance, so the end point stays finite and hit fractions
// keep a meaning.
constexpr float kMaxRayLength = 1e6f;

// Broadphase filter shared by the ray and overlap callbacks. A body passes unchecked because layer
// and trigger settings belong to its single colliders, so a callback must resolve each hit and
// call accepts again.
bool accept_proxy(const PhysicsImpl& impl, const btBroadphaseProxy* proxy, uint32_t mask,
                  QueryTriggers triggers) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object->getUserIndex2() == kBodyTag) return true;  // its parts are checked per hit
  int id = impl.resolve(object, -1);
  return id >= 0 && impl.accepts(id, mask, triggers);
}

// Runs in two modes. With all_ null it keeps the nearest hit in the best fields and shrinks
// m_closestHitFraction; with a vector it stores each accepted hit and leaves the fraction alone,
// so farther hits are still reported.
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const PhysicsImpl& impl, uint32_t mask, QueryTriggers triggers, float length,
              const btVector3& from, const btVector3& to, std::vector<RaycastHit>* all)
      : impl_(impl),
        mask_(mask),
        triggers_(triggers),
        length_(length),
        from_(from),
        to_(to),
        all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!accept_proxy(impl_, proxy, mask_, triggers_)) return false;
    if (!ignored_root_) return true;
    // A lone collider of the ignored tree would only be dropped after its narrow-phase cast.
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // A body is let through here; addSingleResult drops its colliders one by one if they are under
    // the ignored root.
    if (object->getUserIndex2() == kBodyTag) return true;
    const Collider* c = impl_.colliders[impl_.resolve(object, -1)]->collider.get();
    return c && c->game_object().root() != ignored_root_;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    // For a compound, Bullet puts the child index in m_triangleIndex, which resolve needs to find
    // the collider. A plain convex shape has no shape info and gives -1.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    int id = impl_.resolve(r.m_collisionObject, index);
    // Returning the fraction unchanged discards the hit without shortening the ray, so a filtered
    // collider doesn't hide what lies behind it.
    if (id < 0 || !impl_.accepts(id, mask_, triggers_)) return m_closestHitFraction;
    if (ignored_root_) {
      const Collider* c = impl_.colliders[id]->collider.get();
      if (!c || c->game_object().root() == ignored_root_) return m_closestHitFraction;
    }
    // Despite its name, m_hitNormalLocal is already in world space when normal_in_world is set;
    // otherwise the object's rotation has to be applied.
    btVector3 normal =
        normal_in_world ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    btVector3 point = from_.lerp(to_, r.m_hitFraction);
    if (all_) {
      RaycastHit hit;
      impl_.fill_hit(id, point, normal, r.m_hitFraction * length_, hit);
      all_->push_back(hit);
      return m_closestHitFraction;  // keep going: every hit is wanted
    }
    // From here on Bullet reports only hits nearer than this one, so the best fields can be
    // overwritten without a comparison.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = id;
    best_normal = normal;
    best_point = point;
    return r.m_hitFraction;
  }

  const PhysicsImpl& impl_;
  uint32_t mask_;
  QueryTriggers triggers_;
  float length_;
  btVector3 from_, to_;
  std::vector<RaycastHit>* all_;
  // Compared with root() of each collider's object, so it must be the top object of its tree.
  const GameObject* ignored_root_ = nullptr;
  int best = -1;
  btVector3 best_normal{0, 0, 0};
  btVector3 best_point{0, 0, 0};
};

// Gathers the ids of the colliders that touch the query object, each once, in the order Bullet
// reports them.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const PhysicsImpl& impl, const btCollisionObject* query, uint32_t mask,
                  QueryTriggers triggers, std::vector<int>& found)
      : impl_(impl), query_(query), mask_(mask), triggers_(triggers), found_(found) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return accept_proxy(impl_, proxy, mask_, triggers_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // A positive distance means the surfaces are still apart; exact touching, at 0, counts as
    // overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may put the query object on either side of the pair, so the other object and its
    // child index must be taken from the same side.
    bool first_is_query = w0->getCollisionObject() == query_;
    const btCollisionObjectWrapper* other = first_is_query ? w1 : w0;
    int id = impl_.resolve(other->getCollisionObject(), first_is_query ? i1 : i0);
    if (id < 0 || !impl_.accepts(id, mask_, triggers_)) return 0;
    // One collider can yield several contact points, hence the duplicate check.
    if (std::find(found_.begin(), found_.end(), id) == found_.end()) found_.push_back(id);
    return 0;
  }
  const PhysicsImpl& impl_;
  const btCollisionObject* query_;
  uint32_t mask_;
  QueryTriggers triggers_;
  std::vector<int>& found_;
};

// The fraction of the ray from `from` (with `inverse` = 1 / (to - from) per axis) at which it
// enters the box; 0 when it starts inside.
btScalar ray_entry(const btVector3& from, const btVector3& inverse, const btVector3& lo,
                   const btVector3& hi) {
  // Starting at 0 gives a box around or behind the start the entry 0. There is no test for a miss:
  // the broadphase has already found that the ray crosses the box.
  btScalar t = 0;
  for (int k = 0; k < 3; ++k) {
    // Taking the smaller value handles rays that run down the axis. From x = 0 to 10 the inverse
    // is 0.1, so a box from 2 to 4 gives 0.2 and 0.4, and the ray enters at 0.2. The latest entry
    // over the three axes is the result.
    const btScalar a = (lo[k] - from[k]) * inverse[k], b = (hi[k] - from[k]) * inverse[k];
    t = std::max(t, std::min(a, b));
  }
  return t;
}

// Collects the objects whose bounding box the ray crosses, in the broadphase's walk order,
// keeping only those the result callback wants.
struct RayCandidateWalk : btBroadphaseRayCallback {
  // Prepares two inverses with different units. Bullet's tree walk works with the unit direction
  // and a length in m_lambda_max, while inverse_ uses the full segment, so that ray_entry yields
  // fractions comparable with m_closestHitFraction.
  RayCandidateWalk(const btVector3& from, const btVector3& to,
                   const btCollisionWorld::RayResultCallback& result,
                   std::vector<RayCandidate>& out)
      : from_(from), result_(result), out_(out) {
    const btVector3 d = to - from;
    btVector3 dir = d.normalized();
    for (int k = 0; k < 3; ++k) {
      // A large number stands in for 1 / 0 on an axis the ray doesn't move along.
      m_rayDirectionInverse[k] = dir[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
      m_signs[k] = m_rayDirectionInverse[k] < 0;
      inverse_[k] = d[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / d[k];
    }
    m_lambda_max = dir.dot(d);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const int order = order_++;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // needsCollision wants a non-const proxy and this one is const, so the object's own handle is
    // passed.
    if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
    out_.push_back({object, ray_entry(from_, inverse_, proxy->m_aabbMin, proxy->m_aabbMax), order});
    return true;
  }

  btVector3 from_;
  btVector3 inverse_;
  const btCollisionWorld::RayResultCallback& result_;
  std::vector<RayCandidate>& out_;
  int order_ = 0;
};

// The nearest hit, as Bullet's own walk finds it, testing the nearest boxes first: once the ray
// enters the next box beyond the nearest hit so far, nothing further can be nearer, so far fewer
// narrow-phase casts are made. Of hits at exactly the same fraction the broadphase's walk order
// keeps the first, as that walk does (a cast reports only hits nearer than the best so far).
void nearest_ray_test(PhysicsImpl& impl, const btVector3& from, const btVector3& to,
                      btCollisionWorld::RayResultCallback& result) {
  // The buffer belongs to the world and is reused to save allocations, so two nearest-hit casts on
  // one world must not overlap in time.
  std::vector<RayCandidate>& candidates = impl.ray_candidates;
  candidates.clear();
  RayCandidateWalk walk(from, to, result, candidates);
  impl.broadphase.rayTest(from, to, walk);
  std::sort(candidates.begin(), candidates.end(), [](const RayCandidate& a, const RayCandidate& b) {
    return a.entry != b.entry ? a.entry < b.entry : a.order < b.order;
  });
  btTransform from_pose, to_pose;
  from_pose.setIdentity();
  from_pose.setOrigin(from);
  to_pose.setIdentity();
  to_pose.setOrigin(to);
  // Means that no hit has been accepted yet.
  constexpr int kNone = std::numeric_limits<int>::max();
  int best_order = kNone;
  for (const RayCandidate& c : candidates) {
    const btScalar closest = result.m_closestHitFraction;
    // A margin keeps the cut safe from rounding in the slab test.
    if (c.entry > closest + btScalar(1e-4)) break;
    const bool first_in_walk = best_order != kNone && c.order < best_order;
    // Nothing can be nearer than fraction 0, so only a box earlier in the walk is still worth
    // casting, for the tie.
    if (closest == btScalar(0) && !first_in_walk) continue;
    // Walked before the best so far, this one would have been cast first and kept a tie.
    if (first_in_walk) result.m_closestHitFraction = std::nextafter(closest, btScalar(2));
    const btCollisionObject* before = result.m_collisionObject;
    btCollisionWorld::rayTestSingle(from_pose, to_pose, c.object, c.object->getCollisionShape(),
                                    c.object->getWorldTransform(), result);
    // A won tie leaves the fraction equal to closest, so the changed object is what reveals it.
    // Without a new hit the raised limit must be put back, or it would creep upward.
    if (result.m_collisionObject != before || result.m_closestHitFraction < closest)
      best_order = c.order;
    else
      result.m_closestHitFraction = closest;
  }
}

// Turns origin, direction and distance into Bullet's two end points. The direction need not be
// unit length: (0, 0, 2) with distance 10 ends 10 units along z. A near-zero direction or a
// distance that isn't positive gives false and no ray.
bool ray_ends(const Vec3& origin, const Vec3& direction, float max_distance, btVector3& from,
              btVector3& to, float& length) {
  float len = direction.length();
  // Written as negated comparisons so that NaN is rejected too.
  if (!(len > 1e-8f) || !(max_distance > 0)) return false;
  // Callers multiply hit fractions by this clamped length, not by max_distance, to get distances.
  length = std::min(max_distance, kMaxRayLength);
  from = to_bt(origin);
  to = to_bt(origin + direction / len * length);
  return true;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float max_distance, uint32_t layer_mask,
                                                QueryTriggers triggers) {
  PhysicsImpl& impl = *impl_;
  // Runs before the cast so that a mesh changed since the last step is hit in its new form.
  impl.sync(false);
  btVector3 from, to;
  float length;
  if (!ray_ends(origin, direction, max_distance, from, to, length)) return std::nullopt;
  RayCallback cb(impl, layer_mask, triggers, length, from, to, nullptr);
  nearest_ray_test(impl, from, to, cb);
  if (cb.best < 0) return std::nullopt;
  RaycastHit hit;
  // The fraction becomes a distance here: 0.25 along a ray of length 40 is 10.
  impl.fill_hit(cb.best, cb.best_point, cb.best_normal, cb.m_closestHitFraction * length, hit);
  return hit;
}

// Works as raycast does, but colliders under ignored_root neither count as hits nor block the ray.
// This lets an object cast from inside its own colliders.
std::optional<RaycastHit> PhysicsWorld::raycast_past(const GameObject& ignored_root,
                                                     const Vec3& origin, const Vec3& direction,
                                                     float max_distance, uint32_t layer_mask,
                                                     QueryTriggers triggers) {
  PhysicsImpl& impl = *impl_;
  impl.sync(false);
  btVector3 from, to;
  float length;
  if (!ray_ends(origin, direction, max_distance, from, to, length)) return std::nullopt;
  RayCallback cb(impl, layer_mask, triggers, length, from, to, nullptr);
  cb.ignored_root_ = &ignored_root;
  nearest_ray_test(impl, from, to, cb);
  if (cb.best < 0) return std::nullopt;
  RaycastHit hit;
  impl.fill_hit(cb.best, cb.best_point, cb.best_normal, cb.m_closestHitFraction * length, hit);
  return hit;
}

// Fills the caller's vector, so its storage can be reused between calls, and returns the number of
// hits. Old contents are gone even when the ray is invalid.
int PhysicsWorld::raycast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                              std::vector<RaycastHit>& out, uint32_t layer_mask,
                              QueryTriggers triggers) {
  out.clear();
  PhysicsImpl& impl = *impl_;
  impl.sync(false);
  btVector3 from, to;
  float length;
  if (!ray_ends(origin, direction, max_distance, from, to, length)) return 0;
  RayCallback cb(impl, layer_mask, triggers, length, from, to, &out);
  // Uses Bullet's own walk because nearest_ray_test stops early and would lose the farther hits.
  impl.dynamics.rayTest(from, to, cb);
  // Must precede the pass below, which keeps the first hit it sees of each collider. Hits at equal
  // distance come in no fixed order.
  std::sort(out.begin(), out.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  // A mesh reports each triangle it crosses; keep the nearest hit per collider.
  size_t kept = 0;
  // Compacts in place; kept never passes i, so no unread hit is overwritten. Hits A at 2, B at 3
  // and A at 5 become A at 2 and B at 3.
  for (size_t i = 0; i < out.size(); ++i) {
    bool seen = false;
    for (size_t j = 0; j < kept && !seen; ++j) seen = out[j].collider == out[i].collider;
    if (!seen) out[kept++] = out[i];
  }
  out.resize(kept);
  return static_cast<int>(kept);
}

// Tests a temporary sphere that is never added to the world. The results are unsorted raw
// pointers, valid only while those colliders exist.
int PhysicsWorld::overlap_sphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                                 uint32_t layer_mask, QueryTriggers triggers) {
  out.clear();
  PhysicsImpl& impl = *impl_;
  impl.sync(false);
  // Rejects negative and NaN radii; zero is allowed and becomes a tiny sphere below, which acts as
  // a point test.
  if (!(radius >= 0)) return 0;
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
  // Shared scratch storage: the ids hold only until its next use, so they are turned into pointers
  // before returning.
  std::vector<int>& found = impl.scratch_ints;
  found.clear();
  OverlapCallback cb(impl, &query, layer_mask, triggers, found);
  impl.dynamics.contactTest(&query, cb);
  for (int id : found) out.push_back(impl.colliders[id]->collider.get());
  return static_cast<int>(out.size());
}

// ---- free functions ----------------------------------------------------------------------------

std::optional<RaycastHit> raycast(World& world, const Vec3& origin, const Vec3& direction,
                                  float max_distance, uint32_t layer_mask, QueryTriggers triggers) {
  return world.system<PhysicsWorld>().raycast(origin, direction, max_distance, layer_mask,
                                              triggers);
}

std::optional<RaycastHit> raycast(World& world, const Ray& ray, float max_distance,
                                  uint32_t layer_mask, QueryTriggers triggers) {
  return raycast(world, ray.origin, ray.direction, max_distance, layer_mask, triggers);
}

// Returns a new vector on each call; the PhysicsWorld method avoids that by filling one the caller
// keeps.
std::vector<RaycastHit> raycast_all(World& world, const Vec3& origin, const Vec3& direction,
                                    float max_distance, uint32_t layer_mask,
                                    QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  world.system<PhysicsWorld>().raycast_all(origin, direction, max_distance, out, layer_mask,
                                           triggers);
  return out;
}

std::vector<Collider*> overlap_sphere(World& world, const Vec3& center, float radius,
                                      uint32_t layer_mask, QueryTriggers triggers) {
  std::vector<Collider*> out;
  world.system<PhysicsWorld>().overlap_sphere(center, radius, out, layer_mask, triggers);
  return out;
}

// Maps the point to -1..1 on both axes, scales it to the view's size at depth 1 and rotates it
// into the world. For an 800 by 600 screen, 90 degrees and point (600, 300), nx is 0.5 and ny is
// 0, so local is about (0.667, 0, 1). Points off the screen aren't clamped.
Ray screen_point_to_ray(const Transform& camera_transform, float vertical_fov_deg, Vec2 screen_size,
                        Vec2 point, float near_plane) {
  Quat rotation = camera_transform.rotation();
  Vec3 origin = camera_transform.position();
  // An empty screen would divide by zero below, so the ray runs straight ahead from the camera and
  // near_plane is ignored.
  if (!(screen_size.x > 0) || !(screen_size.y > 0))
    return {origin, (rotation * Vec3::forward()).normalized()};
  float tan_half = std::tan(vertical_fov_deg * 0.5f * kDeg2Rad);
  float aspect = screen_size.x / screen_size.y;
  float nx = 2.0f * point.x / screen_size.x - 1.0f;
  float ny = 2.0f * point.y / screen_size.y - 1.0f;
  Vec3 local{nx * tan_half * aspect, ny * tan_half, 1.0f};
  Vec3 world_dir = rotation * local;
  // world_dir is scaled before it is normalized: its depth along the view axis is 1, so
  // multiplying by near_plane lands on the flat near plane. A unit vector would fall short of it
  // away from the centre.
  return {origin + world_dir * near_plane, world_dir.normalized()};
}

}  // namespace corvane
