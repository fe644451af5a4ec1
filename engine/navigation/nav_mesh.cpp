// Nav-mesh building (Recast), queries (Detour) and the layout cache.
#include "engine/navigation/nav_mesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/navigation/nav_impl.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/game_object.h"

namespace corvane {

// ---- geometry ----------------------------------------------------------------------------------

void NavMeshGeometry::add_triangles(const std::vector<Vec3>& verts,
                                    const std::vector<int32_t>& idx) {
  // Taken before the insert, because the incoming indices count from 0 within verts. With 4
  // vertices already stored, index 2 becomes 6.
  const int32_t base = static_cast<int32_t>(vertices.size());
  const int32_t n = static_cast<int32_t>(verts.size());
  vertices.insert(vertices.end(), verts.begin(), verts.end());
  // A leftover one or two indices at the end are ignored, and a triangle with an index out of
  // range is dropped whole, so what is appended stays in threes and within vertices.
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    if (idx[i] < 0 || idx[i] >= n || idx[i + 1] < 0 || idx[i + 1] >= n || idx[i + 2] < 0 ||
        idx[i + 2] >= n)
      continue;
    for (int k = 0; k < 3; ++k) indices.push_back(base + idx[i + k]);
  }
}

NavMeshGeometry NavMeshGeometry::collect(const GameObject& root, uint32_t layer_mask) {
  NavMeshGeometry g;
  std::vector<Collider*> colliders;
  root.get_components_in_children<Collider>(colliders);
  for (const Collider* c : colliders) {
    if (c->is_trigger || !c->enabled()) continue;
    if (!(layer_mask & layer_bit(c->game_object().layer()))) continue;
    // A Rigidbody on an ancestor moves the collider too, so the walk goes up to the top of the
    // hierarchy, past root if root has parents.
    bool has_body = false;
    for (const GameObject* o = &c->game_object(); o && !has_body; o = o->parent())
      has_body = o->get_component<Rigidbody>() != nullptr;
    if (has_body) continue;  // moving things are not level geometry
    c->append_world_triangles(g.vertices, g.indices);
  }
  return g;
}

uint64_t NavMeshGeometry::hash() const {
  // Xors in each byte and multiplies, so the order of vertices and indices counts: the same
  // triangles gathered in another order hash differently. The two counts go in first, to mark
  // where one array ends and the other begins.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  size_t nv = vertices.size(), ni = indices.size();
  mix(&nv, sizeof nv);
  mix(&ni, sizeof ni);
  if (nv) mix(vertices.data(), nv * sizeof(Vec3));
  if (ni) mix(indices.data(), ni * sizeof(int32_t));
  return h;
}

// ---- NavMesh -----------------------------------------------------------------------------------

NavMesh::NavMesh(std::unique_ptr<NavMeshData> data) : data_(std::move(data)) {}
// Defined here because NavMeshData is only declared in the header, and unique_ptr needs the full
// type to delete it.
NavMesh::~NavMesh() = default;

int NavMesh::polygon_count() const {
  return data_->polygons;
}
const NavMeshBuildSettings& NavMesh::settings() const {
  return data_->settings;
}

std::optional<Vec3> NavMesh::sample_position(const Vec3& p, const Vec3& extent) const {
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour also reports success when the box holds no polygon and then leaves ref at 0, so both
  // tests are needed.
  if (dtStatusFailed(data_->query->findNearestPoly(as_floats(p), as_floats(extent), &data_->filter,
                                                   &ref, nearest)) ||
      !ref)
    return std::nullopt;
  return to_vec3(nearest);
}

