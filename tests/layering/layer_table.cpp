/*
 * Reads a README's markdown table or the build's plain lines into the same LayerTable form, and
 * answers questions about the result. parse_readme_table cuts rows with cells and their contents
 * with words, and gives up at the first malformed row with a message; parse_build_table skips
 * lines without a colon and reports nothing. table_faults then examines a finished table, using
 * find_cycle for loops. The table owns its strings, so the parsed text need not outlive it.
 */
#include "layer_table.h"

#include <algorithm>
#include <sstream>

namespace corvane::layering {
namespace {

// The result is a view into s. Dropping \r matters for files with CRLF line ends, since getline
// leaves it on the line.
std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Words of a cell, with backticks and commas dropped; a dash alone is no word.
std::vector<std::string> words(std::string_view cell) {
  std::vector<std::string> out;
  std::string word;
  auto flush = [&] {
    // Only a whole word can be a dash, so "a-b" is kept. The empty check absorbs doubled
    // separators: "`a`, `b`" flushes twice between its words and gives a and b.
    if (!word.empty() && word != "-" && word != "\u2014") out.push_back(word);
    word.clear();
  };
  for (const char c : cell) {
    if (c == ' ' || c == ',' || c == '\t') {
      flush();
    } else if (c != '`') {
      word += c;
    }
  }
  // The last word has no separator behind it to flush it.
  flush();
  return out;
}

std::vector<std::string_view> cells(std::string_view row) {
  row = trim(row);
  // Without dropping the outer bars there would be an empty cell at each end. "| a | b, c | - |"
  // gives "a", "b, c" and "-", all views into the caller's row.
  if (row.starts_with('|')) row.remove_prefix(1);
  if (row.ends_with('|')) row.remove_suffix(1);
  std::vector<std::string_view> out;
  for (std::size_t start = 0;;) {
    const auto bar = row.find('|', start);
    out.push_back(trim(row.substr(start, bar == std::string_view::npos ? bar : bar - start)));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

}  // namespace

bool LayerTable::has_module(std::string_view module) const {
  return uses.contains(std::string(module));
}

bool LayerTable::may_use(std::string_view module, std::string_view used) const {
  const auto it = uses.find(std::string(module));
  // A module without a row may use nothing. Use of itself is not implied either, so callers must
  // allow that case beforehand.
  return it != uses.end() && std::ranges::find(it->second, used) != it->second.end();
}

bool has_layers_section(std::string_view markdown) {
  std::istringstream in{std::string(markdown)};
  std::string line;
  while (std::getline(in, line))
    if (trim(line) == "## Layers") return true;
  return false;
}

std::optional<LayerTable> parse_readme_table(std::string_view markdown, std::string_view readme,
                                             std::size_t columns, std::string& error) {
  std::istringstream in{std::string(markdown)};
  std::string line;
  bool in_section = false;
  int row = 0;
  LayerTable table;
  const std::string where = std::string(readme) + ", Layers: row ";
  while (std::getline(in, line)) {
    const std::string_view text = trim(line);
    // A deeper heading such as "### " does not match, so it neither opens nor closes the section.
    if (text.starts_with("## ")) {
      if (in_section) break;
      in_section = text == "## Layers";
      continue;
    }
    if (!in_section || !text.starts_with('|')) {
      // Text ahead of the table is skipped, but the first other line after it ends the reading, so
      // a second table in the section is ignored.
      if (in_section && row > 0) break;  // the table has ended
      continue;
    }
    ++row;
    const auto cell = cells(text);
    // The heading and separator rows are held to the column count too, and they count in the
    // reported row number: the first part is row 3.
    if (cell.size() != columns) {
      error = where + std::to_string(row) + " has " + std::to_string(cell.size()) +
              " columns, expected " + std::to_string(columns);
      return std::nullopt;
    }
    if (row <= 2) continue;  // heading and separator rows
    const auto part = words(cell[0]);
    if (part.size() != 1) {
      error = where + std::to_string(row) + " names no single part";
      return std::nullopt;
    }
    // Without this check the assignment below would silently replace the earlier row.
    if (table.uses.contains(part[0])) {
      error = where + std::to_string(row) + " names " + part[0] + " a second time";
      return std::nullopt;
    }
    table.uses[part[0]] = words(cell[1]);
    // An entry is made even with two columns, so both maps hold the same parts.
    table.library_headers[part[0]] = columns > 2 ? words(cell[2]) : std::vector<std::string>{};
  }
  // Reached with no section, no table, or a table of heading rows only.
  if (table.uses.empty()) {
    error = std::string(readme) + " has no table under '## Layers'";
    return std::nullopt;
  }
  return table;
}

std::optional<LayerTable> parse_readme_table(std::string_view markdown, std::string& error) {
  return parse_readme_table(markdown, "engine/README.md", 3, error);
}

LayerTable parse_build_table(std::string_view text) {
  LayerTable table;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    // "a: b c" gives a the list b, c. "a:" gives an empty list, which still counts as a row; a
    // repeated module keeps its last line.
    table.uses[std::string(trim(std::string_view(line).substr(0, colon)))] =
        words(std::string_view(line).substr(colon + 1));
  }
  return table;
}

bool header_matches(std::string_view pattern, std::string_view header) {
  if (pattern.ends_with('*')) return header.starts_with(pattern.substr(0, pattern.size() - 1));
  return header == pattern;
}

std::vector<std::string> find_cycle(const LayerTable& table) {
  // Depth first along the arrows; meeting a part still on the path closes a cycle.
  enum class Mark { Open, OnPath, Done };
  std::map<std::string, Mark> mark;
  std::vector<std::string> path;
  std::vector<std::string> cycle;
  // A lambda cannot name itself, so it receives itself as self. It returns true as soon as cycle
  // is filled, which ends the whole search.
  auto visit = [&](auto& self, const std::string& part) -> bool {
    mark[part] = Mark::OnPath;
    path.push_back(part);
    if (const auto it = table.uses.find(part); it != table.uses.end()) {
      for (const auto& used : it->second) {
        const Mark m = mark.contains(used) ? mark[used] : Mark::Open;
        if (m == Mark::OnPath) {
          // The way into the loop is cut off: with path a, b, c and c using b, the cycle is b, c,
          // b.
          cycle.assign(std::ranges::find(path, used), path.end());
          cycle.push_back(used);
          return true;
        }
        if (m == Mark::Open && self(self, used)) return true;
      }
    }
    path.pop_back();
    // A finished part led to no cycle, so later arrows to it need not be followed again.
    mark[part] = Mark::Done;
    return false;
  };
  for (const auto& [part, uses] : table.uses) {
    if (!mark.contains(part) && visit(visit, part)) return cycle;
  }
  return {};
}

std::vector<std::string> table_faults(const LayerTable& table, std::string_view readme) {
  std::vector<std::string> faults;
  for (const auto& [part, uses] : table.uses) {
    for (const auto& used : uses) {
      if (!table.has_module(used)) {
        faults.push_back(std::string(readme) + ", Layers: " + part + " uses " + used +
                         ", which has no row");
      }
    }
  }
  // At most one cycle is named, the first one found, written like "a -> b -> a".
  if (const auto cycle = find_cycle(table); !cycle.empty()) {
    std::string arrows;
    for (const auto& part : cycle) arrows += (arrows.empty() ? "" : " -> ") + part;
    faults.push_back(std::string(readme) + ", Layers: a cycle, " + arrows);
  }
  return faults;
}

}  // namespace corvane::layering
