// Nav-mesh agents walking a small level: a floor with a long wall across it, and an island.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_bake.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "engine/runtime/game_object.h"
#include "support/test_world.h"

namespace corvane::testing {
namespace {

// The navigation tests build a nav mesh from box colliders, let agents walk on it and compare
// positions, path state, agent counts and log lines. SetUp creates the level and builds its mesh
// through the world's navigation system; the tests then place agents with agent() and advance time
// through tw_, since an agent moves as the world steps. Tests on caching and bakes also touch
// state that belongs to the process, the mesh cache and the bake folder, so they clear or set it
// before building. NavMeshBakeTest adds a temporary folder whose bake files are damaged in various
// ways, with rebuild() expected to recover.
class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must exist before the first add_box, which hangs its box under level_; the build then takes
    // its geometry from that one root.
    level_ = &world().create_object("level");
    add_box("floor", {0, -0.5f, 0}, {20, 1, 20});
    add_box("wall", {2, 1, 0}, {16, 2, 1});  // from x = -6 to x = 10, across the middle
    add_box("island", {50, -0.5f, 0}, {10, 1, 10});
    // The name is also the key of the bake file: NavMeshBakeTest finds what this build wrote under
    // "test_level".
    ASSERT_TRUE(nav().build(*level_, NavMeshBuildSettings{}, "test_level"));
  }

  World& world() { return tw_.world(); }
  NavigationSystem& nav() { return world().system<NavigationSystem>(); }
  void add_box(const char* name, Vec3 pos, Vec3 size) {
    GameObject& o = world().create_object(name, level_);
    o.transform().set_position(pos);
    o.add_component<BoxCollider>()->size = size;
  }
  // The object gets its position before the component, because tests ask for a place on the mesh
  // straight after this call, with no step between. It is not put under level_, so it stays out of
  // the geometry that later builds collect from there.
  NavMeshAgent& agent(const char* name, Vec3 pos) {
    GameObject& o = world().create_object(name);
    o.transform().set_position(pos);
    return *o.add_component<NavMeshAgent>();
  }
  // Steps until the agent stands at its destination, or the time runs out.
  void walk(NavMeshAgent& a, float max_seconds = 20) {
    // Counts 60 steps to a second, so the default allows 1200. Running out is silent; the caller's
    // own position checks have to catch an agent that did not arrive.
    for (int i = 0; i < static_cast<int>(max_seconds * 60); ++i) {
      tw_.step();
      // Low speed alone is also true before the agent sets off, and the remaining distance is 0
      // without a path, so arrival needs every one of these conditions together.
      if (!a.path_pending() && a.velocity().length() < 1e-3f && a.has_path() &&
          a.remaining_distance() <= a.stopping_distance + 0.1f)
        return;
    }
  }

  TestWorld tw_;
  GameObject* level_ = nullptr;
};

TEST_F(NavigationTest, AgentWalksAroundTheWallToItsDestination) {
  NavMeshAgent& a = agent("soldier", {0, 0, -5});
  ASSERT_TRUE(a.is_on_nav_mesh());
  EXPECT_FALSE(a.has_path());
  EXPECT_EQ(a.remaining_distance(), 0.0f);
  ASSERT_TRUE(a.set_destination({0, 0, 5}));
  EXPECT_TRUE(a.has_path());
  float min_x = 0;
  // Larger than any path here, so the first sample always counts as a decrease.
  float last_remaining = 1e9f;
  bool decreasing = true;
  for (int i = 0; i < 60 * 20; ++i) {
    tw_.step();
    min_x = std::min(min_x, a.transform().position().x);
    // The straight line from z = -5 to z = 5 is 10 long. Round the wall's open end at x = -6 it is
    // about 7.5 + 1 + 7.5 = 16, so more than 14 shows that the remaining distance follows the
    // path.
    if (i == 2) {
      EXPECT_GT(a.remaining_distance(), 14.0f);  // around the end, not through it
    }
    // Samples at i = 29, 59, 89 and so on; the 0.05 allowance below lets small steering
    // corrections pass without counting as growth.
    if (i % 30 == 29) {
      float r = a.remaining_distance();
      decreasing = decreasing && r <= last_remaining + 0.05f;
      last_remaining = r;
    }
  }
  EXPECT_TRUE(decreasing);
  // The wall reaches the floor's edge at x = 10, so the gap beyond x = -6 is the one way across.
  EXPECT_LT(min_x, -6.0f);
  Vec3 p = a.transform().position();
  EXPECT_LT(distance(p, Vec3{0, 0, 5}), 0.2f);
  EXPECT_LT(a.remaining_distance(), 0.2f);
  EXPECT_TRUE(a.has_path());
  a.reset_path();
  EXPECT_FALSE(a.has_path());
  EXPECT_EQ(a.remaining_distance(), 0.0f);
}

