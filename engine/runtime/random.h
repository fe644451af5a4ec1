#pragma once
// The process-wide seedable generator, so a seeded run is reproducible.
#include <cstdint>

#include "engine/runtime/vector.h"

namespace corvane {

class Random {
 public:
  static void seed(uint64_t seed);
  // [a, b): b itself never comes; with b <= a the answer is a.
  static int32_t range(int32_t a, int32_t b);
  // [a, b], both ends included.
  static float range(float a, float b);
  // [0, 1].
  static float value();
  static Vec3 inside_unit_sphere();
  static Vec2 inside_unit_circle();
  static Vec3 on_unit_sphere();
  static uint64_t next_u64();
};

}  // namespace corvane
