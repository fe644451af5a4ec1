#pragma once
// Lookups by C++ type without walking RTTI each call. Every class asked about gets a small dense
// id on first use; every component type keeps a table of the classes it is an instance of, filled
// on the first query of each class (one dynamic_cast per type and class, ever) and read by index
// after that. Main thread only, like the rest of the object model.
#include <cstdint>
#include <vector>

namespace corvane {

uint32_t next_class_id();

// The id of class T; stable for the life of the process, independent of any registry name.
template <class T>
uint32_t class_id() {
  static const uint32_t id = next_class_id();
  return id;
}

class Kinship {
 public:
  enum Answer : int8_t { Unknown = -1, No = 0, Yes = 1 };
  Answer find(uint32_t class_id) const {
    return class_id < known_.size() ? static_cast<Answer>(known_[class_id]) : Unknown;
  }
  // Records the answer of the one slow check, and returns it.
  bool learn(uint32_t class_id, bool is) const;

 private:
  mutable std::vector<int8_t> known_;
};

}  // namespace corvane