TEST_F(NavigationTest, UnreachableOrOffMeshDestinationIsRefused) {
  NavMeshAgent& a = agent("soldier", {0, 0, -5});
  ASSERT_TRUE(a.set_destination({-5, 0, -8}));
  // In turn: on the island, which has a surface but no connection to the floor; 40 above the
  // floor; and beyond both boxes.
  const Vec3 refused[] = {{50, 0, 0}, {0, 40, 0}, {200, 0, 200}};
  for (const Vec3& target : refused) {
    EXPECT_FALSE(a.set_destination(target)) << target.x << "," << target.y << "," << target.z;
    EXPECT_TRUE(a.has_path());  // the earlier destination stands
    EXPECT_EQ(a.destination().x, -5.0f);
  }
}

TEST_F(NavigationTest, StoppingDistanceIsHonoured) {
  // The checks leave a band round the wanted distance: for 1.5 the agent must end between 1.0 and
  // 1.65 away. For 0 the lower bound is negative, so only the upper one tests something.
  for (float stop : {0.0f, 1.5f, 3.0f}) {
    NavMeshAgent& a = agent("runner", {-8, 0, -6});
    a.stopping_distance = stop;
    ASSERT_TRUE(a.set_destination({6, 0, -6}));
    walk(a);
    float d = distance(a.transform().position(), Vec3{6, 0, -6});
    EXPECT_LE(d, stop + 0.15f) << stop;
    EXPECT_GE(d, stop - 0.5f) << stop;
    // Removed so that the next runner starts from the same spot without a neighbour in its way.
    world().destroy(a.game_object());
    tw_.step();
  }
}

TEST_F(NavigationTest, StopAndResume) {
  NavMeshAgent& a = agent("soldier", {-8, 0, -6});
  ASSERT_TRUE(a.set_destination({8, 0, -6}));
  tw_.step(60);
  a.set_is_stopped(true);
  EXPECT_TRUE(a.is_stopped());
  Vec3 held = a.transform().position();
  // At least 1 from the start at x = -8, so the stop below interrupts a real walk and not an agent
  // that has yet to move.
  EXPECT_GT(held.x, -7.0f);
  tw_.step(60);
  // Exact equality is meant: a stopped agent may not drift at all, while its path stays for the
  // resume.
  EXPECT_EQ(a.transform().position(), held);
  EXPECT_EQ(a.velocity(), Vec3{});
  EXPECT_TRUE(a.has_path());
  a.set_is_stopped(false);
  walk(a);
  EXPECT_LT(distance(a.transform().position(), Vec3{8, 0, -6}), 0.2f);
  // Facing the way it walked (+X).
  EXPECT_GT(a.transform().forward().x, 0.9f);
}

TEST_F(NavigationTest, AgentsStandStillAtTimeScaleZero) {
  NavMeshAgent& a = agent("soldier", {-8, 0, -6});
  ASSERT_TRUE(a.set_destination({8, 0, -6}));
  tw_.step(10);
  // Steps keep running at scale zero, so this checks that the agent follows scaled time. The path
  // must survive the pause, because no new destination is set before the agent has to move on.
  world().time().set_time_scale(0);
  Vec3 held = a.transform().position();
  tw_.step(30);
  EXPECT_EQ(a.transform().position(), held);
  world().time().set_time_scale(1);
  tw_.step(10);
  EXPECT_GT(a.transform().position().x, held.x);
}

TEST_F(NavigationTest, RemovingOrDisablingTheAgentLeavesTheCrowd) {
  NavMeshAgent& a = agent("a", {-8, 0, -6});
  NavMeshAgent& b = agent("b", {-8, 0, -8});
  NavMeshAgent& c = agent("c", {-8, 0, 6});
  EXPECT_EQ(nav().agent_count(), 3);
  // Destroys just the component; c below goes with its whole object. Both must lower the count at
  // once, before any step.
  a.destroy();
  EXPECT_EQ(nav().agent_count(), 2);
  b.set_enabled(false);
  EXPECT_EQ(nav().agent_count(), 1);
  EXPECT_FALSE(b.set_destination({0, 0, -6}));
  b.set_enabled(true);
  EXPECT_EQ(nav().agent_count(), 2);
  world().destroy(c.game_object());
  EXPECT_EQ(nav().agent_count(), 1);
  // Further steps must not take an agent out a second time or bring one back.
  tw_.step(5);
  EXPECT_EQ(nav().agent_count(), 1);
}

