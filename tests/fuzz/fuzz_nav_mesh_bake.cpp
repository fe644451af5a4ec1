// Fuzz target: a baked nav mesh in the data folder, read as a mission start reads it. The first
// byte picks the form: even, the rest is the whole file; odd, the rest is the tile data, put in a
// file whose own header and checksum agree with it, so the tile checks and Detour see it. A bake
// that loads is then walked on.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/navigation/nav_mesh_bake.h"

namespace {

uint64_t fnv1a(const uint8_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// One scratch folder a process, removed when it ends.
struct Scratch {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("corvane-fuzz-navmesh-" + std::to_string(::getpid()));
  Scratch() {
    std::filesystem::create_directories(dir);
    corvane::NavMeshBakes::set_folder(dir);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void folder() {
  static const Scratch scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  if (size < 1) return 0;
  folder();
  constexpr uint64_t kKey = 0x5eed5eed5eed5eedull;
  std::vector<uint8_t> file;
  if (data[0] & 1) {
    // magic, version 1, size, key, checksum: the bake's own header.
    const auto tile_size = static_cast<uint32_t>(size - 1);
    const uint32_t version = 1;
    const uint64_t sum = fnv1a(data + 1, size - 1);
    file.resize(32);
    std::memcpy(file.data(), "CVNAVMSH", 8);
    std::memcpy(file.data() + 8, &version, 4);
    std::memcpy(file.data() + 12, &tile_size, 4);
    std::memcpy(file.data() + 16, &kKey, 8);
    std::memcpy(file.data() + 24, &sum, 8);
    file.insert(file.end(), data + 1, data + size);
  } else {
    file.assign(data + 1, data + size);
  }
  // The key the file claims, so a whole-file input gets past the staleness check too.
  uint64_t key = kKey;
  if (!(data[0] & 1) && file.size() >= 24) std::memcpy(&key, file.data() + 16, 8);
  const std::filesystem::path bake = NavMeshBakes::file_for("fuzz");
  std::ofstream(bake, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  auto mesh = NavMeshBakes::load("fuzz", key, NavMeshBuildSettings{});
  if (mesh) {
    std::vector<Vec3> corners;
    if (auto p = mesh->sample_position({0, 0, 0}, {100, 100, 100}))
      mesh->calculate_path(*p, {5, 0, 5}, corners);
    mesh->calculate_path({-3, 0, -3}, {3, 0, 3}, corners);
  }
  return 0;
}
