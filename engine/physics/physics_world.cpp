// The Bullet world behind PhysicsWorld: registration, sync, stepping and contact callbacks.
#include <algorithm>
#include <cmath>

#include "engine/physics/character_controller.h"
#include "engine/physics/physics_impl.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"

namespace corvane {

namespace {

// Marks a Bullet object whose user index is a body id. Standalone collider objects store 0 here
// and a collider id in the user index, so resolve() must read this tag before it knows which table
// the id belongs to.
constexpr int kBodyTag = 1;  // userIndex2 of a body's Bullet object
// Collisions count from this separation; triggers only once they truly overlap.
constexpr float kContactSlop = 0.01f;

// Puts the handle index in the upper 32 bits and the generation below, so index 3 with generation
// 2 gives 0x0000000300000002. Pairs are ordered and remembered by this key rather than by proxy
// id, because proxy slots are reused.
uint64_t identity(const Collider& c) {
  return (static_cast<uint64_t>(c.handle_index()) << 32) | c.handle_generation();
}

// Slots 0 to 8 of values hold the collider's own fields and 9 to 11 the world scale.
// matches_signature() reads them by number, so a change to this order must be made in both places.
ShapeSignature signature_of(const Collider& c) {
  ShapeSignature s;
  ShapeDesc d = c.shape();
  Vec3 sc = c.transform().lossy_scale();
  s.kind = static_cast<int>(d.kind);
  s.values = {c.center.x, c.center.y, c.center.z,
              d.size.x,   d.size.y,   d.size.z,
              d.radius,   d.height,   static_cast<float>(d.direction),
              sc.x,       sc.y,       sc.z};
  s.trigger = c.is_trigger;
  s.mesh_revision = d.mesh_revision;
  if (d.vertices) s.vertex_count = d.vertices->size();
  if (d.indices) s.index_count = d.indices->size();
  return s;
}

// Whether the collider still has the shape its proxy was built with (the same test as comparing
// signatures, without making one). The scale is read again only once its transform or an ancestor
// changed.
bool matches_signature(ColliderProxy& p, const Collider& c) {
  const ShapeSignature& s = p.signature;
  const ShapeDesc d = c.shape();
  const auto& v = s.values;
  // Vertex and index data are compared by count alone further down, so an edit that keeps both
  // counts is noticed only through mesh_revision.
  if (s.kind != static_cast<int>(d.kind) || s.trigger != c.is_trigger ||
      s.mesh_revision != d.mesh_revision)
    return false;
  // Plain equality is deliberate: a NaN in any field never compares equal, so such a collider is
  // rebuilt on each full sync.
  if (!(v[0] == c.center.x && v[1] == c.center.y && v[2] == c.center.z && v[3] == d.size.x &&
        v[4] == d.size.y && v[5] == d.size.z && v[6] == d.radius && v[7] == d.height &&
        v[8] == static_cast<float>(d.direction)))
    return false;
  if ((d.vertices ? d.vertices->size() : 0) != s.vertex_count ||
      (d.indices ? d.indices->size() : 0) != s.index_count)
    return false;
  const uint64_t version = c.transform().version();
  if (version != p.scale_version) {
    const Vec3 sc = c.transform().lossy_scale();
    if (!(v[9] == sc.x && v[10] == sc.y && v[11] == sc.z)) return false;
    // Recorded only after the scale compared equal. The version also changes on plain moves, and
    // this keeps one move from costing a scale read on every later check.
    p.scale_version = version;
  }
  return true;
}

Vec3 abs3(const Vec3& v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Bullet multiplies velocity by (1 - damping)^dt, so damping of 1 - e^-drag gives a decay of
// e^(-drag * dt) whatever the step length. A drag of 1 becomes about 0.632. Zero, negative and NaN
// drag all give no damping.
float drag_to_damping(float drag) {
  if (!(drag > 0)) return 0;
  return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
}

// Every collider a moving trigger passes, between its last pose and this one.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const PhysicsImpl& impl, const btCollisionObject* self, const GameObject* owner,
                std::vector<int>& hits)
      : impl_(impl), self_(self), owner_(owner), hits_(hits) {}
  // Replaces Bullet's group and mask test, so the sweep considers each object except the trigger
  // itself, whatever filter group it was added with.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject) != self_;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    // For a compound body the triangle index carries the child number, which resolve() turns into
    // the right collider. Without shape info, -1 makes resolve() fall back to the body's first
    // child.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    int id = impl_.resolve(r.m_hitCollisionObject, index);
    if (id < 0) return m_closestHitFraction;
    const Collider* c = impl_.colliders[id]->collider.get();
    if (!c || &c->game_object() == owner_) return m_closestHitFraction;
    // One collider can be reported several times, for example once per mesh triangle, so ids are
    // kept unique here.
    if (std::find(hits_.begin(), hits_.end(), id) == hits_.end()) hits_.push_back(id);
    return m_closestHitFraction;  // unchanged, so the sweep reports everything on the way
  }
  const PhysicsImpl& impl_;
  const btCollisionObject* self_;
  const GameObject* owner_;
  std::vector<int>& hits_;
};

