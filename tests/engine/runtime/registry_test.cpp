// Field records the registry builds from describe(): enum fields carry their names and store
// through the enumeration.
#include "engine/runtime/registry.h"

#include <gtest/gtest.h>

namespace corvane::testing {
namespace {

// The values have a gap, a negative and no sorted order, so a value can't be mistaken for a
// position in the list.
enum class Lamp : int32_t { Off = 0, Dim = 5, Bright = -2 };
// The unnamed parameter only picks this overload by its type. The order written here is the order
// in which the names are kept and listed.
constexpr auto enum_names(Lamp) {
  using enum Lamp;
  return std::to_array<EnumName<Lamp>>({{Off, "Off"}, {Dim, "Dim"}, {Bright, "Bright"}});
}

struct LampHolder : Component {
  CORVANE_COMPONENT(LampHolder)
 public:
  static void describe(ComponentDescriber<LampHolder>& d) {
    // The strings are the keys that find_field looks up, and the tests below use them.
    d.field<&LampHolder::count>("count").field<&LampHolder::lamp>("lamp").field<&LampHolder::lamps>(
        "lamps");
  }
  int32_t count = 0;
  Lamp lamp = Lamp::Off;
  std::vector<Lamp> lamps;
};

// element_kind is compared only for lists, so its value in the other rows has no effect. named is
// also true for a list whose elements are enums.
struct KindCase {
  const char* field;
  FieldKind kind;
  FieldKind element_kind;
  bool named;
};

class FieldRecords : public ::testing::TestWithParam<KindCase> {};

TEST_P(FieldRecords, KnowTheirKindAndNames) {
  const KindCase& c = GetParam();
  const FieldInfo* f = type_of<LampHolder>().find_field(c.field);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->kind, c.kind);
  if (c.kind == FieldKind::List) {
    EXPECT_EQ(f->element_kind, c.element_kind);
  }
  // The names and the store function come as a pair: an enum field has both, a plain int has
  // neither.
  EXPECT_EQ(f->enumeration != nullptr, c.named);
  EXPECT_EQ(f->store_enum != nullptr, c.named);
  if (c.named) {
    // Compares addresses, so the field must point to the one shared record of the enum and not to
    // a copy.
    EXPECT_EQ(f->enumeration, &enum_info_of<Lamp>());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FieldRecords,
                         ::testing::Values(KindCase{"count", FieldKind::Int, FieldKind::Int, false},
                                           KindCase{"lamp", FieldKind::Enum, FieldKind::Int, true},
                                           KindCase{"lamps", FieldKind::List, FieldKind::Enum,
                                                    true}),
                         [](const auto& test_case) { return std::string(test_case.param.field); });

TEST(EnumFields, NamesKeepDeclarationOrderAndFindByValue) {
  const EnumInfo& info = enum_info_of<Lamp>();
  ASSERT_EQ(info.values.size(), 3u);
  EXPECT_EQ(info.values[1].name, "Dim");
  EXPECT_EQ(info.values[1].value, 5);
  ASSERT_NE(info.find(-2), nullptr);
  EXPECT_EQ(info.find(-2)->name, "Bright");
  // 1 is the position of Dim but no value of the enum, so the search must go by value.
  EXPECT_EQ(info.find(1), nullptr);
  EXPECT_EQ(info.allowed(), "Off (0), Dim (5), Bright (-2)");
  EXPECT_EQ(field_kind_name(FieldKind::Enum), "enum");
}

TEST(EnumFields, StoreWritesTheFieldAndListElements) {
  LampHolder fx;
  const FieldInfo* lamp = type_of<LampHolder>().find_field("lamp");
  ASSERT_NE(lamp, nullptr);
  // The field is reached through an untyped address, and the integer 5 is stored as Lamp::Dim.
  lamp->store_enum(lamp->address(fx), 5);
  EXPECT_EQ(fx.lamp, Lamp::Dim);

  const FieldInfo* lamps = type_of<LampHolder>().find_field("lamps");
  ASSERT_NE(lamps, nullptr);
  void* list = lamps->address(fx);
  // The list must have two elements before element 1 can be addressed. Element 0 is never written
  // and stays at Off, the zero value.
  lamps->list_resize(list, 2);
  lamps->store_enum(lamps->list_element(list, 1), -2);
  EXPECT_EQ(fx.lamps, (std::vector<Lamp>{Lamp::Off, Lamp::Bright}));
}

}  // namespace
}  // namespace corvane::testing
