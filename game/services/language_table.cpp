/*
 * Walks the text once, splitting it into lines and each line at its equals signs, and fills the
 * two maps under the same key. A line that cannot be used goes into problems and the walk carries
 * on with the next.
 */
#include "game/services/language_table.h"

namespace corvane::game {

namespace {
std::string with_line_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The pair is consumed whole: "a@@@b" gives a break followed by one "@", and a lone "@" stays.
    if (text[i] == '@' && i + 1 < text.size() && text[i + 1] == '@') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

bool blank(std::string_view line) {
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\r') return false;
  return true;
}
}  // namespace

std::string LanguageLineProblem::text() const {
  return "line " + std::to_string(line) + ": " + why;
}

LanguageTable parse_language_table(std::string_view text,
                                   std::vector<LanguageLineProblem>& problems) {
  LanguageTable table;
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  int number = 0;
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    ++number;
    from = end + 1;
    if (blank(line)) {
      problems.push_back({number, "blank line"});
      continue;
    }
    // Fields after the third are ignored.
    std::string_view fields[3];
    int count = 0;
    size_t at = 0;
    while (count < 3) {
      size_t eq = line.find('=', at);
      // With no further "=" the field takes the rest of the line; "k=a=b=c" gives k, a and b.
      fields[count++] = line.substr(at, eq == std::string_view::npos ? eq : eq - at);
      if (eq == std::string_view::npos) break;
      at = eq + 1;
    }
    if (count < 3) {
      problems.push_back({number, "fewer than 3 fields (key=Chinese=English)"});
      continue;
    }
    std::string key(fields[0]);
    if (table.zh.contains(key)) {
      problems.push_back({number, "key \"" + key + "\" repeated (the first one stays)"});
      continue;
    }
    // Copies the key that the next line moves away, so it has to come first.
    table.zh.emplace(key, with_line_breaks(fields[1]));
    table.en.emplace(std::move(key), with_line_breaks(fields[2]));
  }
  return table;
}

}  // namespace corvane::game
