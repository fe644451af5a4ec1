#pragma once
// Turns a Pose into object-space bone matrices for primitive-built models.
//
// The body rig stands 1.8 units tall, feet at y 0, facing +Z; its joints are fixed here and
// models are authored to them. Bones chain: Root > Hips > (Spine > (Head, ArmL > ForearmL,
// ArmR > ForearmR), LegL > ShinL, LegR > ShinR); Root > (Rotor, TailRotor, Turret > Barrel,
// Wheels). A bone's matrix is parent * translate(pivot + offset) * rotate * translate(-pivot).
#include <array>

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
// The matrix for a part of bone b turning about `pivot` (its parent chain from `matrices`).
Mat4 bone_matrix_about(const Pose& pose, const PoseMatrices& matrices, Bone b, const Vec3& pivot);

}  // namespace corvane
