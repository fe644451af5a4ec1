#pragma once
// Value types shared by physics queries and components. No Bullet types here.
#include <cstdint>
#include <limits>

#include "engine/runtime/handle.h"
#include "engine/runtime/vector.h"

namespace corvane {

class Collider;
class Rigidbody;
class GameObject;

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// Every layer except "ignore raycast"; a mask that names layer 2 does hit it.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline constexpr uint32_t layer_bit(int layer) {
  return 1u << (layer & 31);
}

// Whether queries report trigger colliders. They do by default.
enum class QueryTriggers : uint8_t { Collide, Ignore };

enum class ForceMode : uint8_t {
  Force,           // mass-scaled, over the next step
  Acceleration,    // ignores mass, over the next step
  Impulse,         // mass-scaled, at once
  VelocityChange,  // ignores mass, at once
};

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 point(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Ref<Collider> collider;
  Ref<GameObject> game_object;  // the object owning the collider
  Ref<GameObject> root;         // the topmost ancestor of that object
  Ref<Rigidbody> rigidbody;     // the body the collider is attached to, if any
};

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool contains(const Vec3& p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
};

}  // namespace corvane
