// A steady frame of the menu scene allocates nothing: localized texts, the coin display, the
// sound switch and the volume of every source are looked at every frame.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "support/alloc_counter.h"

namespace corvane::game::testing {
namespace {

class MenuFrames : public MenuFixture {};

TEST_F(MenuFrames, ASteadyFrameAllocatesNothing) {
  Prefs::set_int("main_menu_tut", 13);
  load("main_menu");
  press("Menu/title_panel/settings_button");
  world_.step(30);  // first lookups and layouts settle
  const long before = allocation_count();
  world_.step(60);
  EXPECT_EQ(allocation_count() - before, 0);
}

}  // namespace
}  // namespace corvane::game::testing
