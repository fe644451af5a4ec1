/*
 * Builds each message's run of handlers, in component order, and files it in a hash table with
 * linear probing. A message nobody answers is stored too, as an empty range, so the types are
 * searched once per message.
 */
#include "engine/runtime/dispatch_layout.h"

#include "engine/runtime/registry.h"

namespace corvane {

DispatchLayout::Range DispatchLayout::add(Name message) {
  if (message.empty()) return {};  // never stored: 0 marks a free slot
  // At most half full, so each probe meets a free slot and ends: 16 slots take 8 messages, the
  // ninth doubles them.
  if ((used_ + 1) * 2 > slots_.size()) grow();
  Range r{static_cast<uint32_t>(handlers_.size()), 0};
  for (size_t i = 0; i < types_.size(); ++i)
    if (const OperationInfo* op = types_[i]->find_operation(message)) {
      handlers_.push_back({static_cast<uint32_t>(i), op});
      ++r.count;
    }
  const size_t mask = slots_.size() - 1;
  size_t i = message.id() & mask;
  while (slots_[i].id != 0) i = (i + 1) & mask;
  slots_[i] = {message.id(), r};
  ++used_;
  return r;
}

void DispatchLayout::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  const size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.id == 0) continue;
    size_t i = s.id & mask;
    while (slots_[i].id != 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

}  // namespace corvane
