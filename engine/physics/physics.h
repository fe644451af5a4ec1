#pragma once
// Physics queries for game code, and the physics components.
#include <optional>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace corvane {

class Transform;

std::optional<RaycastHit> raycast(World& world, const Vec3& origin, const Vec3& direction,
                                  float max_distance = kInfinity,
                                  uint32_t layer_mask = kDefaultRaycastLayers,
                                  QueryTriggers triggers = QueryTriggers::Collide);
std::optional<RaycastHit> raycast(World& world, const Ray& ray, float max_distance = kInfinity,
                                  uint32_t layer_mask = kDefaultRaycastLayers,
                                  QueryTriggers triggers = QueryTriggers::Collide);
// Every hit, nearest first.
std::vector<RaycastHit> raycast_all(World& world, const Vec3& origin, const Vec3& direction,
                                    float max_distance = kInfinity,
                                    uint32_t layer_mask = kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide);
std::vector<Collider*> overlap_sphere(World& world, const Vec3& center, float radius,
                                      uint32_t layer_mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);

// A ray from a perspective camera through a screen point (pixels, origin at the bottom left).
// It starts on the near plane (at the camera when near_plane is 0).
Ray screen_point_to_ray(const Transform& camera_transform, float vertical_fov_deg, Vec2 screen_size,
                        Vec2 point, float near_plane = 0.0f);

}  // namespace corvane
