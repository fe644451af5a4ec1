#pragma once
// One number for the state of a world: every live object's path, active flag and transform,
// rounded so that float noise below what a player could see does not count. Two runs that end
// with the same digest ended in the same state, as far as objects go.
#include <cstdint>
#include <string_view>

#include "engine/runtime/world.h"

namespace corvane {

// FNV-1a, 64 bits: stable across builds and platforms of the same endianness.
class Digest {
 public:
  void add(const void* data, size_t size);
  void add(std::string_view text) {
    add_int(static_cast<int64_t>(text.size()));
    add(text.data(), text.size());
  }
  void add_int(int64_t v) { add(&v, sizeof v); }
  // A float rounded to steps of `step`.
  void add_rounded(float v, float step);
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 1469598103934665603ull;
};

// Roots in creation order, each tree depth first: path, own and hierarchy active flags, world
// position (to 1/1000), rotation (quaternion to 1/10000, sign-normalised) and local scale.
void add_world_state(Digest& digest, const World& world);

}  // namespace corvane
