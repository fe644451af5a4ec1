#pragma once
// Private to engine/physics: the Bullet side of the physics world. Never include it from game
// code or from a public header.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/transform.h"

namespace corvane {

inline btVector3 to_bt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline Vec3 from_bt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion to_bt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat from_bt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

// Whatever a change to which means rebuilding the Bullet shape.
struct ShapeSignature {
  std::array<float, 12> values{};
  int kind = -1;
  bool trigger = false;
  uint64_t mesh_revision = 0;
  size_t vertex_count = 0;
  size_t index_count = 0;
  bool operator==(const ShapeSignature&) const = default;
};

enum class ObjectRole : uint8_t { None, Static, Kinematic, Trigger };

struct ColliderProxy {
  Ref<Collider> collider;
  bool live = false;
  std::unique_ptr<btCollisionShape>
      shape;  // null when the shape is empty (a mesh with no triangles)
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::vector<btScalar> mesh_vertices;
  std::vector<int> mesh_indices;
  std::unique_ptr<btCollisionObject> object;  // the standalone object
  ShapeSignature signature;
  uint64_t scale_version = 0;  // transform version at which the signature's scale held
  bool built = false;
  ObjectRole role = ObjectRole::None;  // standalone role while in the world
  uint64_t synced_version = 0;
  btTransform step_pose;  // pose at the last step, where a moving trigger is swept from
  bool has_step_pose = false;
  int body = -1;        // body it is attached to
  bool merged = false;  // part of that body's compound shape
};

struct BodyProxy {
  Ref<Rigidbody> rigidbody;
  bool live = false;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<int> children;  // collider proxies, in compound order
  bool in_world = false;
  bool needs_rebuild = true;
  bool trigger_only = false;
  uint64_t synced_version = 0;
  Vec3 velocity_before_step;  // for the relative velocity of contacts that begin
  // The settings last applied.
  float mass = -1, drag = -1, angular_drag = -1;
  bool kinematic = false, gravity = true, freeze = false;
};

struct PairEvent {
  Ref<Collider> self;
  Ref<Collider> other;
  bool trigger = false;
  Collision collision;  // for collisions
};

// A body the nearest-hit ray walk may test: where the ray enters its box, and its place in
// the broadphase's own walk order (which settles equally near hits).
struct RayCandidate {
  btCollisionObject* object = nullptr;
  btScalar entry = 0;
  int order = 0;
};

// Bullet's default pools hold 4096 contact manifolds and as many pair algorithms (4.4 MB);
// the busiest mission keeps under ten of each alive. A pool that runs out falls back to the
// heap, so a crowd beyond these sizes only costs allocations while it gathers.
inline btDefaultCollisionConstructionInfo mission_pools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsImpl {
  explicit PhysicsImpl(World& w);
  ~PhysicsImpl();

  World& world;
  btDefaultCollisionConfiguration config{mission_pools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  std::vector<int> free_colliders;
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::vector<int> free_bodies;
  bool topology_dirty = true;
  // The structure epoch (GameObject::structure_epoch) at which every collider's rigidbody was
  // last looked up; 0 when a proxy came or went since.
  uint64_t bodies_checked_epoch = 0;
  uint64_t synced_epoch = 0;
  int64_t synced_phase = -1;  // frame and fixed-step flag of the last full sync
  int in_world_count = 0;

  struct Pair {
    uint64_t a = 0, b = 0;  // collider identities, a < b
    int pa = -1, pb = -1;   // proxies
    bool trigger = false;
    const btPersistentManifold* manifold = nullptr;
    bool swapped = false;  // pa is the manifold's body 1
  };
  std::vector<Pair> current;
  std::vector<std::pair<uint64_t, uint64_t>> previous;
  std::vector<std::pair<uint64_t, uint64_t>> next_previous;
  std::vector<PairEvent> events;
  std::vector<int> scratch_ints;
  std::vector<int> solid_counts;  // solid colliders per body, while the topology is redone
  std::vector<RayCandidate> ray_candidates;

  int add_collider(Collider& c);
  void remove_collider(int id);
  int add_body(Rigidbody& rb);
  void remove_body(int id);

  void sync(bool force);
  void step(float dt);

  // Collider proxy behind a Bullet object (child index picks the part of a body's compound).
  int resolve(const btCollisionObject* object, int child_index) const;
  bool accepts(int proxy, uint32_t mask, QueryTriggers triggers) const;
  void fill_hit(int proxy, const btVector3& point, const btVector3& normal, float distance,
                RaycastHit& out) const;

  btTransform collider_pose(const Collider& c) const;
  btTransform object_pose(const GameObject& o) const;
  btRigidBody* dynamic_body(const Rigidbody& rb);

 private:
  void sync_fields(int64_t phase);
  void sync_poses();
  void build_shape(ColliderProxy& p, const Collider& c);
  void detach_from_body(ColliderProxy& p);
  void set_standalone(int id, ObjectRole role);
  void rebuild_body(int id);
  void apply_body_settings(BodyProxy& b, const Rigidbody& rb);
  void sweep_triggers();
  void collect_pairs();
  void dispatch();
};

}  // namespace corvane
