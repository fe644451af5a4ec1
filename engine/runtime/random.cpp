/*
 * Draws random numbers and points from one generator shared by the whole process. Every helper
 * ends in Generator::next, so each call advances the same sequence and the order of calls decides
 * the results.
 */
#include "engine/runtime/random.h"

#include <cmath>

namespace corvane {

namespace {
// xoshiro256** seeded through splitmix64.
struct Generator {
  // Must not be all zero, or next would return 0 forever; seed overwrites all four words.
  uint64_t s[4];
  void seed(uint64_t x) {
    for (auto& word : s) {
      x += 0x9e3779b97f4a7c15ULL;
      uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      word = z ^ (z >> 31);
    }
  }
  static uint64_t rotl(uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }
  uint64_t next() {
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
  }
};

Generator& gen() {
  static Generator g = [] {
    Generator x;
    // A fixed seed makes runs repeat even if Random::seed is never called.
    x.seed(0x5eed);
    return x;
  }();
  return g;
}
}  // namespace

void Random::seed(uint64_t seed) {
  gen().seed(seed);
}
uint64_t Random::next_u64() {
  return gen().next();
}

int32_t Random::range(int32_t a, int32_t b) {
  if (b <= a) return a;
  // Widened to 64 bits because b - a can overflow int32_t.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int32_t>(a + static_cast<int64_t>(gen().next() % span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 steps, so 1 can come up.
  return static_cast<float>(gen().next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float a, float b) {
  return a + (b - a) * value();
}

Vec3 Random::inside_unit_sphere() {
  // Points outside the sphere are redrawn, so the number of draws varies; about 52 in 100 are
  // kept.
  for (;;) {
    Vec3 v{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
    if (v.x * v.x + v.y * v.y + v.z * v.z <= 1) return v;
  }
}

Vec2 Random::inside_unit_circle() {
  for (;;) {
    Vec2 v{range(-1.f, 1.f), range(-1.f, 1.f)};
    if (v.x * v.x + v.y * v.y <= 1) return v;
  }
}

Vec3 Random::on_unit_sphere() {
  for (;;) {
    Vec3 v = inside_unit_sphere();
    float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Very short vectors are redrawn to avoid dividing by almost zero.
    if (len > 1e-4f) return {v.x / len, v.y / len, v.z / len};
  }
}

}  // namespace corvane
