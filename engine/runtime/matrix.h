#pragma once
// Column-major 4x4 matrices, as OpenGL reads them.
#include "engine/runtime/quaternion.h"

namespace corvane {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 identity() { return {}; }
  static Mat4 trs(const Vec3& t, const Quat& r, const Vec3& s);
  // Left-handed perspective looking down +Z, mapped to OpenGL clip space.
  static Mat4 perspective(float fov_y_deg, float aspect, float near_plane, float far_plane);
  static Mat4 orthographic(float left, float right, float bottom, float top, float near_plane,
                           float far_plane);
  Mat4 inverse() const;
  Vec3 transform_point(const Vec3& p) const;
  Vec3 transform_direction(const Vec3& d) const;
  Vec4 operator*(const Vec4& v) const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace corvane
