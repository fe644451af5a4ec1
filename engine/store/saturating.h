#pragma once
// Arithmetic on stored counts (coins, items, armour, levels): a save may hold any int32, so a
// sum past the range stops at its end instead of wrapping (which is undefined for int32).
#include <cstdint>
#include <limits>

namespace corvane {

constexpr int32_t clamp_to_int32(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}

constexpr int32_t saturating_add(int32_t a, int32_t b) {
  return clamp_to_int32(int64_t{a} + int64_t{b});
}

constexpr int32_t saturating_sub(int32_t a, int32_t b) {
  return clamp_to_int32(int64_t{a} - int64_t{b});
}

// The product of two int32 always fits in int64.
constexpr int32_t saturating_mul(int32_t a, int32_t b) {
  return clamp_to_int32(int64_t{a} * int64_t{b});
}

}  // namespace corvane
