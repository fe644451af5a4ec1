#pragma once
// Decides once per creation whether the post-release ads and objects are on: from the release
// date onwards, and only for a player past level 2. Once on, it is stored and stays on.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

class ReleaseDateGate : public Component {
  CORVANE_COMPONENT_AS(ReleaseDateGate, "read_date")

 public:
  static void describe(ComponentDescriber<ReleaseDateGate>& d);

  // Authored: content fields, in registration order.
  // The release date.
  int32_t expected_date = 28;
  int32_t expected_month = 5;
  int32_t expected_year = 2016;

  bool released_on(int32_t year, int32_t month, int32_t day) const;

 protected:
  void awake() override;

 private:
  int32_t day_ = 0;
  int32_t month_ = 0;
  // Today, as last read.
  int32_t year_ = 0;
};

}  // namespace corvane::game