// Calls the enter handler on each enabled component of the target. A handler may destroy the
// object, disable it or change its component list, so the object, the list and the other collider
// are looked up afresh on each pass and no pointer is kept across a call. Components added by a
// handler are reached too, since the size is read again.
void deliver(GameObject& target, const PairEvent& e) {
  Ref<GameObject> ref(&target);
  for (size_t k = 0;; ++k) {
    GameObject* g = ref.get();
    if (!g || !g->active_in_hierarchy()) return;
    const auto& comps = g->components();
    if (k >= comps.size()) return;
    Component* comp = comps[k].get();
    if (!comp || comp->destroyed() || !comp->is_active_and_enabled()) continue;
    Collider* other = e.other.get();
    if (!other) return;
    if (e.trigger)
      comp->on_trigger_enter(*other);
    else
      comp->on_collision_enter(e.collision);
  }
}

}  // namespace

// ---- PhysicsImpl -------------------------------------------------------------------------------

PhysicsImpl::PhysicsImpl(World& w) : world(w) {
  dynamics.setGravity(btVector3(0, -9.81f, 0));
}

// Only proxies that are in the world are removed: bodies by in_world, standalone colliders by
// having a role other than None.
PhysicsImpl::~PhysicsImpl() {
  // Bullet's world destructor touches every object still in it, so take them out first.
  for (auto& b : bodies)
    if (b && b->in_world) dynamics.removeRigidBody(b->body.get());
  for (auto& p : colliders)
    if (p && p->role != ObjectRole::None) dynamics.removeCollisionObject(p->object.get());
}

namespace {
// A slot for a new proxy: a freed one if any, else a new one at the end. Ids stay stable.
template <class Proxy>
int take_slot(std::vector<std::unique_ptr<Proxy>>& slots, std::vector<int>& free) {
  // The last freed slot is reused first, and it still holds what its former owner left there.
  // Callers therefore reset the proxy themselves: add_collider() field by field, add_body() by
  // assigning a fresh BodyProxy.
  if (!free.empty()) {
    int id = free.back();
    free.pop_back();
    return id;
  }
  slots.push_back(std::make_unique<Proxy>());
  return static_cast<int>(slots.size()) - 1;
}
}  // namespace

// Only reserves a slot and marks things stale. The shape and the Bullet object are made in the
// next full sync, which topology_dirty forces; clearing bodies_checked_epoch makes that sync look
// up the attached body as well.
int PhysicsImpl::add_collider(Collider& c) {
  const int id = take_slot(colliders, free_colliders);
  ColliderProxy& p = *colliders[id];
  p.collider = Ref<Collider>(&c);
  p.live = true;
  p.built = false;
  p.body = -1;
  p.merged = false;
  p.role = ObjectRole::None;
  p.has_step_pose = false;
  topology_dirty = true;
  bodies_checked_epoch = 0;
  return id;
}

// Unknown or already freed ids are ignored, so a second removal cannot put the same slot on the
// free list twice. The collider leaves its body and the world before its object and shape are
// freed, because Bullet holds raw pointers to both.
void PhysicsImpl::remove_collider(int id) {
  if (id < 0 || id >= static_cast<int>(colliders.size()) || !colliders[id]->live) return;
  ColliderProxy& p = *colliders[id];
  detach_from_body(p);
  set_standalone(id, ObjectRole::None);
  p.object.reset();
  p.shape.reset();
  p.mesh.reset();
  p.collider.reset();
  p.live = false;
  p.built = false;
  p.body = -1;
  free_colliders.push_back(id);
  topology_dirty = true;
  bodies_checked_epoch = 0;
}

int PhysicsImpl::add_body(Rigidbody& rb) {
  const int id = take_slot(bodies, free_bodies);
  BodyProxy& b = *bodies[id];
  b = BodyProxy{};
  b.rigidbody = Ref<Rigidbody>(&rb);
  b.live = true;
  b.kinematic = rb.is_kinematic;
  topology_dirty = true;
  bodies_checked_epoch = 0;
  return id;
}

void PhysicsImpl::remove_body(int id) {
  if (id < 0 || id >= static_cast<int>(bodies.size()) || !bodies[id]->live) return;
  BodyProxy& b = *bodies[id];
  if (b.in_world) {
    // While a body is in the world Bullet owns the current velocity. It is copied back to the
    // component before the Bullet body goes, otherwise the motion would be lost.
    if (Rigidbody* rb = b.rigidbody.get()) {
      rb->velocity_ = from_bt(b.body->getLinearVelocity());
      rb->angular_velocity_ = from_bt(b.body->getAngularVelocity());
    }
    dynamics.removeRigidBody(b.body.get());
    --in_world_count;
  }
  // Members must forget this id now, since the slot can be handed to another body and they would
  // then seem to belong to it.
  for (auto& p : colliders)
    if (p->live && p->body == id) {
      p->body = -1;
      p->merged = false;
    }
  b = BodyProxy{};
  free_bodies.push_back(id);
  topology_dirty = true;
  bodies_checked_epoch = 0;
}

