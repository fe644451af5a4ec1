/*
 * Numbers classes from 0 and grows each answer table on demand, marking ids not yet asked about as
 * Unknown.
 */
#include "engine/runtime/kinship.h"

#include <atomic>

namespace corvane {

uint32_t next_class_id() {
  static std::atomic<uint32_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

bool Kinship::learn(uint32_t class_id, bool is) const {
  if (class_id >= known_.size()) known_.resize(class_id + 1, Unknown);
  known_[class_id] = is ? Yes : No;
  return is;
}

}  // namespace corvane
