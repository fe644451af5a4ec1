/*
 * Builds, combines, converts and interpolates rotations held as quaternions. The constructors go
 * through angle_axis or from_basis, and the product of two quaternions applies the right-hand one
 * first, an order that euler and euler_angles both depend on. The vector product and euler_angles
 * use formulas that hold for unit quaternions, so the builders and blends return normalized
 * results. Since q and -q are the same rotation, angle and the blends deal with the sign before
 * measuring or mixing.
 */
#include "engine/runtime/quaternion.h"

#include <cmath>

namespace corvane {

namespace {
// fmod keeps the sign, so -90 becomes 270. A tiny negative such as -0.000001 rounds to exactly 360
// when 360 is added, and the last test turns that into 0.
float wrap_degrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

// Columns are the rotated basis vectors.
Quat from_basis(const Vec3& x, const Vec3& y, const Vec3& z) {
  float m00 = x.x, m01 = y.x, m02 = z.x;
  float m10 = x.y, m11 = y.y, m12 = z.y;
  float m20 = x.z, m21 = y.z, m22 = z.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by a component known to be large, to avoid a root near zero. A half turn
  // about Y has diagonal (-1, 1, -1) and trace -1, so the m11 branch runs with s = 4 and gives (0,
  // 1, 0, 0).
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}
}  // namespace

Quat Quat::angle_axis(float deg, const Vec3& axis) {
  Vec3 n = axis.normalized();
  float h = deg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(float x_deg, float y_deg, float z_deg) {
  return angle_axis(y_deg, Vec3::up()) * angle_axis(x_deg, Vec3::right()) *
         angle_axis(z_deg, Vec3::forward());
}

Quat Quat::look_rotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = forward.normalized();
  if (f.sqr_length() == 0.0f) return identity();
  Vec3 r = cross(up, f);
  // A zero up vector also ends here, because its cross product is zero as well.
  if (r.sqr_length() < 1e-10f) {
    // Looking straight along up: any perpendicular right will do.
    r = cross(std::fabs(f.y) < 0.99f ? Vec3::up() : Vec3::forward(), f);
  }
  r = r.normalized();
  Vec3 u = cross(f, r);
  return from_basis(r, u, f);
}

Quat Quat::from_to_rotation(const Vec3& from, const Vec3& to) {
  Vec3 a = from.normalized(), b = to.normalized();
  float d = dot(a, b);
  if (d > 0.999999f) return identity();
  // For opposite vectors both the cross product and 1 + d vanish, leaving no axis, so a half turn
  // about some perpendicular is used.
  if (d < -0.999999f) {
    Vec3 axis = cross(Vec3::right(), a);
    if (axis.sqr_length() < 1e-6f) axis = cross(Vec3::up(), a);
    return angle_axis(180.0f, axis);
  }
  Vec3 c = cross(a, b);
  // Normalizing (cross, 1 + dot) halves the angle without trigonometry: at 90 degrees the parts
  // have lengths 1 and 1, which become 0.707 and 0.707.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Vec3 Quat::euler_angles() const {
  // Matrix elements of R = Ry * Rx * Rz.
  float r12 = 2.0f * (y * z - w * x);
  // Rounding can push the sine just past 1, where asin would return NaN.
  float sx = clamp(-r12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  // Within about 0.8 degrees of straight up or down, Y and Z turn about nearly the same line, so Z
  // is set to 0 and Y takes the whole turn.
  if (std::fabs(sx) < 0.9999f) {
    float r02 = 2.0f * (x * z + w * y);
    float r22 = 1.0f - 2.0f * (x * x + y * y);
    float r10 = 2.0f * (x * y + w * z);
    float r11 = 1.0f - 2.0f * (x * x + z * z);
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    float r20 = 2.0f * (x * z - w * y);
    float r00 = 1.0f - 2.0f * (y * y + z * z);
    ey = std::atan2(-r20, r00);
    ez = 0.0f;
  }
  return {wrap_degrees(ex * kRad2Deg), wrap_degrees(ey * kRad2Deg), wrap_degrees(ez * kRad2Deg)};
}

Quat Quat::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return identity();
  return {x / l, y / l, z / l, w / l};
}

Quat Quat::inverse() const {
  float n = x * x + y * y + z * z + w * w;
  // Dividing by the squared length also inverts quaternions that are not unit length; one near
  // zero gives identity instead of a division by zero.
  if (n < 1e-12f) return identity();
  return {-x / n, -y / n, -z / n, w / n};
}

Quat operator*(const Quat& a, const Quat& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(const Quat& q, const Vec3& v) {
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

float dot(const Quat& a, const Quat& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float angle(const Quat& a, const Quat& b) {
  float d = std::fabs(dot(a.normalized(), b.normalized()));
  // Differences below about 0.16 degrees come out as exactly 0, which makes rotate_towards finish
  // on its target.
  return d > 0.999999f ? 0.0f : std::acos(std::fmin(d, 1.0f)) * 2.0f * kRad2Deg;
}

Quat slerp_unclamped(const Quat& a, const Quat& b_in, float t) {
  Quat b = b_in;
  float d = dot(a, b);
  // Negating b keeps its rotation but makes the blend take the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal inputs sin(theta) is close to 0 and the division below would lose precision,
  // so a straight blend is used.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

Quat slerp(const Quat& a, const Quat& b, float t) {
  return slerp_unclamped(a, b, clamp01(t));
}

Quat lerp(const Quat& a, const Quat& b_in, float t) {
  t = clamp01(t);
  Quat b = dot(a, b_in) < 0 ? Quat{-b_in.x, -b_in.y, -b_in.z, -b_in.w} : b_in;
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
              a.w + (b.w - a.w) * t}
      .normalized();
}

Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees) {
  float total = angle(from, to);
  // With 90 degrees to go and a limit of 30, t is 1/3. The zero test also prevents a division by
  // zero when the limit is negative.
  if (total == 0.0f || total <= max_degrees) return to;
  return slerp_unclamped(from, to, max_degrees / total);
}

}  // namespace corvane
