#pragma once
// Baked nav meshes: a built mesh is written to a folder, keyed by a hash of its layout's
// geometry and build settings, so the next run loads it in milliseconds instead of building it.
// A bake is never trusted blindly: a missing or stale one (another key) is rebuilt quietly; one
// that fails its checks logs one line and is rebuilt. Writes go to a temporary file, renamed into
// place, so runs in parallel never see half a file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/navigation/nav_mesh.h"

namespace corvane {

// What is wrong with a Detour tile's data, checked by Detour's own layout before it sees it;
// empty when it is sound.
std::optional<std::string> nav_tile_fault(std::span<const uint8_t> tile);

class NavMeshBakes {
 public:
  // Where bakes live; empty (the default) keeps meshes in memory only. Process-wide.
  static void set_folder(std::filesystem::path folder);
  static std::filesystem::path folder();
  // This build's own folder for them: <build>/generated/navmesh.
  static std::filesystem::path build_folder();

  // The file a layout's bake goes to.
  static std::filesystem::path file_for(std::string_view layout_id);
  // The bake of that key, or null.
  static std::shared_ptr<const NavMesh> load(std::string_view layout_id, uint64_t key,
                                             const NavMeshBuildSettings& settings);
  // Writes a mesh's tile data; false (and a log line) when it cannot.
  static bool save(std::string_view layout_id, uint64_t key, const std::vector<uint8_t>& tile);
};

}  // namespace corvane
