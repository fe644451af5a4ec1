// Renderer pieces that need no GL: the camera, material properties, the pose rig, PNG output.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/animation/pose.h"
#include "engine/render/camera.h"
#include "engine/render/png_reader.h"
#include "engine/render/png_writer.h"
#include "engine/render/pose_rig.h"
#include "engine/render/primitive_renderer.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/ui_system.h"
#include "support/test_world.h"

namespace corvane {
namespace {

void expect_near(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  testing::TestWorld tw;
  GameObject& untagged = tw->create_object("untagged");
  untagged.add_component<Camera>();
  GameObject& off = tw->create_object("off");
  off.set_tag("MainCamera");
  off.add_component<Camera>()->set_enabled(false);
  EXPECT_EQ(Camera::main(tw.world()), nullptr);
  GameObject& first = tw->create_object("first");
  first.set_tag("MainCamera");
  auto* a = first.add_component<Camera>();
  GameObject& second = tw->create_object("second");
  second.set_tag("MainCamera");
  auto* b = second.add_component<Camera>();
  b->depth = 5;
  EXPECT_EQ(Camera::main(tw.world()), a);
  EXPECT_EQ(Camera::rendering(tw.world()), b);  // drawing follows depth
  first.set_active(false);
  EXPECT_EQ(Camera::main(tw.world()), b);
}

TEST(Camera, ScreenPointsAndRaysAgree) {
  testing::TestWorld tw;
  tw->system<UiSystem>().set_screen_size({1280, 720});
  GameObject& o = tw->create_object("cam");
  o.transform().set_position({1, 2, -3});
  o.transform().set_euler_angles({10, 30, 0});
  auto* cam = o.add_component<Camera>();
  cam->field_of_view = 50;
  struct Case {
    Vec3 world;
  };
  for (Vec3 p : {Vec3{1, 2, 10}, Vec3{4, 0, 5}, Vec3{-2, 3, 20}}) {
    Vec3 s = cam->world_to_screen_point(p);
    ASSERT_GT(s.z, 0);
    Ray ray = cam->screen_point_to_ray({s.x, s.y});
    // The ray through the point's pixel passes through the point.
    Vec3 to = p - ray.origin;
    Vec3 off = to - ray.direction * dot(to, ray.direction);
    EXPECT_LT(off.length(), 1e-3f * to.length());
    expect_near(cam->screen_to_world_point(s), p, 2e-3f);
  }
  // The screen centre looks straight ahead.
  Vec3 ahead = o.transform().position() + o.transform().forward() * 7;
  Vec3 c = cam->world_to_screen_point(ahead);
  EXPECT_NEAR(c.x, 640, 0.01f);
  EXPECT_NEAR(c.y, 360, 0.01f);
  EXPECT_NEAR(c.z, 7, 1e-4f);
}

TEST(PrimitiveRenderer, MaterialPropertiesByName) {
  testing::TestWorld tw;
  auto* r = tw->create_object("part").add_component<PrimitiveRenderer>();
  r->set_color("_Color"_n, {0.5f, 1, 1, 1});
  r->set_color("_TintColor"_n, {1, 0.5f, 1, 0.25f});
  r->set_color(Name("_Glow"), {0, 0, 1, 1});
  EXPECT_EQ(r->color, (Color{0.5f, 1, 1, 1}));
  EXPECT_EQ(r->get_color("_TintColor"_n), (Color{1, 0.5f, 1, 0.25f}));
  EXPECT_EQ(r->get_color(Name("_Glow")), (Color{0, 0, 1, 1}));
  EXPECT_EQ(r->get_color(Name("_Unset")), Color::white());
  EXPECT_FALSE(r->has_property(Name("_Unset")));
  EXPECT_EQ(r->final_color(), (Color{0.5f, 0.5f, 1, 0.25f}));
  auto pic = AssetRef<Picture>(Picture::solid(2, 2, Color::red()));
  r->set_texture("_MainTex"_n, pic);
  EXPECT_EQ(r->texture, pic);
  EXPECT_EQ(r->get_texture("_MainTex"_n), pic);
}

TEST(PrimitiveRenderer, BadShapeOrBoneLogsAndFallsBack) {
  testing::TestWorld tw;
  auto r = std::make_unique<PrimitiveRenderer>();
  r->shape = "torus";
  r->bone = "tail";
  auto* part =
      static_cast<PrimitiveRenderer*>(tw->create_object("odd").add_component(std::move(r)));
  EXPECT_EQ(part->shape_kind(), PrimitiveShape::Box);
  EXPECT_FALSE(part->bone_kind());
  EXPECT_TRUE(tw.log().contains("[render] 'odd': unknown primitive shape 'torus'; drawing a box"));
  EXPECT_TRUE(tw.log().contains("[render] 'odd': unknown bone 'tail'; not posed"));
}

TEST(PoseRig, BonesTurnAboutTheirJointsAndCarryTheirChildren) {
  Pose pose = Pose::rest();
  PoseMatrices m;
  compute_pose_matrices(pose, m);
  expect_near(m.bones[static_cast<size_t>(Bone::ForearmL)].transform_point({1, 2, 3}), {1, 2, 3});

  // Upper arm swung forward by 90 degrees (negative X): the elbow goes out in front of the
  // shoulder, and the forearm's joint goes with it.
  pose[Bone::ArmL].rotation = Quat::euler(-90, 0, 0);
  compute_pose_matrices(pose, m);
  Vec3 shoulder = rig_joint(Bone::ArmL), elbow = rig_joint(Bone::ForearmL);
  float upper = shoulder.y - elbow.y;
  expect_near(m.bones[static_cast<size_t>(Bone::ArmL)].transform_point(shoulder), shoulder);
  expect_near(m.bones[static_cast<size_t>(Bone::ForearmL)].transform_point(elbow),
              {shoulder.x, shoulder.y, shoulder.z + upper});
  // A crouch offset on the hips lowers everything above them, but not the root.
  pose = Pose::rest();
  pose[Bone::Hips].offset = {0, -0.3f, 0};
  compute_pose_matrices(pose, m);
  expect_near(m.bones[static_cast<size_t>(Bone::Head)].transform_point({0, 1.7f, 0}), {0, 1.4f, 0});
  expect_near(m.bones[static_cast<size_t>(Bone::Rotor)].transform_point({0, 3, 0}), {0, 3, 0});
  // Machine parts turn about the pivot they are given.
  pose[Bone::Wheels].rotation = Quat::euler(180, 0, 0);
  Mat4 wheel = bone_matrix_about(pose, m, Bone::Wheels, {1, 0.4f, 2});
  expect_near(wheel.transform_point({1, 0.4f, 2}), {1, 0.4f, 2});
  expect_near(wheel.transform_point({1, 0.8f, 2}), {1, 0.0f, 2});
}

bool same_bits(const Mat4& a, const Mat4& b) {
  // Bit for bit on purpose: the cached matrix must be the very one computed afresh.
  return std::memcmp(a.m, b.m, sizeof a.m) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

// Hit shapes read a few chains on demand; they must be the full pass's matrices to the bit, or
// shots would land differently than before.
TEST(PoseRig, ChainsOnDemandMatchTheFullPassBitForBit) {
  Pose crouch_aim = Pose::rest();
  crouch_aim[Bone::Hips].offset = {0.01f, -0.37f, 0.05f};
  crouch_aim[Bone::Spine].rotation = Quat::euler(21.5f, -13, 2);
  crouch_aim[Bone::ArmR].rotation = Quat::euler(-88, 7.25f, -3);
  crouch_aim[Bone::ForearmR].rotation = Quat::euler(-33, 0, 11);
  crouch_aim[Bone::ShinL].rotation = Quat::euler(71, 0, 0);
  Pose falling = crouch_aim;
  falling[Bone::Root].rotation = Quat::euler(-84.3f, 12, 0);
  falling[Bone::Root].offset = {0.3f, -0.1f, 1.7f};
  falling[Bone::Head].rotation = Quat::euler(0, 45, -17);
  Pose vehicle = Pose::rest();
  vehicle[Bone::Turret].rotation = Quat::euler(0, 133, 0);
  vehicle[Bone::Barrel].rotation = Quat::euler(-9, 0, 0);
  vehicle[Bone::Barrel].offset = {0, 0, -0.12f};
  vehicle[Bone::Rotor].rotation = Quat::euler(0, 271.5f, 0);
  for (const Pose* pose : {&crouch_aim, &falling, &vehicle}) {
    PoseMatrices full;
    compute_pose_matrices(*pose, full);
    // Leaves first, then everything backwards, so chains are built from every entry point.
    PoseChains chains(*pose);
    for (Bone b : {Bone::ShinR, Bone::Head, Bone::Barrel, Bone::ForearmL})
      EXPECT_TRUE(same_bits(chains.bone(b), full.bones[static_cast<size_t>(b)])) << bone_name(b);
    for (size_t i = kBoneCount; i-- > 0;)
      EXPECT_TRUE(same_bits(chains.bone(static_cast<Bone>(i)), full.bones[i]))
          << bone_name(static_cast<Bone>(i));
  }
}

// The product is written for vector lanes; each element must still sum in row-by-column order,
// and a pure translation built from trs must be the plain matrix the rig builds directly.
TEST(Mat4, ProductSumsEachElementInOrderAndTranslationsAreExact) {
  Mat4 a = Mat4::trs({1.5f, -2.25f, 3.1f}, Quat::euler(33, -71, 12.5f), {1.1f, 0.7f, -2});
  Mat4 b = Mat4::trs({-0.3f, 9.7f, 0.01f}, Quat::euler(-5, 180, 91), {3, 3, 0.5f});
  b.at(3, 0) = 0.25f;  // not affine: every term counts
  Mat4 expected;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.at(r, k) * b.at(k, c);
      expected.at(r, c) = sum;
    }
  EXPECT_TRUE(same_bits(a * b, expected));
  Mat4 moved;
  moved.at(0, 3) = 0.1f;
  moved.at(1, 3) = -7.3f;
  moved.at(2, 3) = 1e-7f;
  EXPECT_TRUE(same_bits(Mat4::trs({0.1f, -7.3f, 1e-7f}, Quat::identity(), Vec3::one()), moved));
}

TEST(Png, EncodesPixelsThatReadBackExactly) {
  for (int channels : {3, 4}) {
    // Larger than one stored block, and odd sizes.
    const int w = 157, h = 143;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * channels);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 + i / 13);
    std::vector<uint8_t> png = encode_png(w, h, channels, px);
    testing::PngImage img;
    std::string error;
    ASSERT_TRUE(testing::read_png(png, img, error)) << error;
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, h);
    EXPECT_EQ(img.channels, channels);
    EXPECT_EQ(img.pixels, px);
  }
}

}  // namespace
}  // namespace corvane
