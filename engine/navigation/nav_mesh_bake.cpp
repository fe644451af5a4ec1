/*
 * Keeps built nav meshes on disk, one file for each layout name, and turns them back into a
 * NavMesh. save writes a header with the key and a checksum, then the tile, to a temporary file
 * that is renamed into place. load tests the header, the key, the checksum and the tile's
 * structure in that order before it hands the bytes to NavMeshBuilder::from_tile, and null tells
 * the caller to build the mesh instead. The folder is shared by the whole process under a mutex;
 * while it is empty, load returns null and save returns false.
 */
#include "engine/navigation/nav_mesh_bake.h"

#include <DetourNavMesh.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/runtime/file_reader.h"
#include "engine/runtime/log.h"

#ifndef CORVANE_BUILD_GENERATED_DIR
#define CORVANE_BUILD_GENERATED_DIR ""
#endif

namespace corvane {

namespace {

// File layout: this header, then `size` bytes of Detour tile data.
struct BakeHeader {
  // Written and read as raw bytes, so the order and sizes of the fields are the file format, in
  // the machine's byte order. The fields fill 8 + 4 + 4 + 8 + 8 = 32 bytes without padding. A
  // change here needs a new kFileVersion.
  char magic[8];
  uint32_t version;
  uint32_t size;
  uint64_t key;
  uint64_t checksum;  // of the tile data
};
constexpr char kMagic[8] = {'C', 'V', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kFileVersion = 1;

uint64_t checksum(const uint8_t* p, size_t n) {
  // Changing this calculation makes existing files of the same version fail as corrupt.
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

template <class T>
T at(const uint8_t* base, uint64_t offset, uint64_t index) {
  // Copied out because the bytes carry no alignment promise for T, so reading through a cast
  // pointer would be undefined.
  T v;
  std::memcpy(&v, base + offset + index * sizeof(T), sizeof(T));
  return v;
}

uint64_t align4(uint64_t n) {
  // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
  return (n + 3) & ~uint64_t{3};
}

// Far beyond any level, and near enough that Detour's squared distances stay finite: a
// distance that overflows to infinity is never "nearest", and its nearest-edge search then
// follows a null pointer.
constexpr float kFarthest = 1.0e6f;

bool sane(float v) {
  return std::isfinite(v) && std::fabs(v) <= kFarthest;
}

bool finite(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!sane(v[i])) return false;
  return true;
}

}  // namespace

// Detour trusts a tile's header: its counts size the arrays it lays over the data and its
// indexes are followed unchecked. So everything it will read is checked here first, by the
// layout dtNavMesh::addTile uses: the header, then verts, polys, links, detail meshes, detail
// verts, detail triangles, BV nodes and off-mesh connections, each padded to 4 bytes.
std::optional<std::string> nav_tile_fault(std::span<const uint8_t> tile) {
  if (tile.size() < sizeof(dtMeshHeader)) return "tile shorter than its header";
  dtMeshHeader h;
  std::memcpy(&h, tile.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "not a Detour tile";
  // These are signed in the header. A negative one must go before the casts to uint64_t below,
  // which would turn -1 into a huge count.
  const int counts[] = {h.polyCount,       h.vertCount,       h.maxLinkCount,
                        h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                        h.bvNodeCount,     h.offMeshConCount, h.offMeshBase};
  for (int c : counts)
    if (c < 0) return "negative count in the tile header";
  // One tile: the polygon index shares 32 bits with at least 10 bits of salt.
  if (h.polyCount < 1 || h.polyCount > (1 << 22)) return "polygon count out of range";
  // addTile ends its list of free links at entry maxLinkCount - 1, which does not exist when the
  // count is 0.
  if (h.maxLinkCount < 1) return "no room for links";
  // Ground polygons come first, each with a detail mesh, followed by one polygon per off-mesh
  // connection. With offMeshBase 10 and 2 connections, polyCount must be 12 and detailMeshCount
  // 10. The sum is taken in 64 bits so it cannot overflow.
  if (h.offMeshBase + static_cast<int64_t>(h.offMeshConCount) != h.polyCount ||
      h.detailMeshCount != h.offMeshBase)
    return "polygon counts disagree";
  const float floats[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0],
                          h.bmin[1],        h.bmin[2],        h.bmax[0],       h.bmax[1],
                          h.bmax[2],        h.bvQuantFactor};
  // Has to come before the bounds test, since a NaN would pass the comparison there.
  if (!finite(floats, 10)) return "tile header value not finite or too far";
  for (int i = 0; i < 3; ++i)
    if (h.bmax[i] < h.bmin[i]) return "tile bounds inverted";

  const uint64_t header_size = align4(sizeof(dtMeshHeader));
  const uint64_t verts_size = align4(sizeof(float) * 3 * uint64_t(h.vertCount));
  const uint64_t polys_size = align4(sizeof(dtPoly) * uint64_t(h.polyCount));
  const uint64_t links_size = align4(sizeof(dtLink) * uint64_t(h.maxLinkCount));
  const uint64_t dmeshes_size = align4(sizeof(dtPolyDetail) * uint64_t(h.detailMeshCount));
  const uint64_t dverts_size = align4(sizeof(float) * 3 * uint64_t(h.detailVertCount));
  const uint64_t dtris_size = align4(4 * uint64_t(h.detailTriCount));
  const uint64_t bv_size = align4(sizeof(dtBVNode) * uint64_t(h.bvNodeCount));
  const uint64_t off_size = align4(sizeof(dtOffMeshConnection) * uint64_t(h.offMeshConCount));
  const uint64_t verts_at = header_size;
  const uint64_t polys_at = verts_at + verts_size;
  // The links are skipped without a look because Detour rebuilds them when it adds the tile.
  const uint64_t dmeshes_at = polys_at + polys_size + links_size;
  const uint64_t dverts_at = dmeshes_at + dmeshes_size;
  const uint64_t dtris_at = dverts_at + dverts_size;
  const uint64_t bv_at = dtris_at + dtris_size;
  const uint64_t off_at = bv_at + bv_size;
  // The length must match exactly. From here on, an index below its header count is known to lie
  // inside the buffer, and the reads below depend on that.
  if (off_at + off_size != tile.size()) return "tile sizes do not add up to its length";

  const uint8_t* base = tile.data();
  for (uint64_t i = 0; i < uint64_t(h.vertCount) * 3; ++i)
    if (!sane(at<float>(base, verts_at, i))) return "vertex not finite or too far";
  for (uint64_t i = 0; i < uint64_t(h.detailVertCount) * 3; ++i)
    if (!sane(at<float>(base, dverts_at, i))) return "detail vertex not finite or too far";

  for (int p = 0; p < h.polyCount; ++p) {
    const auto poly = at<dtPoly>(base, polys_at, uint64_t(p));
    const bool off_mesh = poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
    if (off_mesh != (p >= h.offMeshBase)) return "polygon of the wrong type";
    if (poly.vertCount < (off_mesh ? 2 : 3) || poly.vertCount > DT_VERTS_PER_POLYGON ||
        (off_mesh && poly.vertCount != 2))
      return "polygon with a bad vertex count";
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) return "polygon vertex out of range";
      const unsigned nei = poly.neis[j];
      // 0 marks an edge without a neighbour and DT_EXT_LINK a link to another tile; otherwise the
      // value is the polygon index plus one, so 5 means polygon 4.
      if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= unsigned(h.polyCount))
        return "polygon neighbour out of range";
    }
    // Off-mesh polygons have no detail mesh, so p would run past that array.
    if (off_mesh) continue;
    const auto detail = at<dtPolyDetail>(base, dmeshes_at, uint64_t(p));
    if (uint64_t(detail.vertBase) + detail.vertCount > uint64_t(h.detailVertCount) ||
        uint64_t(detail.triBase) + detail.triCount > uint64_t(h.detailTriCount))
      return "detail mesh out of range";
    // Detour's nearest-point search takes the closest boundary edge as given.
    bool boundary = false;
    for (unsigned t = 0; t < detail.triCount; ++t) {
      const uint8_t* tri = base + dtris_at + (uint64_t(detail.triBase) + t) * 4;
      for (unsigned k = 0; k < 3; ++k) {
        const unsigned v = tri[k];
        // Values below poly.vertCount name the polygon's own corners, and higher ones continue
        // into the detail vertices. With 4 corners and 2 detail vertices, 0 to 5 are valid and 6
        // is refused.
        if (v >= poly.vertCount && v - poly.vertCount >= detail.vertCount)
          return "detail triangle vertex out of range";
        if (dtGetDetailTriEdgeFlags(tri[3], static_cast<int>(k)) & DT_DETAIL_EDGE_BOUNDARY)
          boundary = true;
      }
    }
    // A detail mesh without triangles ends up here too.
    if (!boundary) return "detail mesh without a boundary edge";
  }
  for (int n = 0; n < h.bvNodeCount; ++n) {
    const auto node = at<dtBVNode>(base, bv_at, uint64_t(n));
    // A leaf holds a ground polygon's index. A negative value is how many nodes to skip when the
    // box is missed, and it may reach the end of the array but not pass it: node 3 of 10 may skip
    // 7. Widening first keeps the negation of the smallest int from overflowing.
    if (node.i >= 0 ? node.i >= h.offMeshBase : -int64_t(node.i) > h.bvNodeCount - n)
      return "bounding volume node out of range";
  }
  for (int c = 0; c < h.offMeshConCount; ++c) {
    const auto con = at<dtOffMeshConnection>(base, off_at, uint64_t(c));
    // pos holds both end points, three floats each.
    if (!finite(con.pos, 6) || !std::isfinite(con.rad) || con.rad < 0)
      return "bad off-mesh connection";
    if (con.poly < h.offMeshBase || con.poly >= h.polyCount)
      return "off-mesh connection polygon out of range";
  }
  return std::nullopt;
}