// Takes a collider out of its body's compound by dissolving the whole compound: the body leaves
// the world, all siblings become unmerged and a rebuild is requested. For a collider that isn't
// merged this only clears the flag. p.body is left as it was, so the collider still belongs to the
// body and can be merged again by the next sync.
void PhysicsImpl::detach_from_body(ColliderProxy& p) {
  if (!p.merged || p.body < 0) {
    p.merged = false;
    return;
  }
  BodyProxy& b = *bodies[p.body];
  if (b.in_world) {
    if (Rigidbody* rb = b.rigidbody.get()) {
      rb->velocity_ = from_bt(b.body->getLinearVelocity());
      rb->angular_velocity_ = from_bt(b.body->getAngularVelocity());
    }
    dynamics.removeRigidBody(b.body.get());
    b.in_world = false;
    --in_world_count;
  }
  for (int child : b.children) colliders[child]->merged = false;
  b.children.clear();
  b.needs_rebuild = true;
  p.merged = false;
  topology_dirty = true;
}

// Position and rotation only. Bullet transforms carry no scale, so scale goes into the shapes when
// they are built.
btTransform PhysicsImpl::object_pose(const GameObject& o) const {
  const Transform& t = o.transform();
  return btTransform(to_bt(t.rotation()), to_bt(t.position()));
}

btTransform PhysicsImpl::collider_pose(const Collider& c) const {
  const Transform& t = c.transform();
  Quat r = t.rotation();
  Vec3 p = t.position();
  // The center is in local units, so it is scaled and then rotated: center (1, 0, 0) under scale 2
  // with no rotation moves the pose by 2 along x. Mesh colliders don't use the center.
  if (c.shape().kind != ShapeKind::Mesh) p += r * scale(t.lossy_scale(), c.center);
  return btTransform(to_bt(r), to_bt(p));
}

void PhysicsImpl::build_shape(ColliderProxy& p, const Collider& c) {
  // The collider must leave both its body and the world before its shape is replaced, since the
  // compound and the standalone object point at the old shape. The new shape enters the world
  // later, when sync_fields() assigns roles.
  detach_from_body(p);
  int id = c.proxy_;
  set_standalone(id, ObjectRole::None);
  p.shape.reset();
  p.mesh.reset();
  ShapeDesc d = c.shape();
  Vec3 s = abs3(c.transform().lossy_scale());
  switch (d.kind) {
    case ShapeKind::Box: {
      Vec3 half = abs3(scale(d.size, s)) * 0.5f;
      // A flat box, such as one with a zero size on an axis, still gets a tiny thickness so that
      // Bullet has a valid volume to work with.
      half = {std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)};
      auto box = std::make_unique<btBoxShape>(to_bt(half));
      // Thin walls keep their true thickness: the margin must fit inside the box.
      box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
      p.shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere: {
      // A sphere can't be stretched, so the largest axis scale applies to the whole radius: radius
      // 0.5 under scale (1, 3, 2) becomes 1.5.
      float r = std::fabs(d.radius) * std::max({s.x, s.y, s.z});
      p.shape = std::make_unique<btSphereShape>(std::max(r, 1e-4f));
      break;
    }
    case ShapeKind::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      // The radius follows the larger scale of the two axes across the capsule, and the height
      // follows the scale along it.
      float radial =
          axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      float r = std::max(std::fabs(d.radius) * radial, 1e-4f);
      float h = std::fabs(d.height) * s[axis];
      // The collider's height includes both caps while Bullet wants only the part between the cap
      // centers. Height 2 with radius 0.5 leaves 1; a height below the diameter leaves 0, which is
      // a sphere.
      float cylinder = std::max(0.0f, h - 2 * r);
      if (axis == 0)
        p.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2)
        p.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        p.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ShapeKind::Mesh: {
      p.mesh_vertices.clear();
      p.mesh_indices.clear();
      const auto& verts = *d.vertices;
      const auto& idx = *d.indices;
      for (const Vec3& v : verts) {
        p.mesh_vertices.push_back(v.x * s.x);
        p.mesh_vertices.push_back(v.y * s.y);
        p.mesh_vertices.push_back(v.z * s.z);
      }
      size_t skipped = 0;
      // Whole triangles only: 7 indices give two triangles and one left over. Each index is
      // checked against the vertex count because Bullet would read the vertex arrays with it
      // unchecked.
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        bool ok = true;
        for (int k = 0; k < 3; ++k)
          ok = ok && idx[i + k] >= 0 && static_cast<size_t>(idx[i + k]) < verts.size();
        if (!ok) {
          ++skipped;
          continue;
        }
        for (int k = 0; k < 3; ++k) p.mesh_indices.push_back(idx[i + k]);
      }
      if (skipped || idx.size() % 3)
        log_engine("physics", "mesh collider on '" + c.game_object().path() +
                                  "': " + std::to_string(skipped) +
                                  " triangle(s) with an index out of range, and " +
                                  std::to_string(idx.size() % 3) + " index(es) left over; skipped");
      // Bullet's index array points into p.mesh_indices and p.mesh_vertices without copying them,
      // so both must stay unchanged while the shape exists. With no usable triangle the shape
      // stays null and the collider gets no place in the world.
      if (!p.mesh_indices.empty()) {
        p.mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(p.mesh_indices.size() / 3), p.mesh_indices.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(verts.size()),
            p.mesh_vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        p.shape = std::make_unique<btBvhTriangleMeshShape>(p.mesh.get(), true);
      }
      break;
    }
  }
  p.signature = signature_of(c);
  p.scale_version = c.transform().version();
  p.built = true;
  topology_dirty = true;
}

