#pragma once
// Nav meshes built with Recast from walkable static geometry. No Recast or Detour types here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/runtime/vector.h"

namespace corvane {

class GameObject;
struct NavMeshData;

struct NavMeshBuildSettings {
  float agent_radius = 0.5f;
  float agent_height = 2.0f;
  float agent_climb = 0.4f;       // highest step an agent walks up
  float agent_max_slope = 45.0f;  // degrees
  float cell_size = 0.2f;
  float cell_height = 0.1f;
  bool operator==(const NavMeshBuildSettings&) const = default;
};

// World-space triangles, clockwise seen from above for walkable ground.
struct NavMeshGeometry {
  std::vector<Vec3> vertices;
  std::vector<int32_t> indices;

  void add_triangles(const std::vector<Vec3>& verts, const std::vector<int32_t>& idx);
  // The solid static colliders (no Rigidbody, not triggers) under root whose layer is in mask.
  static NavMeshGeometry collect(const GameObject& root, uint32_t layer_mask = kAllLayers);
  // Changes whenever a vertex or an index does.
  uint64_t hash() const;
};

class NavMesh {
 public:
  explicit NavMesh(std::unique_ptr<NavMeshData> data);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The nearest point on the mesh within extent (half size of a search box) of p.
  std::optional<Vec3> sample_position(const Vec3& p, const Vec3& extent = {2, 4, 2}) const;
  // Corner points from start to end; false when end cannot be reached from start.
  bool calculate_path(const Vec3& start, const Vec3& end, std::vector<Vec3>& corners) const;
  int polygon_count() const;
  const NavMeshBuildSettings& settings() const;

  NavMeshData& data() const { return *data_; }

 private:
  std::unique_ptr<NavMeshData> data_;
};

struct NavMeshBuildResult {
  std::shared_ptr<const NavMesh> mesh;  // null on failure
  std::string error;
  std::vector<uint8_t> tile;  // the Detour tile data of a fresh build, for baking
};

class NavMeshBuilder {
 public:
  // Bumped whenever the build itself changes, so older bakes read as stale.
  static constexpr uint32_t kVersion = 1;
  // Run on any thread.
  static NavMeshBuildResult build(const NavMeshGeometry& geometry,
                                  const NavMeshBuildSettings& settings);
  // A mesh from tile data a build made; error when Detour refuses it.
  static NavMeshBuildResult from_tile(const uint8_t* data, size_t size,
                                      const NavMeshBuildSettings& settings);
};

// Built meshes by layout and geometry, so a restart of the same level does not rebuild.
class NavMeshCache {
 public:
  // Of the geometry, the settings and the builder's version.
  static uint64_t hash(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
  static std::string key(std::string_view layout_id, uint64_t hash);
  static std::string key(std::string_view layout_id, const NavMeshGeometry& geometry,
                         const NavMeshBuildSettings& settings);
  static std::shared_ptr<const NavMesh> find(const std::string& key);
  static void store(const std::string& key, std::shared_ptr<const NavMesh> mesh);
  static void clear();
  static size_t size();
};

}  // namespace corvane