namespace {

std::mutex g_mutex;
std::filesystem::path& g_folder() {
  static std::filesystem::path folder;
  return folder;
}

std::string file_stem(std::string_view layout_id) {
  std::string out;
  // Separators and dots become '_', so an id cannot lead out of the folder. Two ids such as "a/b"
  // and "a_b" share a file, and the key in its header then decides whether it fits. The cast is
  // needed because isalnum is undefined for negative values.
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
  // Returned as a copy, so the caller needs no lock to use it.
  return g_folder();
}

std::filesystem::path NavMeshBakes::build_folder() {
  const std::filesystem::path generated = CORVANE_BUILD_GENERATED_DIR;
  // Joining an empty base with "navmesh" would give a path relative to the working directory, so
  // the empty path is passed on.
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
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link goes on to the read and is logged
  // there, while a missing file returns quietly.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return nullptr;
  auto corrupt = [&](const std::string& why) -> std::shared_ptr<const NavMesh> {
    log_engine("navigation",
               "nav mesh bake " + file.string() + " is corrupt (" + why + "); rebuilding it");
    return nullptr;
  };
  std::vector<uint8_t> bytes;
  std::string why;
  if (!read_regular_file(file, file_size_cap(FileKind::NavMeshBake), bytes, why)) {
    // Gone between the look and the read: as if never baked.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return nullptr;
    log_engine("navigation",
               "nav mesh bake " + file.string() + " cannot be read (" + why + "); rebuilding it");
    return nullptr;
  }
  BakeHeader h;
  if (bytes.size() < sizeof h) return corrupt("too short");
  std::memcpy(&h, bytes.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return corrupt("not a nav mesh bake");
  // Tested before the length and checksum, so a stale file is passed over without being logged as
  // corrupt.
  if (h.version != kFileVersion || h.key != key) return nullptr;  // stale: another build made it
  if (h.size != bytes.size() - sizeof h) return corrupt("wrong length");
  const uint8_t* tile = bytes.data() + sizeof h;
  if (checksum(tile, h.size) != h.checksum) return corrupt("checksum mismatch");
  // A matching checksum only shows that the bytes are those that were summed, so the structure is
  // still checked before Detour follows its indexes.
  if (auto fault = nav_tile_fault({tile, h.size})) return corrupt(*fault);
  // The file does not store the settings, so the mesh takes the caller's. The key therefore has to
  // cover them, as NavMeshCache::hash does.
  NavMeshBuildResult r = NavMeshBuilder::from_tile(tile, h.size, settings);
  if (!r.mesh) return corrupt(r.error);
  return r.mesh;
}

bool NavMeshBakes::save(std::string_view layout_id, uint64_t key,
                        const std::vector<uint8_t>& tile) {
  const std::filesystem::path file = file_for(layout_id);
  // Only a fresh build fills NavMeshBuildResult::tile; from_tile leaves it empty, and then there
  // is nothing to save.
  if (file.empty() || tile.empty()) return false;
  std::error_code ec;
  // An error here is not tested, because without the folder the open below fails and is reported.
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
    // The inner scope closes the stream before the rename, so buffered bytes are handed over
    // before the file gets its real name.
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
  // The temporary file sits in the same folder, so on POSIX the rename replaces an older bake in
  // one step and a reader sees either the old file or the new one.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    log_engine("navigation", "cannot write the nav mesh bake " + file.string());
    return false;
  }
  return true;
}

}  // namespace corvane
