#include "engine/runtime/handle.h"

#include <vector>

namespace corvane {

namespace {
struct Slot {
  Handled* target = nullptr;
  uint32_t generation = 1;
};
struct Table {
  std::vector<Slot> slots{Slot{}};  // index 0 means null
  std::vector<uint32_t> free_list;
  size_t live = 0;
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
  }
  Slot& s = t.slots[index_];
  s.target = this;
  generation_ = s.generation;
  ++t.live;
}

Handled::~Handled() { invalidate_handle(); }

bool Handled::handle_alive() const { return handle_table::resolve(index_, generation_) == this; }

void Handled::invalidate_handle() {
  if (index_ == 0) return;
  auto& t = table();
  Slot& s = t.slots[index_];
  if (s.target == this && s.generation == generation_) {
    s.target = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    t.free_list.push_back(index_);
    --t.live;
  }
}

namespace handle_table {
Handled* resolve(uint32_t index, uint32_t generation) {
  auto& t = table();
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  return s.generation == generation ? s.target : nullptr;
}
size_t live_count() { return table().live; }
}  // namespace handle_table

}  // namespace corvane