// Both ends are first snapped to the mesh, so the corners run between the snapped points and not
// exactly from start to end. On false, corners is left empty. The search uses the query's shared
// node pool, so this belongs on the main thread although the method is const.
bool NavMesh::calculate_path(const Vec3& start, const Vec3& end, std::vector<Vec3>& corners) const {
  corners.clear();
  const float extent[3] = {2, 4, 2};
  dtPolyRef a = 0, b = 0;
  float pa[3], pb[3];
  const dtNavMeshQuery& q = *data_->query;
  q.findNearestPoly(as_floats(start), extent, &data_->filter, &a, pa);
  q.findNearestPoly(as_floats(end), extent, &data_->filter, &b, pb);
  if (!a || !b) return false;
  std::vector<dtPolyRef> polys(1024);
  int n = 0;
  dtStatus s = q.findPath(a, b, pa, pb, &data_->filter, polys.data(), &n, 1024);
  // Detour counts a route that only gets close to the end as a success with the partial flag set.
  // A route longer than the 1024 entries is cut short, which the comparison of the last polygon
  // with b catches.
  if (dtStatusFailed(s) || n == 0 || (s & DT_PARTIAL_RESULT) || polys[n - 1] != b) return false;
  std::vector<float> straight(3 * 256);
  int ns = 0;
  q.findStraightPath(pa, pb, polys.data(), n, straight.data(), nullptr, nullptr, &ns, 256);
  for (int i = 0; i < ns; ++i) corners.push_back(to_vec3(&straight[3 * i]));
  return true;
}

// ---- building ----------------------------------------------------------------------------------

namespace {

// Owns one Recast object and releases it with the matching free function, so each early return in
// build cleans up. Copying is deleted because two owners would free the object twice. Recast's
// free functions accept null, so the destructor may run after reset or a failed allocation.
template <class T, void (*Free)(T*)>
struct RcPtr {
  T* p;
  explicit RcPtr(T* ptr) : p(ptr) {}
  ~RcPtr() { Free(p); }
  RcPtr(const RcPtr&) = delete;
  RcPtr& operator=(const RcPtr&) = delete;
  T& operator*() const { return *p; }
  explicit operator bool() const { return p != nullptr; }
  // Each stage's input goes as soon as the next stage holds what it needs, so the build's peak
  // is one or two stages, not all of them.
  void reset() {
    Free(p);
    p = nullptr;
  }
};

}  // namespace

