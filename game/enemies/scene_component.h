#pragma once
// The content rules' look-up: the first component of a type in a scene document's object tree,
// with its JSON pointer for the error lines.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace corvane::game {

struct FoundComponent {
  const nlohmann::json* component = nullptr;
  std::string pointer;
};

// Depth first from `nodes` (an "objects" or "children" array at `at`).
FoundComponent find_scene_component(const nlohmann::json& nodes, const std::string& at,
                                    std::string_view type);

}  // namespace corvane::game
