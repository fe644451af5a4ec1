#pragma once
// Small helpers the autopilot's files share: view angles as the autopilot measures them, and
// reading the HUD as a player would.
#include <cmath>
#include <cstdlib>

#include "engine/runtime/game_object.h"
#include "engine/runtime/handle.h"
#include "engine/runtime/mathf.h"
#include "engine/ui/text.h"

namespace corvane::app::autopilot_util {

inline float wrap_degrees(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}
inline float yaw_of(const Vec3& v) {
  return std::atan2(v.x, v.z) * kRad2Deg;
}
inline float pitch_of(const Vec3& v) {
  return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * kRad2Deg;
}
// A count as the HUD shows it; anything unreadable counts as none.
inline int shown_count(const Ref<Text>& text) {
  const Text* t = text.get();
  if (!t || !t->game_object().active_in_hierarchy()) return 0;
  char* end = nullptr;
  const long n = std::strtol(t->text.c_str(), &end, 10);
  return end == t->text.c_str() ? 0 : static_cast<int>(n);
}
inline bool usable(const Ref<GameObject>& o) {
  return o && o->active_in_hierarchy();
}

}  // namespace corvane::app::autopilot_util