// Moves a collider's own Bullet object in or out of the world to suit the role; None means it has
// no object there, either because it is merged into a body or because it has no shape. An
// unchanged role returns early, so pose changes go through sync_poses() and a new shape needs a
// pass through None first, as build_shape() makes.
void PhysicsImpl::set_standalone(int id, ObjectRole role) {
  ColliderProxy& p = *colliders[id];
  if (!p.shape) role = ObjectRole::None;
  if (p.role == role) return;
  if (p.role != ObjectRole::None) {
    dynamics.removeCollisionObject(p.object.get());
    --in_world_count;
    p.role = ObjectRole::None;
  }
  if (role == ObjectRole::None) return;
  const Collider* c = p.collider.get();
  if (!c) return;
  if (!p.object) p.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *p.object;
  o.setCollisionShape(p.shape.get());
  int flags = 0;
  // Bullet keeps a pair only if each side's mask accepts the other's group. Static objects skip
  // each other, and kinematic ones skip both static and kinematic, which leaves only pairs that
  // can matter for contacts.
  int group = btBroadphaseProxy::StaticFilter;
  int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  switch (role) {
    case ObjectRole::Static:
      flags = btCollisionObject::CF_STATIC_OBJECT;
      break;
    case ObjectRole::Kinematic:
      flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      group = btBroadphaseProxy::KinematicFilter;
      mask = btBroadphaseProxy::AllFilter ^
             (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);
      break;
    case ObjectRole::Trigger:
      // Triggers see everything, static geometry included.
      flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
      // The default group is what lets static and kinematic objects accept a trigger, since their
      // masks leave out their own kinds.
      group = btBroadphaseProxy::DefaultFilter;
      mask = btBroadphaseProxy::AllFilter;
      break;
    case ObjectRole::None:
      break;
  }
  o.setCollisionFlags(flags);
  // Bullet skips pairs in which both objects are asleep, so moving objects and triggers must stay
  // awake to have their overlaps noticed.
  if (role != ObjectRole::Static) o.setActivationState(DISABLE_DEACTIVATION);
  o.setUserIndex(id);
  o.setUserIndex2(0);
  btTransform pose = collider_pose(*c);
  o.setWorldTransform(pose);
  dynamics.addCollisionObject(&o, group, mask);
  ++in_world_count;
  p.role = role;
  p.synced_version = c->transform().version();
  // The sweep starts from where the object enters the world, so a trigger that was just enabled or
  // rebuilt does not sweep in from an older place.
  p.step_pose = pose;
  p.has_step_pose = true;
}

// Copies component settings to the Bullet body, touching mass and damping only when they differ
// from the values last applied. The cached mass is the raw one, not the clamped one, so a mass of
// 0 doesn't count as a change on each call.
void PhysicsImpl::apply_body_settings(BodyProxy& b, const Rigidbody& rb) {
  if (!b.body) return;
  btRigidBody& body = *b.body;
  if (rb.mass != b.mass || rb.freeze_rotation != b.freeze) {
    // Bullet treats zero mass as a static object, so the mass is kept just above it.
    float mass = std::max(rb.mass, 1e-4f);
    // Zero inertia means infinite resistance to turning in Bullet, which together with the zero
    // angular factor holds a frozen body's rotation.
    btVector3 inertia(0, 0, 0);
    if (b.compound && b.compound->getNumChildShapes() > 0 && !rb.freeze_rotation)
      b.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.setAngularFactor(rb.freeze_rotation ? 0.0f : 1.0f);
    if (rb.freeze_rotation) body.setAngularVelocity(btVector3(0, 0, 0));
    b.mass = rb.mass;
    b.freeze = rb.freeze_rotation;
  }
  if (rb.drag != b.drag || rb.angular_drag != b.angular_drag) {
    body.setDamping(drag_to_damping(rb.drag), drag_to_damping(rb.angular_drag));
    b.drag = rb.drag;
    b.angular_drag = rb.angular_drag;
  }
  // The flag stops Bullet from applying the world's gravity by itself, so use_gravity can be
  // decided per body here and in set_gravity().
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(rb.use_gravity ? dynamics.getGravity() : btVector3(0, 0, 0));
  b.gravity = rb.use_gravity;
}

