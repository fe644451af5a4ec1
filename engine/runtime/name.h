#pragma once
// Interned names: message, operation and tag names compare as integers.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvane {

class Name {
 public:
  constexpr Name() = default;
  // Interns the text (hashes it once); keep Names, not strings, on hot paths.
  explicit Name(std::string_view text);

  std::string_view str() const;
  constexpr uint32_t id() const { return id_; }
  constexpr bool empty() const { return id_ == 0; }
  constexpr bool operator==(const Name&) const = default;
  constexpr auto operator<=>(const Name&) const = default;

  // Number of names interned so far (ids are 1..count).
  static size_t count();

 private:
  uint32_t id_ = 0;
};

template <size_t N>
struct NameLiteral {
  char text[N];
  constexpr NameLiteral(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

// "make_damage"_n interns once per call site.
template <NameLiteral L>
Name operator""_n() {
  static const Name name{L.view()};
  return name;
}

}  // namespace corvane

template <>
struct std::hash<corvane::Name> {
  size_t operator()(const corvane::Name& n) const noexcept { return n.id(); }
};
