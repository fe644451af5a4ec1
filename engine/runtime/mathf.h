#pragma once
// Scalar helpers with the game's conventions.
#include <algorithm>
#include <cmath>

namespace corvane {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

// The minimum is checked first, so lo > hi is defined: values below lo give lo, others above hi
// give hi.
template <typename T>
constexpr T clamp(T value, T lo, T hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}
inline float clamp01(float v) {
  return clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
  return a + (b - a) * clamp01(t);
}
inline float lerp_unclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float inverse_lerp(float a, float b, float v) {
  return a == b ? 0.0f : clamp01((v - a) / (b - a));
}

// Steps toward target by at most max_delta and lands exactly on it.
inline float move_towards(float current, float target, float max_delta) {
  if (std::fabs(target - current) <= max_delta) return target;
  return current + (target > current ? max_delta : -max_delta);
}

// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float delta_angle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
inline float lerp_angle(float a, float b, float t) {
  return a + delta_angle(a, b) * clamp01(t);
}
inline float move_towards_angle(float current, float target, float max_delta) {
  float d = delta_angle(current, target);
  if (-max_delta < d && d < max_delta) return target;
  return move_towards(current, current + d, max_delta);
}
inline float smooth_step(float from, float to, float t) {
  t = clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}
inline float repeat(float t, float length) {
  return length <= 0.0f ? 0.0f : clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float ping_pong(float t, float length) {
  t = repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
inline bool approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}
inline float sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace corvane