// Builds the body's compound from the colliders marked in scratch_ints, so it may run only from
// sync_fields(), after the marks are set and before anything else uses that buffer. A kinematic
// body, or one with nothing to merge, ends up outside the world.
void PhysicsImpl::rebuild_body(int id) {
  BodyProxy& b = *bodies[id];
  b.needs_rebuild = false;
  Rigidbody* rb = b.rigidbody.get();
  if (!rb) return;
  if (b.in_world) {
    rb->velocity_ = from_bt(b.body->getLinearVelocity());
    rb->angular_velocity_ = from_bt(b.body->getAngularVelocity());
    dynamics.removeRigidBody(b.body.get());
    b.in_world = false;
    --in_world_count;
  }
  for (int child : b.children) colliders[child]->merged = false;
  b.children.clear();
  for (size_t i = 0; i < colliders.size(); ++i)
    if (colliders[i]->live && colliders[i]->body == id && i < scratch_ints.size() &&
        scratch_ints[i])
      b.children.push_back(static_cast<int>(i));
  if (b.kinematic || b.children.empty()) {
    b.children.clear();
    return;
  }
  auto compound = std::make_unique<btCompoundShape>();
  btTransform body_pose = object_pose(rb->game_object());
  // Child poses are stored relative to the object's pose, which also makes the object's origin the
  // center of mass. With no rotation, a body at x = 1 and a collider at x = 3 give a child offset
  // of 2.
  btTransform inverse = body_pose.inverse();
  b.trigger_only = true;
  for (int child : b.children) {
    ColliderProxy& p = *colliders[child];
    const Collider* c = p.collider.get();
    p.merged = true;
    // Children are added in the order of b.children, and resolve() depends on it: child n of the
    // compound must be b.children[n].
    compound->addChildShape(inverse * collider_pose(*c), p.shape.get());
    b.trigger_only = b.trigger_only && c->is_trigger;
  }
  float mass = std::max(rb->mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  compound->calculateLocalInertia(mass, inertia);
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    b.body = std::make_unique<btRigidBody>(info);
  } else {
    // The body is switched to the new compound before the old one is freed by the move below.
    b.body->setCollisionShape(compound.get());
  }
  b.compound = std::move(compound);
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (b.trigger_only) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  body.setUserIndex(id);
  body.setUserIndex2(kBodyTag);
  body.setWorldTransform(body_pose);
  body.setInterpolationWorldTransform(body_pose);
  b.mass = -1;  // re-apply everything
  b.drag = -1;
  dynamics.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Must come after addRigidBody(), which hands a newly made body the world's gravity; this call
  // then puts the body's own choice in place.
  apply_body_settings(b, *rb);
  // Restores the velocity saved when the body last left the world, so a change of shape in flight
  // doesn't stop it.
  body.setLinearVelocity(to_bt(rb->velocity_));
  body.setAngularVelocity(rb->freeze_rotation ? btVector3(0, 0, 0) : to_bt(rb->angular_velocity_));
  body.activate(true);
  b.in_world = true;
  ++in_world_count;
  b.synced_version = rb->transform().version();
}

void PhysicsImpl::sync(bool force) {
  const uint64_t epoch = Transform::change_epoch();
  // Field edits are found by comparing every collider, so that runs once per frame phase;
  // transform edits are caught by the global change epoch at any time.
  const int64_t phase = world.time().frame_count() * 2 + (world.time().in_fixed_step() ? 1 : 0);
  const bool full = force || topology_dirty || phase != synced_phase;
  if (!full && epoch == synced_epoch) return;
  if (full) sync_fields(phase);
  sync_poses();
}

// Brings proxies in line with the components in three stages: shapes and body membership, then
// body settings, then, if anything structural changed, which colliders merge and what role the
// others play. Bodies are rebuilt last, since they need the final merge marks.
void PhysicsImpl::sync_fields(int64_t phase) {
  synced_phase = phase;

  // Shapes, and which body each collider belongs to. The body only changes with the structure
  // of the objects (or the proxies), so the parent walks are skipped while that holds.
  const uint64_t structure = GameObject::structure_epoch();
  const bool check_bodies = structure != bodies_checked_epoch;
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderProxy& p = *colliders[i];
    if (!p.live) continue;
    Collider* c = p.collider.get();
    if (!c) {
      // Removal frees the slot but never shrinks the vector, so the loop index stays good.
      remove_collider(static_cast<int>(i));
      continue;
    }
    if (!p.built || !matches_signature(p, *c)) build_shape(p, *c);
    if (!check_bodies) continue;
    Rigidbody* rb = c->attached_rigidbody();
    int b = rb ? rb->proxy_ : -1;
    if (b != p.body) {
      // Detaching finds the old body through p.body, so it has to happen before the new id is
      // stored.
      detach_from_body(p);
      p.body = b;
      topology_dirty = true;
    }
  }
  if (check_bodies) bodies_checked_epoch = structure;
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyProxy& b = *bodies[i];
    if (!b.live) continue;
    Rigidbody* rb = b.rigidbody.get();
    if (!rb) {
      remove_body(static_cast<int>(i));
      continue;
    }
    if (rb->is_kinematic != b.kinematic) {
      // Detaching one child dissolves the whole compound, so the first is enough. It also saves
      // the velocity before the body changes kind.
      if (!b.children.empty()) detach_from_body(*colliders[b.children.front()]);
      b.kinematic = rb->is_kinematic;
      b.needs_rebuild = true;
      topology_dirty = true;
    }
    apply_body_settings(b, *rb);
  }

  if (topology_dirty) {
    topology_dirty = false;
    // A body is made of its solid colliders; one with triggers only is a moving trigger.
    std::vector<int>& merge = scratch_ints;
    merge.assign(colliders.size(), 0);
    std::vector<int>& solid_storage = solid_counts;  // reused: shapes change most frames
    solid_storage.assign(bodies.size(), 0);
    for (auto& p : colliders)
      if (p->live && p->shape && p->body >= 0) {
        const Collider* c = p->collider.get();
        if (c && !c->is_trigger && c->shape().kind != ShapeKind::Mesh) ++solid_storage[p->body];
      }
    for (size_t i = 0; i < colliders.size(); ++i) {
      ColliderProxy& p = *colliders[i];
      if (!p.live) continue;
      const Collider* c = p.collider.get();
      bool want_merged = false;
      if (p.shape && p.body >= 0 && !bodies[p.body]->kinematic &&
          c->shape().kind != ShapeKind::Mesh)
        want_merged = !c->is_trigger || solid_storage[p.body] == 0;
      merge[i] = want_merged ? 1 : 0;
      if (want_merged != p.merged) {
        // Detaching also unmerges siblings already visited in this loop. Their marks in merge stay
        // set, so the rebuild below picks them up again.
        if (p.merged)
          detach_from_body(p);
        else
          bodies[p.body]->needs_rebuild = true;
      }
      ObjectRole role = ObjectRole::None;
      if (!want_merged) {
        // What isn't merged stands alone. Colliders of a kinematic body, meshes on a moving body
        // and character controllers are kinematic, as they move without being simulated
        // themselves.
        if (c->is_trigger)
          role = ObjectRole::Trigger;
        else if (p.body >= 0 || component_cast<CharacterController>(c))
          role = ObjectRole::Kinematic;
        else
          role = ObjectRole::Static;
      }
      set_standalone(static_cast<int>(i), role);
    }
    for (size_t i = 0; i < bodies.size(); ++i)
      if (bodies[i]->live && bodies[i]->needs_rebuild) rebuild_body(static_cast<int>(i));
    // detach_from_body() sets the flag again during the loop above. It is cleared once more
    // because the rebuilds have dealt with that, and otherwise the next sync would repeat all the
    // work.
    topology_dirty = false;
  }
}

