/*
 * Keeps the registered asset kinds in one process-wide list, searched in order by kind name; the
 * first registration of a name wins.
 */
#include "engine/runtime/asset_kinds.h"

#include "engine/runtime/log.h"

namespace corvane {

namespace {
std::vector<AssetKind>& table() {
  // Built on first use, so registrations in other files' static initialisers work in whatever
  // order they run.
  static std::vector<AssetKind> kinds;
  return kinds;
}
}  // namespace

void AssetKinds::add(const AssetKind& kind) {
  for (const auto& k : table())
    if (k.kind == kind.kind) {
      log_engine("runtime", "asset kind registered twice: " + std::string(kind.kind));
      return;
    }
  table().push_back(kind);
}

const AssetKind* AssetKinds::find(std::string_view kind) {
  for (const auto& k : table())
    if (k.kind == kind) return &k;
  return nullptr;
}

const std::vector<AssetKind>& AssetKinds::all() {
  return table();
}

}  // namespace corvane