// Takes the triangles through Recast's stages: height field, compact field, regions, contours,
// polygons and detail mesh, then packs them into a Detour tile for from_tile. A failing stage
// returns at once with error set and mesh null. It works on locals only, which is what lets it run
// on any thread.
NavMeshBuildResult NavMeshBuilder::build(const NavMeshGeometry& geometry,
                                         const NavMeshBuildSettings& s) {
  NavMeshBuildResult out;
  const int nv = static_cast<int>(geometry.vertices.size());
  const int nt = static_cast<int>(geometry.indices.size() / 3);
  if (nv == 0 || nt == 0) {
    out.error = "no walkable geometry";
    return out;
  }
  // Written as negated comparisons so that NaN, which fails every comparison, is rejected as well.
  // The divisions by the cell sizes below rely on this check.
  if (!(s.cell_size > 0) || !(s.cell_height > 0) || !(s.agent_height > 0) ||
      !(s.agent_radius >= 0) || !(s.agent_climb >= 0)) {
    out.error = "bad build settings (cell sizes and agent height must be positive)";
    return out;
  }
  // Reads the vertices as one flat float array, which needs Vec3 to be three packed floats and the
  // list not to be empty, as checked above.
  const float* verts = &geometry.vertices[0].x;
  const int* tris = geometry.indices.data();

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.cell_size;
  cfg.ch = s.cell_height;
  cfg.walkableSlopeAngle = s.agent_max_slope;
  // Recast wants these in cells. Height and radius round up and climb rounds down, so rounding
  // never lets an agent through where it would not fit. The defaults give 2.0 / 0.1 = 20 cells of
  // height, 0.4 / 0.1 = 4 of climb and 0.5 / 0.2 = 2.5, so 3, of radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agent_climb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
  // Border edges are split at 12 world units, which is 60 cells at the default cell size.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Both areas are in cells: at a cell size of 0.2, 64 cells cover 2.56 square units and 400 cover
  // 16. Isolated regions below the first are dropped, and those below the second are merged into a
  // neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour's own limit (DT_VERTS_PER_POLYGON); it refuses a mesh with more.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Widened to 64 bits before multiplying so that a huge level cannot overflow the product. A grid
  // of 4000 x 4000 cells, 800 units a side at the default cell size, just passes.
  if (cfg.width <= 0 || cfg.height <= 0 ||
      static_cast<int64_t>(cfg.width) * cfg.height > 16000000) {
    out.error = "level too large for the cell size (" + std::to_string(cfg.width) + " x " +
                std::to_string(cfg.height) + " cells)";
    return out;
  }

  rcContext ctx(false);
  RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    out.error = "out of memory for the height field";
    return out;
  }
  // Triangles that are too steep or face down keep area 0, which is not walkable, but they are
  // still rasterized and so still block the space they fill.
  std::vector<unsigned char> areas(nt, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *solid, cfg.walkableClimb)) {
    out.error = "could not rasterize the triangles";
    return out;
  }
  // The order counts: this filter can make low obstacles within the climb height walkable, while
  // the next two only take walkability away and must see its result.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  const bool compacted =
      chf && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
  solid.reset();  // the largest stage; nothing after the compact field reads it
  std::vector<unsigned char>().swap(areas);
  // Erosion pulls the walkable area back from walls by the agent's radius, so that paths can treat
  // the agent as a point. It has to precede the distance field and the regions, which are built
  // from what is left.
  if (!compacted || !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) ||
      !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    out.error = "could not build walkable regions";
    return out;
  }
  RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    out.error = "could not build contours";
    return out;
  }
  RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    out.error = "could not build polygons";
    return out;
  }
  cset.reset();
  RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh)) {
    out.error = "could not build the detail mesh";
    return out;
  }
  chf.reset();
  // Recast does not treat an empty polygon mesh as a failure, so it is caught here.
  if ((*pmesh).npolys == 0) {
    out.error = "nothing walkable for an agent of this size";
    return out;
  }
  // Recast's walkable area becomes Detour area 0. The flags must not be 0, because the default
  // dtQueryFilter skips a polygon that has no flag set.
  for (int i = 0; i < (*pmesh).npolys; ++i) {
    if ((*pmesh).areas[i] == RC_WALKABLE_AREA) (*pmesh).areas[i] = 0;
    (*pmesh).flags[i] = 1;
  }

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof params);
  params.verts = (*pmesh).verts;
  params.vertCount = (*pmesh).nverts;
  params.polys = (*pmesh).polys;
  params.polyAreas = (*pmesh).areas;
  params.polyFlags = (*pmesh).flags;
  params.polyCount = (*pmesh).npolys;
  params.nvp = (*pmesh).nvp;
  params.detailMeshes = (*dmesh).meshes;
  params.detailVerts = (*dmesh).verts;
  params.detailVertsCount = (*dmesh).nverts;
  params.detailTris = (*dmesh).tris;
  params.detailTriCount = (*dmesh).ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agent_height;
  params.walkableRadius = s.agent_radius;
  params.walkableClimb = s.agent_climb;
  rcVcopy(params.bmin, (*pmesh).bmin);
  rcVcopy(params.bmax, (*pmesh).bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* nav_data = nullptr;
  int nav_size = 0;
  if (!dtCreateNavMeshData(&params, &nav_data, &nav_size)) {
    out.error = "could not create the Detour mesh (too many vertices for one tile?)";
    return out;
  }
  pmesh.reset();
  dmesh.reset();
  // Detour allocated nav_data, so it is copied out and given back with dtFree.
  std::vector<uint8_t> tile(nav_data, nav_data + nav_size);
  dtFree(nav_data);
  // A fresh build takes the same way into Detour as a baked tile. Detour writes links into the
  // copy that from_tile makes, so tile keeps the bytes as created, ready for baking.
  out = from_tile(tile.data(), tile.size(), s);
  if (out.mesh) out.tile = std::move(tile);
  return out;
}

