#pragma once
// Editor curves: keyframes with tangents, evaluated piecewise by cubic Hermite.
#include <vector>

namespace corvane {

struct Keyframe {
  float time = 0;
  float value = 0;
  float in_tangent = 0;
  float out_tangent = 0;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);
  static Curve linear(float t0, float v0, float t1, float v1);
  static Curve constant(float value);

  // Clamps to the first and last keys outside their range; an empty curve reads 0.
  float evaluate(float t) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  void add_key(const Keyframe& k);

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace corvane
