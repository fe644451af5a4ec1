/*
 * Searches lock lists for a free index, where false means free and -1 reports none.
 */
#include "game/enemies/position_locks.h"

#include "engine/runtime/random.h"

namespace corvane::game::position_locks {

bool any_free(const std::vector<bool>& locks) {
  return first_free(locks) >= 0;
}

int first_free(const std::vector<bool>& locks) {
  for (size_t i = 0; i < locks.size(); ++i)
    if (!locks[i]) return static_cast<int>(i);
  return -1;
}

int draw_free(const std::vector<bool>& locks) {
  const int n = static_cast<int>(locks.size());
  if (n == 0) return -1;
  for (int k = 0; k < kMaxDraws; ++k) {
    int i = Random::range(0, n);
    if (!locks[i]) return i;
  }
  // With 1 free place in 100, 32 draws miss it about 72 times in 100; the scan still finds it.
  return first_free(locks);
}

}  // namespace corvane::game::position_locks
