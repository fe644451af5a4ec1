// What a player sees of a soldier at work: it faces the player at every shot of every stand,
// its health bar reads full-bright and square to the view, and its hit shapes follow its pose.
#include <gtest/gtest.h>

#include <map>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/primitive_renderer.h"
#include "game/enemies/enemy_gun.h"
#include "game/enemies/facing.h"
#include "game/enemies/pose_hit_shape.h"
#include "game/enemies/soldier_movement_a.h"
#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game {
namespace {

using fixtures::json;

class SoldierFaults : public fixtures::EnemyTest {
 protected:
  // The shipped soldier, three blocker covers far apart (so it arrives at each one running
  // sideways), the player raised to the south and a camera on the player.
  void layout() {
    json covers = json::array(), paths = json::array();
    const Vec3 places[3] = {{14, 0, 6}, {-14, 0, 6}, {0, 0, 16}};
    for (int i = 0; i < 3; ++i) {
      const std::string name = "f" + std::to_string(i);
      covers.push_back({{"name", name},
                        {"transform", {{"position", {places[i].x, places[i].y, places[i].z}}}},
                        {"components", {{{"type", "target_properties"}, {"is_blocker", true}}}}});
      paths.push_back("dest_pos/" + name);
    }
    scene({floor(),
           hud(),
           {{"name", "player"},
            {"tag", "Player"},
            {"transform", {{"position", {2, 4, -16}}}},
            {"children",
             {{{"name", "eye"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}}}}},
           {{"name", "dest_wand"},
            {"tag", "dest_wand"},
            {"components",
             {{{"type", "position_distributor"},
               {"wandering_pos", {"dest_wand/w0", "dest_wand/w1", "dest_wand/w2"}}}}},
            {"children", {at("w0", {3, 0, 0}), at("w1", {-3, 0, 0}), at("w2", {0, 0, 3})}}},
           {{"name", "dest_pos"},
            {"tag", "dest_pos"},
            {"components", {{{"type", "dest_positions"}, {"dest_pos", paths}}}},
            {"children", covers}},
           {{"template", "soldier"}}});
    soldier = root("soldier");
  }
  Vec3 player() { return root("player")->transform().position(); }

  GameObject* soldier = nullptr;
};

TEST_F(SoldierFaults, FacesThePlayerAtEveryShotOfEveryStand) {
  layout();
  auto* movement = soldier->get_component<SoldierMovementA>();
  auto* gun = soldier->get_component_in_children<EnemyGun>();
  ASSERT_TRUE(movement && gun);
  w->send(*soldier, "start_shooting"_n);
  std::map<int32_t, std::vector<float>> by_cover;  // facing angles of the shots at each cover
  float last_shot = gun->next_fire_time();
  for (int frame = 0; frame < 200 * 60 && by_cover.size() < 3; ++frame) {
    w.step();
    if (gun->next_fire_time() == last_shot) continue;
    last_shot = gun->next_fire_time();
    by_cover[movement->received_firing_index()].push_back(
        facing::off_angle(soldier->transform(), player()));
  }
  ASSERT_GE(by_cover.size(), 3u) << "the soldier should have fired from three covers";
  for (const auto& [cover, angles] : by_cover) {
    ASSERT_FALSE(angles.empty());
    for (size_t i = 0; i < angles.size(); ++i)
      EXPECT_LT(angles[i], 5.0f) << "cover " << cover << ", shot " << i;
  }
}

TEST_F(SoldierFaults, HealthBarReadsFullBrightAndSquareToTheView) {
  layout();
  GameObject* bar = soldier->find_child("health_bar");
  GameObject* fg = bar->find_child("fg");
  GameObject* eye = root("player")->find_child("eye");
  // Whichever way the soldier turns, the bar turns its front to the camera, with the bright
  // foreground nearer the viewer than the dark translucent back.
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    soldier->transform().set_rotation(Quat::euler(0, yaw, 0));
    w.step();
    const Vec3 view = eye->transform().forward();
    EXPECT_GT(dot(bar->transform().forward(), view), 0.999f) << yaw;
    const Vec3 cam = eye->transform().position();
    EXPECT_LT(distance(fg->transform().position(), cam), distance(bar->transform().position(), cam))
        << yaw;
  }
  const Color full = fg->get_component<PrimitiveRenderer>()->final_color();
  EXPECT_EQ(full.a, 1.0f);
  EXPECT_GT(full.r, 0.8f);
}

TEST_F(SoldierFaults, TheShippedSoldierPosesItsHitShapes) {
  layout();
  const auto* body = soldier->get_component<PoseHitShape>();
  const auto* head = soldier->find_child("head")->get_component<PoseHitShape>();
  ASSERT_TRUE(body && head);
  EXPECT_TRUE(body->fit_body);
  EXPECT_EQ(head->bone, "head");
}

// A body built as the soldier is (capsule on the root, head sphere on a child) posed by a clip:
// rays at set heights hit what is drawn there, not where the standing body would be.
struct ShapeCase {
  const char* name;
  const char* clip;
  float ray_height;
  const char* hit;  // tag of what the ray meets; empty: nothing
};

class PosedShapes : public fixtures::EnemyTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PosedShapes, RaysMeetTheShapesWhereThePoseDrawsThem) {
  const ShapeCase c = GetParam();
  GameObject& body = spawn(
      {{"name", "body"},
       {"tag", "enemy_soldier"},
       {"components",
        {{{"type", "CapsuleCollider"}, {"center", {0, 0.75, 0}}, {"radius", 0.3}, {"height", 1.5}},
         {{"type", "Animation"}, {"clip", c.clip}},
         {{"type", "pose_hit_shape"}, {"fit_body", true}}}},
       {"children",
        {{{"name", "head"},
          {"tag", "head"},
          {"transform", {{"position", {0, 1.65, 0}}}},
          {"components",
           {{{"type", "SphereCollider"}, {"radius", 0.18}},
            {{"type", "pose_hit_shape"}, {"bone", "head"}}}}}}}});
  w.run_for(2.0f);  // the clip settles (a death clip lies still at its end)
  auto hit = raycast(w.world(), {0, c.ray_height, -6}, {0, 0, 1}, 12);
  if (std::string(c.hit).empty()) {
    EXPECT_FALSE(hit.has_value() && hit->root.get() == &body)
        << "hit " << (hit ? hit->game_object->name() : "");
  } else {
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->game_object->tag().str(), c.hit);
    EXPECT_EQ(hit->root.get(), &body);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, PosedShapes,
    ::testing::Values(ShapeCase{"standing_head", "soldier_idle", 1.65f, "head"},
                      ShapeCase{"standing_body", "soldier_idle", 1.0f, "enemy_soldier"},
                      ShapeCase{"over_a_crouched_head", "enemy_cover", 1.6f, ""},
                      ShapeCase{"crouched_head", "enemy_cover", 1.3f, "head"},
                      ShapeCase{"crouched_body", "enemy_cover", 0.8f, "enemy_soldier"},
                      ShapeCase{"over_a_fallen_body", "enemy_die", 1.0f, ""},
                      ShapeCase{"fallen_body", "enemy_die", 0.25f, "enemy_soldier"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace corvane::game
