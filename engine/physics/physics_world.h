#pragma once
// The physics world of a World: got with world.system<PhysicsWorld>(). It owns the Bullet
// world; colliders and bodies register themselves while enabled. Steps run only inside fixed
// steps, so none happen at time scale 0.
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/runtime/world.h"

namespace corvane {

struct PhysicsImpl;

class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  void physics_step(World& world, float dt) override;

  Vec3 gravity() const;
  void set_gravity(const Vec3& g);

  // The direction need not be unit length.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                    float max_distance = kInfinity,
                                    uint32_t layer_mask = kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide);
  // The nearest hit on anything outside the tree of `ignored_root` (a viewer's own body): the
  // first hit raycast_all would give past it, without collecting the rest.
  std::optional<RaycastHit> raycast_past(const GameObject& ignored_root, const Vec3& origin,
                                         const Vec3& direction, float max_distance,
                                         uint32_t layer_mask = kDefaultRaycastLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
  // Clears out and fills it with every hit, nearest first. Returns the count.
  int raycast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                  std::vector<RaycastHit>& out, uint32_t layer_mask = kDefaultRaycastLayers,
                  QueryTriggers triggers = QueryTriggers::Collide);
  // Clears out and fills it with the colliders touching or inside the sphere.
  int overlap_sphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                     uint32_t layer_mask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Collide);

  // Pushes transform and field edits made by code; queries and steps do it themselves.
  void sync();
  // Colliders currently in the world.
  int collider_count() const;

  PhysicsImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<PhysicsImpl> impl_;
};

}  // namespace corvane