void PhysicsImpl::sync_poses() {
  // Poses moved by code.
  for (auto& owned : colliders) {
    ColliderProxy& p = *owned;
    if (!p.live || p.role == ObjectRole::None) continue;
    const Collider* c = p.collider.get();
    uint64_t v = c->transform().version();
    if (v == p.synced_version) continue;
    p.object->setWorldTransform(collider_pose(*c));
    // Queries search by bounding box, so the box must follow at once; otherwise a ray cast before
    // the next step would look in the old place.
    dynamics.updateSingleAabb(p.object.get());
    p.synced_version = v;
  }
  for (auto& owned : bodies) {
    BodyProxy& b = *owned;
    if (!b.live || !b.in_world) continue;
    const Rigidbody* rb = b.rigidbody.get();
    uint64_t v = rb->transform().version();
    if (v == b.synced_version) continue;
    btTransform pose = object_pose(rb->game_object());
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    // A sleeping body that is moved by code has to wake, or it could hang in the air at its new
    // position.
    b.body->activate(true);
    dynamics.updateSingleAabb(b.body.get());
    b.synced_version = v;
  }
  synced_epoch = Transform::change_epoch();
}

// Turns a Bullet object and child number into a collider id, or -1 if there is none. For body
// objects the id picks the body and child_index one of its children; for standalone ones
// child_index is ignored, so a mesh triangle number does no harm.
int PhysicsImpl::resolve(const btCollisionObject* object, int child_index) const {
  if (!object) return -1;
  int id = object->getUserIndex();
  if (object->getUserIndex2() == kBodyTag) {
    if (id < 0 || id >= static_cast<int>(bodies.size())) return -1;
    const auto& children = bodies[id]->children;
    if (children.empty()) return -1;
    if (child_index >= 0 && child_index < static_cast<int>(children.size()))
      return children[child_index];
    return children.front();
  }
  if (id < 0 || id >= static_cast<int>(colliders.size()) || !colliders[id]->live) return -1;
  return id;
}

bool PhysicsImpl::accepts(int proxy, uint32_t mask, QueryTriggers triggers) const {
  const Collider* c = colliders[proxy]->collider.get();
  if (!c) return false;
  if (!(mask & layer_bit(c->game_object().layer()))) return false;
  return !(c->is_trigger && triggers == QueryTriggers::Ignore);
}

// The collider is used without a check, so the proxy must still have a live one, as accepts()
// makes sure.
void PhysicsImpl::fill_hit(int proxy, const btVector3& point, const btVector3& normal,
                           float distance, RaycastHit& out) const {
  Collider* c = colliders[proxy]->collider.get();
  out.point = from_bt(point);
  out.normal = from_bt(normal).normalized();
  out.distance = distance;
  out.collider = Ref<Collider>(c);
  out.game_object = Ref<GameObject>(&c->game_object());
  out.root = Ref<GameObject>(c->game_object().root());
  out.rigidbody = Ref<Rigidbody>(c->attached_rigidbody());
}

// Gives the Bullet body after bringing it up to date, or null when there is nothing simulated: an
// unregistered, kinematic or shapeless body. Don't keep the pointer, since remove_body() frees it.
btRigidBody* PhysicsImpl::dynamic_body(const Rigidbody& rb) {
  if (rb.proxy_ < 0) return nullptr;
  sync(false);
  if (rb.proxy_ < 0) return nullptr;
  BodyProxy& b = *bodies[rb.proxy_];
  return b.in_world ? b.body.get() : nullptr;
}

