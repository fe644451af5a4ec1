#pragma once
// Layer tables: which parts of a folder each part may include. engine/README.md writes the
// engine's for people (with each module's library headers), the build writes it for the link
// checks; game/README.md and app/README.md write theirs for the folders of game/ and app/. All
// are read here so the layering test can hold them against each other and the tree.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::layering {

struct LayerTable {
  std::map<std::string, std::vector<std::string>> uses;             // part -> parts it may use
  std::map<std::string, std::vector<std::string>> library_headers;  // module -> header patterns

  bool has_module(std::string_view module) const;
  bool may_use(std::string_view module, std::string_view used) const;
};

// The markdown table under the "## Layers" heading of a README (`readme` names it in errors).
// Columns: the part, the parts it may use, and with three columns its library headers
// (backticked; a trailing * matches any rest). A dash means none. On a malformed table, returns
// nothing and sets error.
std::optional<LayerTable> parse_readme_table(std::string_view markdown, std::string_view readme,
                                             std::size_t columns, std::string& error);
// engine/README.md's form: module | may use | library headers.
std::optional<LayerTable> parse_readme_table(std::string_view markdown, std::string& error);

bool has_layers_section(std::string_view markdown);

// The build's engine_layers.txt: one "module: used used" line per module.
LayerTable parse_build_table(std::string_view text);

// Whether a header pattern (`SDL.h`, `epoxy/*`) matches an included name.
bool header_matches(std::string_view pattern, std::string_view header);

// A cycle of "may use" arrows as the path that closes it ({"a", "b", "a"}), or empty.
std::vector<std::string> find_cycle(const LayerTable& table);

// What is wrong with a table on its own: a part used but given no row, a cycle.
std::vector<std::string> table_faults(const LayerTable& table, std::string_view readme);

}  // namespace corvane::layering
