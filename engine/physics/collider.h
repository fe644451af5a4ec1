#pragma once
// Base of every collider. Colliders join the physics world while enabled and active; their
// layer is their object's layer. A collider belongs to the nearest Rigidbody among its object
// and ancestors; without one it is static (it still follows its transform when code moves it).
#include <cstdint>
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/runtime/component.h"
#include "engine/runtime/registry.h"

namespace corvane {

class PhysicsWorld;

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

// The shape as the physics world builds it, in the collider's local frame.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 size{1, 1, 1};                             // box
  float radius = 0.5f;                            // sphere, capsule
  float height = 2.0f;                            // capsule, end to end
  int direction = 1;                              // capsule axis: 0 = X, 1 = Y, 2 = Z
  const std::vector<Vec3>* vertices = nullptr;    // mesh
  const std::vector<int32_t>* indices = nullptr;  // mesh, three per triangle
  uint64_t mesh_revision = 0;
};

class Collider : public Component {
  CORVANE_COMPONENT(Collider)

 public:
  bool is_trigger = false;
  Vec3 center{};  // local offset of the shape (ignored by mesh colliders)

  // The Rigidbody this collider moves with, or null for a static collider.
  Rigidbody* attached_rigidbody() const;
  // World-space box around the shape.
  Bounds bounds() const;
  // Appends the surface as world-space triangles (clockwise seen from outside). False for
  // shapes without a triangle form.
  virtual bool append_world_triangles(std::vector<Vec3>& vertices,
                                      std::vector<int32_t>& indices) const;

  virtual ShapeDesc shape() const = 0;

 protected:
  template <class T>
  static void describe_common(ComponentDescriber<T>& d) {
    d.template field<&T::is_trigger>("is_trigger").template field<&T::center>("center");
  }
  void on_enable() override;
  void on_disable() override;

  friend class PhysicsWorld;
  friend struct PhysicsImpl;
  int proxy_ = -1;  // slot in the physics world while registered
};

}  // namespace corvane