TEST_F(NavigationTest, MovingTheObjectByCodeWarpsTheAgent) {
  NavMeshAgent& a = agent("soldier", {-8, 0, -6});
  ASSERT_TRUE(a.set_destination({8, 0, -6}));
  tw_.step(5);
  // Across the wall from the path's start, so the old path no longer fits; the agent has to take
  // the new place and drop the path instead of pulling the object back.
  a.transform().set_position({-8, 0, 6});
  tw_.step();
  EXPECT_LT(distance(a.transform().position(), Vec3{-8, 0, 6}), 0.2f);
  EXPECT_FALSE(a.has_path());
  EXPECT_TRUE(a.warp({5, 0, 5}));
  // A failed warp does not leave the agent at its earlier place on the mesh: it is off the mesh
  // afterwards.
  EXPECT_FALSE(a.warp({200, 0, 0}));
  EXPECT_FALSE(a.is_on_nav_mesh());
}

TEST_F(NavigationTest, SurfaceBuildsOnceAndIsCachedByLayout) {
  // SetUp has already built a mesh, so the cache is emptied for the size checks to count the
  // surface's mesh alone.
  NavMeshCache::clear();
  auto build_env = [&] {
    GameObject& env = world().create_object("env_1");
    GameObject& ground = world().create_object("ground", &env);
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<BoxCollider>()->size = {12, 1, 12};
    env.add_component<NavMeshSurface>()->build();
    return &env;
  };
  GameObject* first = build_env();
  auto mesh = nav().nav_mesh();
  ASSERT_TRUE(mesh);
  EXPECT_EQ(NavMeshCache::size(), 1u);
  world().destroy(*first);
  tw_.step();
  // New objects with the same layout must yield the very same mesh, so the cache cannot depend on
  // object identity.
  build_env();  // the level restarts
  EXPECT_EQ(nav().nav_mesh(), mesh);
  EXPECT_EQ(NavMeshCache::size(), 1u);
  // Nothing walkable: a clear log line, and the old mesh stays.
  GameObject& empty = world().create_object("void");
  EXPECT_FALSE(nav().build(empty, NavMeshBuildSettings{}, "void"));
  EXPECT_TRUE(
      tw_.log().contains("[navigation] nav mesh for 'void' not built: no walkable geometry"));
  EXPECT_EQ(nav().nav_mesh(), mesh);
}

