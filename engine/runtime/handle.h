#pragma once
// Generation-checked handles. A Ref reads null from the moment its target is destroyed.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace corvane {

// Base of everything a Ref can point at (objects and components).
class Handled {
 public:
  Handled();
  virtual ~Handled();
  Handled(const Handled&) = delete;
  Handled& operator=(const Handled&) = delete;

  uint32_t handle_index() const { return index_; }
  uint32_t handle_generation() const { return generation_; }
  bool handle_alive() const;

 protected:
  // Handles read null from now on; memory may live on until the end of the frame.
  void invalidate_handle();

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// Process-wide slot table behind every Ref. Main thread only.
namespace handle_table {
struct Slot {
  Handled* target = nullptr;
  uint32_t generation = 1;
};
namespace detail {
// The table's storage, kept current by handle.cpp, so that a lookup inlines into every Ref read.
// Constant-initialised: valid before any static constructor runs.
inline const Slot* slots = nullptr;
inline uint32_t slot_count = 0;
}  // namespace detail
inline Handled* resolve(uint32_t index, uint32_t generation) {
  if (index >= detail::slot_count) return nullptr;
  const Slot& s = detail::slots[index];
  return s.generation == generation ? s.target : nullptr;
}
size_t live_count();
}  // namespace handle_table

// Checked downcast behind Ref::as; defined with Component (component.h).
template <class U, class From>
U* ref_cast(From* from);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      index_ = target->handle_index();
      generation_ = target->handle_generation();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    Handled* h = raw();
    return h ? static_cast<T*>(h) : nullptr;
  }
  // The target as its base; usable where T is incomplete.
  Handled* raw() const {
    return index_ == 0 ? nullptr : handle_table::resolve(index_, generation_);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return raw() != nullptr; }
  void reset() { index_ = generation_ = 0; }

  // Checked downcast; null when the target is not a U.
  template <class U>
  Ref<U> as() const {
    return Ref<U>(ref_cast<U>(get()));
  }

  // Same target identity, whether alive or not.
  bool same_target(const Ref& o) const {
    return index_ == o.index_ && generation_ == o.generation_;
  }
  friend bool operator==(const Ref& a, const Ref& b) { return a.raw() == b.raw(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.raw() == nullptr; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace corvane
