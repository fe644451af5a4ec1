#pragma once
// Rotations. Euler angles are degrees applied Z, then X, then Y.
#include "engine/runtime/vector.h"

namespace corvane {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  static Quat euler(float x_deg, float y_deg, float z_deg);
  static Quat euler(const Vec3& deg) { return euler(deg.x, deg.y, deg.z); }
  static Quat angle_axis(float deg, const Vec3& axis);
  // Rotation whose +Z looks along forward and whose +Y is as close to up as possible.
  static Quat look_rotation(const Vec3& forward, const Vec3& up = Vec3::up());
  static Quat from_to_rotation(const Vec3& from, const Vec3& to);

  // Euler angles in degrees, each in [0, 360).
  Vec3 euler_angles() const;
  Quat normalized() const;
  Quat inverse() const;
  constexpr bool operator==(const Quat&) const = default;
};

Quat operator*(const Quat& a, const Quat& b);
Vec3 operator*(const Quat& q, const Vec3& v);
float dot(const Quat& a, const Quat& b);
// Angle in degrees between two rotations.
float angle(const Quat& a, const Quat& b);
Quat slerp(const Quat& a, const Quat& b, float t);
Quat slerp_unclamped(const Quat& a, const Quat& b, float t);
Quat lerp(const Quat& a, const Quat& b, float t);
Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees);

}  // namespace corvane
