#pragma once
// Turning a soldier toward what it shoots at: about the vertical only, so a soldier below a
// raised player does not tilt.
#include "engine/runtime/quaternion.h"
#include "engine/runtime/transform.h"

namespace corvane::game::facing {

inline void turn_to(Transform& t, const Vec3& target) {
  Vec3 d = target - t.position();
  d.y = 0;
  if (d.sqr_length() > 1e-8f) t.set_rotation(Quat::look_rotation(d));
}

// Degrees between the level forward direction of t and the level direction to target.
inline float off_angle(const Transform& t, const Vec3& target) {
  Vec3 f = t.forward();
  Vec3 d = target - t.position();
  f.y = 0;
  d.y = 0;
  return angle(f, d);
}

}  // namespace corvane::game::facing
