/*
 * Searches a scene's JSON tree in document order and stops at the first match. A node's own
 * components are tested before its children. The result points into the caller's document, so that
 * document must outlive it; no match leaves a null component.
 */
#include "game/enemies/scene_component.h"

namespace corvane::game {

namespace {

void find_in(const nlohmann::json& nodes, const std::string& at, std::string_view type,
             FoundComponent& out) {
  if (!nodes.is_array() || out.component) return;
  for (size_t i = 0; i < nodes.size() && !out.component; ++i) {
    const nlohmann::json& node = nodes[i];
    const std::string here = at + "/" + std::to_string(i);
    if (!node.is_object()) continue;
    if (auto c = node.find("components"); c != node.end() && c->is_array()) {
      for (size_t k = 0; k < c->size(); ++k) {
        const nlohmann::json& comp = (*c)[k];
        if (comp.is_object() && comp.value("type", "") == type) {
          out.component = &comp;
          // For example, "/objects/0/children/2/components/1" when the search began at "/objects".
          out.pointer = here + "/components/" + std::to_string(k);
          return;
        }
      }
    }
    if (auto ch = node.find("children"); ch != node.end())
      find_in(*ch, here + "/children", type, out);
  }
}

}  // namespace

FoundComponent find_scene_component(const nlohmann::json& nodes, const std::string& at,
                                    std::string_view type) {
  FoundComponent out;
  find_in(nodes, at, type, out);
  return out;
}

}  // namespace corvane::game
