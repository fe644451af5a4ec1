/*
 * Keeps keyframes sorted by time and blends neighbours with cubic Hermite weights. The constructor
 * and add_key keep the order that evaluate's binary search relies on.
 */
#include "engine/runtime/curve.h"

#include <algorithm>

namespace corvane {

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time stay in the order given; add_key likewise inserts after its
  // equals.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return Curve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

Curve Curve::constant(float value) {
  return Curve({{0, value, 0, 0}});
}

void Curve::add_key(const Keyframe& k) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                             [](float t, const Keyframe& key) { return t < key.time; });
  keys_.insert(at, k);
}

float Curve::evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // t lies strictly between the end keys here, so hi has a key before it and is never end().
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                             [](float x, const Keyframe& key) { return x < key.time; });
  const Keyframe& b = *hi;
  const Keyframe& a = *(hi - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float s = (t - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are per unit of time, so span rescales them to s. linear(0, 0, 2, 10) at t = 0.5 has
  // s = 0.25 and gives 1.40625 + 1.5625 - 0.46875 = 2.5.
  return h00 * a.value + h10 * span * a.out_tangent + h01 * b.value + h11 * span * b.in_tangent;
}

}  // namespace corvane