// Checks the length but not the indexes inside the tile; NavMeshBakes::load runs nav_tile_fault on
// a file's bytes before it calls this.
NavMeshBuildResult NavMeshBuilder::from_tile(const uint8_t* bytes, size_t size,
                                             const NavMeshBuildSettings& s) {
  NavMeshBuildResult out;
  if (!bytes || size < sizeof(dtMeshHeader) || size > (1u << 30)) {
    out.error = "no tile data";
    return out;
  }
  // Detour owns (and frees) its own copy.
  auto* nav_data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
  if (!nav_data) {
    out.error = "out of memory for the tile";
    return out;
  }
  std::memcpy(nav_data, bytes, size);
  auto data = std::make_unique<NavMeshData>();
  data->mesh.reset(dtAllocNavMesh());
  // With DT_TILE_FREE_DATA the mesh owns nav_data once init succeeds. If it fails, ownership stays
  // here, hence the dtFree; the later error returns must not free it.
  if (!data->mesh ||
      dtStatusFailed(data->mesh->init(nav_data, static_cast<int>(size), DT_TILE_FREE_DATA))) {
    dtFree(nav_data);
    out.error = "could not initialise the Detour mesh";
    return out;
  }
  data->query.reset(dtAllocNavMeshQuery());
  // The query keeps a plain pointer to the mesh. NavMeshData declares query after mesh, so the
  // query is destroyed first. The 2048 is the number of nodes one search may use.
  if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), 2048))) {
    out.error = "could not initialise the mesh query";
    return out;
  }
  // The const reference picks the public getTile; the non-const overload is private in dtNavMesh.
  const dtNavMesh& mesh = *data->mesh;
  const dtMeshTile* t = mesh.getTile(0);
  if (!t || !t->header || t->header->polyCount <= 0) {
    out.error = "the tile holds no polygons";
    return out;
  }
  data->settings = s;
  data->polygons = t->header->polyCount;
  out.mesh = std::make_shared<const NavMesh>(std::move(data));
  return out;
}

// ---- cache -------------------------------------------------------------------------------------

namespace {
// Guards the map behind cache(); each NavMeshCache method that touches the map holds it for the
// whole access.
std::mutex g_cache_mutex;
std::map<std::string, std::shared_ptr<const NavMesh>>& cache() {
  static std::map<std::string, std::shared_ptr<const NavMesh>> c;
  return c;
}
}  // namespace

uint64_t NavMeshCache::hash(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
  uint64_t h = geometry.hash();
  const float settings[] = {s.agent_radius,    s.agent_height, s.agent_climb,
                            s.agent_max_slope, s.cell_size,    s.cell_height};
  // The bit patterns are mixed in, so any change in a setting's bits gives another hash.
  for (float f : settings) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  }
  h = (h ^ NavMeshBuilder::kVersion) * 1099511628211ull;
  return h;
}

std::string NavMeshCache::key(std::string_view layout_id, uint64_t h) {
  // Sixteen hex digits and the terminator. The zero padding fixes the width, so a hash of 255 ends
  // the key in "#00000000000000ff" and the layout id may itself contain a '#'.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return std::string(layout_id) + "#" + hex;
}

std::string NavMeshCache::key(std::string_view layout_id, const NavMeshGeometry& geometry,
                              const NavMeshBuildSettings& s) {
  return key(layout_id, hash(geometry, s));
}

std::shared_ptr<const NavMesh> NavMeshCache::find(const std::string& key) {
  std::lock_guard lock(g_cache_mutex);
  auto it = cache().find(key);
  // Hands out shared ownership, so a mesh in use outlives clear() or a store() under the same key.
  return it == cache().end() ? nullptr : it->second;
}

void NavMeshCache::store(const std::string& key, std::shared_ptr<const NavMesh> mesh) {
  std::lock_guard lock(g_cache_mutex);
  cache()[key] = std::move(mesh);
}

void NavMeshCache::clear() {
  std::lock_guard lock(g_cache_mutex);
  cache().clear();
}

size_t NavMeshCache::size() {
  std::lock_guard lock(g_cache_mutex);
  return cache().size();
}

}  // namespace corvane
