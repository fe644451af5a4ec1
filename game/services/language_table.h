#pragma once
// The two-language text table: lines of "key=Chinese=English", separated by line feeds.
// "@@" inside a text stands for a line break and is turned into one here.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane::game {

// Lookups by string_view without building a string.
struct TextKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TextMap = std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;

struct LanguageTable {
  TextMap zh;
  TextMap en;
};

// A line that was left out, and why.
struct LanguageLineProblem {
  int line = 0;  // 1-based
  std::string why;
  std::string text() const;
};

// Every well-formed line fills both languages. A line with fewer than three fields, a blank
// line or a repeated key is reported and skipped; the first of repeated keys wins. Fields after
// the third are ignored. One line feed at the very end closes the last line.
LanguageTable parse_language_table(std::string_view text,
                                   std::vector<LanguageLineProblem>& problems);

}  // namespace corvane::game
