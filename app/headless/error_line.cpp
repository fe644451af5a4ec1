/*
 * Builds the one line shown on stderr. Invalid UTF-8 is escaped first, because the loop then
 * trusts each lead byte for the length of its character. The loop copies whole characters or
 * escapes and remembers the last place where "..." still fits.
 */
#include "app/headless/error_line.h"

#include <cstdio>

#include "engine/store/store.h"

namespace corvane::app {

namespace {

void add_hex(std::string& out, unsigned char b) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  // The high half of the byte comes first: 0x1b gives '1' and 'b', so "\x1b".
  out += kHex[b >> 4];
  out += kHex[b & 0xF];
}

}  // namespace

std::string error_line(std::string_view message) {
  constexpr std::string_view kCut = "...";
  const std::string text = escape_non_utf8(message);
  std::string line = "corvane: ";
  line.reserve(kMostErrorLineChars + 8);
  // Where the line may be cut: after a whole character or a whole escape, with room for "...".
  size_t cut_at = line.size();
  size_t i = 0;
  while (i < text.size() && line.size() <= kMostErrorLineChars) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7f) {
      add_hex(line, b);
      i += 1;
    } else if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      // U+0080..U+009F: terminals read some of them as escapes too.
      add_hex(line, b);
      add_hex(line, static_cast<unsigned char>(text[i + 1]));
      i += 2;
    } else {
      const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      line.append(text, i, n);
      i += n;
    }
    if (line.size() + kCut.size() <= kMostErrorLineChars) cut_at = line.size();
  }
  // A line of exactly 200 bytes stays whole. One byte more and it goes back to cut_at, at most
  // 197, before the dots.
  if (i < text.size() || line.size() > kMostErrorLineChars) {
    line.resize(cut_at);
    line += kCut;
  }
  return line;
}

void print_error(std::string_view message) {
  const std::string line = error_line(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace corvane::app
