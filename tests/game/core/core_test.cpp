/*
 * Checks that preference calls go to whichever store is installed and otherwise to a fallback
 * holding its own values, and that sending to the main camera reports whether one was there to
 * receive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/runtime/registry.h"
#include "engine/store/store.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

TEST(Prefs, ForwardsToTheInstalledStoreAndFallsBackWithout) {
  Prefs::reset_fallback();
  Prefs::set_int("k", 1);
  auto installed = Store::open_in_memory();
  Prefs::use(installed.get());
  EXPECT_FALSE(Prefs::has_key("k"));
  Prefs::set_int("k", 2);
  Prefs::set_string("s", "text");
  EXPECT_EQ(installed->get_int("k"), 2);
  EXPECT_EQ(Prefs::get_string("s"), "text");
  // Uninstalling brings the fallback's own 1 back into view; the 2 written in between went to the
  // installed store alone.
  Prefs::use(nullptr);
  EXPECT_EQ(Prefs::get_int("k"), 1);
  EXPECT_EQ(Prefs::get_float("missing", 0.5f), 0.5f);
}

TEST(Lookups, MessagesToAbsentTargetsAreSkipped) {
  testing::TestWorld w;
  EXPECT_FALSE(send_to_main_camera(w.world(), Name("play_click_sound")));
  w->create_object("camera").set_tag(tags::MainCamera);
  EXPECT_TRUE(send_to_main_camera(w.world(), Name("play_click_sound")));
  EXPECT_EQ(w.messages_named("play_click_sound").size(), 1u);
}

}  // namespace
}  // namespace corvane::game
