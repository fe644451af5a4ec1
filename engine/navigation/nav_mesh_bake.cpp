#include "engine/navigation/nav_mesh_bake.h"

#include <unistd.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "engine/runtime/log.h"

#ifndef CORVANE_BUILD_GENERATED_DIR
#define CORVANE_BUILD_GENERATED_DIR ""
#endif

namespace corvane {

namespace {

// File layout: this header, then `size` bytes of Detour tile data.
struct BakeHeader {
  char magic[8];
  uint32_t version;
  uint32_t size;
  uint64_t key;
  uint64_t checksum;  // of the tile data
};
constexpr char kMagic[8] = {'C', 'V', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kFileVersion = 1;

uint64_t checksum(const uint8_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

std::mutex g_mutex;
std::filesystem::path& g_folder() {
  static std::filesystem::path folder;
  return folder;
}

std::string file_stem(std::string_view layout_id) {
  std::string out;
  for (char c : layout_id)
    out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return out.empty() ? "layout" : out;
}

}  // namespace

void NavMeshBakes::set_folder(std::filesystem::path folder) {
  std::lock_guard lock(g_mutex);
  g_folder() = std::move(folder);
}

std::filesystem::path NavMeshBakes::folder() {
  std::lock_guard lock(g_mutex);
  return g_folder();
}

std::filesystem::path NavMeshBakes::build_folder() {
  const std::filesystem::path generated = CORVANE_BUILD_GENERATED_DIR;
  return generated.empty() ? generated : generated / "navmesh";
}

std::filesystem::path NavMeshBakes::file_for(std::string_view layout_id) {
  std::filesystem::path dir = folder();
  return dir.empty() ? dir : dir / (file_stem(layout_id) + ".navmesh");
}

std::shared_ptr<const NavMesh> NavMeshBakes::load(std::string_view layout_id, uint64_t key,
                                                  const NavMeshBuildSettings& settings) {
  const std::filesystem::path file = file_for(layout_id);
  if (file.empty()) return nullptr;
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;  // not baked yet
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  auto corrupt = [&](const char* why) -> std::shared_ptr<const NavMesh> {
    log_engine("navigation",
               "nav mesh bake " + file.string() + " is corrupt (" + why + "); rebuilding it");
    return nullptr;
  };
  BakeHeader h;
  if (bytes.size() < sizeof h) return corrupt("too short");
  std::memcpy(&h, bytes.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return corrupt("not a nav mesh bake");
  if (h.version != kFileVersion || h.key != key) return nullptr;  // stale: another build made it
  if (h.size != bytes.size() - sizeof h) return corrupt("wrong length");
  const uint8_t* tile = bytes.data() + sizeof h;
  if (checksum(tile, h.size) != h.checksum) return corrupt("checksum mismatch");
  NavMeshBuildResult r = NavMeshBuilder::from_tile(tile, h.size, settings);
  if (!r.mesh) return corrupt(r.error.c_str());
  return r.mesh;
}

bool NavMeshBakes::save(std::string_view layout_id, uint64_t key,
                        const std::vector<uint8_t>& tile) {
  const std::filesystem::path file = file_for(layout_id);
  if (file.empty() || tile.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  BakeHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kFileVersion;
  h.size = static_cast<uint32_t>(tile.size());
  h.key = key;
  h.checksum = checksum(tile.data(), tile.size());
  // A name of its own per process and layout, so parallel runs never write one file together.
  std::filesystem::path temp = file;
  temp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(tile.data()),
              static_cast<std::streamsize>(tile.size()));
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      log_engine("navigation", "cannot write the nav mesh bake " + file.string());
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    log_engine("navigation", "cannot write the nav mesh bake " + file.string());
    return false;
  }
  return true;
}

}  // namespace corvane