// Finds what fast triggers crossed between steps, which the contact test at the end pose alone
// would miss. It covers only standalone convex triggers and overwrites scratch_ints, so it must
// run after sync() has finished with the merge marks.
void PhysicsImpl::sweep_triggers() {
  std::vector<int>& hits = scratch_ints;
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderProxy& p = *colliders[i];
    if (!p.live || p.role != ObjectRole::Trigger || !p.shape || !p.shape->isConvex()) continue;
    const Collider* c = p.collider.get();
    btTransform now = p.object->getWorldTransform();
    btTransform from = p.step_pose;
    p.step_pose = now;
    if (!p.has_step_pose) {
      p.has_step_pose = true;
      continue;
    }
    // Moves shorter than 0.00001 units are skipped. A pure rotation is skipped too; in both cases
    // the normal overlap test is left to find contacts.
    if ((now.getOrigin() - from.getOrigin()).length2() < 1e-10f) continue;
    hits.clear();
    SweepCallback cb(*this, p.object.get(), &c->game_object(), hits);
    dynamics.convexSweepTest(static_cast<const btConvexShape*>(p.shape.get()), from, now, cb);
    for (int other : hits) {
      const Collider* oc = colliders[other]->collider.get();
      Pair pr;
      uint64_t ia = identity(*c), ib = identity(*oc);
      pr.trigger = true;
      if (ia < ib) {
        pr.a = ia, pr.b = ib, pr.pa = static_cast<int>(i), pr.pb = other;
      } else {
        pr.a = ib, pr.b = ia, pr.pa = other, pr.pb = static_cast<int>(i);
      }
      // The pair has no manifold. If the same two colliders also touch after the step, step()
      // drops the duplicate.
      current.push_back(pr);
    }
  }
}

void PhysicsImpl::collect_pairs() {
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int nc = m->getNumContacts();
    if (nc == 0) continue;
    // A manifold on a compound body can hold points from several children. The deepest point
    // decides which child the pair is reported for and whether it counts as touching.
    float min_d = 1e30f;
    int index0 = -1, index1 = -1;
    for (int j = 0; j < nc; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() < min_d) {
        min_d = pt.getDistance();
        index0 = pt.m_index0;
        index1 = pt.m_index1;
      }
    }
    int p0 = resolve(m->getBody0(), index0);
    int p1 = resolve(m->getBody1(), index1);
    if (p0 < 0 || p1 < 0 || p0 == p1) continue;
    const Collider* c0 = colliders[p0]->collider.get();
    const Collider* c1 = colliders[p1]->collider.get();
    if (!c0 || !c1) continue;
    const bool trigger = c0->is_trigger || c1->is_trigger;
    // A gap of 0.006 still counts as contact between solid colliders but not for a trigger, which
    // needs a distance of 0 or less.
    if (min_d > (trigger ? 0.0f : kContactSlop)) continue;
    const Rigidbody* r0 = c0->attached_rigidbody();
    const Rigidbody* r1 = c1->attached_rigidbody();
    // Parts of the same body don't report each other, and two solid colliders without any body
    // don't either.
    if (r0 && r0 == r1) continue;
    if (!trigger && !r0 && !r1) continue;
    Pair pr;
    pr.trigger = trigger;
    pr.manifold = m;
    uint64_t i0 = identity(*c0), i1 = identity(*c1);
    // The smaller key always comes first, so the same two colliders give the same pair whichever
    // order Bullet lists them in. The flag remembers the exchange for the sign of the normal.
    pr.swapped = i0 > i1;
    pr.a = std::min(i0, i1);
    pr.b = std::max(i0, i1);
    pr.pa = pr.swapped ? p1 : p0;
    pr.pb = pr.swapped ? p0 : p1;
    current.push_back(pr);
  }
}

