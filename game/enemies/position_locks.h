#pragma once
// Lock lists of the position holders. A full list must never hang a request, so random draws
// are bounded and fall back to a scan.
#include <vector>

namespace corvane::game::position_locks {

inline constexpr int kMaxDraws = 32;

inline bool valid(const std::vector<bool>& locks, int i) {
  return i >= 0 && i < static_cast<int>(locks.size());
}
inline bool is_locked(const std::vector<bool>& locks, int i) {
  return valid(locks, i) && locks[i];
}
inline void release(std::vector<bool>& locks, int i) {
  if (valid(locks, i)) locks[i] = false;
}
inline void lock(std::vector<bool>& locks, int i) {
  if (valid(locks, i)) locks[i] = true;
}
bool any_free(const std::vector<bool>& locks);
// A random free index: up to kMaxDraws draws, then the first free one. -1 when all are locked.
int draw_free(const std::vector<bool>& locks);
// The first free index, or -1.
int first_free(const std::vector<bool>& locks);

}  // namespace corvane::game::position_locks