TEST_F(NavigationTest, BackgroundBuildPlacesWaitingAgents) {
  // SetUp built this same geometry; with its mesh still cached there might be no background work
  // left to observe.
  NavMeshCache::clear();
  nav().set_nav_mesh(nullptr);
  NavMeshAgent& a = agent("early", {-8, 0, -6});
  EXPECT_FALSE(a.is_on_nav_mesh());
  EXPECT_FALSE(a.set_destination({0, 0, -6}));
  // The geometry is collected here, on the calling thread, before the build is started.
  nav().build_async(NavMeshGeometry::collect(*level_), NavMeshBuildSettings{}, "bg");
  EXPECT_TRUE(nav().build_pending());
  // Bounded at 600 rounds of at least 5 ms, so a build that does not finish fails the assertion
  // after some 3 seconds instead of hanging the run.
  for (int i = 0; i < 600 && nav().build_pending(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    tw_.step();
  }
  ASSERT_FALSE(nav().build_pending());
  EXPECT_TRUE(a.is_on_nav_mesh());
  EXPECT_TRUE(a.set_destination({0, 0, -6}));
}

// Bakes: a build is written to the folder; with the process cache empty the next build loads it
// (same mesh, no rebuild); a bake of other geometry or settings is stale and quietly rebuilt; a
// damaged one logs one line, is rebuilt and written anew.
class NavMeshBakeTest : public NavigationTest {
 protected:
  // The base SetUp comes last because it builds: the folder must be set and empty and the cache
  // cold by then, or the bake would not be written here. The process id keeps test processes
  // running at once out of each other's folder.
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("corvane-nav-bake-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    NavMeshBakes::set_folder(dir_ / "navmesh");
    NavMeshCache::clear();
    NavigationTest::SetUp();
  }
  // The folder setting outlives the fixture, so it is reset for later tests. The error_code
  // overload keeps a failed clean-up from throwing.
  void TearDown() override {
    NavMeshBakes::set_folder({});
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::filesystem::path bake() const { return NavMeshBakes::file_for("test_level"); }
  std::vector<char> bytes() const {
    std::ifstream in(bake(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
  // rebuild reads the file.
  void overwrite(const std::vector<char>& b) const {
    std::ofstream(bake(), std::ios::binary | std::ios::trunc).write(b.data(), std::ssize(b));
  }
  // Rebuilds from a cold process cache; the polygon count of what came out.
  int rebuild(NavMeshBuildSettings settings = {}) {
    // Otherwise the build could be answered from memory and the bake file would go unread.
    NavMeshCache::clear();
    EXPECT_TRUE(nav().build(*level_, settings, "test_level"));
    return nav().nav_mesh()->polygon_count();
  }
  std::filesystem::path dir_;
};

TEST_F(NavMeshBakeTest, ABuildIsBakedAndTheBakeIsLoadedNotTrustedBlindly) {
  ASSERT_TRUE(std::filesystem::exists(bake()));
  const std::vector<char> baked = bytes();
  const int polygons = nav().nav_mesh()->polygon_count();

  // Loaded: same mesh, the file untouched, nothing logged; agents walk it.
  const auto written = std::filesystem::last_write_time(bake());
  EXPECT_EQ(rebuild(), polygons);
  EXPECT_EQ(bytes(), baked);
  // Equal bytes would also result from writing the same bake again; the unchanged time shows that
  // it was loaded.
  EXPECT_EQ(std::filesystem::last_write_time(bake()), written);
  NavMeshAgent& a = agent("walker", {-8, 0, -6});
  EXPECT_TRUE(a.set_destination({-8, 0, 6}));

  // Stale: other settings make another key; rebuilt quietly and baked over.
  NavMeshBuildSettings wide;
  wide.agent_radius = 1.0f;
  rebuild(wide);
  EXPECT_NE(bytes(), baked);
  EXPECT_EQ(rebuild(), polygons);  // and back
  // Holds because building the same geometry with the same settings gives the same bytes; the
  // damage tests rely on that too.
  EXPECT_EQ(bytes(), baked);
  // The streamed message is evaluated only on failure, so front() is not called on an empty log.
  EXPECT_TRUE(tw_.log().lines().empty()) << tw_.log().lines().front();

  struct Damage {
    const char* why;
    std::function<void(std::vector<char>&)> apply;
  };
  // These edits leave the bake's header as it was. Ten bytes cannot hold the 32-byte header, and
  // the flipped byte in the middle keeps the length right, so the checksum has to notice it.
  const Damage damages[] = {
      {"too short", [](std::vector<char>& b) { b.resize(10); }},
      {"not a nav mesh bake", [](std::vector<char>& b) { b[0] = 'X'; }},
      {"wrong length", [](std::vector<char>& b) { b.pop_back(); }},
      {"checksum mismatch", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x5a; }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.why);
    std::vector<char> broken = baked;
    d.apply(broken);
    overwrite(broken);
    tw_.log().clear();
    EXPECT_EQ(rebuild(), polygons);
    EXPECT_EQ(tw_.log().lines(),
              std::vector<std::string>{"[navigation] nav mesh bake " + bake().string() +
                                       " is corrupt (" + d.why + "); rebuilding it"});
    EXPECT_EQ(bytes(), baked);  // written anew
  }
}

// The bake's own header, as the file lays it out: the tile data follows it.
constexpr size_t kBakeHeaderBytes = 32;
// A 4-byte length is written here, and an 8-byte checksum at 24, which ends exactly where the
// 32-byte header does.
constexpr size_t kBakeSizeAt = 12;
constexpr size_t kBakeChecksumAt = 24;

// Has to agree with the checksum the loader computes, or the cases built on it would stop at a
// checksum mismatch. The cast matters where char is signed: 0xff would otherwise widen to all ones
// and disturb the upper bits.
uint64_t fnv1a(const char* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<uint8_t>(p[i])) * 1099511628211ull;
  return h;
}

// A bake whose own header agrees with the damaged tile, as a hostile file would make it, so only
// the tile's checks stand between it and Detour.
std::vector<char> with_tile(const std::vector<char>& bake, std::vector<char> tile) {
  std::vector<char> out(bake.begin(), bake.begin() + kBakeHeaderBytes);
  const auto size = static_cast<uint32_t>(tile.size());
  const uint64_t sum = fnv1a(tile.data(), tile.size());
  std::memcpy(out.data() + kBakeSizeAt, &size, sizeof size);
  std::memcpy(out.data() + kBakeChecksumAt, &sum, sizeof sum);
  out.insert(out.end(), tile.begin(), tile.end());
  return out;
}

// T decides how many bytes are overwritten, so callers name it for narrow fields: a plain 0xfff0
// is an int and would spill over the next 16-bit value. Offsets are not checked; offset plus size
// must lie within the tile.
template <class T>
void put(std::vector<char>& tile, size_t offset, T value) {
  std::memcpy(tile.data() + offset, &value, sizeof value);
}

// offsetof needs a member's name, while the cases pass a pointer to member, so the distance is
// measured on a real header.
size_t header_field(int dtMeshHeader::*field) {
  dtMeshHeader h{};
  return static_cast<size_t>(reinterpret_cast<const char*>(&(h.*field)) -
                             reinterpret_cast<const char*>(&h));
}

// Every hostile bake is refused with one line naming it and why, rebuilt, and played on.
TEST_F(NavMeshBakeTest, HostileBakesAreRebuiltAndPlayed) {
  const std::vector<char> baked = bytes();
  const int polygons = nav().nav_mesh()->polygon_count();
  const std::vector<char> tile(baked.begin() + kBakeHeaderBytes, baked.end());
  dtMeshHeader h;
  std::memcpy(&h, tile.data(), sizeof h);
  // Follows Detour's tile layout: the header rounded up to 4 bytes, then three floats per vertex.
  // With a 100-byte header and 10 vertices the polygons start at 100 + 120 = 220.
  const size_t polys_at = ((sizeof(dtMeshHeader) + 3) & ~size_t{3}) + 12 * size_t(h.vertCount);
  // Without nodes, bv_at would not point at one and the bounding volume cases would damage
  // something else.
  ASSERT_GT(h.bvNodeCount, 0);
  auto align4 = [](size_t n) { return (n + 3) & ~size_t{3}; };
  const size_t dmeshes_at = polys_at + align4(sizeof(dtPoly) * size_t(h.polyCount)) +
                            align4(sizeof(dtLink) * size_t(h.maxLinkCount));
  const size_t dtris_at = dmeshes_at + align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) +
                          align4(12 * size_t(h.detailVertCount));
  // Counted back from the end, where the bounding volume nodes and then the off-mesh connections
  // close the tile.
  const size_t bv_at = tile.size() - sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount) -
                       sizeof(dtBVNode) * size_t(h.bvNodeCount);

  using Tile = std::vector<char>;
  // Captures by value, since the returned function runs long after this call has ended.
  auto count = [](int dtMeshHeader::*field, int value) {
    return [field, value](Tile& t) { put(t, header_field(field), value); };
  };
  // A case fills either tile or file; the loop tests tile and falls back to file, so an entry with
  // neither would throw when called.
  struct Case {
    const char* name;
    std::function<void(Tile&)> tile;  // damage to the tile, the bake's checksum made to match
    std::function<void(const std::filesystem::path&)> file;  // or what stands in the bake's place
    std::string reason;
  };
  // Opening a FIFO to read waits for a writer, so a loader that did not look at the file's type
  // first would hang here.
  const auto fifo = [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); };
  // The neighbour case uses 0x7ff0 and not 0xfff0 because Detour takes the bit 0x8000 as an edge
  // to another tile, not a polygon index. In a bounding volume node a negative index is an escape
  // offset, so the same field is tested with both signs.
  const Case cases[] = {
      {"tile truncated",
       [](Tile& t) { t.resize(t.size() - 40); },
       {},
       "tile sizes do not add up to its length"},
      {"tile shorter than a header",
       [](Tile& t) { t.resize(20); },
       {},
       "tile shorter than its header"},
      {"tile with a byte to spare",
       [](Tile& t) { t.push_back(0); },
       {},
       "tile sizes do not add up to its length"},
      {"huge polygon count",
       count(&dtMeshHeader::polyCount, 1 << 30),
       {},
       "polygon count out of range"},
      {"huge vertex count",
       count(&dtMeshHeader::vertCount, 0x7fffffff),
       {},
       "tile sizes do not add up to its length"},
      {"negative detail count",
       count(&dtMeshHeader::detailTriCount, -4),
       {},
       "negative count in the tile header"},
      {"no room for links", count(&dtMeshHeader::maxLinkCount, 0), {}, "no room for links"},
      {"more detail meshes than polygons",
       count(&dtMeshHeader::detailMeshCount, h.polyCount + 1),
       {},
       "polygon counts disagree"},
      {"wrong format version",
       count(&dtMeshHeader::version, DT_NAVMESH_VERSION + 1),
       {},
       "not a Detour tile"},
      {"polygon vertex past the vertices",
       [&](Tile& t) { put<uint16_t>(t, polys_at + offsetof(dtPoly, verts), 0xfff0); },
       {},
       "polygon vertex out of range"},
      {"polygon neighbour past the polygons",
       [&](Tile& t) { put<uint16_t>(t, polys_at + offsetof(dtPoly, neis), 0x7ff0); },
       {},
       "polygon neighbour out of range"},
      {"bounding volume leaf past the polygons",
       [&](Tile& t) { put<int>(t, bv_at + offsetof(dtBVNode, i), 1 << 20); },
       {},
       "bounding volume node out of range"},
      {"bounding volume escape past the end",
       [&](Tile& t) { put<int>(t, bv_at + offsetof(dtBVNode, i), -(1 << 20)); },
       {},
       "bounding volume node out of range"},
      {"detail mesh with no triangles",
       [&](Tile& t) { put<uint8_t>(t, dmeshes_at + offsetof(dtPolyDetail, triCount), 0); },
       {},
       "detail mesh without a boundary edge"},
      {"detail triangles with no boundary edge",
       [&](Tile& t) {
         // A detail triangle takes 4 bytes, three vertex indices and then the edge flags; clearing
         // the fourth byte of each leaves no boundary edge anywhere.
         for (int i = 0; i < h.detailTriCount; ++i)
           put<uint8_t>(t, dtris_at + 4 * size_t(i) + 3, 0);
       },
       {},
       "detail mesh without a boundary edge"},
      {"a vertex too far for Detour's distances",
       [](Tile& t) { put(t, (sizeof(dtMeshHeader) + 3) & ~size_t{3}, 3.0e30f); },
       {},
       "vertex not finite or too far"},
      {"non-finite bounds",
       [](Tile& t) {
         put(t, offsetof(dtMeshHeader, bmax), std::numeric_limits<float>::infinity());
       },
       {},
       "tile header value not finite or too far"},
      {"a folder",
       {},
       [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
       "a folder, not a file"},
      {"a FIFO", {}, fifo, "a FIFO, not a regular file"},
      {"a link to /dev/zero",
       {},
       [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
       "a device, not a regular file"},
      {"a loop of links",
       {},
       [](const std::filesystem::path& f) { std::filesystem::create_symlink(f, f); },
       "a loop of symbolic links, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears whatever the previous case left, including a folder. A symbolic link is removed
    // itself, not followed to its target.
    std::filesystem::remove_all(bake());
    if (c.tile) {
      Tile damaged = tile;
      c.tile(damaged);
      overwrite(with_tile(baked, damaged));
    } else {
      c.file(bake());
    }
    tw_.log().clear();
    EXPECT_EQ(rebuild(), polygons);
    ASSERT_FALSE(tw_.log().lines().empty());
    // Bad content and a wrong kind of file are reported in different words, and the expected line
    // depends on which of the two the case made.
    const std::string said = c.tile ? " is corrupt (" : " cannot be read (";
    EXPECT_EQ(tw_.log().lines().front(), "[navigation] nav mesh bake " + bake().string() + said +
                                             c.reason + "); rebuilding it");
    NavMeshAgent& a = agent(c.name, {-8, 0, -6});
    // The target lies on the other side of the wall, so the rebuilt mesh has to connect both
    // halves of the floor.
    EXPECT_TRUE(a.set_destination({-8, 0, 6}));
    // What could be replaced was baked anew; a folder stays and the mesh lives in memory.
    if (std::filesystem::is_directory(bake())) {
      EXPECT_EQ(tw_.log().lines().size(), 2u);
    } else {
      EXPECT_EQ(tw_.log().lines().size(), 1u) << tw_.log().lines().back();
      EXPECT_EQ(bytes(), baked);
    }
  }
}

TEST_F(NavMeshBakeTest, NoFolderMeansNoFiles) {
  // Kept now, because the path comes back empty once the folder is unset.
  const std::filesystem::path file = bake();
  // SetUp already wrote this bake; with it gone, a file found at the end could only come from the
  // rebuild.
  std::filesystem::remove(file);
  NavMeshBakes::set_folder({});
  EXPECT_TRUE(bake().empty());
  rebuild();
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace corvane::testing
