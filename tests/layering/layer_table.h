#pragma once
// The engine's layer table: which modules each module may include, and which library headers it
// may include. engine/README.md writes it for people, the build writes it for the link checks;
// both are read here so the layering test can hold them against each other and the tree.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::layering {

struct LayerTable {
  std::map<std::string, std::vector<std::string>> uses;             // module -> modules it may use
  std::map<std::string, std::vector<std::string>> library_headers;  // module -> header patterns

  bool has_module(std::string_view module) const;
  bool may_use(std::string_view module, std::string_view used) const;
};

// The markdown table under the "## Layers" heading of engine/README.md. Columns: module, the
// modules it may use, its library headers (backticked; a trailing * matches any rest). A dash
// means none. On a malformed table, returns nothing and sets error.
std::optional<LayerTable> parse_readme_table(std::string_view markdown, std::string& error);

// The build's engine_layers.txt: one "module: used used" line per module.
LayerTable parse_build_table(std::string_view text);

// Whether a header pattern (`SDL.h`, `epoxy/*`) matches an included name.
bool header_matches(std::string_view pattern, std::string_view header);

}  // namespace corvane::layering
