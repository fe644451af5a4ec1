#pragma once
// Position, rotation and scale of an object, local to its parent.
#include <cstdint>

#include "engine/runtime/matrix.h"
#include "engine/runtime/quaternion.h"
#include "engine/runtime/vector.h"

namespace corvane {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& game_object() const { return *owner_; }
  Transform* parent() const;

  const Vec3& local_position() const { return local_position_; }
  const Quat& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
  void set_local_position(const Vec3& p);
  void set_local_rotation(const Quat& r);
  void set_local_scale(const Vec3& s);
  void set_local_euler_angles(const Vec3& deg) { set_local_rotation(Quat::euler(deg)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossy_scale() const;
  Vec3 euler_angles() const { return rotation().euler_angles(); }
  void set_position(const Vec3& p);
  void set_rotation(const Quat& r);
  void set_euler_angles(const Vec3& deg) { set_rotation(Quat::euler(deg)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  void translate(const Vec3& delta, Space space = Space::Self);
  void rotate(const Vec3& euler_deg, Space space = Space::Self);
  void look_at(const Vec3& target, const Vec3& up = Vec3::up());

  Mat4 local_to_world() const;
  Mat4 world_to_local() const { return local_to_world().inverse(); }
  Vec3 transform_point(const Vec3& p) const;
  Vec3 inverse_transform_point(const Vec3& p) const;
  Vec3 transform_direction(const Vec3& d) const { return rotation() * d; }
  Vec3 inverse_transform_direction(const Vec3& d) const { return rotation().inverse() * d; }

  // Bumped on every change anywhere in the process, so mirrors (physics) know to resync.
  static uint64_t change_epoch() { return epoch_; }
  // Bumped when this transform or any ancestor changes.
  uint64_t version() const;

 private:
  // The world pose, kept until this transform or an ancestor changes (the version says so);
  // computed with the same expressions as ever, so the numbers are the same, only not redone.
  struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  const WorldPose& world_pose() const;
  void touched();

  GameObject* owner_;
  Vec3 local_position_{};
  Quat local_rotation_{};
  Vec3 local_scale_{1, 1, 1};
  uint64_t own_version_ = 0;
  mutable WorldPose world_;
  mutable uint64_t world_version_ = ~uint64_t{0};  // none yet
  // The last answer of version(), and the change and structure epochs it was read at: while
  // neither moved, nothing on the way up changed, so the walk up is not redone.
  mutable uint64_t version_ = 0;
  mutable uint64_t version_epoch_ = 0;
  mutable uint64_t version_structure_ = 0;
  static inline uint64_t epoch_ = 1;
};

}  // namespace corvane
