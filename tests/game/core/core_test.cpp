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
  Prefs::use(nullptr);
  EXPECT_EQ(Prefs::get_int("k"), 1);
  EXPECT_EQ(Prefs::get_float("missing", 0.5f), 0.5f);
}

class Lists : public Component {
  CORVANE_COMPONENT(Lists)
 public:
  static void describe(ComponentDescriber<Lists>& d) {
    d.field<&Lists::ints>("ints").field<&Lists::floats>("floats").field<&Lists::one>("one");
  }
  std::vector<int32_t> ints{4, 5, 6};
  std::vector<float> floats{1.5f};
  int32_t one = 9;
};

struct EntryCase {
  const char* field;
  int32_t index;
  int32_t value;
};

class IntListEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(IntListEntry, MissingOrOutOfRangeReadsZero) {
  testing::TestWorld w;
  auto* lists = w->create_object("lists").add_component<Lists>();
  EXPECT_EQ(int_list_entry(*lists, GetParam().field, GetParam().index), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, IntListEntry,
                         ::testing::Values(EntryCase{"ints", 0, 4}, EntryCase{"ints", 2, 6},
                                           EntryCase{"ints", 3, 0}, EntryCase{"ints", -1, 0},
                                           EntryCase{"floats", 0, 0}, EntryCase{"one", 0, 0},
                                           EntryCase{"nothing", 0, 0}));

TEST(Lookups, ComponentByTypeNameSeesActiveObjectsOnly) {
  testing::TestWorld w;
  GameObject& hidden = w->create_object("hidden");
  hidden.add_component<Lists>();
  hidden.set_active(false);
  EXPECT_EQ(find_component_by_type_name(w.world(), "Lists"), nullptr);
  GameObject& parent = w->create_object("parent");
  auto* shown = w->create_object("child", &parent).add_component<Lists>();
  EXPECT_EQ(find_component_by_type_name(w.world(), "Lists"), shown);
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
