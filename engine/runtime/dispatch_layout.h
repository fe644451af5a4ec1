#pragma once
// Who answers each message on objects with one sequence of component types. Objects of the same
// make share one record, so a named message costs one table probe for the object, not one
// lookup per component.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/runtime/name.h"

namespace corvane {

struct ComponentType;
struct OperationInfo;

struct DispatchHandler {
  uint32_t index = 0;  // into the object's components, in order
  const OperationInfo* op = nullptr;
};

class DispatchLayout {
 public:
  explicit DispatchLayout(std::vector<const ComponentType*> types) : types_(std::move(types)) {}

  struct Range {
    uint32_t first = 0;
    uint32_t count = 0;
  };
  // The handlers of message, built the first time it is asked. An index range, not a view: a
  // handler's own send may add messages (and grow the store) while the range is walked.
  Range find(Name message) {
    if (!slots_.empty()) {
      const size_t mask = slots_.size() - 1;
      // Name ids are handed out in sequence, so the low bits already spread them.
      for (size_t i = message.id() & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.id == 0) break;
        if (s.id == message.id()) return s.range;
      }
    }
    return add(message);
  }
  const DispatchHandler& handler(uint32_t i) const { return handlers_[i]; }

 private:
  struct Slot {
    uint32_t id = 0;  // a Name id; 0 marks a free slot
    Range range;
  };
  void grow();
  [[gnu::noinline]] Range add(Name message);

  std::vector<const ComponentType*> types_;
  std::vector<Slot> slots_;  // open addressing, a power of two long
  size_t used_ = 0;
  std::vector<DispatchHandler> handlers_;
};

}  // namespace corvane
