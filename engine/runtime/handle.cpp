/*
 * Gives each Handled a slot index and generation, which a Ref stores and resolves later. Freed
 * slots are reused, and the generation tells a new occupant from the old one.
 */
#include "engine/runtime/handle.h"

#include <vector>

namespace corvane {

namespace {
using handle_table::Slot;
struct Table {
  Table() { publish(); }
  ~Table() {
    // Lookups after the table is gone see a count of 0 and read null.
    handle_table::detail::slots = nullptr;
    handle_table::detail::slot_count = 0;
  }
  std::vector<Slot> slots{Slot{}};  // index 0 means null
  std::vector<uint32_t> free_list;
  size_t live = 0;
  void publish() {
    handle_table::detail::slots = slots.data();
    handle_table::detail::slot_count = static_cast<uint32_t>(slots.size());
  }
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

Handled::Handled() {
  auto& t = table();
  if (!t.free_list.empty()) {
    index_ = t.free_list.back();
    t.free_list.pop_back();
  } else {
    index_ = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
    // Growth can move the vector's storage, so the inline lookup pointers must be refreshed.
    t.publish();
  }
  Slot& s = t.slots[index_];
  s.target = this;
  generation_ = s.generation;
  ++t.live;
}

Handled::~Handled() {
  invalidate_handle();
}

bool Handled::handle_alive() const {
  return handle_table::resolve(index_, generation_) == this;
}

void Handled::invalidate_handle() {
  if (index_ == 0) return;
  auto& t = table();
  Slot& s = t.slots[index_];
  // Makes a second call harmless, such as the destructor's after an earlier invalidation: the slot
  // is freed once.
  if (s.target == this && s.generation == generation_) {
    s.target = nullptr;
    ++s.generation;
    // Wrapping skips 0, the generation of an empty Ref.
    if (s.generation == 0) s.generation = 1;
    t.free_list.push_back(index_);
    --t.live;
  }
}

namespace handle_table {
size_t live_count() {
  return table().live;
}
}  // namespace handle_table

}  // namespace corvane
