// Procedural poses: names, what each motion does to the rig, cycles that wrap, and blending.
#include "engine/animation/pose.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Where a bone's local axis points after its pose rotation.
Vec3 turned(const Pose& p, Bone b, Vec3 axis) {
  return p[b].rotation * axis;
}

TEST(Pose, NamesRoundTrip) {
  for (size_t i = 0; i < static_cast<size_t>(PoseId::Count); ++i) {
    const auto id = static_cast<PoseId>(i);
    EXPECT_EQ(pose_from_name(pose_name(id)), id);
  }
  for (size_t i = 0; i < kBoneCount; ++i) {
    const auto b = static_cast<Bone>(i);
    EXPECT_EQ(bone_from_name(bone_name(b)), b);
  }
  EXPECT_FALSE(pose_from_name("moonwalk"));
  EXPECT_EQ(pose_from_name("die_forward"), PoseId::DieForward);
}

TEST(Pose, MotionsMoveTheRigTheWayTheyAreNamed) {
  const Vec3 down = Vec3::down(), up = Vec3::up();
  // A quarter into the walk the left leg is forward and the right one back.
  const Pose walk = evaluate_pose(PoseId::Walk, 0.25f);
  EXPECT_GT(turned(walk, Bone::LegL, down).z, 0.2f);
  EXPECT_LT(turned(walk, Bone::LegR, down).z, -0.2f);
  // Running swings further than walking.
  EXPECT_GT(turned(evaluate_pose(PoseId::Run, 0.25f), Bone::LegL, down).z,
            turned(walk, Bone::LegL, down).z);
  // Falling forward ends lying face down along +Z, falling back along -Z.
  EXPECT_GT(turned(evaluate_pose(PoseId::DieForward, 1), Bone::Root, up).z, 0.99f);
  EXPECT_LT(turned(evaluate_pose(PoseId::DieBack, 1), Bone::Root, up).z, -0.99f);
  EXPECT_GT(turned(evaluate_pose(PoseId::DieForward, 0), Bone::Root, up).y, 0.99f);
  // Crouching lowers the hips; aiming points the right arm forward.
  EXPECT_LT(evaluate_pose(PoseId::Crouch, 0.5f)[Bone::Hips].offset.y, -0.2f);
  EXPECT_GT(turned(evaluate_pose(PoseId::Aim, 0), Bone::ArmR, down).z, 0.95f);
  // Firing kicks the barrel back at the shot and settles by the end.
  EXPECT_LT(evaluate_pose(PoseId::Fire, 0)[Bone::Barrel].offset.z, -0.05f);
  EXPECT_NEAR(evaluate_pose(PoseId::Fire, 1)[Bone::Barrel].offset.z, 0.0f, 1e-6f);
  // The rotor turns over the flight cycle.
  EXPECT_GT(angle(evaluate_pose(PoseId::Fly, 0)[Bone::Rotor].rotation,
                  evaluate_pose(PoseId::Fly, 0.05f)[Bone::Rotor].rotation),
            30.0f);
}

TEST(Pose, CyclesWrapWithoutAJump) {
  for (PoseId id : {PoseId::Idle, PoseId::Walk, PoseId::Run, PoseId::Aim, PoseId::Crouch,
                    PoseId::Fly, PoseId::Hover, PoseId::Drive}) {
    SCOPED_TRACE(pose_name(id));
    const Pose start = evaluate_pose(id, 0), end = evaluate_pose(id, 1);
    for (size_t b = 0; b < kBoneCount; ++b) {
      EXPECT_LT(angle(start.bones[b].rotation, end.bones[b].rotation), 0.05f) << b;
      EXPECT_LT(distance(start.bones[b].offset, end.bones[b].offset), 1e-4f) << b;
    }
  }
}

TEST(Pose, OutOfRangeTimesClamp) {
  const Pose before = evaluate_pose(PoseId::DieBack, -3), after = evaluate_pose(PoseId::DieBack, 7);
  EXPECT_LT(angle(before[Bone::Root].rotation, Quat::identity()), 1e-3f);
  EXPECT_LT(
      angle(after[Bone::Root].rotation, evaluate_pose(PoseId::DieBack, 1)[Bone::Root].rotation),
      1e-3f);
}

TEST(Pose, BlendGoesFromOneToTheOther) {
  const Pose a = evaluate_pose(PoseId::Idle, 0), b = evaluate_pose(PoseId::Crouch, 0);
  const float full = angle(a[Bone::LegL].rotation, b[Bone::LegL].rotation);
  ASSERT_GT(full, 10.0f);
  const struct {
    float w, fraction;
  } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1, 1}, {2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    const Pose p = blend(a, b, c.w);
    EXPECT_NEAR(angle(a[Bone::LegL].rotation, p[Bone::LegL].rotation), full * c.fraction, 0.05f);
    EXPECT_NEAR(p[Bone::Hips].offset.y, b[Bone::Hips].offset.y * c.fraction, 1e-5f);
  }
  // A mask leaves the other bones alone.
  std::array<bool, kBoneCount> mask{};
  mask[static_cast<size_t>(Bone::Hips)] = true;
  Pose masked = a;
  blend_into(masked, b, 1, &mask);
  EXPECT_EQ(masked[Bone::Hips].offset, b[Bone::Hips].offset);
  EXPECT_EQ(masked[Bone::LegL].rotation, a[Bone::LegL].rotation);
}

}  // namespace
}  // namespace corvane