// One fixed step: sync, sweep triggers, simulate, copy poses back, then compare this step's pairs
// with the last step's and report the new ones. The sync is forced so that field edits made since
// an earlier step in the same frame are seen.
void PhysicsImpl::step(float dt) {
  sync(true);
  current.clear();
  sweep_triggers();
  // Taken before the solver runs, because afterwards the velocities already include the bounce and
  // would give the wrong impact speed.
  for (auto& owned : bodies)
    if (owned->live && owned->in_world)
      owned->velocity_before_step = from_bt(owned->body->getLinearVelocity());
  // Zero substeps makes Bullet advance by exactly dt in one step, without its own time
  // accumulator.
  dynamics.stepSimulation(dt, 0);
  for (auto& owned : bodies) {
    BodyProxy& b = *owned;
    // Sleeping bodies haven't moved, so their transforms are left alone and cause no further sync
    // work.
    if (!b.live || !b.in_world || !b.body->isActive()) continue;
    Rigidbody* rb = b.rigidbody.get();
    const btTransform& pose = b.body->getWorldTransform();
    Transform& t = rb->transform();
    t.set_position(from_bt(pose.getOrigin()));
    if (!rb->freeze_rotation) t.set_rotation(from_bt(pose.getRotation()));
    // Marks the pose as already known to Bullet; otherwise the next sync would take it for an edit
    // by code, push it back and wake the body.
    b.synced_version = t.version();
  }
  collect_pairs();

  std::sort(current.begin(), current.end(), [](const Pair& x, const Pair& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    return x.manifold != nullptr && y.manifold == nullptr;  // manifold pairs carry contacts
  });
  next_previous.clear();
  for (size_t i = 0; i < current.size(); ++i) {
    const Pair& pr = current[i];
    // Sorting placed equal pairs side by side with the manifold one first, so the one kept is the
    // one with contact data.
    if (i > 0 && current[i - 1].a == pr.a && current[i - 1].b == pr.b) continue;
    next_previous.emplace_back(pr.a, pr.b);
    // Only a pair absent in the last step makes an event, so lasting contact is reported once. The
    // search needs previous sorted, which holds because it was filled in the sorted order of its
    // own step.
    if (std::binary_search(previous.begin(), previous.end(), std::make_pair(pr.a, pr.b))) continue;
    Collider* ca = colliders[pr.pa]->collider.get();
    Collider* cb = colliders[pr.pb]->collider.get();
    PairEvent ea, eb;
    ea.self = Ref<Collider>(ca);
    ea.other = Ref<Collider>(cb);
    eb.self = Ref<Collider>(cb);
    eb.other = Ref<Collider>(ca);
    ea.trigger = eb.trigger = pr.trigger;
    if (!pr.trigger && pr.manifold) {
      // The manifold's normal on B points toward A.
      const btPersistentManifold* m = pr.manifold;
      const bool a_is_body0 = !pr.swapped;
      Rigidbody* ra = ca->attached_rigidbody();
      Rigidbody* rb = cb->attached_rigidbody();
      auto before = [&](const Rigidbody* r) {
        if (!r || r->proxy_ < 0) return Vec3{};
        const BodyProxy& bp = *bodies[r->proxy_];
        // A body that isn't simulated, such as a kinematic one, has no saved speed, so the
        // component's own value is used.
        return bp.in_world ? bp.velocity_before_step : r->velocity_;
      };
      Vec3 va = before(ra), vb = before(rb);
      auto fill = [&](Collision& col, Collider* other, Rigidbody* other_body, Vec3 rel,
                      float sign) {
        col.collider = Ref<Collider>(other);
        col.game_object = Ref<GameObject>(&other->game_object());
        col.rigidbody = Ref<Rigidbody>(other_body);
        col.relative_velocity = rel;
        col.contact_count = 0;
        btVector3 impulse(0, 0, 0);
        for (int j = 0; j < m->getNumContacts() && j < 4; ++j) {
          const btManifoldPoint& pt = m->getContactPoint(j);
          ContactPoint& cp = col.contacts[col.contact_count++];
          cp.point = from_bt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
          cp.normal = from_bt(pt.m_normalWorldOnB * sign);
          cp.separation = pt.getDistance();
          impulse += pt.m_normalWorldOnB * (pt.getAppliedImpulse() * sign);
        }
        col.impulse = from_bt(impulse);
      };
      // Each side gets the other's velocity relative to its own, and a normal that points toward
      // itself. If A falls at (0, -5, 0) onto a resting B, A receives (0, 5, 0) and B receives (0,
      // -5, 0).
      fill(ea.collision, cb, rb, vb - va, a_is_body0 ? 1.0f : -1.0f);
      fill(eb.collision, ca, ra, va - vb, a_is_body0 ? -1.0f : 1.0f);
    }
    events.push_back(ea);
    events.push_back(eb);
  }
  // All contact data has been copied into the events and the pair list is up to date before any
  // handler runs, so handlers that change the scene don't disturb the comparison or the manifolds
  // being read.
  previous.swap(next_previous);
  dispatch();
}

// Delivers events in order, first to the collider's object and then to its body's object if that
// is a different one. Earlier handlers may have destroyed or disabled either collider, so both are
// checked again for each event.
void PhysicsImpl::dispatch() {
  for (size_t i = 0; i < events.size(); ++i) {
    const PairEvent& e = events[i];
    Collider* self = e.self.get();
    Collider* other = e.other.get();
    if (!self || !other || !self->is_active_and_enabled() || !other->is_active_and_enabled())
      continue;
    // Held as a handle and taken before delivery, since a handler can destroy the body or move the
    // collider to another parent.
    Ref<Rigidbody> body(self->attached_rigidbody());
    GameObject& own = self->game_object();
    deliver(own, e);
    // A body's object hears about its children's contacts too.
    if (Rigidbody* rb = body.get())
      if (&rb->game_object() != &own && e.self.get()) deliver(rb->game_object(), e);
  }
  events.clear();
}

// ---- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<PhysicsImpl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physics_step(World&, float dt) {
  impl_->step(dt);
}

Vec3 PhysicsWorld::gravity() const {
  return from_bt(impl_->dynamics.getGravity());
}

void PhysicsWorld::set_gravity(const Vec3& g) {
  impl_->dynamics.setGravity(to_bt(g));
  // Bodies ignore the world's value, so the new gravity is given to each one that uses it. This
  // doesn't wake sleeping bodies. Those outside the world get the current value when they are
  // rebuilt.
  for (auto& b : impl_->bodies)
    if (b->live && b->body && b->gravity) b->body->setGravity(to_bt(g));
}

void PhysicsWorld::sync() {
  impl_->sync(false);
}

int PhysicsWorld::collider_count() const {
  int n = 0;
  for (auto& p : impl_->colliders) n += p->live ? 1 : 0;
  return n;
}

}  // namespace corvane
