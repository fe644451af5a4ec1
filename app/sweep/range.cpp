/*
 * Parses a range by splitting at the first dash and reading each side as a whole number, then
 * checks the limits and the order.
 */
#include "app/sweep/range.h"

#include <charconv>

namespace corvane::app {

namespace {

std::optional<uint64_t> whole(std::string_view text) {
  uint64_t v = 0;
  if (text.empty()) return std::nullopt;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // from_chars reports overflow through ec and stops at the first odd character, so 12x fails
  // because ptr falls short of the end.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

}  // namespace

std::optional<NumberRange> parse_number_range(std::string_view text, uint64_t lo, uint64_t hi,
                                              std::string& error) {
  const size_t dash = text.find('-');
  // Without a dash substr takes the whole text, so 5 becomes 5 to 5; 3- fails on its empty second
  // half.
  const std::optional<uint64_t> first = whole(text.substr(0, dash));
  const std::optional<uint64_t> last =
      dash == std::string_view::npos ? first : whole(text.substr(dash + 1));
  if (!first || !last) {
    error =
        "expected A-B or A, whole numbers from " + std::to_string(lo) + " to " + std::to_string(hi);
    return std::nullopt;
  }
  if (*first < lo || *last > hi) {
    error = "expected numbers from " + std::to_string(lo) + " to " + std::to_string(hi);
    return std::nullopt;
  }
  if (*first > *last) {
    error = "the range runs backwards";
    return std::nullopt;
  }
  return NumberRange{*first, *last};
}

}  // namespace corvane::app
