/*
 * Reads the two written forms of the layer table into the same structure and answers lookups on
 * it. The markdown reader walks the lines to the Layers section, splits each row into cells and
 * each cell into words, and stops with an error at the first bad row. The build reader fills only
 * the uses, leaves library_headers empty and reports no errors, so its caller has to check for an
 * empty result. Names keep the order they were written in.
 */
#include "layer_table.h"

#include <algorithm>
#include <sstream>

namespace corvane::layering {
namespace {

// Dropping '\r' lets files with Windows line endings read the same. The result is a view into the
// argument and lives no longer than it.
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
    // Empty words come from separators in a row: in "`runtime`, `ui`" the comma ends a word and
    // the space after it ends nothing.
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
  flush();
  return out;
}

std::vector<std::string_view> cells(std::string_view row) {
  row = trim(row);
  // Without dropping the outer bars, "| a | b |" would give an empty cell at each end. Empty cells
  // between bars are kept, so the column count stays true.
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
  // Looks only at the module's own list: leave is not passed on through other modules, and an
  // unknown module may use nothing.
  return it != uses.end() && std::ranges::find(it->second, used) != it->second.end();
}

std::optional<LayerTable> parse_readme_table(std::string_view markdown, std::string& error) {
  std::istringstream in{std::string(markdown)};
  std::string line;
  bool in_section = false;
  int row = 0;
  LayerTable table;
  while (std::getline(in, line)) {
    const std::string_view text = trim(line);
    if (text.starts_with("## ")) {
      if (in_section) break;
      in_section = text == "## Layers";
      continue;
    }
    if (!in_section || !text.starts_with('|')) {
      // Text between the heading and the table is passed over; after the first row, any line
      // without a leading bar ends the table.
      if (in_section && row > 0) break;  // the table has ended
      continue;
    }
    ++row;
    // Row numbers in the errors count these two as well, so the first module is row 3.
    if (row <= 2) continue;  // heading and separator rows
    const auto columns = cells(text);
    if (columns.size() != 3) {
      error = "engine/README.md, Layers: row " + std::to_string(row) + " has " +
              std::to_string(columns.size()) + " columns, expected 3";
      return std::nullopt;
    }
    const auto module = words(columns[0]);
    if (module.size() != 1) {
      error = "engine/README.md, Layers: row " + std::to_string(row) + " names no single module";
      return std::nullopt;
    }
    table.uses[module[0]] = words(columns[1]);
    table.library_headers[module[0]] = words(columns[2]);
  }
  if (table.uses.empty()) {
    error = "engine/README.md has no table under '## Layers'";
    return std::nullopt;
  }
  return table;
}

LayerTable parse_build_table(std::string_view text) {
  LayerTable table;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    // "runtime:" still makes an entry, with an empty list; a line without a colon is skipped.
    if (colon == std::string::npos) continue;
    table.uses[std::string(trim(std::string_view(line).substr(0, colon)))] =
        words(std::string_view(line).substr(colon + 1));
  }
  return table;
}

bool header_matches(std::string_view pattern, std::string_view header) {
  if (pattern.ends_with('*')) return header.starts_with(pattern.substr(0, pattern.size() - 1));
  return header == pattern;
}

}  // namespace corvane::layering
