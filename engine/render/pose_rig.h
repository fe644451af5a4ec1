#pragma once
// Turns a Pose into object-space bone matrices for primitive-built models.
//
// The body rig stands 1.8 units tall, feet at y 0, facing +Z; its joints are fixed here and
// models are authored to them. Bones chain: Root > Hips > (Spine > (Head, ArmL > ForearmL,
// ArmR > ForearmR), LegL > ShinL, LegR > ShinR); Root > (Rotor, TailRotor, Turret > Barrel,
// Wheels). A bone's matrix is parent * translate(pivot + offset) * rotate * translate(-pivot).
#include <array>
#include <cstdint>

#include "engine/animation/pose.h"
#include "engine/runtime/matrix.h"

namespace corvane {

// Body bones turn about the rig's joints; the others about their part's centre.
bool is_body_bone(Bone b);
Vec3 rig_joint(Bone b);
// Root for Root itself.
Bone rig_parent(Bone b);

struct PoseMatrices {
  std::array<Mat4, kBoneCount> bones;  // each bone's chain, about the rig joints
};
void compute_pose_matrices(const Pose& pose, PoseMatrices& out);

// The same chains, computed on demand: a caller that needs a few bones (hit shapes follow the
// head and shins) skips the rest. Each matrix equals compute_pose_matrices' bit for bit.
class PoseChains {
 public:
  explicit PoseChains(const Pose& pose) : pose_(pose) {}
  const Mat4& bone(Bone b);

 private:
  const Pose& pose_;
  std::array<Mat4, kBoneCount> bones_;
  uint32_t computed_ = 0;  // one bit a bone
  static_assert(kBoneCount <= 32);
};
// The matrix for a part of bone b turning about `pivot` (its parent chain from `matrices`).
Mat4 bone_matrix_about(const Pose& pose, const PoseMatrices& matrices, Bone b, const Vec3& pivot);

}  // namespace corvane
