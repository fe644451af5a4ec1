// Cached reads run every frame, so they must not allocate.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/store/store.h"
#include "support/alloc_counter.h"

namespace corvane {
namespace {

TEST(StoreAllocation, CachedReadsDoNotAllocate) {
  auto store = Store::open_in_memory();
  // Keys longer than any small-string buffer, so a temporary std::string would allocate.
  const std::string int_key = "weapon_6_stability_level_for_the_current_mission";
  const std::string float_key = "look_sensitivity_chosen_on_the_settings_panel";
  const std::string text_key = "language_chosen_on_the_settings_panel_last_time";
  store->set_int(int_key, 3);
  store->set_float(float_key, 0.5f);
  store->set_string(text_key, "a text long enough to live outside any small buffer");

  const long before = allocation_count();
  int32_t sum = 0;
  float fsum = 0;
  size_t chars = 0;
  for (int i = 0; i < 100; ++i) {
    sum += store->get_int(int_key, 0);
    sum += store->get_int("a_key_that_was_never_written_by_anyone_at_all", 1);
    sum += store->has_key(text_key);
    fsum += store->get_float(float_key, 0.0f);
    fsum += store->get_float(int_key, 2.0f);  // wrong type
    chars += store->peek_string(text_key).size();
  }
  EXPECT_EQ(allocation_count() - before, 0);
  EXPECT_EQ(sum, 500);
  EXPECT_EQ(fsum, 250.0f);
  EXPECT_EQ(chars, 5100u);
}

}  // namespace
}  // namespace corvane
