/*
 * Does the float arithmetic for points, directions and colours. The types are plain values that
 * own nothing, and the free functions build on their operators, mostly returning a new value.
 * Helpers that divide by a length test for zero first, while the division operators leave that to
 * the caller.
 */
#pragma once
// Small value vectors. +X right, +Y up, +Z forward (left-handed).
#include <cmath>

#include "engine/runtime/mathf.h"

namespace corvane {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares exactly, component by component, so results that differ by rounding are unequal and a
  // NaN component makes a vector unequal even to itself.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  // Enough for comparing distances without a square root: (3, 4) gives 25, to be held against a
  // squared radius.
  float sqr_length() const { return x * x + y * y; }
};
constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}
inline float dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float distance(Vec2 a, Vec2 b) {
  return (a - b).length();
}

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(const Vec3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(const Vec3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  // Index 0 is x and 1 is y; every other index lands on z, so callers keep to 0..2.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqr_length() const { return x * x + y * y + z * z; }
  Vec3 normalized() const {
    float l = length();
    // At a length of 1e-5 or less the result is the zero vector, so callers can't rely on getting
    // length 1.
    return l > 1e-5f ? *this / l : Vec3{};
  }
};
constexpr Vec3 operator*(float s, const Vec3& v) {
  return v * s;
}
constexpr float dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order of arguments sets the sign: right x up gives forward (0, 0, 1), up x right gives back.
// Parallel vectors give zero.
constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(const Vec3& a, const Vec3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(const Vec3& a, const Vec3& b) {
  return (a - b).length();
}
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * clamp01(t);
}
// Values of t outside [0, 1] run past the ends: from x = 0 to x = 10, t = 1.5 gives 15.
inline Vec3 lerp_unclamped(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * t;
}
// Lands exactly on target once within reach.
inline Vec3 move_towards(const Vec3& current, const Vec3& target, float max_delta) {
  Vec3 d = target - current;
  float len = d.length();
  // From x = 0 to x = 10 a max_delta of 3 gives 3; from x = 8 it gives 10. The zero test matters
  // for a negative max_delta, where the division below would otherwise be by zero.
  if (len <= max_delta || len == 0.0f) return target;
  return current + d / len * max_delta;
}
// Unsigned angle in degrees.
inline float angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(from.sqr_length() * to.sqr_length());
  // A zero vector has no direction; the angle is then reported as 0.
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the ratio slightly past 1, where acos returns NaN, hence the clamp.
  return std::acos(clamp(dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}
// Dividing by the squared length lets normal have any length: v (1, 2, 0) with normal (0, 2, 0)
// has dot 4 and sq 4, leaving (1, 0, 0).
inline Vec3 project_on_plane(const Vec3& v, const Vec3& normal) {
  float sq = normal.sqr_length();
  if (sq < 1e-15f) return v;
  return v - normal * (dot(v, normal) / sq);
}
inline Vec3 clamp_magnitude(const Vec3& v, float max_length) {
  float l = v.length();
  // With a limit of 5, (6, 8, 0) has length 10 and becomes (3, 4, 0). The l > 0 test keeps a
  // negative limit from dividing a zero vector by 0.
  return l > max_length && l > 0 ? v / l * max_length : v;
}

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA in [0, 1].
struct Color {
  // A default colour is opaque white, unlike the vectors, which default to zero.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};
// Alpha is blended with the same weight as the colour channels: red to clear at 0.5 gives (0.5, 0,
// 0, 0.5).
inline Color lerp(const Color& a, const Color& b, float t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace corvane
