// Ray casts, overlaps and screen rays, against colliders placed by code.
#include <algorithm>
#include <cmath>

#include "physics_fixture.h"

namespace corvane::testing {
namespace {

using QueriesTest = PhysicsTest;

struct RayCase {
  const char* label;
  uint32_t mask;
  QueryTriggers triggers;
  const char* expected;  // nearest object hit, or "" for none
};

// Along +Z from the origin: a trigger (layer 0) at 5, a wall on layer 2 at 10, one on layer 8
// at 15, a plain wall at 20.
TEST_F(QueriesTest, RayHonoursLayersMasksAndTriggers) {
  box("trigger", {0, 0, 5}, {2, 2, 0.5f}, 0, true);
  box("ignore_raycast", {0, 0, 10}, {2, 2, 0.5f}, 2);
  box("layer8", {0, 0, 15}, {2, 2, 0.5f}, 8);
  box("wall", {0, 0, 20}, {2, 2, 0.5f}, 0);
  const RayCase cases[] = {
      {"default mask hits triggers", kDefaultRaycastLayers, QueryTriggers::Collide, "trigger"},
      {"default mask skips layer 2", kDefaultRaycastLayers, QueryTriggers::Ignore, "layer8"},
      {"a mask with layer 2 hits it", kAllLayers, QueryTriggers::Ignore, "ignore_raycast"},
      {"all but layer 8", ~layer_bit(8), QueryTriggers::Ignore, "ignore_raycast"},
      {"all but 2 and 8", ~(layer_bit(8) | layer_bit(2)), QueryTriggers::Ignore, "wall"},
      {"only layer 8", layer_bit(8), QueryTriggers::Collide, "layer8"},
      {"only layer 5", layer_bit(5), QueryTriggers::Collide, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto hit = raycast(world(), {0, 0, 0}, {0, 0, 1}, 100, c.mask, c.triggers);
    if (std::string(c.expected).empty()) {
      EXPECT_FALSE(hit.has_value());
    } else {
      ASSERT_TRUE(hit.has_value());
      EXPECT_EQ(hit->game_object->name(), c.expected);
    }
  }
}

TEST_F(QueriesTest, HitReportsPointNormalDistanceAndRoot) {
  GameObject& root = world().create_object("enemy");
  root.transform().set_position({3, 0, 0});
  GameObject& head = box("head", {3, 1.5f, 10}, {1, 1, 1}, 0, false, &root);
  // An unnormalised direction and a long maximum, as the gun casts.
  auto hit = raycast(world(), {3, 1.5f, 0}, {0, 0, 1000}, 1500);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
  EXPECT_EQ(hit->game_object.get(), &head);
  EXPECT_EQ(hit->root.get(), &root);
  EXPECT_EQ(hit->collider.get(), head.get_component<BoxCollider>());
  EXPECT_FALSE(hit->rigidbody);
  // Beyond the maximum distance nothing is hit.
  EXPECT_FALSE(raycast(world(), {3, 1.5f, 0}, {0, 0, 1}, 9.0f).has_value());
}

TEST_F(QueriesTest, RaycastAllIsSortedAndReportsEachColliderOnce) {
  box("far", {0, 0, 30}, {2, 2, 2});
  box("near", {0, 0, 10}, {2, 2, 2});
  GameObject& ground = world().create_object("mesh");
  auto* mesh = ground.add_component<MeshCollider>();
  // A closed tetrahedron-like tent crossed twice by the ray: one hit is reported.
  mesh->set_triangles({{-2, -2, 19}, {2, -2, 19}, {0, 3, 19}, {0.5f, 0.3f, 21}},
                      {0, 2, 1, 0, 1, 3, 1, 2, 3, 2, 0, 3});
  auto hits = raycast_all(world(), {0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].game_object->name(), "near");
  EXPECT_EQ(hits[1].game_object->name(), "mesh");
  EXPECT_EQ(hits[2].game_object->name(), "far");
  EXPECT_LT(hits[0].distance, hits[1].distance);
  EXPECT_LT(hits[1].distance, hits[2].distance);
}

// The nearest hit is the one raycast_all puts first, however the colliders were made (so the
// broadphase holds them in no particular order), through a field of overlapping boxes and
// spheres, with two twins in the same place and a ray that starts inside a box.
TEST_F(QueriesTest, NearestHitIsTheFirstOfAllHits) {
  const struct {
    const char* name;
    Vec3 at;
    float size;  // box edge, or sphere radius when negative
  } bodies[] = {
      {"far_wall", {0, 0, 60}, 8}, {"sphere_a", {0.5f, 0, 25}, -1.5f}, {"box_b", {-1, 1, 12}, 3},
      {"twin_1", {4, 0, 18}, 2},   {"twin_2", {4, 0, 18}, 2},          {"sphere_c", {3, 2, 8}, -1},
      {"box_d", {0, -1, 30}, 4},   {"start_box", {-3, 0, 0}, 2},       {"box_e", {1, 0, 40}, 6},
  };
  for (const auto& b : bodies)
    if (b.size < 0)
      sphere(b.name, b.at, -b.size);
    else
      box(b.name, b.at, {b.size, b.size, b.size});
  const struct {
    const char* label;
    Vec3 from, to;
  } rays[] = {
      {"along the field", {0, 0, -5}, {0, 0, 100}},
      {"through the twins", {4, 0, 0}, {4, 0, 100}},
      {"from inside a box", {-3, 0, 0}, {0, 0, 60}},
      {"slanted", {-6, 2, 0}, {6, -1, 70}},
      {"grazing the spheres", {3, 0.9f, 0}, {0.5f, 1.4f, 40}},
      {"back toward the start", {0, 0, 70}, {0, 0, -10}},
      {"past everything", {20, 20, 0}, {20, 20, 100}},
  };
  for (const auto& r : rays) {
    SCOPED_TRACE(r.label);
    const Vec3 dir = r.to - r.from;
    auto all = raycast_all(world(), r.from, dir, dir.length());
    auto nearest = raycast(world(), r.from, dir, dir.length());
    ASSERT_EQ(nearest.has_value(), !all.empty());
    if (all.empty()) continue;
    EXPECT_FLOAT_EQ(nearest->distance, all.front().distance);
    // Twins are hit at the same distance: either is the nearest.
    const std::string got = nearest->game_object->name(), first = all.front().game_object->name();
    if (got.rfind("twin", 0) != 0 || first.rfind("twin", 0) != 0) {
      EXPECT_EQ(got, first);
    }
  }
}

TEST_F(QueriesTest, OverlapSphereFindsTouchingAndInsideColliders) {
  box("floor", {0, -0.5f, 0}, {20, 1, 20});
  sphere("ball", {3, 1, 0}, 0.5f);
  box("zone", {-3, 1, 0}, {1, 1, 1}, 0, true);
  box("hidden", {0, 1, 3}, {1, 1, 1}, 2);
  struct Case {
    Vec3 center;
    float radius;
    uint32_t mask;
    QueryTriggers triggers;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{0, 5, 0}, 1, kAllLayers, QueryTriggers::Collide, {}},
      {{0, 1, 0}, 1.2f, kAllLayers, QueryTriggers::Collide, {"floor"}},
      {{3, 1, 0}, 0.1f, kAllLayers, QueryTriggers::Collide, {"ball"}},  // inside the ball
      {{0, 1, 0}, 4, kAllLayers, QueryTriggers::Collide, {"ball", "floor", "hidden", "zone"}},
      {{0, 1, 0}, 4, kAllLayers, QueryTriggers::Ignore, {"ball", "floor", "hidden"}},
      {{0, 1, 0}, 4, kDefaultRaycastLayers, QueryTriggers::Collide, {"ball", "floor", "zone"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (Collider* col : overlap_sphere(world(), c.center, c.radius, c.mask, c.triggers))
      names.push_back(col->game_object().name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.expected) << "sphere at " << c.center.x << "," << c.center.y << ","
                                 << c.center.z << " r " << c.radius;
  }
}

TEST_F(QueriesTest, DestroyedAndDisabledCollidersVanishFromQueriesAtOnce) {
  GameObject& front = box("front", {0, 0, 5}, {2, 2, 1});
  GameObject& middle = box("middle", {0, 0, 10}, {2, 2, 1});
  box("back", {0, 0, 15}, {2, 2, 1});
  ASSERT_EQ(raycast(world(), {0, 0, 0}, {0, 0, 1})->game_object->name(), "front");
  world().destroy(front);  // same frame, no step in between
  EXPECT_EQ(raycast(world(), {0, 0, 0}, {0, 0, 1})->game_object->name(), "middle");
  middle.get_component<BoxCollider>()->set_enabled(false);
  EXPECT_EQ(raycast(world(), {0, 0, 0}, {0, 0, 1})->game_object->name(), "back");
  middle.get_component<BoxCollider>()->set_enabled(true);
  EXPECT_EQ(raycast(world(), {0, 0, 0}, {0, 0, 1})->game_object->name(), "middle");
  middle.set_active(false);
  EXPECT_EQ(raycast(world(), {0, 0, 0}, {0, 0, 1})->game_object->name(), "back");
  step();
  EXPECT_EQ(physics().collider_count(), 1);
}

TEST_F(QueriesTest, TransformAndFieldEditsSyncBeforeTheNextQuery) {
  GameObject& wall = box("wall", {0, 0, 10}, {2, 2, 1});
  ASSERT_TRUE(raycast(world(), {0, 0, 0}, {0, 0, 1}).has_value());
  wall.transform().set_position({5, 0, 10});
  EXPECT_FALSE(raycast(world(), {0, 0, 0}, {0, 0, 1}).has_value());
  step();  // a new frame: field edits are picked up too
  wall.get_component<BoxCollider>()->size = {20, 2, 1};
  auto hit = raycast(world(), {0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  // The parent's scale reaches the shape.
  GameObject& parent = world().create_object("parent");
  GameObject& child = box("child", {0, 0, 0}, {1, 1, 1}, 0, false, &parent);
  parent.transform().set_local_scale({4, 4, 4});
  child.transform().set_local_position({0, 5, 0});
  auto down = raycast(world(), {0, 50, 0}, {0, -1, 0});
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->game_object.get(), &child);
  EXPECT_NEAR(down->point.y, 22.0f, 1e-3f);  // centre 20, half height 2
  // A later scale change of the parent alone reaches the shape by the next frame.
  step();
  parent.transform().set_local_scale({2, 2, 2});
  step();
  down = raycast(world(), {0, 50, 0}, {0, -1, 0});
  ASSERT_TRUE(down.has_value());
  EXPECT_NEAR(down->point.y, 11.0f, 1e-3f);  // centre 10, half height 1
}

TEST_F(QueriesTest, BadMeshIndicesAreSkippedWithOneLine) {
  GameObject& o = world().create_object("ramp");
  auto* mesh = o.add_component<MeshCollider>();
  mesh->set_triangles({{-5, 0, -5}, {-5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 1, 7, 1});
  auto hit = raycast(world(), {-1, 5, -1}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
  EXPECT_EQ(tw_.log().count("[physics] mesh collider on 'ramp': 1 triangle(s) with an index out "
                            "of range, and 1 index(es) left over; skipped"),
            1u);
  // The level geometry is also given as world triangles.
  std::vector<Vec3> verts;
  std::vector<int32_t> idx;
  EXPECT_TRUE(mesh->append_world_triangles(verts, idx));
  EXPECT_EQ(idx.size(), 3u);
}

TEST_F(QueriesTest, ScreenPointToRay) {
  GameObject& cam = world().create_object("camera");
  cam.transform().set_position({0, 2, 0});
  cam.transform().set_euler_angles({0, 90, 0});  // looking along +X
  const Vec2 screen{800, 600};
  struct Case {
    Vec2 point;
    Vec3 direction;
  };
  const float t = std::tan(30 * kDeg2Rad);  // 60 degrees vertical
  const Case cases[] = {
      {{400, 300}, {1, 0, 0}},
      {{400, 600}, Vec3(1, t, 0).normalized()},                  // top centre
      {{0, 300}, Vec3(1, 0, t * 800.0f / 600.0f).normalized()},  // left edge: +X looks, left is +Z
  };
  for (const auto& c : cases) {
    Ray ray = screen_point_to_ray(cam.transform(), 60, screen, c.point);
    EXPECT_NEAR(ray.origin.y, 2.0f, 1e-5f);
    EXPECT_NEAR(ray.direction.x, c.direction.x, 1e-4f);
    EXPECT_NEAR(ray.direction.y, c.direction.y, 1e-4f);
    EXPECT_NEAR(ray.direction.z, c.direction.z, 1e-4f);
  }
}

}  // namespace
}  // namespace corvane::testing
