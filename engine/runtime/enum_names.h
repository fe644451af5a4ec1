#pragma once
// Content names of an enumeration, for enum fields in the registry. Content keeps the ints; the
// names are for the schema and for errors, so a typo in a code is caught at load.
//
// Declare the names once, beside the enumeration (found by argument-dependent lookup):
//
//   enum class Door : int32_t { Shut = 0, Open = 1 };
//   constexpr auto enum_names(Door) {
//     using enum Door;
//     return std::to_array<EnumName<Door>>({{Shut, "Shut"}, {Open, "Open"}});
//   }
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace corvane {

template <class E>
struct EnumName {
  E value;
  std::string_view name;
};

// One allowed value of an enum field, as content writes it.
struct EnumValue {
  int32_t value = 0;
  std::string_view name;
};

struct EnumInfo {
  std::vector<EnumValue> values;  // in declaration order

  const EnumValue* find(int32_t v) const {
    for (const EnumValue& e : values)
      if (e.value == v) return &e;
    return nullptr;
  }
  // "Shut (0), Open (1)", for messages.
  std::string allowed() const {
    std::string out;
    for (const EnumValue& e : values) {
      if (!out.empty()) out += ", ";
      out += std::string(e.name) + " (" + std::to_string(e.value) + ")";
    }
    return out;
  }
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  enum_names(e);
};

namespace detail {

template <class Names>
constexpr bool enum_names_distinct(const Names& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].name.empty()) return false;
    for (size_t j = 0; j < i; ++j)
      if (names[j].value == names[i].value || names[j].name == names[i].name) return false;
  }
  return true;
}

}  // namespace detail

// The names of E, built once.
template <NamedEnum E>
const EnumInfo& enum_info_of() {
  static_assert(std::is_same_v<std::underlying_type_t<E>, int32_t>,
                "an enum field holds a content int: give the enumeration int32_t as its type");
  static constexpr auto kNames = enum_names(E{});
  static_assert(!kNames.empty(), "an enum field needs at least one named value");
  static_assert(detail::enum_names_distinct(kNames),
                "enum names must be non-empty, and no name or value may repeat");
  static const EnumInfo info = [] {
    EnumInfo i;
    for (const auto& n : kNames) i.values.push_back({static_cast<int32_t>(n.value), n.name});
    return i;
  }();
  return info;
}

}  // namespace corvane
